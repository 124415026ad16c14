// The "QZX LM Object Style Suite": the current document's object styles.
// A change keeps the whole list as it was in its undo step (a list is small),
// beside the objects it touches, so undo and redo swap both back at once.
#include <cstring>
#include <set>

#include "document_ops.h"
#include "host/broker.h"
#include "object_style_list.h"
#include "sdk/services/object_style_suite.h"

namespace lm::host {
namespace {

// Each list of styles, live or kept for undo, holds one count of the inks
// and strokes its styles name.
void CountStyleRefs(const std::vector<ObjectStyleRecord>& styles, int delta) {
  Documents& docs = Docs();
  for (const ObjectStyleRecord& style : styles) {
    for (uint32_t ink : {style.penInk, style.fillInk}) {
      if (ink == 0) continue;
      delta > 0 ? docs.RefInk(InkRef(ink)) : docs.UnrefInk(InkRef(ink));
    }
    if (style.stroke != 0)
      delta > 0 ? docs.RefStroke(StrokeRef(style.stroke)) : docs.UnrefStroke(StrokeRef(style.stroke));
  }
}

class StyleListState : public UndoState {
 public:
  explicit StyleListState(const Document& document) : document_(document.ref), kept_(document.objectStyles) {
    CountStyleRefs(kept_, 1);
  }
  ~StyleListState() override {
    if (Docs().FindDocument(document_) != nullptr) CountStyleRefs(kept_, -1);
  }
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  void Discard(bool) override {}

 private:
  void Swap() {
    if (Document* document = Docs().FindDocument(document_)) std::swap(document->objectStyles, kept_);
  }
  DocumentRef document_;
  std::vector<ObjectStyleRecord> kept_;
};

Document* StyleDocument() { return Docs().current(); }

ObjectStyleRecord* FindStyle(Document& document, int32_t reference) {
  if (reference < 1 || size_t(reference) > document.objectStyles.size()) return nullptr;
  return &document.objectStyles[size_t(reference) - 1];
}

// 0 when the record can be a style named as it is, the style at `except`
// (a place from 0) aside.
int32_t CheckRecord(const Document& document, const ObjectStyleRecord& record, size_t except) {
  const size_t length = strnlen(record.name, sizeof record.name);
  if (length == 0 || length >= kStyleNameField) return kResultRefused;
  if (record.attributes == 0 || (record.attributes & ~kStyleKnownAttributes) != 0) return kStyleNoAttributes;
  Documents& docs = Docs();
  if ((record.attributes & kStyleFillInk) && record.fillInk != 0 && docs.FindInk(InkRef(record.fillInk)) == nullptr)
    return kResultRefused;
  if ((record.attributes & kStylePenInk) && record.penInk != 0 && docs.FindInk(InkRef(record.penInk)) == nullptr)
    return kResultRefused;
  if (record.stroke != 0 && docs.FindStroke(StrokeRef(record.stroke)) == nullptr) return kResultRefused;
  if (!IsObjectStyleNameFree(document.objectStyles, std::string_view(record.name, length), except))
    return kStyleNameTaken;
  return kResultOk;
}

// The record as the list keeps it: the name cut at its field and zero
// after it, the references only of the attributes it has.
ObjectStyleRecord Kept(const ObjectStyleRecord& record) {
  ObjectStyleRecord kept;
  std::memset(&kept, 0, sizeof kept);
  std::memcpy(kept.name, record.name, strnlen(record.name, kStyleNameField - 1));
  kept.attributes = record.attributes;
  if (record.attributes & kStylePenInk) kept.penInk = record.penInk;
  if (record.attributes & kStyleFillInk) kept.fillInk = record.fillInk;
  if (record.attributes & (kStylePenSize | kStyleDash | kStyleArrows)) kept.stroke = record.stroke;
  return kept;
}

// The object's stroke with the style's parts of `bits` in place of its own.
StrokeRef StyledStroke(Document& document, const DrawingObject& object, const Stroke& style, uint32_t bits) {
  Documents& docs = Docs();
  const Stroke* own = docs.FindStroke(object.header.stroke);
  const Stroke& base = (bits & kStylePenSize) || own == nullptr ? style : *own;
  const int32_t dash = (bits & kStyleDash) || own == nullptr ? style.dash : own->dash;
  Arrowheads arrows = (bits & kStyleArrows) || own == nullptr ? style.arrowheads : own->arrowheads;
  return docs.AddStroke(document, base.kind, base.data, dash, std::move(arrows));
}

// Gives one object (not a group) the style's attributes and its reference.
void StyleObject(Document& document, DrawingObject& object, int32_t reference, const ObjectStyleRecord& style) {
  Documents& docs = Docs();
  if (style.attributes & kStyleFillInk) docs.SetFillInk(object, InkRef(style.fillInk));
  if (style.attributes & kStylePenInk) docs.SetPenInk(object, InkRef(style.penInk));
  const uint32_t strokeBits = style.attributes & (kStylePenSize | kStyleDash | kStyleArrows);
  if (strokeBits != 0) {
    if (const Stroke* stroke = docs.FindStroke(StrokeRef(style.stroke))) {
      const StrokeRef made = StyledStroke(document, object, *stroke, strokeBits);
      docs.SetStroke(object, made);
      docs.UnrefStroke(made);  // the object's count holds it now
    }
  }
  object.editExtras().fields[kFieldStyleA] = reference;
  object.editExtras().fields[kFieldStyleB] = int32_t(style.attributes);
  docs.RecalcBounds(object);
}

// What a style goes to: objects that are not groups, the members of groups
// at any depth in their place.
void CollectStyled(ObjectRef ref, std::vector<ObjectRef>& out, std::set<ObjectRef>& seen) {
  DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr || !seen.insert(ref).second) return;
  if (object->kind() == kObjectGroup) {
    for (ObjectRef member : object->members) CollectStyled(member, out, seen);
    return;
  }
  out.push_back(ref);
}

// The object keeps its attributes and carries no style.
void Untie(DrawingObject& object) {
  object.editExtras().fields.erase(kFieldStyleA);
  object.editExtras().fields.erase(kFieldStyleB);
}

// Every object of the document that carries the style.
std::vector<ObjectRef> Carriers(const Document& document, int32_t reference) {
  Documents& docs = Docs();
  std::vector<ObjectRef> all, carriers;
  std::set<ObjectRef> seen;
  std::set<LayerRef> layers;
  for (PageRef page : document.pages) {
    for (LayerRef layer : docs.FindPage(page)->layers) {
      if (!layers.insert(layer).second) continue;
      for (ObjectRef object : docs.FindLayer(layer)->objects) CollectStyled(object, all, seen);
    }
  }
  for (ObjectRef ref : all) {
    const DrawingObject& object = *docs.FindObject(ref);
    auto it = object.extras().fields.find(kFieldStyleA);
    if (it != object.extras().fields.end() && it->second == reference) carriers.push_back(ref);
  }
  return carriers;
}

// One undo step of the list and the objects: `change` runs between the
// saved states; nothing is kept when it fails.
template <typename Change>
int32_t StyleStep(Document& document, const char* undoText, const char* redoText, const std::vector<ObjectRef>& objects,
                  Change&& change) {
  Undo& undo = CurrentHost().undo();
  int32_t status = undo.BeginGroup();
  if (status != kResultOk) return status;
  undo.SetTexts(undoText, redoText);
  auto list = std::make_unique<StyleListState>(document);
  {
    ObjectChange step(CurrentHost(), objects);
    status = change();
    if (status == kResultOk) {
      undo.AddState(std::move(list));
      if (!objects.empty()) step.Commit();
    }
  }
  return undo.EndGroup(status);
}

int32_t CountStyles() {
  Document* document = StyleDocument();
  if (document == nullptr) return 0;
  int32_t count = 0;
  for (const ObjectStyleRecord& style : document->objectStyles) count += style.deleted == 0 ? 1 : 0;
  return count;
}

int32_t NextStyle(int32_t reference) {
  Document* document = StyleDocument();
  if (document == nullptr || reference < 0) return 0;
  for (size_t i = size_t(reference); i < document->objectStyles.size(); ++i)
    if (document->objectStyles[i].deleted == 0) return int32_t(i + 1);
  return 0;
}

int32_t GetStyle(int32_t reference, ObjectStyleRecord* out) {
  Document* document = StyleDocument();
  const ObjectStyleRecord* style = document != nullptr ? FindStyle(*document, reference) : nullptr;
  if (style == nullptr || out == nullptr || !ModuleBlockHolds(out, sizeof *out)) return kResultRefused;
  *out = *style;
  return kResultOk;
}

int32_t NewStyle(const ObjectStyleRecord* record) {
  Document* document = StyleDocument();
  if (document == nullptr || record == nullptr || !ModuleBlockHolds(record, sizeof *record)) return kResultRefused;
  if (const int32_t problem = CheckRecord(*document, *record, SIZE_MAX); problem != kResultOk) return problem;
  const ObjectStyleRecord kept = Kept(*record);
  // Objects that still name this place (their file's list was dropped) are
  // no carriers of the new style.
  const int32_t reference = int32_t(document->objectStyles.size()) + 1;
  const std::vector<ObjectRef> stale = Carriers(*document, reference);
  const int32_t status = StyleStep(*document, "Undo New Style", "Redo New Style", stale, [&] {
    for (ObjectRef ref : stale) Untie(*Docs().FindObject(ref));
    document->objectStyles.push_back(kept);
    CountStyleRefs({kept}, 1);
    return kResultOk;
  });
  if (status != kResultOk) return status;
  document->changed = true;
  return reference;
}

int32_t ModifyStyle(int32_t reference, const ObjectStyleRecord* record) {
  Document* document = StyleDocument();
  ObjectStyleRecord* style = document != nullptr ? FindStyle(*document, reference) : nullptr;
  if (style == nullptr || style->deleted != 0 || record == nullptr || !ModuleBlockHolds(record, sizeof *record))
    return kResultRefused;
  if (const int32_t problem = CheckRecord(*document, *record, size_t(reference) - 1); problem != kResultOk)
    return problem;
  const ObjectStyleRecord kept = Kept(*record);
  const std::vector<ObjectRef> carriers = Carriers(*document, reference);
  const int32_t status = StyleStep(*document, "Undo modify style", "Redo modify style", carriers, [&] {
    CountStyleRefs({kept}, 1);
    CountStyleRefs({*FindStyle(*document, reference)}, -1);
    *FindStyle(*document, reference) = kept;
    for (ObjectRef ref : carriers) StyleObject(*document, *Docs().FindObject(ref), reference, kept);
    return kResultOk;
  });
  if (status == kResultOk) document->changed = true;
  return status;
}

int32_t DeleteStyle(int32_t reference) {
  Document* document = StyleDocument();
  ObjectStyleRecord* style = document != nullptr ? FindStyle(*document, reference) : nullptr;
  if (style == nullptr || style->deleted != 0) return kResultRefused;
  const std::vector<ObjectRef> carriers = Carriers(*document, reference);
  const int32_t status = StyleStep(*document, "Undo delete style", "Redo delete style", carriers, [&] {
    FindStyle(*document, reference)->deleted = 1;
    // The objects keep what the style gave them; only the tie goes.
    for (ObjectRef ref : carriers) Untie(*Docs().FindObject(ref));
    return kResultOk;
  });
  if (status == kResultOk) document->changed = true;
  return status;
}

int32_t ApplyStyle(int32_t reference, ObjectRef object) {
  Document* document = StyleDocument();
  const ObjectStyleRecord* style = document != nullptr ? FindStyle(*document, reference) : nullptr;
  if (style == nullptr || style->deleted != 0) return kResultRefused;
  std::vector<ObjectRef> targets;
  std::set<ObjectRef> seen;
  for (ObjectRef ref : Docs().Targets(object)) CollectStyled(ref, targets, seen);
  if (targets.empty()) return kResultRefused;
  for (ObjectRef ref : targets)
    if (!Docs().MayEdit(*Docs().FindObject(ref))) return kResultRefused;
  const ObjectStyleRecord kept = *style;
  const int32_t status = StyleStep(*document, "Undo Apply Style", "Redo Apply Style", targets, [&] {
    for (ObjectRef ref : targets) StyleObject(*document, *Docs().FindObject(ref), reference, kept);
    return kResultOk;
  });
  if (status == kResultOk) document->changed = true;
  return status;
}

ObjectStyleSuite gObjectStyles{&CountStyles, &NextStyle, &GetStyle, &NewStyle, &ModifyStyle, &DeleteStyle, &ApplyStyle};

}  // namespace

void PublishObjectStyleSuite(Host& host) {
  host.broker().PublishHostSuite(kObjectStyleSuiteName, kObjectStyleSuiteVersion, &gObjectStyles,
                                 sizeof gObjectStyles / sizeof(SuiteProc));
}

}  // namespace lm::host
