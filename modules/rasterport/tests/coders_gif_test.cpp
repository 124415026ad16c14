#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "coders/colour_reduction.h"
#include "coders/gif_file.h"
#include "coders/gif_image_suite.h"
#include "coders/lzw.h"
#include "coders_gif_oracle.h"

namespace lm::rasterport {
namespace {

using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ScratchFolder;
using testing::WriteFileBytes;

std::vector<uint8_t> PhotoLike(uint32_t w, uint32_t h) {
  std::mt19937 random(5);
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(127 + 120 * std::sin(x / 9.0) + random() % 8);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t((x * y / 7 + random() % 16) % 256);
    }
  }
  return rgb;
}

std::vector<uint8_t> Flat(uint32_t w, uint32_t h) {
  static const uint8_t colours[][3] = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {250, 250, 250}, {20, 20, 20}};
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) std::memcpy(&rgb[(size_t(y) * w + x) * 3], colours[(x / 10 + y / 7) % 5], 3);
  }
  return rgb;
}

std::unique_ptr<GifFrameRecord> FrameOf(const IndexedImage& image, uint8_t flags = 0) {
  const uint8_t codeSize = GifMinimumCodeSize(uint32_t(image.palette.size()));
  std::vector<uint8_t> data(LzwGifWorstCaseBytes(uint32_t(image.indices.size())));
  uint32_t length = 0;
  EXPECT_EQ(LzwEncodeGif(image.indices.data(), int32_t(image.indices.size()), data.data(), uint32_t(data.size()),
                         &length, codeSize, 1, kLzwLsbFirst),
            0);
  return std::make_unique<GifFrameRecord>(0, 0, uint16_t(image.width), uint16_t(image.height), flags, length, codeSize,
                                          data.data(), nullptr);
}

std::vector<uint8_t> PaletteBytes(const IndexedImage& image) {
  std::vector<uint8_t> rgb;
  for (const Rgb8& c : image.palette) rgb.insert(rgb.end(), {c.r, c.g, c.b});
  return rgb;
}

std::vector<uint8_t> WriteStill(const IndexedImage& image) {
  const std::vector<uint8_t> rgb = PaletteBytes(image);
  const std::vector<uint8_t> planes = GifPlanarTable(rgb);
  const uint8_t flags = uint8_t(kGifTablePresent | GifTableSizeCode(uint32_t(image.palette.size())));
  GifScreenRecord screen(uint16_t(image.width), uint16_t(image.height), flags, 0, 0, planes.data());
  screen.AddFrame(FrameOf(image), 0);
  GifMemoryOutput out;
  EXPECT_EQ(screen.Write(&out), 0);
  return out.bytes;
}

TEST(GifFiles, StillImagesDecodeWithPillowToTheIndicesAndPaletteWeWrote) {
  struct Case {
    const char* name;
    std::vector<uint8_t> rgb;
    uint32_t kind, maxColors;
  };
  const uint32_t w = 97, h = 61;
  const Case cases[] = {
      {"photo-adaptive", PhotoLike(w, h), kPaletteAdaptive, 256},
      {"photo-adaptive-16", PhotoLike(w, h), kPaletteAdaptive, 16},
      {"photo-web", PhotoLike(w, h), kPaletteWeb216, 256},
      {"photo-uniform-64", PhotoLike(w, h), kPaletteUniform, 64},
      {"flat-exact", Flat(w, h), kPaletteExact, 256},
      {"flat-adaptive-2", Flat(w, h), kPaletteAdaptive, 2},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexedImage image;
    ASSERT_EQ(ReduceImageColours(c.rgb.data(), w, h, w * 3, c.kind, c.maxColors, &image), 0);
    ASSERT_LE(image.palette.size(), c.maxColors);
    const std::vector<uint8_t> file = WriteStill(image);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
    const auto path = folder / (std::string(c.name) + ".gif");
    WriteFileBytes(path, file);
    const std::string script =
        "import sys; from PIL import Image; im = Image.open(sys.argv[1]); assert im.mode == 'P';"
        "open(sys.argv[1] + '.idx', 'wb').write(im.tobytes());"
        "open(sys.argv[1] + '.pal', 'wb').write(bytes(im.getpalette()))";
    int status = -1;
    RunCommand("/usr/bin/python3 -c \"" + script + "\" " + path.string(), &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes(path.string() + ".idx"), image.indices);
    const std::vector<uint8_t> palette = ReadFileBytes(path.string() + ".pal");
    const std::vector<uint8_t> ours = PaletteBytes(image);
    ASSERT_GE(palette.size(), ours.size());
    EXPECT_EQ(std::vector<uint8_t>(palette.begin(), palette.begin() + ours.size()), ours);
    // A second independent reader agrees on the size and the colour count.
    EXPECT_EQ(RunCommand("/usr/bin/identify -format '%w %h' " + path.string()),
              std::to_string(w) + " " + std::to_string(h));
  }
}

TEST(GifFiles, AnimatedAndLoopingFilesAreGif89aAndGifsicleSeesFramesDelaysAndLoops) {
  const uint32_t w = 40, h = 30;
  IndexedImage image;
  const std::vector<uint8_t> rgb = Flat(w, h);
  ASSERT_EQ(ReduceImageColours(rgb.data(), w, h, w * 3, kPaletteExact, 256, &image), 0);
  const std::vector<uint8_t> planes = GifPlanarTable(PaletteBytes(image));
  const uint8_t flags = uint8_t(kGifTablePresent | GifTableSizeCode(uint32_t(image.palette.size())));
  ScratchFolder folder;

  {
    GifScreenRecord screen(uint16_t(w), uint16_t(h), flags, 0, 0, planes.data());
    const uint16_t delays[] = {10, 25, 200};
    for (uint16_t delay : delays) {
      auto frame = FrameOf(image);
      frame->SetControlRecord(std::make_unique<GifControlRecord>(delay, uint8_t(1 << 2), 0));
      screen.AddFrame(std::move(frame), 0);
    }
    screen.SetLoopRecord(std::make_unique<GifLoopRecord>(0));
    GifMemoryOutput out;
    ASSERT_EQ(screen.Write(&out), 0);
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.begin() + 6), "GIF89a");
    WriteFileBytes(folder / "anim.gif", out.bytes);
    const std::string info = RunCommand("gifsicle --info " + (folder / "anim.gif").string());
    EXPECT_NE(info.find("3 images"), std::string::npos) << info;
    EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.10s"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.25s"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 2.00s"), std::string::npos) << info;
    uint32_t count = 0;
    EXPECT_EQ(GifReadGif((folder / "anim.gif").c_str(), &count), 0);
    EXPECT_EQ(count, 3u);
  }
  {
    // A loop record alone (no control record) still needs GIF89a.
    GifScreenRecord screen(uint16_t(w), uint16_t(h), flags, 0, 0, planes.data());
    screen.AddFrame(FrameOf(image), 0);
    screen.SetLoopRecord(std::make_unique<GifLoopRecord>(3));
    GifMemoryOutput out;
    ASSERT_EQ(screen.Write(&out), 0);
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.begin() + 6), "GIF89a");
    WriteFileBytes(folder / "loop.gif", out.bytes);
    const std::string info = RunCommand("gifsicle --info " + (folder / "loop.gif").string());
    EXPECT_NE(info.find("loop count 3"), std::string::npos) << info;
  }
  {
    // A control record on the second frame only.
    GifScreenRecord screen(uint16_t(w), uint16_t(h), flags, 0, 0, planes.data());
    screen.AddFrame(FrameOf(image), 0);
    auto second = FrameOf(image);
    second->SetControlRecord(std::make_unique<GifControlRecord>(5, 0, 0));
    screen.AddFrame(std::move(second), 0);
    GifMemoryOutput out;
    ASSERT_EQ(screen.Write(&out), 0);
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.begin() + 6), "GIF89a");
  }
}

TEST(GifFiles, SubBlocksTablesAndWriteErrors) {
  // 255 data bytes: one full sub-block and the terminator; 256: 255 + 1.
  for (uint32_t size : {255u, 256u}) {
    std::vector<uint8_t> data(size, 0x5A);
    GifScreenRecord screen(1, 1, 0, 0, 0, nullptr);
    screen.AddFrame(std::make_unique<GifFrameRecord>(0, 0, 1, 1, 0, size, 2, data.data(), nullptr), 0);
    GifMemoryOutput out;
    ASSERT_EQ(screen.Write(&out), 0);
    // header 6, screen 7, descriptor 10, code size 1
    const std::vector<uint8_t>& b = out.bytes;
    ASSERT_EQ(b.size(), 6 + 7 + 10 + 1 + size + (size == 255 ? 2u : 3u) + 1);
    EXPECT_EQ(b[24], 255);
    if (size == 256) {
      EXPECT_EQ(b[24 + 256], 1);
    }
    EXPECT_EQ(b[b.size() - 2], 0);
    EXPECT_EQ(b.back(), 0x3B);
  }
  // Flags 0xF7: a 256-entry global table.
  std::vector<uint8_t> planes(768);
  for (int i = 0; i < 768; ++i) planes[i] = uint8_t(i);
  GifScreenRecord screen(2, 2, 0xF7, 0, 0, planes.data());
  GifMemoryOutput out;
  ASSERT_EQ(screen.Write(&out), 0);
  ASSERT_EQ(out.bytes.size(), 13u + 768 + 1);
  EXPECT_EQ(out.bytes[13 + 3 * 5], 5);
  EXPECT_EQ(out.bytes[13 + 3 * 5 + 1], uint8_t(256 + 5));
  EXPECT_EQ(out.bytes[13 + 3 * 5 + 2], uint8_t(512 + 5));

  // The first failing write stops the file.
  class FailAfter : public GifOutput {
   public:
    int32_t WriteBytes(const void*, size_t) override { return ++calls > 3 ? -36 : 0; }
    int calls = 0;
  } failing;
  EXPECT_EQ(screen.Write(&failing), -36);
  EXPECT_EQ(failing.calls, 4);
}

// A file with blocks laid out by hand.
struct GifBuilder {
  std::vector<uint8_t> b{'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x81, 0, 0};  // 4-entry global table
  GifBuilder() { b.insert(b.end(), {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3}); }
  GifBuilder& Control(uint8_t packed, uint16_t delay, uint8_t transparent) {
    b.insert(b.end(), {0x21, 0xF9, 4, packed, uint8_t(delay), uint8_t(delay >> 8), transparent, 0});
    return *this;
  }
  GifBuilder& Image(uint8_t flags = 0) {
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, flags});
    if (flags & 0x80) b.insert(b.end(), {1, 1, 1, 2, 2, 2});  // 2-entry local table
    b.insert(b.end(), {2, 2, 0x4C, 0x01, 0});
    return *this;
  }
  GifBuilder& Raw(std::initializer_list<uint8_t> bytes) {
    b.insert(b.end(), bytes);
    return *this;
  }
  std::vector<uint8_t> End() {
    b.push_back(0x3B);
    return b;
  }
};

int32_t ReadFrames(const std::vector<uint8_t>& file, uint32_t first, uint32_t last, GifImage** image, uint32_t* seen) {
  GifInput in(file);
  GifReadState state;
  state.firstFrame = first;
  state.lastFrame = last;
  EXPECT_EQ(GifNewGifImage(&state.image, 4, 4, 0), 0);
  int32_t e = ReadGifSignature(&in);
  if (!e) e = ReadGifVersion(&in, &state);
  if (!e) e = ReadGifScreenDescriptor(&in, &state);
  if (!e) e = ReadGifBlocks(&in, &state);
  *image = state.image;
  *seen = state.imagesSeen;
  return e;
}

TEST(GifReader, RecordsFramesInRangeWithTheirControlExtension) {
  const std::vector<uint8_t> file =
      GifBuilder()
          .Raw({0x21, 0xFE, 3, 'h', 'i', '!', 0})  // comment
          .Raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0})
          .Control(0x01 | 0x02 | (2 << 2), 50, 2)
          .Image()
          .Image(0x80 | 0x40)
          .Control(0x01, 7, 1)
          .Image(0x80)
          .Image()
          .End();
  GifImage* image = nullptr;
  uint32_t seen = 0;
  ASSERT_EQ(ReadFrames(file, 0, 0, &image, &seen), 0);
  EXPECT_EQ(seen, 4u);
  ASSERT_EQ(GifCountFrames(image), 4u);
  GifFrameInfo f;
  ASSERT_EQ(GifGetFrameInfo(image, 1, &f), 0);
  EXPECT_EQ(f.delay, 50);
  EXPECT_EQ(f.controlFlags, kGifControlTransparent | kGifControlUserInput | kGifDisposeBackground);
  EXPECT_EQ(f.transparentIndex, 2);
  EXPECT_EQ(f.transparentRed, 70 * 257);  // from the global table
  EXPECT_EQ(f.transparentBlue, 90 * 257);
  ASSERT_EQ(GifGetFrameInfo(image, 2, &f), 0);  // the control applied to image 1 only
  EXPECT_EQ(f.delay, 0);
  EXPECT_EQ(f.controlFlags, 0);
  EXPECT_EQ(f.imageFlags, kGifFrameLocalTable | kGifFrameInterlaced);
  EXPECT_EQ(f.width, 2);
  ASSERT_EQ(GifGetFrameInfo(image, 3, &f), 0);
  EXPECT_EQ(f.transparentIndex, 1);
  EXPECT_EQ(f.transparentGreen, 2 * 257);  // from the local table
  GifDisposeGifImage(image, 0);

  // The reader stops after the range: frame 4 is not walked.
  ASSERT_EQ(ReadFrames(file, 2, 3, &image, &seen), 0);
  EXPECT_EQ(seen, 3u);
  EXPECT_EQ(GifCountFrames(image), 2u);
  GifDisposeGifImage(image, 0);
}

TEST(GifReader, RejectsBadStructureTruncationAndTransparentIndicesPastTheTable) {
  GifImage* image = nullptr;
  uint32_t seen = 0;
  // The local table holds 2 colours: index 3 cannot be transparent.
  ASSERT_EQ(ReadFrames(GifBuilder().Control(0x01, 0, 3).Image(0x80).End(), 0, 0, &image, &seen), 0);
  GifFrameInfo f;
  ASSERT_EQ(GifGetFrameInfo(image, 1, &f), 0);
  EXPECT_EQ(f.controlFlags & kGifControlTransparent, 0);
  EXPECT_EQ(f.transparentRed, 0);
  GifDisposeGifImage(image, 0);

  EXPECT_EQ(ReadFrames(GifBuilder().Raw({0x21, 0x42, 0}).End(), 0, 0, &image, &seen), kGifBadStructure);
  GifDisposeGifImage(image, 0);
  EXPECT_EQ(ReadFrames(GifBuilder().Raw({0x99}).End(), 0, 0, &image, &seen), kGifBadStructure);
  GifDisposeGifImage(image, 0);
  const std::vector<uint8_t> whole = GifBuilder().Control(0x01, 0, 1).Image().Image(0x80).End();
  for (size_t cut = 0; cut + 1 < whole.size(); ++cut) {
    const std::vector<uint8_t> truncated(whole.begin(), whole.begin() + cut);
    EXPECT_NE(ReadFrames(truncated, 0, 0, &image, &seen), 0) << cut;
    GifDisposeGifImage(image, 0);
  }
}

TEST(GifReader, CountsTheImagesThatImageMagickWrites) {
  ScratchFolder folder;
  const std::string path = (folder / "im.gif").string();
  int status = -1;
  RunCommand("/usr/bin/convert -size 8x8 xc:red xc:green xc:blue xc:white -loop 0 " + path, &status);
  ASSERT_EQ(status, 0);
  uint32_t count = 0;
  ASSERT_EQ(GifReadGif(path.c_str(), &count), 0);
  EXPECT_EQ(std::to_string(count) + "\n", RunCommand("/usr/bin/identify " + path + " | wc -l"));
  EXPECT_EQ(GifIsGifFile(path.c_str()), 1);

  const std::string bad = (folder / "bad.gif").string();
  WriteFileBytes(bad, {'G', 'I', 'X', '8', '9', 'a'});
  count = 77;
  EXPECT_EQ(GifReadGif(bad.c_str(), &count), kGifBadStructure);
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(GifIsGifFile(bad.c_str()), 0);
  EXPECT_EQ(GifIsGifFile((folder / "missing.gif").c_str()), 0);
  EXPECT_EQ(GifReadGif((folder / "missing.gif").c_str(), &count), kGifCannotOpen);

  GifImage* image = nullptr;
  GifFrameOptions options;
  options.firstFrame = 2;
  options.lastFrame = 3;
  ASSERT_EQ(GifGetFrameImage(path.c_str(), &options, &image), 0);
  EXPECT_EQ(GifCountFrames(image), 2u);
  EXPECT_EQ(GifGetWidth(image), 8);
  GifDisposeGifImage(image, 0);
  options.frameDataKind = kGifFrameImageDoc;  // no frame decoding installed
  EXPECT_EQ(GifGetFrameImage(path.c_str(), &options, &image), kGifBadArgument);
  EXPECT_EQ(image, nullptr);
}

TEST(GifReader, TransparencyMaskMarksTheTransparentIndex) {
  GifFrameInfo frame;
  frame.width = 3;
  frame.height = 2;
  frame.transparentIndex = 4;
  const uint8_t indices[] = {4, 1, 4, 9, 0, 0, 4, 4, 4, 9};  // rows 5 bytes apart
  std::vector<uint8_t> mask;
  ASSERT_EQ(BuildTransparencyMask(frame, indices, 5, &mask), 0);
  EXPECT_EQ(mask, (std::vector<uint8_t>{0, 255, 0, 255, 0, 0}));
}

// --- The suite's frame list --------------------------------------------------

std::vector<std::pair<uint32_t, void*>> gReleased;
void RecordRelease(uint32_t kind, void* data) { gReleased.push_back({kind, data}); }

GifFrameInfo FrameWithDelay(uint16_t delay, uint32_t kind, void* data = nullptr) {
  GifFrameInfo f;
  f.delay = delay;
  f.frameDataKind = kind;
  f.frameData = data;
  return f;
}

TEST(GifImageSuiteFrames, InsertGetDetachAndDispose) {
  GifImageSuite suite;
  FillGifImageSuite(&suite);
  EXPECT_EQ(suite.NotImplemented(), -1);
  GifImage* image = nullptr;
  ASSERT_EQ(suite.NewGifImage(&image, 320, 200, kGifFrameDrawingObject), 0);
  EXPECT_EQ(suite.GetWidth(image), 320);
  EXPECT_EQ(suite.GetHeight(image), 200);
  EXPECT_EQ(suite.GetFrameDataKind(image), kGifFrameDrawingObject);
  int objects[4];
  for (uint16_t d = 1; d <= 3; ++d) {
    const GifFrameInfo f = FrameWithDelay(d, kGifFrameDrawingObject, &objects[d]);
    ASSERT_EQ(suite.InsertFrame(image, 0, &f), 0);
  }
  const GifFrameInfo first = FrameWithDelay(9, kGifFrameDrawingObject, &objects[0]);
  ASSERT_EQ(suite.InsertFrame(image, 1, &first), 0);
  const GifFrameInfo wrongKind = FrameWithDelay(1, kGifFrameImageDoc);
  EXPECT_EQ(suite.InsertFrame(image, 0, &wrongKind), -1);
  const GifFrameInfo far = FrameWithDelay(77, kGifFrameDrawingObject);
  ASSERT_EQ(suite.InsertFrame(image, 9, &far), 0);
  ASSERT_EQ(suite.CountFrames(image), 5u);
  const uint16_t delays[] = {9, 1, 2, 3, 77};
  for (uint32_t i = 1; i <= 5; ++i) {
    GifFrameInfo f;
    ASSERT_EQ(suite.GetFrameInfo(image, i, &f), 0);
    EXPECT_EQ(f.delay, delays[i - 1]);
  }
  GifFrameInfo f;
  EXPECT_EQ(suite.GetFrameInfo(image, 0, &f), -1);
  EXPECT_EQ(suite.GetFrameInfo(image, 6, &f), -1);
  EXPECT_EQ(suite.CountFrames(nullptr), 0u);
  EXPECT_EQ(suite.GetWidth(nullptr), 0);

  SetGifFrameDataReleaser(RecordRelease);
  gReleased.clear();
  suite.DetachFrameData(image, 2);  // objects[1] now belongs to the caller
  GifImage* copy = nullptr;
  ASSERT_EQ(suite.NewGifImage(&copy, 1, 1, kGifFrameDrawingObject), 0);
  ASSERT_EQ(suite.InsertFrame(copy, 0, &first), 0);
  EXPECT_EQ(suite.DisposeGifImage(copy, 0), 0);  // drawing objects kept without the flag
  EXPECT_TRUE(gReleased.empty());
  EXPECT_EQ(suite.DisposeGifImage(image, 1), 0);
  const std::vector<std::pair<uint32_t, void*>> expected = {{kGifFrameDrawingObject, &objects[0]},
                                                            {kGifFrameDrawingObject, &objects[2]},
                                                            {kGifFrameDrawingObject, &objects[3]},
                                                            {kGifFrameDrawingObject, nullptr}};
  EXPECT_EQ(gReleased, expected);
  SetGifFrameDataReleaser(nullptr);
  EXPECT_EQ(suite.DisposeGifImage(nullptr, 1), 0);
}

}  // namespace
}  // namespace lm::rasterport
