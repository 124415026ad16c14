#include "stamp_stroke.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "coverage_ops.h"
#include "image_masked_blend.h"
#include "mattekit/matte.h"
#include "paint_helpers.h"
#include "pixelkit/mask_bits.h"
#include "pixelkit/mask_selectors.h"
#include "pixelkit/pixel_rows.h"
#include "retouch_pixels.h"
#include "sdk/paint_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"
#include "stamp_feedback.h"

namespace lm::brushwork {
namespace {

CloneSource gSource;

// A bitmap has no colour to sample: the Impressionist clones there.
void KeepStyleForImage(const FilterRecord& record, StampStroke& stroke) {
  if (record.imageMode == kModeBitmap && stroke.style == kStampImpressionist) stroke.style = kStampAligned;
}

void ToggleCrossHair(const StampStroke& stroke) { DrawCloneCrossHair(stroke.session, stroke.image, stroke.crossHair); }

// The source pixel under the pointer, where the cross-hair goes.
Point16 SourceUnderPointer(const PaintParams& params, const StampStroke& stroke) {
  return {ClampTo16((params.pointerV >> 16) + stroke.offsetV), ClampTo16((params.pointerH >> 16) + stroke.offsetH)};
}

int16_t StampStrokeBegin(FilterRecord& record, StampStroke& stroke) {
  PaintParams& params = *record.paintParams;
  if (params.setStrokeActive != nullptr) params.setStrokeActive(1);
  stroke.tileBuffer = static_cast<uint8_t*>(Host().AllocMemBlock(kStrokeTile * kStrokeTile, 2));
  if (stroke.tileBuffer == nullptr) return int16_t(kResultOutOfMemory);
  if (const int16_t error = AllocScaledMask(record, stroke); error != 0) {
    Host().FreeMemBlock(stroke.tileBuffer);
    stroke.tileBuffer = nullptr;
    return error;
  }
  StartBrushStroke(record, stroke);
  KeepStyleForImage(record, stroke);
  stroke.startSeconds = std::trunc(Host().GetTimeSeconds());
  stroke.crossHair = SourceUnderPointer(params, stroke);
  ToggleCrossHair(stroke);
  return 0;
}

Rect16 MovedRect(const Rect16& r, int32_t v, int32_t h) {
  return Rect16{ClampTo16(r.top + v), ClampTo16(r.left + h), ClampTo16(r.bottom + v), ClampTo16(r.right + h)};
}

// The source of a destination tile: both clipped, the source to its image
// first, so that an offset past any side paints only where the source is.
bool SourceOf(const FilterRecord& record, const StampStroke& stroke, const Rect16& tile, Rect16& source,
              Rect16& destination) {
  const auto moved = &MovedRect;
  source =
      IntersectRects(moved(tile, stroke.offsetV, stroke.offsetH), Rect16{0, 0, record.imageSize.v, record.imageSize.h});
  // A floating selection clones from its own pixels, and only from those
  // that lie over the image.
  if (record.isFloating != 0) {
    const Point16 at = record.floatCoord, whole = record.wholeSize;
    source = IntersectRects(source, moved(Rect16{0, 0, whole.v, whole.h}, -at.v, -at.h));
  }
  if (IsEmptyRect(source)) return false;
  destination = IntersectRects(moved(source, -stroke.offsetV, -stroke.offsetH), record.filterRect);
  if (IsEmptyRect(destination)) return false;
  source = moved(destination, stroke.offsetV, stroke.offsetH);
  return true;
}

// One plane of a rectangle, read only: its bytes, or null when the host
// gave none.
const uint8_t* ReadPlane(FilterRecord& record, const Rect16& rect, int16_t plane, int16_t* error) {
  record.inRect = rect;
  record.outRect = {};
  record.inLoPlane = record.inHiPlane = plane;
  *error = record.advanceState();
  if (*error == 0 && (record.inData == nullptr || !(record.inRect == rect))) *error = int16_t(kFilterBadParameters);
  return *error == 0 ? static_cast<const uint8_t*>(record.inData) : nullptr;
}

// Destination D's plane for reading and writing, with its coverage.
int16_t OpenPlane(FilterRecord& record, const Rect16& d, int16_t plane) {
  record.inRect = record.outRect = d;
  record.inLoPlane = record.inHiPlane = record.outLoPlane = record.outHiPlane = plane;
  if (const int16_t error = record.advanceState(); error != 0) return error;
  if (record.inData == nullptr || record.outData == nullptr || record.paintParams->tileData == nullptr)
    return int16_t(kFilterBadParameters);
  return 0;
}

// The transparency of the source, where the image has one: with a
// transparency plane of its own the destination's is joined with the
// source's through the coverage; either way the coverage is limited by the
// source's transparency. Sets the colour planes to blend and, for an image
// whose transparency lies apart from its planes, the channel the colours
// are unmatted from white with.
int16_t CloneTransparency(FilterRecord& record, StampStroke& stroke, const Rect16& s, const Rect16& d,
                          int16_t* colourPlanes, Channel** matte) {
  PaintParams& params = *record.paintParams;
  const int32_t rows = d.bottom - d.top, columns = d.right - d.left;
  *colourPlanes = record.planes;
  *matte = nullptr;
  int16_t error = 0;
  if (record.outTransparencyMask != 0) {
    const int16_t t = record.outLayerPlanes;
    *colourPlanes = t;
    const uint8_t* source = ReadPlane(record, s, t, &error);
    if (source == nullptr) return error;
    pixelkit::CopyPixelRows(rows, columns, source, record.inRowBytes, 1, stroke.tileBuffer, kStrokeTile, 1);
    if ((error = OpenPlane(record, d, t)) != 0) return error;
    BlendSourceMasked(kBlendScreen, rows, columns, static_cast<const uint8_t*>(record.inData), record.inRowBytes,
                      params.tileData, params.tileRowBytes, stroke.tileBuffer, kStrokeTile,
                      static_cast<uint8_t*>(record.outData), record.outRowBytes, {});
    MultiplyPlanes(rows, columns, stroke.tileBuffer, kStrokeTile, params.tileData, params.tileRowBytes, params.tileData,
                   params.tileRowBytes);
    return 0;
  }
  if (record.inTransparencyMask != 0) {
    const uint8_t* source = ReadPlane(record, s, record.inLayerPlanes, &error);
    if (source == nullptr) return error;
    if (params.tileData == nullptr) return int16_t(kFilterBadParameters);
    MultiplyPlanes(rows, columns, source, record.inRowBytes, params.tileData, params.tileRowBytes, params.tileData,
                   params.tileRowBytes);
    *matte = GetTransparencyChannelRef(params.paintImage);
  }
  return 0;
}

// A 1-bit image's planes: the source bits straight from the image's
// channel, then D's bits take them where the coverage reaches half (or
// through the dissolve noise). No mode blends bits in any other way.
int16_t CompositeStampBits(FilterRecord& record, StampStroke& stroke, const Rect16& s, const Rect16& d,
                           const DissolvePlace& dissolve) {
  PaintParams& params = *record.paintParams;
  const int32_t rows = d.bottom - d.top, columns = d.right - d.left;
  // The source row starts at its own bit, so a row holds that bit's byte
  // and the ones after: never more than 17 bytes of a 128-pixel tile.
  const int32_t sourceBit = s.left % 8, sourceRowBytes = (sourceBit + columns + 7) / 8;
  const Rect32 area{s.top, s.left, s.bottom, s.right};
  for (int16_t p = 0; p < record.planes; ++p) {
    int16_t error = 0;
    // Asking for the source first puts what was written before into the image.
    if (ReadPlane(record, s, p, &error) == nullptr) return error;
    Channel* channel = nullptr;
    if (const int32_t failed = Services().imageDoc->GetImageChannel(params.paintImage, p, &channel);
        failed != 0 || channel == nullptr)
      return int16_t(failed != 0 ? failed : kFilterBadParameters);
    if (const int32_t failed =
            Services().channel->GetChannelArea(channel, &area, stroke.tileBuffer, sourceRowBytes, sourceBit);
        failed != 0)
      return int16_t(failed);
    if ((error = OpenPlane(record, d, p)) != 0) return error;
    const auto* base = static_cast<const uint8_t*>(record.inData);
    auto* out = static_cast<uint8_t*>(record.outData);
    if (stroke.mode == kBlendDissolve) {
      pixelkit::DissolveMergeMaskBits(rows, columns, base, record.inRowBytes, d.left, params.tileData,
                                      params.tileRowBytes, stroke.tileBuffer, sourceRowBytes, sourceBit, out,
                                      record.outRowBytes, d.left, int32_t(dissolve.seed), dissolve.left, dissolve.top,
                                      pixelkit::DissolveNoiseTile(int32_t(dissolve.imageWord)));
    } else {
      pixelkit::MergeMaskBitsBySelector(rows, columns, base, record.inRowBytes, d.left, params.tileData,
                                        params.tileRowBytes, stroke.tileBuffer, sourceRowBytes, sourceBit, out,
                                        record.outRowBytes, d.left);
    }
  }
  return 0;
}

// Destination D from source S, S within one of the image's tiles.
int16_t CompositeStampPiece(FilterRecord& record, StampStroke& stroke, const Rect16& s, const Rect16& d,
                            const ImageRecord* image) {
  const DissolvePlace dissolve{uint32_t(stroke.startSeconds), d.left, d.top,
                               image != nullptr ? uint32_t(image->dissolveSeed) : 0};
  PaintParams& params = *record.paintParams;
  params.tileRect = d;  // the coverage of D comes with every request below
  if (image != nullptr && image->mode == kModeBitmap) return CompositeStampBits(record, stroke, s, d, dissolve);
  int16_t planes = 0;
  Channel* matte = nullptr;
  if (const int16_t error = CloneTransparency(record, stroke, s, d, &planes, &matte); error != 0) return error;
  const int32_t rows = d.bottom - d.top, columns = d.right - d.left;
  for (int16_t p = 0; p < planes; ++p) {
    int16_t error = 0;
    const uint8_t* source = ReadPlane(record, s, p, &error);
    if (source == nullptr) return error;
    pixelkit::CopyPixelRows(rows, columns, source, record.inRowBytes, 1, stroke.tileBuffer, kStrokeTile, 1);
    if ((error = OpenPlane(record, d, p)) != 0) return error;
    auto* out = static_cast<uint8_t*>(record.outData);
    const uint8_t* base = static_cast<const uint8_t*>(record.inData);
    int32_t baseRowBytes = record.inRowBytes;
    if (matte != nullptr) {
      if (const int32_t failed = mattekit::UnmatteFromWhite(matte, d, 1, base, baseRowBytes, out, record.outRowBytes);
          failed != 0)
        return int16_t(failed);
      base = out;
      baseRowBytes = record.outRowBytes;
    }
    // The modes without a blend of their own leave the pixels.
    if (!BlendSourceMasked(stroke.mode, rows, columns, base, baseRowBytes, params.tileData, params.tileRowBytes,
                           stroke.tileBuffer, kStrokeTile, out, record.outRowBytes, dissolve))
      return 0;
    if (matte != nullptr) {
      if (const int32_t failed =
              mattekit::MatteOverWhite(matte, d, 1, out, record.outRowBytes, out, record.outRowBytes);
          failed != 0)
        return int16_t(failed);
    }
  }
  return 0;
}

int16_t CompositeStampTile(FilterRecord& record, StampStroke& stroke, const Rect16& tile) {
  Rect16 s{}, d{};
  if (!SourceOf(record, stroke, tile, s, d)) return 0;
  const ImageRecord* image = Host().GetImageRecord(record.paintParams->paintImage);
  // The host hands out one of its tiles at a time, and a source at an
  // offset crosses their lines: it is taken piece by piece.
  const auto nextLine = [](int32_t at) { return (at / kStrokeTile + 1) * kStrokeTile; };
  for (int32_t top = s.top; top < s.bottom; top = nextLine(top)) {
    for (int32_t left = s.left; left < s.right; left = nextLine(left)) {
      const Rect16 piece{int16_t(top), int16_t(left), int16_t(std::min<int32_t>(s.bottom, nextLine(top))),
                         int16_t(std::min<int32_t>(s.right, nextLine(left)))};
      const Rect16 under = MovedRect(piece, -stroke.offsetV, -stroke.offsetH);
      if (const int16_t error = CompositeStampPiece(record, stroke, piece, under, image); error != 0) return error;
    }
  }
  return ReportTile(record, tile);
}

int16_t CompositeUnderCrossHair(FilterRecord& record, StampStroke& stroke);

// The cross-hair is taken off around the composite so that it never ends
// up in the image.
int16_t CompositePendingStamp(FilterRecord& record, StampStroke& stroke) {
  ToggleCrossHair(stroke);
  const int16_t result = CompositeUnderCrossHair(record, stroke);
  ToggleCrossHair(stroke);
  UpdateTransparencyPreview();
  return result;
}

int16_t CompositeUnderCrossHair(FilterRecord& record, StampStroke& stroke) {
  if (stroke.style == kStampImpressionist) return TellPendingArea(record, stroke);
  if (!IsEmptyRect(stroke.pending)) {
    const int16_t error =
        WalkGridTiles(stroke.pending, [&](const Rect16& tile) { return CompositeStampTile(record, stroke, tile); });
    if (error != 0) return error;  // the pending area stays for the next try
  }
  stroke.pending = {};
  stroke.lastCompositing = std::trunc(Host().GetTimeSeconds());
  return 0;
}

// Impressionist: the colour under the pointer, straight into the image.
int16_t PaintSampledColour(FilterRecord& record, const DabPlace& place, const DabMask& mask) {
  const PaintParams& params = *record.paintParams;
  const int16_t v = int16_t(std::clamp<int32_t>(params.pointerV >> 16, 0, record.filterRect.bottom - 1));
  const int16_t h = int16_t(std::clamp<int32_t>(params.pointerH >> 16, 0, record.filterRect.right - 1));
  record.inRect = {v, h, int16_t(v + 1), int16_t(h + 1)};
  record.outRect = {};
  record.inLoPlane = 0;
  record.inHiPlane = int16_t(record.planes - 1);
  if (const int16_t error = record.advanceState(); error != 0) return error;
  if (record.inData == nullptr) return int16_t(kFilterBadParameters);
  uint8_t colour[32] = {};
  const int32_t planes = std::min<int32_t>(record.planes, 32);
  std::copy_n(static_cast<const uint8_t*>(record.inData), planes, colour);
  record.inRect = {};
  return WalkGridTiles(place.clipped, [&](const Rect16& tile) {
    for (int16_t p = 0; p < planes; ++p) {
      record.outRect = tile;
      record.outLoPlane = record.outHiPlane = p;
      if (const int16_t error = record.advanceState(); error != 0) return error;
      if (record.outData == nullptr || !(record.outRect == tile)) return int16_t(kFilterBadParameters);
      auto* out = static_cast<uint8_t*>(record.outData);
      const int32_t rows = tile.bottom - tile.top, columns = tile.right - tile.left;
      const uint8_t* m = mask.bytes + intptr_t(tile.top - place.dab.top) * mask.rowBytes + (tile.left - place.dab.left);
      const std::vector<uint8_t> value(size_t(columns), colour[p]);  // one row, read for every row
      BlendImageMasked(MaskedBlend::kNormal, rows, columns, out, record.outRowBytes, m, mask.rowBytes, value.data(), 0,
                       out, record.outRowBytes);
    }
    return int16_t(0);
  });
}

int16_t StampDab(FilterRecord& record, StampStroke& stroke) {
  KeepStyleForImage(record, stroke);
  PaintParams& params = *record.paintParams;
  const double size = DabSize(stroke, params);
  const uint8_t opacity = DabStrength(stroke, params);
  StepFade(stroke);
  stroke.dabCounter = int16_t(std::trunc(stroke.dabCounter - (params.spacing * size + 0.5)));
  const DabPlace place = PlaceDab(record, size);
  if (IsEmptyRect(place.clipped)) return 0;
  int16_t result = 0;
  if (WastefulFlushDue(stroke.pending, place.clipped, stroke.lastCompositing))
    result = CompositePendingStamp(record, stroke);
  // At full size the brush through the opacity's ramp; a smaller dab shrunk.
  DabMask mask{params.brushMask, params.brushMaskRowBytes};
  if (size != 1.0) {
    mask = SizedMask(params, stroke, place, size);
  } else if (opacity != 255) {
    uint8_t ramp[256];
    for (int32_t i = 0; i < 256; ++i) ramp[i] = uint8_t((i * opacity + 127) / 255);
    pixelkit::MapBytesThroughTable(place.rows, place.columns, params.brushMask, params.brushMaskRowBytes,
                                   stroke.scaledMask, place.columns, ramp);
    mask = {stroke.scaledMask, place.columns};
  }
  if (stroke.style == kStampImpressionist) {
    result = PaintSampledColour(record, place, mask);
  } else if (result == 0) {
    result = RaiseDabCoverage(record, place, mask, &RaiseTowardLevel, opacity);
  }
  if (result == 0) result = SettleCoverage(record);
  stroke.pending = PendingWith(stroke.pending, place.clipped);
  return result;
}

int16_t StampStrokeStep(FilterRecord& record, StampStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  if (params.pointerV == stroke.lastPointerV && params.pointerH == stroke.lastPointerH)
    return CompositePendingStamp(record, stroke);
  stroke.dabCounter = int16_t(stroke.dabCounter + 1);
  int16_t result = 0;
  if (params.spacing <= stroke.dabCounter) result = StampDab(record, stroke);
  stroke.lastPointerV = params.pointerV;
  stroke.lastPointerH = params.pointerH;
  ToggleCrossHair(stroke);
  stroke.crossHair = SourceUnderPointer(params, stroke);
  ToggleCrossHair(stroke);
  return result;
}

int16_t StampStrokeEnd(FilterRecord& record, StampStroke& stroke) {
  const int16_t error = CompositePendingStamp(record, stroke);
  ToggleCrossHair(stroke);
  if (stroke.tileBuffer != nullptr) Host().FreeMemBlock(stroke.tileBuffer);
  stroke.tileBuffer = nullptr;
  FreeScaledMask(stroke);
  return error;
}

}  // namespace

CloneSource& StampCloneSource() { return gSource; }

const CloneSource* LiveCloneSource() {
  if (gSource.image == nullptr) return nullptr;
  // A closed image, or one of another size, takes its source with it.
  const ImageRecord* image = Host().GetImageRecord(gSource.image);
  if (image == nullptr || image->rows != gSource.rows || image->columns != gSource.columns) gSource = {};
  return gSource.image != nullptr ? &gSource : nullptr;
}

void StampEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<StampStroke>(selector, record, data, result,
                           {nullptr, nullptr, &StampStrokeBegin, &StampStrokeStep, &StampStrokeEnd});
}

}  // namespace lm::brushwork
