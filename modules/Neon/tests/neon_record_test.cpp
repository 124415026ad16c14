// The neon record through the module's messages: the byte swap, the
// conversions between layouts, duplication, transparency and refusals.
#include <cstring>

#include "../neon_messages.h"
#include "host/broker.h"
#include "neon_fixture.h"
#include "sdk/byte_order.h"
#include "sdk/gradient_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/doc_internals_suite.h"
#include "sdk/stroke_effect_messages.h"
#include "sdk/text_tool_messages.h"

namespace lm::neon {
namespace {

// The record written in the other byte order field by field, as a writer
// on a big-endian machine stores it.
std::vector<uint8_t> BigEndianOf(const void* record) {
  const NeonHeader& h = *Header(record);
  std::vector<uint8_t> out(MeaningfulSize(h.layerCount));
  const auto* in = static_cast<const uint8_t*>(record);
  std::memcpy(out.data(), in, out.size());
  const auto word = [&](size_t at) { StoreBE32(out.data() + at, LoadLE32(in + at)); };
  const auto half = [&](size_t at) { StoreBE16(out.data() + at, LoadLE16(in + at)); };
  for (size_t at : {0, 4, 8, 12}) word(at);
  for (size_t at = 20; at < kHeaderSize; at += 4) word(at);
  for (int32_t i = 0; i < h.layerCount; ++i) {
    const size_t layer = MeaningfulSize(i);
    word(layer);  // flags; the library bytes stay
    half(layer + 10);
    for (size_t c = 0; c < 4; ++c) half(layer + 12 + 2 * c);
    word(layer + 20);
    word(layer + 56);
  }
  return out;
}

TEST_F(NeonTest, BigEndianRecordSwapsToTheLittleEndianOne) {
  MemBlock record = NewDefaultNeonRecord();
  ASSERT_NE(record, nullptr);
  std::strcpy(Layers(record)[0].name, "Outer glow");
  Layers(record)[1].color.tint = 0x1234;
  std::vector<uint8_t> big = BigEndianOf(record);
  ASSERT_NE(std::memcmp(big.data(), record, big.size()), 0);
  EXPECT_EQ(Send(TM_SWAP_EFFECT_DATA, big.data(), big.size()), 0);
  EXPECT_EQ(std::memcmp(big.data(), record, big.size()), 0);

  // A count that does not fit the bytes given is refused, not followed.
  std::vector<uint8_t> cut = BigEndianOf(record);
  EXPECT_EQ(Send(TM_SWAP_EFFECT_DATA, cut.data(), kHeaderSize + 30), -1);
  procs().FreeMemBlock(record);
}

TEST_F(NeonTest, Version223UpgradesToTwoLayersAndTheOldestBecomes223First) {
  const ColorRecord red = Rgb(65535, 0, 0), blue = Rgb(0, 0, 65535);
  const NeonRecord223 old = Record223(F(12), red, blue);
  FillDataConversionRecord up{0, kEffectConversionRequest, &old, sizeof old, nullptr};
  EXPECT_EQ(Send(TM_EFFECT_RECORD_UPGRADE, &up), 0);
  ASSERT_NE(up.converted, nullptr);
  EXPECT_EQ(procs().GetBlockSize(up.converted), 8160u);
  const NeonHeader& h = *Header(up.converted);
  EXPECT_EQ(h.version, 2015);
  EXPECT_EQ(h.writerVersion, 1792);
  EXPECT_EQ(h.layerCount, 2);
  EXPECT_EQ(h.width, F(12));
  EXPECT_EQ(h.height, F(12));
  EXPECT_EQ(h.cap, 2);
  EXPECT_EQ(h.join, 1);
  EXPECT_EQ(h.miterAngle, F(0.5));
  const NeonLayer* layers = Layers(up.converted);
  EXPECT_EQ(std::memcmp(&layers[0].color, &red, sizeof red), 0);
  EXPECT_EQ(layers[0].position, 0);
  EXPECT_STREQ(layers[0].name, "outer");
  EXPECT_EQ(std::memcmp(&layers[1].color, &blue, sizeof blue), 0);
  EXPECT_EQ(layers[1].position, 100);
  procs().FreeMemBlock(up.converted);

  NeonRecordOld oldest{F(9), red, blue, 40, 0, 0, 1, 2, F(0.25)};
  FillDataConversionRecord step{0, kEffectConversionRequest, &oldest, sizeof oldest, nullptr};
  EXPECT_EQ(Send(TM_EFFECT_RECORD_UPGRADE, &step), 0);
  ASSERT_NE(step.converted, nullptr);
  NeonRecord223 mid{};
  std::memcpy(&mid, step.converted, sizeof mid);
  EXPECT_EQ(mid.version, 223);
  EXPECT_EQ(mid.width, F(9));
  EXPECT_EQ(mid.fullStroke, 0);
  EXPECT_EQ(mid.cap, 1);
  EXPECT_EQ(std::memcmp(&mid.secondColor, &blue, sizeof blue), 0);
  // And down again, for the old document format only.
  FillDataConversionRecord down{kOldDocumentFormat, kEffectConversionRequest, step.converted, sizeof mid, nullptr};
  EXPECT_EQ(Send(TM_EFFECT_RECORD_DOWNGRADE, &down), 0);
  ASSERT_NE(down.converted, nullptr);
  EXPECT_EQ(std::memcmp(down.converted, &oldest, sizeof oldest), 0);
  procs().FreeMemBlock(down.converted);
  procs().FreeMemBlock(step.converted);

  // A current record is left alone; a request other than 2 is not ours.
  MemBlock current = NewDefaultNeonRecord();
  FillDataConversionRecord none{0, kEffectConversionRequest, current, 8160, current};
  Send(TM_EFFECT_RECORD_UPGRADE, &none);
  EXPECT_EQ(none.converted, nullptr);
  FillDataConversionRecord other{0, 1, &old, sizeof old, current};
  Send(TM_EFFECT_RECORD_UPGRADE, &other);
  EXPECT_EQ(other.converted, current);
  procs().FreeMemBlock(current);
}

// A document a converter built from a version 3 file: the host brings each
// neon stroke up layout by layout (the oldest to 223, then to the current
// one) when the converter reports the format, and leaves a current one as
// it is.
TEST_F(NeonTest, ADocumentConvertedFromVersion3HasItsNeonStrokesBroughtUp) {
  const NeonRecordOld oldest{F(9), Rgb(65535, 0, 0), Rgb(0, 0, 65535), 40, 0, 0, 1, 2, F(0.25)};
  host::Documents& documents = host_.host().documents();
  host::Document& document = *documents.current();
  const auto bytes = [](const void* data, size_t size) {
    const auto* from = static_cast<const std::byte*>(data);
    return std::vector<std::byte>(from, from + size);
  };
  const StrokeRef old = documents.AddStroke(document, kNeonOwner, bytes(&oldest, sizeof oldest), 0, {});
  MemBlock current = NewDefaultNeonRecord();
  const std::vector<std::byte> currentBytes = bytes(current, procs().GetBlockSize(current));
  procs().FreeMemBlock(current);
  const StrokeRef kept = documents.AddStroke(document, kNeonOwner, currentBytes, 0, {});
  void* table = nullptr;
  ASSERT_EQ(host_.host().broker().Acquire(kDocInternalsSuiteName, kDocInternalsSuiteVersion, &table), 0);
  EXPECT_EQ(static_cast<DocInternalsSuite*>(table)->NoteConvertedFormat(kVersion3DocumentFormat, 0), 0);

  const host::Stroke& upgraded = *documents.FindStroke(old);
  ASSERT_GE(upgraded.data.size(), sizeof(NeonHeader));
  const NeonHeader& h = *Header(upgraded.data.data());
  EXPECT_EQ(h.version, 2015);
  EXPECT_EQ(h.layerCount, 2);
  EXPECT_EQ(h.width, F(9));
  EXPECT_EQ(h.cap, 1) << "the oldest record's cap, kept through both steps";
  EXPECT_EQ(documents.FindStroke(kept)->data, currentBytes);
}

TEST_F(NeonTest, RecordsThatDoNotHoldTheirLayoutAreRefused) {
  MemBlock record = NewDefaultNeonRecord();
  struct Case {
    const char* what;
    int32_t version;
    int32_t layers;
    uint32_t size;
  } cases[] = {
      {"100,000 layers in one block", 2015, 100000, 8160},
      {"no layer", 2015, 0, 8160},
      {"a negative count", 2015, -3, 8160},
      {"a header cut short", 2015, 2, 60},
      {"a version-223 record of 60 bytes", 223, 2, 60},
      {"an oldest record of 67 bytes", 7, 2, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Header(record)->version = c.version;
    Header(record)->layerCount = c.layers;
    EXPECT_EQ(RecordLayout(record, c.size), -1);
    int32_t status = 0;
    EXPECT_EQ(ConvertToNeon2015(record, c.size, &status), nullptr);
    EXPECT_NE(status, 0);
    EXPECT_EQ(Send(TM_EFFECT_TRANSPARENCY_QUERY, record, c.size), 100);
  }
  procs().FreeMemBlock(record);
}

TEST_F(NeonTest, DuplicateScalesByTheMeanOfTheScales) {
  MemBlock record = NewDefaultNeonRecord();
  EffectRecordDuplicate dup{record, nullptr, F(2), F(1), -5, 0};
  EXPECT_EQ(Send(TM_EFFECT_RECORD_DUPLICATE, &dup), 1);
  ASSERT_NE(dup.copy, nullptr);
  EXPECT_EQ(dup.status, 0);
  EXPECT_EQ(Header(dup.copy)->width, F(22.5));
  EXPECT_EQ(Header(dup.copy)->height, F(22.5));
  EXPECT_EQ(Header(record)->width, F(15));
  EXPECT_EQ(procs().GetBlockSize(dup.copy), 8160u);
  procs().FreeMemBlock(dup.copy);

  // A source that is no record leaves the copy word as it was.
  Header(record)->layerCount = 100000;
  void* untouched = &dup;
  EffectRecordDuplicate bad{record, untouched, F(1), F(1), 0, 0};
  Send(TM_EFFECT_RECORD_DUPLICATE, &bad);
  EXPECT_EQ(bad.copy, untouched);
  EXPECT_NE(bad.status, 0);
  procs().FreeMemBlock(record);
}

TEST_F(NeonTest, TransparencyAndPenQueries) {
  MemBlock record = NewDefaultNeonRecord();
  EXPECT_EQ(Send(TM_EFFECT_TRANSPARENCY_QUERY, record, 8160), 100);
  Layers(record)[1].color.flags |= kColorTransparent;
  EXPECT_EQ(Send(TM_EFFECT_TRANSPARENCY_QUERY, record, 8160), 1);

  Header(record)->height = F(7);
  Header(record)->nibAngle = F(30);
  EffectRecordQuery query{record, {-1, -1}, {9, 9}};
  EXPECT_EQ(Send(TM_EFFECT_RECORD_QUERY, &query), 1);
  EXPECT_EQ(query.widths[0], F(15));
  EXPECT_EQ(query.widths[1], F(7));
  EXPECT_EQ(query.reserved[0], uint32_t(F(30)));
  EXPECT_EQ(query.reserved[1], 0u);
  procs().FreeMemBlock(record);
}

TEST_F(NeonTest, ASecondStartKeepsTheSettings) {
  NeonState& state = CurrentNeonState();
  ASSERT_NE(state.record, nullptr);
  EXPECT_EQ(Header(state.record)->width, F(15));
  EXPECT_EQ(Header(state.record)->layerCount, 2);
  EXPECT_EQ(Header(state.record)->miterAngle, procs().DoubleToFixed(0.174533));
  Header(state.record)->width = F(40);
  NeonInit();
  EXPECT_EQ(Header(CurrentNeonState().record)->width, F(40));
  // The loaded module answers a second start as the first.
  EXPECT_EQ(Send(TM_INIT), 0);
}

}  // namespace
}  // namespace lm::neon
