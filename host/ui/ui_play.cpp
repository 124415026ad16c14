// The user's actions outside dialogs: selecting objects, editing their text
// at the keyboard, choosing menu commands and toolbox tools, and the host's
// own pointer, which selects what it presses on and drags the selection.
#include <cmath>
#include <cstring>
#include <functional>

#include "host/alerts.h"
#include "host/documents.h"
#include "host/flow_marker_press.h"
#include "host/host.h"
#include "host/selection_drag.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "platform/keyboard.h"
#include "platform/windows_types.h"
#include "sdk/filter_records.h"
#include "sdk/fixed.h"
#include "sdk/object_context_click.h"
#include "sdk/paint_records.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/clipboard_picture.h"
#include "sdk/services/object_service.h"
#include "ui_internal.h"
#include "ui_play_compose.h"

namespace lm::host {
namespace {

std::string CodeText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  return text;
}

// The text key a key code of the script stands for.
bool TextKeyOf(uint16_t key, TextKey& out) {
  struct Pair {
    uint16_t key;
    TextKey text;
  };
  constexpr Pair kKeys[] = {
      {kKeyReturn, TextKey::kReturn}, {kKeyEnter, TextKey::kReturn},        {kKeyTab, TextKey::kTab},
      {kKeyEscape, TextKey::kEscape}, {kKeyBackspace, TextKey::kBackspace}, {kKeyDelete, TextKey::kDelete},
      {kKeyLeft, TextKey::kLeft},     {kKeyRight, TextKey::kRight},         {kKeyUp, TextKey::kUp},
      {kKeyDown, TextKey::kDown},     {kKeyHome, TextKey::kHome},           {kKeyEnd, TextKey::kEnd},
  };
  for (const Pair& pair : kKeys) {
    if (pair.key == key) {
      out = pair.text;
      return true;
    }
  }
  return false;
}

bool Contains(const FixedRect& r, Fixed h, Fixed v) {
  return h >= r.left && h <= r.right && v >= r.top && v <= r.bottom;
}

// The topmost object of the current page under a point: layers from the top,
// objects from the front, on visible layers that are not locked.
ObjectRef ObjectAt(Documents& documents, Fixed h, Fixed v) {
  Document* document = documents.current();
  Page* page = document != nullptr ? documents.FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return kNoObject;
  for (auto layer = page->layers.rbegin(); layer != page->layers.rend(); ++layer) {
    const Layer* record = documents.FindLayer(*layer);
    if (record == nullptr || !(record->flags & kLayerVisible) || (record->flags & kLayerLocked)) continue;
    for (auto object = record->objects.rbegin(); object != record->objects.rend(); ++object) {
      const DrawingObject* found = documents.FindObject(*object);
      if (found != nullptr && Contains(found->header.bounds, h, v)) return found->ref;
    }
  }
  return kNoObject;
}

// The character code of a key as tool-event hooks are told it; 0 for keys
// they are not told.
int16_t HookKeyCode(uint16_t key, const std::string& text) {
  switch (key) {
    case kKeyEscape: return 27;
    case kKeyBackspace: return 8;
    case kKeyDelete: return 127;
    case kKeyHome: return 4;
    case kKeyEnd: return 5;
    case kKeyTab: return 9;
    case kKeyLeft: return 28;
    case kKeyRight: return 29;
    case kKeyUp: return 30;
    case kKeyDown: return 31;
    case 0: return text.size() == 1 ? int16_t(uint8_t(text[0])) : int16_t(0);
    default: return 0;
  }
}

// Delete (or Backspace) with no text being typed takes the selected objects
// out of the document, one undo step; the owners of attachments hear of it
// Whether a press at the document point lies on a handle that the owner of
// a selected plug-in object drags. Handle codes start at 1: an owner that
// does not take the question answers 0.
bool IsOwnerHandleAt(Documents& documents, const FixedPoint& point) {
  const Document* document = documents.current();
  if (document == nullptr) return false;
  for (const ObjectRef ref : document->selection) {
    const DrawingObject* object = documents.FindObject(ref);
    if (object == nullptr || object->kind() != kObjectPlugin) continue;
    ObjectPointRecord asked{object->ref, point};
    if (int16_t(documents.SendToOwner(*object, TM_OBJECT_HANDLE_AT, &asked)) > 0) return true;
  }
  return false;
}

// as of any deletion.
std::string DeleteSelection(Host& host) {
  Document* document = host.documents().current();
  if (document == nullptr || document->selection.empty()) return "nothing is selected to delete";
  const std::vector<ObjectRef> selected = document->selection;
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Clear", "Redo Clear");
  int32_t status = 0;
  for (ObjectRef object : selected) {
    if (host.documents().FindObject(object) == nullptr) continue;  // went with an earlier one
    if (status == 0) status = host.services().object->DeleteObject(object);
  }
  undo.EndGroup(status);
  return status == 0 ? "" : "the deletion was refused (" + std::to_string(status) + ")";
}

}  // namespace

ObjectRef ObjectUnderPoint(Documents& documents, Fixed h, Fixed v) { return ObjectAt(documents, h, v); }

std::string Ui::Play(const UserAction& action) {
  using Kind = UserAction::Kind;
  // A press still waiting for its release is let go before anything else.
  const bool pointer =
      action.kind == Kind::kPointerDown || action.kind == Kind::kPointerMove || action.kind == Kind::kPointerUp;
  // The clock moving on while a press waits is the button held still.
  if (action.kind == Kind::kAdvanceClock && !mouse_.empty()) {
    mouse_.Hold(action.milliseconds);
    return "";
  }
  if (!pointer && !mouse_.empty()) mouse_.Play();
  Text& text = host_.text();
  Documents& documents = host_.documents();
  if (paintPlayer_) {
    if (std::optional<std::string> answer = paintPlayer_(action)) return *answer;
  }
  switch (action.kind) {
    case Kind::kSelectObjects: {
      // Choosing objects ends the editing of text.
      text.EndUserEdit();
      if (action.code == 1) {
        for (ObjectRef object : action.objects) {
          if (documents.Deselect(object) != kResultOk) return "the object is not selected";
        }
        return "";
      }
      documents.ClearSelection();
      for (ObjectRef object : action.objects) {
        if (documents.Select(object) != kResultOk) return "the object cannot be selected";
      }
      return "";
    }
    case Kind::kEditText:
      if (action.objects.size() != 1) return "one text object is edited at a time";
      return text.UserEdit(action.objects[0], action.start, action.end);
    case Kind::kTypeText: {
      if (hooks_.empty() && !action.typed.empty()) return text.UserTypeUtf8(action.typed);
      if (action.text.empty()) return "what is typed must be text the host's characters can hold";
      // An installed tool-event hook (a module editing text of its own)
      // takes what is typed key by key; what it leaves goes to the text.
      size_t taken = 0;
      while (!hooks_.empty() && taken < action.text.size()) {
        ToolKeyRecord record{int16_t(EventModifierBits(action.modifiers | modifiers_)),
                             int16_t(uint8_t(action.text[taken])), 0, 0};
        if (SendHookEvent(TM_HOOK_KEY_DOWN, &record) == 0) break;
        ++taken;
      }
      return taken == action.text.size() ? "" : text.UserType(action.text.substr(taken));
    }
    case Kind::kPressKey: {
      if (action.key == kKeyCapsLock) {
        platform::keybd_event(platform::VK_CAPITAL, 0, platform::KEYEVENTF_EXTENDEDKEY, 0);
        platform::keybd_event(platform::VK_CAPITAL, 0, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP, 0);
        return "";
      }
      const uint32_t modifiers = action.modifiers | modifiers_;
      if (action.code != 0) {
        ToolKeyRecord record{int16_t(EventModifierBits(modifiers)), 0, 0, uint16_t(action.code)};
        if (!hooks_.empty() && SendHookEvent(TM_HOOK_KEY_DOWN, &record) != 0) return "";
        return "no tool-event hook took the key command";
      }
      // An installed tool-event hook hears the key before anyone else.
      if (const int16_t code = HookKeyCode(action.key, action.text); code != 0 && !hooks_.empty()) {
        ToolKeyRecord record{int16_t(EventModifierBits(modifiers)), code, 0, 0};
        if (SendHookEvent(TM_HOOK_KEY_DOWN, &record) != 0) return "";
      }
      const size_t alerts = host_.alerts().shown().size();
      int32_t answer = 0;
      if (ChooseAccelerator(uint16_t(VirtualKeyOf(action.key, action.text)), modifiers, &answer)) {
        // A shortcut to a command its module does not carry yet is not done either.
        return answer == kFilterNotAvailable ? NotDoneBecause(host_, alerts, "the key's command is not available yet")
                                             : "";
      }
      if ((action.key == kKeyDelete || action.key == kKeyBackspace) && text.editObject() == kNoObject)
        return DeleteSelection(host_);
      // Tab outside text hides every palette, and brings them back.
      if (action.key == kKeyTab && modifiers == 0 && text.editObject() == kNoObject)
        return HidePalettes(!palettesHidden_);
      if (action.key == 0 && action.text.size() == 1)
        return text.UserKey(TextKey::kCharacter, action.text[0], modifiers);
      TextKey key;
      if (!TextKeyOf(action.key, key)) return "not a key the host knows";
      return text.UserKey(key, 0, modifiers);
    }
    case Kind::kChooseMenu:
      if (action.menu == kObjectMenuId) return ChooseObjectMenuItem(action.text);
      return ChooseMenuItemAsRead(action.menu, action.text);
    case Kind::kChooseTool: {
      PaletteTool* tool = FindTool(action.code);
      if (tool == nullptr) return "no tool '" + CodeText(action.code) + "' in the toolbox";
      // The tool put down hears it first, as when a module chooses one.
      if (currentTool_ != nullptr && currentTool_ != tool) SendToolEvent(TM_TOOL_DESELECT, nullptr);
      SelectTool(tool);
      TellHooksToolChanged(action.code);
      const size_t alerts = host_.alerts().shown().size();
      // A tool its module does not carry yet says so when it is chosen.
      if (SendToolEvent(TM_TOOL_SELECTED, nullptr) == kFilterNotAvailable)
        return NotDoneBecause(host_, alerts, "the tool '" + CodeText(action.code) + "' is not available yet");
      // The pointer rests on the tool's button as it is pressed: its tip
      // goes to the status line.
      SendToolEvent(TM_TOOL_SHOW_TIP, nullptr);
      // Answers after the choice are for the tool's options: the user opens
      // them as a double click on the tool does.
      if (!script_.empty()) host_.procs().DeliverMessage(tool, TM_TOOL_OPTIONS, nullptr);
      return "";
    }
    case Kind::kPointerDown:
    case Kind::kPointerMove:
    case Kind::kPointerUp: return Pointer(action);
    case Kind::kSetModifiers:
    case Kind::kAdvanceClock:
    case Kind::kClosePanel:
    case Kind::kTearOffPanel:
    case Kind::kDropObjects: AnywhereAction(action, nullptr); return "";
    case Kind::kBrushButton:
    case Kind::kSelectBrush: {
      if (currentTool_ == nullptr) return "no tool is chosen";
      // Only a tool that paints with the brush has the button on its option
      // bar, and a brush to choose.
      PaintUsesBrushRecord uses{};
      if (host_.procs().DeliverMessage(currentTool_, TM_PAINT_USES_BRUSH, &uses) == 0 || uses.usesBrush == 0)
        return "the chosen tool paints with no brush: its option bar has no brush button";
      if (action.kind == Kind::kSelectBrush) {
        auto brush = int16_t(action.value);
        host_.tools().Send<TM_SELECT_BRUSH>(currentTool_->data.ownerTool, brush);
        return "";
      }
      BrushPopupRequest request{{0, 0, 0}, MainWindow()};
      host_.tools().Send(currentTool_->data.ownerTool, TM_SHOW_BRUSH_POPUP, &request);
      return "";
    }
    case Kind::kRunFilter: return filterRunner_ ? filterRunner_(action) : "this host runs no filters";
    case Kind::kSetPaintColor: {
      uint8_t* colour = action.text == "background" ? backgroundColor_ : foregroundColor_;
      for (size_t i = 0; i < 4; ++i) colour[i] = uint8_t(action.path[i / 2][i % 2]);
      return "";
    }
    case Kind::kChooseInk: {
      const Document* document = documents.current();
      const std::vector<const Ink*> inks = document ? documents.InksOf(*document) : std::vector<const Ink*>{};
      const size_t entry = size_t(action.value);
      if (entry < 1 || entry > inks.size()) return "the ink palette has no entry " + std::to_string(entry);
      const InkRef ref = inks[entry - 1]->ref;
      // A running hook may paint what it edits with the ink; it gets a copy,
      // since making a new ink may move the document's.
      if (!hooks_.empty()) {
        const std::vector<std::byte> data = inks[entry - 1]->data;
        const std::string name = inks[entry - 1]->name;
        HookInkRecord record{};
        record.target = int16_t(documents.inkPalette().target == kInkTargetPen ? 1 : 0);
        record.size = uint32_t(data.size());
        record.type = inks[entry - 1]->type;
        record.data = data.data();
        record.name = name.c_str();
        SendHookEvent(TM_HOOK_SET_INK, &record);
      }
      ChooseInkPaletteEntry(ref);
      return "";
    }
    case Kind::kApplyInkToObjects: {
      const Document* document = documents.current();
      const std::vector<const Ink*> inks = document ? documents.InksOf(*document) : std::vector<const Ink*>{};
      const size_t entry = size_t(action.value);
      if (entry < 1 || entry > inks.size()) return "the ink palette has no entry " + std::to_string(entry);
      if (documents.Targets(kSelectionObject).empty()) return "no object is selected to take the ink";
      // Given to the objects as wholes, the owners of text objects leave
      // the characters' styles alone (the host's attribute-record mode).
      const Ink& ink = *inks[entry - 1];
      const std::vector<std::byte> data = ink.data;
      const std::string name = ink.name;
      uint16_t& mode = host_.globals().attributeRecordMode;
      const uint16_t modeWas = mode;
      mode = uint16_t(mode | kAttributesToWholeObjects);
      const int32_t status = host_.procs().ApplyInkToTarget(data.empty() ? nullptr : data.data(), uint32_t(data.size()),
                                                            ink.type, name.c_str(), documents.inkPalette().target);
      mode = modeWas;
      return status == kResultOk ? "" : "the ink could not be applied";
    }
    case Kind::kDropInk: return DropInkColor(action);
    case Kind::kChooseStroke: return ChooseStrokeEntry(host_, size_t(action.value));
    case Kind::kEditInk: return EditInkEntry(host_, size_t(action.value));
    case Kind::kShowStrokeStyles: return ShowStrokeStyles(host_);
    case Kind::kLinkStyle:
      return ApplyLinkStyle(host_, int32_t(action.path[0][0]), int32_t(action.path[0][1]), int32_t(action.value));
    case Kind::kPickInk: {
      double h = 0, v = 0;
      if (const std::string problem = PointOnPage(action, h, v); !problem.empty()) return problem;
      return PickInkAt(host_, h, v);
    }
    case Kind::kPickColor: {
      ColorRecord color{};
      color.tint = 65535;
      color.components[0] = uint16_t(action.path[0][0]), color.components[1] = uint16_t(action.path[0][1]);
      color.components[2] = uint16_t(action.path[1][0]);
      color.model = FourCC("rgb ");
      documents.inkPalette().colorPicks.push_back(color);
      return "";
    }
    case Kind::kCopyPicture: return CopyPicture();
    case Kind::kContextClick: return ContextClickOnText(action);
    case Kind::kDoubleClick: return DoubleClick(action);
    case Kind::kEditObjectAt: return EditObjectAt(action);
    default: return "only a dialog takes this action";
  }
}

// The colour of an ink palette entry let go over the view: the running
// hooks hear where, and over which object, it was dropped.
std::string Ui::DropInkColor(const UserAction& action) {
  Documents& documents = host_.documents();
  const Document* document = documents.current();
  const std::vector<const Ink*> inks = document ? documents.InksOf(*document) : std::vector<const Ink*>{};
  const size_t entry = size_t(action.value);
  if (entry < 1 || entry > inks.size()) return "the ink palette has no entry " + std::to_string(entry);
  const Ink& ink = *inks[entry - 1];
  if (ink.type != kInkSolid || ink.data.size() < sizeof(ColorRecord)) return "the ink palette's entry is no colour";
  double h = 0, v = 0;
  if (const std::string problem = PointOnPage(action, h, v); !problem.empty()) return problem;
  ColorRecord color{};
  std::memcpy(&color, ink.data.data(), sizeof color);
  const FixedPoint at{DoubleToFixed(v), DoubleToFixed(h)};
  ColorDropRecord drop{};
  host_.procs().DocToWindowPoint(&at, &drop.window);
  drop.object = ObjectAt(documents, at.h, at.v);
  drop.kind = kColorDropColor;
  drop.color = &color;
  if (!hooks_.empty()) {
    SendHookEvent(TM_HOOK_COLOR_DROP, &drop);
    return "";
  }
  // With no running hook to take it, the colour fills the object it is let
  // go over (the innermost one, a group's member), one undo step.
  const ObjectRef under = host_.procs().ObjectAtWindowPoint(drop.window);
  if (under == kNoObject) return "no object lies where the colour was let go";
  Undo& undo = host_.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Fill", "Redo Fill");
  const int32_t status = host_.procs().SetObjectFillInk(under, ink.ref);
  undo.EndGroup(status);
  return status == 0 ? "" : "the fill was refused (" + std::to_string(status) + ")";
}

std::string Ui::CopyPicture() {
  const Document* document = host_.documents().current();
  if (document == nullptr || document->selection.empty()) return "nothing is selected to copy as a picture";
  void* picture = nullptr;
  if (host_.services().object->FlattenObject(&picture, document->selection.front(), 0) != kResultOk ||
      picture == nullptr) {
    return "the selection cannot be made a picture";
  }
  ClipboardObject* clipboard = clipboards_.Make();
  const ClipFormat format{0, kPictureClipTag, clipboards_.Register(kPictureClipFormatName), kClipItemBlock};
  const ClipItem item{kClipItemBlock, picture, host_.procs().GetBlockSize(picture)};
  const bool stored = clipboards_.Put(*clipboard, format, item);
  if (stored) clipboards_.SetCurrent(clipboard);
  clipboards_.Release(*clipboard);
  if (!stored) host_.procs().FreeMemBlock(picture);
  return stored ? "" : "the picture cannot be put on the clipboard";
}

// The plug-in objects of the page shown that the point hits, the topmost
// first (members of groups before their group's lower neighbours).
std::vector<ObjectRef> Ui::PluginObjectsAt(Point16 window) {
  Documents& documents = host_.documents();
  Document* document = documents.current();
  const Page* page = document != nullptr ? documents.FindPage(document->currentPage) : nullptr;
  std::vector<ObjectRef> found;
  if (page == nullptr) return found;
  std::function<void(const std::vector<ObjectRef>&)> walk = [&](const std::vector<ObjectRef>& objects) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      const DrawingObject* object = documents.FindObject(*it);
      if (object == nullptr) continue;
      if (!object->members.empty()) walk(object->members);
      if (object->kind() == kObjectPlugin && host_.procs().IsObjectAtWindowPoint(window, *it) != 0)
        found.push_back(*it);
    }
  };
  for (auto it = page->layers.rbegin(); it != page->layers.rend(); ++it) {
    const Layer* layer = documents.FindLayer(*it);
    if (layer != nullptr && (layer->FlagsOn(page->ref) & kLayerVisible) != 0) walk(layer->objects);
  }
  return found;
}

// A right click on a text: the speller's menu for the word under it.
std::string Ui::ContextClickOnText(const UserAction& action) {
  double h = 0, v = 0;
  if (const std::string problem = PointOnPage(action, h, v); !problem.empty()) return problem;
  const FixedPoint point{DoubleToFixed(v), DoubleToFixed(h)};
  Point16 window{};
  host_.procs().DocToWindowPoint(&point, &window);
  // A drawing tool takes the right click when no text is being edited; an
  // item named goes to the popup the tool shows, if it shows one.
  if (currentTool_ != nullptr && host_.text().editObject() == kNoObject) {
    ToolContextEvent event{point, window};
    if (action.text.empty()) {
      if (SendToolEvent(TM_TOOL_CONTEXT_MENU, &event) != 0) return "";
    } else {
      const size_t before = shownPopups_.size();
      const std::string answer = ContextPopup(
          action.text, [&] { return SendToolEvent(TM_TOOL_CONTEXT_MENU, &event) != 0; }, "");
      if (shownPopups_.size() != before) return answer;
    }
  }
  // The owners of the plug-in objects under the click, from the top, may
  // take it first: a plain object above (a path its text runs along) does
  // not keep it from the text beneath.
  auto ownerOrText = [&] {
    Documents& documents = host_.documents();
    for (ObjectRef ref : PluginObjectsAt(window)) {
      const DrawingObject* object = documents.FindObject(ref);
      if (object == nullptr) continue;
      ObjectContextClick click{0, window, 0, ref};
      documents.SendToOwner(*object, TM_OBJECT_CONTEXT_CLICK, &click);
      if (click.taken != 0) return true;
    }
    return host_.text().SuggestAtPoint(window);
  };
  return ContextPopup(action.text, ownerOrText,
                      "no popup there: only a tool in a paint object or a misspelled word takes a right click");
}

std::string Ui::PointOnPage(const UserAction& action, double& h, double& v) {
  Documents& documents = host_.documents();
  Document* document = documents.current();
  Page* page = document != nullptr ? documents.FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return "no page to point at";
  // Page points from the page's top left; the document's coordinates are Fixed.
  h = FixedToDouble(page->rect.left) + action.point[0];
  v = FixedToDouble(page->rect.top) + action.point[1];
  if (!(std::abs(h) < 32000 && std::abs(v) < 32000)) return "the point is outside the drawing";
  return "";
}

std::string Ui::Pointer(const UserAction& action) {
  using Kind = UserAction::Kind;
  Documents& documents = host_.documents();
  double h = 0, v = 0;
  if (const std::string problem = PointOnPage(action, h, v); !problem.empty()) return problem;
  // A tool-event hook (a module waiting for a click) takes the pointer as a
  // chosen tool does, with or without one; the press that started the hook
  // (a flow marker's) ends here.
  const FixedPoint point{DoubleToFixed(v), DoubleToFixed(h)};
  if (CompositionTakesPointer(host_, action.kind == Kind::kPointerDown, action.kind == Kind::kPointerUp, point))
    return "";
  if ((currentTool_ != nullptr || !hooks_.empty()) && !drag_.down) return ToolPointer(action, point);
  // A press on a handle of a selected object its owner drags goes to the
  // selection tool, which hands the drag to the owner; so do its moves.
  if (!drag_.down && (!mouse_.empty() || (action.kind == Kind::kPointerDown && IsOwnerHandleAt(documents, point)))) {
    return ToolPointer(action, point);
  }
  const uint32_t modifiers = action.modifiers | modifiers_;
  Undo& undo = host_.undo();
  if (action.kind == Kind::kPointerDown) {
    if (drag_.down) return "the pointer is down already";
    ToolMouseEvent press{};
    press.point = FixedPoint{DoubleToFixed(v), DoubleToFixed(h)};
    host_.procs().DocToWindowPoint(&press.point, &press.window);
    if (ToolsTakeFlowMarkerPress(press)) {
      drag_ = {true, false, h, v, h, v, nullptr};
      return "";
    }
    const ObjectRef hit = ObjectAt(documents, DoubleToFixed(h), DoubleToFixed(v));
    // A press outside the text being edited ends its editing.
    if (hit != host_.text().editObject()) host_.text().EndEdit();
    if (modifiers & kModifierShift) {
      if (hit != kNoObject) documents.IsSelected(hit) ? documents.Deselect(hit) : documents.Select(hit);
    } else if (hit == kNoObject) {
      documents.ClearSelection();
    } else if (!documents.IsSelected(hit)) {
      documents.SelectOnly(hit);
    }
    drag_ = {true, hit != kNoObject && documents.IsSelected(hit), h, v, h, v, nullptr};
    // What the drag moves is one step, heard step by step and made at the end.
    if (drag_.moving) {
      undo.BeginGroup();
      undo.SetTexts("Undo Move", "Redo Move");
      drag_.moves = std::make_shared<SelectionDrag>();
    }
    return "";
  }
  if (!drag_.down) return "the pointer is not down";
  const Fixed dh = DoubleToFixed(h - drag_.pressH), dv = DoubleToFixed(v - drag_.pressV);
  if (drag_.moving && (h != drag_.h || v != drag_.v)) drag_.moves->Step(dh, dv);
  drag_.h = h, drag_.v = v;
  if (action.kind == Kind::kPointerUp) {
    if (drag_.moving) {
      drag_.moves->End(dh, dv);
      undo.EndGroup(kResultOk);
    }
    drag_ = Drag{};
  }
  return "";
}

// A chosen tool takes the pointer through the scripted mouse. A press waits
// for its release, so that the tool tracking the drag sees the moves between;
// a move without the button is a cursor event at once.
std::string Ui::ToolPointer(const UserAction& action, FixedPoint point) {
  using Kind = UserAction::Kind;
  const uint32_t modifiers = action.modifiers | modifiers_;
  const bool pressed = !mouse_.empty();
  switch (action.kind) {
    case Kind::kPointerDown:
      if (pressed) return "the pointer is down already";
      mouse_.Press(point, modifiers);
      return "";
    case Kind::kPointerMove:
      mouse_.MoveTo(point, modifiers);
      if (!pressed) mouse_.Play();
      return "";
    default:
      if (!pressed) return "the pointer is not down";
      mouse_.Release(point, modifiers);
      mouse_.Play();
      return "";
  }
}

}  // namespace lm::host
