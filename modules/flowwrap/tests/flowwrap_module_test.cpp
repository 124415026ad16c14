// The text utilities as the host sees them: what TM_INIT registers, the
// codes that answer 0 and change nothing, the end of the module's tool data,
// the wrap a host request removes, and the partner that follows a wrapped
// object when it moves alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/ui.h"
#include "later_parts.h"
#include "sdk/filter_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_tool_messages.h"
#include "wrap_records.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

lm::Fixed F(double points) { return lm::DoubleToFixed(points); }

class TextUtilitiesModule : public testing::Test {
 protected:
  ~TextUtilitiesModule() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  void Start(bool doubleByte, const std::function<void(lm::HostProcs&)>& before = {}) {
    owned_.reset();
    owned_ = std::make_unique<lm::testing::ModuleHost>();
    owned_->host().globals().doubleByteText = doubleByte ? 1 : 0;
    if (before) before(owned_->host().procs());
    owned_->Start({"flowwrap"});
    lm::ModuleHostProcs = &owned_->host().procs();
    lm::ModuleHostGlobals = &owned_->host().globals();
    tool_ = owned_->tools().Find(kTextUtilitiesCode);
    ASSERT_GE(tool_, 0);
  }
  lm::ToolRecord* Record() { return owned_->host().procs().GetToolRecord(tool_); }
  std::vector<int32_t> ToolIcons() {
    std::vector<int32_t> icons;
    for (const auto& tool : owned_->host().ui().tools()) {
      if (tool->data.ownerTool != tool_) continue;
      EXPECT_EQ(tool->data.group, kTextToolGroup);
      EXPECT_EQ(tool->data.kind, lm::kObjectText);
      icons.push_back(tool->icon);
    }
    return icons;
  }
  const lm::host::HostMenu* HostMenu(int32_t id) {
    for (const lm::host::HostMenu& menu : owned_->host().ui().hostMenus()) {
      if (menu.id == id) return &menu;
    }
    return nullptr;
  }
  std::string Saved() { return lm::host::SaveDocumentText(owned_->host(), owned_->host().documents().currentRef()); }
  lm::ObjectRef At(int index) {
    return lm::host::ObjectAtPath(owned_->host(), "/pages/0/layers/0/objects/" + std::to_string(index));
  }

  std::unique_ptr<lm::testing::ModuleHost> owned_ = std::make_unique<lm::testing::ModuleHost>();
  int16_t tool_ = -1;
};

TEST_F(TextUtilitiesModule, StartRegistersTheToolsTheWrapMenuAndTheFlowBarsCommand) {
  for (bool doubleByte : {false, true}) {
    Start(doubleByte);
    const std::vector<int32_t> expected = doubleByte ? std::vector<int32_t>{2000, 1998, 2001, 2004, 2013, 2014, 2015}
                                                     : std::vector<int32_t>{2000, 2001, 2004, 2013, 2014, 2015};
    EXPECT_EQ(ToolIcons(), expected) << doubleByte;
  }
  const lm::host::HostMenu* text = HostMenu(kHostTextMenu);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->items.size(), 1u);
  const lm::MenuNode* menu = text->items[0];
  ASSERT_EQ(menu->items.size(), 3u);
  EXPECT_EQ(menu->items[0]->text, "%P");
  EXPECT_EQ(menu->items[0]->number, kMenuPlaceholderItem);
  const lm::MenuNode* wrap = menu->items[1];
  EXPECT_EQ(wrap->text, "Wrap");
  std::vector<std::pair<std::string, int32_t>> items;
  for (const lm::MenuNode* item : wrap->items) {
    EXPECT_EQ(item->owner, item->command ? kTextUtilitiesCode : item->owner);
    items.emplace_back(item->text, item->command ? item->number : -1);
  }
  EXPECT_EQ(items, (std::vector<std::pair<std::string, int32_t>>{{"Inside Shape", 1},
                                                                 {"Repel", 2},
                                                                 {"Repel Options...", 9},
                                                                 {"-", -1},
                                                                 {"Slant Margin", 3},
                                                                 {"-", -1},
                                                                 {"Remove Wrap", 4}}));
  const lm::MenuNode* cases = menu->items[2];
  EXPECT_EQ(cases->text, "Change Case");
  ASSERT_EQ(cases->items.size(), 2u);
  EXPECT_EQ(cases->items[0]->text, "Upper Case");
  EXPECT_EQ(cases->items[0]->number, 6);
  EXPECT_EQ(cases->items[1]->text, "Lower Case");
  EXPECT_EQ(cases->items[1]->number, 7);
  const lm::host::HostMenu* view = HostMenu(kHostViewMenu);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->items.size(), 1u);
  EXPECT_EQ(view->items[0]->text, "Hide Text Flow Bars") << "the markers show while no preference says otherwise";
  EXPECT_EQ(view->items[0]->number, kCmdFlowBars);
  EXPECT_EQ(view->items[0]->hostCommand, kFlowBarsHostCommand);
  EXPECT_NE(Record()->toolData, 0u) << "the flow-marker listener's handle is in the table";
}

// The host asks a tool for its name with a buffer of some size: a name that
// does not fit with its terminating zero leaves an empty text, never the
// bytes the buffer held before.
TEST_F(TextUtilitiesModule, AToolNameIsGivenWhenItFitsAndAnEmptyTextWhenNot) {
  Start(false);
  const lm::PaletteTool* unlink = owned_->host().ui().FindTool(kTextUnlinkToolCode);
  ASSERT_NE(unlink, nullptr);
  const std::string name = "Text Unlink tool";
  struct Case {
    int32_t size;
    std::string text;
    uint8_t given;
  };
  for (const Case& c : {Case{int32_t(name.size()) + 1, name, 1}, Case{int32_t(name.size()), "", 0}, Case{4, "", 0}}) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    lm::ToolNameRecord record{buffer, c.size, 0};
    EXPECT_EQ(unlink->proc(const_cast<lm::PaletteTool*>(unlink), lm::TM_TOOL_GET_NAME, &record), 1) << c.size;
    EXPECT_EQ(std::string(buffer), c.text) << c.size;
    EXPECT_EQ(record.given, c.given) << c.size;
  }
}

TEST_F(TextUtilitiesModule, HiddenFlowBarsOfferToShowThem) {
  Start(false, [](lm::HostProcs& p) {
    const lm::PrefBlock block = p.NewPrefBlock(kTextUtilitiesCode, kFlowMarkerPrefBlock);
    ASSERT_NE(p.SetPrefBlockSize(block, 1), 0);
    *static_cast<int8_t*>(p.GetPrefBlockData(block)) = 0;
  });
  const lm::host::HostMenu* view = HostMenu(kHostViewMenu);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->items.size(), 1u);
  EXPECT_EQ(view->items[0]->text, "Show Text Flow Bars");
}

TEST_F(TextUtilitiesModule, CodesWithNothingToDoAnswerZeroAndChangeNothing) {
  Start(false);
  lm::host::LoadDocumentText(owned_->host(), ChainDocument({{"alpha beta gamma", 72, 45}, {"delta", 200, 45}}).dump());
  const std::string before = Saved();
  const uintptr_t table = Record()->toolData;
  void* one = owned_->host().procs().AllocMemBlock(sizeof(lm::ObjectRef), lm::kMemFlagsZeroedTracked);
  *static_cast<lm::ObjectRef*>(one) = At(0);
  lm::WrapObjectsRequest wrapOne{0, 0, one};
  struct Case {
    const char* name;
    uint32_t code;
    void* data;
    uintptr_t data2;
  };
  const Case cases[] = {
      {"an unknown code", 9999, nullptr, 0},
      {"an object notice of another kind", lm::TM_OBJECT_NOTIFY, reinterpret_cast<void*>(intptr_t(5)),
       uintptr_t(At(0))},
      {"a text without a wrap to remove", lm::TM_WRAP_OBJECTS, &wrapOne, 0},
      {"a wrap request without objects", lm::TM_WRAP_OBJECTS, nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(owned_->Send(tool_, c.code, c.data, c.data2), 0) << c.name;
    EXPECT_EQ(Record()->toolData, table) << c.name;
    EXPECT_EQ(Saved(), before) << c.name;
    EXPECT_EQ(owned_->host().text().editObject(), lm::kNoObject) << c.name;
  }
  owned_->host().procs().FreeMemBlock(one);
}

TEST_F(TextUtilitiesModule, QuitFreesTheTableOfHandles) {
  Start(false);
  ASSERT_NE(Record()->toolData, 0u);
  owned_->Send(tool_, lm::TM_QUIT);
  EXPECT_EQ(Record()->toolData, 0u);
  owned_->Send(tool_, lm::TM_QUIT);
  EXPECT_EQ(Record()->toolData, 0u);
}

TEST_F(TextUtilitiesModule, RemovingTheWrapOfALinkedTextKeepsItsLinkData) {
  Start(false);
  json document = ChainDocument({{"alpha beta gamma delta", 72, 45}, {"epsilon", 200, 45}});
  json& shape = document["pages"][0]["layers"][0]["objects"][0]["content"]["shape"];
  shape["kind"] = lm::kShapeWrap | lm::kShapeLinked;
  shape["bandHeight"] = 5;
  shape["bands"] = json::array({{{"left", 0}, {"width", 150}}, {{"left", 20}, {"width", 120}}});
  lm::host::LoadDocumentText(owned_->host(), document.dump());
  const lm::ObjectRef first = At(0), second = At(1);
  void* one = owned_->host().procs().AllocMemBlock(sizeof(lm::ObjectRef), lm::kMemFlagsZeroedTracked);
  *static_cast<lm::ObjectRef*>(one) = first;
  lm::WrapObjectsRequest request{0, 0, one};
  EXPECT_EQ(owned_->Send(tool_, lm::TM_WRAP_OBJECTS, &request), 0);
  owned_->host().procs().FreeMemBlock(one);
  const std::vector<std::byte>& block = owned_->host().documents().FindObject(first)->extras().text.shapeBlock;
  ASSERT_EQ(block.size(), lm::kLinkOnlyShapeBlockSize);
  lm::TextShapeHeader header;
  std::memcpy(&header, block.data(), sizeof header);
  EXPECT_EQ(header.kind, lm::kShapeLinked);
  lm::TextLinkData link;
  std::memcpy(&link, block.data() + sizeof header, sizeof link);
  EXPECT_EQ(link.capacity, 45);
  EXPECT_EQ(link.previous, 0);
  EXPECT_EQ(link.next, second);
  EXPECT_EQ(link.self, first);
  EXPECT_EQ(owned_->host().text().editObject(), lm::kNoObject);
}

// A text and a shape under one wrap attachment; the shape, or the group that
// holds it, is the partner.
class WrappedPair : public TextUtilitiesModule {
 protected:
  void SetUp() override {
    Start(false);
    json document = ChainDocument({{"wrapped text", 72, 45}});
    json& objects = document["pages"][0]["layers"][0]["objects"];
    objects[0]["content"].erase("shape");
    objects[0]["content"]["flags"] = 0;
    const json rect = {{"kind", 4},
                       {"frame", {300, 72, 340, 172}},
                       {"bounds", {300, 72, 340, 172}},
                       {"flags", {"closed"}},
                       {"fill", 0}};
    objects.push_back(rect);
    json grouped = rect;
    grouped["frame"] = grouped["bounds"] = {400, 72, 440, 172};
    objects.push_back(
        {{"kind", 99}, {"frame", {400, 72, 440, 172}}, {"bounds", {400, 72, 440, 172}}, {"members", {grouped}}});
    document["strokes"] = json::array();
    lm::host::LoadDocumentText(owned_->host(), document.dump());
  }
  // A wrap of the text around `partner`.
  void Wrap(lm::ObjectRef partner) {
    lm::HostProcs& p = owned_->host().procs();
    void* data = p.AllocMemBlock(WrapRecordSize(2), lm::kMemFlagsZeroedTracked);
    // A fresh host block, sized for the record above.
    auto* record = static_cast<WrapRecord*>(data);
    record->memberCount = 2;
    record->mode = 1;
    WrapMembers(record)[0] = At(0);
    WrapMembers(record)[1] = partner;
    WrapActive(record)[0] = WrapActive(record)[1] = 1;
    const lm::ObjectRef members[] = {At(0), partner};
    ASSERT_GT(p.NewAttachment(2, members, kTextUtilitiesCode, kWrapInsideEvents, data, kWrapAttachmentKey), 0);
    p.FreeMemBlock(data);
  }
  lm::Fixed TopOf(lm::ObjectRef object) { return owned_->host().documents().FindObject(object)->header.bounds.top; }
  void Select(std::initializer_list<lm::ObjectRef> objects) {
    owned_->host().documents().ClearSelection();
    for (lm::ObjectRef object : objects) ASSERT_EQ(owned_->host().documents().Select(object), 0);
  }
};

TEST_F(WrappedPair, APartnerFollowsAMoveItIsNotPartOfOnce) {
  struct Case {
    const char* name;
    bool grouped;
    bool bothSelected;
    bool byItself;  // the text moved as an object, not as the selection
  };
  for (const Case& c :
       {Case{"the text alone", false, false, false}, Case{"the text by itself", false, false, true},
        Case{"both selected", false, true, false}, Case{"the partner in a group", true, false, false}}) {
    SetUp();
    const lm::ObjectRef group = At(2);
    const lm::ObjectRef partner = c.grouped ? owned_->host().documents().FindObject(group)->members[0] : At(1);
    const lm::ObjectRef follower = c.grouped ? group : partner;
    Wrap(partner);
    const lm::Fixed text = TopOf(At(0)), other = TopOf(follower);
    if (c.bothSelected) {
      Select({At(0), partner});
    } else {
      Select({At(0)});
    }
    ASSERT_EQ(owned_->host().procs().OffsetObject(c.byItself ? At(0) : 1, F(5), F(10)), 0) << c.name;
    EXPECT_EQ(TopOf(At(0)) - text, F(10)) << c.name;
    EXPECT_EQ(TopOf(follower) - other, F(10)) << c.name << ": by the same offset, once";
  }
}

TEST_F(WrappedPair, MovingThePartnerAloneMovesNothingElse) {
  Wrap(At(1));
  const lm::Fixed text = TopOf(At(0)), partner = TopOf(At(1));
  Select({At(1)});
  ASSERT_EQ(owned_->host().procs().OffsetObject(1, F(5), F(10)), 0);
  EXPECT_EQ(TopOf(At(0)), text);
  EXPECT_EQ(TopOf(At(1)) - partner, F(10));
}

}  // namespace

// Wrap commands whose behaviour is not carried yet tell the user so when
// chosen, and the host hears "not available", never success.
TEST_F(TextUtilitiesModule, UnbuiltWrapCommandsAnswerNotAvailable) {
  Start(false);
  const lm::MenuNode* wrap = HostMenu(kHostTextMenu)->items[0]->items[1];
  lm::MenuNode* slant = nullptr;
  for (lm::MenuNode* item : wrap->items) {
    if (item->text.find("Slant") != std::string::npos) slant = item;
  }
  ASSERT_NE(slant, nullptr);
  // Slant Margin is built: it asks to go ahead (nothing is selected, so
  // nothing more happens); a command the module does not carry says so.
  EXPECT_EQ(lm::flowwrap::RunCommand(3, slant), 0);
  EXPECT_NE(owned_->host().alerts().shown().back().message.find("Do you want to"), std::string::npos)
      << owned_->host().alerts().shown().back().message;
  EXPECT_EQ(lm::flowwrap::RunCommand(77, slant), lm::kFilterNotAvailable);
  EXPECT_NE(owned_->host().alerts().shown().back().message.find("is not available yet"), std::string::npos)
      << owned_->host().alerts().shown().back().message;
}
