/*
 * Holds the interface version the host presents: 10 by default, and only 10 or 12 are accepted. A
 * scope object sets it and puts the previous value back when destroyed.
 */
#include "embedded_host/interface_version.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace embedded_host {
namespace {

std::atomic<int> interface_version{10};

}  // namespace

int InterfaceVersion() {
  return interface_version.load();
}

void SetInterfaceVersion(int version) {
  if (version != 10 && version != 12) {
    throw std::invalid_argument("the embedded host acts as interface 10 or 12, not " +
                                std::to_string(version));
  }
  interface_version = version;
}

InterfaceVersionScope::InterfaceVersionScope(int version) : previous_(InterfaceVersion()) {
  SetInterfaceVersion(version);
}

InterfaceVersionScope::~InterfaceVersionScope() {
  // previous_ was read from the setting, which only ever holds 10 or 12, so no check is needed.
  interface_version = previous_;
}

}  // namespace embedded_host
