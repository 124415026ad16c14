// Finding objects by their attributes: the matching of one set of criteria,
// the selecting walk over the current page, the list of sets and the
// Objects tab of the palette that edits them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "find_criteria_rows.h"
#include "find_host.h"
#include "find_ids.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/images.h"
#include "host/undo.h"
#include "platform/gdi.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

// The Objects tab's items.
enum ObjectsItem : int32_t {
  kTypeBox = 1030,
  kTypeChooser = 1031,
  kTypeGrid = 96,  // the grid of the chooser's pop-up
  kFillBox = 1032,
  kFillInk = 1033,
  kPenBox = 1034,
  kPenInk = 1035,
  kStrokeBox = 1036,
  kAddBox = 1051,
  kUseSelectedBox = 1059,
};
constexpr uint32_t kFill = 0x002, kKind = 0x008, kStrokeFlag = 0x004;
// Places of the inks in the fixture's table.
enum FixtureInk : int { kRed = 0, kBlue = 1, kBlack = 2 };

json Color(int r, int g, int b) { return {{"components", {r, g, b, 0}}, {"model", "rgb "}, {"tint", 65535}}; }

// A closed shape of `kind`; ink places are those of the document's table.
json Shape(int kind, json extra = json::object()) {
  json shape = {{"kind", kind},
                {"bounds", {40.0, 40.0, 100.0, 120.0}},
                {"frame", {40.0, 40.0, 100.0, 120.0}},
                {"flags", {"closed"}}};
  shape.update(extra);
  return shape;
}

json Filled(int kind, int fill) { return Shape(kind, {{"fill", fill}}); }

// Text whose one used style is filled with an ink of its own.
json InkedText() {
  json text = Plain("red words");
  text["content"]["styles"][0]["ink"] = Color(65535, 0, 0);
  return text;
}

class FindObjects : public FindHost {
 protected:
  // Pages of layers of objects, with the inks Red, Blue and Black, a
  // 4-point stroke and a stroke of no width.
  void OpenLayers(const std::vector<std::vector<std::vector<json>>>& pages, const std::string& layout = "") {
    json document = Document({{}});
    const json page = document["pages"][0];
    const json layer = page["layers"][0];
    document["pages"] = json::array();
    int named = 0;
    for (const auto& layers : pages) {
      json made = page;
      made["layers"] = json::array();
      for (const auto& objects : layers) {
        json one = layer;
        one["name"] = "Layer " + std::to_string(++named);
        one["objects"] = objects;
        made["layers"].push_back(one);
      }
      document["pages"].push_back(made);
    }
    if (!layout.empty()) document["document"]["layout"] = layout;
    document["inks"] = {{{"color", Color(65535, 0, 0)}, {"name", "Red"}, {"type", "solid"}},
                        {{"color", Color(0, 0, 65535)}, {"name", "Blue"}, {"type", "solid"}},
                        {{"color", Color(0, 0, 0)}, {"name", "Black"}, {"type", "solid"}}};
    document["strokes"] = {
        {{"cap", "round"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 4.0}},
        {{"cap", "round"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 0.0}}};
    Open(document);
  }
  void OpenShapes(const std::vector<std::vector<json>>& pages) {
    std::vector<std::vector<std::vector<json>>> layered;
    for (const auto& objects : pages) layered.push_back({objects});
    OpenLayers(layered);
  }
  InkRef Ink(int place) { return P().GetInkAt(place + 1); }
  FindObjectListHeader& List() {
    return *static_cast<FindObjectListHeader*>(P().GetDocBlockData(P().FindDocBlock(kFndt, 4)));
  }
  FindObjectCriteria& Entry(int index) { return reinterpret_cast<FindObjectCriteria*>(&List() + 1)[index - 1]; }
  // Indexes (from 1) of the selected objects on the first layer of page 1.
  std::vector<int> Selected() {
    std::vector<int> out;
    PageService& pages = *host_.host().services().page;
    const LayerRef layer = pages.GetLayerByIndex(pages.GetCurrentPage(), 1);
    for (int i = 1; i <= pages.GetObjectCount(layer); ++i)
      if (host_.host().services().selection->IsObjectSelected(pages.GetObjectByIndex(layer, i))) out.push_back(i);
    return out;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> out;
    for (const auto& alert : host_.host().alerts().shown()) out.push_back(alert.message);
    return out;
  }
  // Find objects as a performed step: one entry, added to the selection.
  void PerformFind(FindObjectCriteria entry) {
    struct {
      int32_t id;
      void* data;
      int32_t size;
      int32_t context;
    } perform{26334, &entry, int32_t(sizeof entry), 0};
    host_.Send(tool_, TM_ACTION_PERFORM, &perform);
  }
  // The document's list set to these entries, the first current.
  void SetList(const std::vector<FindObjectCriteria>& entries) {
    const DocBlock block = P().FindDocBlock(kFndt, 4);
    ASSERT_NE(block, 0);
    ASSERT_TRUE(P().SetDocBlockSize(block, int32_t(92 + 76 * entries.size())));
    List().count = int32_t(entries.size());
    List().current = 1;
    for (size_t i = 0; i < entries.size(); ++i) Entry(int(i) + 1) = entries[i];
  }
  void PressSelect() {
    User().PressItem(kItemSelect);
    Play();
  }
  void SelectOnly(std::initializer_list<int> indexes) {
    SelectionService& selection = *host_.host().services().selection;
    selection.DeselectAll();
    for (int i : indexes) P().AddToSelection(ObjectAt(1, i));
  }
  // The palette on its Objects tab.
  void OpenObjectsTab() {
    MenuCommand();
    ASSERT_NE(Palette(), nullptr);
    User().SetValue(kItemTabs, 2);
    Play();
  }
};

TEST_F(FindObjects, PaletteFindsRedOvalsOrBluePens) {
  OpenShapes({{Filled(6, kRed), Shape(6, {{"fill", kRed}, {"pen", kBlue}, {"stroke", 0}}), Filled(4, kRed),
               Filled(6, kBlue), Shape(4, {{"fill", kBlack}, {"pen", kBlue}, {"stroke", 0}}),
               Shape(6, {{"fill", kBlack}, {"pen", kBlack}, {"stroke", 0}})}});
  OpenObjectsTab();
  User().PressItem(kFillBox).SetValue(kFillInk, kRed + 1).PressItem(kTypeChooser).ClickCell(kTypeGrid, 8);
  User()
      .PressItem(kItemOptions)
      .PressItem(kItemOr)
      .PressItem(kPenBox)
      .SetValue(kPenInk, kBlue + 1)
      .PressItem(kItemSelect);
  Play();
  EXPECT_EQ(List().count, 2);
  EXPECT_EQ(Entry(1).flags, 0x00Au) << "fill and kind";
  EXPECT_EQ(Entry(1).kind, 6);
  EXPECT_EQ(Entry(2).flags, 0x001u) << "pen";
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 5}));
  EXPECT_TRUE(Alerts().empty());
}

// Marks of special objects, as the document file keeps them in the fields.
json Marked(std::initializer_list<std::pair<uint32_t, int>> fields) {
  json marks = json::object();
  for (auto [selector, value] : fields) marks[std::to_string(selector)] = value;
  return Shape(4, {{"fields", marks}});
}

FindObjectCriteria Criteria(uint32_t flags) {
  FindObjectCriteria entry{};
  entry.kind = 10;
  entry.flags = flags;
  return entry;
}

TEST_F(FindObjects, EachCriterionFindsItsObjects) {
  OpenShapes({{
      Filled(6, kRed),                                            // 1
      Filled(4, kRed),                                            // 2
      InkedText(),                                                // 3: the fourth ink by its style
      Filled(6, kBlue),                                           // 4
      Shape(4),                                                   // 5: no stroke, no ink
      Shape(99, {{"members", {Filled(4, kBlack)}}}),              // 6: a group
      Shape(6, {{"pen", kBlack}, {"stroke", 0}}),                 // 7: stroked
      Marked({{kFieldLayeredObject, 1}}),                         // 8
      Marked({{kFieldLiveEffect, 1}}),                            // 9
      Marked({{kFieldLensObject, 1}, {kFieldLensEffect, 5}}),     // 10: a lens with an effect
      Marked({{kFieldLensObject, 1}}),                            // 11: a plain lens
      Marked({{kFieldLayeredObject, 1}, {kFieldLiveEffect, 1}}),  // 12: layered, but live
  }});
  const ObjectRef second = ObjectAt(1, 2);
  TextObjectInfo info{};
  ASSERT_EQ(P().GetTextObjectInfo(ObjectAt(1, 3), &info), 0);
  const uint32_t textInk = info.styles[0].ink;
  ASSERT_NE(textInk, uint32_t(Ink(kRed)));
  struct Case {
    const char* what;
    FindObjectCriteria entry;
    std::vector<int> found;
  };
  auto with = [](FindObjectCriteria entry, auto change) {
    change(entry);
    return entry;
  };
  const Case cases[] = {
      {"red ovals", with(Criteria(kFill | kKind), [&](auto& e) { e.fillInk = Ink(kRed), e.kind = 6; }), {1}},
      {"red", with(Criteria(kFill), [&](auto& e) { e.fillInk = Ink(kRed); }), {1, 2}},
      {"a text by its style's ink", with(Criteria(kFill), [&](auto& e) { e.fillInk = textInk; }), {3}},
      {"texts", with(Criteria(kKind), [](auto& e) { e.kind = 2; }), {3}},
      {"no stroke, groups never", Criteria(kStrokeFlag), {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}},
      {"layered and not live", Criteria(0x20), {8}},
      {"live effects, lenses with an effect", Criteria(0x40), {9, 10, 12}},
      {"lenses", Criteria(0x80), {10, 11}},
      {"by reference", with(Criteria(0x100), [&](auto& e) { e.objectNumber = uint32_t(second); }), {2}},
      {"an ink that is gone", with(Criteria(kFill), [](auto& e) { e.fillInk = 0x7FFFFF00; }), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.host().services().selection->DeselectAll();
    const size_t alerts = Alerts().size();
    PerformFind(c.entry);
    EXPECT_EQ(Selected(), c.found);
    EXPECT_EQ(Alerts().size(), alerts + (c.found.empty() ? 1 : 0));
  }
  EXPECT_EQ(Alerts().back(), "No object with specified attribute(s) added to selection.");
}

TEST_F(FindObjects, SetsSelectEitherAndAlertOnlyWhenNoneFinds) {
  OpenShapes({{Filled(6, kRed), Filled(4, kRed), Filled(6, kBlue), Filled(4, kBlue)}});
  OpenObjectsTab();
  FindObjectCriteria redOval = Criteria(kFill | kKind), blue = Criteria(kFill), line = Criteria(kKind);
  redOval.fillInk = uint32_t(Ink(kRed));
  redOval.kind = 6;
  blue.fillInk = uint32_t(Ink(kBlue));
  line.kind = 3;
  struct Case {
    const char* what;
    bool adding;
    std::initializer_list<int> before;
    std::vector<FindObjectCriteria> sets;
    std::vector<int> selected;
    const char* alert;  // null: none
  };
  const Case cases[] = {
      {"either set", false, {2}, {redOval, blue}, {1, 3, 4}, nullptr},
      {"neither: a new, empty selection", false, {2}, {line, line}, {}, "No object with specified attribute(s) found."},
      {"added to what was selected", true, {2}, {redOval}, {1, 2}, nullptr},
      {"nothing added", true, {2}, {line}, {2}, "No object with specified attribute(s) added to selection."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs().addToSelection = c.adding ? 1 : 0;
    SetList(c.sets);
    SelectOnly(c.before);
    const size_t alerts = Alerts().size();
    PressSelect();
    EXPECT_EQ(Selected(), c.selected);
    ASSERT_EQ(Alerts().size(), alerts + (c.alert != nullptr ? 1 : 0));
    if (c.alert != nullptr) {
      EXPECT_EQ(Alerts().back(), c.alert);
    }
  }
  SetList({Criteria(0)});
  PressSelect();
  EXPECT_EQ(Alerts().back(), "No attribute specified.");
}

TEST_F(FindObjects, ScopeIsTheCurrentLayerOrTheVisibleOnesOfThePageOnly) {
  OpenLayers({{{Filled(6, kRed)}, {Filled(6, kRed)}}, {{Filled(6, kRed)}}});
  OpenObjectsTab();
  PageService& pages = *host_.host().services().page;
  const PageRef page = pages.GetCurrentPage();
  const LayerRef first = pages.GetLayerByIndex(page, 1), second = pages.GetLayerByIndex(page, 2);
  const ObjectRef lower = pages.GetObjectByIndex(first, 1), upper = pages.GetObjectByIndex(second, 1);
  ASSERT_EQ(pages.SetCurrentLayer(second), 0);
  FindObjectCriteria oval = Criteria(kKind);
  oval.kind = 6;
  SetList({oval});
  SelectionService& selection = *host_.host().services().selection;
  auto found = [&] {
    return std::vector<bool>{selection.IsObjectSelected(lower) != 0, selection.IsObjectSelected(upper) != 0};
  };
  Prefs().allLayers = 0;
  PressSelect();
  EXPECT_EQ(found(), (std::vector<bool>{false, true})) << "the current layer only";
  Prefs().allLayers = 1;
  PressSelect();
  EXPECT_EQ(found(), (std::vector<bool>{true, true}));
  EXPECT_EQ(selection.GetSelectionCount(), 2) << "the second page is never searched";
  ASSERT_EQ(pages.SetLayerVisible(page, first, 0), 0);
  PressSelect();
  EXPECT_EQ(found(), (std::vector<bool>{false, true})) << "a hidden layer is not";
}

TEST_F(FindObjects, ManyObjectsTakeOneWalk) {
  OpenShapes({{Filled(4, kRed), Filled(6, kRed)}});
  // 100,000 more, copies of the two, placed in one step.
  std::vector<ObjectRef> copies;
  for (int i = 0; i < 100000; ++i) copies.push_back(host_.host().documents().Duplicate(ObjectAt(1, 1 + i % 2)));
  PageService& pages = *host_.host().services().page;
  const ObjectPosition top{pages.GetLayerByIndex(pages.GetCurrentPage(), 1), 0, 0};
  ASSERT_EQ(pages.InsertObjectsAt(&top, copies.data(), int32_t(copies.size())), 0);
  OpenObjectsTab();
  FindObjectCriteria oval = Criteria(kKind);
  oval.kind = 6;
  SetList({oval});
  // The matches go into the selection at once: adding them one by one to a
  // selection that checks for doubles would cost the square of their number.
  const auto start = std::chrono::steady_clock::now();
  PressSelect();
  EXPECT_EQ(host_.host().services().selection->GetSelectionCount(), 50001);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

double ItemValue(DialogItem* item) { return item != nullptr ? item->value : -1; }

TEST_F(FindObjects, ObjectsTabEditsTheCurrentSet) {
  OpenShapes({{Filled(6, kRed), Shape(4, {{"fill", kRed}, {"pen", kBlue}, {"stroke", 1}}), Filled(4, kBlue)}});
  OpenObjectsTab();
  // A chosen ink ticks its box.
  User().SetValue(kFillInk, kBlue + 1);
  Play();
  EXPECT_EQ(ItemValue(Item(kFillBox)), 1);
  EXPECT_EQ(Entry(1).flags, kFill);
  EXPECT_EQ(Entry(1).fillInk, uint32_t(Ink(kBlue)));
  // The line cell gives kind 3 and ticks Type.
  User().PressItem(kTypeChooser).ClickCell(kTypeGrid, 10);
  Play();
  EXPECT_EQ(Entry(1).kind, 3);
  EXPECT_EQ(ItemValue(Item(kTypeBox)), 1);
  // The chooser's pop-up closes on the choice; closed without one, it
  // changes nothing. Its tip names it.
  User().PressItem(kTypeChooser).ClickCell(kTypeGrid, 8).AskHelp(kTypeChooser).PressItem(kTypeChooser);
  Play();
  EXPECT_EQ(Entry(1).kind, 6);
  const auto& helps = host_.host().ui().shownHelp();
  ASSERT_FALSE(helps.empty());
  EXPECT_EQ(helps.back().item, kTypeChooser);
  EXPECT_EQ(helps.back().text, "Object Type palette");
  // A set that loses its last criterion goes when others are left, and
  // stays when it is the only one.
  User().PressItem(kItemOptions).PressItem(kItemOr).PressItem(kFillBox);
  Play();
  ASSERT_EQ(List().count, 2);
  User().PressItem(kFillBox);
  Play();
  EXPECT_EQ(List().count, 1) << "the empty second set went";
  EXPECT_EQ(List().current, 1);
  User().PressItem(kTypeBox).PressItem(kFillBox);
  Play();
  EXPECT_EQ(List().count, 1);
  EXPECT_EQ(Entry(1).flags, 0u) << "the only set stays, empty";
  // Clear on the only set changes nothing.
  User().PressItem(kItemClear);
  Play();
  EXPECT_EQ(List().count, 1);
  // Or stops at 25 sets.
  for (int i = 0; i < 30; ++i) User().PressItem(kItemOr);
  Play();
  EXPECT_EQ(List().count, 25);
  EXPECT_EQ(P().GetDocBlockSize(P().FindDocBlock(kFndt, 4)), 92 + 76 * 25);
}

TEST_F(FindObjects, SelectedObjectGivesItsCriteria) {
  OpenShapes({{Filled(6, kRed), Shape(4, {{"fill", kRed}, {"pen", kBlue}, {"stroke", 1}}), Filled(4, kBlue)}});
  OpenObjectsTab();
  auto boxes = [&] {
    std::vector<double> out;
    for (int32_t item : {kTypeBox, kFillBox, kPenBox, kStrokeBox}) out.push_back(ItemValue(Item(item)));
    return out;
  };
  // Nothing, or more than one, selected: the boxes go off.
  for (std::initializer_list<int> selected : {std::initializer_list<int>{}, {1, 3}}) {
    Entry(1).flags = kFill | kKind | 0x001 | kStrokeFlag;
    SelectOnly(selected);
    User().SetValue(kUseSelectedBox, 1);
    Play();
    EXPECT_EQ(boxes(), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Entry(1).flags, 0u);
    User().SetValue(kUseSelectedBox, 0);
    Play();
  }
  // One oval: its kind and fill.
  SelectOnly({1});
  User().SetValue(kUseSelectedBox, 1);
  Play();
  EXPECT_EQ(Entry(1).kind, 6);
  EXPECT_EQ(Entry(1).fillInk, uint32_t(Ink(kRed)));
  EXPECT_EQ(boxes(), (std::vector<double>{1, 1, 0, 0}));
  // While the box stays on, a new selection gives its criteria: a stroke
  // that draws no pen keeps the pen ink there was but gives no stroke.
  Entry(1).penInk = uint32_t(Ink(kBlack));
  SelectOnly({2});
  EXPECT_EQ(Entry(1).kind, 4);
  EXPECT_EQ(Entry(1).penInk, uint32_t(Ink(kBlack)));
  EXPECT_EQ(Entry(1).stroke, 0u);
  EXPECT_EQ(boxes(), (std::vector<double>{1, 1, 0, 0}));
  // An image gives the paint object's cell and kind, and no inks.
  lm::host::Host& host = host_.host();
  lm::host::Documents& documents = host.documents();
  const ObjectRef image = host.procs().NewObject();
  host.procs().MakeObjectOfKind(lm::kObjectPaint, image);
  ASSERT_EQ(documents.Place(image, documents.TargetLayer()->ref, 0), 0);
  lm::ImageDoc* pixels = nullptr;
  ASSERT_EQ(host.services().imageDoc->NewImageDoc(lm::kModeRGB, 8, 8, &pixels), 0);
  host.images().SetPaintImage(image, pixels);
  host.services().selection->DeselectAll();
  P().AddToSelection(image);
  EXPECT_EQ(Entry(1).kind, 52);
  EXPECT_EQ(List().currentCell, 2);
  EXPECT_EQ(Entry(1).fillInk, 0u);
  EXPECT_EQ(Entry(1).penInk, 0u);
  EXPECT_EQ(boxes(), (std::vector<double>{1, 0, 0, 0}));
}

TEST_F(FindObjects, NextPageOfASlideDocumentNamesItsUndoStep) {
  OpenLayers({{{Filled(6, kRed)}}, {{Filled(6, kBlue)}}}, "slides");
  OpenObjectsTab();
  PageService& pages = *host_.host().services().page;
  User().PressItem(kItemNextPage);
  Play();
  EXPECT_EQ(pages.GetCurrentPage(), pages.GetPageByIndex(2));
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Next Slide");
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(pages.GetCurrentPage(), pages.GetPageByIndex(1)) << "undo goes back";
  EXPECT_TRUE(Enabled(kItemNextPage)) << "and a page follows again";
  User().PressItem(kItemNextPage).PressItem(kItemNextPage);
  Play();
  EXPECT_EQ(pages.GetCurrentPage(), pages.GetPageByIndex(2)) << "the last page stays";
}

// A set with only a stroke shows the stroke's sample across the row's lower
// part, as thick as the stroke, and nothing in the slots above it.
TEST_F(FindObjects, StrokeOnlyRowShowsItsSampleBelowTheSlots) {
  OpenShapes({{Filled(6, kRed)}});
  StrokeRecord stroke{};
  stroke.width = stroke.height = 4 << 16;
  FindObjectCriteria entry{};
  entry.flags = kStrokeFlag;
  entry.stroke = uint32_t(P().AddStroke(&stroke));
  ASSERT_NE(entry.stroke, 0u);
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 180;
  info.bmiHeader.biHeight = -44;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  platform::HBITMAP target = platform::CreateDIBSection(dc, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  const platform::HGDIOBJ before = platform::SelectObject(dc, target);
  const platform::RECT all{0, 0, 180, 44};
  platform::FillRect(dc, &all, platform::HBRUSH(platform::GetStockObject(platform::WHITE_BRUSH)));
  // Drawn as the module draws, with the host's procedures of the message.
  HostProcs* const outside = ModuleHostProcs;
  ModuleHostProcs = &host_.host().procs();
  DrawCriteriaEntry(dc, Rect16{0, 0, 44, 180}, entry);
  ModuleHostProcs = outside;
  int top = 44, bottom = -1, left = 180, right = -1;
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 180; ++x) {
      if (platform::GetPixel(dc, x, y) == platform::RGB(255, 255, 255)) continue;
      top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    }
  }
  // Across the middle of the part below the slots (from 30 pixels down).
  EXPECT_GE(top, 30);
  EXPECT_NEAR((top + bottom) / 2.0, 37.0, 1.0);
  EXPECT_EQ(bottom - top + 1, 4);
  EXPECT_LE(left, 10);
  EXPECT_GE(right, 169);
  platform::SelectObject(dc, before);
  platform::DeleteObject(target);
  platform::DeleteDC(dc);
}

TEST_F(FindObjects, ADamagedListIsReplacedByOneDefaultSet) {
  OpenShapes({{Filled(6, kRed)}});
  struct Case {
    const char* what;
    void (*damage)(FindObjectListHeader& list, FindObjectCriteria& first);
  } cases[] = {
      {"count 0", [](FindObjectListHeader& list, FindObjectCriteria&) { list.count = 0; }},
      {"count 26", [](FindObjectListHeader& list, FindObjectCriteria&) { list.count = 26; }},
      {"a name without its end", [](FindObjectListHeader&, FindObjectCriteria& e) { std::memset(e.name, 'x', 40); }},
      {"a kind of no cell", [](FindObjectListHeader&, FindObjectCriteria& e) { e.kind = 42; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry(1).flags = kFill;
    c.damage(List(), Entry(1));
    const size_t alerts = Alerts().size();
    host_.host().messages().Broadcast(0x2C000015, nullptr);  // the document is forgotten, then shown again
    host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
    ASSERT_EQ(Alerts().size(), alerts + 1);
    EXPECT_EQ(Alerts().back(), "The object criteria kept in this document were damaged; they are reset.");
    EXPECT_EQ(List().count, 1);
    EXPECT_EQ(Entry(1).flags, 0u);
    EXPECT_EQ(Entry(1).kind, 10);
  }
}

}  // namespace
}  // namespace lm::find
