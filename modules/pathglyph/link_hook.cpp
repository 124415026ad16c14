#include "link_hook.h"

#include <optional>
#include <vector>

#include "chain_undo.h"
#include "curve_text_chain.h"
#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "hook_codes.h"
#include "sdk/messages.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kArrowTool = FourCC("ARRW");
constexpr int32_t kCursorLink = kCursorCross;

ObjectRef gLinking = -1;
std::optional<ToolMouseEvent> gStartingPress;

// A path that carries no curve text, onto which the chain of `object` (its
// last member before the closing receiver) can go on.
bool OpenPath(ObjectRef object, ObjectRef target) {
  if (object == -1 || target == -1 || IsCurveTextObject(target) || !IsUsablePath(target)) return false;
  if (CurveTextOfPath(target) != -1) return false;
  const std::vector<ObjectRef> list = ChainMembers(object);
  return list.size() >= 2 && list[list.size() - 2] == object;
}

// A new curve text begins on the path at the click, joins the chain behind
// the object (taking the text that overflowed) and is edited with the caret
// after its last character.
void LinkOntoPath(ObjectRef object, ObjectRef path, FixedPoint click) {
  PaletteTool* tool = Host().FindPaletteTool(kCurveTextOwner);
  if (tool != nullptr && Host().GetCurrentPaletteTool() != tool) Host().SelectPaletteTool(tool);
  UndoGroup group(nullptr, nullptr);
  if (!StartEditing(path, click.v, click.h)) {
    group.Fail(kResultRefused);
    return;
  }
  EndEditSession(true, false, true);
  const ObjectRef made = CurveTextOfPath(path);
  if (made == -1 || !LinkChainBehind(object, made)) {
    group.Fail(kResultRefused);
    return;
  }
  if (StartEditing(made, 0, 0)) PlaceCaret(RealCharCount(), false);
}

void RemoveLinkHook() {
  if (gLinking == -1) return;
  Host().RemoveToolEventHook(Guarded<&LinkHook>);
  gLinking = -1;
}

const MessageTable kLinkHookEvents =
    MessageTable{}
        .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& click) {
          // The host hands the hooks the press that installed this one too.
          // (Its time may differ by a tick from the tool's copy.)
          if (gStartingPress && click.point == gStartingPress->point) {
            gStartingPress.reset();
            return 1;
          }
          const ObjectRef object = gLinking;
          const ObjectRef target = Host().ObjectAtWindowPoint(click.window);
          RemoveLinkHook();
          if (LinkTarget(object, target) != -1) {
            LinkChainBehind(object, target);
          } else if (OpenPath(object, target)) {
            LinkOntoPath(object, target, click.point);
          }
          Host().SetStandardCursor(kCursorArrow);
          return 1;
        })
        .On<TM_HOOK_SET_CURSOR>([](const ToolMouseEvent& event) {
          const ObjectRef target = Host().ObjectAtWindowPoint(event.window);
          Host().SetStandardCursor(LinkTarget(gLinking, target) != -1 || OpenPath(gLinking, target) ? kCursorLink
                                                                                                    : kCursorNo);
          return 1;
        })
        .On<TM_HOOK_KEY_DOWN>([](const ToolKeyRecord& key) {
          if (key.key != kKeyEscapeCode && key.key != kKeyCancelCode) return 0;
          RemoveLinkHook();
          return 1;
        })
        .On<TM_HOOK_FINISH>([] {
          RemoveLinkHook();
          return 1;
        })
        .On<kHookEditEnded>([] {
          RemoveLinkHook();
          return 1;
        });

}  // namespace

bool StartLinkHook(ObjectRef object, const ToolMouseEvent* press) {
  RemoveLinkHook();
  gStartingPress.reset();
  if (press != nullptr) gStartingPress = *press;
  // Without a tool of that code the host's own selection tool is the arrow.
  PaletteTool* arrow = Host().FindPaletteTool(kArrowTool);
  if (Host().GetCurrentPaletteTool() != arrow) Host().SelectPaletteTool(arrow);
  if (Host().InstallToolEventHook(Guarded<&LinkHook>) == 0) return false;
  gLinking = object;
  return true;
}

ObjectRef LinkingObject() { return gLinking; }

ObjectRef LinkTarget(ObjectRef object, ObjectRef target) {
  if (object == -1 || target == -1) return -1;
  const ObjectRef text = IsCurveTextObject(target) ? target : CurveTextOfPath(target);
  if (text == -1 || text == object) return -1;
  const std::vector<ObjectRef> list = ChainMembers(object);
  if (list.size() < 2 || list[list.size() - 2] != object) return -1;
  const std::vector<ObjectRef> other = ChainMembers(text);
  if (!other.empty() && other.front() != text) return -1;
  const CurveTextRecord* record = CurveTextRecordOf(text);
  if (record == nullptr || (record->flags & kFlagReceiver) != 0) return -1;
  return text;
}

bool LinkChainBehind(ObjectRef object, ObjectRef target) {
  const ObjectRef text = LinkTarget(object, target);
  if (text == -1) return false;
  const ObjectRef receiver = ChainMembers(object).back();
  UndoGroup group(nullptr, nullptr);
  // Undone last, the object's bounds take the mark of the chain restored.
  PostObjectDataUndo(object);
  PostObjectDataUndo(receiver);
  PostObjectDataUndo(text);
  ObjectRef left = -1;
  {
    // The records above and the link's own stand for these changes.
    UnrecordedChanges unrecorded;
    if (CurveTextRecord* held = CurveTextRecordOf(receiver); held != nullptr && held->numOfCharacters > 0) {
      if (MoveCharsToNext(0, held, text) != 0) {
        group.Fail(kResultOutOfMemory);
        return false;
      }
    }
    left = JoinChainBehind(object, text);
  }
  if (left == -1) {
    group.Fail(kResultRefused);
    return false;
  }
  PostChainLinkUndo(object, text, left);
  RelayoutObject(object);
  return true;
}

int32_t LinkHook(uint32_t code, void* data) { return kLinkHookEvents.Dispatch(code, data); }

}  // namespace lm::pathglyph
