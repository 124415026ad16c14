// The defaults for new text of the current document: the style, the
// paragraph format, the ruler and the ink of new text boxes, each change told
// once as TM_NOTIFY_ATTRIBUTES_CHANGED; and auto leading.
#include <algorithm>
#include <cstring>

#include "host/documents.h"
#include "sdk/fixed.h"
#include "text_procs_internal.h"

namespace lm::host {

void text::HoldDefaultInks(DocumentText& defaults) {
  TextRefHolds holds;
  const TextStyle& style = defaults.defaultStyle;
  for (uint32_t ink : {style.ink, style.frameInk, defaults.textBoxInk, defaults.textBoxFrameInk}) {
    if (ink != 0) holds.push_back(std::make_shared<const TextRefHold>(ink, false));
  }
  for (uint32_t stroke : {style.frameStroke, defaults.textBoxFrame}) {
    if (stroke != 0) holds.push_back(std::make_shared<const TextRefHold>(stroke, true));
  }
  defaults.defaultHolds = std::move(holds);
}

namespace {

using namespace textprocs;
using text::HoldDefaultInks;

DocumentText& Defaults() { return T().documentText(); }

void PublishTextBoxInk(const DocumentText& defaults) {
  if (HostContext* context = CurrentHost().globals().hostContext) context->defaultTextInk = InkRef(defaults.textBoxInk);
}

// Inside a style change (BeginTextStyleChange ... End) the module that
// brackets it tells the change once when it is done; alone, each change of a
// default is told.
void NotifyOutsideStyleChange() {
  if (T().styleChangeDepth() == 0) T().NotifyAttributesChanged();
}

void GetDefaultTextStyle(TextStyle* style) {
  if (!Fits(style)) return;
  *style = Defaults().defaultStyle;
  style->useCount = 0;
}

void SetDefaultTextStyle(uint32_t mask, const TextStyle* style) {
  if (!Fits(style)) return;
  DocumentText& defaults = Defaults();
  TextStyle next = defaults.defaultStyle;
  text::ApplyStyleFields(next, mask, *style, KeepOf(CurrentHost().globals()));
  next.useCount = 0;
  if (std::memcmp(&next, &defaults.defaultStyle, sizeof next) == 0) return;
  defaults.defaultStyle = next;
  HoldDefaultInks(defaults);
  NotifyOutsideStyleChange();
}

int32_t GetDefaultParagraphFormat(ParagraphFormat* format) {
  if (!Fits(format)) return 0;
  *format = Defaults().defaultFormat;
  return 1;
}

void SetDefaultParagraphFormat(uint32_t mask, const ParagraphFormat* format) {
  if (!Fits(format)) return;
  DocumentText& defaults = Defaults();
  ParagraphFormat next = defaults.defaultFormat;
  text::CopyParagraphFields(next, *format, mask);
  next.inUse = 0;
  if (std::memcmp(&next, &defaults.defaultFormat, sizeof next) == 0) return;
  defaults.defaultFormat = next;
  NotifyOutsideStyleChange();
}

void LockDefaultTabs() { ++Defaults().rulerLocks; }
void UnlockDefaultTabs() {
  DocumentText& defaults = Defaults();
  defaults.rulerLocks = std::max(0, defaults.rulerLocks - 1);
}
const RulerRecord* GetDefaultTabs() { return reinterpret_cast<const RulerRecord*>(Defaults().defaultRuler.data()); }

int32_t SetDefaultRuler(const RulerRecord* ruler) {
  if (!Fits(ruler) || ruler->tabCount < 0 || !Fits(ruler, RulerSize(ruler->tabCount))) return kResultRefused;
  std::optional<RulerBytes> bytes = text::ReadRuler(ruler, RulerSize(ruler->tabCount));
  DocumentText& defaults = Defaults();
  if (!bytes) return kResultRefused;
  if (*bytes == defaults.defaultRuler) return kResultOk;
  // While locked the ruler does not move: only one of the same size may replace it.
  if (defaults.rulerLocks > 0 && bytes->size() != defaults.defaultRuler.size()) return kResultRefused;
  if (defaults.rulerLocks > 0) {
    std::memcpy(defaults.defaultRuler.data(), bytes->data(), bytes->size());
  } else {
    defaults.defaultRuler = std::move(*bytes);
  }
  T().NotifyAttributesChanged();
  return kResultOk;
}

InkRef GetDefaultTextBoxInk() { return InkRef(Defaults().textBoxInk); }

// One of the inks of new text boxes; an ink of no document clears it.
bool SetDefaultBoxInk(uint32_t DocumentText::*field, InkRef ink) {
  DocumentText& defaults = Defaults();
  const uint32_t next = ink > 0 && CurrentHost().documents().FindInk(ink) != nullptr ? uint32_t(ink) : 0;
  if (next == defaults.*field) return false;
  defaults.*field = next;
  HoldDefaultInks(defaults);
  return true;
}

void SetDefaultTextBoxInk(InkRef ink) {
  if (!SetDefaultBoxInk(&DocumentText::textBoxInk, ink)) return;
  PublishTextBoxInk(Defaults());
  T().NotifyAttributesChanged();
}

InkRef GetDefaultTextBoxFrameInk() { return InkRef(Defaults().textBoxFrameInk); }

void SetDefaultTextBoxFrameInk(InkRef ink) {
  if (SetDefaultBoxInk(&DocumentText::textBoxFrameInk, ink)) T().NotifyAttributesChanged();
}

// Proportional leading (a ratio above 0) becomes the ratio of the largest
// size in each paragraph, the line height the text is drawn with.
void AutoLeading(TextContent& content) {
  const std::vector<TextStyle> perChar = text::Expand(content);
  for (const text::Span& span : text::ParagraphsOf(content, 0, int32_t(content.chars.size()))) {
    const ParagraphFormat format = text::FormatOf(content, text::FormatIndexAt(content, span.from));
    if (format.leadingRatio <= 0) continue;
    double largest = 0;
    for (int32_t i = span.from; i < span.to; ++i) {
      const TextStyle& style = perChar[size_t(i)];
      largest = std::max(largest, style.size + style.sizeFraction / 65536.0);
    }
    if (span.from == span.to) {
      const TextStyle style = text::StyleAt(content, span.from);
      largest = style.size + style.sizeFraction / 65536.0;
    }
    ParagraphFormat given = format;
    given.leading = DoubleToFixed(FixedToDouble(format.leadingRatio) * largest);
    if (given.leading != format.leading) text::ApplyParagraph(content, span.from, span.from, kParaLeading, given);
  }
}

void AdjustAutoLeading(ObjectRef ref) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr) return;
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    T().Edit(record, [](TextRecord&, TextContent& content, TextStyle&) -> const TextStyle* {
      AutoLeading(content);
      return nullptr;
    });
    return;
  }
  AutoLeading(object->editExtras().text);
}

}  // namespace

void textprocs::InstallDefaultProcs(HostProcs& procs) {
  procs.GetDefaultTextStyle = &GetDefaultTextStyle;
  procs.SetDefaultTextStyle = &SetDefaultTextStyle;
  procs.GetDefaultParagraphFormat = &GetDefaultParagraphFormat;
  procs.SetDefaultParagraphFormat = &SetDefaultParagraphFormat;
  procs.LockDefaultTabs = &LockDefaultTabs;
  procs.GetDefaultTabs = &GetDefaultTabs;
  procs.UnlockDefaultTabs = &UnlockDefaultTabs;
  procs.SetDefaultRuler = &SetDefaultRuler;
  procs.GetDefaultTextBoxInk = &GetDefaultTextBoxInk;
  procs.SetDefaultTextBoxInk = &SetDefaultTextBoxInk;
  procs.GetDefaultTextBoxFrameInk = &GetDefaultTextBoxFrameInk;
  procs.SetDefaultTextBoxFrameInk = &SetDefaultTextBoxFrameInk;
  procs.AdjustAutoLeading = &AdjustAutoLeading;
}

}  // namespace lm::host
