/*
 * Redirects standard error to an anonymous temporary file while a capture lives. Lines restores
 * the original descriptor and reads the text back as lines. The destructor calls Lines, so
 * standard error is restored even when the caller never asks, and the text is then discarded.
 */
#include "media/console_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace media {

ConsoleCapture::ConsoleCapture() {
  // Text already buffered is flushed first, so it reaches the real console rather than the
  // capture.
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  if (!file) return;
  // The duplicate descriptor keeps the temporary file open after fclose.
  file_ = dup(fileno(file));
  std::fclose(file);
  saved_ = dup(STDERR_FILENO);
  // On any failure both descriptors end at -1, so Lines returns nothing and standard error stays
  // as it was.
  if (file_ < 0 || saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    if (file_ >= 0) close(file_);
    saved_ = file_ = -1;
  }
}

ConsoleCapture::~ConsoleCapture() {
  Lines();
}

std::vector<std::string> ConsoleCapture::Lines() {
  std::vector<std::string> lines;
  if (saved_ < 0) return lines;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  off_t at = 0;
  // Reading with pread from offset 0 does not depend on the file position, which the writes have
  // left at the end.
  while ((got = pread(file_, chunk, sizeof chunk, at)) > 0) {
    text.append(chunk, static_cast<size_t>(got));
    at += got;
  }
  close(file_);
  file_ = -1;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // Empty lines are skipped.
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace media
