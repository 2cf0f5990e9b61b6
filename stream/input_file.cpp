#include "stream/input_file.h"

#include "stream/stream_error.h"

namespace stream {

InputFile::InputFile(const std::string& operand) {
  if (operand == "-") {
    name_ = "standard input";
    file_ = stdin;
  } else {
    name_ = operand;
    file_ = std::fopen(operand.c_str(), "rb");
    if (!file_) throw SystemError("open", name_);
    owned_ = true;
  }
  if (fstat(fileno(file_), &status_) != 0) throw SystemError("examine", name_);
  if (S_ISDIR(status_.st_mode)) throw StreamError("cannot read " + name_ + ": it is a directory");
}

InputFile::~InputFile() {
  if (owned_) std::fclose(file_);
}

std::optional<int64_t> InputFile::size() const {
  if (!seekable()) return std::nullopt;
  return static_cast<int64_t>(status_.st_size);
}

size_t InputFile::Read(void* buffer, size_t count) {
  const size_t got = std::fread(buffer, 1, count, file_);
  if (got < count && std::ferror(file_)) throw SystemError("read", name_);
  return got;
}

std::optional<InputFile::Line> InputFile::ReadLine(size_t limit) {
  Line line;
  while (line.text.size() < limit) {
    const int c = std::getc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) throw SystemError("read", name_);
      if (line.text.empty()) return std::nullopt;
      line.end = LineEnd::EndOfInput;
      return line;
    }
    if (c == '\n') return line;
    line.text.push_back(static_cast<char>(c));
  }
  line.end = LineEnd::TooLong;
  return line;
}

int64_t InputFile::Tell() const {
  return static_cast<int64_t>(ftello(file_));
}

void InputFile::Seek(int64_t offset) {
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    throw SystemError("seek in", name_);
  }
}

}  // namespace stream
