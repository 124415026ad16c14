// The layout steps' descriptors: what each flag class writes, that a
// descriptor it cannot take whole leaves the action as it was, and the
// replay and perform messages' rules on ids and data sizes.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "grid_guide_actions.h"
#include "host/undo.h"
#include "layer_actions.h"
#include "layer_list_actions.h"
#include "layout_actions.h"
#include "layout_go_to.h"
#include "layout_insert.h"
#include "move_copy_actions.h"
#include "object_visibility_action.h"
#include "page_options.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "sdk/services/selection_service.h"
#include "sheetdeck_fixture.h"
#include "structure_actions.h"

namespace lm::sheetdeck::testing {
namespace {

struct Item {
  uint32_t key;
  uint32_t type;
  int32_t value;
  bool operator==(const Item&) const = default;
};

ActionService& Actions() { return *Services().action; }

ActionDescriptor* Descriptor(const std::vector<Item>& items) {
  ActionWriter* writer = Actions().NewWriter();
  for (const Item& item : items) {
    if (item.type == kTypeInteger) Actions().PutInteger(writer, item.key, item.value);
    if (item.type == kTypeBoolean) Actions().PutBoolean(writer, item.key, uint8_t(item.value));
  }
  ActionDescriptor* descriptor = nullptr;
  Actions().CloseWriter(0, writer, &descriptor);
  return descriptor;
}

std::vector<Item> ItemsOf(ActionDescriptor* descriptor) {
  std::vector<Item> items;
  ActionReader* reader = Actions().OpenReader(descriptor, nullptr);
  uint32_t key = 0, type = 0;
  while (reader != nullptr && Actions().GetNextKey(reader, &key, &type) != 0) {
    Item item{key, type, -1};
    if (type == kTypeInteger) Actions().ReadInteger(reader, &item.value);
    if (type == kTypeBoolean) {
      uint8_t flag = 0;
      Actions().ReadBoolean(reader, &flag);
      item.value = flag;
    }
    items.push_back(item);
  }
  if (reader != nullptr) Actions().CloseReader(0, reader);
  return items;
}

struct FlagCase {
  uint32_t id;
  uint32_t key;
  int32_t byDefault;
};
constexpr FlagCase kFlagCases[] = {
    {kSetLayerLockActionId, 29802, 0},          {kSetPageLockActionId, 29803, 0},
    {kSetLayerPrintabilityActionId, 29804, 1},  {kSetPagePrintabilityActionId, 29805, 1},
    {kSetLayerColorOverrideActionId, 29806, 0},
};

class ActionsTest : public SheetdeckTest {
 protected:
  ActionsTest() { LoadSample(); }
};

TEST_F(ActionsTest, EachFlagClassWritesTheStandardItemThenItsFlagAndReadsItBack) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FlagAction(c.id).value, c.byDefault);
    FlagAction written(c.id, 1 - c.byDefault);
    ActionDescriptor* descriptor = nullptr;
    ASSERT_EQ(written.WriteParameters(&descriptor), 0);
    EXPECT_EQ(ItemsOf(descriptor), (std::vector<Item>{{kKeyStandard, kTypeInteger, kStandardValue},
                                                      {c.key, kTypeBoolean, 1 - c.byDefault}}));
    FlagAction read(c.id);
    EXPECT_EQ(read.ReadParameters(descriptor), 0);
    EXPECT_EQ(read.value, 1 - c.byDefault);
    Actions().DisposeDescriptor(descriptor);
  }
}

TEST_F(ActionsTest, ADescriptorNotTakenWholeLeavesTheFlagAsItWas) {
  const uint32_t key = 29803;  // the page lock's
  const std::vector<std::vector<Item>> refused = {
      {{key, kTypeBoolean, 1}, {kKeyStandard, kTypeInteger, kStandardValue}},  // standard item not first
      {{kKeyStandard, kTypeInteger, kStandardValue}},                          // the flag missing
      {{kKeyStandard, kTypeInteger, kStandardValue}, {key, kTypeBoolean, 1}, {29899, kTypeBoolean, 1}},
      {{kKeyStandard, kTypeInteger, kStandardValue}, {key, kTypeInteger, 1}},    // the flag of another type
      {{kKeyStandard, kTypeInteger, kStandardValue}, {29802, kTypeBoolean, 1}},  // another class's key
  };
  for (size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(i);
    FlagAction action(kSetPageLockActionId, 0);
    ActionDescriptor* descriptor = Descriptor(refused[i]);
    EXPECT_EQ(action.ReadParameters(descriptor), -1);
    EXPECT_EQ(action.value, 0);
    Actions().DisposeDescriptor(descriptor);
  }
  FlagAction action(kSetPageLockActionId, 1);
  EXPECT_EQ(action.ReadParameters(nullptr), 0) << "no reader: the fields stay";
  EXPECT_EQ(action.value, 1);
}

TEST_F(ActionsTest, PlayAnswersForTheModulesIdsOnlyAndPerformTakesOnlyTheClassesSize) {
  ActionDescriptor* descriptor = Descriptor({{kKeyStandard, kTypeInteger, kStandardValue}, {29803, kTypeBoolean, 1}});
  const PageRef current = pages().GetCurrentPage();
  for (uint32_t id : {26348u, 26384u}) {
    ActionPlayRecord play{4, id, &descriptor, 0};
    EXPECT_EQ(host_.Send(tool_, TM_ACTION_PLAY, &play), 1);
    EXPECT_EQ(play.result, -1) << id;
  }
  EXPECT_FALSE(AreAllLayersLocked(current));
  ActionPlayRecord play{4, kSetPageLockActionId, &descriptor, 99};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, 0);
  EXPECT_TRUE(AreAllLayersLocked(current)) << "the replayed step locks the current page";
  Actions().DisposeDescriptor(descriptor);

  int32_t data[2] = {0, 0};
  ActionPerformRecord wrongSize{kSetPageLockActionId, data, sizeof data, kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &wrongSize), 1);
  ActionPerformRecord notFromData{kGoToNextItemActionId, data, sizeof(int32_t), kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &notFromData), 1);
  ActionPerformRecord noData{kSetPageLockActionId, nullptr, sizeof(int32_t), kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &noData), 1);
  EXPECT_TRUE(AreAllLayersLocked(current));
  EXPECT_EQ(pages().GetCurrentPage(), current);
  ActionPerformRecord unlock{kSetPageLockActionId, data, sizeof(int32_t), kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &unlock), 1);
  EXPECT_FALSE(AreAllLayersLocked(current));
}

TEST_F(ActionsTest, LayerPrintabilityCannotRunOnALockedCurrentLayer) {
  const LayerRef layer = pages().GetCurrentLayer();
  ASSERT_EQ(pages().GetLayerLocked(layer), 0);
  const int32_t printable = pages().GetLayerPrintable(pages().GetCurrentPage(), layer);
  FlagAction flip(kSetLayerPrintabilityActionId, printable != 0 ? 0 : 1);
  pages().ChangeLayerLocked(layer, 1);
  EXPECT_EQ(flip.CanRun(), 0);
  pages().ChangeLayerLocked(layer, 0);
  EXPECT_EQ(flip.CanRun(), 1);
  EXPECT_EQ(flip.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(pages().GetLayerPrintable(pages().GetCurrentPage(), layer), printable != 0 ? 0 : 1);
}

TEST_F(ActionsTest, AColorOverrideStepGivesTheCurrentLayerABlackOverrideOrTakesItAway) {
  const LayerRef layer = pages().GetCurrentLayer();
  int32_t present = 1;
  ColorRecord color{};
  ASSERT_EQ(pages().GetLayerColor(layer, &present, &color), 0);
  ASSERT_EQ(present, 0);
  FlagAction on(kSetLayerColorOverrideActionId, 1);
  EXPECT_EQ(on.Perform(kActionContextPlayback), 0);
  pages().GetLayerColor(layer, &present, &color);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(color.model, FourCC("rgb "));
  EXPECT_EQ(color.components[0] | color.components[1] | color.components[2], 0);
  pages().ChangeLayerLocked(layer, 1);
  EXPECT_EQ(FlagAction(kSetLayerColorOverrideActionId, 0).CanRun(), 0) << "an ordinary locked layer";
  pages().ChangeLayerLocked(layer, 0);
  FlagAction off(kSetLayerColorOverrideActionId, 0);
  EXPECT_EQ(off.Perform(kActionContextPlayback), 0);
  pages().GetLayerColor(layer, &present, &color);
  EXPECT_EQ(present, 0);
  int32_t data = 1;
  ActionPerformRecord perform{kSetLayerColorOverrideActionId, &data, sizeof data, kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &perform), 1);
  pages().GetLayerColor(layer, &present, &color);
  EXPECT_EQ(present, 0) << "not one of the steps performed from data";
}

// The further steps performed from data: each only with its exact size,
// the deletions whatever the data.
TEST_F(ActionsTest, ObjectVisibilityNewItemsAndDeletionsArePerformedFromTheirData) {
  const PageRef current = pages().GetCurrentPage();
  const ObjectRef object = pages().GetObjectByIndex(pages().GetCurrentLayer(), 1);
  ASSERT_EQ(Services().selection->SelectObject(object, 0, 0, 1), 0);
  int32_t hide[2] = {0, 0};
  ActionPerformRecord tooLong{kSetObjectVisibilityActionId, hide, sizeof hide, kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &tooLong), 1);
  EXPECT_EQ((procs().GetObjectFlags(object) & kObjectHidden), 0u);
  ActionPerformRecord hidden{kSetObjectVisibilityActionId, hide, sizeof(int32_t), kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &hidden), 1);
  EXPECT_NE((procs().GetObjectFlags(object) & kObjectHidden), 0u);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Set object visibility");

  unsigned char block[sizeof(int32_t) + kPageNameSize] = {};
  std::memcpy(block + sizeof(int32_t), "Appendix", 9);
  const int32_t count = pages().CountItems(kItemListPages);
  ActionPerformRecord shortBlock{kAddItemActionId, block, sizeof block - 1, kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &shortBlock), 1);
  EXPECT_EQ(pages().CountItems(kItemListPages), count);
  ActionPerformRecord add{kAddItemActionId, block, sizeof block, kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &add), 1);
  ASSERT_EQ(pages().CountItems(kItemListPages), count + 1);
  const PageRef added = pages().GetItem(kItemListPages, count + 1);
  char name[kPageNameSize] = {};
  pages().GetPageName(added, name, sizeof name);
  EXPECT_STREQ(name, "Appendix");
  EXPECT_EQ(pages().GetCurrentPage(), added);

  ActionPerformRecord remove{kDeletePageActionId, nullptr, 0, kActionContextPlayback};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &remove), 1);
  EXPECT_EQ(pages().CountItems(kItemListPages), count);
  EXPECT_EQ(pages().GetPageIndex(added), 0);
  EXPECT_NE(pages().GetPageIndex(current), 0);
}

// Every class by its id: a step with fields writes the standard item first
// and what it wrote reads back into a fresh step of its class, which writes
// the same again; a descriptor that does not open with the standard item is
// refused. The steps without fields take any descriptor.
TEST_F(ActionsTest, EveryClassWritesItsFieldsAndReadsThemBack) {
  using Make = std::function<std::unique_ptr<ModuleAction>()>;
  struct ClassCase {
    uint32_t id;
    Make make;
    bool fields;
  };
  const auto flag = [](uint32_t id) { return Make([id] { return std::make_unique<FlagAction>(id, 1); }); };
  const auto command = [](uint32_t id) { return Make([id] { return std::make_unique<CommandAction>(id); }); };
  const PageRef on = page[2];
  const PageRef other = page[3];
  const LayerRef layer = pages().GetLayerByIndex(on, pages().GetLayerCount(on));
  const std::vector<ClassCase> cases = {
      {26349, [] { return std::make_unique<ObjectVisibilityAction>(0); }, true},
      {26350, flag(26350), true},
      {26351, flag(26351), true},
      {26352, flag(26352), true},
      {26353, flag(26353), true},
      {26354, flag(26354), true},
      {26355, [] { return std::make_unique<SetPageOptionsAction>(); }, true},
      {26356, [] { return std::make_unique<SetLayerOptionsAction>(); }, true},
      {26357, [] { return std::make_unique<AddItemAction>(false, "Cover"); }, true},
      {26358, [] { return std::make_unique<AddLayerAction>(); }, true},
      {26359, [] { return std::make_unique<GridLayerAction>(kAddGridLayerActionId); }, true},
      {26360, [] { return std::make_unique<GridLayerAction>(kAddGuideLayerActionId); }, true},
      {26361, [] { return std::make_unique<LayerListAction>(kDuplicateLayerActionId); }, true},
      {26362, [] { return std::make_unique<LayerListAction>(kShareLayerActionId); }, true},
      {26363, [] { return std::make_unique<UnshareLayerAction>(0); }, true},
      {26364, command(26364), false},
      {26365, command(26365), false},
      {26366, [=] { return std::make_unique<MergeLayersAction>(on, layer); }, true},
      {26367, command(26367), false},
      {26368, command(26368), false},
      {26369, [=] { return std::make_unique<MoveToLayerAction>(kMoveToLayerActionId, on, layer, 2); }, true},
      {26370, [=] { return std::make_unique<MoveToLayerAction>(kCopyToLayerActionId, on, layer, 1); }, true},
      {26371,
       [] {
         return std::make_unique<DeleteItemsAction>(DeleteRange{2, 3});
       },
       true},
      {26372,
       [] {
         return std::make_unique<InsertItemsAction>(InsertRequest{2, 1, 0});
       },
       true},
      {26373, [] { return std::make_unique<GoToItemAction>(3); }, true},
      {26374, command(26374), false},
      {26375, command(26375), false},
      {26376, command(26376), false},
      {26377, command(26377), false},
      {26378, command(26378), false},
      {26379, command(26379), false},
      {26380, [=] { return std::make_unique<MoveLayerAction>(kMoveLayerActionId, on, 2, on); }, true},
      {26381, [=] { return std::make_unique<MoveLayerAction>(kCopyLayerActionId, other, 1, on); }, true},
      {26382, [] { return std::make_unique<MovePageAction>(kMovePageActionId, 2); }, true},
      {26383, [] { return std::make_unique<MovePageAction>(kCopyPageActionId, 3); }, true},
  };
  std::vector<uint32_t> ids;
  for (const ClassCase& c : cases) ids.push_back(c.id);
  std::vector<uint32_t> every(kLayoutActionCount);
  std::iota(every.begin(), every.end(), kFirstLayoutActionId);
  ASSERT_EQ(ids, every) << "one case a class, in id order";

  ActionDescriptor* foreign = Descriptor({{29999, kTypeInteger, 1}});
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.id);
    const std::unique_ptr<ModuleAction> written = c.make();
    EXPECT_EQ(written->actionId, c.id);
    EXPECT_EQ(c.make()->ReadParameters(foreign), c.fields ? -1 : 0);
    if (!c.fields) continue;
    ActionDescriptor* descriptor = nullptr;
    ASSERT_EQ(written->WriteParameters(&descriptor), 0);
    const std::vector<Item> items = ItemsOf(descriptor);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), (Item{kKeyStandard, kTypeInteger, kStandardValue}));
    const std::unique_ptr<ModuleAction> read = c.make();
    read->ResetParameters();
    ASSERT_EQ(read->ReadParameters(descriptor), 0);
    ActionDescriptor* again = nullptr;
    ASSERT_EQ(read->WriteParameters(&again), 0);
    EXPECT_EQ(ItemsOf(again), items);
    Actions().DisposeDescriptor(descriptor);
    Actions().DisposeDescriptor(again);
  }
  Actions().DisposeDescriptor(foreign);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
