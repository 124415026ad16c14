// The recorded Flash export: its options under the host's keys and codes,
// and a descriptor taken whole or not at all.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "flash_export_action.h"
#include "host/actions.h"
#include "host_testing/module_host.h"
#include "sdk/byte_order.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::flash;

TEST(FlashActionOptions, OptionsBecomeTheSettingsAReplayRunsWith) {
  struct Case {
    SwfActionOptions options;
    uint8_t format, quality, mode, pages, strokes;
  };
  const Case cases[] = {
      {{1, 0, 1, 1, 0}, 1, 1, 1, 1, 0},
      {{2, 2, 2, 2, 1}, 2, 3, 2, 2, 1},  // quality index 2: "Good"
      {{7, 9, 5, 5, 3}, 7, 4, 2, 2, 1},  // anything else: the last choice of each
  };
  for (const Case& c : cases) {
    const FlashSettings s = SettingsFromActionOptions(c.options);
    EXPECT_TRUE(c.options.imageFormat > 2 || SettingsUsable(s.data(), kSettingsSize));
    EXPECT_EQ(s[kImageFormat], c.format);
    EXPECT_EQ(s[kJpegQuality], c.quality);
    EXPECT_EQ(s[kExportMode], c.mode);
    EXPECT_EQ(s[kPageExport], c.pages);
    EXPECT_EQ(s[kAccurateStrokes], c.strokes);
    EXPECT_EQ(s[19], 170);
  }
}

class FlashActionTest : public ::testing::Test {
 protected:
  FlashActionTest() {
    modules.Start({});
    lm::ModuleHostProcs = &modules.host().procs();
    lm::ModuleHostGlobals = &modules.host().globals();
  }
  ~FlashActionTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::ActionDescriptor* Written(const SwfActionOptions& options) {
    lm::FileRecord record{};
    EXPECT_EQ(modules.host().services().fileSystem->NewFileSpecFromPath("/tmp/movie.swf", &record.fileSpec), 0);
    SwfExportAction action(record, options);
    modules.host().services().fileSystem->DisposeFileSpec(record.fileSpec);
    lm::ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(action.OnWriteParameters(&descriptor), 0);
    return descriptor;
  }
  lm::testing::ModuleHost modules;
};

TEST_F(FlashActionTest, WrittenOptionsReadBackAsTheyWere) {
  const SwfActionOptions cases[] = {{1, 2, 1, 2, 1}, {2, 0, 2, 1, 0}, {1, 3, 2, 2, 0}};
  for (const SwfActionOptions& o : cases) {
    lm::ActionDescriptor* descriptor = Written(o);
    ASSERT_NE(descriptor, nullptr);
    std::map<uint32_t, uint32_t> enumerated;
    for (const lm::DescriptorItem& item : descriptor->items)
      if (item.type == lm::kTypeEnumerated) enumerated[item.key] = lm::LoadLE32(item.value.data());
    EXPECT_EQ(enumerated[36501], kFlashExportActionId);
    EXPECT_EQ(enumerated[36533], 36553u + o.qualityIndex);
    EXPECT_EQ(enumerated[36531], o.imageFormat == 1 ? 36661u : 36662u);
    SwfExportAction read;
    read.options = {};
    EXPECT_EQ(read.OnReadParameters(descriptor), 0);
    EXPECT_EQ(read.options, o);
    modules.host().services().action->DisposeDescriptor(descriptor);
  }
}

TEST_F(FlashActionTest, ARefusedDescriptorLeavesTheActionAsItWas) {
  const SwfActionOptions kept{2, 3, 2, 2, 1};
  struct Case {
    const char* what;
    void (*damage)(lm::ActionDescriptor&);
  };
  const Case cases[] = {
      {"a key left out", [](lm::ActionDescriptor& d) { d.items.pop_back(); }},
      {"a key twice", [](lm::ActionDescriptor& d) { d.items.push_back(d.items[3]); }},
      {"a key of no Flash export",
       [](lm::ActionDescriptor& d) {
         d.items.push_back({36999, d.items[3].type, d.items[3].value});
       }},
      {"the head not first", [](lm::ActionDescriptor& d) { std::swap(d.items[0], d.items[1]); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm::ActionDescriptor* descriptor = Written({1, 0, 1, 1, 0});
    ASSERT_NE(descriptor, nullptr);
    c.damage(*descriptor);
    SwfExportAction action;
    action.options = kept;
    EXPECT_EQ(action.OnReadParameters(descriptor), -1);
    EXPECT_EQ(action.options, kept);
    modules.host().services().action->DisposeDescriptor(descriptor);
  }
}

}  // namespace
