#include "tiff_acquire.h"

#include <algorithm>
#include <cmath>

#include "filterkit/import_records.h"
#include "gdsf_reader.h"
#include "image_records.h"
#include "import_errors.h"
#include "import_status.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr int32_t kTiffMainMap = 0;
constexpr int32_t kTiffGdpMap = 1;
constexpr uint32_t kTiffCall = 0x1;
constexpr uint32_t kTiffChainIntoGdp = 0x10003;
constexpr int32_t kBeginImageId = -5;
constexpr int32_t kEndImageId = -6;
constexpr double kMillimetresToPoints = 72.0 / 25.4;

// The image's frame, normalised, in 16.16.
FixedRect FrameBounds(const CImageCellArray& image) {
  DRect box;
  box.left = box.right = image.pointP.x;
  box.top = box.bottom = image.pointP.y;
  for (const DPoint& corner : {image.pointQ, image.pointR, image.pointP + image.pointQ - image.pointR}) {
    box.left = std::min(box.left, corner.x);
    box.right = std::max(box.right, corner.x);
    box.top = std::min(box.top, corner.y);
    box.bottom = std::max(box.bottom, corner.y);
  }
  FixedRect out{};
  box.ToFixed(out);
  return out;
}

}  // namespace

CTiffAcquire::CTiffAcquire() {
  TiffHandlerMap();
  TiffGdpHandlerMap();
}

CTiffAcquire::~CTiffAcquire() {
  if (openImage != nullptr) openImage->paint.Release(true);
  if (!ended_) result.Release(true);
}

void CTiffAcquire::TiffHandlerMap() {
  using C = CTiffAcquire;
  auto& m = maps[kTiffMainMap];
  m[0][0x002] = {&C::OnEndMetafile, kTiffCall};
  m[2][0x201] = {&C::OnIgnoredRecord, kTiffCall};
  m[2][0x208] = {&C::OnIgnoredRecord, kTiffCall};
  m[2][0x209] = {&C::OnPictureUnits, kTiffCall};
  m[2][0x20a] = {&C::OnIgnoredRecord, kTiffCall};
  m[2][0x206] = {&C::OnPictureFrame, kTiffCall};
  m[4][0x409] = {&C::OnImage, kTiffCall};
  m[4][0x40a] = {&C::OnGeneralizedDrawingPrimitive, kTiffChainIntoGdp};
  m[5][0x522] = {&C::OnColorTable, kTiffCall};
}

void CTiffAcquire::TiffGdpHandlerMap() {
  auto& m = maps[kTiffGdpMap];
  m[0][kBeginImageId] = {&CTiffAcquire::OnBeginImage, kTiffCall};
  m[0][kEndImageId] = {&CTiffAcquire::OnEndImage, kTiffCall};
}

int32_t CTiffAcquire::OnBeginStream(void* data) {
  if (data == nullptr) return 0;
  // The stream protocol is the filter kit's own, between this module and its importers.
  const auto& stream = *static_cast<const filterkit::StreamOptions*>(data);
  int32_t* options = stream.options;
  if (options == nullptr) return 0;
  auto put = [&](int32_t number, int32_t value) {
    if (number >= 0 && number < stream.optionCount) options[number] = value;
  };
  put(0, 300);
  for (int32_t number : {25, 26, 32, 33, 37, 41}) put(number, -1);
  put(38, 3);
  put(49, 19);
  put(52, 19);
  put(47, 0);
  return 0;
}

int32_t CTiffAcquire::OnEndStream(void*) { return 0; }

int32_t CTiffAcquire::DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) {
  currentMapIndex = mapIndex;
  currentCode = code;
  if (!state.SetState(code)) group = code = mapIndex = 0;
  int32_t result = 0;
  if (mapIndex >= kTiffMainMap && mapIndex <= kTiffGdpMap) {
    const TiffMap& map = maps[mapIndex];
    auto inner = map.find(group);
    if (inner == map.end()) inner = map.find(0);
    if (inner != map.end()) {
      const auto entry = inner->second.find(code);
      if (entry != inner->second.end() && entry->second.handler != nullptr && (entry->second.flags & kTiffCall)) {
        result = (this->*entry->second.handler)(record);
        if ((entry->second.flags & 0x2) != 0)
          result = DispatchRecord(0, result, record, int32_t(entry->second.flags >> 16));
      }
    }
  }
  currentMapIndex = mapIndex;
  currentCode = code;
  return result;
}

int32_t CTiffAcquire::OnIgnoredRecord(uint8_t*) { return 0; }

int32_t CTiffAcquire::OnPictureUnits(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t kind = payload.I16(0);
  const double size = payload.F64(8);
  if (!std::isfinite(size)) ThrowDamagedRecord();
  unitKind = kind;
  unitSize = size;
  const double s = kind == 1 ? size * kMillimetresToPoints : 1.0;
  mapping[0] = mapping[1] = s;
  return 0;
}

int32_t CTiffAcquire::OnPictureFrame(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint first = payload.RawPoint(0), second = payload.RawPoint(24);
  if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(second.x) || !std::isfinite(second.y))
    ThrowDamagedRecord();
  frame[0] = first.x;
  frame[1] = first.y;
  frame[2] = second.x;
  frame[3] = second.y;
  mapping[2] = second.x - first.x >= 0.0 ? 1.0 : -1.0;
  mapping[3] = second.y - first.y >= 0.0 ? 1.0 : -1.0;
  mapping[4] = first.x;
  mapping[5] = second.y;
  return 0;
}

int32_t CTiffAcquire::OnGeneralizedDrawingPrimitive(uint8_t* record) { return RecordPayload(record).I32(0); }

int32_t CTiffAcquire::OnColorTable(uint8_t* record) {
  const RecordPayload payload(record);
  const uint32_t first = uint32_t(payload.I32(0));
  const uint32_t n = payload.size() >= 4 ? (payload.size() - 4) / 3 : 0;
  const uint8_t* rgb = payload.Bytes(4, int64_t(n) * 3);
  for (uint32_t k = 0; k < n; ++k)
    colourTable.FindOrAdd(int32_t(first + k)).SetRGB(rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]);
  return 0;
}

// The cells come in the record: an address a record carries (a negative
// depth) is not followed, since a stream script from a file can put any
// value there. The depth is made positive as the kit's own readers expect.
int32_t CTiffAcquire::OnImage(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint pr = payload.RawPoint(0), qr = payload.RawPoint(24), rr = payload.RawPoint(48);
  const int32_t columns = payload.I32(72), rows = payload.I32(76);
  int32_t depth = payload.I32(80);
  if (depth < 0) {
    depth = depth == INT32_MIN ? 0 : -depth;
    StoreLE32(const_cast<uint8_t*>(payload.data()) + 80, uint32_t(depth));
  }
  if (columns < 0 || rows < 0) ThrowDamagedRecord();
  const uint32_t available = payload.size() > kCellArrayData ? payload.size() - kCellArrayData : 0;
  const uint8_t* cells = payload.Bytes(kCellArrayData, available);
  const DPoint p = Map(pr.x, pr.y), q = Map(qr.x, qr.y), r = Map(rr.x, rr.y);
  CImageCellArray image(p, q, r, AxisRecord{});
  image.Init(uint32_t(rows), uint32_t(columns), 3, depth, 1, 1);
  if (openImage != nullptr) {
    openImage->AppendRows(cells, available, image);
    return 0;
  }
  if (!CornersWithinDrawing(p, q, r)) ThrowDamagedRecord();
  StartedImage(image);
  image.CreateImage(colourTable, White(), Black(), MakesObjects());
  try {
    image.WritePixels(cells, available);
    image.ApplyTransform();
  } catch (...) {
    image.paint.Release(true);
    throw;
  }
  TookImage(image);
  return 0;
}

int32_t CTiffAcquire::OnBeginImage(uint8_t* record) {
  if (openImage != nullptr) return 0;
  const RecordPayload payload(record);
  const PrimitiveLayout layout = LayoutOf(payload);
  if (layout.count < 3) ThrowDamagedRecord();
  int32_t h[6];
  for (uint32_t k = 0; k < 6; ++k) h[k] = payload.I32(layout.trailer + 4 * k);
  if (h[2] < 0) {
    h[2] = h[2] == INT32_MIN ? 0 : -h[2];
    StoreLE32(const_cast<uint8_t*>(payload.data()) + layout.trailer + 8, uint32_t(h[2]));
  }
  if (h[0] < 0 || h[1] < 0 || h[5] < 0) ThrowDamagedRecord();
  const DPoint pr = payload.RawPoint(kPrimitivePoints), qr = payload.RawPoint(kPrimitivePoints + kPointSize),
               rr = payload.RawPoint(kPrimitivePoints + 2 * kPointSize);
  const DPoint p = Map(pr.x, pr.y), q = Map(qr.x, qr.y), r = Map(rr.x, rr.y);
  if (!CornersWithinDrawing(p, q, r)) ThrowDamagedRecord();
  auto image = std::make_unique<CImageCellArray>(p, q, r, AxisRecord{});
  image->Init(uint32_t(h[1]), uint32_t(h[0]), uint32_t(h[5]), h[2], uint32_t(h[4]), uint32_t(h[3]));
  image->CreateImage(colourTable, White(), Black(), MakesObjects());
  openImage = std::move(image);
  StartedImage(*openImage);
  return 0;
}

int32_t CTiffAcquire::OnEndImage(uint8_t*) {
  if (openImage == nullptr) return 0;
  std::unique_ptr<CImageCellArray> image = std::move(openImage);
  try {
    image->ApplyTransform();
  } catch (...) {
    image->paint.Release(true);
    throw;
  }
  TookImage(*image);
  return 0;
}

void CTiffAcquire::StartedImage(CImageCellArray&) {}

void CTiffAcquire::TookImage(CImageCellArray& image) {
  if (image.paint.object != -1) result.AddChild(image.paint, -1);
}

int32_t CTiffAcquire::OnEndMetafile(uint8_t*) {
  ended_ = true;
  if (result.object == -1) return 0;
  CSuite& suites = Suites();
  if (GetImportStatus() != 0 || suites.page == nullptr || suites.document == nullptr) {
    result.Release(true);
    return 0;
  }
  // The images stand on no layer until the stream is whole.
  const ObjectPosition top{0, 0, 0};
  if (suites.page->PlaceObjectAt(&top, result.object) != 0) {
    result.Release(true);
    throw CToolErrException(-1, kMessageBadData);
  }
  FixedRect extent{};
  suites.document->GetDocumentExtent(&extent);
  const Fixed width = extent.right - extent.left, height = extent.bottom - extent.top;
  FixedRect bounds{};
  Host().GetObjectBoundsRect(&bounds, result.object);
  const Fixed left = (width - (bounds.right - bounds.left)) >> 1;
  const Fixed topEdge = (height - (bounds.bottom - bounds.top)) >> 1;
  Host().OffsetObject(result.object, left - bounds.left, topEdge - bounds.top);
  suites.document->UpdateObject(result.object, 1);
  if (suites.selection != nullptr) suites.selection->SelectObject(result.object, nullptr, 0, 0);
  return 0;
}

CTiffProxyAcquire::CTiffProxyAcquire(ImageDoc** imageOut, FixedRect* boundsOut)
    : imageOut_(imageOut), boundsOut_(boundsOut) {
  if (imageOut_ != nullptr) *imageOut_ = nullptr;
  if (boundsOut_ != nullptr) *boundsOut_ = FixedRect{};
}

void CTiffProxyAcquire::StartedImage(CImageCellArray& image) {
  if (boundsOut_ != nullptr) *boundsOut_ = FrameBounds(image);
}

void CTiffProxyAcquire::TookImage(CImageCellArray& image) {
  if (imageOut_ != nullptr) *imageOut_ = image.image;
}

}  // namespace lm::import
