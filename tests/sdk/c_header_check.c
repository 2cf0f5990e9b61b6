/* The C interface's header compiled as C, as a plug-in written in C sees it:
 * its numbers are handed to c_layout_test.cpp, which checks them. */
#include "avisynth_c.h"
#include "c_layout_entries.h"

#define LEVELWISE_C_ENTRY(name, actual, expected) {name, (size_t)(actual)},
const struct LevelwiseCLayoutEntry levelwise_c_compiler_layout[] = {
    LEVELWISE_C_LAYOUT_ENTRIES(LEVELWISE_C_ENTRY)};
const size_t levelwise_c_compiler_layout_count =
    sizeof levelwise_c_compiler_layout / sizeof levelwise_c_compiler_layout[0];
