// Finding objects by their attributes: the matching of one set of criteria,
// the selecting walk over the current page, the list of sets and the
// Objects tab of the palette that edits them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "find_host.h"
#include "find_ids.h"
#include "host/alerts.h"
#include "sdk/services/selection_service.h"

namespace lm::find {
namespace {

// The Objects tab's items.
enum ObjectsItem : int32_t {
  kTypeBox = 1030,
  kTypeChooser = 1031,
  kFillBox = 1032,
  kFillInk = 1033,
  kPenBox = 1034,
  kPenInk = 1035,
  kStrokeBox = 1036,
  kAddBox = 1051,
  kUseSelectedBox = 1059,
};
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

// Text whose one used style is filled with ink `fill`.
[[maybe_unused]] json InkedText(int fill) {
  json text = Plain("red words");
  text["content"]["styles"][0]["ink"] = fill;
  return text;
}

class FindObjects : public FindHost {
 protected:
  // Pages of objects, each page with the layers given (a list of object
  // lists), with the inks Red, Blue and Black and one 4-point stroke.
  void OpenShapes(const std::vector<std::vector<json>>& pageLayers) {
    json document = Document({{}});
    json page = document["pages"][0];
    json layer = page["layers"][0];
    document["pages"] = json::array();
    for (const auto& objects : pageLayers) {
      page["layers"] = json::array();
      layer["objects"] = objects;
      page["layers"].push_back(layer);
      document["pages"].push_back(page);
    }
    document["inks"] = {{{"color", Color(65535, 0, 0)}, {"name", "Red"}, {"type", "solid"}},
                        {{"color", Color(0, 0, 65535)}, {"name", "Blue"}, {"type", "solid"}},
                        {{"color", Color(0, 0, 0)}, {"name", "Black"}, {"type", "solid"}}};
    document["strokes"] = {
        {{"cap", "round"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 4.0}}};
    Open(document);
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
  User().PressItem(kFillBox).SetValue(kFillInk, kRed + 1).SetValue(kTypeChooser, 8);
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

}  // namespace
}  // namespace lm::find
