// The kit's own records beside the metafile elements: host layers, and the
// primitives it packs into GENERALIZED DRAWING PRIMITIVE records (Bezier
// paths, rounded rectangles, images sent band by band); and CELL ARRAY, the
// raster image of a parallelogram.
#include <utility>

#include "default_importer.h"
#include "image_records.h"
#include "import_errors.h"
#include "import_ids.h"
#include "sdk/byte_order.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr int32_t kCubicPathKind = 3;

// The next image's transparency, when it was given for an image of this
// one's size, and the picture's blend mode go with the image's paint object;
// the transparency serves that one image alone, drawn or not.
void TakeTransparencyAndBlend(CPicture& p, CImageCellArray* image) {
  const CPicture::Transparency transparency = std::exchange(p.nextImageTransparency, {});
  if (image == nullptr || image->paint.object == -1) return;
  if (!transparency.opacity.empty() && uint32_t(transparency.columns) == image->columns &&
      uint32_t(transparency.rows) == image->rows)
    image->TakeTransparency(transparency.opacity.data(), transparency.opacity.size());
  if (p.blendMode != kPaintBlendNormal && Suites().objectTransparency != nullptr)
    Suites().objectTransparency->SetBlendMode(image->paint.object, p.blendMode);
}

}  // namespace

PrimitiveLayout LayoutOf(const RecordPayload& payload) {
  const uint32_t n = uint32_t(payload.I32(4));
  payload.Bytes(kPrimitivePoints, int64_t(n) * kPointSize);
  return {n, kPrimitivePoints + n * kPointSize + 4};
}

bool CornersWithinDrawing(const DPoint& p, const DPoint& q, const DPoint& r) {
  DrawingBox box;
  for (const DPoint& corner : {p, q, r, p + q - r}) box.Add(corner);
  return box.Within();
}

CColorDef White() { return GrayColor(255); }
CColorDef Black() { return GrayColor(0); }

int32_t CImport::OnBeginLayer(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t id = payload.I32(0);
  const std::string name = payload.size() > 8 ? payload.Text(8) : std::string();
  if (CPicture* p = picture()) p->BeginLayer(id, name.empty() ? nullptr : name.c_str(), false);
  return 0;
}

int32_t CImport::OnEndLayer(uint8_t*) {
  CPicture* p = picture();
  if (p == nullptr) return 0;
  // Groups left open in the layer close into it, innermost first.
  while (!p->groupStack.empty()) CloseInnermostGroup(*p);
  p->EndLayer();
  return 0;
}

int32_t CImport::OnLayerOptions(uint8_t* record) {
  const int16_t bits = RecordPayload(record).I16(4);
  if (CPicture* p = picture()) p->SetLayerOptions(uint32_t(int32_t(bits)));
  return 0;
}

// The kit's chain of cubic segments that share their end points (P0 P1 P2
// P3 P4 P5 P6) becomes the host's groups of four (P0 P1 P2 P3 P3 P4 P5 P6).
int32_t CImport::OnBezierPath(uint8_t* record) {
  const RecordPayload payload(record);
  const PrimitiveLayout layout = LayoutOf(payload);
  const int32_t kind = payload.I32(layout.trailer);
  const uint32_t n = layout.count;
  if (n == 0 || kind != kCubicPathKind || picture() == nullptr) return 0;
  const bool chained = n >= 4 && (n - 4) % 3 == 0;
  PointList list;
  list.Reserve(int64_t(chained ? n + (n - 4) / 3 : n) + 1);
  DrawingBox box;
  for (uint32_t i = 0; i < n; ++i) {
    const DPoint raw = payload.RawPoint(kPrimitivePoints + i * kPointSize);
    const DPoint mapped = MapPoint(raw.x, raw.y);
    box.Add(mapped);
    const FixedPoint point = ToFixedPoint(mapped);
    list.Append(point);
    if (chained && i >= 3 && i + 4 <= n && i % 3 == 0) list.Append(point);
  }
  if (!box.Within()) return 0;
  obj::CBezierObj curve(list);
  AddObject(curve, kApplyLine);
  return 0;
}

int32_t CImport::OnRoundedRectangle(uint8_t* record) {
  const RecordPayload payload(record);
  const PrimitiveLayout layout = LayoutOf(payload);
  if (layout.count < 2) ThrowDamagedRecord();
  const DPoint a = payload.RawPoint(kPrimitivePoints), b = payload.RawPoint(kPrimitivePoints + kPointSize);
  const double width = payload.F64(layout.trailer), height = payload.F64(layout.trailer + 8);
  if (picture() == nullptr) return 0;
  const DPoint p = MapPoint(a.x, a.y), q = MapPoint(b.x, b.y);
  DrawingBox box;
  box.Add(p);
  box.Add(q);
  if (!box.Within()) return 0;
  const FixedRect frame{TruncToFixed(p.y), TruncToFixed(p.x), TruncToFixed(q.y), TruncToFixed(q.x)};
  obj::CRoundRect rectangle(&frame, ScaleLength(width), ScaleLength(height));
  AddObject(rectangle, kApplyEdgeAndFill);
  return 0;
}

int32_t CImport::OnBeginImage(uint8_t* record) {
  const RecordPayload payload(record);
  const PrimitiveLayout layout = LayoutOf(payload);
  if (layout.count < 3) ThrowDamagedRecord();
  int32_t values[6];
  for (uint32_t k = 0; k < 6; ++k) values[k] = payload.I32(layout.trailer + 4 * k);
  const int32_t columns = values[0], rows = values[1], second = values[3], first = values[4], components = values[5];
  int32_t depth = values[2];
  if (depth < 0) {
    depth = -depth;
    StoreLE32(const_cast<uint8_t*>(payload.data()) + layout.trailer + 8, uint32_t(depth));
  }
  if (columns < 0 || rows < 0 || components < 0) ThrowDamagedRecord();
  CPicture* p = picture();
  if (p == nullptr) return 0;
  const DPoint pr = payload.RawPoint(kPrimitivePoints), qr = payload.RawPoint(kPrimitivePoints + kPointSize),
               rr = payload.RawPoint(kPrimitivePoints + 2 * kPointSize);
  // An image still in progress is dropped with the object it made.
  if (p->currentImage != nullptr) p->currentImage->paint.Release(true);
  p->currentImage.reset();
  if (!CornersWithinDrawing(MapPoint(pr.x, pr.y), MapPoint(qr.x, qr.y), MapPoint(rr.x, rr.y))) return 0;
  auto image =
      std::make_unique<CImageCellArray>(MapPoint(pr.x, pr.y), MapPoint(qr.x, qr.y), MapPoint(rr.x, rr.y), AxisRecord{});
  image->Init(uint32_t(rows), uint32_t(columns), uint32_t(components), depth, uint32_t(first), uint32_t(second));
  image->CreateImage(p->colourTable, White(), Black(), true);
  p->currentImage = std::move(image);
  return 0;
}

int32_t CImport::OnEndImage(uint8_t*) {
  CPicture* p = picture();
  if (p == nullptr) return 0;
  std::unique_ptr<CImageCellArray> image = std::move(p->currentImage);
  if (image == nullptr) {
    TakeTransparencyAndBlend(*p, nullptr);
    return 0;
  }
  image->ApplyTransform();
  TakeTransparencyAndBlend(*p, image.get());
  if (image->paint.object != -1) AddObject(image->paint, kApplyImage);
  return 0;
}

// Cells come in the record. A negative depth would put an address into the
// kit's memory at +86 instead; no filter of this kit sends one, and an
// address read from a file is not followed.
int32_t CImport::OnCellArray(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint pr = payload.RawPoint(0), qr = payload.RawPoint(24), rr = payload.RawPoint(48);
  const int32_t columns = payload.I32(72), rows = payload.I32(76), depth = payload.I32(80);
  if (depth < 0 || columns < 0 || rows < 0) ThrowDamagedRecord();
  const uint32_t available = payload.size() > kCellArrayData ? payload.size() - kCellArrayData : 0;
  const uint8_t* cells = payload.Bytes(kCellArrayData, available);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  CImageCellArray band(MapPoint(pr.x, pr.y), MapPoint(qr.x, qr.y), MapPoint(rr.x, rr.y), AxisRecord{});
  band.Init(uint32_t(rows), uint32_t(columns), 3, depth, 1, 1);
  if (p->currentImage != nullptr) {
    p->currentImage->AppendRows(cells, available, band);
    return 0;
  }
  if (!CornersWithinDrawing(MapPoint(pr.x, pr.y), MapPoint(qr.x, qr.y), MapPoint(rr.x, rr.y))) {
    TakeTransparencyAndBlend(*p, nullptr);
    return 0;
  }
  band.CreateImage(p->colourTable, White(), Black(), true);
  try {
    band.WritePixels(cells, available);
    band.ApplyTransform();
    TakeTransparencyAndBlend(*p, &band);
  } catch (...) {
    band.paint.Release(true);
    throw;
  }
  if (band.paint.object != -1) AddObject(band.paint, kApplyImage);
  return 0;
}

}  // namespace lm::import
