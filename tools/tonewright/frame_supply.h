// Where the source clip gets stream frames from, by frame number.
#ifndef LEVELWISE_TONEWRIGHT_FRAME_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_FRAME_SUPPLY_H

#include <memory>

#include "frame_reader.h"

class FrameSupply {
 public:
  virtual ~FrameSupply() = default;
  // True when the stream has frame `n`, reading on as far as needed to know.
  virtual bool Has(int n) = 0;
  // Frame `n`, which Has(n) has confirmed. Throws ToolError when it cannot
  // be served.
  virtual std::shared_ptr<const StoredFrame> Frame(int n) = 0;
  // Reads on to the end of the stream after the last frame asked for, so a
  // damaged tail is reported whatever the order, and the writer of a pipe is
  // not cut off. Throws ToolError as reading does.
  virtual void ReadRest() = 0;
};

#endif
