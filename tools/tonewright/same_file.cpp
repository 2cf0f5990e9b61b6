/*
 * Compares the input's device and inode with those of the OUTPUT path, or of standard output for
 * "-"; any stat failure counts as different.
 */
#include "same_file.h"

#include <unistd.h>

bool IsSameFile(const struct stat& input, const std::string& output_operand) {
  if (!S_ISREG(input.st_mode)) return false;
  struct stat output {};
  const int found =
      output_operand == "-" ? fstat(STDOUT_FILENO, &output) : stat(output_operand.c_str(), &output);
  return found == 0 && output.st_dev == input.st_dev && output.st_ino == input.st_ino;
}
