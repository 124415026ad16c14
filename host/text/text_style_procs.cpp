// The style operations beyond applying fields: the continuous and
// accumulating reads with their unions, the flags-only change, the change
// and relayout brackets, paragraph styles as undoable changes, the staged
// style (ApplyPendingTextStyle, RetypeSelection, TM_APPLY_TEXT_STYLE).
#include <algorithm>
#include <cstring>

#include "host/documents.h"
#include "host/messages.h"
#include "host/undo.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace {

using namespace textprocs;

void AddUnions(const text::StyleUnions& unions) {
  HostGlobals& globals = CurrentHost().globals();
  globals.faceUnion |= unions.face;
  globals.runFlagUnion |= unions.flags;
}

void ApplyTextStyleAttributes(uint32_t mode, const TextStyle* style, int32_t /*redraw*/, TextRecord** handle) {
  if (!Fits(style)) return;
  ApplyStyleToSelection(handle, kSelectFlags | (mode & (kSelectReplace | kSelectOr | kSelectAnd)), *style);
}

int32_t TextStylesEqual(const TextStyle* a, const TextStyle* b) {
  if (!Fits(a) || !Fits(b)) return 0;
  // The look: use counts and paragraph numbers aside.
  TextStyle x = *a, y = *b;
  x.paragraph = y.paragraph = 0;
  return text::SameStyle(x, y) ? 1 : 0;
}

uint32_t GetContinuousTextStyle(TextRecord** handle, uint32_t mask, ParagraphFormat* format) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !Fits(format) || !T().Load(*record, content)) return 0;
  return text::ContinuousFormat(content, record->selStart, record->selEnd, mask, *format);
}

uint32_t GetContinuousRunStyle(uint32_t mask, TextStyle* style, TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  TextStyle typing{};
  if (record == nullptr || !Fits(style) || !T().Load(*record, content, &typing)) return 0;
  text::StyleUnions unions;
  mask = text::ContinuousStyle(content, record->selStart, record->selEnd, typing, mask, *style, unions);
  AddUnions(unions);
  return mask;
}

// `first` takes what the text has; later calls merge it in.
uint32_t AccumulateParagraphFormat(const TextObjectInfo* info, uint32_t* mask, ParagraphFormat* accumulated,
                                   int32_t first) {
  if (!Fits(mask)) return 0;
  const TextContent* content = T().ContentOfInfo(info);
  if (content == nullptr || !Fits(accumulated)) return *mask;
  ParagraphFormat found{};
  const uint32_t same = text::ContinuousFormat(*content, 0, int32_t(content->chars.size()), *mask, found);
  if (first != 0) {
    *accumulated = found;
    *mask = same;
  } else {
    *mask = same & ~text::CompareParagraphFields(*accumulated, found, same);
  }
  return *mask;
}

uint32_t AccumulateRunStyle(uint32_t* mask, TextStyle* accumulated, const TextObjectInfo* info, int32_t first) {
  if (!Fits(mask)) return 0;
  const TextContent* content = T().ContentOfInfo(info);
  if (content == nullptr || !Fits(accumulated)) return *mask;
  text::StyleUnions unions;
  TextStyle found{};
  const uint32_t same = text::ContinuousStyle(*content, 0, int32_t(content->chars.size()), text::StyleAt(*content, 0),
                                              *mask, found, unions);
  if (first != 0) {
    *accumulated = found;
    *mask = same;
  } else {
    *mask = same & ~text::CompareStyleFields(*accumulated, found, same);
    accumulated->face &= found.face;
    accumulated->flags &= found.flags;
  }
  AddUnions(unions);
  return *mask;
}

int32_t BeginTextStyleChange() {
  CurrentHost().undo().BeginGroup();
  return ++T().styleChangeDepth();
}

void EndTextStyleChange(int32_t token) {
  int32_t& depth = T().styleChangeDepth();
  if (token != depth || depth <= 0) return;
  --depth;
  CurrentHost().undo().EndGroup(kResultOk);
}

void BeginTextRelayout(int32_t* state, TextRecord** handle, int32_t, int32_t, int32_t) {
  if (Fits(state)) *state = RecordOf(handle) != nullptr ? 1 : 0;
}

void EndTextRelayout(int32_t* state, TextRecord** handle) {
  if (!Fits(state)) return;
  TextRecord* record = RecordOf(handle);
  if (*state != 0 && record != nullptr) T().Recalc(*record);
  *state = 0;
}

UndoRecord* ApplyParagraphStyle(TextRecord** handle, uint32_t mask, const ParagraphFormat* format) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr || !Fits(format)) return nullptr;
  const ParagraphFormat given = *format;
  T().FlushTyped(*record);
  ParagraphUndoData data{};
  data.mask = mask;
  UndoRecord* made = T().NewUndoSnapshot(record, &data, sizeof data);
  T().Edit(record, [&](TextRecord& r, TextContent& content, TextStyle&) -> const TextStyle* {
    text::ApplyParagraph(content, r.selStart, r.selEnd, mask, given);
    return nullptr;
  });
  return made;
}

// The staged style applied to a whole text.
void ApplyStagedStyle(TextContent& content, const HostGlobals& globals) {
  text::ApplyStyle(content, 0, int32_t(content.chars.size()), globals.pendingStyleMask, globals.pendingTextStyle,
                   KeepOf(globals));
}

int32_t ApplyPendingTextStyle(ObjectRef ref, int32_t kind) {
  Host& host = CurrentHost();
  DrawingObject* object = host.documents().Single(ref);
  if (object == nullptr) return kResultRefused;
  if (object->kind() == kObjectPlugin) {
    ApplyTextStyleMessage message{object->ref, int16_t(kind), 0, {}};
    return host.documents().SendToOwner(*object, TM_APPLY_TEXT_STYLE, &message);
  }
  if (object->kind() != kObjectText) return kResultRefused;
  const HostGlobals& globals = host.globals();
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    return T().Edit(record, [&](TextRecord&, TextContent& content, TextStyle& typing) -> const TextStyle* {
      ApplyStagedStyle(content, globals);
      if (!content.chars.empty()) return nullptr;
      text::ApplyStyleFields(typing, globals.pendingStyleMask, globals.pendingTextStyle, KeepOf(globals));
      return &typing;
    });
  }
  ApplyStagedStyle(object->editExtras().text, globals);
  host.documents().RecalcBounds(*object);
  return kResultOk;
}

int32_t RetypeSelection(int32_t /*kind*/, const void* /*document*/, int32_t /*reserved*/, TextRecord** handle) {
  const HostGlobals& globals = CurrentHost().globals();
  const text::StyleKeep keep = KeepOf(globals);
  return T().Edit(RecordOf(handle), [&](TextRecord& r, TextContent& content, TextStyle& typing) -> const TextStyle* {
    if (r.selStart == r.selEnd) {
      text::ApplyStyleFields(typing, globals.pendingStyleMask, globals.pendingTextStyle, keep);
      return &typing;
    }
    std::vector<TextStyle> styles = text::Expand(content);
    styles = std::vector<TextStyle>(styles.begin() + r.selStart, styles.begin() + r.selEnd);
    for (TextStyle& style : styles)
      text::ApplyStyleFields(style, globals.pendingStyleMask, globals.pendingTextStyle, keep);
    const std::string chars = content.chars.substr(size_t(r.selStart), size_t(r.selEnd - r.selStart));
    text::Erase(content, r.selStart, r.selEnd);
    text::Insert(content, r.selStart, chars, styles);
    return nullptr;
  });
}

void RequestViewUpdate(int32_t what, int32_t) {
  TextRecord* edited = T().editRecord();
  if (what != kApplyPendingStyle || edited == nullptr) return;
  const HostGlobals& globals = CurrentHost().globals();
  const TextStyle given = globals.pendingTextStyle;
  const uint32_t mask = globals.pendingStyleMask;
  // The text as it was, for undo.
  T().NewUndoSnapshot(edited, &mask, sizeof mask);
  if (ApplyStyleToSelection(&edited, globals.pendingStyleMask, given) == kResultOk)
    T().SendStyleChanged(edited, globals.pendingStyleMask, given);
}

// The host's answer to TM_APPLY_TEXT_STYLE: it takes the change for the
// text in edit; with nothing in edit the sender changes the defaults.
int32_t ApplyTextStyleToHost(void* record) {
  if (!Fits(record, sizeof(ApplyTextStyleMessage))) return 0;
  ApplyTextStyleMessage message;
  std::memcpy(&message, record, sizeof message);
  TextRecord* edited = T().editRecord();
  if (message.object != 0 || edited == nullptr) return 0;
  const HostGlobals& globals = CurrentHost().globals();
  if (message.kind == kApplyPendingStyle) {
    return ApplyStyleToSelection(&edited, globals.pendingStyleMask, globals.pendingTextStyle) == kResultOk ? 1 : 0;
  }
  if (message.kind == kApplyJustification) {
    int16_t code = 0;
    std::memcpy(&code, reinterpret_cast<const std::byte*>(record) + kApplyJustificationOffset, sizeof code);
    ParagraphFormat format{};
    format.alignment = code == 2 ? 1 : code == 3 ? -1 : code == 4 ? 4 : 0;
    return T().Edit(edited,
                    [&](TextRecord& r, TextContent& content, TextStyle&) -> const TextStyle* {
                      text::ApplyParagraph(content, r.selStart, r.selEnd, kParaAlignment, format);
                      return nullptr;
                    }) == kResultOk
               ? 1
               : 0;
  }
  return 0;
}

}  // namespace

void Text::InstallMessageHandlers(Messages& messages) {
  messages.SetHostHandler(TM_APPLY_TEXT_STYLE, [](uint32_t, void* record) { return ApplyTextStyleToHost(record); });
}

void textprocs::InstallStyleProcs(HostProcs& procs) {
  procs.ApplyTextStyleAttributes = &ApplyTextStyleAttributes;
  procs.TextStylesEqual = &TextStylesEqual;
  procs.GetContinuousTextStyle = &GetContinuousTextStyle;
  procs.GetContinuousRunStyle = &GetContinuousRunStyle;
  procs.AccumulateParagraphFormat = &AccumulateParagraphFormat;
  procs.AccumulateRunStyle = &AccumulateRunStyle;
  procs.BeginTextStyleChange = &BeginTextStyleChange;
  procs.EndTextStyleChange = &EndTextStyleChange;
  procs.BeginTextRelayout = &BeginTextRelayout;
  procs.EndTextRelayout = &EndTextRelayout;
  procs.ApplyParagraphStyle = &ApplyParagraphStyle;
  procs.ApplyPendingTextStyle = &ApplyPendingTextStyle;
  procs.RetypeSelection = &RetypeSelection;
  procs.RequestViewUpdate = &RequestViewUpdate;
}

}  // namespace lm::host
