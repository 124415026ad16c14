// Old macro sets: the record stream parsed into a reader (shared dashes,
// colour slots, links, groups), the load through the module's message, and
// damaged streams that load nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host_testing/module_host.h"
#include "import/old_macro_sets.h"
#include "objects/object_record.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/old_macro_set.h"
#include "sdk/procs/macros_types.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace {

using lm::legacydoc::DocumentReader;
using lm::legacydoc::ObjectRecord;
using Bytes = std::vector<uint8_t>;

// A record of `kind` with Windows bounds left, top, right, bottom.
ObjectRecord Record(uint8_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  ObjectRecord r{};
  r.boundsWhole[0] = left;
  r.boundsWhole[1] = top;
  r.boundsWhole[2] = right;
  r.boundsWhole[3] = bottom;
  r.kind = kind;
  r.penWidth = r.penHeight = 1;
  r.penPattern = 1;
  r.foreColor = {0xFFFF, 0, 0};
  r.backColor = {0xFFFF, 0xFFFF, 0xFFFF};
  return r;
}

void Append(Bytes& stream, const ObjectRecord& r) {
  uint8_t bytes[86];
  lm::legacydoc::EncodeObjectRecord(r, bytes);
  stream.insert(stream.end(), bytes, bytes + 86);
}

// A slot whose first bytes are `head`.
void Slot(Bytes& stream, const Bytes& head) {
  Bytes slot(86, 0);
  std::memcpy(slot.data(), head.data(), head.size());
  stream.insert(stream.end(), slot.begin(), slot.end());
}

Bytes Dash(uint16_t count, int32_t first) {
  Bytes dash(58, 0);
  lm::StoreLE16(dash.data(), count);
  lm::StoreLE32(dash.data() + 2, uint32_t(first << 16));
  lm::StoreLE32(dash.data() + 6, uint32_t(2 << 16));
  return dash;
}

Bytes ColorSlot(uint16_t flags) {
  Bytes entry(46, 0);
  lm::StoreLE16(entry.data(), flags);
  lm::StoreLE16(entry.data() + 2, 0x8000);
  return entry;
}

// Two dashed shapes of one dash, a line that names a linked rectangle, a
// rectangle whose colour slots are both unused, a curve-text record and a
// group of two.
struct Stream {
  Bytes records, data;
};
Stream SampleStream() {
  Stream s;
  for (uint8_t kind : {uint8_t(lm::legacydoc::kStoredRect), uint8_t(lm::legacydoc::kStoredOval)}) {
    ObjectRecord r = Record(kind, 10, 10, 60, 40);
    r.flags = lm::legacydoc::kStoredDashed;
    Append(s.records, r);
    Slot(s.records, Dash(2, 4));
  }
  ObjectRecord line = Record(lm::legacydoc::kStoredLine, 0, 0, 50, 50);
  line.dataSize = 16;
  line.link = 77;  // any number: the linked record follows
  Append(s.records, line);
  Append(s.records, Record(lm::legacydoc::kStoredRect, 5, 5, 15, 15));
  s.data.resize(16, 0);
  lm::StoreLE16(s.data.data() + 4, 50);
  lm::StoreLE16(s.data.data() + 6, 50);
  ObjectRecord colored = Record(lm::legacydoc::kStoredRect, 0, 100, 30, 130);
  colored.colorPair = 3;
  Append(s.records, colored);
  Slot(s.records, ColorSlot(0x1));
  Slot(s.records, ColorSlot(0x4));
  ObjectRecord curveText = Record(lm::legacydoc::kStoredRect, 0, 200, 30, 230);
  curveText.code = lm::FourCC("LmTe");
  Append(s.records, curveText);
  ObjectRecord group = Record(lm::legacydoc::kStoredGroup, 0, 300, 90, 330);
  group.param2 = 2;
  Append(s.records, group);
  Append(s.records, Record(lm::legacydoc::kStoredOval, 0, 300, 40, 330));
  Append(s.records, Record(lm::legacydoc::kStoredRect, 50, 300, 90, 330));
  return s;
}

class OldMacroSetsTest : public ::testing::Test {
 protected:
  OldMacroSetsTest() {
    modules.Start({"legacydoc", "checkprobe"});
    lm::ModuleHostProcs = &modules.host().procs();
    lm::ModuleHostGlobals = &modules.host().globals();
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~OldMacroSetsTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::HostProcs& procs() { return modules.host().procs(); }
  lm::MemBlock Block(const Bytes& bytes) {
    lm::MemBlock block = procs().AllocMemBlock(uint32_t(std::max<size_t>(bytes.size(), 1)), 0);
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    blocks.push_back(block);
    return block;
  }
  // The set sent as the macro palette sends it; the status it answers.
  int16_t Load(const Stream& s, const Bytes& header, uint8_t bigEndian = 0) {
    lm::OldMacroSetRequest request{Block(s.records), Block(s.data), Block(header), bigEndian, 0};
    const int16_t tool = modules.tools().Find(lm::FourCC("lm35"));
    EXPECT_EQ(modules.Send(tool, lm::TM_LOAD_OLD_MACRO_SET, &request), 1);
    return request.result;
  }
  void TearDown() override {
    for (lm::MemBlock block : blocks) procs().FreeMemBlock(block);
  }
  std::string MacroNames() {
    std::string names;
    for (int32_t i = 1; i <= procs().CountMacros(); ++i) {
      lm::MacroEntry entry{};
      procs().GetMacroEntry(i, &entry);
      char name[lm::kMacroNameSize] = {};
      procs().GetMacroName(entry, name);
      names += std::string(name) + " " +
               std::to_string(procs().GetObjectKind(procs().UnflattenObject(procs().GetMacroPicture(entry), nullptr))) +
               "\n";
    }
    return names;
  }

  lm::testing::ModuleHost modules;
  std::vector<lm::MemBlock> blocks;
};

TEST_F(OldMacroSetsTest, TheStreamKeepsSharedRecordsOnceAndRenumbersWhatFollows) {
  const Stream s = SampleStream();
  DocumentReader reader;
  reader.MutableHeader().windows = true;
  ASSERT_EQ(reader.ObjectTable().IStorage(65536, 1), 0);
  for (int i = 0; i < 6; ++i) {
    int32_t n = 0;
    ASSERT_EQ(reader.Clusters().Add(n), 0);
  }
  std::vector<int32_t> top;
  ASSERT_EQ(lm::legacydoc::ParseMacroStream(reader, s.records.data(), uint32_t(s.records.size()), s.data.data(),
                                            uint32_t(s.data.size()), &top),
            0);
  EXPECT_EQ(top, (std::vector<int32_t>{1, 2, 3, 5, 6, 7}));
  auto record = [&](int32_t n) { return lm::legacydoc::DecodeObjectRecord(reader.RecordAt(n), true); };
  // One dash for both shapes.
  EXPECT_EQ(reader.Clusters().GetSize(1), 60);
  EXPECT_EQ(record(1).dashNumber, 1);
  EXPECT_EQ(record(2).dashNumber, 1);
  // The line's link is the record that followed it, with its data.
  EXPECT_EQ(record(3).link, 4);
  uint32_t available = 0;
  const uint8_t* data = reader.DataOf(3, &available);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(lm::LoadLE16(data + 4), 50);
  // Colour slots without their flag stay out.
  EXPECT_EQ(reader.Clusters().GetSize(2), 0);
  EXPECT_EQ(record(5).colorPair, 0);
  EXPECT_EQ(record(6).code, 0u);
  // The group lists its members and keeps no count of its own.
  const ObjectRecord group = record(7);
  EXPECT_EQ(group.param2, 0);
  EXPECT_EQ(group.dataSize, 2u * 2 + 12);
  const uint8_t* members = reader.DataOf(7, &available);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(lm::LoadLE16(members), 2);
  EXPECT_EQ(lm::LoadLE16(members + 2), 8);
  EXPECT_EQ(lm::LoadLE16(members + 4), 9);
}

TEST_F(OldMacroSetsTest, EachTopLevelObjectBecomesANamedMacroAnHourAndASecondAfterTheLast) {
  Bytes header(640, 0);
  std::memcpy(header.data(), "Dashed box", 10);
  std::memcpy(header.data() + 20, "Ring", 4);
  const int32_t before = procs().CountMacros();
  ASSERT_EQ(Load(SampleStream(), header), 0);
  ASSERT_EQ(procs().CountMacros(), before + 6);
  EXPECT_EQ(MacroNames(), "Dashed box 4\nRing 6\nMacro 3\nMacro 4\nMacro 4\nMacro 99\n");
  lm::MacroEntry first{}, second{};
  procs().GetMacroEntry(1, &first);
  procs().GetMacroEntry(2, &second);
  // Through the calendar: the second macro's time may fall in the next day, month or year.
  auto seconds = [](const lm::MacroEntry& e) {
    std::tm t{};
    t.tm_year = e.year - 1900;
    t.tm_mon = e.month - 1;
    t.tm_mday = e.day;
    t.tm_hour = e.hour;
    t.tm_min = e.minute;
    t.tm_sec = e.second;
    return int64_t(timegm(&t));
  };
  EXPECT_EQ(seconds(second) - seconds(first), 3601);
  EXPECT_TRUE(modules.host().alerts().shown().empty());
}

TEST_F(OldMacroSetsTest, DamagedOrMacintoshStreamsLoadNothing) {
  const Stream good = SampleStream();
  struct Case {
    const char* what;
    Stream stream;
    uint8_t bigEndian;
  };
  std::vector<Case> cases;
  cases.push_back({"a Macintosh stream", good, 1});
  Stream cut = good;
  cut.records.resize(cut.records.size() - 40);
  cases.push_back({"cut mid-slot", cut, 0});
  Stream noDash = good;
  noDash.records.resize(86);  // a dashed record without its dash slot
  cases.push_back({"a missing slot", noDash, 0});
  Stream shortData = good;
  shortData.data.resize(8);
  cases.push_back({"data shorter than a record's", shortData, 0});
  Stream bigGroup = good;
  lm::StoreLE16(bigGroup.records.data() + bigGroup.records.size() - 3 * 86 + 28, 30);
  cases.push_back({"a group of more members than follow", bigGroup, 0});
  Stream chain;
  for (int i = 0; i < 400; ++i) {
    ObjectRecord r = Record(lm::legacydoc::kStoredRect, 0, 0, 10, 10);
    r.link = 1;  // every record names one more
    Append(chain.records, r);
  }
  cases.push_back({"links that never end", chain, 0});
  for (const Case& c : cases) {
    const int32_t before = procs().CountMacros();
    EXPECT_EQ(Load(c.stream, Bytes(640, 0), c.bigEndian), -1) << c.what;
    EXPECT_EQ(procs().CountMacros(), before) << c.what;
  }
}

}  // namespace
