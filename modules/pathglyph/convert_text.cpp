#include "convert_text.h"

#include <string>

#include "curve_text_chain.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "replace_undo.h"
#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"

namespace lm::pathglyph {
namespace {

// A text frame this wide or narrow would not read as a text box: the text
// gets a frame of a usual size instead.
constexpr int kWidestFrame = 400;
constexpr int kNarrowestFrame = 2;
constexpr Rect16 kUsualFrame{0, 0, 20, 300};

constexpr uint32_t kConvertedStyleFields =
    kSelectFont | kSelectFace | kSelectSize | kSelectInk | kSelectShift | kSelectKerning | kSelectScaling;

int16_t HostAlignmentOf(int32_t textAlign) {
  switch (textAlign) {
    case kAlignCentre: return 1;
    case kAlignRight: return -1;
    case kAlignJustified: return 4;
    default: return 0;
  }
}

// Chained curve texts share their characters with the other members: only a
// curve text of its own is converted.
bool Convertible(ObjectRef object) {
  const CurveTextRecord* record = CurveTextRecordOf(object);
  return record != nullptr && (record->flags & kFlagReceiver) == 0 && ChainOf(object) == -1;
}

// The characters and, run by run, the styles of the record go into the
// text in edit.
void FillText(CurveTextRecord* record, TextRecord** text) {
  std::string bytes;
  std::vector<int32_t> starts;
  // The blank a bound text ends in closes the layout, it is not typed text.
  int32_t count = record->numOfCharacters;
  if (count > 0 && CurveTextCharAt(record, count - 1)->count == 1 && CurveTextCharAt(record, count - 1)->txt[0] == ' ')
    --count;
  for (int32_t i = 0; i < count; ++i) {
    const CurveTextChar& entry = *CurveTextCharAt(record, i);
    starts.push_back(int32_t(bytes.size()));
    bytes.append(reinterpret_cast<const char*>(entry.txt), size_t(entry.count == 2 ? 2 : 1));
  }
  if (bytes.empty()) return;
  Host().InsertText(bytes.data(), int32_t(bytes.size()), text);
  for (int32_t first = 0; first < count;) {
    const int16_t style = CurveTextCharAt(record, first)->styleIndex;
    int32_t last = first + 1;
    while (last < count && CurveTextCharAt(record, last)->styleIndex == style) ++last;
    const int32_t end = last < count ? starts[size_t(last)] : int32_t(bytes.size());
    if (const CurveTextStyleElement* element = CurveTextStyleAt(record, style)) {
      Host().SetTextSelection(starts[size_t(first)], end, text);
      Host().SetTextStyle(kConvertedStyleFields, &element->style, 0, text);
    }
    first = last;
  }
  Host().SetTextSelection(0, 0, text);
}

// A text laid out wider than a text box keeps the usual frame; a text of
// one line then follows its text.
void FitFrame(ObjectRef made, TextRecord** text) {
  Host().RecalcText(text);
  const Rect16 rect = (*text)->rect;
  const int width = rect.right - rect.left;
  if (width > kWidestFrame || width < kNarrowestFrame) {
    (*text)->rect = kUsualFrame;
    (*text)->autoWidth = 0;
    Host().SetObjectField(made, 0, kFieldTextFollows);
    Host().RecalcText(text);
  }
  if ((*text)->lineCount == 1 && (*text)->autoWidth == 0) {
    (*text)->autoWidth = 1;
    Host().SetObjectField(made, 1, kFieldTextFollows);
    Host().RecalcText(text);
  }
  Host().UpdateTextObject();
}

ObjectRef MakeText(ObjectRef object, CurveTextRecord* record) {
  ObjectRef made = Host().NewObject();
  if (made == -1) return -1;
  if (Host().MakeObjectOfKind(kObjectText, made) != 0 || Host().SetObjectBounds(&record->objRect, made) != 0 ||
      Host().SetEditObject(made) != 0 || ModuleHostGlobals->hostContext->activeText == nullptr) {
    Host().DisposeObject(made);
    return -1;
  }
  TextRecord** text = &ModuleHostGlobals->hostContext->activeText;
  ParagraphFormat format{};
  format.alignment = HostAlignmentOf(record->textAlign);
  Host().SetParagraphFormat(text, kParaAlignment, &format);
  FillText(record, text);
  FitFrame(made, text);
  Host().EndTextEdit();
  if ((record->flags & kFlagBand) != 0) {
    Host().SetObjectFillInk(made, Host().GetObjectFillInk(object));
    Host().SetObjectPenInk(made, Host().GetObjectPenInk(object));
    Host().SetObjectStroke(made, Host().GetObjectStroke(object));
  }
  return made;
}

}  // namespace

int32_t CanConvertCurveText(ObjectConvertRecord& record) {
  record.result = Convertible(record.object) ? 1 : 0;
  return 0;
}

int32_t ConvertCurveText(ObjectConvertRecord& convert) {
  const ObjectRef object = convert.object;
  if (!Convertible(object)) return 0;
  int16_t& suspended = ModuleHostGlobals->propagationSuspended;
  const int16_t wasSuspended = suspended;
  suspended = 1;
  ScopeExit resume([&] { suspended = wasSuspended; });
  const ObjectRef made = MakeText(object, CurveTextRecordOf(object));
  if (made == -1) return 0;
  const ObjectRef path = PathOfCurveText(object);
  if (!ReplaceObject(object, made)) {
    Host().DisposeObject(made);
    return 0;
  }
  if (const AttachmentRef binding = FindCurveTextAttachment(object); binding != -1) Host().DisposeAttachment(binding);
  PostConvertObjectUndo(object, made, path);
  Host().InvalidateObject(made, 1);
  convert.result = 1;
  return 0;
}

}  // namespace lm::pathglyph
