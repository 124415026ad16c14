// Version 3 documents: the decompression units, the header's recognition,
// the sections of both byte orders, record access, extended reals and
// damaged copies of every fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine_host.h"
#include "host/memory.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/byte_order.h"
#include "sdk/services/file_system_service.h"
#include "storage/memory_pipes.h"
#include "v3/decompression_pipe.h"
#include "v3/document_reader.h"
#include "v3/reader_texts.h"
#include "v3_fixture.h"

namespace {

using namespace lm::legacydoc;
using lm::legacydoc::fixtures::BuildFixture;
using lm::legacydoc::fixtures::Bytes;
using lm::legacydoc::fixtures::CompressUnit;
using lm::legacydoc::fixtures::FixtureOptions;

class V3Test : public ::testing::Test {
 protected:
  ReadOutcome ReadBytes(const Bytes& bytes, DocumentReader& reader) {
    CMemInputPipe pipe;
    pipe.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
    return reader.Read(pipe, uint32_t(bytes.size()));
  }
  // Decompresses one unit of `count` bytes.
  int16_t Unpack(const Bytes& unit, uint32_t count, Bytes& out, bool windows = false, int16_t version = 107) {
    CMemInputPipe source;
    source.IMemInputPipe(unit.data(), uint32_t(unit.size()));
    DecompressionPipe pipe;
    pipe.Init(&source, windows ? 0 : 1, version);
    out.assign(count, 0);
    return pipe.Read(out.data(), count);
  }
  fixtures::EngineHost engine;
};

Bytes Sequence(size_t size) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 13 + 1);
  return b;
}

// Counts the chunks of a unit written by the fixture builder.
int Chunks(const Bytes& unit, bool packed) {
  int chunks = 0;
  for (size_t at = packed ? 30 : 0; at < unit.size(); at += 1 + unit[at]) ++chunks;
  return chunks;
}

TEST_F(V3Test, UnitsOf199And200BytesAndChunksOf120) {
  for (uint32_t count : {199u, 200u, 250u}) {
    const Bytes plain = Sequence(count);
    const Bytes unit = CompressUnit(plain, false, 107);
    Bytes out;
    ASSERT_EQ(Unpack(unit, count, out), 0) << count;
    EXPECT_EQ(out, plain) << count;
    EXPECT_EQ(Chunks(unit, count >= 200), count == 199 ? 2 : count == 200 ? 2 : 3) << count;
  }
}

// One packed chunk: the payload as 4-bit codes through `table`.
Bytes PackedChunk(const Bytes& payload, const uint8_t (&table)[30]) {
  std::vector<uint8_t> nibbles;
  for (uint8_t b : payload) {
    const uint8_t* hit = std::find(table, table + 30, b);
    const size_t index = size_t(hit - table);
    if (index < 15) {
      nibbles.push_back(uint8_t(index + 1));
    } else if (index < 30) {
      nibbles.insert(nibbles.end(), {0, uint8_t(index - 14)});
    } else {
      nibbles.insert(nibbles.end(), {0, 0, uint8_t(b >> 4), uint8_t(b & 15)});
    }
  }
  if (nibbles.size() % 2) nibbles.push_back(0);
  Bytes chunk{uint8_t(1 + nibbles.size() / 2), uint8_t(payload.size())};
  for (size_t i = 0; i < nibbles.size(); i += 2) chunk.push_back(uint8_t(nibbles[i] << 4 | nibbles[i + 1]));
  return chunk;
}

TEST_F(V3Test, FourBitCodesAndPackBitsRuns) {
  uint8_t table[30] = {};
  for (int i = 0; i < 15; ++i) table[i] = uint8_t(i + 1);
  table[15] = 'A';
  Bytes plain;
  for (int i = 0; i < 200; ++i) plain.push_back(i % 16 == 0 ? 'A' : uint8_t(i % 15 + 1));
  Bytes unit(table, table + 30);
  for (size_t at : {size_t(0), size_t(120)}) {
    const size_t take = at == 0 ? 120 : 80;
    Bytes payload{uint8_t(take - 1)};  // one literal run
    payload.insert(payload.end(), plain.begin() + long(at), plain.begin() + long(at + take));
    uint8_t sum = 0;
    for (uint8_t b : payload) sum = uint8_t(sum + b);
    payload.push_back(sum);
    const Bytes chunk = PackedChunk(payload, table);
    ASSERT_GE(chunk[1], chunk[0]);  // the codes are shorter than the payload
    unit.insert(unit.end(), chunk.begin(), chunk.end());
  }
  Bytes out;
  ASSERT_EQ(Unpack(unit, 200, out), 0);
  EXPECT_EQ(out, plain);

  // Runs in plain bodies: -119 repeats 120 times, -79 80 times; -128 (129
  // copies) overruns a chunk of 120 and is damaged data.
  auto runs = [](std::initializer_list<uint8_t> controls) {
    Bytes unit(30, 0);
    for (uint8_t control : controls) unit.insert(unit.end(), {4, 0, control, 'z', uint8_t(control + 'z')});
    return unit;
  };
  ASSERT_EQ(Unpack(runs({0x89, 0xB1}), 200, out), 0);
  EXPECT_EQ(out, Bytes(200, 'z'));
  EXPECT_EQ(Unpack(runs({0x80, 0xB1}), 200, out), kStatusBadChunkLength);
}

TEST_F(V3Test, DamagedChunksAreReported) {
  const Bytes plain = Sequence(150);
  Bytes unit = CompressUnit(plain, false, 107);
  Bytes out;
  Bytes checksum = unit;
  checksum[unit[0]] ^= 1;  // the first chunk's checksum, off by one bit
  EXPECT_EQ(Unpack(checksum, 150, out), kStatusBadChecksum);
  Bytes shortChunk = unit;
  // The first chunk's payload claims one byte less: re-sum so only the length is wrong.
  shortChunk[1] = 118;
  uint8_t sum = 0;
  for (int i = 1; i < unit[0]; ++i) sum = uint8_t(sum + shortChunk[i]);
  shortChunk[unit[0]] = sum;
  EXPECT_EQ(Unpack(shortChunk, 150, out), kStatusBadChunkLength);
  EXPECT_EQ(Unpack(Bytes(unit.begin(), unit.begin() + 40), 150, out), kStatusEndOfData);
}

TEST_F(V3Test, Version107CarriesATrailingByteOrPlainOutput) {
  Bytes plain = Sequence(121);
  uint8_t sum = 0;
  for (uint8_t b : plain) sum = uint8_t(sum + b);
  Bytes unit{122};
  unit.insert(unit.end(), plain.begin(), plain.end());
  unit.push_back(sum);
  Bytes out;
  ASSERT_EQ(Unpack(unit, 120, out, true, 107), 0);
  EXPECT_EQ(out, Bytes(plain.begin(), plain.begin() + 120));
  const Bytes coded = CompressUnit(Sequence(250), true, 107);
  ASSERT_EQ(Unpack(coded, 250, out, true, 107), 0);
  EXPECT_EQ(out, Sequence(250));
}

TEST_F(V3Test, VersionsAndByteOrdersAreRecognisedAsTheHeaderSays) {
  struct Case {
    bool windows;
    int16_t version;
    int16_t status, text;
    bool recognised;
  };
  const Case cases[] = {
      {false, 102, 1, kTextEarlierThanVersion3, true},
      {false, 105, 0, 0, true},
      {false, 106, 0, 0, false},
      {false, 107, 0, 0, false},
      {true, 102, 1, kTextUnsupportedWindowsVersion, true},
      {true, 105, 0, 0, true},
      {true, 106, 0, 0, true},
      {true, 107, 0, 0, true},
  };
  for (const Case& c : cases) {
    for (bool compressed : {false, true}) {
      FixtureOptions options;
      options.windows = c.windows;
      options.version = c.version;
      options.compressed = compressed;
      DocumentReader reader;
      const ReadOutcome outcome = ReadBytes(BuildFixture(options), reader);
      SCOPED_TRACE(::testing::Message() << (c.windows ? "windows " : "mac ") << c.version << " " << compressed);
      EXPECT_EQ(outcome.status, c.status);
      EXPECT_EQ(outcome.text, c.text);
      EXPECT_EQ(outcome.recognised, c.recognised);
      if (c.status != 0 || !c.recognised) continue;
      ASSERT_EQ(reader.ObjectCount(), 4);
      for (int32_t n = 1; n <= 3; ++n) {
        uint32_t available = 0;
        const uint8_t* data = reader.DataOf(n, &available);
        ASSERT_NE(data, nullptr);
        EXPECT_GE(available, fixtures::kObjectDataSize);
        const uint32_t stored = c.windows ? lm::LoadLE32(data) : lm::LoadBE32(data);
        EXPECT_EQ(stored, uint32_t(n));
        EXPECT_EQ(lm::LoadLE32(reader.RecordAt(n) + 22), uint32_t(n));  // converted to memory order
      }
      EXPECT_EQ(reader.RecordAt(0), nullptr);
      EXPECT_EQ(reader.RecordAt(4), nullptr);
      uint32_t listBytes = 0;
      const uint8_t* list = reader.LayerList(1, &listBytes);
      ASSERT_EQ(listBytes, 8u);
      EXPECT_EQ(lm::LoadLE16(list + 6), 3);
      EXPECT_EQ(lm::LoadLE32(reader.LayerAt(1)), 0u);  // listSize is cleared in memory
      EXPECT_EQ(lm::LoadLE16(static_cast<uint8_t*>(reader.ColorTable().GetPtr()) + 6), 257);
      EXPECT_EQ(lm::LoadLE16(static_cast<uint8_t*>(reader.Clusters().GetDataPtr(2)) + 2), 0x1234);
      // Three stored patterns: the last one lacks its final two bytes.
      EXPECT_NE(reader.PatternAt(2), nullptr);
      EXPECT_EQ(reader.PatternAt(3), nullptr);
    }
  }
}

TEST_F(V3Test, MacintoshCompressionType1IsRefusedWithItsText) {
  FixtureOptions options;
  options.windows = false;
  options.version = 104;
  Bytes bytes = BuildFixture(options);
  bytes[55] = 1;
  DocumentReader reader;
  const ReadOutcome outcome = ReadBytes(bytes, reader);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.text, kTextMacCompressionType1);
}

TEST_F(V3Test, Object762StartsTheSecondTableSegment) {
  FixtureOptions options;
  options.objects = 800;
  DocumentReader reader;
  ASSERT_EQ(ReadBytes(BuildFixture(options), reader).status, 0);
  EXPECT_EQ(reader.RecordAt(762) - reader.RecordAt(1), 65536 - 86);
  EXPECT_EQ(lm::LoadLE16(reader.RecordAt(762)), 762);
  EXPECT_EQ(lm::LoadLE32(reader.DataOf(800)), 800u);
}

TEST_F(V3Test, NoSegmentsMeansNoObjectData) {
  FixtureOptions options;
  options.segmentCount = 0;
  DocumentReader reader;
  ASSERT_EQ(ReadBytes(BuildFixture(options), reader).status, 0);
  EXPECT_NE(reader.RecordAt(1), nullptr);
  EXPECT_EQ(reader.DataOf(1), nullptr);
}

TEST_F(V3Test, ExtendedRealsDecodeAsTheMachineDoes) {
  // Ten bytes each, little-endian, and the value the checker printed.
  const Bytes reals[] = {
      {0, 0, 0, 0, 0, 0, 0, 0x90, 0x02, 0x40},     // 9.0
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFC, 0x3F},     // 0.125
      {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F},  // just under 2.0 (top 16 bits)
      {0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0x00, 0xC0},  // -3.0
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},              // 0
  };
  std::ostringstream script;
  script << "import numpy,sys\n";
  for (const Bytes& r : reals) {
    script << "print(repr(float(numpy.frombuffer(bytes([";
    for (uint8_t b : r) script << int(b) << ",";
    script << "] + [0]*6), dtype=numpy.longdouble)[0])))\n";
  }
  lm::testing::TempFolder folder;
  std::ofstream(folder / "reals.py") << script.str();
  int status = 0;
  const std::string output = lm::testing::RunCommand("/usr/bin/python3 " + (folder / "reals.py").string(), &status);
  if (status != 0) GTEST_SKIP() << "python3-numpy is not installed: " << output;
  std::istringstream lines(output);
  for (const Bytes& r : reals) {
    double expected = 0;
    lines >> expected;
    EXPECT_DOUBLE_EQ(DecodeExtendedReal(r.data()), expected);
  }
  FixtureOptions options;
  options.windows = false;
  options.version = 105;
  std::memcpy(options.gridSnap, reals[0].data(), 10);
  DocumentReader reader;
  ASSERT_EQ(ReadBytes(BuildFixture(options), reader).status, 0);
  EXPECT_EQ(reader.GridSnap(), 9.0);
  EXPECT_EQ(reader.GridFactor(), 0.5);
}

TEST_F(V3Test, TruncatedAndFlippedCopiesFailCleanly) {
  for (bool windows : {false, true}) {
    for (bool compressed : {false, true}) {
      FixtureOptions options;
      options.windows = windows;
      options.version = windows ? 107 : 105;
      options.compressed = compressed;
      options.objects = 40;
      const Bytes whole = BuildFixture(options);
      {
        DocumentReader reader;
        ASSERT_EQ(ReadBytes(whole, reader).status, 0);
      }
      for (size_t cut = 0; cut < whole.size(); cut += 37) {
        DocumentReader reader;
        const ReadOutcome outcome = ReadBytes(Bytes(whole.begin(), whole.begin() + cut), reader);
        EXPECT_TRUE(outcome.status != 0 || !outcome.recognised) << cut;
      }
      for (size_t at = 0; at < whole.size(); at += 11) {
        Bytes flipped = whole;
        flipped[at] ^= 0x5A;
        DocumentReader reader;
        ReadBytes(flipped, reader);  // any outcome, but no read outside a buffer
      }
    }
  }
}

TEST_F(V3Test, MemoryRunningOutMidwayFailsCleanlyAndFreesWhatWasTaken) {
  FixtureOptions options;
  options.compressed = true;
  options.objects = 40;
  const Bytes bytes = BuildFixture(options);
  lm::host::Memory& memory = engine.host.memory();
  const auto baseline = memory.liveBytes();
  uint64_t needed = 0;
  {
    DocumentReader reader;
    ASSERT_EQ(ReadBytes(bytes, reader).status, 0);
    needed = memory.liveBytes() - baseline;
  }
  ASSERT_GT(needed, 0u);
  int failures = 0;
  for (uint64_t allowed = 0; allowed < needed; allowed += std::max<uint64_t>(needed / 50, 1)) {
    {
      memory.SetLimit(baseline + allowed);
      DocumentReader reader;
      if (ReadBytes(bytes, reader).status != 0) ++failures;
      memory.SetLimit(lm::host::Memory::kDefaultLimit);
    }
    EXPECT_EQ(memory.liveBytes(), baseline) << allowed << " of " << needed;
    EXPECT_EQ(CObject::numAllocsInHeap, 0) << allowed;
  }
  EXPECT_GT(failures, 0) << "the limits never ran short";
}

TEST_F(V3Test, AFixtureFileReadsThroughTheFilePipe) {
  lm::testing::TempFolder folder;
  FixtureOptions options;
  options.compressed = true;
  const Bytes bytes = BuildFixture(options);
  std::ofstream(folder / "old.lms", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  lm::FileSpec spec = 0;
  engine.host.services().fileSystem->NewFileSpecFromPath((folder / "old.lms").c_str(), &spec);
  DocumentReader reader;
  EXPECT_EQ(reader.ReadFile(spec).status, 0);
  EXPECT_EQ(reader.ObjectCount(), 4);
  engine.host.services().fileSystem->DisposeFileSpec(spec);
}

}  // namespace
