// The nesting state of one graphics stream: which metafile, picture, body,
// segment, figure, protection region, compound construct, text block and
// group are open, and whether a record code is acceptable in that state.
#pragma once

#include <cstdint>

namespace lm::import {

enum ImportStateBit : uint32_t {
  kInMetafile = 0x2,
  kInPictureBody = 0x8,
  kSegmentInMetafile = 0x40,
  kSegmentInPicture = 0x80,
  kInPicture = 0x100,
  kSegmentInBody = 0x200,
  kInFigure = 0x400,
  kInCompound = 0x1000,
  kInProtectionRegion = 0x2000,
  kInTextBlock = 0x10000,
};

class CImportState {
 public:
  virtual ~CImportState() = default;

  // Applies the code's effect and answers whether its record is accepted; a
  // refused code leaves the state as it was.
  bool SetState(int32_t code);

  uint32_t flags = 0;
  int32_t figureDepth = 0;
  int32_t protectionDepth = 0;
  int32_t groupDepth = 0;

 private:
  bool InDrawingContext() const;
  bool Free() const;
  bool AcceptsClass(int32_t code) const;
};

}  // namespace lm::import
