// The recordable property steps: the items each writes (read back through
// the host's descriptor reader), their replay on another selection, and the
// descriptors they refuse without changing anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../property_edits.h"
#include "../property_list.h"
#include "../recorded_steps.h"
#include "../userfields_ids.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::userfields;

// One item of a descriptor as the host's reader delivers it.
struct ReadItem {
  uint32_t key;
  uint32_t type;
  std::string text;  // a 'TEXT' item, or a 'data' block's bytes
  int32_t integer = 0;
};

class RecordedStepsTest : public ::testing::Test {
 protected:
  RecordedStepsTest() {
    host_.Start({"userfields"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
    lm::ModuleToolId = host_.tools().Find(kUserfieldsOwner);
    lm::Host().NewDocumentOfKind(1);
  }
  ~RecordedStepsTest() override {
    host_.host().undo().Clear();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::ObjectRef Placed(const std::vector<std::pair<std::string, std::string>>& properties) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectRect, object);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    PropertyList list;
    for (const auto& [label, value] : properties) list.AddCopy(Record(label, value));
    if (!properties.empty()) {
      EXPECT_EQ(list.WriteToObject(object), 0);
    }
    return object;
  }
  static PropertyRecord Record(const std::string& label, const std::string& value) {
    PropertyRecord record;
    record.Init(1, label, value, kUserfieldsOwner);
    record.fields.shown = 1;
    return record;
  }
  void Select(std::vector<lm::ObjectRef> objects) {
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef o : objects) lm::Services().selection->SelectObject(o, nullptr, 0, 0);
  }
  static std::vector<std::string> Values(lm::ObjectRef object) {
    PropertyList list;
    list.LoadFromObject(object);
    std::vector<std::string> out;
    for (uint32_t p = 0; p < list.Count(); ++p)
      out.push_back(list.RecordAt(p)->fields.label + "=" + list.RecordAt(p)->fields.value);
    return out;
  }
  // The steps `record` makes while the host records.
  lm::host::RecordedStep& Recorded(const std::function<void()>& record) {
    actions().ClearSteps();
    actions().StartRecording();
    record();
    actions().StopRecording();
    EXPECT_EQ(actions().steps().size(), 1u);
    return actions().steps().back();
  }
  static std::vector<ReadItem> Items(lm::ActionDescriptor* descriptor) {
    lm::ActionService& a = *lm::Services().action;
    lm::ActionReader* reader = a.OpenReader(descriptor, nullptr);
    std::vector<ReadItem> items;
    uint32_t key = 0, type = 0;
    while (reader != nullptr && a.GetNextKey(reader, &key, &type) != 0) {
      ReadItem item{key, type, ""};
      if (type == lm::kTypeText) {
        char text[1024] = {};
        EXPECT_EQ(a.ReadText(reader, 1023, text), 0);
        item.text = text;
      } else if (type == lm::kTypeInteger) {
        EXPECT_EQ(a.ReadInteger(reader, &item.integer), 0);
      } else if (type == lm::kTypeDataBlock) {
        lm::MemBlock block = nullptr;
        EXPECT_EQ(a.ReadDataBlock(reader, &block), 0);
        item.text.assign(static_cast<const char*>(block), lm::Host().GetBlockSize(block));
        lm::Host().FreeMemBlock(block);
      }
      items.push_back(item);
    }
    EXPECT_EQ(a.CloseReader(0, reader), 0);
    return items;
  }
  // A one-item descriptor item, as the host's writer makes it.
  static lm::DescriptorItem WrittenItem(const std::function<void(lm::ActionWriter*)>& put) {
    lm::ActionService& a = *lm::Services().action;
    lm::ActionWriter* writer = a.NewWriter();
    put(writer);
    lm::ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(a.CloseWriter(0, writer, &descriptor), 0);
    lm::DescriptorItem item = descriptor->items.at(0);
    a.DisposeDescriptor(descriptor);
    return item;
  }
  lm::host::Actions& actions() { return host_.host().actions(); }

  lm::testing::ModuleHost host_;
};

TEST_F(RecordedStepsTest, DefineStepSummarisesTwelvePropertiesAndCountsTheRest) {
  for (const uint32_t count : {12u, 15u}) {
    PropertyList list;
    list.AddCopy(Record("Size", "12"));
    for (uint32_t i = 1; i < count; ++i) list.AddCopy(Record("P" + std::to_string(i), std::to_string(i)));
    lm::host::RecordedStep& step = Recorded([&] { EXPECT_EQ(DoDefineProperties(list), 0); });
    EXPECT_EQ(step.actionId, 26424u);
    const std::vector<ReadItem> items = Items(step.descriptor.get());
    ASSERT_EQ(items.size(), 3 + 12 + (count > 12 ? 1u : 0u)) << count;
    EXPECT_EQ(items[0].key, 25116u);
    EXPECT_EQ(items[0].integer, 8000010);
    EXPECT_EQ(items[1].key, 36001u);
    EXPECT_EQ(items[1].type, lm::kTypeDataBlock);
    EXPECT_EQ(items[1].text.size(), list.Bytes().size());
    EXPECT_EQ(items[2].key, 36002u);
    EXPECT_EQ(items[2].integer, int32_t(count));
    EXPECT_EQ(items[3].text, "Size  -  12");
    EXPECT_EQ(items[14].text, "P11  -  11");
    for (size_t i = 3; i < 15; ++i) EXPECT_EQ(items[i].key, 36003u);
    if (count > 12) {
      EXPECT_EQ(items[15].key, 36004u);
      EXPECT_EQ(items[15].integer, 3);
    }

    // Replayed on an object that had other properties: it ends with the list.
    const lm::ObjectRef other = Placed({{"Old", "x"}});
    Select({other});
    ASSERT_EQ(actions().PlayStep(step), 0);
    const std::vector<std::string> values = Values(other);
    ASSERT_EQ(values.size(), count);
    EXPECT_EQ(values.front(), "Size=12");
  }
}

TEST_F(RecordedStepsTest, ModifyStepKeepsTheFullLabelInItsBlockAndReplaysByLabel) {
  const std::string label(300, 'L');
  const lm::ObjectRef first = Placed({{label, "1"}, {"Other", "o"}});
  Select({first});
  lm::host::RecordedStep& step = Recorded([&] { EXPECT_EQ(DoModifyProperty(label, "7"), 0); });
  const std::vector<ReadItem> items = Items(step.descriptor.get());
  ASSERT_EQ(items.size(), 5u);
  const uint32_t keys[] = {25116, 36005, 36006, 36008, 36009};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(items[i].key, keys[i]);
  EXPECT_EQ(items[1].text, label + std::string(1, '\0'));
  EXPECT_EQ(items[2].text, std::string("7") + '\0');
  EXPECT_EQ(items[3].text, label.substr(0, 254));
  EXPECT_EQ(items[4].text, "7");

  const lm::ObjectRef second = Placed({{"Other", "o"}, {label, "2"}});
  Select({second});
  ASSERT_EQ(actions().PlayStep(step), 0);
  EXPECT_EQ(Values(second), (std::vector<std::string>{"Other=o", label + "=7"}));
}

TEST_F(RecordedStepsTest, ModifyOnASelectionWherePartLacksTheLabelChangesTheRestInOneStep) {
  const lm::ObjectRef a = Placed({{"Size", "1"}});
  const lm::ObjectRef without = Placed({{"Weight", "5"}});
  const lm::ObjectRef b = Placed({{"Size", "2"}});
  Select({a});
  lm::host::RecordedStep& step = Recorded([&] { EXPECT_EQ(DoModifyProperty("Size", "9"), 0); });
  Select({a, without, b});
  const size_t undoSteps = host_.host().undo().UndoStepCount();
  EXPECT_EQ(actions().PlayStep(step), -1);
  EXPECT_EQ(Values(a), (std::vector<std::string>{"Size=9"}));
  EXPECT_EQ(Values(without), (std::vector<std::string>{"Weight=5"}));
  EXPECT_EQ(Values(b), (std::vector<std::string>{"Size=9"}));
  ASSERT_FALSE(host_.host().alerts().shown().empty());
  EXPECT_NE(host_.host().alerts().shown().back().message.find("\"Size\""), std::string::npos);
  ASSERT_EQ(host_.host().undo().UndoStepCount(), undoSteps + 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Values(a), (std::vector<std::string>{"Size=1"}));
  EXPECT_EQ(Values(b), (std::vector<std::string>{"Size=2"}));
}

TEST_F(RecordedStepsTest, DamagedDescriptorsAreRefusedAndChangeNothing) {
  const lm::ObjectRef object = Placed({{"Size", "1"}});
  Select({object});
  lm::host::RecordedStep& step = Recorded([&] { EXPECT_EQ(DoModifyProperty("Size", "9"), 0); });
  const std::vector<lm::DescriptorItem> good = step.descriptor->items;
  using Items = std::vector<lm::DescriptorItem>;
  const std::vector<std::pair<const char*, std::function<void(Items&)>>> damages = {
      {"another stamp",
       [](Items& items) {
         items[0] = WrittenItem([](lm::ActionWriter* w) { lm::Services().action->PutInteger(w, 25116, 8000011); });
       }},
      {"out of order", [](Items& items) { std::swap(items[1], items[2]); }},
      {"wrong type",
       [](Items& items) {
         items[1] = WrittenItem([](lm::ActionWriter* w) { lm::Services().action->PutText(w, 36005, "Size"); });
       }},
      {"missing key", [](Items& items) { items.erase(items.begin() + 4); }},
      {"label without its end",
       [](Items& items) {
         items[1] = WrittenItem([](lm::ActionWriter* w) { lm::Services().action->PutDataBlock(w, 36005, 4, "Size"); });
       }},
  };
  for (const auto& [name, damage] : damages) {
    step.descriptor->items = good;
    damage(step.descriptor->items);
    EXPECT_EQ(actions().PlayStep(step), -1) << name;
    EXPECT_EQ(Values(object), (std::vector<std::string>{"Size=1"})) << name;
  }

  // A step that read a good list keeps it when a later descriptor fails.
  PropertyList list;
  list.AddCopy(Record("Kept", "k"));
  lm::host::RecordedStep& define = Recorded([&] { EXPECT_EQ(DoDefineProperties(list), 0); });
  DefinePropertiesAction action;
  ASSERT_EQ(action.ReadParameters(define.descriptor.get()), 0);
  ASSERT_TRUE(action.listBlock.has_value());
  const std::vector<uint8_t> kept = *action.listBlock;
  define.descriptor->items.pop_back();  // its one summary
  EXPECT_EQ(action.ReadParameters(define.descriptor.get()), -1);
  ASSERT_TRUE(action.listBlock.has_value());
  EXPECT_EQ(*action.listBlock, kept);
}

}  // namespace
