// Writing the output over the input while reading it would destroy the
// input, so the tool refuses an OUTPUT that is the INPUT file.
#ifndef LEVELWISE_TONEWRIGHT_SAME_FILE_H
#define LEVELWISE_TONEWRIGHT_SAME_FILE_H

#include <sys/stat.h>

#include <string>

// True when `input` is a regular file and the OUTPUT operand ("-" for
// standard output) is that same file.
bool IsSameFile(const struct stat& input, const std::string& output_operand);

#endif
