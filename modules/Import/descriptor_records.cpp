// The handlers of the picture descriptor (the mapping and scale of the
// kit's coordinates, the background colour, pattern definitions), of the
// kit's group and text-block brackets, and of the control records (clips,
// region indicators, miter limit, text path mode).
#include <algorithm>
#include <cmath>

#include "default_importer.h"
#include "import_errors.h"
#include "import_status.h"
#include "suite_table.h"
#include "units_dialog.h"

namespace lm::import {
namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr int32_t kClipRectangleRegion = -1;

int32_t ClipIndicatorOf(int32_t clipFlag) { return clipFlag != 0 ? 2 : 1; }

}  // namespace

int32_t CImport::StoreWord(uint8_t* record, int32_t CPicture::*field) {
  const int16_t word = RecordPayload(record).I16(0);
  if (CPicture* p = picture()) p->*field = word;
  return 0;
}

int32_t CImport::StoreWord(uint8_t* record, int32_t CTextDef::*field) {
  const int16_t word = RecordPayload(record).I16(0);
  if (CPicture* p = picture()) p->textDef.*field = word;
  return 0;
}

int32_t CImport::OnBeginPictureBody(uint8_t*) {
  CPicture* p = picture();
  if (p == nullptr) return 0;
  if (IsCadImport() && IsControlKeyDown() != 0) RunCadOptionsDialog(&p->unitKind, &p->unitSize);
  const double w = std::fabs(p->frame.right - p->frame.left);
  const double h = std::fabs(p->frame.bottom - p->frame.top);
  double s = 1.0;
  DocumentSuite* documents = Suites().document;
  if (p->unitKind == 1) {
    s = p->unitSize * kPointsPerMillimetre;
  } else if ((p->unitKind == 0 || p->unitKind == 2) && documents != nullptr) {
    FixedRect extent{};
    if (targetDocument != 0) {
      DocumentRef saved = -1;
      documents->GetCurrentDocument(&saved);
      documents->SetCurrentDocument(targetDocument);
      documents->GetDocumentExtent(&extent);
      documents->SetCurrentDocument(saved);
    } else {
      documents->GetDocumentExtent(&extent);
    }
    if (w != 0.0 && h != 0.0) {
      const double width = (extent.right - extent.left) / 65536.0, height = (extent.bottom - extent.top) / 65536.0;
      s = std::min(width / w, height / h);
    }
  }
  if (!std::isfinite(s) || !(s * w <= kDrawingLimit) || !(s * h <= kDrawingLimit)) s = 1.0;
  p->mapping[0] = p->mapping[1] = s;
  // A metric picture of a new document sizes it, at the scale it is drawn
  // with (the limit above included).
  if (p->unitKind == 1 && targetDocument == 0 && documents != nullptr && w > 0.0 && h > 0.0) {
    const Fixed width = TruncToFixed(ScaleLength(w)), height = TruncToFixed(ScaleLength(h));
    const FixedRect page{0, 0, height, width};
    PageSuite* pages = Suites().page;
    if (pageCount <= 1 || pages == nullptr) {
      documents->SetDocumentExtent(&page);
      // The page takes the picture's size, so that the drawing is not cut.
      documents->SetPageSize(width, height);
    } else {
      // A later picture sizes only its own page: a file's pages may differ
      // in size and turn. The extent grows to hold the largest.
      FixedRect extent{};
      documents->GetDocumentExtent(&extent);
      extent.bottom = std::max(extent.bottom, height);
      extent.right = std::max(extent.right, width);
      documents->SetDocumentExtent(&extent);
      pages->SetPageRect(pages->GetCurrentPage(), &page);
    }
  }
  return 0;
}

int32_t CImport::OnBeginCompoundTextPath(uint8_t*) {
  if (CPicture* p = picture()) p->textDef.pathFigure.Begin();
  return 0;
}

int32_t CImport::OnEndCompoundTextPath(uint8_t*) {
  if (CPicture* p = picture()) p->textDef.pathFigure.End();
  return 0;
}

int32_t CImport::OnBeginTextBlock(uint8_t*) {
  CPicture* p = picture();
  if (p == nullptr) return 0;
  p->textDef.textObject.object = -1;
  p->textDef.textFrames.clear();
  p->textDef.textFrames.emplace_back();
  return 0;
}

int32_t CImport::OnEndTextBlock(uint8_t*) {
  CPicture* p = picture();
  if (p == nullptr) return 0;
  for (obj::CTextObj& frame : p->textDef.textFrames) {
    DRect r(frame.frame);
    r.left -= frame.frameOffsets[0];
    r.top -= frame.frameOffsets[1];
    r.right -= frame.frameOffsets[2];
    r.bottom -= frame.frameOffsets[3];
    FixedRect shifted{};
    r.ToFixed(shifted);
    frame.BeginFramedText(&shifted);
    frame.RecalcBounds(false);
  }
  return 0;
}

int32_t CImport::OnBeginGroup(uint8_t* record) {
  const RecordPayload payload(record);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  const DPoint a = payload.RawPoint(8), b = payload.RawPoint(32);
  CGroupDef group;
  group.rect = MapRect(a.x, a.y, b.x, b.y);
  p->groupStack.push_back(group);
  return 0;
}

void CImport::CloseInnermostGroup(CPicture& p) {
  obj::CObjBase builder = p.groupStack.back().GetBuilder();
  p.groupStack.pop_back();
  AddObject(builder, kApplyNone);
}

int32_t CImport::OnEndGroup(uint8_t*) {
  CPicture* p = picture();
  if (p == nullptr || p->groupStack.empty()) return 0;
  CloseInnermostGroup(*p);
  return 0;
}

int32_t CImport::OnColorSelectionMode(uint8_t* record) { return StoreWord(record, &CPicture::colourSelectionMode); }

int32_t CImport::OnLineWidthSpecificationMode(uint8_t* record) { return StoreWord(record, &CPicture::lineWidthMode); }

int32_t CImport::OnMarkerSizeSpecificationMode(uint8_t* record) { return StoreWord(record, &CPicture::markerSizeMode); }

int32_t CImport::OnEdgeWidthSpecificationMode(uint8_t* record) { return StoreWord(record, &CPicture::edgeWidthMode); }

int32_t CImport::OnVdcExtent(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint first = payload.RawPoint(0), second = payload.RawPoint(24);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  p->frame.left = first.x;
  p->frame.top = first.y;
  p->frame.right = second.x;
  p->frame.bottom = second.y;
  p->mapping[2] = second.x - first.x >= 0.0 ? 1.0 : -1.0;
  p->mapping[3] = second.y - first.y >= 0.0 ? 1.0 : -1.0;
  p->mapping[4] = first.x;
  p->mapping[5] = second.y;
  return 0;
}

int32_t CImport::OnBackgroundColor(uint8_t* record) {
  const RecordPayload payload(record);
  const uint8_t* rgb = payload.Bytes(0, 3);
  if (CPicture* p = picture()) p->colourTable.FindOrAdd(0).SetRGB(rgb[0], rgb[1], rgb[2]);
  return 0;
}

int32_t CImport::OnDeviceViewport(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint first = payload.RawPoint(0), second = payload.RawPoint(24);
  if (CPicture* p = picture()) {
    p->secondRect.left = first.x;
    p->secondRect.top = first.y;
    p->secondRect.right = second.x;
    p->secondRect.bottom = second.y;
  }
  return 0;
}

int32_t CImport::OnDeviceViewportSpecificationMode(uint8_t* record) {
  const RecordPayload payload(record);
  const int16_t mode = payload.I16(0);
  const double size = payload.F64(8);
  if (CPicture* p = picture()) {
    p->unitKind = mode;
    p->unitSize = size;
  }
  return 0;
}

int32_t CImport::OnDeviceViewportMapping(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t values[3] = {payload.I16(0), payload.I16(2), payload.I16(4)};
  if (CPicture* p = picture()) std::copy(std::begin(values), std::end(values), std::begin(p->viewportMapping));
  return 0;
}

int32_t CImport::OnGeometricPatternDefinition(uint8_t* record) {
  const RecordPayload payload(record);
  PatternDefinition definition;
  const int32_t index = payload.I32(0);
  definition.segmentId = payload.I32(4);
  definition.first = payload.RawPoint(8);
  definition.second = payload.RawPoint(32);
  if (CPicture* p = picture()) p->SetPatternDefinition(definition, index);
  return 0;
}

int32_t CImport::OnTextSizeKind(uint8_t* record) { return StoreWord(record, &CTextDef::sizeKind); }

int32_t CImport::OnAuxiliaryColor(uint8_t* record) {
  const CColorDef colour = RecordPayload(record).Colour(0);
  if (CPicture* p = picture()) p->auxiliaryColour = colour;
  return 0;
}

int32_t CImport::OnTransparency(uint8_t* record) {
  const int16_t value = RecordPayload(record).I16(0);
  if (CPicture* p = picture()) p->transparency = value != 0 ? 1 : 0;
  return 0;
}

int32_t CImport::OnOpacity(uint8_t* record) {
  const int16_t value = RecordPayload(record).I16(0);
  if (CPicture* p = picture()) p->opacity = uint8_t(std::clamp<int16_t>(value, 0, 255));
  return 0;
}

int32_t CImport::OnBlendMode(uint8_t* record) {
  const int16_t mode = RecordPayload(record).I16(0);
  // A mode the host has no procedure for draws Normal.
  if (CPicture* p = picture()) p->blendMode = IsPaintBlendMode(mode) ? mode : int16_t(kPaintBlendNormal);
  return 0;
}

int32_t CImport::OnImageTransparency(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t columns = payload.I32(0), rows = payload.I32(4);
  if (columns < 0 || rows < 0) ThrowDamagedRecord();
  const int64_t cells = int64_t(columns) * rows;
  const uint8_t* opacity = payload.Bytes(8, cells);
  if (CPicture* p = picture()) p->nextImageTransparency = {columns, rows, {opacity, opacity + cells}};
  return 0;
}

int32_t CImport::OnFillRule(uint8_t* record) {
  if (CPicture* p = picture()) p->evenOdd = RecordPayload(record).I16(0) == 1;
  return 0;
}

int32_t CImport::OnClipRectangle(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint a = payload.RawPoint(0), b = payload.RawPoint(24);
  CPicture* p = picture();
  FixedRect frame{};
  if (p == nullptr || !CornerFrame(a, b, frame)) return 0;
  obj::CObjBase rectangle(&frame);
  BeginProtectionRegion(kClipRectangleRegion);
  if (CFigure* region = BackRegionFigure()) region->Add(rectangle);
  EndProtectionRegion();
  SetRegionIndicator(kClipRectangleRegion, ClipIndicatorOf(p->clipFlag));
  return 0;
}

int32_t CImport::OnClipIndicator(uint8_t* record) {
  const int16_t flag = RecordPayload(record).I16(0);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  p->clipFlag = flag;
  SetRegionIndicator(kClipRectangleRegion, ClipIndicatorOf(p->clipFlag));
  return 0;
}

int32_t CImport::OnProtectionRegionIndicator(uint8_t* record) {
  const RecordPayload payload(record);
  SetRegionIndicator(payload.I32(0), payload.U8(4));
  return 0;
}

int32_t CImport::OnGeneralizedTextPathMode(uint8_t* record) { return StoreWord(record, &CTextDef::textOnPath); }

int32_t CImport::OnMiterLimit(uint8_t* record) {
  const double limit = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->miterLimit = limit;
  return 0;
}

}  // namespace lm::import
