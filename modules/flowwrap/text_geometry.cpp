#include "text_geometry.h"

#include "flowwrap_ids.h"
#include "palettekit/text_data.h"
#include "sdk/matrix_points.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

// The header of the shape block a text object's information names; null
// when the text has none.
const TextShapeHeader* InfoShape(const TextObjectInfo& info) {
  return static_cast<const TextShapeHeader*>(info.shapeBlock);
}

}  // namespace

AttachmentRef FindTextAttachment(ObjectRef object, int16_t key) {
  return Host().FindRelatedObject(object, kTextUtilitiesCode, key);
}

Rect16* ObjectShortRect(ObjectRef object, Rect16* out) {
  FixedRect bounds{};
  Host().GetObjectBoundsRect(&bounds, object);
  Host().ShortRectOfFixedRect(&bounds, out);
  return out;
}

void MapIntoTextSpace(ObjectRef text, FixedRect* rect) {
  Matrix matrix{}, inverse{};
  if (Services().transform->GetObjectTransform(text, &matrix) != 0 && InvertAffineMatrix(matrix, inverse))
    Host().TransformRect(rect, &inverse);
}

void SetObjectShortRect(ObjectRef object, const Rect16* rect) {
  FixedRect bounds{};
  Host().ShortRectToFixedRect(rect, &bounds);
  Host().SetObjectBounds(&bounds, object);
}

void FixedRectFromParts(FixedRect* out, const Rect16* whole, const uint16_t* fraction) {
  out->top = (Fixed(whole->top) << 16) + fraction[0];
  out->left = (Fixed(whole->left) << 16) + fraction[1];
  out->bottom = (Fixed(whole->bottom) << 16) + fraction[2];
  out->right = (Fixed(whole->right) << 16) + fraction[3];
}

void TruncateFixedRect(const FixedRect* rect, Rect16* out) {
  *out = {int16_t(rect->top >> 16), int16_t(rect->left >> 16), int16_t(rect->bottom >> 16), int16_t(rect->right >> 16)};
}

int16_t IsWrapAllowed(ObjectRef text) {
  // The stored text data's flag word is the one the information record
  // reports, without laying the text out to fill the rest of that record.
  uint32_t flags = 0;
  if (const TextObjectData* data = palettekit::GetTextObjectData(text)) {
    flags = data->flags;
  } else if (TextObjectInfo info{}; Host().GetTextObjectInfo(text, &info) == 0) {
    flags = info.flags;
  }
  return (flags & kTextWrapSuppressed) != 0 ? 0 : 1;
}

int16_t IsVerticalTextObject(ObjectRef text) {
  const TextObjectData* data = palettekit::GetTextObjectData(text);
  return data != nullptr && (data->flags & kTextVertical) != 0 ? 1 : 0;
}

int16_t GetStoredShapeKind(ObjectRef object) {
  if (Host().GetObjectKind(object) != kTextObjectKind) return 0;
  // The host keeps the stored block beside the text data; the information
  // record of a text object names it.
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || InfoShape(info) == nullptr) return 0;
  return int16_t(InfoShape(info)->kind);
}

bool IsTextSlanted(ObjectRef object) { return GetStoredShapeKind(object) > 15; }

void UnslantBounds(ObjectRef text, FixedRect* bounds) {
  Host().GetObjectBounds(text, bounds);
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(text, &info) != 0) return;
  const TextShapeHeader* block = InfoShape(info);
  if (block == nullptr || block->kind <= 15) return;
  const Fixed extent = block->firstRow;
  const bool negative = block->endRow < 0;
  // Corners 0 and 1 keep the side away from the slant; 2 and 3 the other.
  const bool keepLeft = (block->slantCorner <= 1) == negative;
  if (keepLeft) {
    bounds->right = bounds->left + extent;
  } else {
    bounds->left = bounds->right - extent;
  }
}

void SlantRectRule(const TextShapeHeader* block, FixedRect* rect, bool vertical) {
  const Fixed extent = block->firstRow;
  const int16_t corner = block->slantCorner;
  if (vertical) {
    if (corner == 0 || corner == 2) {
      rect->top = rect->bottom - extent;
    } else {
      rect->bottom = rect->top + extent;
    }
  } else if (corner == 0 || corner == 1) {
    rect->left = rect->right - extent;
  } else {
    rect->right = rect->left + extent;
  }
}

}  // namespace lm::flowwrap
