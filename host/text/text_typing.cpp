// The user at the keyboard of the text being edited: opening a text object
// at a selection, typing (each character told to the speller first, then
// kept in the typing buffer until it goes in), and the editing keys. Each
// change the user makes is one undo step.
#include <algorithm>
#include <optional>
#include <vector>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "host/tools.h"
#include "host/undo.h"
#include "platform/codepage.h"
#include "sdk/procs/ui_types.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {
namespace {

constexpr const char* kNothingInEdit = "no text is being edited";

// The characters TM_TEXT_KEY tells the speller for the editing keys.
uint8_t KeyCharacter(TextKey key) {
  switch (key) {
    case TextKey::kBackspace: return 8;
    case TextKey::kDelete: return 127;
    case TextKey::kEscape: return 27;
    case TextKey::kLeft: return 28;
    case TextKey::kRight: return 29;
    case TextKey::kUp: return 30;
    case TextKey::kDown: return 31;
    default: return 0;
  }
}

// The frames of the story `frame` belongs to, head first, read from their
// stored links; a walk that meets a frame again or a frame that is not a
// text stops there.
std::vector<ObjectRef> StoryOf(Documents& documents, ObjectRef frame) {
  auto linkOf = [&documents](ObjectRef ref) -> std::optional<TextLinkData> {
    const DrawingObject* object = documents.FindObject(ref);
    if (object == nullptr || object->kind() != kObjectText) return std::nullopt;
    return StoredLinkOf(object->extras().text);
  };
  std::vector<ObjectRef> seen{frame};
  ObjectRef head = frame;
  for (std::optional<TextLinkData> link = linkOf(head); link && link->previous > 0; link = linkOf(head)) {
    if (std::find(seen.begin(), seen.end(), link->previous) != seen.end() || !linkOf(link->previous)) break;
    head = link->previous;
    seen.push_back(head);
  }
  std::vector<ObjectRef> story{head};
  for (std::optional<TextLinkData> link = linkOf(head); link && link->next > 0; link = linkOf(story.back())) {
    if (std::find(story.begin(), story.end(), link->next) != story.end() || !linkOf(link->next)) break;
    story.push_back(link->next);
  }
  return story;
}

int32_t LengthOf(Documents& documents, ObjectRef frame) {
  const DrawingObject* object = documents.FindObject(frame);
  return object != nullptr ? int32_t(object->extras().text.chars.size()) : 0;
}

// The data of the snapshots a user's change keeps: a text range record, as
// the plain forms keep it.
struct UserChangeData {
  int16_t kind = 8;
  int16_t reserved = 0;
  int32_t form = 1;
};

// Keeps every frame of the story `frame` belongs to, but `except`, for undo.
void KeepStoryForUndo(Host& host, ObjectRef frame, ObjectRef except) {
  const UserChangeData data;
  for (ObjectRef f : StoryOf(host.documents(), frame)) {
    if (f != except) host.text().NewObjectUndoSnapshot(f, &data, sizeof data);
  }
}

// One undo step around a change the user makes to the text in edit. The
// text flow may move characters into or out of every frame of a linked
// text's story, at once or on idle time within the same step, so each frame
// is kept: one undo gives the whole story back.
class UserStep {
 public:
  UserStep(Host& host, TextRecord* record, const char* what) : undo_(host.undo()) {
    undo_.BeginGroup();
    undo_.SetTexts((std::string("Undo ") + what).c_str(), (std::string("Redo ") + what).c_str());
    const UserChangeData data;
    host.text().NewUndoSnapshot(record, &data, sizeof data);
    const ObjectRef object = host.text().ObjectOf(record);
    if ((record->flags & kTextLinked) != 0 && object != kNoObject) KeepStoryForUndo(host, object, object);
  }
  ~UserStep() { undo_.EndGroup(kResultOk); }
  UserStep(const UserStep&) = delete;
  UserStep& operator=(const UserStep&) = delete;

 private:
  Undo& undo_;
};

}  // namespace

bool Text::BackspaceIntoPreviousFrame() {
  UpdateEditObject();
  Documents& documents = host_.documents();
  const ObjectRef self = edit_.object;
  const std::vector<ObjectRef> story = StoryOf(documents, self);
  const auto at = std::find(story.begin(), story.end(), self);
  // The character taken is the last one of the nearest frame before with text.
  auto holder = std::make_reverse_iterator(at);
  while (holder != story.rend() && LengthOf(documents, *holder) == 0) ++holder;
  const int16_t tool = host_.tools().Find(kTextFlowTool);
  if (holder == story.rend() || tool < 0) return false;
  DrawingObject& previous = *documents.FindObject(*holder);
  int32_t before = 0;
  for (auto f = story.begin(); *f != *holder; ++f) before += LengthOf(documents, *f);
  {
    Undo& undo = host_.undo();
    undo.BeginGroup();
    undo.SetTexts("Undo Backspace", "Redo Backspace");
    // The flow moves text along the whole story: each frame comes back.
    KeepStoryForUndo(host_, self, kNoObject);
    TextContent& content = previous.editExtras().text;
    const int32_t oldLength = int32_t(content.chars.size());
    const int32_t from =
        oldLength > 0
            ? text::CharAround(content, oldLength - 1, host_.fonts(), host_.globals().doubleByteText != 0).start
            : 0;
    text::Erase(content, from, oldLength);
    // The frame in edit keeps its place; the flow pulls the text back
    // across the frames before it, which lost the characters.
    TextLengthChange change{oldLength, 0, int32_t(content.chars.size())};
    host_.tools().Send(tool, TM_TEXT_LENGTH_CHANGED, &change);
    // The caret goes where the character was, in whichever frame holds it now.
    PlaceCaretInStory(story.front(), before + from);
    undo.EndGroup(kResultOk);
  }
  if (edit_.record != nullptr) edit_.anchor = edit_.record->selStart;
  return true;
}

void Text::PlaceCaretInStory(ObjectRef head, int32_t caret, ObjectRef typedIn) {
  Documents& documents = host_.documents();
  const std::vector<ObjectRef> story = StoryOf(documents, head);
  int32_t start = 0;
  for (ObjectRef frame : story) {
    const int32_t length = LengthOf(documents, frame);
    if (caret <= start + length || frame == story.back()) {
      const int32_t offset = std::clamp(caret - start, 0, length);
      if (typedIn != kNoObject && frame != typedIn && frame == story.back() && story.size() > 1) {
        EndEdit();
        return;
      }
      // Where the caret already is, nothing is done again.
      if (edit_.record != nullptr && edit_.object == frame && edit_.record->selStart == offset &&
          edit_.record->selEnd == offset)
        return;
      if (SetEditObject(frame) == kResultOk) {
        BeginEditing(edit_.record);
        SelectForUser(std::min(offset, edit_.record->length), std::min(offset, edit_.record->length));
      }
      return;
    }
    start += length;
  }
}

std::string Text::UserEdit(ObjectRef object, int32_t start, int32_t end) {
  if (SetEditObject(object) != kResultOk) return "not a text object";
  userEdited_ = object;
  TextRecord& record = *edit_.record;
  BeginEditing(&record);
  const int32_t length = record.length;
  if (start < 0 || start > length || (end != -1 && (end < 0 || end > length))) {
    return "the range [" + std::to_string(start) + ", " + std::to_string(end) + "] is outside the text's " +
           std::to_string(length) + " characters";
  }
  if (end == -1) end = start;  // a caret
  // A place inside a character of several bytes takes the whole character:
  // a caret goes before it, a selection's ends out past it.
  TextContent content;
  if (Load(record, content)) {
    const bool doubleByte = host_.globals().doubleByteText != 0;
    const auto before = [&](int32_t at) {
      return at < length ? text::CharAround(content, at, host_.fonts(), doubleByte).start : at;
    };
    const auto after = [&](int32_t at) {
      if (at <= 0 || at >= length) return at;
      const text::CharSpan c = text::CharAround(content, at, host_.fonts(), doubleByte);
      return c.start < at ? c.end : at;
    };
    if (start == end) {
      start = end = before(start);
    } else if (start < end) {
      start = before(start), end = after(end);
    } else {
      start = after(start), end = before(end);
    }
  }
  edit_.anchor = start;
  const std::string selected = SelectForUser(std::min(start, end), std::max(start, end));
  // What shows the selection's type (palettes, rulers) reads it again.
  if (selected.empty()) host_.messages().Broadcast(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  return selected;
}

void Text::EndUserEdit() {
  ObjectRef edited = userEdited_;
  userEdited_ = kNoObject;
  EndEdit();
  const DrawingObject* object = host_.documents().FindObject(edited);
  if (object != nullptr && object->kind() == kObjectText) host_.documents().Broadcast(TM_OBJECT_EDITED, &edited);
}

std::string Text::UserType(std::string_view typed) {
  if (edit_.record == nullptr) return kNothingInEdit;
  HostGlobals& globals = host_.globals();
  {
    UserStep step(host_, edit_.record, "Typing");
    for (char c : typed) {
      SendTextKey(kTextKeyTyped, uint8_t(c));
      // The speller may have ended the editing while it corrected the text.
      if (edit_.record == nullptr) return "the editing ended while typing";
      if (size_t(std::max<int16_t>(globals.typingCount, 0)) >= typing_.size()) FlushTyped(*edit_.record);
      const int16_t count = std::max<int16_t>(globals.typingCount, 0);
      typing_[size_t(count)] = c;
      globals.typingCount = int16_t(count + 1);
    }
    FlushTyped(*edit_.record);
  }
  // The text flow may end the editing when the typed text reaches the last
  // frame of a story.
  if (edit_.record != nullptr) edit_.anchor = edit_.record->selStart;
  TellFlowOfUserEdit();
  return "";
}

std::string Text::UserTypeUtf8(std::string_view utf8) {
  if (edit_.record == nullptr) return kNothingInEdit;
  FlushTyped(*edit_.record);
  TextContent content;
  TextStyle typing{};
  if (!Load(*edit_.record, content, &typing)) return kNothingInEdit;
  const TextRecord& r = *edit_.record;
  const TextStyle style = r.selStart < r.selEnd ? text::StyleAt(content, r.selStart) : typing;
  if (text::RunCodePage(host_.fonts().Find(style.font)) == platform::CP_UTF8) return UserType(utf8);
  std::string chars;
  if (!HostCharsFromUtf8(utf8, chars)) return "the text's font cannot hold what is typed";
  return UserType(chars);
}

void Text::TellFlowOfUserEdit() {
  // A text that sizes itself to its characters never overflows its frame.
  if (edit_.record == nullptr || edit_.record->autoWidth != 0) return;
  const int16_t tool = host_.tools().Find(kTextFlowTool);
  if (tool < 0) return;
  // Of linked frames only the head of a flow the module made itself, which
  // names its next frame by its object link too: the frames of any other
  // chain keep their capacities.
  if ((edit_.record->flags & kTextLinked) != 0) {
    const DrawingObject* object = host_.documents().FindObject(editObject());
    const std::optional<TextLinkData> link = object != nullptr ? StoredLinkOf(object->extras().text) : std::nullopt;
    if (!link || link->previous != 0 || link->next <= 0 || object->linked != link->next) return;
  }
  // The flow moves characters between the story's frames and may edit
  // another frame meanwhile: the caret stays after what the user typed, in
  // whichever frame holds that place afterwards (typing that has reached a
  // new overflow holder ends).
  UpdateEditObject();
  Documents& documents = host_.documents();
  const ObjectRef edited = editObject();
  const std::vector<ObjectRef> story = StoryOf(documents, edited);
  int32_t caret = edit_.record->selStart;
  auto f = story.begin();
  for (; f != story.end() && *f != edited; ++f) caret += LengthOf(documents, *f);
  const bool atCaret = f != story.end() && edit_.record->selStart == edit_.record->selEnd;
  host_.tools().Send(tool, TM_FLOW_TEXT, reinterpret_cast<void*>(intptr_t(edited)), kFlowTextEdited);
  // The flow may end the editing when the text reaches the story's last frame.
  if (edit_.record != nullptr && atCaret) PlaceCaretInStory(story.front(), caret, edited);
}

std::string Text::UserKey(TextKey key, char character, uint32_t modifiers) {
  if (edit_.record == nullptr) return kNothingInEdit;
  switch (key) {
    case TextKey::kCharacter:
      if (modifiers & (kModifierControl | kModifierAlt)) return "the host has no command on that key";
      return UserType(std::string(1, character));
    case TextKey::kReturn: return UserType("\r");
    case TextKey::kTab: return UserType("\t");
    default: break;
  }
  if (const uint8_t told = KeyCharacter(key)) {
    SendTextKey(kTextKeyTyped, told);
    if (edit_.record == nullptr) return "";
  }
  TextRecord& record = *edit_.record;
  FlushTyped(record);
  TextContent content;
  if (!Load(record, content)) return kNothingInEdit;
  const int32_t length = int32_t(content.chars.size());
  const bool doubleByte = host_.globals().doubleByteText != 0;
  // One character back or on: over all the bytes of a UTF-8 or double-byte
  // character.
  auto back = [&](int32_t at) {
    return at > 0 ? text::CharAround(content, at - 1, host_.fonts(), doubleByte).start : 0;
  };
  auto on = [&](int32_t at) {
    return at < length ? text::CharAround(content, at, host_.fonts(), doubleByte).end : length;
  };

  if (key == TextKey::kEscape) {
    EndEdit();
    return "";
  }
  if (key == TextKey::kBackspace || key == TextKey::kDelete) {
    int32_t from = record.selStart, to = record.selEnd;
    // At the start of a frame that goes on from another, the character
    // before the caret is the last one of the frame before.
    if (key == TextKey::kBackspace && from == 0 && to == 0 && (record.flags & kTextLinked) != 0) {
      BackspaceIntoPreviousFrame();
      return "";
    }
    if (from == to) {
      if (key == TextKey::kBackspace)
        from = back(from);
      else
        to = on(to);
    }
    if (from == to) return "";
    {
      UserStep step(host_, &record, key == TextKey::kBackspace ? "Backspace" : "Delete");
      Edit(&record, [&](TextRecord& r, TextContent& c, TextStyle&) -> const TextStyle* {
        text::Erase(c, from, to);
        r.selStart = r.selEnd = from;
        return nullptr;
      });
    }
    edit_.anchor = from;
    TellFlowOfUserEdit();
    return "";
  }
  // A caret move; with shift the end away from the anchor moves.
  const bool extend = (modifiers & kModifierShift) != 0;
  int32_t& anchor = edit_.anchor;
  if (record.selStart == record.selEnd || (anchor != record.selStart && anchor != record.selEnd)) {
    anchor = record.selStart;
  }
  int32_t active = anchor == record.selStart ? record.selEnd : record.selStart;
  if (!extend && record.selStart != record.selEnd && (key == TextKey::kLeft || key == TextKey::kRight)) {
    active = key == TextKey::kLeft ? record.selStart : record.selEnd;  // the selection collapses
  } else {
    // Lines are paragraphs until text is laid out in frames.
    switch (key) {
      case TextKey::kLeft: active = back(active); break;
      case TextKey::kRight: active = on(active); break;
      case TextKey::kHome: active = text::ParagraphStart(content, active); break;
      case TextKey::kEnd: active = text::ParagraphEnd(content, active); break;
      case TextKey::kUp: {
        const int32_t start = text::ParagraphStart(content, active);
        active = active > start || start == 0 ? start : text::ParagraphStart(content, start - 1);
        break;
      }
      case TextKey::kDown: {
        const int32_t end = text::ParagraphEnd(content, active);
        active = end < length ? end + 1 : length;
        break;
      }
      default: break;
    }
  }
  if (!extend) anchor = active;
  const std::string problem = SelectForUser(std::min(anchor, active), std::max(anchor, active));
  NotifyAttributesChanged();
  return problem;
}

std::string Text::SelectForUser(int32_t start, int32_t end) {
  // Through the record, so that typing takes the style at the new caret.
  const int32_t status = Edit(edit_.record, [&](TextRecord& r, TextContent&, TextStyle&) -> const TextStyle* {
    r.selStart = start;
    r.selEnd = end;
    return nullptr;
  });
  return status == kResultOk ? "" : "the selection could not be set";
}

}  // namespace lm::host
