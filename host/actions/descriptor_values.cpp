// Whether stored bytes are exactly one value of an item type, as the layouts
// of descriptor_format.h lay them out: a check for values that come from
// outside the session (recording files), so that the reader never meets a
// value shorter or longer than its type.
#include "descriptor_format.h"
#include "host/actions.h"
#include "sdk/records.h"

namespace lm::host {
namespace {

void SkipBlock(ByteReader& r) { r.Skip(r.U32()); }

// A block holding one whole descriptor in its stored form.
bool WholeDescriptor(ByteReader& r) { return ParseDescriptor(r.Span(r.U32())) != nullptr; }

// Walks one value of `type`; false for a type the host does not store.
bool WalkValue(uint32_t type, ByteReader& r) {
  switch (type) {
    case kTypeInteger:
    case kTypeEnumerated:
    case kTypeFixed:
    case kTypeItemReference: r.Skip(4); return true;
    case kTypeShort: r.Skip(2); return true;
    case kTypeByte:
    case kTypeBoolean: r.Skip(1); return true;
    case kTypeDouble:
    case kTypeStructure:
    case kTypeLayerReference: r.Skip(8); return true;
    case kTypeRect: r.Skip(16); return true;
    case kTypeText:
    case kTypeDataBlock: SkipBlock(r); return true;
    case kTypeColor: r.Skip(4 + 6 + 2 + 4 * 2 + 4); return true;
    case kTypePageTransition: r.Skip(4 + 3 * 2 + 2); return true;
    case kTypePage:
    case kTypeLayout: r.Skip(4), SkipBlock(r); return true;
    case kTypeLayer: r.Skip(8), SkipBlock(r), SkipBlock(r); return true;
    case kTypeInk: r.Skip(4), SkipBlock(r), SkipBlock(r), r.Skip(4); return true;
    case kTypeOwnerInk: r.Skip(4), SkipBlock(r), r.Skip(4); return WholeDescriptor(r);
    case kTypeOwnerStroke: r.Skip(4); return WholeDescriptor(r);
    case kTypePath: {
      const uint32_t size = r.U32();
      if (size < 8 || size % 4 != 0) return false;
      r.Skip(size);
      return true;
    }
    case kTypeArray: {
      const uint32_t size = ArrayElementSize(r.U32());
      r.Skip(4);
      const uint64_t count = r.U32();
      if (size == 0 || count * size > r.remaining()) return false;
      r.Skip(size_t(count * size));
      return true;
    }
    case kTypeFileSpec: {
      const uint32_t count = r.U32();
      constexpr size_t kRecordFields =
          5 * 4 + 2 + 2 + sizeof(FileRecord::text) + 4 + 1 + sizeof(FileRecord::pad293) + 4;
      if (count < 1) return false;
      for (uint32_t i = 0; i < count; ++i) SkipBlock(r), r.Skip(kRecordFields);
      return true;
    }
    case kTypeEffect:
    case kTypeStroke:
      r.Skip(4), SkipBlock(r);
      if (r.U8() != 0) r.Skip(kEffectInlineSize);
      SkipBlock(r), SkipBlock(r);
      return true;
    default: return false;
  }
}

}  // namespace

uint32_t StoredElementSize(uint32_t type) { return ArrayElementSize(type); }

bool IsWholeValue(uint32_t type, std::span<const uint8_t> value) {
  try {
    ByteReader r(value);
    return WalkValue(type, r) && r.remaining() == 0;
  } catch (const ShortRecordError&) {
    return false;
  }
}

}  // namespace lm::host
