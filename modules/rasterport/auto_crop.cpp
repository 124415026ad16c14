#include "auto_crop.h"

#include <algorithm>

#include "exportkit/iterators.h"
#include "sdk/host_services.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

bool IsEmpty(const FixedRect& r) { return r.top >= r.bottom || r.left >= r.right; }

// The part of `box` on `page`; empty when they do not meet.
FixedRect Clipped(const FixedRect& box, const FixedRect& page) {
  return FixedRect{std::max(box.top, page.top), std::max(box.left, page.left), std::min(box.bottom, page.bottom),
                   std::min(box.right, page.right)};
}

void Unite(FixedRect* into, const FixedRect& box, bool* any) {
  if (IsEmpty(box)) return;
  if (!*any) {
    *into = box;
    *any = true;
    return;
  }
  into->top = std::min(into->top, box.top);
  into->left = std::min(into->left, box.left);
  into->bottom = std::max(into->bottom, box.bottom);
  into->right = std::max(into->right, box.right);
}

// Calls visit(object, its part on the page) for each object shown on each
// page, the last page first; stops at the first error visit answers.
template <typename Visit>
int32_t ForEachObject(Visit visit) {
  PageService& pages = *Services().page;
  for (int32_t i = pages.GetPageCount(); i >= 1; --i) {
    const PageRef page = pages.GetPageByIndex(i);
    FixedRect pageRect{};
    if (int32_t e = pages.GetPageRect(page, &pageRect)) return e;
    exportkit::DocumentObjectIterator objects(page, 0, 1);
    ObjectRef object = kNoObject;
    exportkit::ObjPosition position{};
    while (objects.Next(&object, &position) == 1) {
      FixedRect box{};
      if (Services().object->GetObjectFrameRect(object, &box) != 0) continue;
      if (int32_t e = visit(object, Clipped(box, pageRect))) return e;
    }
  }
  return 0;
}

}  // namespace

AutoCrop::~AutoCrop() { Restore(); }

int32_t AutoCrop::Begin(Fixed* width, Fixed* height) {
  TransformService& transforms = *Services().transform;
  // Objects that miss their page are hidden; the others give the drawn area.
  FixedRect drawn{};
  bool any = false;
  int32_t error = ForEachObject([&](ObjectRef object, const FixedRect& part) -> int32_t {
    if (IsEmpty(part)) {
      if ((transforms.GetObjectFlagBits(object) & kTransformFlagHidden) == 0) {
        hidden_.push_back(object);
        return transforms.SetObjectFlagBits(object, kTransformFlagHidden, 1);
      }
      return 0;
    }
    if (std::ranges::find(moved_, object) == moved_.end()) moved_.push_back(object);
    Unite(&drawn, part, &any);
    return 0;
  });
  if (error == 0 && any) {
    dx_ = -drawn.left;
    dy_ = -drawn.top;
    for (size_t k = 0; k < moved_.size(); ++k) {
      if ((error = Services().object->MoveObject(moved_[k], dx_, dy_)) != 0) {
        moved_.resize(k);  // only those are to go back
        break;
      }
    }
  }
  if (error != 0) {
    Restore();
    return error;
  }
  // Measured again where the objects now are (the page may cut them anew).
  FixedRect cropped{};
  any = false;
  error = ForEachObject([&](ObjectRef, const FixedRect& part) -> int32_t {
    Unite(&cropped, part, &any);
    return 0;
  });
  if (error != 0) {
    Restore();
    return error;
  }
  *width = any ? cropped.right + (1 << 16) : 0;
  *height = any ? cropped.bottom + (1 << 16) : 0;
  return 0;
}

void AutoCrop::Restore() {
  if (dx_ != 0 || dy_ != 0) {
    for (ObjectRef object : moved_) Services().object->MoveObject(object, -dx_, -dy_);
  }
  dx_ = dy_ = 0;
  moved_.clear();
  for (ObjectRef object : hidden_) Services().transform->SetObjectFlagBits(object, kTransformFlagHidden, 0);
  hidden_.clear();
}

}  // namespace lm::rasterport
