// The specsheet module loaded into a stand-in host, with a one-page
// document of the objects a test lists and the Object Specs palette at hand.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "kind_panels.h"
#include "sdk/services/document_service.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {

using nlohmann::json;

constexpr uint32_t kObjM = 0x4F626A4D;

inline json Box(int kind, double top, double left, double bottom, double right) {
  json rect = {top, left, bottom, right};
  return {{"kind", kind}, {"bounds", rect}, {"frame", rect}};
}
inline json Line(double startH, double startV, double endH, double endV) {
  json rect = {std::min(startV, endV), std::min(startH, endH), std::max(startV, endV), std::max(startH, endH)};
  return {{"kind", 3}, {"bounds", rect}, {"frame", rect}, {"points", {{startH, startV}, {endH, endV}}}};
}

// A document of `pages` pages of 400 by 400 side by side, `objects` on the
// first layer of page `current` (from 0).
inline json Document(const std::vector<json>& objects, int pages = 1, int facing = 0, int current = 0) {
  json list = json::array();
  for (int i = 0; i < pages; ++i) {
    json layer = {{"name", "Layer 1"},      {"visible", true},
                  {"printable", true},      {"locked", false},
                  {"grayed", false},        {"hasColor", false},
                  {"whiteFill", false},     {"protected", false},
                  {"restricted", false},    {"special", false},
                  {"shared", false},        {"notEditable", false},
                  {"notExportable", false}, {"objects", i == current ? json(objects) : json::array()}};
    list.push_back({{"name", ""},
                    {"master", 0},
                    {"type", 0},
                    {"value", 0},
                    {"rect", {0, 400 * i, 400, 400 * (i + 1)}},
                    {"layers", {layer}}});
  }
  json settings = {{"kind", "illustration"},
                   {"layout", "sheets"},
                   {"units", "points"},
                   {"pageSize", {400, 400}},
                   {"facingPages", facing},
                   {"margins", {0, 0, 0, 0}},
                   {"animation", 0},
                   {"color", {{"model", "rgb "}, {"components", {65535, 65535, 65535, 0}}, {"tint", 65535}}},
                   {"currentPage", current}};
  return {{"format", "lumaro-document"}, {"version", 2}, {"document", settings}, {"inks", json::array()},
          {"strokes", json::array()},    {"pages", list}};
}

class SpecsHost : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"specsheet"});
    tool_ = host_.tools().Find(kObjM);
    ASSERT_GE(tool_, 0);
  }
  HostProcs& P() { return host_.host().procs(); }
  host::Documents& Docs() { return host_.host().documents(); }

  void Open(const json& document) {
    const auto path = folder_ / "doc.json";
    ASSERT_TRUE(lm::testing::WriteFile(path, document.dump()));
    ASSERT_NE(lm::host::LoadDocumentFile(host_.host(), path), 0);
    host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  }
  // Compass angles (angleMode 0) or the plain ones.
  void SetCompass(bool compass) {
    DocumentSettings settings{};
    DocumentService& document = *host_.host().services().document;
    ASSERT_EQ(document.GetDocumentSettings(&settings), 0);
    settings.angleMode = compass ? 0 : 1;
    ASSERT_EQ(document.SetDocumentSettings(&settings), 0);
  }
  ObjectRef At(int index, int page = 0) {
    return host::ObjectAtPath(host_.host(),
                              "/pages/" + std::to_string(page) + "/layers/0/objects/" + std::to_string(index));
  }
  // The user selects the objects; the palette hears of it.
  void Select(std::initializer_list<ObjectRef> objects) {
    Docs().ClearSelection();
    for (ObjectRef object : objects) Docs().Select(object);
    host_.host().messages().Broadcast(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  }
  void MenuCommand() {
    MenuCommandRecord record{nullptr, 4};
    host_.Send(tool_, TM_MENU_COMMAND, &record);
  }
  DialogWindow* Palette() {
    for (DialogWindow* palette : host_.host().ui().palettes())
      if (palette->paletteOwner == kObjM) return palette;
    return nullptr;
  }
  DialogItem* Item(int32_t id) {
    DialogWindow* frame = Palette();
    if (frame == nullptr) return nullptr;
    if (DialogItem* item = frame->Item(id)) return item;
    for (DialogWindow* pane : frame->children)
      if (DialogItem* item = pane->Item(id)) return item;
    return nullptr;
  }
  bool Enabled(int32_t id) { return Item(id) != nullptr && Item(id)->enabled; }
  bool Shown(int32_t id) { return Item(id) != nullptr && Item(id)->visible; }
  double Value(int32_t id) { return Item(id) != nullptr ? Item(id)->value : -1e9; }
  std::string TextOf(int32_t id) { return Item(id) != nullptr ? Item(id)->text : "(no item)"; }

  // The user's actions, played in the palette.
  host::UserScript& User() { return host_.host().ui().script(); }
  void Play() { host_.host().ui().AnswerInPalette(Palette()); }
  void Type(int32_t item, double value) {
    User().SetValue(item, value);
    Play();
  }
  void Press(int32_t item) {
    User().PressItem(item);
    Play();
  }
  // The kind button pressed and `kind`'s picture chosen in the new-object
  // panel, or in the conversion panel.
  void PickNew(int16_t kind) { PickIn(kKindPanelList, kind, &CreateChoiceToKind); }
  void PickConversion(int16_t kind) { PickIn(kConvertPanelList, kind, &ConvertChoiceToKind); }
  void PickIn(int16_t list, int16_t kind, int16_t (*kindOf)(int32_t)) {
    int32_t row = 1;
    while (kindOf(row) != 0 && kindOf(row) != kind) ++row;
    ASSERT_NE(kindOf(row), 0) << "no picture of kind " << kind << " in panel " << list;
    User().PressItem(kItemKind).ClickRow(list, row);
    Play();
  }
  const FixedRect& Frame(ObjectRef object) { return Docs().FindObject(object)->header.frame; }
  int Kind(ObjectRef object) { return Docs().FindObject(object)->kind(); }

  lm::testing::TempFolder folder_;
  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

inline FixedRect Points(double top, double left, double bottom, double right) {
  return FixedRect{DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
}

}  // namespace lm::specsheet
