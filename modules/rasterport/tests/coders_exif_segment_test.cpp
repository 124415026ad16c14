// The Exif APP1 segment: its layout, what exiftool reads from it, and the
// segment that would be too long for its 16-bit length.
#include <gtest/gtest.h>

#include "host_testing/module_host.h"
#include "jpeg_test_support.h"
#include "sdk/byte_order.h"

namespace lm::rasterport::jpeg::jpegtest {
namespace {

// Length field, entry count and the entries' tags of a built segment.
struct Parsed {
  uint16_t length = 0;
  uint16_t count = 0;
  std::vector<uint16_t> tags;
  std::vector<uint32_t> valueFields;
};

Parsed Parse(const std::vector<uint8_t>& s) {
  Parsed p;
  p.length = lm::LoadBE16(&s[2]);
  const uint8_t* tiff = &s[10];
  p.count = lm::LoadLE16(tiff + 26);
  for (uint16_t i = 0; i < p.count; ++i) {
    p.tags.push_back(lm::LoadLE16(tiff + 28 + 12 * i));
    p.valueFields.push_back(lm::LoadLE32(tiff + 28 + 12 * i + 8));
  }
  return p;
}

TEST(ExifSegment, LayoutOfFewTags) {
  // Only the image size: the two dimension entries, both inline.
  const ExifSegment none = BuildExifSegment(ExifTags{}, 300, 200);
  const Parsed p0 = Parse(none.bytes);
  EXPECT_EQ(40 + 24, p0.length);
  EXPECT_EQ(none.bytes.size(), p0.length + 2u);
  EXPECT_EQ((std::vector<uint16_t>{40962, 40963}), p0.tags);
  EXPECT_EQ((std::vector<uint32_t>{300, 200}), p0.valueFields);
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xE1}), std::vector<uint8_t>(none.bytes.begin(), none.bytes.begin() + 2));
  EXPECT_EQ(0, std::memcmp(&none.bytes[4], "Exif\0\0II*\0\x08\0\0\0", 14));

  // An exposure time goes to the value area after the next-IFD offset.
  ExifTags tags;
  tags.exposureTime = ExifRational{1, 125};
  const ExifSegment one = BuildExifSegment(tags, 300, 200);
  const Parsed p1 = Parse(one.bytes);
  EXPECT_EQ(40 + 36 + 8, p1.length);
  EXPECT_EQ(33434, p1.tags[0]);
  EXPECT_EQ(32u + 36u, p1.valueFields[0]);
  EXPECT_EQ(1u, lm::LoadLE32(&one.bytes[10 + 68]));
  EXPECT_EQ(125u, lm::LoadLE32(&one.bytes[10 + 72]));

  // Four characters inline, five in the value area; odd lengths unpadded.
  tags.subsecTime = {'1', '2', '3', 0};
  tags.subsecTimeOriginal = {'1', '2', '3', '4', 0};
  tags.subsecTimeDigitized = {'9', '8', '7', '6', 0};
  const Parsed p2 = Parse(BuildExifSegment(tags, 300, 200).bytes);
  ASSERT_EQ(6u, p2.tags.size());
  EXPECT_EQ(0x00333231u, p2.valueFields[1]);  // inline, left-justified
  EXPECT_EQ(32u + 72u + 8u, p2.valueFields[2]);
  EXPECT_EQ(32u + 72u + 8u + 5u, p2.valueFields[3]);
  EXPECT_EQ(40 + 72 + 8 + 10, p2.length);
}

ExifTags CameraTags() {
  ExifTags tags;
  tags.exposureTime = ExifRational{1, 250};
  tags.fNumber = ExifRational{28, 10};
  tags.isoSpeedRatings = {200};
  tags.exifVersion = std::array<uint8_t, 4>{'0', '2', '2', '0'};
  const char date[] = "2004:05:06 07:08:09";
  std::copy(date, date + 20, tags.dateTimeOriginal.begin());
  tags.exposureBiasValue = ExifSignedRational{-2, 3};
  tags.flash = 1;
  tags.focalLength = ExifRational{50, 1};
  tags.colorSpace = 1;
  tags.subjectLocation = std::array<uint16_t, 2>{10, 20};
  return tags;
}

std::vector<uint8_t> ExifFile(const ExifTags& tags, JpegPreviewCoder** keep, std::unique_ptr<JpegPreviewCoder>& coder) {
  JpegImage image = ReadPnm(Fixture("photo.ppm"));
  JpegSettings settings;
  settings.includeExif = true;
  uint32_t size = 0;
  EXPECT_EQ(0, BuildJpegPreview(image, nullptr, settings, &coder, &size, 0));
  JpegVectorSink sink;
  EXPECT_EQ(0, coder->Write(sink, &tags));
  EXPECT_EQ(sink.bytes().size(), size + coder->app1Size());
  *keep = coder.get();
  return sink.bytes();
}

TEST(ExifSegment, ExiftoolReadsTheExifIfdOfTheFile) {
  lm::testing::TempFolder temp;
  std::unique_ptr<JpegPreviewCoder> coder;
  JpegPreviewCoder* c = nullptr;
  const auto jpg = temp.path() / "exif.jpg";
  WriteBytes(jpg, ExifFile(CameraTags(), &c, coder));
  EXPECT_EQ(0, RunTool("jpeginfo -c '" + jpg.string() + "'").status);
  const RunResult r = RunTool("exiftool -S -n -a -G1 '" + jpg.string() + "'");
  ASSERT_EQ(0, r.status) << r.output;
  for (const char* line :
       {"[ExifIFD] ExposureTime: 0.004", "[ExifIFD] FNumber: 2.8", "[ExifIFD] ISO: 200", "[ExifIFD] ExifVersion: 0220",
        "[ExifIFD] DateTimeOriginal: 2004:05:06 07:08:09", "[ExifIFD] ExposureCompensation: -0.666666666",
        "[ExifIFD] Flash: 1", "[ExifIFD] FocalLength: 50", "[ExifIFD] ColorSpace: 1",
        "[ExifIFD] SubjectLocation: 10 20", "[ExifIFD] ExifImageWidth: 67", "[ExifIFD] ExifImageHeight: 45"})
    EXPECT_NE(std::string::npos, r.output.find(line)) << line << "\n" << r.output;
  EXPECT_EQ(std::string::npos, r.output.find("Warning")) << r.output;
}

TEST(ExifSegment, TooLongSegmentsDropTheMakerNoteFirst) {
  lm::testing::TempFolder temp;
  ExifTags tags = CameraTags();
  tags.makerNote.assign(70000, 0xAB);
  tags.userComment.assign(100, 'x');
  std::unique_ptr<JpegPreviewCoder> coder;
  JpegPreviewCoder* c = nullptr;
  std::vector<uint8_t> file = ExifFile(tags, &c, coder);
  EXPECT_EQ((std::vector<uint16_t>{37500}), c->droppedExifTags());
  EXPECT_LE(c->app1Size(), kMaxSegmentLength + 2);
  const auto jpg = temp.path() / "big.jpg";
  WriteBytes(jpg, file);
  EXPECT_EQ(0, RunTool("jpeginfo -c '" + jpg.string() + "'").status);
  const RunResult r = RunTool("exiftool -S -G1 -UserComment -MakerNote -ExifImageWidth '" + jpg.string() + "'");
  EXPECT_NE(std::string::npos, r.output.find("UserComment: xxxx")) << r.output;
  EXPECT_NE(std::string::npos, r.output.find("ExifImageWidth: 67")) << r.output;
  EXPECT_EQ(std::string::npos, r.output.find("MakerNote")) << r.output;

  // Still too long without a maker note: the largest values go next.
  ExifTags more = CameraTags();
  more.makerNote.assign(40000, 1);
  more.oecf.assign(40000, 2);
  more.cfaPattern.assign(30000, 3);
  more.userComment.assign(20, 'y');
  const ExifSegment s = BuildExifSegment(more, 67, 45);
  EXPECT_EQ((std::vector<uint16_t>{37500, 34856}), s.droppedTags);
  EXPECT_LE(s.bytes.size(), kMaxSegmentLength + 2);
  EXPECT_EQ(s.bytes.size(), Parse(s.bytes).length + 2u);

  // Exactly at the limit nothing is dropped.
  ExifTags edge;
  const size_t base = 40 + 12 * 3;  // the note and the two dimensions
  edge.makerNote.assign(kMaxSegmentLength - base, 0);
  const ExifSegment fits = BuildExifSegment(edge, 1, 1);
  EXPECT_TRUE(fits.droppedTags.empty());
  EXPECT_EQ(kMaxSegmentLength, Parse(fits.bytes).length);
}

}  // namespace
}  // namespace lm::rasterport::jpeg::jpegtest
