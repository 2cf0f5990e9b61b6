// The interface version the embedded host acts as: 10, the default, or 12.
// Like a host library, the process is one version at a time. The version
// decides which entry point of a C-interface plug-in is called (an
// interface-12 host prefers avisynth_c_plugin_init2) and how a float value
// made from a double is held: as a 32-bit float ('f') by an interface-10
// host, as a double ('d') by an interface-12 one.
#ifndef LEVELWISE_EMBEDDED_HOST_INTERFACE_VERSION_H
#define LEVELWISE_EMBEDDED_HOST_INTERFACE_VERSION_H

namespace embedded_host {

int InterfaceVersion();

// Throws std::invalid_argument for anything but 10 and 12.
void SetInterfaceVersion(int version);

// Acts as `version` until the end of the scope.
class InterfaceVersionScope {
 public:
  explicit InterfaceVersionScope(int version);
  ~InterfaceVersionScope();
  InterfaceVersionScope(const InterfaceVersionScope&) = delete;
  InterfaceVersionScope& operator=(const InterfaceVersionScope&) = delete;

 private:
  int previous_;
};

}  // namespace embedded_host

#endif
