#include "preview_readers.h"

#include <cstring>
#include <memory>
#include <string>

#include "epsf_frame.h"
#include "epsf_ids.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "preview_block.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr int16_t kNoRasterModule = -500;
constexpr int32_t kAlertPict = 509;
constexpr int32_t kAlertNoTiffFilter = 506;

void PreviewAlert(int32_t id) {
  const std::string text = LoadEpsfString(id - kEpsfStringBase);
  Host().ShowAlert(text.c_str(), "OK", "", "");
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A block of memory of our own for one read.
struct ReadBuffer {
  explicit ReadBuffer(uint64_t size) {
    if (size > 0 && size <= 0xFFFFFFFF && Host().NewMemBlock(&block, uint32_t(size)) != 0) block = nullptr;
  }
  ~ReadBuffer() {
    if (block != nullptr) Host().FreeMemBlock(block);
  }
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;
  uint8_t* bytes() const { return static_cast<uint8_t*>(block); }
  MemBlock block = nullptr;
};

// EPSI preview lines: levels of black, the top row first, each row in whole
// bytes. The depth, height and width come from %%BeginPreview; the stated
// pixels must fit the hex digits the section holds.
int16_t EpsiPreview(const EpsFile& file, const EpsHeaderInfo& header, MemBlock* out) {
  const int32_t bits = header.epsiSizes[0], rows = header.epsiSizes[1], columns = header.epsiSizes[2];
  if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || rows <= 0 || columns <= 0) return 0;
  const uint32_t rowBytes = uint32_t((uint64_t(bits) * uint32_t(columns) + 7) / 8);
  const uint64_t size = uint64_t(rows) * rowBytes;
  if (size * 2 > header.previewLength || size > kLargestPreviewData) return 0;
  ReadBuffer text(header.previewLength), pixels(size);
  if (text.block == nullptr || pixels.block == nullptr) return 0;
  if (file.Seek(int32_t(header.previewOffset)) != 0 || file.ReadAll(text.bytes(), int32_t(header.previewLength)) != 0)
    return 0;
  std::memset(pixels.bytes(), 0, size_t(size));
  DecodeHexPreview(reinterpret_cast<const char*>(text.bytes()), header.previewLength, pixels.bytes(), uint32_t(size));
  // Level 0 is white and the highest level black.
  uint8_t palette[kPaletteSize] = {};
  const uint32_t highest = (1u << bits) - 1;
  for (uint32_t i = 0; i <= highest; ++i)
    for (uint32_t c = 0; c < 3; ++c) palette[c * 256 + i] = uint8_t(255 - i * 255 / highest);
  const PreviewSource source(pixels.bytes(), size, bits, rowBytes, uint32_t(rows), uint32_t(columns), palette);
  return MakePreviewFromPixels(out, source);
}

// The TIFF image behind the DOS EPS header, read by the raster module.
int16_t TiffPreview(const EpsFile& file, const EpsHeaderInfo& header, MemBlock* out) {
  const int16_t raster = Host().FindToolByCode(kRasterToolCode);
  if (raster < 0) return kNoRasterModule;
  struct {
    AcquireTiffProxyRequest request;
    uint8_t rest[260];
  } proxy{};
  proxy.request = {file.ref(), int32_t(header.previewOffset), int32_t(header.previewLength), nullptr, -1};
  Host().SendToolMessage(raster, 0, TM_ACQUIRE_TIFF_PROXY, &proxy);
  ImageDoc* image = proxy.request.image;
  int16_t status = int16_t(proxy.request.result);
  if (status != 0 || image == nullptr) {
    if (image != nullptr) Services().imageDoc->DisposeImageDoc(image);
    return status != 0 ? status : int16_t(-1);
  }
  const int32_t rows = image->height, columns = image->width, bits = image->depth;
  const int32_t channels = Host().GetModeChannelCount(image->mode);
  // Colour images come as RGB; another image of several channels has no preview.
  const bool rgb = image->mode == kModeRGB && channels == 3;
  const bool single = channels == 1 && (bits == 1 || bits == 8) && image->channelCount >= 1;
  const uint64_t rowBytes = rgb ? uint64_t(columns) * 3 : (uint64_t(columns) * bits + 7) / 8;
  const uint64_t size = uint64_t(rows > 0 ? rows : 0) * rowBytes;
  if ((rgb || single) && rows > 0 && columns > 0 && size <= kLargestPreviewData && image->channelCount >= channels) {
    ReadBuffer pixels(size);
    if (pixels.block == nullptr) {
      status = kResultOutOfMemory;
    } else {
      ChannelService& service = *Services().channel;
      const Rect32 rect{0, 0, rows, columns};
      if (bits == 1) {
        status =
            int16_t(service.GetChannelArea(image->channels[0].channel, &rect, pixels.bytes(), int32_t(rowBytes), 0));
      } else {
        // Blue, green and red side by side, as the 24-bit source form has them.
        for (int32_t i = 0; i < channels && status == 0; ++i)
          status = int16_t(service.ReadChannelRect(image->channels[i].channel, &rect,
                                                   pixels.bytes() + (rgb ? 2 - i : 0), int32_t(rowBytes), channels));
      }
      if (status == 0) {
        // A grey image without a palette of its own draws through a ramp.
        uint8_t ramp[kPaletteSize];
        for (uint32_t i = 0; i < kPaletteSize; ++i) ramp[i] = uint8_t(i % 256);
        const PreviewSource source(pixels.bytes(), size, rgb ? 24 : bits, uint32_t(rowBytes), uint32_t(rows),
                                   uint32_t(columns),
                                   image->colorTable != nullptr ? image->colorTable
                                   : rgb                        ? nullptr
                                                                : ramp);
        status = MakePreviewFromPixels(out, source);
      }
    }
  }
  Services().imageDoc->DisposeImageDoc(image);
  return status;
}

// A Windows metafile behind the DOS EPS header, played over white into a
// bitmap of the bounding box's size (a point a pixel).
int16_t MetafilePreview(const EpsFile& file, const Rect16& box, const EpsHeaderInfo& header, MemBlock* out) {
  const int32_t height = box.bottom - box.top, width = box.right - box.left;
  if (height <= 0 || width <= 0 || uint64_t(width) * uint64_t(height) * 4 > kLargestPreviewData) return 0;
  ReadBuffer bytes(header.previewLength);
  if (bytes.block == nullptr || file.Seek(int32_t(header.previewOffset)) != 0 ||
      file.ReadAll(bytes.bytes(), int32_t(header.previewLength)) != 0)
    return 0;
  platform::METAFILEPICT picture{platform::MM_ANISOTROPIC, 0, 0, nullptr};
  platform::HENHMETAFILE metafile =
      platform::SetWinMetaFileBits(header.previewLength, bytes.bytes(), nullptr, &picture);
  if (metafile == nullptr) return 0;
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::BITMAPINFO info{};
  info.bmiHeader = {sizeof(platform::BITMAPINFOHEADER), width, -height, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  platform::HBITMAP bitmap = platform::CreateDIBSection(dc, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  int16_t status = 0;
  if (dc != nullptr && bitmap != nullptr && bits != nullptr) {
    const uint64_t size = uint64_t(width) * uint64_t(height) * 4;
    std::memset(bits, 0xFF, size_t(size));
    platform::HGDIOBJ previous = platform::SelectObject(dc, bitmap);
    const platform::RECT rect{0, 0, width, height};
    platform::PlayEnhMetaFile(dc, metafile, &rect);
    platform::SelectObject(dc, previous);
    const PreviewSource source(static_cast<const uint8_t*>(bits), size, 32, uint32_t(width) * 4, uint32_t(height),
                               uint32_t(width));
    status = MakePreviewFromPixels(out, source);
  }
  if (bitmap != nullptr) platform::DeleteObject(bitmap);
  if (dc != nullptr) platform::DeleteDC(dc);
  platform::DeleteEnhMetaFile(metafile);
  return status;
}

}  // namespace

uint32_t DecodeHexPreview(const char* text, uint32_t length, uint8_t* output, uint32_t outputSize) {
  uint32_t i = 0, written = 0;
  while (i < length && HexDigitValue(text[i]) < 0) ++i;
  while (i < length && written < outputSize) {
    const int high = HexDigitValue(text[i]);
    const int low = i + 1 < length ? HexDigitValue(text[i + 1]) : 0;
    output[written++] = uint8_t((high < 0 ? 0 : high) << 4 | (low < 0 ? 0 : low));
    i += 2;
    while (i < length && HexDigitValue(text[i]) < 0) ++i;
  }
  return written;
}

int16_t BuildEpsfPreview(const EpsFile& file, const Rect16& box, const EpsHeaderInfo& header, MemBlock* out) {
  *out = nullptr;
  int16_t status = 0;
  switch (header.previewType) {
    case kPreviewPict: PreviewAlert(kAlertPict); break;
    case kPreviewMetafile: status = MetafilePreview(file, box, header, out); break;
    case kPreviewTiff:
      status = TiffPreview(file, header, out);
      if (status == kNoRasterModule) {
        PreviewAlert(kAlertNoTiffFilter);
        status = 0;
      }
      break;
    case kPreviewEpsi: status = EpsiPreview(file, header, out); break;
    case kPreviewNone: break;
    default: status = -1;
  }
  if (*out == nullptr) {
    const int16_t made = MakePreviewBlock(out, 0);
    if (status == 0) status = made;
  }
  return status;
}

}  // namespace lm::postframe
