// The module file loads and starts on the stand-in host, with its texts.
#include <gtest/gtest.h>

#include <cstring>

#include "host_testing/module_host.h"
#include "sdk/fourcc.h"

namespace {

TEST(KnifeModule, StartsWithItsCodeAndTexts) {
  lm::testing::ModuleHost modules;
  modules.Start({"Knife"});
  const int16_t id = modules.tools().Find(lm::FourCC("KNIF"));
  ASSERT_GE(id, 0);
  const lm::host::LoadedTool* tool = modules.tools().Get(id);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->state, lm::host::ToolState::Running);
  EXPECT_EQ(tool->name(), "Knife");
  bool found = false;
  for (const lm::StringResource& s : tool->resources->strings) {
    if (s.id == 17517) found = std::strcmp(s.text, "Only selected objects can be cut.") == 0;
  }
  EXPECT_TRUE(found);
}

}  // namespace
