#include "edit_hook.h"

#include <algorithm>

#include "chain_selection.h"
#include "composition.h"
#include "curve_text_chain.h"
#include "curve_text_clipboard.h"
#include "curve_text_flow.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "edit_attributes.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "sdk/messages.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "spell_check.h"
#include "style_report.h"
#include "text_exchange.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr int16_t kModifierNotForHook = 0x100;
constexpr int16_t kModifierExtend = kEventAddKey | 0x4;
constexpr int16_t kModifierNoBackspace = kEventCopyKey;
constexpr int32_t kStrUndoEdit = 13669, kStrRedoEdit = 13670;
constexpr uint32_t kEditingToolQuery = 0x030000D3;

// Whether the tool asked about edits text now.
struct EditingToolQuery {
  uint32_t tool;
  uint8_t editing;
};

enum Key : uint8_t {
  kHome = 4,
  kEnd = 5,
  kBackspace = 8,
  kTab = 9,
  kEscape = 27,
  kLeft = 28,
  kRight = 29,
  kUp = 30,
  kDown = 31,
  kDelete = 127,
};

CurveTextChar* CharAt(int32_t index) {
  CurveTextRecord* working = WorkingRecord();
  return working != nullptr && index >= 0 && index < working->numOfCharacters ? CharTable(working) + index : nullptr;
}

bool Placed(int32_t index) {
  const CurveTextChar* entry = CharAt(index);
  return entry != nullptr && entry->angle != kNotPlaced;
}

// The caret at `index` when a character is placed there; the selection and
// the typing style go.
void MoveCaret(int32_t index) {
  CurveTextEditSession* session = EditSession();
  if (!Placed(index)) return;
  session->typingStyle = -1;
  session->chainSelecting = 0;
  HideChainHighlight();
  PlaceCaret(index, true);
}

int32_t FirstPlaced() {
  for (int32_t i = 0; i < RealCharCount(); ++i)
    if (Placed(i)) return i;
  return 0;
}

int32_t AfterLastPlaced() {
  for (int32_t i = RealCharCount(); i > 0; --i)
    if (Placed(i - 1)) return i;
  return 0;
}

// The arrows and Home and End; `extend` moves only the selection's end.
void MoveKey(uint8_t key, bool extend) {
  CurveTextEditSession* session = EditSession();
  const int32_t end = session->selEnd == -1 ? session->anchor : session->selEnd;
  if (extend) {
    int32_t to = end;
    if (key == kHome) to = FirstPlaced();
    if (key == kEnd) to = AfterLastPlaced();
    if (key == kLeft) to = end - 1;
    if (key == kRight) to = end + 1;
    if (key == kLeft || key == kRight) {
      if (!Placed(std::min(to, end))) return;
    }
    ExtendSelection(std::clamp(to, 0, RealCharCount()));
    return;
  }
  if (session->selEnd != -1) {
    const bool forward = session->selEnd > session->anchor;
    int32_t to = session->anchor;
    if ((key == kRight && forward) || (key == kLeft && !forward)) to = session->selEnd;
    if (key == kHome) to = 0;
    if (key == kEnd) to = RealCharCount();
    ToggleSelectionHighlight(false);
    session->selEnd = -1;
    MoveCaret(to);
    return;
  }
  const int32_t at = session->anchor;
  switch (key) {
    case kHome: MoveCaret(0); break;
    case kEnd: MoveCaret(RealCharCount()); break;
    case kLeft:
      if (at == 0) {
        MoveToChainMember(false);
      } else {
        MoveCaret(at - 1);
      }
      break;
    case kRight:
      if (at >= RealCharCount()) {
        MoveToChainMember(true);
      } else {
        MoveCaret(at + 1);
      }
      break;
    default: break;
  }
}

void Backspace() {
  CurveTextEditSession* session = EditSession();
  if (session->selEnd == -1 && session->anchor == 0) {
    // At the start of a later member the previous member's last character goes.
    if (!MoveToChainMember(false)) return;
  }
  DeleteSelection(false, true);
}

// One word's characters: from after the blank before it to the blank after it.
void WordAround(int32_t index, int32_t* first, int32_t* last) {
  const CurveTextRecord* working = WorkingRecord();
  const CurveTextChar* chars = CharTable(const_cast<CurveTextRecord*>(working));
  const int32_t real = RealCharCount();
  int32_t from = index, to = index;
  while (from > 0 && chars[from - 1].txt[0] != ' ') --from;
  while (to < real && chars[to].txt[0] != ' ') ++to;
  *first = from;
  *last = to;
}

const MessageTable kEditHookEvents =
    MessageTable{}
        .On<kEditingToolQuery, EditingToolQuery>([](EditingToolQuery& query) {
          if (query.tool == kCurveTextOwner) query.editing = 1;
          return 1;
        })
        .On<TM_HOOK_KEY_DOWN>([](const ToolKeyRecord& key) { return EditKey(key.modifiers, uint8_t(key.key)); })
        .On<TM_HOOK_FINISH>([] {
          EndEditWithUndo(nullptr, nullptr);
          return 1;
        })
        .On<TM_HOOK_SELECT_ALL>([] {
          SelectWholeText();
          return 1;
        })
        .On<TM_HOOK_REDRAW>([] {
          ToggleSelectionHighlight(false);
          return 1;
        })
        .On<TM_OBJECT_GET_TEXT_STYLE, TextStyleQuery>([](TextStyleQuery& query) {
          // The selection of the edit is what the query means.
          const ObjectRef asked = query.object;
          query.object = EditedObject();
          const int32_t answer = ReportCurveTextStyle(query);
          query.object = asked;
          return answer;
        })
        .On<TM_TOOL_EDIT_CAN_COPY, EditCanCopyRecord>([](EditCanCopyRecord& record) {
          const CurveTextEditSession* session = EditSession();
          const bool any = session != nullptr && session->selEnd != -1 && session->selEnd != session->anchor;
          any ? Host().SetMenuItemEnabled(record.item, 1) : Host().DisableMenuItem(record.item);
          return 1;
        })
        .On<TM_TOOL_EDIT_CAN_PASTE, EditCanPasteRecord>([](EditCanPasteRecord& record) {
          CanPasteCurveText(record.item, record.clipboard);
          return 1;
        })
        .On<TM_TOOL_EDIT_COPY, EditCopyRecord>([](EditCopyRecord& record) {
          return record.cut != 0 ? CutCurveText(record.clipboard) : CopyCurveText(record.clipboard);
        })
        .On<TM_TOOL_EDIT_PASTE, EditPasteRecord>(
            [](EditPasteRecord& record) { return PasteCurveText(record.clipboard); })
        .On<TM_HOOK_COMPOSITION_START, CompositionStart>(&StartComposition)
        .On<TM_HOOK_COMPOSITION_UPDATE, CompositionRecord>(&UpdateComposition)
        .On<TM_HOOK_COMPOSITION_END, CompositionSpan>(&EndComposition)
        .On<TM_HOOK_RECONVERT, CompositionSpan>(&Reconvert)
        .On<TM_HOOK_COMPOSITION_WINDOW, CompositionWindowQuery>(&PlaceCompositionWindow)
        .On<TM_HOOK_HIT_EDITED, EditedObjectHitQuery>(&HitEditedObject)
        .On<TM_HOOK_INPUT_ATTACH>([] { return 1; })
        .On<TM_HOOK_INPUT_DETACH>([] { return 1; })
        .On<TM_HOOK_INPUT_FONT, InputFontQuery>(&AnswerInputFont)
        .On<TM_HOOK_INPUT_IN_PLACE, InputMethodQuery>(&AnswerInputInPlace)
        .On<TM_APPLY_TEXT_STYLE, ApplyTextStyleMessage>(&ApplyStyleInEdit)
        .On<TM_HOOK_SET_INK>(&ApplyInkInEdit)
        .On<TM_HOOK_SET_STROKE>(&ApplyStrokeInEdit)
        .On<TM_EXCHANGE_EDITED_TEXT>(&ExchangeEditedText);

}  // namespace

bool InsertTyped(int32_t index, CurveTextChar entry) {
  CurveTextRecord*& working = WorkingRecord();
  const int32_t style = InternCurveTextStyle(&working, *CurveTextStyleAt(working, entry.styleIndex));
  if (style < 0) return false;
  entry.styleIndex = int16_t(style);
  MeasureCurveTextChar(working, entry, index);
  return InsertCurveTextChar(&working, index, entry);
}

int32_t TypingStyleAt(int32_t index) {
  const CurveTextEditSession* session = EditSession();
  CurveTextRecord* working = WorkingRecord();
  if (session->typingStyle != -1) return session->typingStyle;
  return CharTable(working)[index > 0 ? index - 1 : 0].styleIndex;
}

int32_t EditHook(uint32_t code, void* data) {
  if (EditSession() == nullptr) return 0;
  return kEditHookEvents.Dispatch(code, data);
}

int32_t EditKey(int16_t modifiers, uint8_t code) {
  CurveTextEditSession* session = EditSession();
  if (session == nullptr || code == 0 || (modifiers & kModifierNotForHook) != 0) return 0;
  const bool extend = (modifiers & kModifierExtend) != 0;
  if (code == kEscape) {
    EndEditWithUndo(ToolString().FromResource(kStrUndoEdit).Text(), ToolString().FromResource(kStrRedoEdit).Text());
    return 1;
  }
  switch (code) {
    case kHome:
    case kEnd:
    case kLeft:
    case kRight:
      MoveKey(code, extend);
      Host().BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
      return 1;
    case 6:
    case 7:
    case kUp:
    case kDown: return 1;
    default: break;
  }
  if (code == kBackspace && (modifiers & kModifierNoBackspace) != 0) return 1;
  UndoGroup group(kStrUndoTyping, kStrRedoTyping);
  PostEditStateUndo();
  if (code == kBackspace) {
    Backspace();
  } else if (code == kDelete) {
    DeleteSelection(true, true);
  } else {
    TypeCharacter(code == kTab ? ' ' : code, 0);
  }
  return 1;
}

void TypeCharacter(uint8_t byte, uint8_t second) {
  CurveTextEditSession* session = EditSession();
  CurveTextRecord*& working = WorkingRecord();
  if (session == nullptr || working == nullptr) return;
  if (ModuleHostGlobals->doubleByteText != 0 && second == 0) {
    if (session->pendingLead != 0) {
      second = byte;
      byte = session->pendingLead;
      session->pendingLead = 0;
    } else {
      const char text[2] = {char(byte), 0};
      const CurveTextChar* at = CharAt(session->anchor);
      const int16_t font = at != nullptr ? CurveTextStyleAt(working, at->styleIndex)->style.font : 0;
      if (Host().IsDoubleByteFont(font) != 0 && Host().GetCharByteType(text, 0) == kLeadByte) {
        session->pendingLead = byte;
        return;
      }
    }
  }
  if (session->chainSelecting != 0) {
    DeleteChainSelection();
    session = EditSession();
    if (session == nullptr || WorkingRecord() == nullptr) return;
  }
  int32_t at = session->anchor;
  if (session->selEnd == -1) {
    if (!Placed(at)) return;
    CurveTextChar entry{};
    entry.styleIndex = int16_t(TypingStyleAt(at));
    entry.txt[0] = byte;
    entry.txt[1] = second;
    entry.count = second != 0 ? 2 : 1;
    if (!InsertTyped(at, entry)) return;  // the copy cannot grow: the text stays as it was
  } else {
    ToggleSelectionHighlight(false);
    const int32_t first = std::min(session->anchor, session->selEnd);
    const int32_t last = std::max(session->anchor, session->selEnd) - 1;
    if (last > first) RemoveCurveTextChars(working, first + 1, last);
    CurveTextChar& entry = CharTable(working)[first];
    entry.txt[0] = byte;
    entry.txt[1] = second;
    entry.count = second != 0 ? 2 : 1;
    MeasureCurveTextChar(working, entry, first);
    at = first;
  }
  session->selEnd = -1;
  const int32_t beyond = RelayChangedWorkingCopy(at);
  // The character typed lies past the path's end: the edit goes on in the
  // next member.
  if (beyond != -1 && at >= beyond && CaretPastEnd(at + 1, beyond)) return;
  if (!Placed(at + 1)) return;
  PlaceCaret(at + 1, false);
  // A double-byte character ends a word as a blank does.
  CheckTypedCharacter(second != 0 ? 0 : byte);
}

void DeleteSelection(bool forward, bool redraw) {
  CurveTextEditSession* session = EditSession();
  if (session != nullptr && session->chainSelecting != 0) {
    DeleteChainSelection();
    return;
  }
  CurveTextRecord* working = WorkingRecord();
  if (session == nullptr || working == nullptr) return;
  int32_t first = 0, last = 0;
  if (session->selEnd == -1) {
    if (forward && session->anchor >= RealCharCount()) return;
    if (!forward && session->anchor == 0) return;
    first = last = forward ? session->anchor : session->anchor - 1;
  } else {
    ToggleSelectionHighlight(false);
    first = std::min(session->anchor, session->selEnd);
    last = std::max(session->anchor, session->selEnd) - 1;
    if (last < first) {
      session->selEnd = -1;
      return;
    }
  }
  session->typingStyle = CharTable(working)[first].styleIndex;
  RemoveCurveTextChars(working, first, last);
  session->selEnd = -1;
  session->anchor = int16_t(first);
  if (!redraw) return;
  RelayChangedWorkingCopy(first);
  PlaceCaret(first, false);
}

bool MoveToChainMember(bool forward) {
  CurveTextRecord* working = WorkingRecord();
  const ObjectRef object = EditedObject();
  if (working == nullptr || object == -1 || (working->flags & kFlagChained) == 0) return false;
  const std::vector<ObjectRef> members = ChainMembers(object);
  const int32_t at = IndexInList(members.data(), int32_t(members.size()), object);
  if (at == 0) return false;
  const int32_t other = forward ? at : at - 2;
  if (other < 0 || other >= int32_t(members.size())) return false;
  const ObjectRef next = members[size_t(other)];
  const CurveTextRecord* record = static_cast<const CurveTextRecord*>(Host().GetObjectRecord(next));
  if (record == nullptr || (forward && (record->flags & kFlagReceiver) != 0)) return false;
  if (Host().IsObjectProtected(next) != 0) return false;
  EndEditSession(false, true);
  if (!StartEditing(next, 0, 0)) return false;
  PlaceCaret(forward ? 0 : RealCharCount(), false);
  return true;
}

bool CaretPastEnd(int32_t index, int32_t held) {
  CurveTextRecord* working = WorkingRecord();
  const ObjectRef object = EditedObject();
  if (working == nullptr || object == -1 || (working->flags & kFlagChained) == 0) return false;
  if (held < 0 || index < held) return false;
  const std::vector<ObjectRef> members = ChainMembers(object);
  const int32_t at = IndexInList(members.data(), int32_t(members.size()), object);
  if (at <= 0 || at >= int32_t(members.size())) return false;
  const ObjectRef next = members[size_t(at)];
  const auto* record = static_cast<const CurveTextRecord*>(Host().GetObjectRecord(next));
  if (record == nullptr || (record->flags & kFlagReceiver) != 0 || Host().IsObjectProtected(next) != 0) return false;
  EndEditSession(false, true);
  if (!StartEditing(next, 0, 0)) return false;
  PlaceCaret(std::min(index - held, RealCharCount()), false);
  return true;
}

bool SelectWordAt(FixedPoint point, bool whole) {
  CurveTextEditSession* session = EditSession();
  const int32_t hit = HitCharAt(point, EditedObject());
  if (session == nullptr || hit == 0) return false;
  int32_t first = 0, last = RealCharCount();
  if (!whole) WordAround(std::min(hit - 1, RealCharCount()), &first, &last);
  if (first >= RealCharCount() && first > 0) --first;
  ToggleSelectionHighlight(false);
  PlaceCaret(first, false);
  if (last > first) ExtendSelection(last);
  return true;
}

void EndEditWithUndo(const char* undoText, const char* redoText) {
  CurveTextEditSession* session = EditSession();
  CurveTextRecord* working = WorkingRecord();
  const ObjectRef object = EditedObject();
  if (session == nullptr) return;
  UndoGroup group(undoText, redoText);
  // An emptied object's own undo takes it back into editing.
  const bool deletes =
      working != nullptr && object != -1 && RealCharCount() == 0 && (working->flags & kFlagChained) == 0;
  if (object != -1 && !deletes) {
    const FixedPoint caret = session->caret[0];
    PostEditSessionUndo(object, caret);
  }
  EndEditSession(false, true);
}

}  // namespace lm::pathglyph
