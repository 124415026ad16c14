#include "stroke_renderer.h"

#include <algorithm>

#include "brush_pointer.h"
#include "coverage_ops.h"
#include "paint_module_record.h"
#include "sdk/messages.h"
#include "sdk/paint_records.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {

int32_t EraserActive = 0;

namespace {

constexpr Rect16 kNone{};

const PixelOpsService& Ops() { return *Services().pixelOps; }

struct Coverage {
  const uint8_t* data = nullptr;
  int32_t rowBytes = 0;
};

struct Tile {
  FilterRecord& record;
  PaintSession& session;
  Rect16 rect;
  int32_t rows, columns;
  Coverage coverage;
  uint8_t fore[4];
};

int16_t Request(FilterRecord& r, const Rect16& rect, int16_t lo, int16_t hi) {
  r.inRect = r.outRect = rect;
  r.inLoPlane = r.outLoPlane = lo;
  r.inHiPlane = r.outHiPlane = hi;
  return r.advanceState();
}

PixelBlendMasked MaskedFor(const PixelOpsService& ops, int16_t mode) {
  switch (mode) {
    case kBlendNormal:
    case kBlendNormalBlock: return ops.NormalMasked;
    case kBlendMultiply: return ops.MultiplyMasked;
    case kBlendScreen: return ops.ScreenMasked;
    case kBlendOverlay: return ops.OverlayMasked;
    case kBlendSoftLight: return ops.SoftLightMasked;
    case kBlendHardLight: return ops.HardLightMasked;
    case kBlendDarken: return ops.DarkenMasked;
    case kBlendLighten: return ops.LightenMasked;
    case kBlendDifference: return ops.DifferenceMasked;
    default: return nullptr;
  }
}

// One plane (or a plane of a multi-plane step) in a mode of the host's
// pixel service.
int16_t PaintPlane(Tile& t, int16_t plane, int16_t mode, uint8_t colour) {
  FilterRecord& r = t.record;
  if (const int16_t error = Request(r, t.rect, plane, plane); error != 0) return error;
  const auto* src = static_cast<const uint8_t*>(r.inData);
  auto* dst = static_cast<uint8_t*>(r.outData);
  if (src == nullptr || dst == nullptr) return 0;
  const PixelOpsService& ops = Ops();
  if (mode == kBlendDissolve) {
    const ImageRecord* image = Host().GetImageRecord(r.paintParams->paintImage);
    ops.DissolveMasked(t.rows, t.columns, src, r.inRowBytes, t.coverage.data, t.coverage.rowBytes, dst, r.outRowBytes,
                       colour, t.session.dissolveState, t.rect.left, t.rect.top,
                       image != nullptr ? image->dissolveSeed : 0);
    return 0;
  }
  if (PixelBlendMasked blend = MaskedFor(ops, mode); blend != nullptr)
    blend(t.rows, t.columns, src, r.inRowBytes, t.coverage.data, t.coverage.rowBytes, dst, r.outRowBytes, colour);
  return 0;
}

// Hue, saturation, colour and luminosity: the parts painted with Normal.
int16_t PaintComponentMode(Tile& t, int16_t mode) {
  const int16_t imageMode = t.record.imageMode;
  if (imageMode == kModeLab) {
    if (mode == kBlendColor) {
      int16_t error = PaintPlane(t, 1, kBlendNormal, t.fore[1]);
      return error != 0 ? error : PaintPlane(t, 2, kBlendNormal, t.fore[2]);
    }
    if (mode == kBlendLuminosity) return PaintPlane(t, 0, kBlendNormal, t.fore[0]);
    return 0;
  }
  if (imageMode == kModeCMYK && mode == kBlendLuminosity) return PaintPlane(t, 3, kBlendNormal, t.fore[3]);
  return 0;
}

int16_t WriteBack(Tile& t, bool pointer) {
  FilterRecord& r = t.record;
  r.inRect = r.outRect = r.maskRect = kNone;
  PaintParams& dab = *r.paintParams;
  dab.updateFlag = 0;
  dab.updateRect = t.rect;
  if (pointer && GetPaintToolMode() == kPointerBrushSize) EndPaintSession();
  const int16_t error = r.advanceState();
  if (pointer) UpdateTransparencyPreview();
  return error;
}

// The dab's coverage of the tile, with the selection when there is one, in
// the stroke buffer (or the tile's own while the record offers no mask):
// later requests of the tile's planes cannot move it.
int16_t TakeCoverage(Tile& t, uint8_t* own) {
  FilterRecord& r = t.record;
  PaintParams& dab = *r.paintParams;
  const bool masked = r.haveMask != 0 && t.session.strokeBuffer != nullptr;
  uint8_t* buffer = masked ? t.session.strokeBuffer : own;
  r.inRect = r.outRect = kNone;
  r.maskRect = masked ? t.rect : kNone;
  dab.tileRect = t.rect;
  if (const int16_t error = r.advanceState(); error != 0) return error;
  const auto* selection = static_cast<const uint8_t*>(r.maskData);
  if (dab.tileData == nullptr) {
    std::fill_n(buffer, kStrokeBufferSize, uint8_t(0));
  } else if (masked && selection != nullptr) {
    Ops().CombineMasks(t.rows, t.columns, dab.tileData, dab.tileRowBytes, selection, r.maskRowBytes, buffer, t.columns);
  } else {
    for (int32_t y = 0; y < t.rows; ++y)
      std::copy_n(dab.tileData + y * dab.tileRowBytes, t.columns, buffer + y * t.columns);
  }
  r.maskRect = dab.tileRect = kNone;
  t.coverage = {buffer, t.columns};
  return 0;
}

// A bitmap tile: each pixel the coverage holds at 128 or more is set (a
// colour byte of 0 or more, read as signed) or cleared. Rows of the output
// start `bitOffset` bits into their first byte.
void MergeBytesIntoMaskBits(int32_t rows, int32_t columns, const uint8_t* coverage, int32_t coverageRowBytes,
                            uint8_t* bits, int32_t rowBytes, int32_t bitOffset, int8_t colour) {
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = bits + r * rowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if ((coverage[r * coverageRowBytes + c] & 0x80) == 0) continue;
      const int32_t at = bitOffset + c;
      const uint8_t bit = uint8_t(0x80 >> (at % 8));
      row[at / 8] = colour < 0 ? uint8_t(row[at / 8] & ~bit) : uint8_t(row[at / 8] | bit);
    }
  }
}

int16_t RenderBitmapTile(Tile& t) {
  FilterRecord& r = t.record;
  if (const int16_t error = Request(r, t.rect, 0, 0); error != 0) return error;
  // Dissolving a bitmap takes the host's dithered fill, which it does not
  // offer: the tile is written back as it was.
  if (r.outData != nullptr && t.session.blendMode != kBlendDissolve) {
    MergeBytesIntoMaskBits(t.rows, t.columns, t.coverage.data, t.coverage.rowBytes, static_cast<uint8_t*>(r.outData),
                           r.outRowBytes, t.rect.left % 8, int8_t(t.fore[0]));
  }
  return WriteBack(t, false);
}

}  // namespace

bool HasImageMapBlends() { return false; }

int16_t AllocStrokeBuffer(FilterRecord* record, PaintSession* session) {
  if (record->haveMask == 0) return 0;
  MemBlock block = nullptr;
  if (const int16_t error = Host().NewMemBlock(&block, kStrokeBufferSize); error != 0) {
    session->strokeBuffer = nullptr;
    return error;
  }
  session->strokeBuffer = static_cast<uint8_t*>(block);
  record->autoMask = 0;
  return 0;
}

int16_t FreeStrokeBuffer(FilterRecord* record, PaintSession* session) {
  if (record->haveMask != 0 && session->strokeBuffer != nullptr) {
    Host().FreeMemBlock(session->strokeBuffer);
    session->strokeBuffer = nullptr;
  }
  return 0;
}

int16_t ApplyDabInTiles(FilterRecord* record, PaintSession* session, const Rect16* area) {
  UpdateTransparencyPreview();
  // Cut to the image first: tiles of the grid then never pass 128 pixels,
  // so the coverage always fits the stroke buffer.
  const int32_t top = std::max<int32_t>(area->top, 0), left = std::max<int32_t>(area->left, 0);
  const int32_t bottom = std::min<int32_t>(area->bottom, record->imageSize.v);
  const int32_t right = std::min<int32_t>(area->right, record->imageSize.h);
  int16_t error = 0;
  for (int32_t row = top; error == 0 && row < bottom && left < right;) {
    const int32_t rowEnd = std::min((row / kStrokeTile + 1) * kStrokeTile, bottom);
    for (int32_t col = left; error == 0 && col < right;) {
      const int32_t colEnd = std::min((col / kStrokeTile + 1) * kStrokeTile, right);
      const Rect16 tile{int16_t(row), int16_t(col), int16_t(rowEnd), int16_t(colEnd)};
      error = RenderStroke(record, session, &tile);
      col = colEnd;
    }
    row = rowEnd;
  }
  UpdateTransparencyPreview();
  return error;
}

int16_t RenderStroke(FilterRecord* record, PaintSession* session, const Rect16* tile) {
  FilterRecord& r = *record;
  Tile t{r, *session, *tile, tile->bottom - tile->top, tile->right - tile->left, {}, {}};
  if (t.rows <= 0 || t.columns <= 0 || t.rows > kStrokeTile || t.columns > kStrokeTile) return kFilterBadParameters;
  uint8_t own[kStrokeBufferSize];
  if (const int16_t error = TakeCoverage(t, own); error != 0) return error;
  std::copy_n(r.foreColor, 4, t.fore);
  if (r.imageMode == kModeBitmap) return RenderBitmapTile(t);

  int16_t colourPlanes = r.planes;
  if (r.outTransparencyMask != 0) {
    const int16_t n = r.outLayerPlanes;
    if (const int16_t error = Request(r, t.rect, n, n); error != 0) return error;
    const auto* src = static_cast<const uint8_t*>(r.inData);
    auto* dst = static_cast<uint8_t*>(r.outData);
    if (src != nullptr && dst != nullptr) {
      if (EraserActive != 0) {
        EraseCoverage(t.rows, t.columns, src, r.inRowBytes, t.coverage.data, t.coverage.rowBytes, dst, r.outRowBytes);
      } else {
        Ops().MergeCoverage(t.rows, t.columns, src, r.inRowBytes, t.coverage.data, t.coverage.rowBytes, dst,
                            r.outRowBytes);
      }
    }
    if (EraserActive != 0) {
      const bool lab = r.imageMode == kModeLab;
      t.fore[0] = t.fore[3] = 255;
      t.fore[1] = t.fore[2] = lab ? 128 : 255;
    }
    colourPlanes = n;
  }

  const int16_t mode = session->blendMode;
  if (mode >= kBlendNormal && mode <= kBlendDifference) {
    for (int16_t p = 0; p < colourPlanes; ++p) {
      const uint8_t colour = p < 4 ? t.fore[p] : EraserActive != 0 ? 255 : 0;
      if (const int16_t error = PaintPlane(t, p, mode, colour); error != 0) return error;
    }
  } else if (mode >= kBlendHue && mode <= kBlendLuminosity) {
    if (const int16_t error = PaintComponentMode(t, mode); error != 0) return error;
  }
  return WriteBack(t, true);
}

}  // namespace lm::brushwork
