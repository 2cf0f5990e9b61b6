#include "input/frame_supply.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tool_error.h"

namespace tonewright {

using stream::StoredFrame;

namespace {

std::string SpoolError(const std::string& what) {
  return "cannot " + what + " the spool file for the input: " + std::strerror(errno);
}

// Where users expect bulky temporary data to go.
std::string SpoolFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// An unnamed file in the spool folder: removed from the folder at once, so it
// vanishes with the process however that ends.
FILE* OpenSpool() {
  std::string path = SpoolFolder() + "/tonewright-spool-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return nullptr;
  unlink(path.c_str());
  FILE* spool = fdopen(fd, "w+b");
  if (!spool) close(fd);
  return spool;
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

bool SequentialSupply::Has(int n) {
  while (next_ <= n && !ended_) {
    auto frame = std::make_shared<StoredFrame>();
    if (!reader_.ReadNext(*frame)) {
      ended_ = true;
      break;
    }
    kept_.push_back({next_++, std::move(frame)});
    if (kept_.size() > window_) kept_.pop_front();
  }
  return n >= 0 && n < next_;
}

std::shared_ptr<const StoredFrame> SequentialSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  for (const Kept& kept : kept_) {
    if (kept.number == n) return kept.frame;
  }
  throw ToolError("frame " + std::to_string(n) +
                  " was asked for after the stream had passed it; --order reads any order");
}

void SequentialSupply::ReadRest() {
  while (Has(next_)) {
  }
}

SpooledSupply::SpooledSupply(stream::FrameReader& reader, stream::InputFile& input,
                             size_t frame_bytes)
    : reader_(reader), input_(input), frame_bytes_(frame_bytes) {
  if (input.seekable()) {
    resume_at_ = input.Tell();
    return;
  }
  spool_ = OpenSpool();
  if (!spool_) throw ToolError(SpoolError("create") + " (in " + SpoolFolder() + ")");
}

SpooledSupply::~SpooledSupply() {
  if (spool_) std::fclose(spool_);
}

bool SpooledSupply::Has(int n) {
  while (n >= frames_found() && !ended_) {
    ended_ = !ReadOneMore();
  }
  return n >= 0 && n < frames_found();
}

bool SpooledSupply::ReadOneMore() {
  if (!spool_) input_.Seek(resume_at_);
  StoredFrame frame;
  if (!reader_.ReadNext(frame)) return false;
  index_.push_back({Keep(frame), frame.parameters});
  if (!spool_) resume_at_ = input_.Tell();
  return true;
}

void SpooledSupply::ReadRest() {
  if (ended_ || reader_.KnownFrameCount()) return;
  if (!spool_) input_.Seek(resume_at_);
  StoredFrame frame;
  while (reader_.ReadNext(frame)) {
  }
  ended_ = true;
}

int64_t SpooledSupply::Keep(const StoredFrame& frame) {
  const auto size = static_cast<int64_t>(frame.bytes.size());
  if (!spool_) return input_.Tell() - size;
  if (fseeko(spool_, 0, SEEK_END) != 0) throw ToolError(SpoolError("seek in"));
  const int64_t offset = ftello(spool_);
  if (std::fwrite(frame.bytes.data(), 1, frame.bytes.size(), spool_) != frame.bytes.size()) {
    throw ToolError(SpoolError("write"));
  }
  return offset;
}

std::shared_ptr<const StoredFrame> SpooledSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  // The writer asks for the frame the filter has just requested.
  if (n == last_number_) return last_frame_;
  auto frame = std::make_shared<StoredFrame>();
  frame->parameters = index_[n].parameters;
  ReadBack(index_[n].offset, frame->bytes);
  last_number_ = n;
  last_frame_ = frame;
  return frame;
}

void SpooledSupply::ReadBack(int64_t offset, std::vector<uint8_t>& bytes) {
  bytes.resize(frame_bytes_);
  if (!spool_) {
    input_.Seek(offset);
    if (input_.Read(bytes.data(), bytes.size()) != bytes.size()) {
      throw ToolError(input_.name() + ": changed while being read");
    }
    return;
  }
  if (fseeko(spool_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    throw ToolError(SpoolError("seek in"));
  }
  if (std::fread(bytes.data(), 1, bytes.size(), spool_) != bytes.size()) {
    throw ToolError(SpoolError("read"));
  }
}

// A pipe's length is known only at its end: until then the clip claims every
// frame number, and the run stops where the stream does.
RunSupply SupplyFor(const std::optional<FrameOrder>& order, const stream::StreamInput& opened,
                    stream::InputFile& input) {
  RunSupply run;
  SpooledSupply* spooled = nullptr;
  if (order) {
    auto supply =
        std::make_unique<SpooledSupply>(*opened.reader, input, opened.format.FrameBytes());
    CheckOrderFits(*order, *supply);
    spooled = supply.get();
    run.supply = std::move(supply);
  } else {
    run.supply = std::make_unique<SequentialSupply>(*opened.reader);
  }
  if (const auto known = opened.reader->KnownFrameCount()) {
    run.clip_length = static_cast<int>(std::min<int64_t>(*known, std::numeric_limits<int>::max()));
  } else if (spooled) {
    run.clip_length = static_cast<int>(spooled->frames_found());
  } else {
    run.clip_length = std::numeric_limits<int>::max();
  }
  return run;
}

}  // namespace tonewright
