// The camera record: what the reader keeps of an Exif sub-directory, and
// the packed form images carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "coders/exif_record.h"
#include "coders/tiff_reader.h"
#include "sdk/byte_order.h"
#include "tiff_test_support.h"

namespace lm::rasterport {
namespace {

using testing::TiffBuilder;
using testing::TiffEntry;
namespace f = exif_field;

std::vector<uint8_t> Text(const std::string& s, size_t size) {
  std::vector<uint8_t> v(s.begin(), s.end());
  v.resize(size, 0);
  return v;
}

// A TIFF block whose first directory points at an Exif sub-directory of
// the entries given (and carries `before` ahead of the pointer).
std::vector<uint8_t> ExifTiff(bool big, const std::vector<TiffEntry>& exif, const std::vector<TiffEntry>& before = {},
                              int pointers = 1) {
  TiffBuilder b(big);
  const uint32_t sub = b.Ifd(exif, false);
  std::vector<TiffEntry> main = before;
  main.push_back({256, 3, {1}});
  for (int k = 0; k < pointers; ++k) main.push_back({34665, 4, {sub}});
  b.Ifd(main);
  return b.Bytes();
}

struct ExifRead {
  int32_t result;
  std::unique_ptr<TiffReader> reader;
  const ExifRecord* exif() const { return reader->Directory(1) ? reader->Directory(1)->Exif() : nullptr; }
};
ExifRead ReadExif(const std::vector<uint8_t>& file) {
  MemoryTiffSource source(file.data(), file.size());
  ExifRead r{0, std::make_unique<TiffReader>()};
  r.result = r.reader->ReadDirectory(source, 1, 0);
  return r;
}

std::vector<TiffEntry> CameraEntries() {
  return {
      {33434, 5, {1, 60}},
      {33437, 5, {28, 10}},
      {34855, 3, {100, 200}},
      {36864, 7, {}, {'0', '2', '2', '0'}},
      {36867, 2, {}, Text("2024:05:06 07:08:09", 20)},
      {37121, 7, {}, {1, 2, 3, 0}},
      {37377, 10, {uint32_t(-6), 1}},
      {37385, 3, {7}},
      {37510, 7, {}, Text("ASCII\0\0\0", 8)},
      {40961, 3, {1}},
      {40962, 3, {640}},
      {40963, 4, {480}},
      {40964, 2, {}, Text("SND00001.WAV", 13)},
      {41486, 5, {2000, 1}},
      {41492, 3, {10, 20}},
      {41728, 7, {}, {3}},
      {41730, 7, {}, {0, 1, 1, 2}},
  };
}

TEST(ExifRecordTest, BothByteOrdersGiveTheSameRecord) {
  const ExifRead little = ReadExif(ExifTiff(false, CameraEntries()));
  const ExifRead big = ReadExif(ExifTiff(true, CameraEntries()));
  ASSERT_EQ(little.result, 0);
  ASSERT_EQ(big.result, 0);
  ASSERT_NE(little.exif(), nullptr);
  ASSERT_NE(big.exif(), nullptr);
  EXPECT_TRUE(*little.exif() == *big.exif());
  const ExifRecord& r = *big.exif();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.fixed[f::kExifVersion]), 4), "0220");
  EXPECT_EQ(r.fixed[4], 1);
  EXPECT_EQ((std::vector<uint32_t>{r.U32(f::kExposureTime), r.U32(f::kExposureTime + 4), r.fixed[156]}),
            (std::vector<uint32_t>{1, 60, 1}));
  EXPECT_EQ(r.S32(f::kShutterSpeed), -6);
  EXPECT_EQ(r.U16(f::kFlash), 7);
  EXPECT_EQ(r.U32(f::kValidWidth), 640u);
  EXPECT_EQ(r.U32(f::kValidHeight), 480u);
  EXPECT_EQ((std::vector<uint16_t>{r.U16(f::kSubjectLocation), r.U16(f::kSubjectLocation + 2)}),
            (std::vector<uint16_t>{10, 20}));
  EXPECT_EQ(r.fixed[f::kFileSource], 3);
  // Two ISO values: a part of four bytes in host order.
  EXPECT_EQ(r.Part(kExifIsoSpeedRatings), (std::vector<uint8_t>{100, 0, 200, 0}));
  EXPECT_EQ(r.U32(188), 4u);
  // The date's 20 bytes with their NUL; the sound file's 13.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.fixed[f::kDateTimeOriginal])), "2024:05:06 07:08:09");
  EXPECT_EQ(r.fixed[f::kDateTimeOriginal + 19], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.fixed[f::kRelatedSoundFile])), "SND00001.WAV");
  EXPECT_EQ(r.fixed[f::kDateTimeDigitized], 0);  // absent
  EXPECT_EQ(r.Part(kExifCfaPattern).size(), 4u);
  EXPECT_EQ(PackedExifSize(r), 376u + 4 + 8 + 4);
}

TEST(ExifRecordTest, FieldsKeepOnlyTheirWidth) {
  const ExifRead r = ReadExif(ExifTiff(false, {{36867, 2, {}, Text("2024:05:06 07:08:09 and more", 29)},
                                               {40961, 3, {1, 2, 3}},
                                               {40964, 2, {}, Text("A_VERY_LONG_SOUND_NAME.WAV", 27)},
                                               {41492, 3, {10, 20, 30, 40}},
                                               {41728, 7, {}, {3, 4, 5, 6, 7}}}));
  ASSERT_EQ(r.result, 0);
  const ExifRecord& e = *r.exif();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&e.fixed[f::kDateTimeOriginal])), "2024:05:06 07:08:09");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&e.fixed[f::kRelatedSoundFile])), "A_VERY_LONG_");
  EXPECT_EQ(e.U16(f::kColorSpace), 1);
  EXPECT_EQ(e.fixed[f::kColorSpace + 2], 1);  // its presence byte, not the second value
  EXPECT_EQ(e.U16(f::kSubjectLocation + 2), 20);
  EXPECT_EQ(e.fixed[346], 1);
  EXPECT_EQ(e.fixed[f::kFileSource], 3);
  EXPECT_EQ(e.fixed[362], 1);
}

TEST(ExifRecordTest, WhereTheReaderPutsAndRefusesValues) {
  // Tags met before the pointer are not kept; a second pointer makes a new
  // record (the sanitizers see the first freed).
  const ExifRead early = ReadExif(ExifTiff(false, {{37385, 3, {5}}}, {{37383, 3, {2}}}, 2));
  ASSERT_EQ(early.result, 0);
  EXPECT_EQ(early.exif()->U16(f::kFlash), 5);
  EXPECT_EQ(early.exif()->fixed[272], 0);
  struct Case {
    const char* name;
    std::vector<TiffEntry> entries;
  };
  const std::vector<Case> refused = {
      {"a valid width of RATIONAL type", {{40962, 5, {1, 1}}}},
      {"a user comment past the file", {{37510, 7, {}, {}, 0xFFFFFFFF, 8}}},
      {"a maker note past the file", {{37500, 7, {}, {}, 4000, 8}}},
      {"a rational past the file", {{33434, 5, {}, {}, 1, 0xFFFFFFF0}}},
      {"an entry count past the file", {{33434, 5, {1, 2}}}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = ExifTiff(false, c.entries);
    if (std::string(c.name) == "an entry count past the file") file.resize(file.size() - 30);
    const ExifRead r = ReadExif(file);
    EXPECT_NE(r.result, 0);
  }
  // A sub-directory that points at itself is read once.
  TiffBuilder self;
  const uint32_t at = self.Ifd({{34665, 4, {}, {}, 1, 8}, {37385, 3, {9}}}, false);
  EXPECT_EQ(at, 8u);
  self.Ifd({{34665, 4, {8}}});
  const ExifRead loop = ReadExif(self.Bytes());
  EXPECT_EQ(loop.result, 0);
  EXPECT_EQ(loop.exif()->U16(f::kFlash), 9);
}

TEST(ExifRecordTest, PackedForm) {
  ExifRecord none;
  none.fixed[f::kFlash] = 9;
  const std::vector<uint8_t> packed = PackExifRecord(none);
  EXPECT_EQ(packed.size(), 376u);
  ExifRecord back;
  ASSERT_TRUE(UnpackExifRecord(packed.data(), packed.size(), &back));
  EXPECT_TRUE(back == none);

  ExifRecord last;
  last.SetPart(kExifCfaPattern, {1, 2, 3});
  const std::vector<uint8_t> three = PackExifRecord(last);
  EXPECT_EQ(three.size(), 379u);
  EXPECT_EQ(LoadLE32(three.data() + 368), 376u);
  EXPECT_EQ(LoadLE32(three.data() + 372), 3u);

  ExifRecord comment;
  comment.SetPart(kExifUserComment, Text("UNICODE", 8));
  const std::vector<uint8_t> c = PackExifRecord(comment);
  EXPECT_EQ(c.size(), 384u);
  EXPECT_EQ(LoadLE32(c.data() + 56), 376u);
  ASSERT_TRUE(UnpackExifRecord(c.data(), c.size(), &back));
  EXPECT_TRUE(back == comment);

  // Packing what was unpacked gives the same bytes, parts in their order.
  const ExifRead read = ReadExif(ExifTiff(false, CameraEntries()));
  const std::vector<uint8_t> first = PackExifRecord(*read.exif());
  ASSERT_TRUE(UnpackExifRecord(first.data(), first.size(), &back));
  EXPECT_EQ(PackExifRecord(back), first);
  ExifBlock block;
  block.Pack(*read.exif());
  EXPECT_EQ(block.bytes(), first);
  EXPECT_EQ(block.PackedSize(nullptr), first.size());

  // Cut blocks and parts claiming room outside their block are refused.
  std::vector<uint8_t> claims = c;
  StoreLE32(claims.data() + 60, 9);
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>(c.begin(), c.begin() + 380), std::vector<uint8_t>(c.begin(), c.begin() + 300), claims}) {
    EXPECT_FALSE(UnpackExifRecord(bad.data(), bad.size(), &back));
    EXPECT_TRUE(back == ExifRecord{});
  }
}

}  // namespace
}  // namespace lm::rasterport
