// The style sample and the refresh of linked text.
#include "style_sample.h"

#include "sdk/host_globals.h"
#include "sdk/services/object_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "style_sheet_entries.h"

namespace lm::fontstyler {
namespace {

// What a paragraph style's sample holds: two words, the second the
// paragraph that takes the style; a character style's: a letter and two
// characters, the last of which takes the style.
constexpr char kParagraphSample[] = {'a', ' ', '\r', 'a', ' '};
constexpr char kCharacterSample[] = {'T', '\0', '\0'};
constexpr Fixed kSampleSide = 256 << 16;

void CaretAtEnd(TextRecord** text) {
  const int32_t length = (*text)->length;
  Host().SetTextSelection(length, length, text);
}

// The object in edit's text takes each visible style.
void FillSample(TextRecord** text) {
  HostProcs& host = Host();
  host.PrepareNewText(*text);
  for (int32_t id = FirstVisibleParagraphStyle(); id != 0; id = NextVisibleParagraphStyle(id)) {
    CaretAtEnd(text);
    host.InsertText(kParagraphSample, int32_t(sizeof kParagraphSample), text);
    CaretAtEnd(text);
    ParagraphFormat format{};
    format.styleId = id;
    format.ownMask = 0;
    host.ApplyParagraphStyle(text, kParaStyleId, &format);
  }
  for (int32_t id = FirstVisibleCharacterStyle(); id != 0; id = NextVisibleCharacterStyle(id)) {
    CaretAtEnd(text);
    host.InsertText(kCharacterSample, int32_t(sizeof kCharacterSample), text);
    const int32_t length = (*text)->length;
    host.SetTextSelection(length - 1, length, text);
    TextStyle style{};
    style.charStyleId = id;
    style.ownMask = 0;
    if (const CharacterStyleEntry* entry = host.GetStyleEntry(id)) style.font = entry->style.font;
    host.SetTextStyle(kSelectFont | kSelectCharStyleId, &style, 0, text);
  }
  host.UpdateTextObject();
}

// The sample goes; the text that was in edit before is in edit again.
void DisposeSample(ObjectRef sample, ObjectRef previous) {
  HostProcs& host = Host();
  host.EndTextEdit();
  host.DisposeObject(sample);
  if (previous != kNoObject) host.SetEditObject(previous);
}

ObjectRef EditObject() {
  const HostContext* context = ModuleHostGlobals->hostContext;
  return context != nullptr ? context->editObject : kNoObject;
}

}  // namespace

ObjectRef BuildStyleSample() {
  HostProcs& host = Host();
  HostGlobals& globals = *ModuleHostGlobals;
  const ObjectRef object = host.NewObject();
  if (object == kNoObject) return kNoObject;
  if (host.MakeObjectOfKind(kObjectText, object) != 0) {
    host.DisposeObject(object);
    return kNoObject;
  }
  const FixedRect frame{0, 0, kSampleSide, kSampleSide};
  host.SetObjectFrame(object, &frame);
  const uint8_t updating = globals.inTextUpdate;
  const int16_t filling = globals.textEditMode;
  globals.inTextUpdate = 1;
  globals.textEditMode = 1;
  HostContext* context = globals.hostContext;
  const bool inEdit = host.SetEditObject(object) == 0 && context != nullptr && context->editObject == object &&
                      context->activeText != nullptr;
  if (inEdit) FillSample(&context->activeText);
  globals.inTextUpdate = updating;
  globals.textEditMode = filling;
  if (!inEdit) {
    host.DisposeObject(object);
    return kNoObject;
  }
  return object;
}

MemBlock FlattenStyleSample() {
  const ObjectRef previous = EditObject();
  const ObjectRef sample = BuildStyleSample();
  if (sample == kNoObject) {
    if (previous != kNoObject && EditObject() != previous) Host().SetEditObject(previous);
    return nullptr;
  }
  // The text is written into the object before it is flattened.
  Host().EndTextEdit();
  void* block = nullptr;
  if (Services().object->FlattenObject(&block, sample, 0) != 0) block = nullptr;
  DisposeSample(sample, previous);
  return block;
}

bool UnflattenStyleSample(const void* flattened) {
  HostProcs& host = Host();
  const ObjectRef made = host.UnflattenObject(flattened, nullptr);
  if (made == kNoObject) return false;
  host.DisposeObject(made);
  return true;
}

void RefreshTextObject(ObjectRef object) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) == kObjectGroup && host.IsSealedGroup(object) == 0) {
    const int32_t count = host.CountMemberObjects(object);
    for (int32_t i = 0; i < count; ++i) RefreshTextObject(host.GetMemberObject(object, i));
    return;
  }
  TextObjectInfo info{};
  if (host.GetTextObjectInfo(object, &info) != 0) return;
  const auto* shape = static_cast<const uint16_t*>(info.shapeBlock);
  if (!(info.flags & kTextLinked) || shape == nullptr || !(*shape & kShapeLinked)) return;
  HostGlobals& globals = *ModuleHostGlobals;
  const int16_t undoOff = globals.undoRecordingOff;
  const int16_t nested = globals.stylingNested;
  const uint8_t updating = globals.inTextUpdate;
  globals.undoRecordingOff = 1;
  globals.stylingNested = 1;
  globals.pendingStyleMask = 0;
  globals.inTextUpdate = 1;
  host.ApplyPendingTextStyle(object, kApplyPendingStyle);
  globals.inTextUpdate = updating;
  globals.stylingNested = nested;
  globals.undoRecordingOff = undoOff;
}

}  // namespace lm::fontstyler
