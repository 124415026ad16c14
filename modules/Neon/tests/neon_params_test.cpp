// The neon settings as descriptors: what the parameter messages write and
// read back, and the recorded step refused when its items are out of order.
#include <cmath>
#include <cstring>
#include <map>

#include "../neon_params.h"
#include "host/documents.h"
#include "neon_fixture.h"
#include "sdk/filter_records.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"

namespace lm::neon {
namespace {

class NeonParamsTest : public NeonTest {
 protected:
  ActionService& actions() { return *host_.host().services().action; }
  ActionDescriptor* Write(const void* record) {
    NeonWriteParams params{actions().NewWriter(), 0, record, 0, -9};
    EXPECT_EQ(Send(TM_ACTION_WRITE_PARAMS, &params), 1);
    EXPECT_EQ(params.status, 0);
    ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(actions().CloseWriter(params.status, params.writer, &descriptor), 0);
    return descriptor;
  }
  // The doubles and enumerations written, by key (the last of a key wins).
  std::map<uint32_t, double> Numbers(ActionDescriptor* descriptor) {
    std::map<uint32_t, double> out;
    ActionReader* reader = actions().OpenReader(descriptor, nullptr);
    uint32_t key = 0, type = 0;
    while (actions().GetNextKey(reader, &key, &type) != 0) {
      if (type == kTypeDouble) actions().ReadDouble(reader, &out[key]);
      if (type == kTypeEnumerated) {
        uint32_t value = 0;
        actions().ReadEnumerated(reader, &value);
        out[key] = value;
      }
      if (type == kTypeInteger) {
        int32_t value = 0;
        actions().ReadInteger(reader, &value);
        out[key] = value;
      }
    }
    actions().CloseReader(0, reader);
    return out;
  }
  MemBlock Read(ActionDescriptor* descriptor, int32_t* status, uint32_t* size = nullptr) {
    ActionReader* reader = actions().OpenReader(descriptor, nullptr);
    uint32_t owner = 0, got = 0;
    MemBlock block = nullptr;
    NeonReadParams params{reader, &owner, &block, &got, -9};
    EXPECT_EQ(Send(TM_ACTION_READ_PARAMS, &params), 1);
    actions().CloseReader(0, reader);
    *status = params.status;
    if (params.status == 0) {
      EXPECT_EQ(owner, kNeonOwner);
    }
    if (size) *size = got;
    return block;
  }
};

TEST_F(NeonParamsTest, WholePointsDegreesAndCapsTravelAsTheirCodes) {
  struct Case {
    const char* what;
    Fixed width;
    double nibDegrees;
    int32_t cap;
    double writtenNib;
    uint32_t writtenCap;
    Fixed readWidth;
    int32_t readCap;
  } cases[] = {
      {"15.5 points", F(15.5), 0, 1, 0, 25081, F(15), 1}, {"45 degrees", F(15), 45, 2, 2578.31, 25082, F(15), 2},
      {"taper 3", F(15), 0, 3, 0, 25080, F(15), 0},       {"taper 4", F(15), 0, 4, 0, 25080, F(15), 0},
      {"taper 5", F(15), 0, 5, 0, 25080, F(15), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemBlock record = NewDefaultNeonRecord();
    Header(record)->width = Header(record)->height = c.width;
    Header(record)->nibAngle = F(c.nibDegrees);
    Header(record)->cap = c.cap;
    ActionDescriptor* descriptor = Write(record);
    std::map<uint32_t, double> written = Numbers(descriptor);
    EXPECT_EQ(written[25116], 8000010);
    EXPECT_NEAR(written[27820], c.writtenNib, 0.01);
    EXPECT_EQ(written[27822], c.writtenCap);
    EXPECT_NEAR(written[27821], 10, 0.001);  // the miter angle in degrees
    int32_t status = -9;
    uint32_t size = 0;
    MemBlock read = Read(descriptor, &status, &size);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(size, 8160u);
    EXPECT_EQ(Header(read)->width, c.readWidth);
    EXPECT_EQ(Header(read)->cap, c.readCap);
    EXPECT_NEAR(FixedToDouble(Header(read)->nibAngle), c.nibDegrees, 0.001);
    EXPECT_EQ(std::memcmp(Layers(read), Layers(record), 2 * sizeof(NeonLayer)), 0);
    procs().FreeMemBlock(read);
    procs().FreeMemBlock(record);
    actions().DisposeDescriptor(descriptor);
  }
}

TEST_F(NeonParamsTest, ThreeLayersOccupyTwoBlockUnits) {
  MemBlock record = procs().AllocMemBlock(BlockSizeFor(3), 0);
  MemBlock two = NewDefaultNeonRecord();
  std::memcpy(record, two, MeaningfulSize(2));
  Header(record)->layerCount = 3;
  Layers(record)[2] = Layers(record)[1];
  Layers(record)[2].position = 50;
  ActionDescriptor* descriptor = Write(record);
  int32_t status = -9;
  uint32_t size = 0;
  MemBlock read = Read(descriptor, &status, &size);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(size, 16320u);
  EXPECT_EQ(Layers(read)[2].position, 50);
  procs().FreeMemBlock(read);
  procs().FreeMemBlock(two);
  procs().FreeMemBlock(record);
  actions().DisposeDescriptor(descriptor);
}

TEST_F(NeonParamsTest, DescriptorsOutOfOrderOrWithoutTheirFirstKeyAreRefused) {
  MemBlock before = procs().AllocMemBlock(8160, 0);
  std::memcpy(before, CurrentNeonState().record, 8160);
  const auto descriptor = [&](bool standardFirst, bool swapped, int32_t layers) {
    ActionService& a = actions();
    ActionWriter* w = a.NewWriter();
    if (standardFirst) a.PutInteger(w, 25116, 8000010);
    for (uint32_t key = 27801; key <= 27811; ++key) {
      const uint32_t k = swapped && key == 27804 ? 27805 : swapped && key == 27805 ? 27804 : key;
      if (k == 27806 || k == 27807)
        a.PutDouble(w, k, 0);
      else if (k == 27808 || k == 27809)
        a.PutEnumerated(w, k, 25080);
      else if (k == 27810)
        a.PutBoolean(w, k, 0);
      else
        a.PutInteger(w, k, k == 27801 ? 2015 : k == 27811 ? layers : 10);
    }
    const ColorRecord c = Rgb(1, 2, 3);
    for (int32_t i = 0; i < layers; ++i) {
      a.PutColor(w, 27812, &c);
      a.PutText(w, 27813, "");
      a.PutInteger(w, 27814, i * 100);
    }
    ActionDescriptor* d = nullptr;
    a.CloseWriter(0, w, &d);
    return d;
  };
  struct Case {
    const char* what;
    bool standardFirst, swapped;
    int32_t layers, status;
  } cases[] = {
      // Read, and with nothing selected the objects drawn next take it.
      {"in order, nothing selected", true, false, 2, 0},
      {"no first key", false, false, 2, -1},
      {"height before width", true, true, 2, -1},
      {"one layer", true, false, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionDescriptor* d = descriptor(c.standardFirst, c.swapped, c.layers);
    ActionPlayRecord play{kReplayNoDialogs, kNeonActionId, &d, -9};
    EXPECT_EQ(Send(TM_ACTION_PLAY, &play), 1);
    EXPECT_EQ(play.result, c.status);
    EXPECT_EQ(std::memcmp(before, CurrentNeonState().record, 8160), 0);
    actions().DisposeDescriptor(d);
  }
  // Only the step read in order set the stroke of new objects: its 1, 2, 3.
  const auto& stroke = host_.host().documents().current()->defaultStroke;
  ASSERT_TRUE(stroke.has_value());
  EXPECT_EQ(stroke->kind, kNeonOwner);
  ASSERT_GE(stroke->data.size(), sizeof(NeonHeader) + sizeof(NeonLayer));
  ColorRecord first{};
  std::memcpy(&first, stroke->data.data() + sizeof(NeonHeader), sizeof first);
  const ColorRecord c = Rgb(1, 2, 3);
  EXPECT_EQ(std::memcmp(&first, &c, sizeof c), 0);
  ActionPlayRecord other{kReplayNoDialogs, 26315, nullptr, 0};
  EXPECT_EQ(Send(TM_ACTION_PLAY, &other), 1);
  EXPECT_EQ(other.result, -1);
  procs().FreeMemBlock(before);
}

}  // namespace
}  // namespace lm::neon
