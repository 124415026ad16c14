// The Trap page and the palette's recorded steps: which output settings a
// selection allows, what Apply sets, and the steps' descriptors as the
// host's reader reads them.
#include <gtest/gtest.h>

#include <vector>

#include "host/alerts.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"
#include "specs_actions.h"
#include "specs_host.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

class SpecsTrap : public SpecsHost {
 protected:
  void OpenTrapTab(const std::vector<json>& objects) {
    Open(Document(objects));
    MenuCommand();
    ASSERT_NE(Palette(), nullptr);
    Type(kItemTabs, 3);
  }
  uint32_t Flags(ObjectRef object) { return Docs().FindObject(object)->header.flags; }
};

json Group(std::vector<json> members) {
  return {{"kind", 99}, {"bounds", {0, 0, 40, 40}}, {"frame", {0, 0, 40, 40}}, {"members", members}};
}

TEST_F(SpecsTrap, TrapTable) {
  OpenTrapTab({Box(4, 10, 10, 50, 50), Box(4, 60, 60, 90, 90), Group({Box(4, 0, 0, 10, 10), Box(4, 0, 0, 10, 10)})});
  // The group's second member stands for a paint object.
  Docs().FindObject(Docs().FindObject(At(2))->members[1])->header.kind = kObjectPaint;
  Select({At(0)});
  EXPECT_TRUE(Enabled(kItemTrap));
  EXPECT_FALSE(Enabled(kItemChoke)) << "no trapping yet";
  // Trap on with neither Choke nor Spread picks Choke; Overprint goes.
  Press(kItemTrap);
  EXPECT_EQ(Value(kItemChoke), 1);
  EXPECT_FALSE(Enabled(kItemOverprint));
  Press(kItemSpread);
  EXPECT_EQ(Value(kItemChoke), 0) << "one of the two";
  Press(kItemApply);
  EXPECT_EQ(Flags(At(0)) & (kObjectChoke | kObjectSpread), uint32_t(kObjectSpread));
  // Overprint on takes Trap off.
  Press(kItemTrap);
  Press(kItemOverprint);
  EXPECT_EQ(Value(kItemTrap), 0);
  EXPECT_FALSE(Enabled(kItemTrap));
  Press(kItemApply);
  EXPECT_EQ(Flags(At(0)) & 0x4E00u, uint32_t(kObjectOverprintFill | kObjectOverprintPen));
  // A paint object inside a selected group: Overprint, Trap, Choke and Spread off and greyed.
  Select({At(1), At(2)});
  for (int32_t item : {kItemOverprint, kItemTrap, kItemChoke, kItemSpread}) {
    EXPECT_FALSE(Enabled(item)) << item;
    EXPECT_EQ(Value(item), 0) << item;
  }
  EXPECT_TRUE(Enabled(kItemNoPrint));
}

int32_t RefuseState(int16_t, ObjectList*) { return -108; }

TEST_F(SpecsTrap, AFailingUndoStateChangesNothing) {
  OpenTrapTab({Box(4, 10, 10, 50, 50)});
  Select({At(0)});
  Press(kItemNoPrint);
  const auto save = P().SaveUndoState;
  P().SaveUndoState = &RefuseState;
  const size_t alerts = host_.host().alerts().shown().size();
  Press(kItemApply);
  P().SaveUndoState = save;
  EXPECT_EQ(Flags(At(0)) & kObjectNoPrint, 0u);
  ASSERT_GT(host_.host().alerts().shown().size(), alerts);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("apply new attributes"), std::string::npos)
      << host_.host().alerts().shown().back().message;
}

// The descriptor a step writes, read back by the host's reader.
struct ReadItem {
  uint32_t key;
  uint32_t type;
};

class SpecsSteps : public SpecsHost {
 protected:
  void SetUp() override {
    SpecsHost::SetUp();
    Open(Document({Box(4, 10, 10, 50, 50)}));
  }
  ActionService& A() { return *host_.host().services().action; }
  std::vector<ReadItem> Items(ActionDescriptor* descriptor) {
    std::vector<ReadItem> items;
    ActionReader* reader = A().OpenReader(descriptor, nullptr);
    uint32_t key = 0, type = 0;
    while (reader != nullptr && A().GetNextKey(reader, &key, &type) != 0) items.push_back({key, type});
    if (reader != nullptr) A().CloseReader(0, reader);
    return items;
  }
  bool Has(const std::vector<ReadItem>& items, uint32_t key) {
    for (const ReadItem& item : items)
      if (item.key == key) return true;
    return false;
  }
  // The stand-in host's calls through the module's globals.
  void Bind() {
    ModuleHostGlobals = &host_.host().globals();
    ModuleHostProcs = &host_.host().procs();
  }
};

TEST_F(SpecsSteps, TextInsetsTravelAsTwoPairsInWholePoints) {
  Bind();
  SpecsRecord text{};
  text.kind = kSpecText;
  text.inset1 = text.inset3 = DoubleToFixed(4.75);
  text.inset2 = text.inset4 = DoubleToFixed(6.5);
  text.frameShape = 3;
  ModifySpecsAction written(text);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(written.WriteParameters(&descriptor), 0);
  ModifySpecsAction read;
  ASSERT_EQ(read.ReadParameters(descriptor), 0);
  EXPECT_EQ(read.record.inset1, 4 << 16);
  EXPECT_EQ(read.record.inset3, 4 << 16);
  EXPECT_EQ(read.record.inset2, 6 << 16);
  EXPECT_EQ(read.record.inset4, 6 << 16);
  EXPECT_EQ(read.record.frameShape, 3);
  A().DisposeDescriptor(descriptor);
}

TEST_F(SpecsSteps, ALineCarriesLengthAndAngleOnlyInLengthAngleMode) {
  Bind();
  for (int16_t mode : {kModeEdges, kModeSizes, kModeLengthAngle}) {
    SpecsRecord line{};
    line.kind = kSpecLine;
    line.mode = mode;
    line.length = 100 << 16;
    line.angle = 30 << 16;
    ModifySpecsAction written(line);
    ActionDescriptor* descriptor = nullptr;
    ASSERT_EQ(written.WriteParameters(&descriptor), 0);
    const std::vector<ReadItem> items = Items(descriptor);
    EXPECT_EQ(Has(items, 28912), mode == kModeLengthAngle) << mode;
    EXPECT_EQ(Has(items, 28913), mode == kModeLengthAngle) << mode;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().key, 25116u) << "the stamp comes first";
    A().DisposeDescriptor(descriptor);
  }
}

TEST_F(SpecsSteps, ARefusedDescriptorLeavesTheActionAsItWas) {
  Bind();
  SpecsRecord shown{};
  shown.kind = kSpecRect;
  shown.top = 5 << 16;
  ModifySpecsAction written(shown);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(written.WriteParameters(&descriptor), 0);
  // Kind and rectangle come before the unknown key that ends the read.
  ActionWriter* writer = A().NewWriter();
  A().PutInteger(writer, 25116, 8000010);
  A().PutEnumerated(writer, 28901, 28920 + 1);
  const FixedRect rect{7 << 16, 0, 9 << 16, 0};
  A().PutRect(writer, 28902, &rect);
  A().PutInteger(writer, 28999, 1);
  ActionDescriptor* damaged = nullptr;
  ASSERT_EQ(A().CloseWriter(0, writer, &damaged), 0);
  ModifySpecsAction read(shown);
  EXPECT_NE(read.ReadParameters(damaged), 0);
  EXPECT_EQ(read.record.kind, kSpecRect);
  EXPECT_EQ(read.record.top, 5 << 16);
  A().DisposeDescriptor(descriptor);
  A().DisposeDescriptor(damaged);
}

}  // namespace
}  // namespace lm::specsheet
