// The marks of special objects (layered, live effect, lens) kept in the
// object's fields, the pen test of a stroke, and the document's inks by
// their place.
#include "document_ops.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/host_procs.h"

namespace lm::host {
namespace {

int32_t Mark(ObjectRef object, uint32_t selector) {
  const DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return 0;
  const auto it = found->extras().fields.find(selector);
  return it != found->extras().fields.end() && it->second != 0 ? 1 : 0;
}

int32_t IsLayeredObject(ObjectRef object) { return Mark(object, kFieldLayeredObject); }
int32_t HasLiveEffect(ObjectRef object) { return Mark(object, kFieldLiveEffect); }
int32_t IsLensObject(ObjectRef object) { return Mark(object, kFieldLensObject); }

int32_t GetLensEffect(ObjectRef object, int32_t* value) {
  if (value == nullptr || IsLensObject(object) == 0) return -1;
  const DrawingObject* found = Docs().FindObject(object);
  const auto it = found->extras().fields.find(kFieldLensEffect);
  *value = it == found->extras().fields.end() ? 0 : it->second;
  return 0;
}

int32_t StrokeDrawsPen(StrokeRef stroke) {
  const Stroke* found = stroke != kNoStroke ? Docs().FindStroke(stroke) : nullptr;
  if (found == nullptr || found->kind == kStrokeNone) return 0;
  if (found->kind != kStrokePlain) return 1;
  const StrokeRecord* plain = found->plain();
  return plain != nullptr && (plain->width != 0 || plain->height != 0) ? 1 : 0;
}

InkRef GetInkAt(int32_t index) {
  const Document* document = Docs().current();
  if (document == nullptr || index < 1) return kNoInk;
  const std::vector<const Ink*> inks = Docs().InksOf(*document);
  return size_t(index) <= inks.size() ? inks[size_t(index) - 1]->ref : kNoInk;
}

}  // namespace

void InstallObjectMarkProcs(HostProcs& procs) {
  procs.IsLayeredObject = &IsLayeredObject;
  procs.HasLiveEffect = &HasLiveEffect;
  procs.IsLensObject = &IsLensObject;
  procs.GetLensEffect = &GetLensEffect;
  procs.StrokeDrawsPen = &StrokeDrawsPen;
  procs.GetInkAt = &GetInkAt;
}

}  // namespace lm::host
