// Images in memory, drawing them into a memory device context, and the fake
// TWAIN source.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/twain.h"
#include "imaging_support.h"

namespace imaging::testing {
namespace {

using platform::RECT;

platform::COLORREF Rgb(const std::vector<uint8_t>& rgb, int width, int x, int y) {
  const size_t i = size_t(y * width + x) * 3;
  return platform::COLORREF(rgb[i] | rgb[i + 1] << 8 | rgb[i + 2] << 16);
}

TEST(Images, LoadedFromMemoryDrawIntoADeviceBitmap) {
  const std::vector<uint8_t> png = ReadBytes(DataPath("png_rgb.png"));
  const std::vector<uint8_t> rgb = ReadBytes(DataPath("png_rgb.rgb"));
  ImageHandle image = 0;
  ASSERT_EQ(LoadFromMemory(png.data(), uint32_t(png.size()), 0, 0, &image), 0);
  RECT rect{};
  EXPECT_EQ(GetImageRect(image, &rect), 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 23);
  EXPECT_EQ(rect.bottom, 17);
  const BITMAPINFOHEADER* dib = nullptr;
  ASSERT_EQ(GetImageDib(image, &dib), 0);
  EXPECT_EQ(dib->biBitCount, 24);
  EXPECT_EQ(dib->biHeight, 17);  // bottom-up

  platform::HBITMAP bitmap = nullptr;
  ASSERT_EQ(CreateDeviceBitmap(image, 60, 40, &bitmap, 0), 0);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  // Unscaled at (10, 5), then twice the size at (0, 0) over the top left.
  const RECT at{10, 5, 33, 22};
  ASSERT_EQ(SetDrawRect(image, &at), 0);
  ASSERT_EQ(DrawImage(image, dc), 0);
  EXPECT_EQ(platform::GetPixel(dc, 0, 0), 0xFFFFFFu);  // the bitmap starts white
  EXPECT_EQ(platform::GetPixel(dc, 59, 39), 0xFFFFFFu);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) ASSERT_EQ(platform::GetPixel(dc, 10 + x, 5 + y), Rgb(rgb, 23, x, y));
  const RECT twice{0, 0, 46, 34};
  ASSERT_EQ(SetDrawRect(image, &twice), 0);
  ASSERT_EQ(DrawImage(image, dc), 0);
  EXPECT_EQ(platform::GetPixel(dc, 2 * 7 + 1, 2 * 3 + 1), Rgb(rgb, 23, 7, 3));
  platform::SelectObject(dc, old);
  platform::DeleteObject(bitmap);
  platform::DeleteDC(dc);

  EXPECT_EQ(DeleteImage(image), 0);
  EXPECT_EQ(GetImageRect(image, &rect), 1);
  EXPECT_EQ(FirstError(), kErrBadHandle);
  EXPECT_EQ(DeleteImage(image), 1);
}

TEST(Images, LoadByPathAndRefusals) {
  ImageHandle image = 0;
  ASSERT_EQ(LoadFile(DataPath("tiff_palette.tif").c_str(), &image), 0);
  const BITMAPINFOHEADER* dib = nullptr;
  ASSERT_EQ(GetImageDib(image, &dib), 0);
  EXPECT_EQ(dib->biBitCount, 8);
  EXPECT_EQ(DeleteImage(image), 0);
  // CMYK images are held as RGB.
  ASSERT_EQ(LoadFile(DataPath("tiff_cmyk.tif").c_str(), &image), 0);
  ASSERT_EQ(GetImageDib(image, &dib), 0);
  EXPECT_EQ(dib->biBitCount, 24);
  EXPECT_EQ(DeleteImage(image), 0);

  EXPECT_EQ(LoadFile("/no/such/file.png", &image), 1);
  EXPECT_EQ(image, 0u);
  EXPECT_EQ(FirstError(), kErrFileRead);
  EXPECT_EQ(LoadFile(DataPath("cals_mono.cal").c_str(), &image), 1);
  EXPECT_EQ(FirstError(), kErrFormatNotSupported);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(LoadFromMemory(bytes, 4, 0, 1, &image), 1);
  EXPECT_EQ(FirstError(), kErrBadArgument);
  platform::HBITMAP bitmap = nullptr;
  EXPECT_EQ(CreateDeviceBitmap(999999, 10, 10, &bitmap, 0), 1);
  EXPECT_EQ(bitmap, nullptr);
}

// Rows are decoded into unzeroed memory: the bytes after each row's pixels
// must still be zero, or they would show up in every file written from it.
TEST(Images, RowPaddingOfDecodedImagesIsZero) {
  for (const char* name : {"png_rgb.png", "png_grey.png", "jpeg_rgb.jpg", "jpeg_grey.jpg", "tiff_none.tif"}) {
    ImageHandle image = 0;
    ASSERT_EQ(LoadFile(DataPath(name).c_str(), &image), 0) << name;
    const BITMAPINFOHEADER* dib = nullptr;
    ASSERT_EQ(GetImageDib(image, &dib), 0);
    const size_t used = (size_t(dib->biWidth) * dib->biBitCount + 7) / 8;
    const auto stride = size_t(platform::DibStride(dib->biWidth, dib->biBitCount));
    ASSERT_LT(used, stride) << name << ": the fixture needs a width with padding";
    const auto* rows = reinterpret_cast<const uint8_t*>(dib) + dib->biSize + 4 * size_t(dib->biClrUsed);
    for (int32_t y = 0; y < dib->biHeight; ++y)
      for (size_t x = used; x < stride; ++x) ASSERT_EQ(rows[size_t(y) * stride + x], 0) << name << " row " << y;
    EXPECT_EQ(DeleteImage(image), 0);
  }
}

std::vector<uint8_t> Dib3x2() {
  std::vector<uint8_t> dib(40 + 2 * 12, 0);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 3;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::memcpy(dib.data(), &h, sizeof h);
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = uint8_t(i);
  return dib;
}

TEST(Twain, TheFakeSourceDeliversItsDib) {
  RemoveFakeTwainSource();
  ImageHandle image = 0;
  EXPECT_EQ(TwainSelectSource(nullptr, 0), 1);
  EXPECT_EQ(FirstError(), kErrNoTwainSource);
  EXPECT_EQ(TwainAcquire(nullptr, 1, &image), 1);
  EXPECT_EQ(FirstError(), kErrNoTwainSource);

  FakeTwainSource source;
  source.dib = Dib3x2();
  InstallFakeTwainSource(source);
  EXPECT_EQ(TwainSetIdentity(17, "Lumaro"), 0);
  const auto owner = reinterpret_cast<platform::HWND>(0x1234);
  EXPECT_EQ(TwainSelectSource(owner, 0), 0);
  ASSERT_EQ(TwainAcquire(owner, 1, &image), 0);
  const BITMAPINFOHEADER* dib = nullptr;
  ASSERT_EQ(GetImageDib(image, &dib), 0);
  EXPECT_EQ(std::memcmp(dib, source.dib.data(), source.dib.size()), 0);
  EXPECT_EQ(DeleteImage(image), 0);
  EXPECT_EQ(TwainRecord().identityValue, 17);
  EXPECT_EQ(TwainRecord().productName, "Lumaro");
  EXPECT_EQ(TwainRecord().selectCalls, 2);  // the call without a source counts too
  EXPECT_EQ(TwainRecord().acquireCalls, 2);
  EXPECT_EQ(TwainRecord().lastOwner, owner);
  EXPECT_TRUE(TwainRecord().selected);

  // A packing source: the DIB answers the packed coding until converted.
  source.packed = true;
  InstallFakeTwainSource(source);
  ASSERT_EQ(TwainAcquire(owner, 1, &image), 0);
  ASSERT_EQ(GetImageDib(image, &dib), 0);
  EXPECT_EQ(dib->biCompression, kPackedDib);
  EXPECT_EQ(ConvertToPlainDib(image), 0);
  ASSERT_EQ(GetImageDib(image, &dib), 0);
  EXPECT_EQ(dib->biCompression, platform::BI_RGB);
  EXPECT_EQ(DeleteImage(image), 0);

  source.cancelSelect = source.cancelAcquire = true;
  InstallFakeTwainSource(source);
  EXPECT_EQ(TwainSelectSource(owner, 0), 1);
  EXPECT_EQ(FirstError(), kErrCancelled);
  EXPECT_EQ(TwainAcquire(owner, 1, &image), 1);
  EXPECT_EQ(FirstError(), kErrCancelled);
  EXPECT_EQ(image, 0u);
  RemoveFakeTwainSource();
}

}  // namespace
}  // namespace imaging::testing
