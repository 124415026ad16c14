// The object in edit: the host's single current text record, the typed
// characters not yet in it, the saved editing contexts, and the layout that
// brings the record's rectangle and its object up to date.
#include <algorithm>
#include <cmath>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

bool SameRect(const Rect16& a, const Rect16& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

void Text::PublishEdit() {
  HostContext* context = host_.globals().hostContext;
  if (context == nullptr) return;
  context->activeText = edit_.record;
  context->editObject = edit_.record != nullptr ? edit_.object : kNoObject;
}

int32_t Text::SetEditObject(ObjectRef ref) {
  DrawingObject* object = host_.documents().FindObject(ref);
  if (object == nullptr || object->kind() != kObjectText) return kResultRefused;
  if (edit_.record != nullptr && edit_.object == ref) {
    active_ = edit_.record;
    PublishEdit();
    return kResultOk;
  }
  EndEdit();
  TextRecord* record = OpenObject(ref);
  if (record == nullptr) return kResultRefused;
  edit_ = EditSession{ref, record, record->rect, false, 0};
  active_ = record;
  PublishEdit();
  return kResultOk;
}

void Text::EndEdit() {
  if (edit_.record == nullptr) return;
  UpdateEditObject();
  TextRecord* record = edit_.record;
  edit_ = EditSession{};
  host_.globals().typingCount = 0;
  Release(record);
  PublishEdit();
}

int16_t Text::UpdateEditObject() {
  TextRecord* record = edit_.record;
  if (record == nullptr) return int16_t(kResultRefused);
  FlushTyped(*record);
  DrawingObject* object = host_.documents().FindObject(edit_.object);
  TextContent content;
  if (object == nullptr || object->kind() != kObjectText || !Load(*record, content)) return int16_t(kResultRefused);
  object->editExtras().text = std::move(content);
  // A frame of a linked story styled among other objects: the styler lays
  // the story out again once, when all are styled.
  HostGlobals& globals = host_.globals();
  if (globals.stylingNested != 0 && (object->extras().text.data.flags & kTextLinked) != 0)
    globals.linkedRefreshNeeded = 1;
  // A record that sized itself, or was given a rectangle, moves the frame.
  if (!SameRect(record->rect, edit_.openedRect)) {
    const Rect16& r = record->rect;
    object->header.frame = FixedRect{IntToFixed(r.top), IntToFixed(r.left), IntToFixed(r.bottom), IntToFixed(r.right)};
    host_.documents().RecalcBounds(*object);
    edit_.openedRect = r;
  }
  if (Document* document = host_.documents().FindDocument(object->document)) document->changed = true;
  return 0;
}

bool Text::BeginEditing(TextRecord* record) {
  if (!IsRecord(record)) return false;
  if (record == edit_.record) edit_.editing = true;
  return true;
}

void Text::SaveContext() {
  SavedContext saved;
  if (edit_.record != nullptr) saved = {edit_.object, edit_.record->selStart, edit_.record->selEnd};
  contexts_.push_back(saved);
}

void Text::RestoreContext() {
  if (contexts_.empty()) return;
  const SavedContext saved = contexts_.back();
  contexts_.pop_back();
  if (saved.object == kNoObject) {
    EndEdit();
    return;
  }
  if (SetEditObject(saved.object) != kResultOk) return;
  TextRecord& record = *edit_.record;
  record.selStart = std::clamp(saved.selStart, 0, record.length);
  record.selEnd = std::clamp(saved.selEnd, record.selStart, record.length);
}

int32_t Text::Insert(TextRecord* record, std::string_view chars) {
  const std::string inserted(chars);
  return Edit(record, [&](TextRecord& r, TextContent& content, TextStyle& typing) -> const TextStyle* {
    const TextStyle style = r.selStart < r.selEnd ? text::StyleAt(content, r.selStart) : typing;
    text::Erase(content, r.selStart, r.selEnd);
    text::Insert(content, r.selStart, inserted, style);
    r.selStart = r.selEnd = r.selStart + int32_t(inserted.size());
    return nullptr;
  });
}

int32_t Text::FlushTyped(TextRecord& record) {
  HostGlobals& globals = host_.globals();
  if (&record != edit_.record || globals.typingCount <= 0) {
    if (&record == edit_.record) globals.typingCount = 0;
    return kResultOk;
  }
  const std::string typed(typing_.data(), std::min(size_t(globals.typingCount), typing_.size()));
  globals.typingCount = 0;
  return Insert(&record, typed);
}

void Text::Recalc(TextRecord& record) {
  TextContent content;
  if (!Load(record, content)) return;
  TextLayout layout;
  if (!StoreLayout(content, record, &layout) || record.autoWidth == 0) return;
  // An auto-sized box is as wide as its widest line, the paragraph's
  // margins and indent included, and grows away from the side its text is
  // aligned to.
  double widest = 0;
  int16_t alignment = 0;
  for (const LaidLine& line : layout.lines) {
    const ParagraphFormat format = text::FormatOf(content, text::FormatIndexAt(content, line.start));
    const double width =
        line.carets[size_t(line.visibleEnd - line.start)] - FrameOf(record).left + FixedToDouble(format.rightMargin);
    if (width > widest) {
      widest = width;
      alignment = format.alignment;
    }
  }
  const int32_t width = int32_t(std::ceil(widest));
  Rect16& rect = record.rect;
  if (alignment == -1) {
    rect.left = int16_t(std::max(-32768, rect.right - width));
  } else if (alignment == 1) {
    const int32_t centre = (rect.left + rect.right) / 2;
    rect.left = int16_t(std::max(-32768, centre - width / 2));
    rect.right = int16_t(std::min(32767, rect.left + width));
  } else {
    rect.right = int16_t(std::min(32767, rect.left + width));
  }
  StoreLayout(content, record);
}

}  // namespace lm::host
