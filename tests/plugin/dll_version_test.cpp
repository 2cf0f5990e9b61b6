// The version resource each plug-in DLL carries, read as Windows reads it for
// a file's properties: the product, the version, and which host interface
// the library serves.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// found stays false when the file has no version resource or it cannot be read, and the other
// fields then keep their defaults.
struct VersionResource {
  bool found = false;
  unsigned major = 0;
  unsigned minor = 0;
  std::string product;
  std::string description;
  std::string original_name;
};

// Reads one string from the U.S. English, Unicode (040904b0) block; an absent entry or one of zero
// length gives an empty string.
std::string Text(const std::vector<char>& data, const char* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
  if (!VerQueryValueA(data.data(), path.c_str(), &value, &length) || length == 0) return "";
  return std::string(static_cast<const char*>(value));
}

// Reads in two steps, size first and then data; a size of 0 means there is no resource. The root
// query "\\" yields the fixed block, whose dwFileVersionMS holds major in its high word and minor
// in its low word, so 0x00020003 reads as 2.3.
VersionResource Read(const char* file) {
  VersionResource resource;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  if (size == 0) return resource;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file, 0, size, data.data())) return resource;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length))
    return resource;
  resource.found = true;
  resource.major = HIWORD(fixed->dwFileVersionMS);
  resource.minor = LOWORD(fixed->dwFileVersionMS);
  resource.product = Text(data, "ProductName");
  resource.description = Text(data, "FileDescription");
  resource.original_name = Text(data, "OriginalFilename");
  return resource;
}

TEST(DllVersion, EachLibraryNamesItselfAndItsInterface) {
  const struct {
    const char* file;
    const char* name;
    const char* interface_words;
  } libraries[] = {
      {LEVELWISE_PLUGIN_PATH, "Levelwise.dll", "C++ interface"},
      {LEVELWISE_C_PLUGIN_PATH, "Levelwise_c.dll", "C interface"},
      {LEVELWISE_VS_PLUGIN_PATH, "Levelwise_vs.dll", "VapourSynth"},
  };
  // SCOPED_TRACE tags each failure with the file; a failed ASSERT_TRUE ends the whole test, so the
  // libraries after it go unchecked.
  for (const auto& library : libraries) {
    SCOPED_TRACE(library.file);
    const VersionResource resource = Read(library.file);
    ASSERT_TRUE(resource.found);
    EXPECT_EQ(resource.major, LEVELWISE_VERSION_MAJOR);
    EXPECT_EQ(resource.minor, LEVELWISE_VERSION_MINOR);
    EXPECT_EQ(resource.product, "Levelwise");
    EXPECT_EQ(resource.original_name, library.name);
    EXPECT_NE(resource.description.find(library.interface_words), std::string::npos)
        << resource.description;
  }
}

}  // namespace
