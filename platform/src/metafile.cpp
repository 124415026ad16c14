// Metafile handles: the bytes they hold once checked, the enhanced header
// (read from the bytes, or made for a 16-bit metafile), the description,
// and playback of either kind into a sink.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "metafile_internal.h"
#include "platform/system.h"
#include "sdk/byte_order.h"

namespace platform {
namespace {

using detail::Affine;

struct WinMetafile {
  std::vector<uint8_t> bytes;
};

struct EnhMetafile {
  std::vector<uint8_t> bytes;
  bool wmf = false;  // the bytes are a 16-bit metafile
  ENHMETAHEADER header{};
  std::string description;
  // The part of the picture's own space that the frame covers.
  MetaPoint pictureTopLeft{}, pictureBottomRight{};
};

struct Tables {
  std::mutex lock;
  uintptr_t next = 0x6D00;
  std::map<uintptr_t, std::shared_ptr<WinMetafile>> metafiles;
  std::map<uintptr_t, std::shared_ptr<EnhMetafile>> enhanced;
};
Tables& T() {
  static Tables tables;
  return tables;
}

template <typename Handle, typename Item>
Handle Add(std::map<uintptr_t, std::shared_ptr<Item>>& table, std::shared_ptr<Item> item) {
  std::lock_guard guard(T().lock);
  const uintptr_t id = T().next++;
  table[id] = std::move(item);
  return reinterpret_cast<Handle>(id);
}

template <typename Item>
std::shared_ptr<Item> Find(std::map<uintptr_t, std::shared_ptr<Item>>& table, const void* handle) {
  std::lock_guard guard(T().lock);
  const auto it = table.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.end() ? nullptr : it->second;
}

template <typename Item>
BOOL Remove(std::map<uintptr_t, std::shared_ptr<Item>>& table, const void* handle) {
  std::lock_guard guard(T().lock);
  if (table.erase(reinterpret_cast<uintptr_t>(handle)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

std::vector<uint8_t> Copy(UINT size, const BYTE* data) { return {data, data + size}; }

// The reference device's size in pixels and millimetres, and its resolution.
struct DeviceMetrics {
  SIZE pixels{1024, 768};
  SIZE millimetres{270, 203};
  int dpiX = 96, dpiY = 96;
};
DeviceMetrics MetricsOf(HDC reference) {
  DeviceMetrics m;
  const bool own = reference == nullptr;
  HDC dc = own ? GetDC(nullptr) : reference;
  if (dc == nullptr) return m;
  auto cap = [dc](int index, LONG fallback) {
    const int v = GetDeviceCaps(dc, index);
    return v > 0 ? LONG(v) : fallback;
  };
  m.pixels = {cap(HORZRES, m.pixels.cx), cap(VERTRES, m.pixels.cy)};
  m.millimetres = {cap(HORZSIZE, m.millimetres.cx), cap(VERTSIZE, m.millimetres.cy)};
  m.dpiX = int(cap(LOGPIXELSX, m.dpiX));
  m.dpiY = int(cap(LOGPIXELSY, m.dpiY));
  if (own) ReleaseDC(nullptr, dc);
  return m;
}

int CountWmfRecords(std::span<const uint8_t> bytes) {
  int records = 1;  // the end record
  for (size_t at = 18; at + 6 <= bytes.size();) {
    const uint32_t words = lm::LoadLE32(bytes.data() + at);
    if (lm::LoadLE16(bytes.data() + at + 4) == 0 || words < 3) break;
    ++records;
    at += size_t(words) * 2;
  }
  return records;
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
  if (data == nullptr || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!detail::CheckWmf({data, size})) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  auto metafile = std::make_shared<WinMetafile>();
  metafile->bytes = Copy(size, data);
  return Add<HMETAFILE>(T().metafiles, std::move(metafile));
}

UINT GetMetaFileBitsEx(HMETAFILE handle, UINT size, LPVOID out) {
  const auto metafile = Find(T().metafiles, handle);
  if (!metafile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const UINT length = UINT(metafile->bytes.size());
  if (out == nullptr) return length;
  if (size < length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, metafile->bytes.data(), length);
  return length;
}

BOOL DeleteMetaFile(HMETAFILE handle) { return Remove(T().metafiles, handle); }

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture) {
  if (data == nullptr || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::span<const uint8_t> bytes(data, size);
  if (!detail::CheckWmf(bytes)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  auto metafile = std::make_shared<EnhMetafile>();
  metafile->bytes = Copy(size, data);
  metafile->wmf = true;
  const detail::WmfWindow window = detail::WmfPictureWindow(bytes);
  metafile->pictureTopLeft = window.org;
  metafile->pictureBottomRight = {window.org.x + window.ext.x, window.org.y + window.ext.y};

  const DeviceMetrics device = MetricsOf(reference);
  ENHMETAHEADER& h = metafile->header;
  h.iType = 1;
  h.nSize = sizeof(ENHMETAHEADER);
  // The frame the caller gives, else the window at the reference resolution.
  const bool sized = picture != nullptr && (picture->mm == MM_ANISOTROPIC || picture->mm == MM_ISOTROPIC) &&
                     picture->xExt > 0 && picture->yExt > 0;
  const double frameWidth = sized ? picture->xExt : std::fabs(window.ext.x) * 2540.0 / device.dpiX;
  const double frameHeight = sized ? picture->yExt : std::fabs(window.ext.y) * 2540.0 / device.dpiY;
  if (frameWidth > double(detail::kMostMetafileExtent) || frameHeight > double(detail::kMostMetafileExtent)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  h.rclFrame = {0, 0, LONG(std::lround(frameWidth)), LONG(std::lround(frameHeight))};
  h.rclBounds = {0, 0, LONG(std::lround(frameWidth * device.pixels.cx / (device.millimetres.cx * 100.0))),
                 LONG(std::lround(frameHeight * device.pixels.cy / (device.millimetres.cy * 100.0)))};
  h.dSignature = ENHMETA_SIGNATURE;
  h.nVersion = 0x10000;
  h.nBytes = size;
  h.nRecords = DWORD(CountWmfRecords(bytes));
  h.nHandles = WORD(lm::LoadLE16(data + 10) + 1);
  h.szlDevice = device.pixels;
  h.szlMillimeters = device.millimetres;
  h.szlMicrometers = {device.millimetres.cx * 1000, device.millimetres.cy * 1000};
  return Add<HENHMETAFILE>(T().enhanced, std::move(metafile));
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (data == nullptr || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto metafile = std::make_shared<EnhMetafile>();
  if (!detail::CheckEmf({data, size}, metafile->header)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  metafile->bytes = Copy(size, data);
  const ENHMETAHEADER& h = metafile->header;
  lm::ByteReader text(metafile->bytes.data() + h.offDescription, size_t(h.nDescription) * 2);
  for (DWORD i = 0; i < h.nDescription; ++i) {
    const uint16_t c = text.U16();
    metafile->description.push_back(char(c < 256 ? c : '?'));
  }
  // The frame (0.01 mm) in reference device pixels, where the records draw.
  const double toX = double(h.szlDevice.cx) / (h.szlMillimeters.cx * 100.0);
  const double toY = double(h.szlDevice.cy) / (h.szlMillimeters.cy * 100.0);
  metafile->pictureTopLeft = {h.rclFrame.left * toX, h.rclFrame.top * toY};
  metafile->pictureBottomRight = {h.rclFrame.right * toX, h.rclFrame.bottom * toY};
  return Add<HENHMETAFILE>(T().enhanced, std::move(metafile));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* out) {
  const auto metafile = Find(T().enhanced, handle);
  if (!metafile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (out == nullptr) return sizeof(ENHMETAHEADER);
  const UINT copied = std::min<UINT>(size, sizeof(ENHMETAHEADER));
  std::memcpy(out, &metafile->header, copied);
  return copied;
}

UINT GetEnhMetaFileDescriptionA(HENHMETAFILE handle, UINT size, LPSTR out) {
  const auto metafile = Find(T().enhanced, handle);
  if (!metafile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  const UINT length = UINT(metafile->description.size());
  if (out == nullptr) return length;
  const UINT copied = std::min(size, length);
  std::memcpy(out, metafile->description.data(), copied);
  return copied;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle) { return Remove(T().enhanced, handle); }

std::optional<MetafilePlayCounts> PlayEnhMetaFileTo(HENHMETAFILE handle, MetaPoint topLeft, MetaPoint bottomRight,
                                                    MetafileSink& sink) {
  const auto metafile = Find(T().enhanced, handle);
  if (!metafile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  // The picture's frame onto the target rectangle.
  const MetaPoint a = metafile->pictureTopLeft, b = metafile->pictureBottomRight;
  Affine map;
  map.a = b.x != a.x ? (bottomRight.x - topLeft.x) / (b.x - a.x) : 1;
  map.d = b.y != a.y ? (bottomRight.y - topLeft.y) / (b.y - a.y) : 1;
  map.e = topLeft.x - a.x * map.a;
  map.f = topLeft.y - a.y * map.d;
  return metafile->wmf ? detail::PlayWmf(metafile->bytes, map, sink) : detail::PlayEmf(metafile->bytes, map, sink);
}

}  // namespace platform
