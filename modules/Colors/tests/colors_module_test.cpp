// The colour manager as the host drives it: its start (picker, preference
// block, tool data), its end, and the named-colour lookup other modules ask.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "host/alerts.h"
#include "host/memory.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/byte_order.h"
#include "sdk/color_records.h"
#include "sdk/messages.h"

namespace {

using lm::FourCC;

class ColorsModule : public testing::Test {
 protected:
  void Start() {
    host_.Start({"Colors"});
    tool_ = host_.tools().Find(lm::kColorManagerCode);
    ASSERT_GE(tool_, 0);
  }
  int32_t Send(uint32_t code, void* data = nullptr) { return host_.Send(tool_, code, data); }
  lm::HostProcs& procs() { return host_.host().procs(); }

  lm::LibraryColorRequest Lookup(const char* name) {
    lm::LibraryColorRequest request{};
    std::snprintf(request.name, sizeof request.name, "%s", name);
    std::memset(&request.color, 0xA5, sizeof request.color);
    request.found = 0xEE;
    EXPECT_EQ(Send(lm::TM_FIND_LIBRARY_COLOR, &request), 0);
    return request;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

TEST_F(ColorsModule, StartRegistersThePickerAndMakesThePreferences) {
  Start();
  auto& pickers = host_.host().ui().colorPickers();
  ASSERT_EQ(pickers.count(1), 1u);
  const lm::ColorPickerRegistration& picker = pickers[1];
  EXPECT_EQ(picker.owner, FourCC("clrM"));
  EXPECT_EQ(picker.version, 1);
  EXPECT_EQ(picker.kind, 2u);
  EXPECT_EQ(picker.toolId, tool_);
  EXPECT_STREQ(picker.name, "Color");
  EXPECT_NE(picker.instance, nullptr);

  const lm::PrefBlock block = procs().FindPrefBlock(FourCC("clrM"), 0, 36);
  ASSERT_NE(block, 0);
  const auto* data = static_cast<const uint8_t*>(procs().GetPrefBlockData(block));
  lm::ByteReader in(data, 36);
  lm::ColorRecord color{};
  lm::ReadColorRecord(in, color);
  EXPECT_EQ(color.model, FourCC("cmyk"));
  const uint16_t expected[] = {61695, 3855, 8447, 256};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(color.components[i], expected[i]);
  EXPECT_EQ(in.U32(), 0u);  // pane 0

  const lm::host::LoadedTool* loaded = host_.tools().Get(tool_);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->record.toolData, 0u);
  EXPECT_TRUE(host_.host().alerts().shown().empty());  // every library is whole
}

TEST_F(ColorsModule, QuitFreesTheToolData) {
  Start();
  const uint64_t started = host_.host().memory().liveBytes();
  EXPECT_EQ(Send(lm::TM_QUIT), 0);
  EXPECT_EQ(host_.host().memory().liveBytes(), started - 24);
  EXPECT_TRUE(host_.host().memory().assertFailures().empty());
}

TEST_F(ColorsModule, AStartWithoutItsStateAnswersAFailure) {
  tool_ = host_.Load("Colors");
  ASSERT_GE(tool_, 0);
  lm::host::Memory& memory = host_.host().memory();
  memory.SetLimit(memory.liveBytes());  // not even the tool data block can be had
  EXPECT_NE(Send(lm::TM_INIT), 0);
  memory.SetLimit(lm::host::Memory::kDefaultLimit);
  // The host took the answer: the module is not running.
  EXPECT_EQ(Send(lm::TM_QUIT), -1);
  EXPECT_TRUE(memory.assertFailures().empty());
}

TEST_F(ColorsModule, LibraryColorsAreFoundByTheirStoredNames) {
  Start();
  struct Row {
    const char* name;
    uint16_t library;  // 0: not found
  };
  const Row rows[] = {
      {"PANTONE Process Yellow CVC", 4096},
      {"PANTONE Process Yellow CHC", 4096},
      {"PANTONE Rhodamine Red CHU", 4097},
      {"PANTONE Process Black CHP", 4098},
      {"PANTONE 12-3 Ps", 4099},
      {"PANTONE Process Yellow CVX", 0},
      {"PANTONE Warm Red CHH", 0},
      {"PANTONE ", 0},
      {"PANTONE", 0},
      {"PANTONE Nowhere CVC", 0},
  };
  for (const Row& row : rows) {
    const uint64_t before = host_.host().memory().liveBytes();
    const lm::LibraryColorRequest request = Lookup(row.name);
    EXPECT_STREQ(request.name, row.name);
    EXPECT_EQ(host_.host().memory().liveBytes(), before) << row.name;  // the copy is freed
    if (row.library == 0) {
      EXPECT_EQ(request.found, 0) << row.name;
      const uint8_t* color = reinterpret_cast<const uint8_t*>(&request.color);
      for (size_t i = 0; i < sizeof request.color; ++i) ASSERT_EQ(color[i], 0xA5) << row.name;
      continue;
    }
    EXPECT_EQ(request.found, 1) << row.name;
    EXPECT_EQ(request.color.model, FourCC("pton")) << row.name;
    EXPECT_EQ(request.color.components[3], row.library) << row.name;
    EXPECT_EQ(request.color.flags & 0x1000u, 0x1000u) << row.name;
    EXPECT_EQ(request.color.tint, 65535) << row.name;
  }
}

TEST_F(ColorsModule, TwoLookupsOfOneNameAnswerTheSameBytes) {
  Start();
  const lm::LibraryColorRequest first = Lookup("PANTONE Rhodamine Red CHC");
  const lm::LibraryColorRequest second = Lookup("PANTONE Rhodamine Red CHC");
  ASSERT_EQ(first.found, 1);
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
  EXPECT_STREQ(first.name, "PANTONE Rhodamine Red CHC");
  // A name that has no key after one that had does not reuse its key.
  EXPECT_EQ(Lookup("PANTONE Rhodamine Red CHH").found, 0);
}

TEST_F(ColorsModule, ANameFillingItsWholeFieldIsReadWithinIt) {
  Start();
  lm::LibraryColorRequest request{};
  std::memcpy(request.name, "PANTONE ", 8);
  std::memset(request.name + 8, 'x', sizeof request.name - 9);
  request.name[sizeof request.name - 1] = 'C';  // no terminator anywhere in the field
  EXPECT_EQ(Send(lm::TM_FIND_LIBRARY_COLOR, &request), 0);
  EXPECT_EQ(request.found, 0);
  EXPECT_EQ(request.name[sizeof request.name - 1], 'C');
}

}  // namespace
