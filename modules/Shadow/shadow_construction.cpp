#include "shadow_construction.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/render_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"
#include "shadow_ids.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

constexpr uint32_t kAnimatedGifOwner = FourCC("AnGf");
constexpr int32_t kStatusNoCopy = -1;

std::string ConstructionModuleString(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

// The shadows of one call; disposed of unless the call hands them to the document.
struct ShadowList {
  std::vector<ObjectRef> objects;
  void DisposeAll() {
    for (ObjectRef object : objects) Host().DisposeObject(object);
    objects.clear();
  }
};

int32_t KindOf(ObjectRef object) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  return header != nullptr ? header->kind : -1;
}

void CopyTransform(ObjectRef from, ObjectRef to) {
  Matrix matrix{};
  if (Services().transform->GetObjectTransform(from, &matrix) != 0)
    Services().transform->SetObjectTransform(to, &matrix);
}

// A rectangle of the source's bounds, as the shadow of what cannot be copied
// as paths (raster objects and animations).
ObjectRef MakeBoundsRectangle(ObjectRef source) {
  const ObjectRef rectangle = Host().NewObject();
  if (rectangle == -1) return -1;
  FixedRect bounds{};
  Host().GetObjectBounds(source, &bounds);
  if (Host().MakeObjectOfKind(kObjectRect, rectangle) != 0 || Host().SetObjectFrame(rectangle, &bounds) != 0) {
    Host().DisposeObject(rectangle);
    return -1;
  }
  CopyTransform(source, rectangle);
  Host().SetObjectBounds(&bounds, rectangle);
  return rectangle;
}

// The source's fill, pen and stroke on the copy.
void CopyPaintAttributes(ObjectRef source, ObjectRef copy) {
  if (const InkRef fill = Host().GetObjectFillInk(source); fill > 0) Host().SetObjectFillInk(copy, fill);
  if (const InkRef pen = Host().GetObjectPenInk(source); pen > 0) Host().SetObjectPenInk(copy, pen);
  if (const StrokeRef stroke = Host().GetObjectStroke(source); stroke > 0) Host().SetObjectStroke(copy, stroke);
  CopyTransform(source, copy);
}

bool TextHasContent(ObjectRef text) {
  TextObjectInfo info{};
  return Host().GetTextObjectInfo(text, &info) == 0 && info.length > 0;
}

// A copy of the object's structure: paths for shapes, the same tree for a
// group, the text itself for a text with content. `skip` is set for a text
// without characters, which casts no shadow.
int32_t CopyObjectStructure(ObjectRef source, ObjectRef* copy, bool* skip) {
  *copy = -1;
  if (source == -1) return kStatusNoCopy;
  const int32_t kind = KindOf(source);
  if (kind == kObjectText) {
    if (!TextHasContent(source)) {
      *skip = true;
      return 0;
    }
    *copy = Host().DuplicateObject(source);
    return *copy == -1 ? kStatusNoCopy : 0;
  }
  if (kind == kObjectGroup) {
    const ObjectRef group = Host().NewObject();
    if (group == -1 || Host().MakeObjectOfKind(kObjectGroup, group) != 0) {
      if (group != -1) Host().DisposeObject(group);
      return kStatusNoCopy;
    }
    const int32_t members = Host().CountMemberObjects(source);
    for (int32_t i = 0; i < members; ++i) {
      ObjectRef member = -1;
      const int32_t status = CopyObjectStructure(Host().GetMemberObject(source, i), &member, skip);
      if (member == -1) {
        if (*skip) continue;
        Host().DisposeObject(group);
        return status != 0 ? status : kStatusNoCopy;
      }
      Host().AppendChildObject(group, member);
    }
    CopyTransform(source, group);
    Host().RecalcObjectBounds(group, 0);
    *copy = group;
    return 0;
  }
  MemBlock points = Host().ConvertObjectToPath(source, 0);
  if (points == nullptr) return 0;
  const auto* header = static_cast<const PointBlockHeader*>(points);
  const ObjectRef path = Host().NewObject();
  int32_t status = path == -1 ? kStatusNoCopy : Host().MakeObjectOfKind(kObjectBezier, path);
  if (status == 0) {
    status = Host().SetObjectPoints(path, reinterpret_cast<const FixedPoint*>(header + 1), header->count);
  }
  if (status == 0) {
    CopyPaintAttributes(source, path);
    // A shape's outline is closed, and so is its copy, so that it fills.
    const ObjectHeader* from = Host().GetObjectHeader(source);
    const bool closed = kind != kObjectBezier || (from != nullptr && (from->flags & kObjectClosed) != 0);
    Host().SetObjectFlags(path, kObjectClosed, closed ? 1 : 0);
  }
  Host().FreeMemBlock(points);
  if (status != 0) {
    if (path != -1) Host().DisposeObject(path);
    return status;
  }
  Host().RecalcObjectBounds(path, 0);
  *copy = path;
  return 0;
}

ObjectRef CopyForShadow(ObjectRef source, bool* skip, int32_t* status) {
  ObjectRef copy = -1;
  *status = CopyObjectStructure(source, &copy, skip);
  if (copy == -1 && !*skip && *status != kStatusNoCopy) {
    const std::string operation = ConstructionModuleString(kStrCopyOperation);
    Host().ShowErrorAlert(int16_t(*status), operation.c_str(), nullptr);
  }
  // The tools hear of the copy: a copied frame of a linked story still names
  // the original's chain until the text flow repairs it.
  if (copy != -1) Host().NotifyTools(TM_OBJECT_CHANGED, 2, 16, 0, reinterpret_cast<void*>(intptr_t(copy)));
  return copy;
}

// An effect stroke gives way to a plain pen of its width.
void PlainStrokeForShadow(ObjectRef object) {
  const StrokeRef stroke = Host().GetObjectStroke(object);
  if (stroke == 0 || Host().GetStrokeType(stroke) == int32_t(kStrokePlain)) return;
  // An effect stroke's data starts with its pen width, as a plain stroke's does.
  Fixed width = 1 << 16;
  if (const void* data = Host().GetStrokeData(stroke); data != nullptr && Host().GetStrokeDataSize(stroke) >= 4) {
    std::memcpy(&width, data, sizeof width);
  }
  StrokeRecord plain{};
  plain.width = plain.height = width;
  plain.miterLimit = 10 << 16;
  Host().SetObjectStrokeSize(object, &plain, 0, nullptr, 0, 0, 0);
}

void ColourShadowObject(ObjectRef object, const ColorRecord& colour, const char* name) {
  if (KindOf(object) != kObjectText) PlainStrokeForShadow(object);
  const ObjectHeader* header = Host().GetObjectHeader(object);
  const bool unfilled = header == nullptr || header->fillInk == 0 || Host().GetInkType(header->fillInk) == 0;
  Host().SetObjectFillInkData(object, unfilled ? 0 : 1, &colour, sizeof colour, name);
  Host().SetObjectPenInkData(object, 1, &colour, sizeof colour, name);
}

void ColourShadow(ObjectRef object, const ColorRecord& colour, const char* name) {
  if (KindOf(object) == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) ColourShadow(Host().GetMemberObject(object, i), colour, name);
  } else {
    ColourShadowObject(object, colour, name);
  }
}

// The shadow takes the source's place in the stacking order, so that the
// source is drawn over it.
int32_t PlaceShadowBehind(ObjectRef source, ObjectRef shadow) {
  // A rendered shadow comes placed on top; it moves down from there.
  if (ObjectPosition placed{}; Services().page->GetObjectPosition(shadow, &placed) == 0) {
    Services().page->RemoveObjectAt(&placed);
  }
  ObjectPosition position{};
  if (Services().page->GetObjectPosition(source, &position) == 0)
    return Services().page->InsertObjectAt(&position, shadow);
  const ObjectPosition top{0, 0, 0};
  return Services().page->PlaceObjectAt(&top, shadow);
}

// The members of a group or of the selection (1), or the object itself.
std::vector<ObjectRef> Sources(ObjectRef container, int32_t count) {
  std::vector<ObjectRef> sources;
  const bool many = container == 1 || Host().GetObjectKind(container) == kObjectGroup;
  for (int32_t i = 0; i < count; ++i) sources.push_back(many ? Host().GetMemberObject(container, i) : container);
  return sources;
}

int32_t BuildShadows(ShadowList& list, ObjectRef container, int32_t count, const ShadowParams& params) {
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  if (!paint) return paint.status() != 0 ? paint.status() : -1;
  const std::string inkName = ConstructionModuleString(kStrInkName);
  int32_t status = 0;
  for (const ObjectRef source : Sources(container, count)) {
    ObjectRef shadow = -1;
    bool skip = false;
    int32_t isPaint = 0;
    paint->IsPaintObject(source, &isPaint);
    if (params.shadowType == kShadowImage) {
      status = Services().render->RenderObjectShadow(source, params.blurRadius, params.resolutionPpi,
                                                     HostImageMode(params.imageMode), params.antiAlias == 1 ? 0 : 1,
                                                     &shadow, &params.color);
    } else if (isPaint != 0 || (Host().GetObjectKind(source) == kObjectPlugin &&
                                uint32_t(Host().GetObjectField(source, kFieldOwner)) == kAnimatedGifOwner)) {
      shadow = MakeBoundsRectangle(source);
      status = shadow == -1 ? kStatusNoCopy : 0;
    } else {
      shadow = CopyForShadow(source, &skip, &status);
    }
    if (shadow != -1) {
      Host().OffsetObject(shadow, Host().DoubleToFixed(params.offsetX), Host().DoubleToFixed(params.offsetY));
      if (params.shadowType != kShadowImage) ColourShadow(shadow, params.color, inkName.c_str());
      status = PlaceShadowBehind(source, shadow);
      list.objects.push_back(shadow);
      if (status != 0) {
        list.DisposeAll();
        break;
      }
    } else if (!skip) {
      list.DisposeAll();
      if (status == 0) status = kStatusNoCopy;
      break;
    }
  }
  return status;
}

}  // namespace

int32_t HostImageMode(int32_t imageMode) {
  switch (imageMode) {
    case kShadowGrayscale: return 1;
    case kShadowCmyk: return 4;
    case kShadowMultichannel: return 9;
    default: return 3;
  }
}

int32_t MakeShadow(const ShadowParams* params) {
  if (params == nullptr) return -1;
  UndoService& undo = *Services().undo;
  if (const int32_t opened = undo.BeginUndoGroup(); opened != 0) return opened;
  ShadowList list;
  const int32_t count = Host().CountSelectedObjects();
  int32_t status = count > 0 ? BuildShadows(list, 1, count, *params) : 0;
  if (status == 0 && !list.objects.empty()) {
    const std::string undoText = ConstructionModuleString(kStrUndo), redoText = ConstructionModuleString(kStrRedo);
    undo.SetUndoText(undoText.c_str(), redoText.c_str());
    Host().BeginObjectChanges();
    for (ObjectRef shadow : list.objects) {
      if (Host().SaveUndoStateForObject(kUndoStateObjectMade, shadow) != 1) status = -1;
    }
    Host().DeselectAllObjects();
    for (ObjectRef shadow : list.objects) Host().AddToSelection(shadow);
    Host().EndObjectChanges();
  }
  return undo.EndUndoGroup(status);
}

int32_t ApplyShadowSettings(ShadowSettings& settings) {
  if (settings.applyPending == 0) return 0;
  return MakeShadow(&settings.params);
}

}  // namespace lm::shadow
