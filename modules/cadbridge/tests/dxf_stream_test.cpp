// The group-code reader and writer on real files of the stand-in host.
#include "dxf_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dxf_state.h"
#include "engine_host.h"

namespace lm::cadbridge {
namespace {

class DxfStreamTest : public ::testing::Test {
 protected:
  std::vector<std::string> Lines(const std::string& bytes, uint32_t bufferSize) {
    engine.OpenForReading(bytes, bufferSize);
    std::vector<std::string> lines;
    std::string line;
    int16_t status = kStatusOk;
    while (status == kStatusOk) {
      status = DxfReadLine(line);
      if (status == kStatusOk || !line.empty()) lines.push_back(line);
    }
    EXPECT_EQ(status, kStatusEndOfFile);
    return lines;
  }
  testing::EngineHost engine;
};

TEST_F(DxfStreamTest, EveryLineBreakEndsOneLineAlsoAcrossBufferFills) {
  const std::vector<std::string> expected = {"  0", "SECTION", "", "EOF"};
  for (const char* breakText : {"\r", "\n", "\r\n", "\n\r"}) {
    const std::string br = breakText;
    const std::string bytes = "  0" + br + "SECTION" + br + br + "EOF" + br;
    // Buffers of one to nine bytes put a two-character break across a fill.
    for (uint32_t size = 1; size <= 9; ++size)
      EXPECT_EQ(Lines(bytes, size), expected) << "break " << int(br[0]) << " buffer " << size;
  }
}

TEST_F(DxfStreamTest, TheLastLineEndsWithOrWithoutItsBreakAndGivesEndOfFile) {
  for (const char* bytes : {"EOF", "EOF\n", "EOF\r\n"}) {
    engine.OpenForReading(bytes, 4);
    std::string line;
    EXPECT_EQ(DxfReadLine(line), kStatusEndOfFile) << bytes;
    EXPECT_EQ(line, "EOF");
  }
}

TEST_F(DxfStreamTest, LongLinesAreCutAndStringsKeepTheirMaximum) {
  const std::string longLine(300, 'x');
  // Buffers that end inside the line, at its 255th character and past it.
  for (uint32_t size : {64u, 85u, 255u, 256u, 4096u}) {
    const std::vector<std::string> lines = Lines(longLine + "\nnext\n", size);
    ASSERT_EQ(lines.size(), 3u) << "buffer " << size;
    EXPECT_EQ(lines[0], std::string(255, 'x')) << "buffer " << size;
    // The 256th character was taken as the line break.
    EXPECT_EQ(lines[1], std::string(44, 'x')) << "buffer " << size;
    EXPECT_EQ(lines[2], "next") << "buffer " << size;
  }
  // A line of exactly 255 characters ends at its own break.
  for (uint32_t size : {85u, 255u, 256u}) {
    EXPECT_EQ(Lines(std::string(255, 'y') + "\r\nnext\n", size),
              (std::vector<std::string>{std::string(255, 'y'), "next"}))
        << "buffer " << size;
  }

  engine.OpenForReading("ABCDEFGH\nnext\n", 5);
  std::string text;
  EXPECT_EQ(DxfReadString(text, 3), kStatusOk);
  EXPECT_EQ(text, "ABC");
  EXPECT_EQ(DxfReadString(text, 256), kStatusEndOfFile);  // the file ends after it
  EXPECT_EQ(text, "next");
}

TEST_F(DxfStreamTest, GroupCodes) {
  struct Case {
    const char* line;
    int16_t status;
    int16_t code;
  } const cases[] = {
      {"  0", kStatusOk, 0},          {"10 ", kStatusOk, 10},
      {" 999 words", kStatusOk, 999}, {"-5", kStatusOk, -5},
      {"", kStatusBadData, 0},        {"   ", kStatusBadData, 0},
      {"ab", kStatusBadData, 0},      {"70000", kStatusOk, 70000 - 65536},
  };
  for (const Case& c : cases) {
    engine.OpenForReading(std::string(c.line) + "\nrest\n", 64);
    Stream().lastError = 0;
    int16_t code = -1;
    EXPECT_EQ(DxfReadGroupCode(&code), c.status) << '"' << c.line << '"';
    if (c.status == kStatusOk) {
      EXPECT_EQ(code, c.code) << c.line;
    } else {
      EXPECT_EQ(Stream().lastError, kStatusBadData);
    }
  }
}

TEST_F(DxfStreamTest, RealNumbersReadWithAPointWhateverTheHostSeparator) {
  engine.host.globals().decimalSeparator = ',';
  struct Case {
    const char* line;
    double value;
  } const cases[] = {
      {"  -12.5E2", -1250.0},
      {"1.0D-3", 0.001},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1234567890", 1234567890.0},
      {"+7", 7.0},
      {"1.5", 1.5},
      {"2e+3", 2000.0},
      {"0.333333333333", 0.333333333333},
  };
  for (const Case& c : cases) {
    engine.OpenForReading(std::string(c.line) + "\n", 64);
    double value = 0;
    EXPECT_EQ(DxfReadReal(&value), kStatusEndOfFile) << c.line;
    EXPECT_NEAR(value, c.value, std::fabs(c.value) * 1e-12) << c.line;
  }
}

TEST_F(DxfStreamTest, NumbersAreWrittenInTheirFields) {
  engine.OpenForWriting(4096, 1);
  DxfWriteGroupCode(0);
  DxfWriteGroupCode(10);
  DxfWriteGroupCode(999);
  DxfWriteShort(1);
  DxfWriteShort(-32768);
  DxfWriteShort(32767);
  DxfWriteLong(12345678);
  for (Fixed value : {0x10000, 0x18000, -0x18000, 0x4000, -0x4000, 0x5555, 0xAAAA, 0, 0x7FFFFFFF}) DxfWriteFixed(value);
  EXPECT_EQ(engine.Written(),
            "  0\n 10\n999\n     1\n-32768\n 32767\n12345678\n"
            "1\n1.5\n-1.5\n0.25\n-0.25\n0.33333\n0.66666\n0\n32767.99998\n");
}

TEST_F(DxfStreamTest, WrittenFixedValuesReadBackExactly) {
  engine.OpenForWriting(4096, 1);
  const Fixed values[] = {1, 0x5555, -0x1234567, 0x7FFF0001, 3};
  for (Fixed value : values) DxfWriteFixed(value);
  const std::string text = engine.Written();
  engine.OpenForReading(text, 64);
  for (Fixed value : values) {
    double read = 0;
    DxfReadReal(&read);
    EXPECT_EQ(Fixed(std::lround(read * 65536.0)), value) << read;
  }
}

TEST_F(DxfStreamTest, LineEndingsAndTheFlushBeforeTheLastByte) {
  const char* const endings[] = {"\r", "\n", "\r\n"};
  for (int16_t ending = 0; ending <= 2; ++ending) {
    engine.OpenForWriting(64, ending);
    DxfWriteCString("EOF");
    EXPECT_EQ(engine.Written(), std::string("EOF") + endings[ending]);
  }
  // 15358 waiting bytes and a line of one character and CR LF would fill
  // the buffer: it is written out first.
  engine.OpenForWriting(kStreamBufferSize, 2);
  DxfWriteLine(std::string(15356, 'a'));
  EXPECT_EQ(Stream().bufferPos, 15358);
  DxfWriteLine("b");
  EXPECT_EQ(Stream().bufferPos, 3);
  EXPECT_EQ(engine.Written(), std::string(15356, 'a') + "\r\nb\r\n");
}

}  // namespace
}  // namespace lm::cadbridge
