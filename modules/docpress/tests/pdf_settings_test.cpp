// The settings record: checks, byte order, clamping and the derived output.
#include <gtest/gtest.h>

#include <cstring>

#include "pdf/pdf_settings.h"

namespace lm::docpress {
namespace {

TEST(PdfSettings, RecordChecksByteOrderAndClamps) {
  PdfDialogSettings s;
  s.resolution = 300;
  auto r = PdfStoreSettings(s);
  PdfDialogSettings out;
  ASSERT_TRUE(PdfLoadSettings(r.data(), r.size(), 96, &out));
  EXPECT_EQ(out.resolution, 300);
  // A real checksum must match; zero bytes do not shift.
  r[26] = PdfSettingsChecksum(r.data());
  EXPECT_TRUE(PdfLoadSettings(r.data(), r.size(), 96, &out));
  r[26] ^= 1;
  EXPECT_FALSE(PdfLoadSettings(r.data(), r.size(), 96, &out));
  r[26] = 0xAA;
  // The other byte order swaps the 16-bit values.
  auto swapped = r;
  std::memcpy(&swapped[4], "OKAY", 4);
  swapped[11] = 0x01, swapped[12] = 0x2C;  // 300 high byte first
  swapped[18] = 0x00, swapped[19] = 0x55;
  ASSERT_TRUE(PdfLoadSettings(swapped.data(), swapped.size(), 96, &out));
  EXPECT_EQ(out.resolution, 300);
  EXPECT_EQ(out.lpi, 85);
  std::memcpy(&swapped[4], "\0\0\0\0", 4);
  EXPECT_TRUE(PdfLoadSettings(swapped.data(), swapped.size(), 96, &out));
  std::memcpy(&swapped[4], "ABCD", 4);
  EXPECT_FALSE(PdfLoadSettings(swapped.data(), swapped.size(), 96, &out));
  EXPECT_FALSE(PdfLoadSettings(r.data(), 2, 96, &out));  // two bytes are no record

  struct Case {
    uint16_t resolution, lpi;
    int16_t angle;
    uint16_t wantResolution, wantLpi;
    int16_t wantAngle;
  } cases[] = {{71, 0, -30, 96, 85, 330},
               {1201, 1201, 720, 96, 85, 360},
               {72, 1200, 360, 72, 1200, 360},
               {1200, 1, 0, 1200, 1, 0}};
  for (const Case& c : cases) {
    PdfDialogSettings in;
    in.resolution = c.resolution, in.lpi = c.lpi, in.angle = c.angle;
    const auto record = PdfStoreSettings(in);
    ASSERT_TRUE(PdfLoadSettings(record.data(), record.size(), 96, &out));
    EXPECT_EQ(out.resolution, c.wantResolution);
    EXPECT_EQ(out.lpi, c.wantLpi);
    EXPECT_EQ(out.angle, c.wantAngle);
  }
}

TEST(PdfSettings, DerivedOutputAndPathResolution) {
  PdfDialogSettings s;
  s.colorMode = 2;
  EXPECT_EQ(PdfDeriveOutput(s).colorModel, 4);
  EXPECT_EQ(PdfDeriveOutput(s).conversionTarget, 0);
  s.convertColors = true;
  s.colorTarget = 1;
  EXPECT_EQ(PdfDeriveOutput(s).colorModel, 3);
  EXPECT_EQ(PdfDeriveOutput(s).conversionTarget, 1);
  s.halftone = true;
  s.shape = 12;
  EXPECT_STREQ(PdfDeriveOutput(s).spotFunction, "SimpleDot");
  s.shape = 4;
  EXPECT_STREQ(PdfDeriveOutput(s).spotFunction, "EllipseC");
  EXPECT_EQ(PdfPathResolution("x OutputRez, y Printer"), 300);
  EXPECT_EQ(PdfPathResolution("Printer OutputRez, y"), 72);
  EXPECT_EQ(PdfPathResolution(nullptr), 72);
}

}  // namespace
}  // namespace lm::docpress
