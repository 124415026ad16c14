// ApplyTypeAttributes and its paths: the text in edit, the selected objects
// and the defaults.
#include "apply_attributes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/module_globals.h"
#include "style_sample.h"
#include "type_conversions.h"
#include "vertical_switch.h"

namespace lm::fontstyler {
namespace {

constexpr uint32_t kFaceAndFontBits = kSelectFont | kSelectFace;

TextRecord** EditHandle() {
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return nullptr;
  return &context->activeText;
}

void Stage(const TextStyle& style, uint32_t runMask) {
  ModuleHostGlobals->pendingTextStyle = style;
  ModuleHostGlobals->pendingStyleMask = runMask;
}

// TM_APPLY_TEXT_STYLE to the host (object 0) or to a plug-in object's owner.
int32_t SendApplyMessage(int16_t tool, ObjectRef object, int16_t kind, int16_t justification) {
  ApplyTextStyleMessage message{};
  message.object = object;
  message.kind = kind;
  if (kind == kApplyJustification) std::memcpy(&message.document[kApplyJustificationOffset - 8], &justification, 2);
  if (tool < 0) return Host().SendHostMessage(TM_APPLY_TEXT_STYLE, &message);
  return Host().SendToolMessage(tool, 0, TM_APPLY_TEXT_STYLE, &message);
}

int16_t JustificationCode(const ParagraphFormat& format) {
  switch (format.alignment) {
    case 1: return 2;
    case -1: return 3;
    case 4: return 4;
    default: return 1;
  }
}

TextChangeRecord UndoDataOf(const TextStyle& style, uint32_t runMask) {
  TextChangeRecord data{};
  data.style = style;
  data.mask = runMask;
  data.kind = kApplyPendingStyle;
  return data;
}

// Adds the character change to the undo record of the paragraph change, so
// that one record holds the whole step and owns its inks.
void AppendUndoData(UndoRecord* record, const TextChangeRecord& data) {
  HostProcs& host = Host();
  const uint32_t old = host.GetUndoRecordDataSize(record);
  if (old < sizeof(ParagraphUndoData) || host.SetUndoRecordDataSize(record, old + sizeof data) == 0) return;
  auto* bytes = static_cast<uint8_t*>(host.GetUndoRecordData(record));
  if (bytes == nullptr) return;
  const int32_t appendix = int32_t(old);
  std::memcpy(bytes + offsetof(ParagraphUndoData, appendixOffset), &appendix, sizeof appendix);
  std::memcpy(bytes + old, &data, sizeof data);
  if (data.style.ink != 0) host.AddInkReference(InkRef(data.style.ink));
  if (data.style.frameInk != 0) host.AddInkReference(InkRef(data.style.frameInk));
  if (data.style.frameStroke != 0) host.AddStrokeReference(StrokeRef(data.style.frameStroke));
}

// A drop cap's frame grows to hold one and a half times the cap's height.
void FitTextFrameToDropCap(TextRecord** handle, uint32_t paragraphMask, int32_t relayout) {
  if (!(paragraphMask & kParaDropCap) && relayout == 0) return;
  TextRecord& text = **handle;
  if (text.paragraph == 0 || text.paragraphs == nullptr) return;
  int32_t height = -10;
  const ParagraphFormat* formats = FormatsOf(text.paragraphs);
  for (int32_t i = 0; i < text.paragraphs->formatCount; ++i) {
    if (formats[i].inUse != 0) height = std::max(height, formats[i].dropCap);
  }
  if (height == -1) height = 32 << 16;
  if (height <= 0) return;
  const int32_t d = Host().RoundFixedToShort(height) * 3 / 2;
  const bool vertical = ModuleHostGlobals->doubleByteText && (text.flags & kTextVertical);
  if (vertical ? text.rect.bottom - text.rect.top >= d : text.rect.right - text.rect.left >= d) return;
  HostContext* context = ModuleHostGlobals->hostContext;
  Host().SetObjectField(context->editObject, 0, 0x200);
  text.autoWidth = 0;
  if (vertical) {
    text.rect.bottom = int16_t(text.rect.top + d);
  } else {
    text.rect.right = int16_t(text.rect.left + d);
  }
  Host().RecalcText(handle);
}

// The start of the paragraph that holds `offset`.
int32_t ParagraphStart(TextRecord** handle, int32_t offset) {
  TextRecord& text = **handle;
  const int32_t before = Host().FindParagraphBoundaryBefore(&text, offset);
  if (before == 0 && (text.length == 0 || text.chars == nullptr || text.chars[0] != '\r')) return 0;
  return before + 1;
}

// The paragraph and character parts on an open record; `caretRule` moves a
// caret back over the pair that kerning alone changes.
struct EditOptions {
  bool caretRule = false;
  bool retype = false;
};

void StyleOpenText(TextRecord** handle, uint32_t pm, uint32_t rm, ParagraphFormat format, TextStyle style,
                   const EditOptions& options) {
  HostProcs& host = Host();
  HostGlobals& globals = *ModuleHostGlobals;
  int32_t start = 0, end = 0;
  host.GetTextSelectionRange(handle, &start, &end);
  const int32_t keptStart = start, keptEnd = end;
  int32_t relayout = 0;
  UndoRecord* paragraphUndo = nullptr;
  if (pm != 0) {
    // A paragraph style's ruler is added to this text; without one the
    // paragraphs keep theirs.
    bool ruler = false;
    if ((pm & kParaStyleId) && format.styleId != 0 && format.rulerIndex != 0) {
      host.LockTypeStyleData(format.styleId);
      if (const auto* data = static_cast<const RulerRecord*>(host.GetTypeStyleData(format.styleId))) {
        format.rulerIndex = host.FindOrAddRuler(handle, data);
        ruler = format.rulerIndex != 0;
      }
      host.UnlockTypeStyleData(format.styleId);
    }
    pm = ruler ? pm | kParaRuler : pm & ~uint32_t(kParaRuler);
    if ((pm & kParaDropCap) && format.dropCap != 0 && start == 0) {
      // A drop cap starts at the first letter, past leading returns and blanks.
      const TextRecord& text = **handle;
      int32_t first = 0;
      while (first < text.length && (text.chars[first] == '\r' || text.chars[first] == ' ')) ++first;
      if (first > 0) host.SetTextSelection(first, std::max(first, end), handle);
    }
    if (!(options.retype && rm != 0)) paragraphUndo = host.ApplyParagraphStyle(handle, pm, &format);
    host.RecalcText(handle);
  }
  if (rm != 0) {
    if (!(rm & kSelectInk)) style.ink = 0;
    if (!(rm & kSelectFrameInk)) style.frameInk = 0;
    if (!(rm & kSelectFrameStroke)) style.frameStroke = 0;
    const TextChangeRecord undo = UndoDataOf(style, rm);
    UndoRecord* deleteUndo = options.retype ? host.NewTextDeleteUndoRecord(8) : nullptr;
    if (!options.retype) {
      if (pm == 0 && options.caretRule && start == end && start > 0 && rm == kSelectKerning) {
        // Kerning at a caret belongs to the pair before it: the character
        // before the caret, both bytes of a double-byte one.
        const TextRecord& text = **handle;
        int32_t back = 1;
        if (globals.doubleByteText && start >= 2 && host.GetCharByteType(text.chars, start - 1) == 2) back = 2;
        host.SetTextSelection(start - back, end, handle);
      }
      if (paragraphUndo != nullptr) {
        AppendUndoData(paragraphUndo, undo);
      } else {
        host.NewTextRangeUndoRecord(0, 4, &undo);
      }
    }
    const TextRecord& text = **handle;
    if ((pm & kParaDropCap) || (start == 0 && end == text.length)) host.BeginTextRelayout(&relayout, handle, 1, 0, 1);
    globals.styleApplyBusy = uint16_t(globals.styleApplyBusy | 0x2);
    if (options.retype) {
      Stage(style, rm);
      const int16_t nested = globals.stylingNested;
      globals.stylingNested = 1;
      host.RetypeSelection(kApplyPendingStyle, nullptr, 0, handle);
      globals.stylingNested = nested;
      if (deleteUndo != nullptr) host.NewTextRangeUndoRecord(8, 1, nullptr);
    } else {
      host.SetTextStyle(rm, &style, 0, handle);
    }
    globals.styleApplyBusy = uint16_t(globals.styleApplyBusy & ~0x2);
    if (rm & kSelectCharStyleId) {
      (*handle)->charStyleState = -1;
      host.RefreshCharacterStyles(handle);
    }
    host.SetTextSelection(keptStart, keptEnd, handle);
    if (relayout != 0 && (rm & kFaceAndFontBits))
      host.RemeasureLine(handle, host.GetTextLineIndex(handle, keptStart, 0));
    host.EndTextRelayout(&relayout, handle);
  }
  if (options.retype && pm != 0) host.ApplyParagraphStyle(handle, pm, &format);
  FitTextFrameToDropCap(handle, pm, relayout);
  host.SetTextSelection(keptStart, keptEnd, handle);
}

void ApplyToEditedText(TextRecord** handle, uint32_t pm, uint32_t rm, const ParagraphFormat& format,
                       const TextStyle& style) {
  HostProcs& host = Host();
  host.PrepareTextRecordChange(handle);
  EditOptions options;
  options.caretRule = true;
  options.retype =
      ModuleHostGlobals->doubleByteText != 0 && (rm & kSelectFont) && host.IsFontAvailable(style.font) == 0;
  host.PrepareTextRulerEdit();
  int32_t start = 0, end = 0;
  host.GetTextSelectionRange(handle, &start, &end);
  const bool widen = (pm & kParaStyleId) && (rm & kSelectCharStyleId);
  if (widen) {
    // Both styles at once take the whole paragraphs the selection touches.
    const int32_t from = std::min(start, ParagraphStart(handle, start));
    const int32_t to = std::max(end, host.FindParagraphBoundaryAfter(*handle, start, (*handle)->length));
    host.SetTextSelection(from, to, handle);
  }
  StyleOpenText(handle, pm, rm, format, style, options);
  if (widen) host.SetTextSelection(start, end, handle);
  host.RecalcText(handle);
  host.UpdateDoubleByteCaret(handle);
  host.UpdateTextObject();
}

void ApplyToDefaults(const HostChange& change) {
  HostProcs& host = Host();
  Stage(change.style, change.runMask);
  if (SendApplyMessage(-1, 0, kApplyPendingStyle, 0) == 0) {
    if (change.paragraphMask != 0) host.SetDefaultParagraphFormat(change.paragraphMask, &change.format);
    if (change.runMask != 0) host.SetDefaultTextStyle(change.runMask, &change.style);
    host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
  } else if (change.paragraphMask & kParaAlignment) {
    SendApplyMessage(-1, 0, kApplyJustification, JustificationCode(change.format));
  }
}

void ApplyToSelection(const HostChange& change) {
  HostProcs& host = Host();
  HostGlobals& globals = *ModuleHostGlobals;
  const int32_t count = host.CountSelectedObjects();
  // The list is taken first: styling may change what the selection holds.
  std::vector<ObjectRef> objects;
  objects.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) objects.push_back(host.GetMemberObject(kSelectionObject, i));
  const int16_t nested = globals.stylingNested;
  const int16_t refresh = globals.linkedRefreshNeeded;
  if (nested == 0) globals.linkedRefreshNeeded = 0;
  globals.stylingNested = 1;
  for (ObjectRef object : objects) {
    ApplyToTextObject(object, change.paragraphMask, change.runMask, change.format, change.style);
  }
  globals.stylingNested = nested;
  // Linked frames the styling changed are laid out again once, at the end.
  if (nested == 0 && globals.linkedRefreshNeeded != 0) {
    for (ObjectRef object : objects) RefreshTextObject(object);
  }
  globals.linkedRefreshNeeded = refresh;
  host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
}

}  // namespace

bool ApplyToTextObject(ObjectRef object, uint32_t pm, uint32_t rm, const ParagraphFormat& format,
                       const TextStyle& style) {
  HostProcs& host = Host();
  if (host.GetObjectFlags(object) & kObjectHidden) return false;
  switch (host.GetObjectKind(object)) {
    case kObjectGroup: {
      bool styled = false;
      const int32_t count = host.CountMemberObjects(object);
      for (int32_t i = 0; i < count; ++i) {
        styled = ApplyToTextObject(host.GetMemberObject(object, i), pm, rm, format, style) || styled;
      }
      // Any styled member may have changed the group's extent.
      if (styled) host.RecalcObjectBounds(object, 0);
      return styled;
    }
    case kObjectText: {
      HostContext* context = ModuleHostGlobals->hostContext;
      if (context == nullptr || host.SetEditObject(object) != 0 || context->activeText == nullptr) return true;
      TextRecord** handle = &context->activeText;
      host.ActivateText(handle);
      host.SetTextSelection(0, (*handle)->length, handle);
      StyleOpenText(handle, pm, rm, format, style, EditOptions{});
      if ((rm & kSelectSize) && !(pm & kParaLeading)) host.AdjustAutoLeading(object);
      ModuleHostGlobals->inTextUpdate = 1;
      host.UpdateTextObject();
      ModuleHostGlobals->inTextUpdate = 0;
      // The object was opened only to style it: the user's state stays a selection.
      host.EndEditObject(object, 0);
      return true;
    }
    case kObjectPlugin: {
      const int16_t owner = host.FindToolByCode(uint32_t(host.GetObjectField(object, kFieldOwner)));
      if (owner < 0) return false;
      Stage(style, rm);
      SendApplyMessage(owner, object, kApplyPendingStyle, 0);
      if (pm & kParaAlignment) SendApplyMessage(owner, object, kApplyJustification, JustificationCode(format));
      return false;
    }
    default: return false;
  }
}

void ApplyTypeAttributes(TypeAttributes& record, bool allFields, TypeSampleRecord* sample) {
  HostChange change = BuildHostChange(record, allFields, sample != nullptr);
  if (sample != nullptr) {
    *sample = {change.format, change.style, change.paragraphMask, change.runMask};
    return;
  }
  HostProcs& host = Host();
  const int32_t token = host.BeginTextStyleChange();
  if (TextRecord** edit = EditHandle()) {
    ApplyToEditedText(edit, change.paragraphMask, change.runMask, change.format, change.style);
    host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
  } else if (host.CountSelectedObjects() > 0) {
    ApplyToSelection(change);
    SwitchSelectionVertical(record);
  } else {
    ApplyToDefaults(change);
  }
  host.EndTextStyleChange(token);
}

}  // namespace lm::fontstyler
