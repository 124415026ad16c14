// Design: a tile is composited in steps. Each step asks the host for a
// range of planes of the tile, readies its source (unmatting colours kept
// over white, or merging them with the transparency), runs one blend of the
// host's pixel service through the coverage and mattes the result again.
// Modes 1 to 11 take one step a plane, or, where the host hands every
// colour plane out apart in place, one step for all (with the coverage in
// the same delivery when nothing else needs it); the hue, saturation,
// colour and luminosity modes take the steps their image mode's table
// gives: plain Normal ones, or the image-map library's blend of the mode
// over the interleaved planes of the step.
#include "stroke_renderer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "brush_pointer.h"
#include "coverage_ops.h"
#include "mattekit/matte.h"
#include "paint_helpers.h"
#include "paint_module_record.h"
#include "pen_image.h"
#include "pixelkit/hsl_blends.h"
#include "pixelkit/mask_bits.h"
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
  const PenImage* pen = nullptr;  // the pen's own pixels, when it is not a plain colour
  Channel* matte = nullptr;       // colours kept over white by this channel
  Channel* merge = nullptr;       // the separate transparency the component modes merge with
};

// The pixels of one step, as the blend sees them.
struct StepPixels {
  const uint8_t* src;
  int32_t srcRowBytes;
  uint8_t* dst;
  int32_t dstRowBytes;
};
using StepBlend = void (*)(Tile& t, const StepPixels& px, int16_t plane, uint8_t colour);

// Planes lo..hi of the tile through `blend`; `colours` points at the
// foreground bytes of those planes (the transparency merge reads them).
int16_t CompositeStep(Tile& t, int16_t lo, int16_t hi, bool mergeable, const uint8_t* colours, StepBlend blend) {
  FilterRecord& r = t.record;
  if (const int16_t error = RequestPlanes(r, t.rect, lo, hi); error != 0) return error;
  StepPixels px{static_cast<const uint8_t*>(r.inData), r.inRowBytes, static_cast<uint8_t*>(r.outData), r.outRowBytes};
  if (px.src == nullptr || px.dst == nullptr) return 0;
  const int32_t n = hi - lo + 1;
  if (t.matte != nullptr) {
    if (const int32_t error =
            mattekit::UnmatteFromWhite(t.matte, t.rect, n, px.src, px.srcRowBytes, px.dst, px.dstRowBytes);
        error != 0)
      return int16_t(error);
    px.src = px.dst;
    px.srcRowBytes = px.dstRowBytes;
  } else if (mergeable && t.merge != nullptr) {
    if (const int32_t error = mattekit::MergeTransparency(t.merge, t.rect, n, px.src, px.srcRowBytes, t.coverage.data,
                                                          t.coverage.rowBytes, px.dst, px.dstRowBytes, colours);
        error != 0)
      return int16_t(error);
    px.src = px.dst;
    px.srcRowBytes = px.dstRowBytes;
  }
  blend(t, px, lo, colours[0]);
  if (t.matte != nullptr)
    return int16_t(mattekit::MatteOverWhite(t.matte, t.rect, n, px.dst, px.dstRowBytes, px.dst, px.dstRowBytes));
  return 0;
}

// The blends of the host's pixel service, one plane at a time.
void BlendPlane(Tile& t, const StepPixels& px, int16_t plane, uint8_t colour) {
  const PixelOpsService& ops = Ops();
  const int16_t mode = t.session.blendMode;
  const Coverage& cover = t.coverage;
  if (mode == kBlendDissolve) {
    const ImageRecord* image = Host().GetImageRecord(t.record.paintParams->paintImage);
    ops.DissolveMasked(t.rows, t.columns, px.src, px.srcRowBytes, cover.data, cover.rowBytes, px.dst, px.dstRowBytes,
                       colour, t.session.dissolveState, t.rect.left, t.rect.top,
                       image != nullptr ? uint32_t(image->dissolveSeed) : 0);
    return;
  }
  if (mode == kBlendNormal && t.pen != nullptr && plane < t.pen->channelCount) {
    const PenImage& pen = *t.pen;
    ops.NormalPatternMasked(t.rows, t.columns, px.src, px.srcRowBytes, cover.data, cover.rowBytes, px.dst,
                            px.dstRowBytes, pen.At(plane, t.rect.top - pen.bounds.top, t.rect.left - pen.bounds.left),
                            pen.rowBytes);
    return;
  }
  if (PixelBlendMasked blend = MaskedFor(ops, mode); blend != nullptr)
    blend(t.rows, t.columns, px.src, px.srcRowBytes, cover.data, cover.rowBytes, px.dst, px.dstRowBytes, colour);
}

// The colour byte plane p is painted with.
uint8_t PlaneColour(const Tile& t, int16_t p) { return p < 4 ? t.fore[p] : EraserActive != 0 ? 255 : 0; }

// The dab's coverage as the last delivery handed it out (none: nothing
// painted), copied into `buffer`: later requests cannot move it.
void KeepCoverage(Tile& t, uint8_t* buffer) {
  const PaintParams& dab = *t.record.paintParams;
  if (dab.tileData == nullptr) {
    std::fill_n(buffer, kStrokeBufferSize, uint8_t(0));
  } else {
    for (int32_t y = 0; y < t.rows; ++y)
      std::copy_n(dab.tileData + y * dab.tileRowBytes, t.columns, buffer + y * t.columns);
  }
  t.coverage = {buffer, t.columns};
}

// Modes 1 to 11 over every colour plane of the tile at once, when the host
// hands them out apart in place: plain-coloured Normal in one pass of the
// pixel service through the coverage, the others a plane at a time on the
// same delivery. With `own` the dab's coverage comes in the same delivery
// and is read where the host put it, valid until the next request. `done`
// is false when the host delivered a copy instead: then nothing was
// painted, the coverage is kept in `own`, and the planes go one request
// each.
int16_t PaintPlanesInPlace(Tile& t, int16_t count, uint8_t* own, bool& done) {
  FilterRecord& r = t.record;
  PaintParams& params = *r.paintParams;
  params.separatePlanes = 1;
  params.planesInPlace = 0;
  if (own != nullptr) params.tileRect = t.rect;
  const int16_t error = RequestPlanes(r, t.rect, 0, int16_t(count - 1));
  params.separatePlanes = 0;
  params.tileRect = kNone;
  done = error == 0 && params.planesInPlace != 0;
  if (error != 0) return error;
  if (own != nullptr && !done) KeepCoverage(t, own);
  if (own != nullptr && done) t.coverage = {params.tileData, params.tileRowBytes};
  if (!done || r.outData == nullptr || t.coverage.data == nullptr) return 0;
  const int16_t delivered = int16_t(r.outHiPlane - r.outLoPlane + 1);
  const int16_t mode = t.session.blendMode;
  if ((mode == kBlendNormal || mode == kBlendNormalBlock) && t.pen == nullptr) {
    std::array<PixelPlane, kMaxImageChannels> planes;
    for (int16_t p = 0; p < delivered; ++p) {
      uint8_t* at = params.outPlanes[p];
      planes[size_t(p)] = {at, params.outPlaneRowBytes[p], at, params.outPlaneRowBytes[p], PlaneColour(t, p)};
    }
    Ops().NormalMaskedPlanes(t.rows, t.columns, planes.data(), delivered, t.coverage.data, t.coverage.rowBytes);
    return 0;
  }
  for (int16_t p = 0; p < delivered; ++p) {
    const StepPixels px{params.outPlanes[p], params.outPlaneRowBytes[p], params.outPlanes[p],
                        params.outPlaneRowBytes[p]};
    BlendPlane(t, px, p, PlaneColour(t, p));
  }
  return 0;
}

void BlendNormalPlane(Tile& t, const StepPixels& px, int16_t, uint8_t colour) {
  Ops().NormalMasked(t.rows, t.columns, px.src, px.srcRowBytes, t.coverage.data, t.coverage.rowBytes, px.dst,
                     px.dstRowBytes, colour);
}

// The steps of the component modes: planes lo..hi with the colour byte at
// `colour`, blended by plain Normal or by the image-map library.
struct ComponentStep {
  int16_t lo, hi;
  int16_t colour;  // index into the foreground bytes
  bool normal;     // plain Normal; otherwise the image-map blend of the mode
};
struct ComponentSteps {
  std::array<ComponentStep, 2> steps;
  int count;
};

ComponentSteps StepsOf(int16_t mode, int16_t imageMode) {
  constexpr ComponentStep kNoStep{0, 0, 0, false};
  const ComponentStep rgb{0, 2, 0, false};
  if (imageMode == kModeLab) {
    switch (mode) {
      case kBlendHue:
      case kBlendSaturation: return {{ComponentStep{1, 2, 1, false}, kNoStep}, 1};
      case kBlendColor: return {{ComponentStep{1, 1, 1, true}, ComponentStep{2, 2, 2, true}}, 2};
      default: return {{ComponentStep{0, 0, 0, true}, kNoStep}, 1};
    }
  }
  if (imageMode == kModeRGB || imageMode == kModeCMYK) {
    if (imageMode == kModeCMYK && mode == kBlendLuminosity) return {{rgb, ComponentStep{3, 3, 3, true}}, 2};
    return {{rgb, kNoStep}, 1};
  }
  return {{kNoStep, kNoStep}, 0};  // the component modes need three colour planes
}

// The interleaved planes of a step (RGB, or Lab's a and b from plane 1)
// through the library's masked blend, with the foreground bytes of those
// planes as the colour.
void BlendImageMapPlanes(Tile& t, const StepPixels& px, int16_t plane, uint8_t) {
  const ImageMapBlend blend = ImageMapBlendFor(t.session.blendMode, t.record.imageMode == kModeLab);
  if (blend == nullptr) return;
  blend(t.rows, t.columns, px.src, px.srcRowBytes, t.coverage.data, t.coverage.rowBytes, px.dst, px.dstRowBytes,
        &t.fore[plane]);
}

int16_t PaintComponentMode(Tile& t, int16_t mode) {
  const ComponentSteps steps = StepsOf(mode, t.record.imageMode);
  for (int i = 0; i < steps.count; ++i) {
    const ComponentStep& step = steps.steps[size_t(i)];
    const int16_t error = CompositeStep(t, step.lo, step.hi, true, &t.fore[step.colour],
                                        step.normal ? &BlendNormalPlane : &BlendImageMapPlanes);
    if (error != 0) return error;
  }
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
  if (dab.tileData != nullptr && masked && selection != nullptr) {
    Ops().CombineMasks(t.rows, t.columns, dab.tileData, dab.tileRowBytes, selection, r.maskRowBytes, buffer, t.columns);
    t.coverage = {buffer, t.columns};
  } else {
    KeepCoverage(t, buffer);
  }
  r.maskRect = dab.tileRect = kNone;
  return 0;
}

// A bitmap tile: the pixels the coverage holds at 128 or more (the dissolve
// noise decides where it holds less) are set by a colour byte of 0 to 127
// and cleared by one of 128 or more. Rows of the output start
// `rect.left mod 8` bits into their first byte. With a pen of its own only
// the pen's dark pixels are painted.
int16_t RenderBitmapTile(Tile& t) {
  FilterRecord& r = t.record;
  if (const int16_t error = RequestPlanes(r, t.rect, 0, 0); error != 0) return error;
  if (r.outData != nullptr) {
    Coverage cover = t.coverage;
    uint8_t copy[kStrokeBufferSize];
    if (t.pen != nullptr) {
      for (int32_t y = 0; y < t.rows; ++y) {
        const uint8_t* pen = t.pen->At(0, t.rect.top + y - t.pen->bounds.top, t.rect.left - t.pen->bounds.left);
        for (int32_t x = 0; x < t.columns; ++x) {
          const uint8_t c = cover.data[y * cover.rowBytes + x];
          copy[y * t.columns + x] = (c & 0x80) != 0 && pen[x] <= 127 ? c : uint8_t(c & 0x7F);
        }
      }
      cover = {copy, t.columns};
    }
    auto* bits = static_cast<uint8_t*>(r.outData);
    const int8_t colour = int8_t(t.fore[0]);
    if (t.session.blendMode == kBlendDissolve) {
      const ImageRecord* image = Host().GetImageRecord(r.paintParams->paintImage);
      pixelkit::DissolveFillMaskBits(t.rows, t.columns, cover.data, cover.rowBytes, bits, r.outRowBytes, t.rect.left,
                                     colour, int32_t(t.session.dissolveState), t.rect.left, t.rect.top,
                                     pixelkit::DissolveNoiseTile(image != nullptr ? image->dissolveSeed : 0));
    } else {
      pixelkit::MergeBytesIntoMaskBits(t.rows, t.columns, cover.data, cover.rowBytes, bits, r.outRowBytes, t.rect.left,
                                       colour);
    }
  }
  return WriteBack(t, false);
}

// The pen's pixels for this stroke, made on its first tile.
int16_t TakePen(Tile& t) {
  if (!PenIsImage()) return 0;
  PaintSession& session = t.session;
  if (session.penImage == nullptr) {
    const ImageDoc* image = t.record.paintParams->paintImage;
    if (image == nullptr) return 0;
    auto pen = std::unique_ptr<PenImage>(new (std::nothrow) PenImage);
    if (pen == nullptr) return int16_t(kResultOutOfMemory);
    if (const int16_t error = BuildPenImage(image, *pen); error != 0) return error;
    session.penImage = pen.release();
  }
  const PenImage& pen = *session.penImage;
  const Rect16& b = pen.bounds;
  // A pen made for another image's size paints plain.
  if (t.rect.top >= b.top && t.rect.left >= b.left && t.rect.bottom <= b.bottom && t.rect.right <= b.right)
    t.pen = &pen;
  return 0;
}

}  // namespace

ImageMapBlend ImageMapBlendFor(int16_t mode, bool lab) {
  switch (mode) {
    case kBlendHue: return lab ? &pixelkit::BlendHueLabMasked : &pixelkit::BlendHueRgbMasked;
    case kBlendSaturation: return lab ? &pixelkit::BlendSaturationLabMasked : &pixelkit::BlendSaturationRgbMasked;
    case kBlendColor: return lab ? nullptr : &pixelkit::BlendColorRgbMasked;
    case kBlendLuminosity: return lab ? nullptr : &pixelkit::BlendLuminosityRgbMasked;
    default: return nullptr;
  }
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
  delete session->penImage;
  session->penImage = nullptr;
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
  Tile t{r, *session, *tile, tile->bottom - tile->top, tile->right - tile->left, {}, {}, nullptr, nullptr, nullptr};
  if (t.rows <= 0 || t.columns <= 0 || t.rows > kStrokeTile || t.columns > kStrokeTile) return kFilterBadParameters;
  if (const int16_t error = TakePen(t); error != 0) return error;
  std::copy_n(r.foreColor, 4, t.fore);
  const int16_t mode = session->blendMode;
  uint8_t own[kStrokeBufferSize];
  // Colour planes alone, outside any selection: the coverage comes with
  // them in one delivery.
  const bool plain = r.imageMode != kModeBitmap && r.outTransparencyMask == 0 && r.mattedTransparency == 0 &&
                     r.haveMask == 0 && r.planes > 1 && mode >= kBlendNormal && mode <= kBlendDifference;
  if (plain) {
    bool done = false;
    if (const int16_t error = PaintPlanesInPlace(t, r.planes, own, done); error != 0) return error;
    if (done) return WriteBack(t, true);
  } else if (const int16_t error = TakeCoverage(t, own); error != 0) {
    return error;
  }
  if (r.imageMode == kModeBitmap) return RenderBitmapTile(t);

  const ImageDoc* image = r.paintParams->paintImage;
  int16_t colourPlanes = r.planes;
  if (r.outTransparencyMask != 0) {
    const int16_t n = r.outLayerPlanes;
    if (const int16_t error = RequestPlanes(r, t.rect, n, n); error != 0) return error;
    const auto* src = static_cast<const uint8_t*>(r.inData);
    auto* dst = static_cast<uint8_t*>(r.outData);
    if (src != nullptr && dst != nullptr) {
      if (EraserActive != 0) {
        EraseCoverage(t.rows, t.columns, src, r.inRowBytes, t.coverage.data, t.coverage.rowBytes, dst, r.outRowBytes);
      } else {
        t.merge = GetTransparencyChannelRef(image);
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
  } else if (r.mattedTransparency != 0) {
    t.matte = GetTransparencyChannelRef(image);
  }

  if (mode >= kBlendNormal && mode <= kBlendDifference) {
    // Planes kept matted over white are unmatted interleaved, a step each;
    // a host that handed out a copy of plain planes gets a request a plane.
    bool done = false;
    if (!plain && colourPlanes > 1 && t.matte == nullptr) {
      if (const int16_t error = PaintPlanesInPlace(t, colourPlanes, nullptr, done); error != 0) return error;
    }
    for (int16_t p = 0; !done && p < colourPlanes; ++p) {
      const uint8_t colour = PlaneColour(t, p);
      if (const int16_t error = CompositeStep(t, p, p, false, &colour, &BlendPlane); error != 0) return error;
    }
  } else if (mode >= kBlendHue && mode <= kBlendLuminosity) {
    if (const int16_t error = PaintComponentMode(t, mode); error != 0) return error;
  }
  return WriteBack(t, true);
}

int16_t RequestPlanes(FilterRecord& r, const Rect16& rect, int16_t lo, int16_t hi) {
  r.inRect = r.outRect = rect;
  r.inLoPlane = r.outLoPlane = lo;
  r.inHiPlane = r.outHiPlane = hi;
  return r.advanceState();
}

}  // namespace lm::brushwork
