#include "import_state.h"

namespace lm::import {

namespace {

constexpr uint32_t kImportStateSegmentBits = kSegmentInMetafile | kSegmentInPicture | kSegmentInBody;

bool In(int32_t code, int32_t low, int32_t high) { return code >= low && code <= high; }

}  // namespace

bool CImportState::InDrawingContext() const { return (flags & (kInPictureBody | kImportStateSegmentBits)) != 0; }

bool CImportState::Free() const { return (flags & (kInFigure | kInCompound | kInProtectionRegion)) == 0; }

bool CImportState::SetState(int32_t code) {
  switch (code) {
    case 0x01: flags |= kInMetafile; return true;
    case 0x02: flags &= ~kInMetafile; return true;
    case 0x03:
      flags |= kInPicture;
      flags &= ~kInPictureBody;
      return true;
    case 0x04: flags |= kInPictureBody; return true;
    case 0x05: flags &= ~(kInPicture | kInPictureBody); return true;
    case 0x06:
      if ((flags & kImportStateSegmentBits) != 0) return false;
      if ((flags & kInPictureBody) != 0) {
        flags |= kSegmentInBody;
      } else if ((flags & kInPicture) != 0) {
        flags |= kSegmentInPicture;
      } else if ((flags & kInMetafile) != 0) {
        flags |= kSegmentInMetafile;
      } else {
        return false;
      }
      return true;
    case 0x07: flags &= ~kImportStateSegmentBits; return true;
    case 0x08:
      if ((flags & (kInCompound | kInProtectionRegion)) != 0) return false;
      flags |= kInFigure;
      ++figureDepth;
      return true;
    case 0x09:
      if (figureDepth == 0) return false;
      if (--figureDepth == 0) flags &= ~kInFigure;
      return true;
    case 0x0d:
      flags |= kInProtectionRegion;
      ++protectionDepth;
      return true;
    case 0x0e:
      if (protectionDepth == 0) return false;
      if (--protectionDepth == 0) flags &= ~kInProtectionRegion;
      return true;
    case 0x0f:
    case 0x10:
    case 0x11:
      if ((flags & kInCompound) != 0) return false;
      flags |= kInCompound;
      return true;
    case 0x12:
      if ((flags & kInCompound) == 0) return false;
      flags &= ~kInCompound;
      return true;
    case 0x13:
    case 0x14:
    case 0xfe:
      if ((flags & kInTextBlock) != 0) return false;
      flags |= kInTextBlock;
      return true;
    case 0xfd:
      if ((flags & kInTextBlock) == 0) return false;
      flags &= ~kInTextBlock;
      return true;
    case 0xfc: ++groupDepth; return true;
    case 0xfb:
      if (groupDepth == 0) return false;
      --groupDepth;
      return true;
    case 0xf2:
    case 0xf3:
    case 0xf5:
    case 0xf6:
    case 0xf7:
    case 0xf8:
    case 0xf9:
    case 0xfa: return true;
    default: return AcceptsClass(code);
  }
}

bool CImportState::AcceptsClass(int32_t code) const {
  const int32_t elementClass = code >> 8;
  const bool context = InDrawingContext();
  const bool free = Free();
  const bool figure = (flags & kInFigure) != 0;
  const bool compound = (flags & kInCompound) != 0;
  const bool protection = (flags & kInProtectionRegion) != 0;
  const bool picture = (flags & kInPicture) != 0;
  const bool metafile = (flags & kInMetafile) != 0;
  // A compound construct open outside any figure or protection region.
  const bool bareCompound = compound && !figure && !protection;
  switch (elementClass) {
    case 0: return true;
    case 1: return metafile && free;
    case 2:
      if (code == 0x201 || In(code, 0x206, 0x20f) || In(code, 0x211, 0x213)) return picture;
      if (In(code, 0x202, 0x205) || code == 0x210) return picture || context;
      return true;
    case 3:
      if (code == 0x301 || code == 0x302) return context && figure;
      if (code == 0x303 || code == 0x304) return context;
      if (In(code, 0x305, 0x309) || code == 0x30b || code == 0x30c || code == 0x311 || code == 0x313) {
        return context && free;
      }
      if (code == 0x30a) return figure || protection;
      if (code == 0x312) return context && (compound || (!figure && !protection));
      if (code == 0x314) return (picture || context) && free;
      if (In(code, 0x3fa, 0x3ff)) return free;
      return true;
    case 4:
      if (In(code, 0x403, 0x406) || In(code, 0x41b, 0x41e)) return context && free;
      if (In(code, 0x407, 0x409) || code == 0x40c || code == 0x40e || code == 0x410 || code == 0x411 || code == 0x413) {
        return context && !bareCompound;
      }
      if (code == 0x40b) return (context || (flags & kInTextBlock) != 0) && !bareCompound;
      if (code == 0x415) return context && (figure || (!compound && !protection));
      return context;
    case 5:
      if (code == 0x520 || code == 0x522) return (picture || (flags & kInPictureBody) != 0) && free;
      if (In(code, 0x501, 0x533)) return context && free;
      return true;
    case 6: return (metafile || picture || context) && free;
    case 7: return metafile || picture || context;
    case 8:
      if (In(code, 0x801, 0x803)) return context && free;
      if (In(code, 0x804, 0x807) || In(code, 0x8fd, 0x8ff)) return (flags & kImportStateSegmentBits) != 0 && free;
      return free;
    default: return true;  // class 9, classes above 9 and every negative code
  }
}

}  // namespace lm::import
