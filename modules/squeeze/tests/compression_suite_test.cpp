// The compression suite: the run-length coder's packets, its stream read
// back by Ghostscript's RunLengthDecode filter, image areas gathered and
// coded, JPEG read back by Pillow, and the suite's life with the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compression_suite.h"
#include "host/broker.h"
#include "host/host.h"
#include "host/pipl.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "run_length_coder.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"
#include "sdk/messages.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm;
using namespace lm::squeeze;
using Bytes = std::vector<uint8_t>;

Bytes Coded(const Bytes& input) {
  Bytes out(RunLengthBound(input.size()));
  out.resize(RunLengthCode(input.data(), uint32_t(input.size()), out.data()));
  return out;
}

Bytes Repeated(size_t count, uint8_t value) { return Bytes(count, value); }

TEST(RunLengthCoder, PacketsOfTheWorkedCases) {
  Bytes different(200);
  for (size_t i = 0; i < different.size(); ++i) different[i] = uint8_t(i);
  Bytes expectedDifferent{0x7E};
  expectedDifferent.insert(expectedDifferent.end(), different.begin(), different.begin() + 127);
  expectedDifferent.push_back(0x48);
  expectedDifferent.insert(expectedDifferent.end(), different.begin() + 127, different.end());
  expectedDifferent.push_back(0x80);
  const struct {
    const char* name;
    Bytes input, coded;
  } cases[] = {
      {"run then literal", {0x41, 0x41, 0x41, 0x42}, {0xFE, 0x41, 0x00, 0x42, 0x80}},
      {"all literal", {0x41, 0x42, 0x43, 0x44}, {0x03, 0x41, 0x42, 0x43, 0x44, 0x80}},
      {"one byte", {0x37}, {0x00, 0x37, 0x80}},
      {"run of two after a literal", {0x41, 0x42, 0x42}, {0x00, 0x41, 0xFF, 0x42, 0x80}},
      {"128 equal", Repeated(128, 9), {0x82, 9, 0x00, 9, 0x80}},
      {"300 equal", Repeated(300, 9), {0x82, 9, 0x82, 9, 0xD3, 9, 0x80}},
      {"200 different", different, expectedDifferent},
      {"nothing", {}, {0x80}},
  };
  for (const auto& c : cases) EXPECT_EQ(Coded(c.input), c.coded) << c.name;
}

// Ghostscript's RunLengthDecode filter over a coded file; the decoded bytes.
Bytes DecodedByGhostscript(const std::filesystem::path& folder, const Bytes& coded) {
  const auto in = folder / "coded.rl", out = folder / "decoded.bin";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(coded.data()), std::streamsize(coded.size()));
  const std::string program = "/i (" + in.string() + ") (r) file /RunLengthDecode filter def /o (" + out.string() +
                              ") (w) file def /b 65536 string def "
                              "{ i b readstring exch o exch writestring not {exit} if } loop o closefile";
  const std::string command =
      "gs -q -dNODISPLAY -dBATCH -dNOPAUSE --permit-file-all='" + folder.string() + "/' -c '" + program + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream read(out, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(read), {});
}

// The module's engine on a stand-in host of its own.
class CompressionTest : public ::testing::Test {
 protected:
  CompressionTest() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    ModuleInstance = &lumaro_module_resources;
  }
  ~CompressionTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  lm::testing::TempFolder folder;
  host::Host host;
};

TEST_F(CompressionTest, RunLengthStreamsDecodeWithGhostscriptAndStayWithinTheBound) {
  std::mt19937 random(7);
  // Runs of every length around the packet limits between literal stretches.
  Bytes input;
  for (int length : {1, 2, 3, 126, 127, 128, 129, 254, 255, 256, 1000}) {
    input.insert(input.end(), size_t(length), uint8_t(random()));
    for (int i = 0; i < length % 131; ++i) input.push_back(uint8_t(random() % 4));
  }
  for (int i = 0; i < 5000; ++i) input.push_back(uint8_t(random()));
  void* block = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(RunLengthEncode(input.data(), uint32_t(input.size()), &block, &length), 0);
  ASSERT_NE(block, nullptr);
  const Bytes coded(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + length);
  EXPECT_EQ(coded.back(), kRunLengthEnd);
  EXPECT_LE(host.procs().GetBlockSize(block), RunLengthBound(input.size()));
  EXPECT_EQ(DecodedByGhostscript(folder.path(), coded), input);
  host.procs().FreeMemBlock(block);

  // A byte between runs of two costs a packet of its own: four bytes for
  // every three, and every input over three byte values up to 11 bytes
  // stays within the bound.
  Bytes worst;
  for (int i = 0; i < 3000; ++i) worst.insert(worst.end(), {uint8_t(2 * i), uint8_t(2 * i + 1), uint8_t(2 * i + 1)});
  EXPECT_GE(Coded(worst).size(), worst.size() * 4 / 3);
  EXPECT_LE(Coded(worst).size(), RunLengthBound(worst.size()));
  for (uint32_t n = 1; n <= 11; ++n) {
    uint32_t all = 1;
    for (uint32_t i = 0; i < n; ++i) all *= 3;
    Bytes input(n), out(RunLengthBound(n) + 64);
    for (uint32_t code = 0; code < all; ++code) {
      for (uint32_t i = 0, c = code; i < n; ++i, c /= 3) input[i] = uint8_t(c % 3);
      ASSERT_LE(RunLengthCode(input.data(), n, out.data()), RunLengthBound(n)) << n << " " << code;
    }
  }

  EXPECT_EQ(RunLengthEncode(nullptr, 4, &block, &length), -1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(length, 0u);
}

// A planar pixel map of `components` planes of rows x columns, each sample
// given by `sample`.
struct Planes {
  Planes(int32_t mode, int32_t components, int32_t rows, int32_t columns, uint8_t (*sample)(int, int, int))
      : bytes(size_t(components) * rows * columns) {
    for (int c = 0; c < components; ++c)
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) bytes[(size_t(c) * rows + y) * columns + x] = sample(c, y, x);
    map = PixelMapRecord{1, 10, 20, 10 + rows, 20 + columns, mode, columns, 1, rows * columns, bytes.data(), {}};
  }
  Bytes bytes;
  PixelMapRecord map;
};

TEST_F(CompressionTest, ImageAreasAreGatheredPixelByPixelAndCmykComplemented) {
  Planes cmyk(kModeCMYK, 4, 3, 5,
              [](int c, int y, int x) { return uint8_t(c == 0 && y == 0 && x == 0 ? 0 : 60 + c + 10 * y + x); });
  // The area's first pixel is white in ink terms (all four samples 0 in the
  // first plane's corner and the others) only where every plane holds 0.
  cmyk.bytes[15] = cmyk.bytes[30] = cmyk.bytes[45] = 0;
  const ImageArea area{10, 20, 12, 22};  // the top left 2 x 2
  void* block = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(CompressImageRunLength(&cmyk.map, &area, &block, &length), 0);
  Bytes expected;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 4; ++c) expected.push_back(uint8_t(255 - cmyk.bytes[(size_t(c) * 3 + y) * 5 + x]));
  EXPECT_EQ(expected[0], 0xFF);
  EXPECT_EQ(expected[3], 0xFF);
  const Bytes coded(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + length);
  EXPECT_EQ(coded, Coded(expected));
  host.procs().FreeMemBlock(block);

  // An area further in: the pixel map's own corner is at (10, 20).
  Planes gray(kModeGray, 1, 4, 4, [](int, int y, int x) { return uint8_t(16 * y + x); });
  const ImageArea inner{12, 21, 14, 23};
  ASSERT_EQ(CompressImageRunLength(&gray.map, &inner, &block, &length), 0);
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + length), Coded({33, 34, 49, 50}));
  host.procs().FreeMemBlock(block);

  for (int32_t mode : {int32_t(kModeBitmap), int32_t(kModeIndexed), 5, 7, 10}) {
    gray.map.mode = mode;
    block = &length;
    length = 7;
    EXPECT_EQ(CompressImageRunLength(&gray.map, &inner, &block, &length), -1) << mode;
    EXPECT_EQ(CompressDct(&gray.map, &inner, &block, &length, 75), -1) << mode;
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(length, 0u);
  }
}

// Pillow's reading of a JPEG file: its mode, then each pixel's samples.
std::string ReadByPillow(const std::filesystem::path& file) {
  const std::string command = std::string(LUMARO_PYTHON) +
                              " -c \"from PIL import Image; import sys; i = Image.open(sys.argv[1]); "
                              "print(i.mode, i.size[0], i.size[1]); print(' '.join(str(v) for p in i.getdata() "
                              "for v in (p if isinstance(p, tuple) else (p,))))\" '" +
                              file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pipe != nullptr) pclose(pipe);
  return text;
}

TEST_F(CompressionTest, DctAreasDecodeWithPillowWithinJpegTolerance) {
  const struct {
    int32_t mode;
    int32_t components;
    const char* pillowMode;
  } cases[] = {{kModeGray, 1, "L"}, {kModeRGB, 3, "RGB"}, {kModeLab, 3, "RGB"}, {kModeCMYK, 4, "CMYK"}};
  for (const auto& c : cases) {
    Planes planes(c.mode, c.components, 24, 40,
                  [](int p, int y, int x) { return uint8_t(20 + 2 * x + 2 * y + 20 * p); });
    const ImageArea area{10, 20, 34, 60};
    void* block = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(CompressDct(&planes.map, &area, &block, &length, 90), 0) << c.mode;
    const auto file = folder / ("area" + std::to_string(c.mode) + ".jpg");
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(block), length);
    host.procs().FreeMemBlock(block);
    std::istringstream read(ReadByPillow(file));
    std::string mode;
    int width = 0, height = 0;
    read >> mode >> width >> height;
    EXPECT_EQ(mode, c.pillowMode);
    ASSERT_EQ(width, 40);
    ASSERT_EQ(height, 24);
    int worst = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x)
        for (int p = 0; p < c.components; ++p) {
          int value = -1;
          read >> value;
          // CMYK is coded complemented (inks, as the JPEG library's Adobe
          // marker says) and Pillow complements it back.
          const int expected = planes.bytes[(size_t(p) * 24 + y) * 40 + x];
          worst = std::max(worst, std::abs(value - expected));
        }
    EXPECT_LE(worst, 6) << c.mode;
  }
}

TEST(CompressionSuiteLife, PublishedAtStartWithdrawnAndRestored) {
  lm::testing::ModuleHost modules;
  modules.Start({"squeeze"});
  const int16_t tool = modules.tools().Find(kCompressionSuiteOwner);
  ASSERT_GE(tool, 0);
  // The module declares the suite it publishes: kind SPEA, its entry's name
  // and the suite's name and version.
  const auto& pipls = modules.tools().Get(tool)->pipls;
  ASSERT_EQ(pipls.size(), 1u);
  EXPECT_EQ(pipls[0].resourceId, 16000u);
  EXPECT_EQ(pipls[0].kind, FourCC("SPEA"));
  for (const host::PiplProperty& property : pipls[0].properties) EXPECT_EQ(property.vendor, FourCC("ADBE"));
  const host::PiplProperty* entry = pipls[0].Find(FourCC("wx86"));
  const host::PiplProperty* exported = pipls[0].Find(FourCC("expt"));
  ASSERT_TRUE(entry != nullptr && exported != nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->data.data()), entry->data.size()),
            std::string("LMCompressionSuitePlugin\0\0\0\0", 28));
  ASSERT_EQ(exported->data.size(), 40u);
  EXPECT_EQ(LoadLE32(exported->data.data()), 1u);
  EXPECT_EQ(LoadLE32(exported->data.data() + 4), 32u);
  EXPECT_STREQ(reinterpret_cast<const char*>(exported->data.data() + 8), kCompressionSuiteName);
  EXPECT_EQ(LoadLE32(exported->data.data() + 36), 1u);
  CompressionSuite* suite = nullptr;
  host::Broker& broker = modules.host().broker();
  ASSERT_EQ(broker.Acquire(kCompressionSuiteName, kCompressionSuiteVersion, reinterpret_cast<void**>(&suite)), 0);
  const uint8_t bytes[] = {0x41, 0x41, 0x41, 0x42};
  void* block = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(suite->RunLengthEncode(bytes, 4, &block, &length), 0);
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + length),
            (Bytes{0xFE, 0x41, 0x00, 0x42, 0x80}));
  modules.host().procs().FreeMemBlock(block);

  modules.Send(tool, TM_WITHDRAW_SUITES);
  block = nullptr;
  EXPECT_EQ(suite->RunLengthEncode(bytes, 4, &block, &length), kSuiteWithdrawn);
  EXPECT_EQ(block, nullptr);
  modules.Send(tool, TM_RESTORE_SUITES);
  ASSERT_EQ(suite->RunLengthEncode(bytes, 4, &block, &length), 0);
  EXPECT_EQ(length, 5u);
  modules.host().procs().FreeMemBlock(block);
  broker.Release(kCompressionSuiteName, kCompressionSuiteVersion);
}

// The EPSF module uses the suite like any other user: it publishes none.
TEST(CompressionSuiteLife, OnlyThisModulePublishesIt) {
  lm::testing::ModuleHost modules;
  modules.Start({"postframe"});
  void* table = nullptr;
  EXPECT_EQ(modules.host().broker().Acquire(kCompressionSuiteName, kCompressionSuiteVersion, &table), kSuiteNotFound);
}

}  // namespace
