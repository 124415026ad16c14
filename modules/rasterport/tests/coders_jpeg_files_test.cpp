// JPEG files of every mode, read back by independent tools: jpeginfo checks
// the structure, djpeg decodes, ImageMagick measures the loss.
#include <gtest/gtest.h>

#include "coders/jpeg_instructions.h"
#include "host_testing/module_host.h"
#include "jpeg_test_support.h"

namespace lm::rasterport::jpeg::jpegtest {
namespace {

// Indexed: the grey picture as indices into a colourful palette.
JpegImage IndexedImage() {
  JpegImage grey = ReadPnm(Fixture("grey.pgm"));
  JpegImage image = JpegImage::Make(JpegImageMode::kIndexed, grey.width, grey.height);
  image.channels[0] = grey.channels[0];
  for (int i = 0; i < 256; ++i) {
    image.palette[size_t(i)] = uint8_t(i);
    image.palette[size_t(256 + i)] = uint8_t(255 - i);
    image.palette[size_t(512 + i)] = uint8_t(i / 2 + 64);
  }
  return image;
}

JpegImage IndexedAsRgb(const JpegImage& indexed) {
  JpegImage rgb = JpegImage::Make(JpegImageMode::kRgb, indexed.width, indexed.height);
  for (size_t i = 0; i < indexed.channels[0].size(); ++i)
    for (size_t k = 0; k < 3; ++k) rgb.channels[k][i] = indexed.palette[256 * k + indexed.channels[0][i]];
  return rgb;
}

// Four channels: the colour picture's R, G, B and its grey as the fourth.
JpegImage FourChannelImage() {
  JpegImage rgb = ReadPnm(Fixture("tiles.ppm"));
  JpegImage grey = ReadPnm(Fixture("grey.pgm"));
  JpegImage image = JpegImage::Make(JpegImageMode::kFourChannel, rgb.width, rgb.height);
  for (size_t k = 0; k < 3; ++k) image.channels[k] = rgb.channels[k];
  image.channels[3] = grey.channels[0];
  return image;
}

// The files of a table of images and settings, byte for byte: the coder's
// arithmetic (single-precision steps in a fixed order, the quantiser, the
// tables built from the image's own counts) fixes every byte, so a faster
// path that changed one shows here. Both the base and the vector build of
// the hot loops must give them (on a processor without AVX2 both runs take
// the base build).
struct DigestCase {
  const char* fixture;  // a PNM fixture, "indexed" or "four"
  float quality;
  bool progressive;
  bool optimized;
  bool downsampling;
  int32_t smoothing;
  const char* sha256;
};

std::string Sha256(const std::vector<uint8_t>& bytes) {
  lm::testing::TempFolder temp;
  const auto path = temp.path() / "file.jpg";
  WriteBytes(path, bytes);
  const RunResult r = RunTool("/usr/bin/sha256sum '" + path.string() + "'");
  return r.status == 0 ? r.output.substr(0, 64) : r.output;
}

TEST(JpegFiles, BaseAndVectorBuildsWriteTheFixedBytes) {
  const DigestCase cases[] = {
      // The settings of every mode the vector loops take.
      {"photo.ppm", 0.8f, false, false, false, 0, "7e98409cf30466b8f7e2d9c0feebea8d1dae74126787e09f1c73ae05d8758352"},
      {"photo.ppm", 0.8f, false, false, false, 2, "535776378e212cd854b3bcc7f1a0b83a09d17dd7fd73a1a74f33ddf8e8a3f52b"},
      {"photo.ppm", 0.8f, false, false, true, 0, "23a81c8785138f5c2896603c343088eaca17787c2d4f9dd959df4c0cc229db2b"},
      {"photo.ppm", 0.8f, false, false, true, 2, "a943087501043a0a750f918e04eabf1809bb3aa3df1584b1e828d6d88370c1ce"},
      {"photo.ppm", 0.8f, true, true, false, 0, "9ed13647b871e53cf1dbe21ebe19269a7f68d3bb5995c3c4253c8141ac386a00"},
      {"photo.ppm", 0.8f, true, true, false, 2, "de2239acb2d4d391ed7431967a82a9b02c09b1577a27a45d42d45d2f4f09570c"},
      {"photo.ppm", 0.8f, true, true, true, 0, "42354985b99b31c39b41f14ec359edd5c105cc59813217bdce6c8004d7c454de"},
      {"photo.ppm", 0.8f, true, true, true, 2, "c2b6c45817216d883bc14bd45bb6d049e14f703ab6f7262fcaefa40b66497f83"},
      {"indexed", 0.8f, false, false, false, 0, "45c6da5726660f57fd000e9bfb11c5f35a49a7a6395bdd6d14245425bac1ed26"},
      {"indexed", 0.8f, false, false, true, 2, "0ee68e7582719711a1c23418bdca36dcf018994ad97daaef8dbb101a734625ed"},
      {"indexed", 0.8f, true, true, true, 0, "3d1ce766f0169c9ff339fd068e36ec496f9b588ab0321f4925bc075a8128d58b"},
      // Qualities from the base tables to every step 1 (a stream larger than
      // the writer's first buffer), grey and four channels.
      {"tiles.ppm", 0.0f, false, false, true, 0, "dcfcf044f6b6018f485d5b9b4b836e422074758a9c91fd6af453844f4af6e5e9"},
      {"tiles.ppm", 0.5f, false, true, true, 0, "6cb2552ba6a66e66328a3e7f9dc007071896d7fb0b01597b19123ad4e5b12aa2"},
      {"tiles.ppm", 1.0f, false, false, false, 0, "c1de825f4f6aba2f5f478fbe979150ff66d9995ac663a97f57e7635ae44ec76c"},
      {"tiles.ppm", 1.0f, true, false, true, 0, "b56f8214103ef906ac1bafc33f4fef5788364e2cd12a6e3da937bd9a0aae0ccf"},
      {"grey.pgm", 0.3f, false, false, false, 0, "4556b109aacee2857fb985812e89f929856f979e8f66eb5f19df80badb76bd0b"},
      {"grey.pgm", 0.95f, true, false, false, 3, "0361041e09a9fe517b1f29b866534133215e6a26c11de72b09540865324a88d9"},
      {"four", 0.8f, false, false, false, 0, "72db5ef88cad3381f4f6c1d0838abadba71cd8c425cc50173cfeb1d659b70713"},
      {"four", 0.6f, true, false, false, 0, "1d21e32c485e95ea697a0a78bdfb34467f216077414e76bfb1172740d99c3397"},
  };
  const JpegImage photo = ReadPnm(Fixture("photo.ppm"));
  const JpegImage tiles = ReadPnm(Fixture("tiles.ppm"));
  const JpegImage grey = ReadPnm(Fixture("grey.pgm"));
  const JpegImage indexed = IndexedImage();
  const JpegImage four = FourChannelImage();
  for (const DigestCase& c : cases) {
    const std::string name = c.fixture;
    const JpegImage& image = name == "photo.ppm"   ? photo
                             : name == "tiles.ppm" ? tiles
                             : name == "grey.pgm"  ? grey
                             : name == "indexed"   ? indexed
                                                   : four;
    JpegSettings settings;
    settings.quality = c.quality;
    settings.progressive = c.progressive;
    settings.optimized = c.optimized;
    settings.downsampling = c.downsampling;
    settings.smoothing = c.smoothing;
    const std::vector<uint8_t> vector = EncodeFile(image, settings);
    ForceBaseInstructions(true);
    const std::vector<uint8_t> base = EncodeFile(image, settings);
    ForceBaseInstructions(false);
    const std::string what = name + " quality " + std::to_string(c.quality) + (c.progressive ? " progressive" : "") +
                             (c.optimized ? " optimized" : "") + (c.downsampling ? " downsampled" : "") +
                             " smoothing " + std::to_string(c.smoothing);
    ASSERT_FALSE(base.empty()) << what;
    EXPECT_EQ(vector, base) << what;
    EXPECT_EQ(c.sha256, Sha256(base)) << what;
  }
}

struct ModeCase {
  const char* name;
  const char* fixture;  // a PNM fixture, or "indexed"
  bool progressive;
  bool optimized;
  bool downsampling;
  float quality;
  double minPsnr;
};

class JpegModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(JpegModes, FilesPassJpeginfoDecodeWithDjpegAndKeepTheirPicture) {
  const ModeCase& c = GetParam();
  lm::testing::TempFolder temp;
  const bool indexed = std::string(c.fixture) == "indexed";
  const JpegImage source = indexed ? IndexedImage() : ReadPnm(Fixture(c.fixture));
  JpegSettings settings;
  settings.quality = c.quality;
  settings.progressive = c.progressive;
  settings.optimized = c.optimized;
  settings.downsampling = c.downsampling;
  uint32_t estimate = 0;
  const std::vector<uint8_t> file = EncodeFile(source, settings, nullptr, &estimate);
  ASSERT_FALSE(file.empty());
  // The preview's estimate leaves out the 18-byte JFIF segment only.
  EXPECT_EQ(file.size(), estimate + 18u);

  const auto jpg = temp.path() / "out.jpg";
  WriteBytes(jpg, file);
  const RunResult info = RunTool("jpeginfo -c '" + jpg.string() + "'");
  EXPECT_EQ(0, info.status) << info.output;
  // "... 24bit P JFIF 3231 OK": P progressive, N sequential.
  EXPECT_NE(std::string::npos, info.output.find(" OK")) << info.output;
  EXPECT_NE(std::string::npos, info.output.find(c.progressive ? "bit P " : "bit N ")) << info.output;

  const auto decoded = temp.path() / (source.channels.size() == 1 ? "out.pgm" : "out.ppm");
  const RunResult djpeg = RunTool("djpeg -outfile '" + decoded.string() + "' '" + jpg.string() + "'");
  ASSERT_EQ(0, djpeg.status) << djpeg.output;
  const auto reference = temp.path() / (source.channels.size() == 1 ? "source.pgm" : "source.ppm");
  WritePnm(reference, indexed ? IndexedAsRgb(source) : source);
  const double psnr = Psnr(reference, decoded);
  EXPECT_GE(psnr, c.minPsnr);
  RecordProperty("psnr", std::to_string(psnr));
  std::printf("[ psnr     ] %s %.2f dB, %zu bytes\n", c.name, psnr, file.size());
}

// Thresholds, a little below what was measured: quality 0.8 keeps the
// smooth pictures (grey.pgm, tiles.ppm) above 45 dB in grey and 36 dB in
// colour; the noisy photo.ppm loses more (cjpeg at a like quality lands near
// 31 dB on it); dropping +-1 values and quality 0.3 cost more again.
INSTANTIATE_TEST_SUITE_P(
    AllModes, JpegModes,
    ::testing::Values(ModeCase{"grey_baseline", "grey.pgm", false, false, false, 0.8f, 45.0},
                      ModeCase{"grey_progressive", "grey.pgm", true, false, false, 0.8f, 45.0},
                      ModeCase{"grey_optimized_low_quality", "grey.pgm", false, true, false, 0.3f, 36.0},
                      ModeCase{"rgb_baseline_downsampled", "tiles.ppm", false, false, true, 0.8f, 36.0},
                      ModeCase{"rgb_baseline_full_chroma_optimized", "tiles.ppm", false, true, false, 0.8f, 38.0},
                      ModeCase{"rgb_progressive_downsampled", "tiles.ppm", true, false, true, 0.8f, 36.0},
                      ModeCase{"rgb_progressive_optimized", "photo.ppm", true, true, true, 0.8f, 26.0},
                      ModeCase{"rgb_odd_size_full_chroma", "photo.ppm", false, false, false, 0.8f, 29.0},
                      ModeCase{"indexed_progressive", "indexed", true, false, true, 0.8f, 37.0}),
    [](const auto& info) { return std::string(info.param.name); });

// jpeginfo -c refuses every four-component file (it cannot convert its
// colours), so these are checked by their header and by djpeg, which decodes
// them to RGB as r = c x k / 255 of the stored components. The coder stores
// the fourth channel inverted.
TEST(JpegFourChannel, FilesDecodeWithDjpegToTheExpectedColours) {
  lm::testing::TempFolder temp;
  const JpegImage source = FourChannelImage();
  JpegImage expected = JpegImage::Make(JpegImageMode::kRgb, source.width, source.height);
  for (size_t i = 0; i < source.channels[0].size(); ++i)
    for (size_t k = 0; k < 3; ++k)
      expected.channels[k][i] = uint8_t(double(source.channels[k][i]) * (255 - source.channels[3][i]) / 255.0 + 0.5);
  const auto reference = temp.path() / "expected.ppm";
  WritePnm(reference, expected);
  for (bool progressive : {false, true}) {
    JpegSettings settings;
    settings.progressive = progressive;
    uint32_t estimate = 0;
    const std::vector<uint8_t> file = EncodeFile(source, settings, nullptr, &estimate);
    EXPECT_EQ(file.size(), estimate + 18u);
    const auto jpg = temp.path() / "four.jpg";
    WriteBytes(jpg, file);
    const RunResult info = RunTool("jpeginfo '" + jpg.string() + "'");
    EXPECT_NE(std::string::npos, info.output.find(progressive ? "200 x  150 32bit P" : "200 x  150 32bit N"))
        << info.output;
    const auto decoded = temp.path() / "four.ppm";
    const RunResult djpeg = RunTool("djpeg -outfile '" + decoded.string() + "' '" + jpg.string() + "'");
    ASSERT_EQ(0, djpeg.status) << djpeg.output;
    EXPECT_EQ("", djpeg.output);  // no warning about corrupt data
    EXPECT_GE(Psnr(reference, decoded), 36.0) << (progressive ? "progressive" : "baseline");
  }
}

// The preview shows the loss of the file: decoding our coefficients gives
// what djpeg makes of the file, up to IDCT rounding (djpeg without fancy
// upsampling, so that chroma cells are repeated as ours are).
TEST(JpegPreview, MatchesWhatDjpegDecodesFromTheFile) {
  lm::testing::TempFolder temp;
  for (const char* name : {"tiles.ppm", "photo.ppm", "grey.pgm"}) {
    const JpegImage source = ReadPnm(Fixture(name));
    for (bool downsampling : {false, true}) {
      JpegSettings settings;
      settings.downsampling = downsampling;
      settings.progressive = downsampling;
      std::unique_ptr<JpegPreviewCoder> coder;
      std::optional<JpegImage> preview;
      ASSERT_EQ(0, BuildJpegPreview(source, &preview, settings, &coder, nullptr, kJpegBuildPreview));
      ASSERT_TRUE(preview.has_value());
      JpegVectorSink sink;
      ASSERT_EQ(0, coder->Write(sink, nullptr));
      const auto jpg = temp.path() / "p.jpg";
      WriteBytes(jpg, sink.bytes());
      const bool grey = source.channels.size() == 1;
      const auto decoded = temp.path() / (grey ? "d.pgm" : "d.ppm");
      const auto ours = temp.path() / (grey ? "o.pgm" : "o.ppm");
      ASSERT_EQ(
          0, RunTool("djpeg -dct float -nosmooth -outfile '" + decoded.string() + "' '" + jpg.string() + "'").status);
      WritePnm(ours, *preview);
      EXPECT_GE(Psnr(ours, decoded), 45.0) << name << (downsampling ? " downsampled" : "");
    }
  }
}

// A file alone is coded from rows read as the coder goes and keeps symbols
// instead of coefficients; it is the file coded from the whole planes with
// every coefficient kept (as for a preview), byte for byte, and the reader
// is never asked for more than a tile's rows and the two beside them.
TEST(JpegSource, RowsReadAsTheCoderGoesGiveTheFileOfTheWholeImage) {
  const JpegImage tiles = ReadPnm(Fixture("tiles.ppm"));
  const JpegImage grey = ReadPnm(Fixture("grey.pgm"));
  const JpegImage four = FourChannelImage();
  for (const JpegImage* image : {&tiles, &grey, &four})
    for (const bool downsampling : {false, true})
      for (const int32_t smoothing : {0, 3}) {
        JpegSettings settings;
        settings.downsampling = downsampling;
        settings.smoothing = smoothing;
        std::unique_ptr<JpegPreviewCoder> whole;
        std::optional<JpegImage> preview;
        ASSERT_EQ(0, BuildJpegPreview(*image, &preview, settings, &whole, nullptr, kJpegBuildPreview));
        JpegVectorSink expected;
        ASSERT_EQ(0, whole->Write(expected, nullptr));

        JpegImage rows;
        rows.mode = image->mode;
        rows.width = image->width;
        rows.height = image->height;
        uint32_t largest = 0, read = 0;
        rows.rows = [&](size_t channel, uint32_t top, uint32_t count, uint8_t* out) -> int32_t {
          largest = std::max(largest, count);
          read += count;
          std::copy_n(image->channels[channel].data() + size_t(top) * image->width, size_t(count) * image->width, out);
          return 0;
        };
        std::unique_ptr<JpegPreviewCoder> streamed;
        uint32_t size = 0;
        ASSERT_EQ(0, BuildJpegPreview(rows, nullptr, settings, &streamed, &size, 0));
        JpegVectorSink sink;
        ASSERT_EQ(0, streamed->Write(sink, nullptr));
        const std::string what = "mode " + std::to_string(int(image->mode)) + ", downsampling " +
                                 std::to_string(downsampling) + ", smoothing " + std::to_string(smoothing);
        EXPECT_EQ(expected.bytes(), sink.bytes()) << what;
        EXPECT_EQ(sink.bytes().size(), size + 18u) << what;
        EXPECT_LE(largest, kTileSize + 2) << what;
        // Each row once, and the rows beside a tile row's once more.
        const uint32_t tileRows = (image->height + kTileSize - 1) / kTileSize;
        EXPECT_LE(read, (image->height + 2 * tileRows) * image->channels.size()) << what;
        // Nothing to decode a preview from: the coefficients were never kept.
        JpegImage back = JpegImage::Make(image->mode, image->width, image->height);
        EXPECT_EQ(-108, streamed->Decode(back)) << what;
      }
  // A reader's error ends the coding with it (and the preview's plane
  // reading sees the same rows).
  JpegImage failing;
  failing.mode = JpegImageMode::kGrey;
  failing.width = 300;
  failing.height = 300;
  failing.rows = [](size_t, uint32_t top, uint32_t, uint8_t*) { return top > 0 ? -36 : 0; };
  std::unique_ptr<JpegPreviewCoder> coder;
  EXPECT_EQ(-36, BuildJpegPreview(failing, nullptr, JpegSettings{}, &coder, nullptr, 0));
}

// A sequential file's preview is decoded block by block as the blocks are
// coded; it is what decoding the kept coefficients afterwards gives, and the
// file is the same.
TEST(JpegPreview, DecodedAsCodedIsTheDecodeOfTheKeptCoefficients) {
  for (const char* name : {"tiles.ppm", "photo.ppm", "grey.pgm"}) {
    const JpegImage source = ReadPnm(Fixture(name));
    for (const bool downsampling : {false, true})
      for (const int32_t smoothing : {0, 3}) {
        JpegSettings settings;
        settings.downsampling = downsampling;
        settings.smoothing = smoothing;
        std::unique_ptr<JpegPreviewCoder> coder;
        std::optional<JpegImage> preview;
        ASSERT_EQ(0, BuildJpegPreview(source, &preview, settings, &coder, nullptr, kJpegBuildPreview));
        ASSERT_TRUE(preview.has_value());
        JpegVectorSink file;
        ASSERT_EQ(0, coder->Write(file, nullptr));

        JpegCoderOptions options;
        options.level = QualityLevel(settings.quality);
        options.downsampling = downsampling;
        options.smoothing = float(smoothing);
        JpegPreviewCoder kept(source, options);
        ASSERT_EQ(0, kept.Status());
        kept.BuildHuffmanTables();
        ASSERT_EQ(0, kept.WriteScan());
        JpegImage expected = JpegImage::Make(source.mode, source.width, source.height);
        ASSERT_EQ(0, kept.Decode(expected));
        JpegVectorSink keptFile;
        ASSERT_EQ(0, kept.Write(keptFile, nullptr));
        const std::string what =
            std::string(name) + (downsampling ? " downsampled" : "") + ", smoothing " + std::to_string(smoothing);
        EXPECT_EQ(expected.channels, preview->channels) << what;
        EXPECT_EQ(keptFile.bytes(), file.bytes()) << what;
      }
  }
}

// A file alone logs its symbols and writes them from the log; the log of a
// large image spans chunks of two sizes. Noise with every step 1 nearly
// fills every block: 640 x 480 without subsampling is 14,400 blocks of some
// 63 symbols, past a first chunk of 65,536 words and a second of 524,288.
// Coding from the kept coefficients instead gives the same file.
TEST(JpegFiles, ALogOverSeveralChunksWritesWhatTheKeptCoefficientsWrite) {
  JpegImage noise = JpegImage::Make(JpegImageMode::kRgb, 640, 480);
  uint32_t state = 7;
  for (auto& channel : noise.channels)
    for (uint8_t& v : channel) {
      state = state * 1103515245u + 12345u;
      v = uint8_t(state >> 24);
    }
  JpegSettings settings;
  settings.quality = 1.0f;
  settings.downsampling = false;
  const std::vector<uint8_t> logged = EncodeFile(noise, settings);
  ASSERT_FALSE(logged.empty());

  JpegCoderOptions options;
  options.level = QualityLevel(settings.quality);
  options.downsampling = false;
  EXPECT_EQ(CodeFile(noise, options), logged);
}

}  // namespace
}  // namespace lm::rasterport::jpeg::jpegtest
