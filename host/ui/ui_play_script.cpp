// Reading a JSON script of user actions and playing it (host/ui_play.h).
#include "host/ui_play.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/alerts.h"
#include "host/attachments.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/ui.h"
#include "ui_play_compose.h"

namespace lm::host {
namespace {

using nlohmann::json;

struct KeyName {
  const char* name;
  uint16_t key;
};
constexpr KeyName kKeyNames[] = {
    {"Return", kKeyReturn}, {"Enter", kKeyEnter},         {"Tab", kKeyTab},
    {"Escape", kKeyEscape}, {"Backspace", kKeyBackspace}, {"Delete", kKeyDelete},
    {"Left", kKeyLeft},     {"Right", kKeyRight},         {"Up", kKeyUp},
    {"Down", kKeyDown},     {"Home", kKeyHome},           {"End", kKeyEnd},
    {"PageUp", kKeyPageUp}, {"PageDown", kKeyPageDown},   {"Space", kKeySpace},
    {"F1", kKeyF1},         {"F2", kKeyF1 + 1},           {"F3", kKeyF1 + 2},
    {"F4", kKeyF1 + 3},     {"F5", kKeyF1 + 4},           {"F6", kKeyF1 + 5},
    {"F7", kKeyF1 + 6},     {"F8", kKeyF1 + 7},           {"F9", kKeyF1 + 8},
    {"F10", kKeyF1 + 9},    {"F11", kKeyF1 + 10},         {"F12", kKeyF1 + 11},
};

constexpr const char* kActions[] = {
    "select",          "edit",     "type",     "key",           "menu",        "tool",     "press",        "move",
    "release",         "clock",    "filter",   "dialog",        "ink",         "context",  "alert",        "drop",
    "close",           "wait",     "file",     "undo",          "record",      "replay",   "double-click", "copy",
    "property",        "redo",     "quit",     "bitmap-editor", "paint-color", "resize",   "transform",    "drag",
    "pick-color",      "view",     "place",    "brush-button",  "compose",     "page",     "stroke",       "printer",
    "cancel-progress", "edit-ink", "pick-ink", "stroke-styles", "brush",       "deselect", "link-style",   "object-ink",
};
// A second document beside the first.
constexpr const char* kDocumentActions[] = {"open-document", "close-document"};
// A palette the Window menu shows at a place on the screen.
constexpr const char* kWindowActions[] = {"layout-palette"};

// A wait is real time, bounded so that a script cannot hold the host for long.
constexpr int64_t kMaxWaitMs = 30000;
constexpr uint32_t kWaitStepMs = 10;

class Reader {
 public:
  Reader(size_t index, const std::string& name) : index_(index), name_(name) {}

  [[noreturn]] void Fail(const std::string& problem) const { throw PlayScriptError(index_, name_, problem); }

  std::string HostText(const json& value, const char* what) const {
    std::string chars;
    if (!value.is_string() || !HostCharsFromUtf8(value.get<std::string>(), chars)) {
      Fail(std::string(what) + " must be text the host's characters can hold");
    }
    return chars;
  }

  int64_t Integer(const json& value, int64_t low, int64_t high, const char* what) const {
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(high)) ||
        value.get<int64_t>() < low || value.get<int64_t>() > high) {
      Fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value.get<int64_t>();
  }

  std::string Path(const json& value) const {
    if (!value.is_string() || value.get<std::string>().empty() || value.get<std::string>()[0] != '/') {
      Fail("an object is named by its path in the document file, as \"/pages/0/layers/0/objects/0\"");
    }
    return value.get<std::string>();
  }

  void Point(const json& value, UserAction& action) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
        !std::isfinite(value[0].get<double>()) || !std::isfinite(value[1].get<double>())) {
      Fail("a point is [X, Y] in page points");
    }
    action.point[0] = value[0].get<double>();
    action.point[1] = value[1].get<double>();
  }

  uint32_t Modifiers(const json& object) const {
    if (!object.contains("modifiers")) return 0;
    const json& list = object["modifiers"];
    if (!list.is_array()) Fail("\"modifiers\" is a list of \"shift\", \"control\" (or \"zoom\") and \"alt\"");
    uint32_t modifiers = 0;
    for (const json& name : list) {
      const std::string text = name.is_string() ? name.get<std::string>() : "";
      if (text == "shift") {
        modifiers |= kModifierShift;
      } else if (text == "control" || text == "ctrl") {
        modifiers |= kModifierControl;
      } else if (text == "alt") {
        modifiers |= kModifierAlt;
      } else if (text == "zoom") {
        modifiers |= kModifierControl;  // the host's zoom key
      } else {
        Fail("\"modifiers\" is a list of \"shift\", \"control\" (or \"zoom\") and \"alt\"");
      }
    }
    return modifiers;
  }

 private:
  size_t index_;
  std::string name_;
};

// The one action member of an entry, and the extra members it may have.
std::string ActionName(const json& entry, size_t index) {
  if (!entry.is_object()) throw PlayScriptError(index, "", "an action is an object with one member");
  std::string name;
  for (const auto& [key, value] : entry.items()) {
    bool action = false;
    for (const char* known : kActions) action = action || key == known;
    for (const char* known : kDocumentActions) action = action || key == known;
    for (const char* known : kWindowActions) action = action || key == known;
    const bool extra = key == "range" || key == "modifiers" || key == "descriptor" || key == "pressure";
    if (!action && !extra) throw PlayScriptError(index, "", "unknown action \"" + key + "\"");
    if (action) {
      if (!name.empty()) throw PlayScriptError(index, name, "one action an entry, not also \"" + key + "\"");
      name = key;
    }
  }
  if (name.empty()) throw PlayScriptError(index, "", "an action is an object with one member");
  const bool rangeOk = name == "edit";
  const bool modifiersOk =
      name == "key" || name == "press" || name == "move" || name == "release" || name == "drag" || name == "drop";
  if ((entry.contains("range") && !rangeOk) || (entry.contains("modifiers") && !modifiersOk)) {
    throw PlayScriptError(index, name,
                          "this action takes no " + std::string(entry.contains("range") ? "range" : "modifiers"));
  }
  if (entry.contains("pressure") && (!modifiersOk || name == "key" || name == "drop"))
    throw PlayScriptError(index, name, "only the pointer's press, moves and release take a pressure");
  if (entry.contains("descriptor") && name != "filter")
    throw PlayScriptError(index, name, "this action takes no descriptor");
  return name;
}

UserAction ReadAnswer(const json& value, const Reader& read) {
  if (!value.is_array() || value.empty() || value.size() > 2)
    read.Fail(
        "a dialog answer is [ITEM], [ITEM, VALUE], [ITEM, {\"press\"|\"move\"|\"release\"|\"at\"|\"double-click\": [X, "
        "Y]}], "
        "[ITEM, {\"drag\": [[X0, Y0], [X1, Y1], ...]}], [GRID, {\"cell\": CELL, \"open\": true, \"through\": "
        "[CELL, ...], \"modifiers\": [...]}], "
        "[LIST, {\"row\": ROW, \"x\": X, \"open\": true, \"modifiers\": [...]}], [ITEM, {\"key\": KEY, \"modifiers\": "
        "[...]}], "
        "[POPUP, {\"menu\": \"entry\"}], [BUTTON, {\"choose\": \"entry\"}], [DIALOG, {\"resize\": [W, H]}], "
        "[DIALOG, {\"snapshot\": true}], [DIALOG, {\"preview-step\": N}] or "
        "[TOOLBAR, {\"arrow\": BUTTON, \"choose\": \"item\" | PICTURE}]");
  // A control's id is a word: a toolbar's commands lie past 32767.
  const int32_t item = int32_t(read.Integer(value[0], 1, 65535, "the item"));
  if (value.size() == 1 || value[1].is_null()) return UserAction(UserAction::Kind::kPressItem, item);
  const json& answer = value[1];
  const bool rightButton = answer.is_object() && answer.contains("button") && answer["button"] == "right";
  if (answer.is_object() &&
      answer.size() == 1u + (answer.contains("button") ? 1u : 0u) + (answer.contains("modifiers") ? 1u : 0u) &&
      (answer.contains("press") || answer.contains("move") || answer.contains("release"))) {
    if (answer.contains("button") && !rightButton && answer["button"] != "left")
      read.Fail("a pointer's button is \"left\" or \"right\"");
    // The pointer in a user-drawn item, in the item's pixels.
    UserAction action(UserAction::Kind::kItemPointer, item);
    const std::string name = answer.contains("press") ? "press" : answer.contains("move") ? "move" : "release";
    const json& at = answer[name];
    action.value = name == "press" ? 0 : name == "move" ? 1 : 2;
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
      read.Fail("a pointer in an item is {\"" + name + "\": [X, Y]} in the item's pixels");
    action.point[0] = at[0].get<double>();
    action.point[1] = at[1].get<double>();
    action.button = rightButton ? 1 : 0;
    // Keys held for the press, such as the zoom key.
    action.modifiers = read.Modifiers(answer);
    return action;
  }
  if (answer.is_object() && answer.contains("cell") && answer.contains("drag-to") && answer.size() == 2) {
    // A cell pressed and dragged out of its grid onto the page, let go at a
    // document point.
    const json& to = answer["drag-to"];
    if (!to.is_array() || to.size() != 2 || !to[0].is_number() || !to[1].is_number())
      read.Fail("a cell dragged onto the page is {\"cell\": N, \"drag-to\": [X, Y]} in document points");
    UserAction action(UserAction::Kind::kDragCell, item);
    action.value = double(read.Integer(answer["cell"], 1, 32767, "the cell"));
    action.point[0] = to[0].get<double>();
    action.point[1] = to[1].get<double>();
    return action;
  }
  if (answer.is_object() && answer.contains("cell") &&
      answer.size() == 1u + (answer.contains("modifiers") ? 1u : 0u) + (answer.contains("open") ? 1u : 0u) +
                           (answer.contains("through") ? 1u : 0u)) {
    // A click on a cell (from 1) of a grid that shows, pop-ups' grids too,
    // with keys held; "open" clicks it twice. "through" [CELL, ...]: in a
    // dialog's grid, the held button goes over those cells (0: off the
    // grid) and is let go over the last.
    if (answer.contains("open") && !answer["open"].is_boolean()) read.Fail("\"open\" is true or false");
    const bool open = answer.contains("open") && answer["open"] == json(true);
    UserAction action(open ? UserAction::Kind::kOpenCell : UserAction::Kind::kClickCell, item);
    action.value = double(read.Integer(answer["cell"], 1, 32767, "the cell"));
    action.modifiers = read.Modifiers(answer);
    if (answer.contains("through")) {
      const json& cells = answer["through"];
      if (open || !cells.is_array() || cells.empty())
        read.Fail("a press moved over cells is {\"cell\": N, \"through\": [CELL, ...]} (0: off the grid)");
      for (const json& cell : cells) action.through.push_back(read.Integer(cell, 0, 32767, "a cell"));
    }
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("scroll") && answer["scroll"].is_string()) {
    // The scroll bar of a grid that shows: a row or a page up or down, or to an end.
    static constexpr const char* kRequests[] = {"up", "down", "page-up", "page-down", "", "", "top", "bottom"};
    const std::string how = answer["scroll"].get<std::string>();
    const auto found = std::find(std::begin(kRequests), std::end(kRequests), how);
    if (how.empty() || found == std::end(kRequests))
      read.Fail("a grid scrolled is {\"scroll\": \"up\"|\"down\"|\"page-up\"|\"page-down\"|\"top\"|\"bottom\"}");
    UserAction action(UserAction::Kind::kScrollGrid, item);
    action.value = double(found - std::begin(kRequests));
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("resize")) {
    // The dialog (of that id) dragged by its corner to a new size.
    const json& size = answer["resize"];
    if (!size.is_array() || size.size() != 2) read.Fail("a dialog resized is [DIALOG, {\"resize\": [WIDTH, HEIGHT]}]");
    UserAction action(UserAction::Kind::kResizeDialog, item);
    action.point[0] = double(read.Integer(size[0], 1, 32767, "the width"));
    action.point[1] = double(read.Integer(size[1], 1, 32767, "the height"));
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("snapshot")) {
    // The dialog (of that id) as it stands now, into the snapshot folder.
    if (answer["snapshot"] != json(true)) read.Fail("a dialog's picture is [DIALOG, {\"snapshot\": true}]");
    return UserAction(UserAction::Kind::kSavePicture, item);
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("preview-step")) {
    // The dialog (of that id) given steps of its live preview.
    UserAction action(UserAction::Kind::kPreviewStep, item);
    action.value = double(read.Integer(answer["preview-step"], 1, 10000, "the preview steps"));
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("tear-off")) {
    // The pop-up panel of that id dragged off and let go with its top left there.
    const json& at = answer["tear-off"];
    if (!at.is_array() || at.size() != 2) read.Fail("a pop-up torn off is {\"tear-off\": [X, Y]} on the screen");
    UserAction action(UserAction::Kind::kTearOffPanel, item);
    action.point[0] = double(read.Integer(at[0], -32768, 32767, "the screen's X"));
    action.point[1] = double(read.Integer(at[1], -32768, 32767, "the screen's Y"));
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("double-click")) {
    // A double click at a point of a user-drawn item.
    UserAction action(UserAction::Kind::kItemPointer, item);
    action.value = 4;
    const json& at = answer["double-click"];
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
      read.Fail("a double click in an item is {\"double-click\": [X, Y]} in the item's pixels");
    action.point[0] = at[0].get<double>();
    action.point[1] = at[1].get<double>();
    return action;
  }
  if (answer.is_object() && answer.contains("drag") && answer["drag"].is_array() && answer["drag"].size() == 2 &&
      answer["drag"][0].is_number_integer()) {
    // Rows of a drawn list dragged from one row onto another (or onto an item).
    const char* form =
        "a drag of rows is {\"drag\": [FROM_ROW, TO_ROW or ITEM], \"half\": \"upper\"|\"lower\", \"modifiers\": [...], "
        "\"rest\": MS}";
    for (const auto& [key, member] : answer.items()) {
      if (key != "drag" && key != "half" && key != "modifiers" && key != "rest") read.Fail(form);
    }
    UserAction action(UserAction::Kind::kDragListRows, item);
    action.value = double(read.Integer(answer["drag"][0], 1, 32767, "the row dragged"));
    action.point[0] = double(read.Integer(answer["drag"][1], 1, 32767, "the row or item let go on"));
    const std::string half = answer.contains("half") && answer["half"].is_string() ? answer["half"].get<std::string>()
                             : answer.contains("half")                             ? ""
                                                                                   : "upper";
    if (half != "upper" && half != "lower") read.Fail(form);
    action.point[1] = half == "upper" ? 1 : 0;
    action.modifiers = read.Modifiers(answer);
    if (answer.contains("rest"))
      action.milliseconds = uint64_t(read.Integer(answer["rest"], 0, 60000, "the milliseconds the pointer rests"));
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && (answer.contains("at") || answer.contains("drag"))) {
    // A click at a point of a user-drawn item, or a drag through points.
    UserAction action(UserAction::Kind::kItemPointer, item);
    action.value = 3;
    const bool click = answer.contains("at");
    const json points = click ? json::array({answer["at"]}) : answer["drag"];
    const char* form = click ? "a click in an item is {\"at\": [X, Y]} in the item's pixels"
                             : "a drag in an item is {\"drag\": [[X0, Y0], [X1, Y1], ...]} in the item's pixels";
    if (!points.is_array() || points.empty() || (!click && points.size() < 2)) read.Fail(form);
    for (const json& at : points) {
      if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) read.Fail(form);
      action.path.push_back({at[0].get<double>(), at[1].get<double>()});
    }
    return action;
  }
  if (answer.is_object() && answer.contains("help") && answer.size() == (answer.contains("x") ? 2u : 1u)) {
    // The pointer rests on the item (true) or on a row of its list (in its
    // middle, or "x" pixels from the row's left), asking what it does.
    UserAction action(UserAction::Kind::kAskHelp, item);
    if (!(answer["help"].is_boolean() && answer["help"].get<bool>()))
      action.value = double(read.Integer(answer["help"], 1, INT32_MAX, "the row asked about"));
    if (answer.contains("x")) {
      if (action.value == 0) read.Fail("\"x\" is a point in the row asked about");
      action.rowX = int32_t(read.Integer(answer["x"], 0, 32767, "the point in the row"));
    }
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("top-row")) {
    // A drawn list scrolled (its scroll bar dragged) until the row shows first.
    UserAction action(UserAction::Kind::kScrollList, item);
    action.value = double(read.Integer(answer["top-row"], 1, 32767, "the row shown first"));
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("column")) {
    // A list view's column header clicked.
    UserAction action(UserAction::Kind::kClickColumn, item);
    action.value = double(read.Integer(answer["column"], 0, 255, "the column"));
    return action;
  }
  if (answer.is_object() && answer.contains("row")) {
    // A row of a drawn list: pressed and let go, at a point of it, with keys
    // held, or opened; or right-clicked and an entry ("": none) chosen in the
    // menu it shows.
    for (const auto& [key, member] : answer.items()) {
      if (key != "row" && key != "x" && key != "open" && key != "modifiers" && key != "context")
        read.Fail(
            "a list row is {\"row\": N, \"x\": X, \"open\": true, \"modifiers\": [...]} or {\"row\": N, "
            "\"context\": \"entry\"}");
    }
    const bool open = answer.contains("open") && answer["open"] == json(true);
    if (answer.contains("open") && !answer["open"].is_boolean()) read.Fail("\"open\" is true or false");
    if (answer.contains("context") && answer.contains("open")) read.Fail("a right click does not open a row");
    UserAction action(open ? UserAction::Kind::kOpenRow : UserAction::Kind::kClickRow, item);
    if (answer.contains("context")) {
      action.button = 1;
      action.text = read.HostText(answer["context"], "the entry of the row's menu");
    }
    action.value = double(read.Integer(answer["row"], 1, 32767, "the row"));
    if (answer.contains("x")) action.rowX = int32_t(read.Integer(answer["x"], 0, 32767, "the point in the row"));
    action.modifiers = read.Modifiers(answer);
    return action;
  }
  if (answer.is_object() && answer.size() == 1u + (answer.contains("modifiers") ? 1u : 0u) && answer.contains("key")) {
    // A key pressed with the item in focus, with keys held (Shift extends a
    // field's selection).
    UserAction action(UserAction::Kind::kPressKey, item);
    const std::string key = answer["key"].is_string() ? answer["key"].get<std::string>() : "";
    for (const KeyName& known : kKeyNames) {
      if (key == known.name) action.key = known.key;
    }
    if (action.key == 0) read.Fail("unknown key \"" + key + "\"");
    action.modifiers = read.Modifiers(answer);
    return action;
  }
  if (answer.is_object() && answer.contains("menu")) {
    // The menu of a pop-up item opened, and an entry chosen in it.
    if (answer.size() != 1 || !answer["menu"].is_string())
      read.Fail("a pop-up item's menu is {\"menu\": \"entry\"} (\"\": opened and closed)");
    UserAction action(UserAction::Kind::kOpenItemMenu, item);
    action.text = read.HostText(answer["menu"], "the menu's entry");
    return action;
  }
  if (answer.is_object() && answer.size() == 1 && answer.contains("choose") && answer["choose"].is_string()) {
    // A button pressed that pops a menu up, and the entry chosen in it.
    UserAction action(UserAction::Kind::kOpenItemMenu, item);
    action.text = read.HostText(answer["choose"], "the menu's entry");
    return action;
  }
  if (answer.is_object()) {
    // A toolbar's drop-down button pressed on its arrow, and the item chosen in its menu.
    for (const auto& [key, member] : answer.items()) {
      if (key != "arrow" && key != "choose") read.Fail("a toolbar answer is {\"arrow\": BUTTON, \"choose\": \"item\"}");
    }
    if (!answer.contains("arrow")) read.Fail("a toolbar answer names the button whose arrow is pressed");
    UserAction action(UserAction::Kind::kDropDown, item);
    action.value = double(read.Integer(answer["arrow"], 1, 65535, "the button"));
    if (answer.contains("choose") && answer["choose"].is_number()) {
      // A pop-up panel of pictures: the picture's place, from 0.
      action.picture = int32_t(read.Integer(answer["choose"], 0, 32766, "the picture"));
    } else if (answer.contains("choose")) {
      action.text = read.HostText(answer["choose"], "the menu's item");
    }
    return action;
  }
  if (answer.is_string()) {
    UserAction action(UserAction::Kind::kTypeText, item);
    action.text = read.HostText(answer, "the answer");
    return action;
  }
  UserAction action(UserAction::Kind::kSetValue, item);
  if (answer.is_boolean()) {
    action.value = answer.get<bool>() ? 1.0 : 0.0;
  } else if (answer.is_number() && std::isfinite(answer.get<double>())) {
    action.value = answer.get<double>();
  } else {
    read.Fail("an answer is a number, a text, true or false");
  }
  return action;
}

// "undo", "redo", "record", "replay", "property" and "quit": the host's own commands.
void ReadHostCommand(const json& value, const Reader& read, PlayStep& step) {
  using Command = PlayStep::HostCommand;
  if (step.name == "property") {
    if (!value.is_array() || value.size() != 2) read.Fail("\"property\" is [LABEL, VALUE]");
    step.command = Command::kSetProperty;
    step.action.text = read.HostText(value[0], "the property's label");
    step.file = read.HostText(value[1], "the value");
  } else if (step.name == "undo") {
    step.command = Command::kUndo;
    step.count = uint32_t(read.Integer(value, 1, INT32_MAX, "the steps undone"));
  } else if (step.name == "redo") {
    step.command = Command::kRedo;
    step.count = uint32_t(read.Integer(value, 1, INT32_MAX, "the steps redone"));
  } else if (step.name == "quit") {
    if (value != json(true)) read.Fail("\"quit\" is true");
    step.command = Command::kQuit;
  } else if (step.name == "record") {
    const std::string what = value.is_string() ? value.get<std::string>() : "";
    if (what != "start" && what != "stop") read.Fail("\"record\" is \"start\" or \"stop\"");
    step.command = what == "start" ? Command::kRecordStart : Command::kRecordStop;
  } else if (value.is_string() && !value.get<std::string>().empty()) {
    step.command = Command::kReplayFile;
    step.file = value.get<std::string>();
  } else if (value == json(true)) {
    step.command = Command::kReplayRecorded;
  } else {
    read.Fail("\"replay\" is true (the steps recorded so far) or a recording file");
  }
}

// The files a "file" answer names: one path, or several for one dialog, or
// {"paths": …, "option": true|false, "highlight": true|false} with the
// dialog's option box, or with the files only looked at before a cancel.
std::string ReadFileAnswer(const json& answer, const Reader& read, int32_t* option, bool* highlight) {
  *option = -1;
  *highlight = false;
  json value = answer;
  if (answer.is_object()) {
    for (const auto& [key, _] : answer.items())
      if (key != "paths" && key != "option" && key != "highlight")
        read.Fail("a file answer object has \"paths\", \"option\" and \"highlight\"");
    if (!answer.contains("paths")) read.Fail("a file answer object names its \"paths\"");
    if (answer.contains("option")) {
      if (!answer["option"].is_boolean()) read.Fail("a file answer's \"option\" is true or false");
      *option = answer["option"].get<bool>() ? 1 : 0;
    }
    if (answer.contains("highlight")) {
      if (!answer["highlight"].is_boolean()) read.Fail("a file answer's \"highlight\" is true or false");
      *highlight = answer["highlight"].get<bool>();
    }
    value = answer["paths"];
  }
  const json list = value.is_array() ? value : json::array({value});
  std::string paths;
  for (const json& path : list) {
    if (!path.is_string() || path.get<std::string>().empty() || path.get<std::string>().find('\n') != std::string::npos)
      read.Fail("a file answer is a path or a list of paths");
    paths += (paths.empty() ? "" : "\n") + path.get<std::string>();
  }
  if (paths.empty()) read.Fail("a file answer names at least one file");
  return paths;
}

PlayStep ReadStep(const json& entry, size_t index, const std::string& name) {
  const Reader read(index, name);
  const json& value = entry[name];
  PlayStep step;
  step.index = index;
  step.name = name;
  using Kind = UserAction::Kind;
  UserAction& action = step.action;
  if (name == "select" || name == "deselect") {
    // An attachment ("/attachments/N") stands for the members its owner
    // selects or deselects with it.
    action.kind = Kind::kSelectObjects;
    action.code = name == "deselect" ? 1 : 0;
    if (!value.is_array()) read.Fail("\"" + name + "\" is a list of object paths");
    for (const json& path : value) step.paths.push_back(read.Path(path));
  } else if (name == "edit" && value.is_array()) {
    action.kind = Kind::kEditObjectAt;
    read.Point(value, action);
  } else if (name == "edit") {
    action.kind = Kind::kEditText;
    step.paths.push_back(read.Path(value));
    action.start = std::numeric_limits<int32_t>::max();  // the end of the text, unless a range is given
    if (entry.contains("range")) {
      const json& range = entry["range"];
      if (!range.is_array() || range.size() != 2) read.Fail("a range is [A, B] (B -1: a caret at A)");
      action.start = int32_t(read.Integer(range[0], 0, INT32_MAX, "the range's start"));
      action.end = int32_t(read.Integer(range[1], -1, INT32_MAX, "the range's end"));
    }
  } else if (name == "type") {
    action.kind = Kind::kTypeText;
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) read.Fail("nothing to type");
    action.typed = value.get<std::string>();
    // A dialog's items and the modules' keys take the host's characters; a
    // text takes what its font holds, which is checked as it is typed.
    if (!HostCharsFromUtf8(action.typed, action.text)) action.text.clear();
  } else if (name == "key") {
    action.kind = Kind::kPressKey;
    action.modifiers = read.Modifiers(entry);
    const std::string key = value.is_string() ? value.get<std::string>() : "";
    for (const KeyName& known : kKeyNames) {
      if (key == known.name) action.key = known.key;
    }
    if (key == "CapsLock") action.key = kKeyCapsLock;
    if (key.rfind("command:", 0) == 0) {
      // A key command handed to the tool-event hooks: "command:0x940".
      char* end = nullptr;
      const unsigned long command = std::strtoul(key.c_str() + 8, &end, 16);
      if (key.size() == 8 || *end != '\0' || command < kKeyCommandFirst || command > kKeyCommandLast)
        read.Fail("a key command is \"command:0x900\" to \"command:0x9ff\"");
      action.code = uint32_t(command);
    } else if (action.key == 0) {
      action.text = read.HostText(value, "a key");
      if (action.text.size() != 1) read.Fail("unknown key \"" + key + "\"");
    }
  } else if (name == "menu") {
    action.kind = Kind::kChooseMenu;
    if (!value.is_array() || value.size() != 2) read.Fail("\"menu\" is [MENU, \"item text\"]");
    action.text = read.HostText(value[1], "the item");
    if (value[0].is_string()) {
      step.paths.push_back(value[0].get<std::string>());  // the menu's name, found when played
    } else {
      action.menu = int32_t(read.Integer(value[0], 1, INT32_MAX, "the menu"));
    }
  } else if (name == "tool") {
    action.kind = Kind::kChooseTool;
    // Some tools' codes are numbers that no four characters spell.
    if (value.is_number_integer()) {
      action.code = uint32_t(read.Integer(value, 1, INT32_MAX, "a tool's code"));
    } else {
      const std::string code = value.is_string() ? value.get<std::string>() : "";
      if (code.size() != 4) read.Fail("a tool is its four-character code or its number");
      for (char c : code) action.code = (action.code << 8) | uint8_t(c);
    }
  } else if (name == "press" || name == "move" || name == "release") {
    action.kind = name == "press" ? Kind::kPointerDown : name == "move" ? Kind::kPointerMove : Kind::kPointerUp;
    read.Point(value, action);
    action.modifiers = read.Modifiers(entry);
    if (entry.contains("pressure")) {
      // A pen reports 0..65536; what lies beyond is taken as its nearest end.
      const json& pressure = entry["pressure"];
      if (!pressure.is_number() || !std::isfinite(pressure.get<double>()))
        read.Fail("a pressure is a number from 0 to 65536");
      action.pressure = int32_t(std::clamp(pressure.get<double>(), 0.0, 65536.0));
    }
  } else if (name == "filter") {
    action.kind = Kind::kRunFilter;
    if (!value.is_array() || value.size() != 2 || !value[0].is_string()) {
      read.Fail("\"filter\" is [MODULE, PiPL id], the module by its name or tool code");
    }
    action.text = value[0].get<std::string>();
    action.item = int32_t(read.Integer(value[1], 0, INT32_MAX, "the PiPL id"));
    if (entry.contains("descriptor")) {
      // An object's members come in the order of their names; a list of
      // [KEY, integer] pairs keeps the order a filter reads its keys in.
      const json& given = entry["descriptor"];
      json items = json::array();
      if (given.is_object()) {
        for (const auto& [key, number] : given.items()) items.push_back({key, number});
      } else if (given.is_array()) {
        for (const json& pair : given) {
          if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string())
            read.Fail("a descriptor's item is [KEY, integer]");
          items.push_back(pair);
        }
      } else {
        read.Fail("a descriptor is an object of KEY: integer or a list of [KEY, integer]");
      }
      for (const json& pair : items) {
        const std::string key = pair[0].get<std::string>();
        const json& number = pair[1];
        uint32_t code = 0;
        if (key.size() == 4) {
          for (char c : key) code = (code << 8) | uint8_t(c);
        } else {
          code = uint32_t(read.Integer(json::parse(key, nullptr, false), 0, UINT32_MAX, "a numeric key"));
        }
        action.descriptor.emplace_back(code, int32_t(read.Integer(number, INT32_MIN, INT32_MAX, "a value")));
      }
    }
  } else if (name == "copy") {
    action.kind = Kind::kCopyPicture;
    if (value != "picture") read.Fail("\"copy\" is \"picture\": the selection as a picture");
  } else if (name == "paint-color") {
    // {"paint-color": ["foreground" | "background", [B0, B1, B2, B3]]}, one byte a plane.
    action.kind = Kind::kSetPaintColor;
    const char* form = "\"paint-color\" is [\"foreground\" or \"background\", [four bytes, one a plane]]";
    if (!value.is_array() || value.size() != 2 || !value[0].is_string() || !value[1].is_array() || value[1].size() != 4)
      read.Fail(form);
    action.text = value[0].get<std::string>();
    if (action.text != "foreground" && action.text != "background") read.Fail(form);
    for (size_t i = 0; i < 4; i += 2)
      action.path.push_back({double(read.Integer(value[1][i], 0, 255, "a colour byte")),
                             double(read.Integer(value[1][i + 1], 0, 255, "a colour byte"))});
  } else if (name == "ink") {
    // N chooses the entry; [N, [X, Y]] drags its colour onto the view there.
    action.kind = value.is_array() ? Kind::kDropInk : Kind::kChooseInk;
    if (value.is_array() && value.size() != 2) read.Fail("\"ink\" is N or [N, [X, Y]]");
    action.value =
        double(read.Integer(value.is_array() ? value[0] : value, 1, INT32_MAX, "an entry of the ink palette"));
    if (value.is_array()) read.Point(value[1], action);
  } else if (name == "object-ink") {
    // N chooses the entry for the selected objects as wholes (the host's
    // attribute-record mode): a text object takes it as its own.
    action.kind = Kind::kApplyInkToObjects;
    action.value = double(read.Integer(value, 1, INT32_MAX, "an entry of the ink palette"));
  } else if (name == "edit-ink") {
    action.kind = Kind::kEditInk;
    action.value = double(read.Integer(value, 1, INT32_MAX, "an entry of the ink palette"));
  } else if (name == "pick-ink") {
    action.kind = Kind::kPickInk;
    read.Point(value, action);
  } else if (name == "stroke") {
    // N chooses the current document's stroke N.
    action.kind = Kind::kChooseStroke;
    action.value = double(read.Integer(value, 1, INT32_MAX, "a stroke of the document"));
  } else if (name == "link-style") {
    // {"highlight": N, "box": N, "stroke": N}: ink palette entries and a
    // stroke of the document (from 1), each optional.
    const char* form = "\"link-style\" is {\"highlight\": N, \"box\": N, \"stroke\": N}";
    if (!value.is_object() || value.empty()) read.Fail(form);
    for (const auto& [key, part] : value.items()) {
      if (key != "highlight" && key != "box" && key != "stroke") read.Fail(form);
    }
    action.kind = Kind::kLinkStyle;
    const auto entry = [&](const char* key, const char* what) {
      return value.contains(key) ? double(read.Integer(value[key], 1, INT32_MAX, what)) : 0.0;
    };
    action.path.push_back(
        {entry("highlight", "an entry of the ink palette"), entry("box", "an entry of the ink palette")});
    action.value = entry("stroke", "a stroke of the document");
  } else if (name == "stroke-styles") {
    // The pen settings' list of stroke styles opens; what follows answers it.
    if (value != json(true)) read.Fail("\"stroke-styles\" is true");
    action.kind = Kind::kShowStrokeStyles;
  } else if (name == "pick-color") {
    // The colour the host's colour pop-up gives when it next opens.
    action.kind = Kind::kPickColor;
    const char* form = "\"pick-color\" is [RED, GREEN, BLUE], each 0 to 65535";
    if (!value.is_array() || value.size() != 3) read.Fail(form);
    action.path.push_back({double(read.Integer(value[0], 0, 65535, "a colour component")),
                           double(read.Integer(value[1], 0, 65535, "a colour component"))});
    action.path.push_back({double(read.Integer(value[2], 0, 65535, "a colour component")), 0});
  } else if (name == "double-click") {
    action.kind = Kind::kDoubleClick;
    read.Point(value, action);
  } else if (name == "context") {
    // [X, Y] or [X, Y, "item"]: the item chosen in the popup the click shows.
    action.kind = Kind::kContextClick;
    if (!value.is_array() || (value.size() != 2 && value.size() != 3))
      read.Fail("\"context\" is [X, Y] or [X, Y, \"the popup's item\"]");
    read.Point(json::array({value[0], value[1]}), action);
    if (value.size() == 3) action.text = read.HostText(value[2], "the popup's item");
  } else if (name == "drop") {
    action.kind = Kind::kDropObjects;
    if (!value.is_array() || value.size() != 2)
      read.Fail(
          "\"drop\" is [GRID, CELL] (CELL 0: after the last cell), or [ITEM, 0] (the selection) or [ITEM, N] "
          "(arrowheads N of the stroke window's list) on an item of an open palette");
    action.item = int32_t(read.Integer(value[0], 1, 32767, "the grid"));
    action.value = double(read.Integer(value[1], 0, 32767, "the cell"));
    // Keys held while the objects are let go.
    action.modifiers = read.Modifiers(entry);
  } else if (name == "close") {
    action.kind = Kind::kClosePanel;
    action.item = int32_t(read.Integer(value, 1, INT32_MAX, "the panel's id"));
  } else if (name == "brush-button") {
    action.kind = Kind::kBrushButton;
    if (value != true) read.Fail("\"brush-button\" is true: the option bar's brush button clicked");
  } else if (name == "brush") {
    action.kind = Kind::kSelectBrush;
    action.value = double(read.Integer(value, 0, 32767, "the brush"));
  } else if (name == "clock") {
    action.kind = Kind::kAdvanceClock;
    action.milliseconds = uint64_t(read.Integer(value, 0, INT32_MAX, "the milliseconds"));
  } else if (name == "bitmap-editor") {
    if (!value.is_object() || !value.contains("in") || !value.contains("out") || value.size() != 2 ||
        !value["in"].is_string() || !value["out"].is_string() || value["in"].get<std::string>().empty() ||
        value["out"].get<std::string>().empty())
      read.Fail("\"bitmap-editor\" is {\"in\": \"button.bmp\", \"out\": \"edited.bmp\"}");
    step.command = PlayStep::HostCommand::kBitmapEditor;
    step.file = value["in"].get<std::string>();
    step.action.text = value["out"].get<std::string>();
  } else if (name == "resize") {
    // The user drags an open palette's corner to a new size.
    if (!value.is_array() || value.size() != 3) read.Fail("\"resize\" is [PALETTE, WIDTH, HEIGHT]");
    step.command = PlayStep::HostCommand::kResizePalette;
    step.count = uint32_t(read.Integer(value[0], 1, 32767, "the palette"));
    action.point[0] = double(read.Integer(value[1], 1, 32767, "the width"));
    action.point[1] = double(read.Integer(value[2], 1, 32767, "the height"));
  } else if (name == "printer") {
    // The user picks other paper for the printer (its setup dialog).
    if (!value.is_array() || value.size() != 2) read.Fail("\"printer\" is [WIDTH, HEIGHT] in points");
    step.command = PlayStep::HostCommand::kSetPrinter;
    action.point[0] = double(read.Integer(value[0], 72, 32767, "the paper's width"));
    action.point[1] = double(read.Integer(value[1], 72, 32767, "the paper's height"));
  } else if (name == "place") {
    // The user drags an open palette by its title to a new place on the screen.
    if (!value.is_array() || value.size() != 3) read.Fail("\"place\" is [PALETTE, LEFT, TOP]");
    step.command = PlayStep::HostCommand::kPlacePalette;
    step.count = uint32_t(read.Integer(value[0], 1, 32767, "the palette"));
    action.point[0] = double(read.Integer(value[1], -32768, 32767, "the left edge"));
    action.point[1] = double(read.Integer(value[2], -32768, 32767, "the top edge"));
  } else if (name == "layout-palette") {
    // The Window menu shows the document layout palette at a place.
    if (!value.is_array() || value.size() != 2) read.Fail("\"layout-palette\" is [LEFT, TOP]");
    step.command = PlayStep::HostCommand::kShowLayoutPalette;
    action.point[0] = double(read.Integer(value[0], -32768, 32767, "the left edge"));
    action.point[1] = double(read.Integer(value[1], -32768, 32767, "the top edge"));
  } else if (name == "transform") {
    // The selection moved, or rotated, scaled or mirrored about its centre.
    const char* form =
        "\"transform\" is {\"move\": [DH, DV]}, {\"rotate\": DEGREES}, {\"scale\": [SX, SY]} or {\"flip\": "
        "\"horizontal\"|\"vertical\"}";
    if (!value.is_object() || value.size() != 1) read.Fail(form);
    step.command = PlayStep::HostCommand::kTransformSelection;
    const std::string how = value.begin().key();
    const json& what = value.begin().value();
    if (how == "move" && what.is_array() && what.size() == 2 && what[0].is_number() && what[1].is_number() &&
        std::abs(what[0].get<double>()) <= 32000 && std::abs(what[1].get<double>()) <= 32000) {
      // A move is the one matrix kind the host plays: a translation.
      step.count = kTransformMatrix;
      action.point[0] = what[0].get<double>(), action.point[1] = what[1].get<double>();
    } else if (how == "rotate" && what.is_number() && std::isfinite(what.get<double>()) &&
               std::abs(what.get<double>()) <= 360) {
      step.count = kTransformRotate;
      action.point[0] = what.get<double>();
    } else if (how == "scale" && what.is_array() && what.size() == 2 && what[0].is_number() && what[1].is_number() &&
               what[0].get<double>() > 0 && what[1].get<double>() > 0 && what[0].get<double>() <= 100 &&
               what[1].get<double>() <= 100) {
      step.count = kTransformScale;
      action.point[0] = what[0].get<double>(), action.point[1] = what[1].get<double>();
    } else if (how == "flip" && (what == "horizontal" || what == "vertical")) {
      step.count = kTransformScale;
      action.point[0] = what == "horizontal" ? -1 : 1, action.point[1] = what == "horizontal" ? 1 : -1;
    } else {
      read.Fail(form);
    }
  } else if (name == "compose") {
    // The stand-in input method: the composed text so far, its end, or the
    // edited text's bytes START to END given back to be composed again.
    const char* form =
        "\"compose\" is {\"text\": T or \"bytes\": [B, ...], \"cursor\": N, \"clauses\": [[START, LENGTH, "
        "ATTRIBUTE], ...]}, \"end\" or {\"reconvert\": [START, END]}";
    step.command = PlayStep::HostCommand::kCompose;
    if (value == "end") {
      step.count = kComposeEnd;
    } else if (value.is_object() && value.size() == 1 && value.contains("reconvert")) {
      const json& span = value["reconvert"];
      if (!span.is_array() || span.size() != 2) read.Fail(form);
      step.count = kComposeReconvert;
      action.start = int32_t(read.Integer(span[0], 0, 65535, "a byte offset"));
      action.end = int32_t(read.Integer(span[1], 0, 65535, "a byte offset"));
    } else {
      if (!value.is_object() || value.contains("text") == value.contains("bytes")) read.Fail(form);
      for (const auto& [key, item] : value.items()) {
        if (key != "text" && key != "bytes" && key != "cursor" && key != "clauses") read.Fail(form);
      }
      step.count = kComposeText;
      if (value.contains("text")) {
        action.text = read.HostText(value["text"], "the composed text");
      } else {
        // Double-byte text in the system's code page, lead and trail bytes in order.
        if (!value["bytes"].is_array()) read.Fail(form);
        for (const json& byte : value["bytes"]) action.text += char(read.Integer(byte, 1, 255, "a byte"));
      }
      const int32_t length = int32_t(action.text.size());
      action.value = value.contains("cursor") ? double(read.Integer(value["cursor"], 0, length, "the cursor")) : length;
      if (value.contains("clauses")) {
        if (!value["clauses"].is_array()) read.Fail(form);
        for (const json& clause : value["clauses"]) {
          if (!clause.is_array() || clause.size() != 3) read.Fail(form);
          const int32_t start = int32_t(read.Integer(clause[0], 0, length, "a clause's start"));
          step.clauses.push_back({start, int32_t(read.Integer(clause[1], 0, length - start, "a clause's length")),
                                  int32_t(read.Integer(clause[2], -6, 6, "a clause's attribute"))});
        }
      }
    }
  } else if (name == "page") {
    step.command = PlayStep::HostCommand::kTurnToPage;
    step.count = uint32_t(read.Integer(value, 1, 32767, "the page's number"));
  } else if (name == "view") {
    const char* form = "\"view\" is {\"zoom\": Z, \"scroll\": [H, V]}, Z above 0 and at most 64 (scroll optional)";
    if (!value.is_object() || !value.contains("zoom") || !value["zoom"].is_number() ||
        value.size() != (value.contains("scroll") ? 2u : 1u))
      read.Fail(form);
    const double zoom = value["zoom"].get<double>();
    if (!(zoom > 0 && zoom <= 64)) read.Fail(form);
    step.command = PlayStep::HostCommand::kSetView;
    action.value = zoom;
    if (value.contains("scroll")) {
      const json& scroll = value["scroll"];
      if (!scroll.is_array() || scroll.size() != 2) read.Fail(form);
      action.point[0] = double(read.Integer(scroll[0], -32000, 32000, "the scroll"));
      action.point[1] = double(read.Integer(scroll[1], -32000, 32000, "the scroll"));
    }
  } else if (name == "drag") {
    // Rows of a palette's list dragged onto the upper or lower half of another row.
    // or onto an item of the palette.
    const char* form =
        "\"drag\" is [PALETTE, LIST, FROM_ROW, TO_ROW, \"above\" or \"below\"] or [PALETTE, LIST, FROM_ROW, "
        "{\"item\": ID} or {\"page\": [X, Y]}]";
    const bool onItem = value.is_array() && value.size() == 4 && value[3].is_object() && value[3].size() == 1 &&
                        value[3].contains("item");
    // Out of the palette onto the page, at a point in page points.
    const bool onPage = value.is_array() && value.size() == 4 && value[3].is_object() && value[3].size() == 1 &&
                        value[3].contains("page");
    if (onPage) {
      const json& at = value[3]["page"];
      if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) read.Fail(form);
      step.listDrag.onPage = true;
      step.listDrag.pageX = at[0].get<double>();
      step.listDrag.pageY = at[1].get<double>();
    }
    if (!onItem && !onPage && (!value.is_array() || value.size() != 5 || !value[4].is_string())) read.Fail(form);
    const std::string half = onItem || onPage ? "above" : value[4].get<std::string>();
    if (half != "above" && half != "below") read.Fail(form);
    step.command = PlayStep::HostCommand::kDragRows;
    step.listDrag.palette = int32_t(read.Integer(value[0], 1, 32767, "the palette"));
    step.listDrag.item = int32_t(read.Integer(value[1], 1, 32767, "the list"));
    step.listDrag.from = int32_t(read.Integer(value[2], 1, 32767, "the row dragged"));
    if (onItem) {
      step.listDrag.onItem = int32_t(read.Integer(value[3]["item"], 1, 32767, "the item let go on"));
    } else if (onPage) {
      step.listDrag.to = step.listDrag.from;
    } else {
      step.listDrag.to = int32_t(read.Integer(value[3], 1, 32767, "the row let go on"));
    }
    step.listDrag.above = half == "above";
    step.listDrag.modifiers = read.Modifiers(entry);
  } else if (name == "open-document") {
    if (!value.is_string() || value.get<std::string>().empty()) read.Fail("\"open-document\" is a file's path");
    step.command = PlayStep::HostCommand::kOpenDocument;
    step.file = value.get<std::string>();
  } else if (name == "close-document") {
    if (value != json(true)) read.Fail("\"close-document\" is true");
    step.command = PlayStep::HostCommand::kCloseDocument;
  } else if (name == "wait") {
    step.waitMs = uint32_t(read.Integer(value, 1, kMaxWaitMs, "the milliseconds"));
  } else if (name == "cancel-progress") {
    step.cancelProgressAt = int32_t(read.Integer(value, 1, INT32_MAX, "the progress update"));
  } else {
    ReadHostCommand(value, read, step);
  }
  return step;
}

// Real time passes in small steps; at each the host's clock moves on by the
// same and the host idles, so that what came meanwhile is taken.
void WaitRealTime(Ui& ui, uint32_t milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  auto last = std::chrono::steady_clock::now();
  while (last < end) {
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(kWaitStepMs), end - last));
    const auto now = std::chrono::steady_clock::now();
    UserAction tick{UserAction::Kind::kAdvanceClock};
    tick.milliseconds = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
    ui.Play(tick);
    last = now;
  }
}

// A menu the script names that the host lacks, and the menus it has.
std::string NoMenuProblem(const Ui& ui, const std::string& name) {
  std::string menus;
  for (const HostMenu& menu : ui.hostMenus()) menus += (menus.empty() ? "\"" : ", \"") + std::string(menu.name) + "\"";
  return "no host menu \"" + name + "\" (the menus: " + menus + ", \"" + kObjectMenuName + "\")";
}

}  // namespace

PlayScriptError::PlayScriptError(size_t index, const std::string& name, const std::string& problem)
    : std::runtime_error("action " + std::to_string(index) + (name.empty() ? "" : " (" + name + ")") + ": " + problem),
      index_(index) {}

std::vector<PlayStep> ParsePlayScript(const json& script) {
  if (!script.is_array()) throw std::runtime_error("a script is a list of actions");
  std::vector<PlayStep> steps;
  for (size_t i = 0; i < script.size(); ++i) {
    const std::string name = ActionName(script[i], i);
    if (name == "dialog") {
      if (steps.empty()) throw PlayScriptError(i, name, "a dialog answer follows the action that opens the dialog");
      steps.back().answers.push_back(ReadAnswer(script[i][name], Reader(i, name)));
      steps.back().answers.back().origin = int64_t(i);
      continue;
    }
    if (name == "file") {
      if (steps.empty()) throw PlayScriptError(i, name, "a file answer follows the action that opens the dialog");
      int32_t option = -1;
      bool highlight = false;
      steps.back().fileAnswers.push_back(ReadFileAnswer(script[i][name], Reader(i, name), &option, &highlight));
      steps.back().fileOptions.push_back(option);
      steps.back().fileHighlights.push_back(highlight);
      continue;
    }
    if (name == "alert") {
      if (steps.empty()) throw PlayScriptError(i, name, "an alert's answer follows the action that shows the alert");
      const json& value = script[i][name];
      const Reader read(i, name);
      if (value.is_string()) {
        steps.back().alertTexts.push_back(read.HostText(value, "the typed text"));
      } else if (value.is_array()) {
        if (value.size() != 2 || !value[1].is_boolean())
          read.Fail("an alert's answer with its check box is [N, true|false]");
        steps.back().alertButtons.push_back(int(read.Integer(value[0], 1, 3, "the alert's button")));
        steps.back().alertChecks.push_back(value[1].get<bool>());
      } else {
        steps.back().alertButtons.push_back(int(read.Integer(value, 1, 3, "the alert's button")));
      }
      continue;
    }
    steps.push_back(ReadStep(script[i], i, name));
  }
  return steps;
}

ObjectRef ObjectAtPath(Host& host, const std::string& path) {
  Documents& documents = host.documents();
  Document* document = documents.current();
  if (document == nullptr) return kNoObject;
  std::vector<std::string> parts;
  for (size_t at = 1; at <= path.size();) {
    const size_t next = std::min(path.find('/', at), path.size());
    parts.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  auto index = [](const std::string& text, size_t size) -> std::optional<size_t> {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    const size_t value = std::stoul(text);
    return value < size ? std::optional<size_t>(value) : std::nullopt;
  };
  if (parts.size() == 2 && parts[0] == "attachments") {
    // The attachments as the document file lists them: those with a member
    // in the document.
    std::vector<AttachmentRef> listed;
    for (const Attachment* attachment : documents.attachments().OfDocument(document->ref)) {
      if (std::any_of(attachment->members.begin(), attachment->members.end(),
                      [&documents](ObjectRef member) { return documents.FindObject(member) != nullptr; }))
        listed.push_back(attachment->ref);
    }
    const auto at = index(parts[1], listed.size());
    return at ? listed[*at] : kNoObject;
  }
  if (path.empty() || path[0] != '/' || parts.size() < 6 || parts.size() % 2 != 0 || parts[0] != "pages" ||
      parts[2] != "layers" || parts[4] != "objects") {
    return kNoObject;
  }
  const auto page = index(parts[1], document->pages.size());
  if (!page) return kNoObject;
  const Page* pageRecord = documents.FindPage(document->pages[*page]);
  const auto layer = index(parts[3], pageRecord->layers.size());
  if (!layer) return kNoObject;
  const Layer* layerRecord = documents.FindLayer(pageRecord->layers[*layer]);
  const auto object = index(parts[5], layerRecord->objects.size());
  if (!object) return kNoObject;
  ObjectRef ref = layerRecord->objects[*object];
  for (size_t i = 6; i < parts.size(); i += 2) {
    const DrawingObject* group = documents.FindObject(ref);
    const auto member =
        parts[i] == "members" && group != nullptr ? index(parts[i + 1], group->members.size()) : std::nullopt;
    if (!member) return kNoObject;
    ref = group->members[*member];
  }
  return ref;
}

void PlayScript(Host& host, const std::vector<PlayStep>& steps) {
  Ui& ui = host.ui();
  UserScript& script = ui.script();
  for (const PlayStep& step : steps) {
    if (step.action.kind == UserAction::Kind::kAdvanceClock) {
      script.UseScriptedClock();
      break;
    }
  }
  // A script of pen samples plays a pen.
  for (const PlayStep& step : steps) {
    if (step.action.pressure >= 0) ui.SetPenPressure(true);
  }
  // A modal window that opens takes the steps that follow as its user's
  // keys, clicks and clock; they are not played again here.
  size_t next = 0;
  ui.SetModalActionSource([&]() -> std::optional<UserAction> {
    using Kind = UserAction::Kind;
    if (next >= steps.size()) return std::nullopt;
    const PlayStep& step = steps[next];
    const Kind kind = step.action.kind;
    const bool windowInput = kind == Kind::kPressKey || kind == Kind::kAdvanceClock || kind == Kind::kPointerDown ||
                             kind == Kind::kPointerMove || kind == Kind::kPointerUp;
    if (!windowInput || !step.answers.empty()) return std::nullopt;
    ++next;
    return step.action;
  });
  struct SourceReset {
    Ui& ui;
    ~SourceReset() {
      ui.SetModalActionSource({});
      // A script that stopped leaves no press behind for the next one.
      ui.mouse().Clear();
    }
  } reset{ui};
  while (next < steps.size()) {
    // What the modules said before a failing action is said with its failure.
    const size_t alertsBefore = host.alerts().shown().size();
    try {
      const PlayStep& step = steps[next++];
      UserAction action = step.action;
      if (action.kind == UserAction::Kind::kChooseMenu && !step.paths.empty()) {
        for (const HostMenu& menu : ui.hostMenus()) {
          if (step.paths[0] == menu.name) action.menu = menu.id;
        }
        if (step.paths[0] == kObjectMenuName) action.menu = kObjectMenuId;
        if (action.menu == 0) throw PlayScriptError(step.index, step.name, NoMenuProblem(ui, step.paths[0]));
      } else {
        for (const std::string& path : step.paths) {
          const ObjectRef object = ObjectAtPath(host, path);
          if (object == kNoObject) throw PlayScriptError(step.index, step.name, path + ": not an object");
          action.objects.push_back(object);
        }
      }
      if (action.kind == UserAction::Kind::kEditText && action.start == std::numeric_limits<int32_t>::max()) {
        const DrawingObject* object = host.documents().FindObject(action.objects[0]);
        action.start = object != nullptr ? int32_t(object->extras().text.chars.size()) : 0;
      }
      // The answers wait for the dialogs this action opens.
      while (!script.empty()) script.Take();
      for (const UserAction& answer : step.answers) script.Queue(answer);
      script.ForgetOrigin();
      Alerts& alerts = host.alerts();
      const bool answersAlerts = !step.alertButtons.empty() || !step.alertTexts.empty();
      for (int button : step.alertButtons) alerts.Answer({button});
      for (bool checked : step.alertChecks) alerts.AnswerDontShow({checked});
      for (const std::string& text : step.alertTexts) alerts.AnswerText({text});
      Files& files = host.files();
      const size_t fileDialogs = files.shownDialogs().size();
      for (size_t f = 0; f < step.fileAnswers.size(); ++f) {
        if (step.fileHighlights[f]) {
          files.HighlightInFileDialog(step.fileAnswers[f]);
        } else {
          files.AnswerFileDialog(step.fileAnswers[f], 1, step.fileOptions[f]);
        }
      }
      const size_t missing = ui.missingTemplates().size();
      // A wait plays nothing; the answers after it go to the palette in front.
      std::string problem;
      if (step.waitMs > 0) {
        WaitRealTime(ui, step.waitMs);
      } else if (step.cancelProgressAt > 0) {
        ui.status().CancelAt(step.cancelProgressAt);
      } else if (step.command != PlayStep::HostCommand::kNone) {
        problem = PlayHostCommand(host, step);
      } else {
        problem = ui.Play(action);
      }
      // Between one thing the user does and the next the host idles: the
      // tasks modules left for after an event run when they are due.
      host.messages().RunPendingTasks();
      // The windows the step opened, as the user first sees them.
      ui.SaveOpenedPictures();
      // An answer the dialog could not take is the action that failed.
      if (ui.missingTemplates().size() > missing && ui.missingOrigins()[missing] >= 0) {
        while (!script.empty()) script.Take();
        throw PlayScriptError(size_t(ui.missingOrigins()[missing]), "dialog",
                              "the user could not do " + ui.missingTemplates()[missing]);
      }
      if (!problem.empty()) throw PlayScriptError(step.index, step.name, problem);
      // Answers that no modal dialog took go to the palette the step brought up.
      if (!script.empty() && !ui.palettes().empty()) ui.AnswerInPalette(ui.palettes().back());
      ui.AnswerInPanels();
      // Panes the step showed or hid take their bands of the document window.
      ui.LayOutDocumentWindow();
      // An alert that said the action (or an answer to what it showed) was
      // not done ends the script there; one that only informed lets it go on.
      if (const std::string refused = RefusalsSince(host, alertsBefore); !refused.empty())
        throw PlayScriptError(step.index, step.name, refused);
      if (!script.empty()) {
        const int64_t first = script.front().origin;
        while (!script.empty()) script.Take();
        if (first < 0) throw PlayScriptError(step.index, step.name, "no dialog took the answers that follow it");
        throw PlayScriptError(size_t(first), "dialog",
                              "no dialog took the answers from here on: action " + std::to_string(step.index) + " (" +
                                  step.name + ") showed none that takes them");
      }
      if (files.shownDialogs().size() - fileDialogs < step.fileAnswers.size())
        throw PlayScriptError(step.index, step.name, "no file dialog took the answers that follow it");
      if (answersAlerts && alerts.pendingAnswers() != 0) {
        alerts.ForgetAnswers();
        throw PlayScriptError(step.index, step.name, "no alert took the answers that follow it");
      }
      if (ui.missingTemplates().size() > missing) {
        const int64_t origin = ui.missingOrigins()[missing];
        throw PlayScriptError(origin >= 0 ? size_t(origin) : step.index, origin >= 0 ? "dialog" : step.name,
                              "the user could not do " + ui.missingTemplates()[missing]);
      }
    } catch (PlayScriptError& e) {
      e.SetAlertsBefore(alertsBefore);
      throw;
    }
  }
  // A press the script never released is let go where it was.
  if (!ui.mouse().empty()) ui.mouse().Play();
}

}  // namespace lm::host
