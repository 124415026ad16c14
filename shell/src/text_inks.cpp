// The inks of text: those common to the text being edited, or to the texts
// selected (groups walked, up to a limit of members).
#include "shell/text_inks.h"

#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm {
namespace {

constexpr uint32_t kFillInkMask = kSelectInk;
constexpr uint32_t kPenInkMask = kSelectFrameInk;

// The walk over the selection's texts: the styles merged so far, their
// masks, and whether the next text is the first.
struct TextInkWalk {
  uint32_t textMask = 0;
  uint32_t inkMask = kFillInkMask | kPenInkMask;
  ParagraphFormat format{};
  TextStyle style{};
  int32_t members = 0;
  bool first = true;
};

}  // namespace

bool IsTextObject(ObjectRef object) {
  const int32_t kind = Host().GetObjectKind(object);
  return kind == kObjectText ||
         (kind == kObjectPlugin && uint32_t(Host().GetObjectField(object, kFieldOwner)) == FourCC("LmTe"));
}

namespace {

bool GatherTextInks(ObjectRef object, TextInkWalk& walk);

// The members of a group (or of the selection), counted against the limit.
bool GatherMemberInks(ObjectRef group, int32_t count, TextInkWalk& walk) {
  walk.members += count;
  if (walk.members > kMaxTextInkMembers) {
    walk.inkMask = walk.textMask = 0;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!GatherTextInks(Host().GetMemberObject(group, i), walk)) return false;
  }
  return true;
}

// False when the walk gave up.
bool GatherTextInks(ObjectRef object, TextInkWalk& walk) {
  HostProcs& host = Host();
  switch (host.GetObjectKind(object)) {
    case kObjectGroup: return GatherMemberInks(object, host.CountMemberObjects(object), walk);
    case kObjectText: {
      TextObjectInfo info{};
      host.GetTextObjectInfo(object, &info);
      host.GetTextObjectStyle(&info, &walk.textMask, &walk.format, walk.first ? 1 : 0);
      walk.inkMask &= ~uint32_t(kSelectOr);
      host.GetTextObjectInkStyle(&walk.inkMask, &walk.style, &info, walk.first ? 1 : 0);
      walk.first = false;
      return true;
    }
    case kObjectPlugin: {
      TextStyleQuery answer{};
      answer.object = object;
      host.SendObjectMessage(uint32_t(object), TM_OBJECT_GET_TEXT_STYLE, &answer);
      if (answer.answered != 0) {
        if (answer.runMask != 0) {
          if (walk.first) {
            walk.style = answer.style;
            walk.inkMask = answer.runMask;
          } else {
            walk.inkMask &= answer.runMask;
            host.MergeTextInkStyle(&walk.style, &walk.inkMask, &answer.style);
          }
        }
        if (answer.paragraphMask != 0) {
          if (walk.first) {
            walk.format = answer.format;
            walk.textMask = answer.paragraphMask;
          } else {
            walk.textMask = host.MergeTextStyle(walk.textMask & answer.paragraphMask, &walk.format, &answer.format);
          }
          if (answer.runMask == 0 && walk.first) walk.inkMask = 0;
        }
      }
      walk.first = false;
      return true;
    }
    default: return true;
  }
}

}  // namespace

int32_t GetTextInks(InkRef& fill, InkRef& pen) {
  HostProcs& host = Host();
  fill = pen = 0;
  HostGlobals& globals = *ModuleHostGlobals;
  globals.styleQueryWord = 0;
  globals.styleQueryFlag = 0;
  HostContext* context = globals.hostContext;
  if (context != nullptr && context->editObject != -1) {
    TextRecord* text = context->activeText;
    ParagraphFormat format{};
    TextStyle style{};
    host.GetContinuousTextStyle(&text, 0, &format);
    const uint32_t mask = host.GetEditedTextInkStyle(kFillInkMask | kPenInkMask, &style, &text);
    if (mask & kFillInkMask) fill = InkRef(style.ink);
    if (mask & kPenInkMask) pen = InkRef(style.frameInk);
    return fill != 0 || pen != 0;
  }
  const int32_t selected = host.CountSelectedObjects();
  if (selected < 1) return 0;
  TextInkWalk walk;
  if (!GatherMemberInks(kSelectionObject, selected, walk) || walk.first) return 0;
  if (walk.inkMask & kFillInkMask) fill = InkRef(walk.style.ink);
  if (walk.inkMask & kPenInkMask) pen = InkRef(walk.style.frameInk);
  return fill != 0 || pen != 0;
}

}  // namespace lm
