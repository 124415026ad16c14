#include "drawn_image.h"

#include "checks.h"
#include "sdk/services/image_mode_service.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

PixelMap FromRecord(const PixelMapRecord& record) {
  PixelMap map{};
  map.version = record.source;
  map.bounds = {record.top, record.left, record.bottom, record.right};
  map.imageMode = record.mode;
  map.rowBytes = record.rowBytes;
  map.colBytes = record.pixelStep;
  map.planeBytes = record.planeStep;
  map.baseAddr = const_cast<uint8_t*>(record.baseAddr);
  for (int i = 0; i < 4; ++i) map.reserved[i] = record.reserved[i];
  return map;
}

}  // namespace

int32_t ModeChannels(int32_t mode) {
  switch (mode) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8: return 1;
    case 3:
    case 5:
    case 6:
    case 9: return 3;
    case 4: return 4;
    case 10: return 2;
    case 11: return 6;
    default: EXPORT_REPORT("Unknown Image Mode!"); return 1;
  }
}

DrawnImage::~DrawnImage() { EXPORT_CHECK(m_oImageData.Size() == 0, "NULL == m_oImageData.ThisHandle()"); }

const uint8_t* DrawnImage::LockPixels() {
  if (m_zImageInfo.baseAddr != nullptr) return static_cast<const uint8_t*>(m_zImageInfo.baseAddr);
  return static_cast<const uint8_t*>(m_oImageData.Lock());
}

void DrawnImage::UnlockPixels() {
  if (m_zImageInfo.baseAddr == nullptr) m_oImageData.Unlock();
}

void DrawnImage::FreePixels() {
  if (m_oImageData.Size() != 0) m_oImageData.Free();
}

const uint8_t* DrawnImage::PixelPointer() const { return static_cast<const uint8_t*>(m_zImageInfo.baseAddr); }

int32_t DrawnImage::InitFromPixelMap(const PixelMapRecord* map, int32_t x, int32_t y, uint16_t drawMode,
                                     const uint8_t* colorTable, const PixelMapRecord* mask) {
  EXPORT_CHECK(map != nullptr, "pData");
  EXPORT_CHECK(m_oImageData.Size() == 0, "NULL == m_oImageData.ThisHandle()");
  if (map == nullptr) return 1;
  m_zImageInfo = FromRecord(*map);
  m_xPosition = x;
  m_yPosition = y;
  mode = drawMode;
  m_pColorData = colorTable;
  if (mask != nullptr) m_zMaskInfo = FromRecord(*mask);

  m_nWidth = m_zImageInfo.bounds.right - m_zImageInfo.bounds.left;
  m_nHeight = m_zImageInfo.bounds.bottom - m_zImageInfo.bounds.top;
  EXPORT_CHECK(m_nWidth != 0, "m_nWidth");
  EXPORT_CHECK(m_nHeight != 0, "m_nHeight");
  m_zImageInfo.bounds = {0, 0, m_nHeight, m_nWidth};
  if (m_zImageInfo.planeBytes >= 2)
    m_dwSize = uint32_t(ModeChannels(m_zImageInfo.imageMode) * m_zImageInfo.planeBytes);
  else
    m_dwSize = uint32_t(m_zImageInfo.rowBytes) * uint32_t(m_nHeight);
  return 1;
}

int32_t DrawnImage::ConvertMode(int32_t target) {
  if (target == m_zImageInfo.imageMode) return 1;
  if (target != kModeRGB) {
    EXPORT_REPORT("unsuported color mode");
    return 0;
  }
  switch (m_zImageInfo.imageMode) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: return ConvertThroughHost();
    case kModeGrayScale: return ExpandGray();
    case kModeIndexed:
    case kModeDuotone: return ExpandIndexed();
    case kModeLab: return ConvertLab();
    default: EXPORT_REPORT("unsuported color mode"); return 0;
  }
}

uint8_t* DrawnImage::BeginConversion() {
  EXPORT_CHECK(m_nWidth > 0 && m_nHeight > 0, "(m_nWidth > 0) && (m_nHeight > 0)");
  if (m_nWidth <= 0 || m_nHeight <= 0) return nullptr;
  if (m_oImageData.Resize(size_t(m_nWidth) * size_t(m_nHeight) * 3, false) == nullptr) return nullptr;
  return static_cast<uint8_t*>(m_oImageData.Lock());
}

// The invariant of converted pixels: interleaved RGB rows in the own block.
void DrawnImage::EndConversion() {
  m_oImageData.Unlock();
  m_zImageInfo.imageMode = kModeRGB;
  m_zImageInfo.colBytes = 3;
  m_zImageInfo.planeBytes = 1;
  m_zImageInfo.rowBytes = 3 * m_nWidth;
  m_zImageInfo.bounds = {0, 0, m_nHeight, m_nWidth};
  m_zImageInfo.baseAddr = nullptr;
  m_dwSize = uint32_t(3 * m_nWidth * m_nHeight);
}

int32_t DrawnImage::ExpandGray() {
  EXPORT_CHECK(m_zImageInfo.imageMode == kModeGrayScale, "m_zImageInfo.imageMode == plugInModeGrayScale");
  const auto* source = static_cast<const uint8_t*>(m_zImageInfo.baseAddr);
  if (source == nullptr) return 0;
  uint8_t* out = BeginConversion();
  if (out == nullptr) return 0;
  const int32_t step = m_zImageInfo.colBytes > 0 ? m_zImageInfo.colBytes : 1;
  for (int32_t i = 0; i < m_nWidth * m_nHeight; ++i, source += step, out += 3) out[0] = out[1] = out[2] = *source;
  EndConversion();
  return 1;
}

int32_t DrawnImage::ExpandIndexed() {
  EXPORT_CHECK(m_pColorData != nullptr, "m_pColorData");
  const auto* source = static_cast<const uint8_t*>(m_zImageInfo.baseAddr);
  if (m_pColorData == nullptr || source == nullptr) return 0;
  uint8_t* out = BeginConversion();
  if (out == nullptr) return 0;
  const int32_t step = m_zImageInfo.colBytes > 0 ? m_zImageInfo.colBytes : 1;
  for (int32_t i = 0; i < m_nWidth * m_nHeight; ++i, source += step, out += 3) {
    out[0] = m_pColorData[*source];
    out[1] = m_pColorData[256 + *source];
    out[2] = m_pColorData[512 + *source];
  }
  EndConversion();
  return 1;
}

int32_t DrawnImage::ConvertLab() {
  ImageModeService* service = Services().imageMode;
  EXPORT_CHECK(service != nullptr, "sImageMode");
  if (service == nullptr) return 0;
  const PixelMap source = m_zImageInfo;
  uint8_t* out = BeginConversion();
  if (out == nullptr) return 0;
  const int32_t status = service->ConvertPixels(m_nHeight, m_nWidth, source.baseAddr, source.rowBytes, source.colBytes,
                                                source.planeBytes, out, 3 * m_nWidth, 3, 1);
  if (status != 0) {
    m_oImageData.Free();
    return 0;
  }
  EndConversion();
  return 1;
}

int32_t DrawnImage::ConvertThroughHost() {
  const PixelMap source = m_zImageInfo;
  uint8_t* out = BeginConversion();
  if (out == nullptr) return 0;
  PixelMap destination{};
  destination.version = source.version;
  destination.bounds = {0, 0, m_nHeight, m_nWidth};
  destination.imageMode = kModeRGB;
  destination.rowBytes = 3 * m_nWidth;
  destination.colBytes = 3;
  destination.planeBytes = 1;
  destination.baseAddr = out;
  // A refused conversion leaves nothing of the host's raw pixels to be sent
  // as RGB: the image fails.
  if (Host().ConvertPixelsToRGB(&source, &destination, m_pColorData, m_pColorData) != 0) {
    m_oImageData.Unlock();
    m_oImageData.Free();
    return 0;
  }
  EndConversion();
  return 1;
}

}  // namespace lm::exporter
