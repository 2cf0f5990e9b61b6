// Marks the library's entry points, its only exported symbols. The build
// hides every other symbol, so the plug-in's own AVS_linkage can never
// interpose on the host's.
#ifndef LEVELWISE_PLUGIN_EXPORT_H
#define LEVELWISE_PLUGIN_EXPORT_H

#if defined(_WIN32)
#define LEVELWISE_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define LEVELWISE_EXPORT __attribute__((visibility("default")))
#else
#define LEVELWISE_EXPORT
#endif

#endif
