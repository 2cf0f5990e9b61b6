#include "input/frame_supply.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "stream/unnamed_file.h"
#include "tool_error.h"

namespace tonewright {

namespace {

// Where users expect bulky temporary data to go.
std::string SpoolFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// Reads as far as the highest frame asked for, so a number outside the clip
// is found before anything is written.
void CheckOrderFits(const FrameOrder& order, SpooledSupply& supply) {
  if (supply.Has(HighestFrame(order))) return;
  const int64_t count = supply.frames_found();
  const int outside = *FirstOutside(order, count);
  const std::string frames = count == 0 ? "no frames" : "frames 0-" + std::to_string(count - 1);
  throw ToolError("--order names frame " + std::to_string(outside) + ", outside the clip (" +
                  frames + ")");
}

}  // namespace

SequentialSupply::SequentialSupply(stream::FrameReader& reader, stream::InputFile& input,
                                   const stream::StreamFormat& format, size_t window)
    : reader_(reader), input_(input), format_(format), kept_(window) {}

bool SequentialSupply::Has(int n) {
  while (next_ <= n && !ended_) {
    ended_ = !ReadOneMore();
  }
  return n >= 0 && n < next_;
}

bool SequentialSupply::ReadOneMore() {
  SourceFrame& slot = kept_[static_cast<size_t>(next_) % kept_.size()];
  if (!reader_.NextFrame(slot.parameters)) return false;
  const bool bytes_are_there =
      reader_.frames_read() > 0 ||
      input_.Remaining().value_or(0) >= static_cast<int64_t>(format_.FrameBytes());
  if (bytes_are_there) {
    PrepareSourceFrame(format_, slot, pieces_);
    reader_.ReadFrameBytes(pieces_);
  } else {
    reader_.ReadFrameBytes(arriving_);
    PrepareSourceFrame(format_, slot, pieces_);
    ScatterBytes(arriving_, pieces_);
    std::vector<uint8_t>().swap(arriving_);
  }
  ++next_;
  return true;
}

const SourceFrame& SequentialSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  if (n < next_ - static_cast<int>(kept_.size())) {
    throw ToolError("frame " + std::to_string(n) +
                    " was asked for after the stream had passed it; --order reads any order");
  }
  return kept_[static_cast<size_t>(n) % kept_.size()];
}

SpoolFile::SpoolFile() : folder_(SpoolFolder()) {
  fd_ = stream::OpenScratchFile(folder_);
  if (fd_ < 0) Fail("create");
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) close(fd_);
}

void SpoolFile::Fail(const std::string& what) const {
  const char* reason = std::strerror(errno);
  throw ToolError("cannot " + what + " the spool file for the input in " + folder_ + ": " + reason);
}

void SpoolFile::Append(stream::ConstByteSpan bytes) {
  const stream::Transfer written =
      stream::WritePieces(fd_, std::span<const stream::ConstByteSpan>(&bytes, 1), size_);
  if (written.error != 0) {
    errno = written.error;
    Fail("write");
  }
  size_ += static_cast<int64_t>(bytes.size());
}

void SpoolFile::ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) const {
  const stream::Transfer read = stream::ReadPieces(fd_, pieces, 0, offset);
  if (read.error != 0 || read.bytes < stream::TotalSize(pieces)) {
    errno = read.error != 0 ? read.error : EIO;
    Fail("read");
  }
}

SpooledSupply::SpooledSupply(stream::FrameReader& reader, stream::InputFile& input,
                             const stream::StreamFormat& format)
    : reader_(reader), input_(input), format_(format) {
  if (!input.seekable()) spool_ = std::make_unique<SpoolFile>();
}

bool SpooledSupply::Has(int n) {
  while (n >= frames_found() && !ended_) {
    ended_ = !IndexOneMore();
  }
  return n >= 0 && n < frames_found();
}

// A seekable input is passed over, frame by frame; a pipe's frames are kept
// in the spool a chunk at a time, so no frame is held in memory to get there.
bool SpooledSupply::IndexOneMore() {
  if (!reader_.NextFrame(parameters_)) return false;
  if (spool_) {
    const int64_t offset = spool_->size();
    reader_.CopyFrameBytes([&](stream::ConstByteSpan bytes) { spool_->Append(bytes); }, chunk_);
    index_.push_back({offset, parameters_});
  } else {
    const int64_t offset = input_.Tell();
    reader_.SkipFrameBytes();
    index_.push_back({offset, parameters_});
  }
  return true;
}

const SourceFrame& SpooledSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  // The writer asks for the frame the filter has just requested.
  if (n == current_number_) return current_;
  current_number_ = -1;
  PrepareSourceFrame(format_, current_, pieces_);
  const Place& place = index_[static_cast<size_t>(n)];
  if (spool_) {
    spool_->ReadAt(place.offset, pieces_);
  } else if (input_.ReadAt(place.offset, pieces_) < format_.FrameBytes()) {
    throw ToolError(input_.name() + ": changed while being read");
  }
  current_.parameters = place.parameters;
  current_number_ = n;
  return current_;
}

// A pipe's length is known only at its end: until then the clip claims every
// frame number, and the run stops where the stream does. With --order the
// clip is the frames read, as far as the highest one asked for.
RunSupply SupplyFor(const std::optional<FrameOrder>& order, const stream::StreamInput& opened,
                    stream::InputFile& input) {
  RunSupply run;
  if (order) {
    auto supply = std::make_unique<SpooledSupply>(*opened.reader, input, opened.format);
    CheckOrderFits(*order, *supply);
    run.clip_length = static_cast<int>(supply->frames_found());
    run.supply = std::move(supply);
    return run;
  }
  run.supply = std::make_unique<SequentialSupply>(*opened.reader, input, opened.format);
  const auto known = opened.reader->KnownFrameCount();
  run.clip_length =
      known ? static_cast<int>(std::min<int64_t>(*known, std::numeric_limits<int>::max()))
            : std::numeric_limits<int>::max();
  return run;
}

}  // namespace tonewright
