// Movies of every character tag, read back by independent readers: yaswfp
// for the tag fields, ffmpeg for sound and bitmaps, ImageMagick to compare
// pixels, Python's zlib for the lossless bodies.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "swf_bytes.h"
#include "swf_fixtures.h"
#include "swfkit/bitmaps.h"
#include "swfkit/buttons.h"
#include "swfkit/display_tags.h"
#include "swfkit/fonts.h"
#include "swfkit/morph_shapes.h"
#include "swfkit/movie.h"
#include "swfkit/sounds.h"
#include "swfkit/text.h"

namespace lm::swf {
namespace {

using lm::testing::HasCommand;
using lm::testing::RunCommand;
using testing::Bytes;

std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A binary PPM of the RGB triples: the reference the decoded pictures are
// compared with.
void WritePpm(const std::string& path, uint32_t width, uint32_t height, const Bytes& rgb) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

class SwfReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCharacterIdCounter(0);
    folder_ = testing::MakeTestFolder("swfkit_readers_");
  }
  void TearDown() override {
    if (std::getenv("SWFKIT_KEEP") == nullptr) std::filesystem::remove_all(folder_);
  }

  std::string Save(SwfMovie& movie, const char* name) {
    movie.AddTag(new SwfShowFrame);
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(movie.SaveToFile(path.c_str(), 2000, 2000, 12));
    return path;
  }
  std::string Run(const std::string& command, int expectedStatus = 0) {
    int status = -1;
    std::string out = RunCommand(command, &status);
    EXPECT_EQ(status, expectedStatus) << command << "\n" << out;
    return out;
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

TEST_F(SwfReadersTest, YaswfpReadsEveryTagAsWritten) {
  if (std::system((std::string(LUMARO_PYTHON) + " -c 'import yaswfp' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "yaswfp is not installed";
  SwfMovie movie;
  auto* font = new SwfDefineFont;
  font->AddGlyph(testing::TriangleGlyph(1000));
  font->AddGlyph(testing::TriangleGlyph(500));
  const uint16_t fontId = font->GetCharacterId();
  movie.AddTag(font);
  auto* info = new SwfDefineFontInfo("Sans", fontId, kSwfAnsi, 0, 1);
  info->AddCode('A');
  info->AddCode('B');
  movie.AddTag(info);

  auto* text = new SwfDefineText2(new SwfRect(0, 0, 4000, 1000), new SwfMatrix);
  text->AddTextRecord(new SwfTextRecord(1, 1, 1, 1, fontId, 240, new SwfRgb(10, 20, 30), 40, 800));
  auto* run = new SwfGlyphEntries;
  run->AddGlyph(0, 200);
  run->AddGlyph(1, 180);
  text->AddTextRecord(run);
  // The pen moves down a line: a style record after a glyph record.
  text->AddTextRecord(new SwfTextRecord(0, 0, 0, 1, 0, 0, nullptr, 0, 1100));
  auto* more = new SwfGlyphEntries;
  more->AddGlyph(1, 90);
  text->AddTextRecord(more);
  movie.AddTag(text);

  auto* plain = new SwfDefineText(new SwfRect(0, 0, 100, 100), new SwfMatrix(0, 0, 0, 0, 0, 0, 20, 20));
  plain->AddTextRecord(new SwfTextRecord(1, 1, 0, 0, fontId, 200, new SwfRgb(1, 2, 3, 4), 0, 0));
  auto* one = new SwfGlyphEntries;
  one->AddGlyph(1, 7);
  plain->AddTextRecord(one);
  movie.AddTag(plain);

  SwfEditTextFields fields{.hasFont = 1,
                           .hasMaxLength = 1,
                           .hasTextColour = 1,
                           .readOnly = 1,
                           .hasText = 1,
                           .border = 1,
                           .hasLayout = 1,
                           .fontId = fontId,
                           .fontHeight = 240,
                           .maxLength = 30,
                           .align = 1,
                           .leftMargin = 5,
                           .rightMargin = 6,
                           .indent = 7,
                           .leading = 8};
  movie.AddTag(new SwfDefineEditText(new SwfRect(0, 0, 2000, 400), fields, new SwfRgb(200, 100, 50),
                                     new SwfString("name"), new SwfString("Hello")));

  auto* font2 = new SwfDefineFont2("Serif", kSwfUnicode, 1, 0, 900, 200, 40);
  font2->AddGlyph(testing::TriangleGlyph(900), 0x41, 600, new SwfRect(0, 0, 900, 900));
  font2->AddGlyph(testing::TriangleGlyph(800), 0x3042, 1000, new SwfRect(0, 0, 800, 800));
  font2->AddKerningRecord(new SwfKerningRecord(0x41, 0x3042, -30));
  movie.AddTag(font2);

  auto* shape = new SwfDefineShape(new SwfRect(0, 0, 100, 100));
  shape->AddSolidFill(new SwfRgb(0, 0, 0));
  shape->Finish();
  shape->AddShapeRecord(new SwfStyleChangeRecord(0, 0, 1, 0, 1, 0, 0, 0, 1, 0, nullptr, nullptr));
  shape->AddShapeRecord(new SwfStraightEdgeRecord(100, 100));
  shape->AddShapeRecord(new SwfEndShapeRecord);
  const uint16_t shapeId = shape->GetCharacterId();
  movie.AddTag(shape);
  auto* button = new SwfDefineButton2(0);
  button->AddButtonRecord(new SwfButtonRecord(0, 0, 0, 1, shapeId, 1, new SwfMatrix, nullptr));
  button->AddButtonRecord(new SwfButtonRecord(1, 1, 1, 0, shapeId, 2, new SwfMatrix(0, 0, 0, 0, 0, 0, 50, 50),
                                              new SwfCxformWithAlpha(1, 0, 128, 128, 128, 256, 0, 0, 0, 0)));
  auto* press = new SwfButtonCondAction;
  press->SetCondition(3);
  press->AddAction(new SwfActionNextFrame);
  button->AddCondAction(press);
  auto* release = new SwfButtonCondAction;
  release->SetCondition(4);
  release->AddAction(new SwfActionGotoFrame(0));
  button->AddCondAction(release);
  const uint16_t buttonId = button->GetCharacterId();
  movie.AddTag(button);

  const Bytes pcm(200, 0);
  movie.AddTag(new SwfAdpcmSound(1, 1, 0, 100, pcm.data(), 4));
  movie.AddTag(new SwfDefineButtonSound(buttonId, 0, nullptr, 9, new SwfSoundInfo(0, 0, 1, 0, 0, 0, 0, 2, nullptr), 0,
                                        nullptr, 0, nullptr));
  auto* morph = new SwfDefineMorphShape(new SwfRect(0, 0, 100, 100), new SwfRect(0, 0, 200, 200));
  morph->AddFillStyle(new SwfMorphSolidFillStyle(new SwfRgb(1, 2, 3), new SwfRgb(4, 5, 6)));
  morph->Finish();
  morph->AddStartEdge(new SwfStraightEdgeRecord(100, 0));
  morph->AddStartEdge(new SwfEndShapeRecord);
  morph->AddEndEdge(new SwfStraightEdgeRecord(200, 0));
  morph->AddEndEdge(new SwfEndShapeRecord);
  movie.AddTag(morph);

  const Bytes tables{0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9}, image{0xFF, 0xD8, 0x03, 0xFF, 0xD9}, alpha{0x78, 0x01};
  movie.AddTag(new SwfJpegTables(static_cast<uint32_t>(tables.size()), tables.data()));
  movie.AddTag(new SwfDefineBits(static_cast<uint32_t>(image.size()), image.data()));
  movie.AddTag(new SwfDefineBitsJpeg3(image.data(), static_cast<uint32_t>(image.size()), alpha.data(), 2));
  auto* plainButton = new SwfDefineButton;
  plainButton->AddButtonRecord(new SwfPlainButtonRecord(1, 1, 1, 1, shapeId, 3, nullptr));
  plainButton->AddAction(new SwfActionNextFrame);
  movie.AddTag(plainButton);
  movie.AddTag(new SwfDefineButtonCxform(plainButton->GetCharacterId(), new SwfCxform(0, 1, 0, 0, 0, 10, 20, 30)));
  const Bytes block(40, 0x55);
  movie.AddTag(new SwfSoundStreamHead2(0x0A, 1, 1, 0, 40));
  movie.AddTag(new SwfSoundStreamBlock(40, block.data()));

  const std::string path = Save(movie, "tags.swf");
  const std::string listing = Run(std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/tags_swf.py " + path);
  EXPECT_EQ(listing,
            // id, two offsets, two glyphs of 12 bytes; the reader parses neither tag
            "DefineFont raw=30\n"
            "DefineFontInfo raw=10\n"
            "DefineText2 id=3 bits=2/9 [font=1 h=240 colour=0a141eff x=40 y=800 glyphs=0:200,1:180] "
            "[y=1100 glyphs=1:90]\n"
            "DefineText id=4 bits=2/4 [font=1 h=200 colour=010203 glyphs=1:7]\n"
            "DefineEditText id=5 var=name HasText ReadOnly HasMaxLength Border font=1 h=240 colour=c86432ff "
            "max=30 layout=1,5,6,7,8 text=Hello\n"
            "DefineFont2 id=6 name=Serif flags=10100110 glyphs=2 offsets=[6, 18] codeoffset=30 "
            "codes=[65, 12354] metrics=900,200,40 advances=[600, 1000] kerning=65-12354:-30\n"
            "DefineShape id=7\n"
            "DefineButton2 id=8 offset=24 records=0001:7@1,1110:7@2 actions=6:ActionNextFrame,0:ActionGotoFrame\n"
            "DefineSound raw=" +
                std::to_string(7 + (2 + 22 + 99 * 4 + 7) / 8) +
                "\n"
                "DefineButtonSound raw=13\n"  // id, three silent transitions, one sound with loops
                "DefineMorphShape raw=36\n"
                "JPEGTables data=ffd80102\n"
                "DefineBits id=11 data=03ffd9\n"
                "DefineBitsJPEG3 raw=19\n"  // id, offset, the two markers, the image, its end, the alpha
                "DefineButton raw=11\n"
                "DefineButtonCxform raw=5\n"
                "SoundStreamHead2 raw=4\n"
                "SoundStreamBlock raw=40\n"
                "ShowFrame\n");
}

TEST_F(SwfReadersTest, FfmpegDecodesTheLosslessBitmapsExactly) {
  if (!HasCommand("ffmpeg") || !HasCommand("compare")) GTEST_SKIP() << "ffmpeg or ImageMagick is not installed";
  struct Case {
    const char* name;
    bool alpha;
    uint8_t format;
    uint32_t width, height, colours;
  };
  for (Case c : {Case{"rgb32", false, 5, 16, 8, 0}, Case{"mapped", true, 3, 12, 4, 64}}) {
    SetCharacterIdCounter(0);
    Bytes table, pixels, rgb;
    for (uint32_t i = 0; i < c.colours; ++i)
      table.insert(table.end(), {static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i * 3),
                                 static_cast<uint8_t>(i * 7 % 256), 255});
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        if (c.format == 5) {
          const uint8_t r = static_cast<uint8_t>(x * 16), g = static_cast<uint8_t>(y * 32),
                        b = static_cast<uint8_t>((x * y * 5) % 256);
          pixels.insert(pixels.end(), {255, r, g, b});
          rgb.insert(rgb.end(), {r, g, b});
        } else {
          const uint32_t index = (x * 5 + y * 11) % c.colours;
          pixels.push_back(static_cast<uint8_t>(index));
          rgb.insert(rgb.end(), table.begin() + index * 4, table.begin() + index * 4 + 3);
        }
      }
    }
    SwfMovie movie;
    if (c.alpha) {
      movie.AddTag(new SwfDefineBitsLossless2(c.format, c.width, c.height, c.colours, table.data(), pixels.data()));
    } else {
      movie.AddTag(new SwfDefineBitsLossless(c.format, c.width, c.height, c.colours, table.data(), pixels.data()));
    }
    const std::string swf = Save(movie, (std::string(c.name) + ".swf").c_str());
    const std::string source = Path((std::string(c.name) + ".ppm").c_str());
    const std::string decoded = Path((std::string(c.name) + ".png").c_str());
    WritePpm(source, c.width, c.height, rgb);
    Run("ffmpeg -v error -y -i " + swf + " -frames:v 1 " + decoded);
    EXPECT_EQ(Run("compare -metric AE " + source + " " + decoded + " null: 2>&1; true"), "0") << c.name;

    if (std::system((std::string(LUMARO_PYTHON) + " -c 'import yaswfp' 2>/dev/null").c_str()) != 0) continue;
    Bytes inflated = table;
    inflated.insert(inflated.end(), pixels.begin(), pixels.end());
    const std::string size = c.format == 3 ? " colours=" + std::to_string(c.colours) : "";
    EXPECT_EQ(Run(std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/tags_swf.py " + swf),
              std::string(c.alpha ? "DefineBitsLossless2" : "DefineBitsLossless") +
                  " id=1 format=" + std::to_string(c.format) + " " + std::to_string(c.width) + "x" +
                  std::to_string(c.height) + size + " inflated=" + Hex(inflated) + "\nShowFrame\n");
  }
}

TEST_F(SwfReadersTest, FfmpegDecodesTheJpegBitmap) {
  if (!HasCommand("ffmpeg") || !HasCommand("compare") || !HasCommand("convert"))
    GTEST_SKIP() << "ffmpeg or ImageMagick is not installed";
  constexpr uint32_t kSide = 32;
  Bytes rgb;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x)
      rgb.insert(rgb.end(), {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128});
  const std::string source = Path("source.ppm"), jpeg = Path("source.jpg"), decoded = Path("decoded.png");
  WritePpm(source, kSide, kSide, rgb);
  Run("/usr/bin/convert " + source + " -quality 95 " + jpeg);
  const Bytes data = lm::testing::ReadBytes(jpeg);
  ASSERT_GT(data.size(), 100u);
  SwfMovie movie;
  movie.AddTag(new SwfDefineBitsJpeg2(data.data(), static_cast<uint32_t>(data.size())));
  const std::string swf = Save(movie, "jpeg.swf");
  Run("ffmpeg -v error -y -i " + swf + " -frames:v 1 " + decoded);
  const std::string psnr = Run("compare -metric PSNR " + source + " " + decoded + " null: 2>&1; true");
  EXPECT_TRUE(psnr == "inf" || Number(psnr) >= 35) << psnr;
}

TEST_F(SwfReadersTest, FfmpegDecodesTheAdpcmStreamOfAWaveFile) {
  if (!HasCommand("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string wave = Path("tone.wav"), raw = Path("tone.raw");
  Run(std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/make_wave.py " + wave + " 22050 1 2 22050");
  for (uint32_t codeBits : {3u, 4u, 5u}) {
    SetCharacterIdCounter(0);
    std::FILE* file = std::fopen(wave.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    auto* sound = new SwfWaveSound(file, codeBits);
    std::fclose(file);
    const SwfSoundFormat& format = sound->Format();
    ASSERT_EQ(format.sampleCount, 22050u);
    SwfMovie movie;
    movie.AddTag(new SwfSoundStreamHead2(format.Flags(), 1, format.size, format.type, 22050 / 12));
    movie.AddTag(new SwfSoundStreamBlock(format.dataLength, format.data));
    movie.AddTag(sound);  // owns the encoded bytes the block refers to
    const std::string swf = Save(movie, "tone.swf");
    Run("ffmpeg -v error -y -i " + swf + " -f s16le -acodec pcm_s16le " + raw);
    const std::string snr = Run(std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/sound_snr.py " + wave + " " + raw);
    EXPECT_GE(Number(snr), 20.0) << codeBits << " bits: " << snr;
  }
}

}  // namespace
}  // namespace lm::swf
