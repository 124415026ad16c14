// Streams: pending items, filters, spilled content and the Length object.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "exportkit/errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_operation.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {
namespace {

std::string Inflate(const std::string& packed, size_t room = 1 << 20) {
  std::string out(room, '\0');
  uLongf size = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()),
            Z_OK);
  out.resize(size);
  return out;
}

std::string Ascii85Decode(const std::string& text) {
  std::string out;
  uint32_t group = 0;
  int n = 0;
  for (char c : text) {
    if (c == '~') break;
    if (c == '\r' || c == '\n') continue;
    if (c == 'z') {
      out.append(4, '\0');
      continue;
    }
    group = group * 85 + static_cast<uint32_t>(c - '!');
    if (++n == 5) {
      for (int i = 3; i >= 0; --i) out += static_cast<char>(group >> (8 * i));
      group = 0;
      n = 0;
    }
  }
  if (n > 0) {
    for (int i = n; i < 5; ++i) group = group * 85 + 84;
    for (int i = 3; i > 3 - (n - 1); --i) out += static_cast<char>(group >> (8 * i));
  }
  return out;
}

struct StreamFixture : ::testing::Test {
  PdfStringSink sink;
  PdfOutput out{&sink};
  PdfStream* stream = nullptr;

  void SetUp() override {
    exportkit::ClearErrors();
    stream = new PdfStream;
    stream->SetIndirect(out.NextNumber(), out, false);
    ASSERT_TRUE(stream->MakeLengthIndirect());
  }
  void TearDown() override { delete stream; }

  void PushOps(int count) {
    for (int i = 0; i < count; ++i) {
      PdfOperandValues v = PdfReals({static_cast<float>(i), 2});
      stream->PushItem(PdfMakeOperation(526, &v));  // l
    }
  }
  // The bytes between "stream\r\n" and "endstream".
  std::string Data() const {
    const std::string& text = sink.text();
    const size_t start = text.find("stream\r\n") + 8;
    return text.substr(start, text.find("endstream") - start);
  }
};

TEST_F(StreamFixture, PendingItemsAreLinesAndLengthIsMeasured) {
  PushOps(3);
  ASSERT_TRUE(stream->Write(out));
  EXPECT_EQ(Data(), "0 2 l\r\n1 2 l\r\n2 2 l\r\n");
  EXPECT_EQ(stream->lengthObject()->AsInteger(), 21);
  EXPECT_NE(sink.text().find("endobj\r\n2 0 obj\r\n21\r\nendobj\r\n"), std::string::npos);
  EXPECT_NE(sink.text().find("/Length 2 0 R"), std::string::npos);
}

TEST_F(StreamFixture, RenderedDataGetsOneMoreLineEnd) {
  stream->AppendData("q", 1, false);
  ASSERT_TRUE(stream->Write(out));
  EXPECT_EQ(Data(), "q\r\n");
  EXPECT_EQ(stream->lengthObject()->AsInteger(), 3);
}

TEST_F(StreamFixture, EmptyStreamHasLengthZero) {
  ASSERT_TRUE(stream->Write(out));
  EXPECT_EQ(Data(), "");
  EXPECT_EQ(stream->lengthObject()->AsInteger(), 0);
}

TEST_F(StreamFixture, FiltersListInDecodeOrderOnce) {
  stream->AddFilter(kNameFlateDecode);
  stream->AddFilter(kNameFlateDecode);
  stream->AddFilter(kNameAscii85Decode);
  PdfArray* filter = stream->GetArray(kNameFilter);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(filter->size(), 2u);
  EXPECT_EQ(static_cast<PdfName*>(filter->At(0))->id(), kNameAscii85Decode);
  EXPECT_EQ(static_cast<PdfName*>(filter->At(1))->id(), kNameFlateDecode);
}

TEST(PdfAscii85, GroupsZerosAndEndMarker) {
  EXPECT_EQ(PdfEncodeAscii85("\0\0\0\0", 4, false), "z");
  EXPECT_EQ(PdfEncodeAscii85("hello", 5, true).size(), 9u);
  EXPECT_EQ(PdfEncodeAscii85("Man ", 4, false), "9jqo^");
  const std::string data = "any bytes\x01\x02\xFF at all";
  EXPECT_EQ(Ascii85Decode(PdfEncodeAscii85(data.data(), data.size(), true)), data);
}

TEST_F(StreamFixture, Ascii85LinesAvoidSingleCharacterLines) {
  // 124 data bytes give 155 characters and the end marker: 157 in all.
  stream->AddFilter(kNameAscii85Decode);
  std::string data;
  for (int i = 0; i < 124; ++i) data += static_cast<char>(i * 7 + 1);
  stream->AppendData(data.data(), data.size(), false);
  ASSERT_TRUE(stream->Write(out));
  const std::string text = Data();
  const size_t first = text.find("\r\n");
  EXPECT_EQ(first, 77u);
  EXPECT_EQ(text.find("\r\n", first + 2), 77u + 2 + 77);
  EXPECT_EQ(text.size(), 77u + 2 + 77 + 2 + 3 + 2);
  EXPECT_EQ(Ascii85Decode(text), data);
}

TEST_F(StreamFixture, SpilledStreamKeepsEveryItem) {
  stream->AddFilter(kNameFlateDecode);
  PushOps(2);
  ASSERT_TRUE(stream->SpillItems());
  EXPECT_TRUE(stream->spilled());
  PushOps(3);  // still pending when the stream is written
  ASSERT_TRUE(stream->Write(out));
  std::string packed = Data();
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(packed.size()), stream->lengthObject()->AsInteger());
  packed.resize(packed.size() - 2);  // the line end after the zlib data
  EXPECT_EQ(Inflate(packed), "0 2 l\r\n1 2 l\r\n0 2 l\r\n1 2 l\r\n2 2 l\r\n");
}

// Items kept back from a spill stay pending in their place (the last one
// can still be taken back), and the stream keeps its order.
TEST_F(StreamFixture, SpillKeepsTheLastItemsPending) {
  stream->AddFilter(kNameFlateDecode);
  PushOps(3);
  ASSERT_TRUE(stream->SpillItems(1));
  EXPECT_TRUE(stream->spilled());
  ASSERT_EQ(stream->itemCount(), 1u);
  ASSERT_TRUE(stream->SpillItems(1));  // nothing but the kept item: nothing written
  EXPECT_EQ(stream->itemCount(), 1u);
  stream->PopItem();
  PushOps(1);
  ASSERT_TRUE(stream->SpillItems(5));  // more kept than pending
  EXPECT_EQ(stream->itemCount(), 1u);
  ASSERT_TRUE(stream->Write(out));
  std::string packed = Data();
  ASSERT_GE(packed.size(), 2u);
  packed.resize(packed.size() - 2);
  EXPECT_EQ(Inflate(packed), "0 2 l\r\n1 2 l\r\n0 2 l\r\n");
}

TEST_F(StreamFixture, SpilledFlateAndAscii85AcrossChunks) {
  stream->AddFilter(kNameFlateDecode);
  stream->AddFilter(kNameAscii85Decode);
  PdfStringSink expected;
  PdfOutput twin(&expected);
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 500; ++i) {
      PdfOperandValues v = PdfReals({static_cast<float>(round * 1000 + i) / 7, static_cast<float>(i % 97)});
      std::unique_ptr<PdfOperation> op = PdfMakeOperation(527, &v);  // m
      op->WriteBody(twin);
      twin.EndLine();
      stream->PushItem(std::move(op));
    }
    ASSERT_TRUE(stream->SpillItems());
  }
  ASSERT_TRUE(stream->Write(out));
  const std::string text = Data();
  EXPECT_GT(text.size(), 48048u);  // more than one encoding chunk
  EXPECT_EQ(static_cast<int32_t>(text.size()), stream->lengthObject()->AsInteger());
  EXPECT_EQ(Inflate(Ascii85Decode(text)), expected.text());
}

// Pixels of a picture, noisy enough that Flate keeps most of their size.
std::string PictureBytes(size_t size) {
  std::string data(size, '\0');
  std::mt19937 noise(7);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i / 3 % 251) ^ (noise() & 0x0F));
  return data;
}

TEST_F(StreamFixture, LargeDataEncodedBlockByBlock) {
  const std::string data = PictureBytes(3 << 20);
  struct Case {
    bool flate, ascii85;
  };
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, true}}) {
    PdfStringSink written;
    PdfOutput o(&written);
    PdfStream s;
    s.SetIndirect(o.NextNumber(), o, false);
    ASSERT_TRUE(s.MakeLengthIndirect());
    if (c.flate) s.AddFilter(kNameFlateDecode);
    if (c.ascii85) s.AddFilter(kNameAscii85Decode);
    std::string copy = data;
    s.TakeData(std::move(copy));
    ASSERT_TRUE(s.Write(o)) << c.flate << c.ascii85;
    const std::string& text = written.text();
    const size_t start = text.find("stream\r\n") + 8;
    std::string body = text.substr(start, text.find("endstream") - start);
    EXPECT_EQ(static_cast<int32_t>(body.size()), s.lengthObject()->AsInteger());
    if (c.ascii85) {
      EXPECT_EQ(body.substr(body.size() - 4), "~>\r\n");
      body = Ascii85Decode(body);
    } else {
      body.resize(body.size() - 2);  // the line end after the zlib data
    }
    EXPECT_EQ(c.flate ? Inflate(body, data.size() + 1) : body, data) << c.flate << c.ascii85;
    EXPECT_EQ(s.dataLength(), 0u);  // the pixels are given up once written
  }
}

// A document file that fills up part way through.
class FullSink : public PdfSink {
 public:
  explicit FullSink(size_t room) : room_(room) {}
  bool Put(const void* /*data*/, size_t count) override {
    if (count > room_) return false;
    room_ -= count;
    return true;
  }

 private:
  size_t room_;
};

size_t OpenFiles() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(PdfStreamFailure, FullFileFailsTheWriteAndLeavesNoTemporaryFileOpen) {
  const size_t before = OpenFiles();
  for (size_t room : {size_t{100}, size_t{400000}}) {
    FullSink sink(room);
    PdfOutput o(&sink);
    PdfStream s;
    s.SetIndirect(o.NextNumber(), o, false);
    ASSERT_TRUE(s.MakeLengthIndirect());
    s.AddFilter(kNameFlateDecode);
    s.AddFilter(kNameAscii85Decode);
    s.TakeData(PictureBytes(1 << 20));
    EXPECT_FALSE(s.Write(o)) << room;
  }
  EXPECT_EQ(OpenFiles(), before);
}

TEST(PdfDeflate, ALentCoderWritesTheSameBytesAsItsOwnAndOutlivesNoScope) {
  // Texts unlike in size and kind, deflated alone, then under a scope (a
  // nested one inside it lends nothing of its own), then alone again.
  std::mt19937 random(5);
  std::vector<std::string> texts = {std::string(70000, 'a'), "0 0 m 10 10 l S\r\n", std::string()};
  for (int i = 0; i < 3000; ++i) texts[2] += std::to_string(random() % 1000) + (i % 7 == 0 ? " Td\r\n" : " ");
  auto deflateAll = [&texts] {
    std::vector<std::string> packed(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(PdfDeflate(texts[i].data(), texts[i].size(), &packed[i]));
    return packed;
  };
  const std::vector<std::string> alone = deflateAll();
  {
    const PdfDeflateScope outer;
    EXPECT_EQ(deflateAll(), alone);
    {
      const PdfDeflateScope inner;
      EXPECT_EQ(deflateAll(), alone);
    }
    EXPECT_EQ(deflateAll(), alone) << "the inner scope must leave the outer one's coder";
  }
  EXPECT_EQ(deflateAll(), alone);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Inflate(alone[i], texts[i].size() + 1), texts[i]);
}

TEST(PdfRunLength, RepeatsAndLiterals) {
  const std::string encoded = PdfEncodeRunLength("aaabc", 5);
  EXPECT_EQ(encoded, std::string("\xFE"
                                 "a\x01"
                                 "bc\x80",
                                 6));
}

}  // namespace
}  // namespace lm::docpress
