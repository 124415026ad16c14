// The paint editing probe (paint_edit_probe_messages.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "paint_edit_probe_messages.h"
#include "sdk/filter_records.h"
#include "sdk/paint_records.h"
#include "sdk/pipl.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace {

using namespace painteditprobe;

const lm::HostProcs& Host() { return *lm::ModuleHostProcs; }
lm::ChannelService& Channels() { return *lm::ModuleHostGlobals->hostServices->channel; }

const std::vector<uint8_t> kPaintPipl =
    lm::PiplWriter().Kind(lm::kPiplKindPaintTool).Name("Probe brush tool[Q]").Version().Modes(0xFFC0).Take();
const std::vector<uint8_t> kGradientPipl =
    lm::PiplWriter().Kind(lm::kPiplKindPaintTool).Name("Probe ramp tool[Q]").Version().Modes(0xFFC0).Take();
const lm::BlobResource kBlobs[] = {
    {lm::kPiplResourceType, uint32_t(kPaintId), kPaintPipl.data(), kPaintPipl.size()},
    {lm::kPiplResourceType, uint32_t(kGradientId), kGradientPipl.data(), kGradientPipl.size()},
};

PaintLog gLog;
lm::PaintPlugIn* gPlugIn = nullptr;
lm::PaintPlugIn* gGradientPlugIn = nullptr;
bool gUseGradient = false;
InputProbe* gInput = nullptr;  // the test's record, until the press that answers it

void ProbeInput(lm::FilterRecord& r) {
  InputProbe& probe = *gInput;
  gInput = nullptr;
  r.inRect = probe.rect;
  r.inLoPlane = r.inHiPlane = probe.plane;
  probe.status = r.advanceState();
  probe.delivered = r.inRect;
  const auto* in = static_cast<const uint8_t*>(r.inData);
  const int32_t width = probe.rect.right - probe.rect.left;
  for (int32_t i = 0; in != nullptr && i < 4 && i < width; ++i) probe.first[i] = in[i];
  r.inRect = {};
}
lm::PaletteTool* gTool = nullptr;

lm::SuiteBroker* Broker() {
  lm::SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  return broker;
}

template <typename Suite>
Suite* Acquire(const char* name) {
  void* table = nullptr;
  lm::SuiteBroker* broker = Broker();
  if (broker == nullptr || broker->AcquireSuite(name, 1, &table) != 0) return nullptr;
  return static_cast<Suite*>(table);
}
void Release(const char* name) { Broker()->ReleaseSuite(name, 1); }

bool Empty(const lm::Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

void Note(const lm::FilterRecord& r, const lm::Rect16& delivered) {
  if (Empty(delivered)) return;
  gLog.widestTile = std::max(gLog.widestTile, delivered.right - delivered.left);
  gLog.tallestTile = std::max(gLog.tallestTile, delivered.bottom - delivered.top);
  if (delivered.top < 0 || delivered.left < 0 || delivered.bottom > r.imageSize.v || delivered.right > r.imageSize.h)
    ++gLog.outsideImage;
}

// The selection-tool frame: a mask of the rectangle, combined with the
// selection tile by tile for the mode and installed with an undo item.
int32_t Select(lm::ImageDoc* image, int16_t mode, const lm::Rect16& rect) {
  auto* utils = Acquire<lm::PaintUtilsSuite>(lm::kPaintUtilsSuiteName);
  auto* session = Acquire<lm::PESessionSuite>(lm::kPESessionSuiteName);
  int32_t status = utils && session ? 0 : -1;
  lm::PaintUndoList* list = nullptr;
  lm::PaintUndoItem* item = nullptr;
  lm::Channel* mask = nullptr;
  if (status == 0) status = utils->NewUndoList(&list);
  if (status == 0) status = utils->NewUndoItem(utils->selectionUndoProc, lm::kSelectionUndoItemSize, &item);
  if (status == 0) status = Channels().NewChannel(image->height, image->width, 8, &mask);
  if (status == 0) {
    const lm::Rect32 r{rect.top, rect.left, rect.bottom, rect.right};
    status = Channels().FillChannelRect(mask, &r, 255);
  }
  if (status == 0) {
    lm::SelectionCombineRecord combine{};
    combine.operation = int16_t(mode == lm::kSelectionReplace ? 1 : mode == lm::kSelectionAdd ? 3 : 2);
    combine.level = 255;
    combine.invert = mode == lm::kSelectionSubtract ? 1 : 0;
    combine.source = combine.result = mask;
    combine.selection = combine.oldSelection = session->GetSelectionMask(image);
    std::vector<uint8_t> work(65536);
    combine.work = work.data();
    const int32_t tiles = Channels().GetTileCount(mask);
    for (int32_t t = 1; t <= tiles && status == 0; ++t) status = utils->CombineSelectionTile(&combine, t);
  }
  if (status == 0)
    status = session->SetSelectionMask(image, item, mask, nullptr, 1, mode == lm::kSelectionReplace ? 0 : 1);
  if (status == 0) {
    mask = nullptr;
    status = utils->AddUndoItem(list, item);
  }
  if (status != 0) {
    if (mask) Channels().DisposeChannel(mask);
    if (item) utils->DisposeUndoItem(item);
    if (list) utils->DisposeUndoList(list);
  }
  if (session) Release(lm::kPESessionSuiteName);
  if (utils) Release(lm::kPaintUtilsSuiteName);
  return status;
}

// A change of the session that gives an undo item, added to a new list.
template <typename Change>
int32_t WithList(Change change) {
  auto* utils = Acquire<lm::PaintUtilsSuite>(lm::kPaintUtilsSuiteName);
  auto* session = Acquire<lm::PESessionSuite>(lm::kPESessionSuiteName);
  int32_t status = utils && session ? 0 : -1;
  lm::PaintUndoList* list = nullptr;
  if (status == 0) status = utils->NewUndoList(&list);
  lm::PaintUndoItem* item = nullptr;
  if (status == 0) status = change(*session, &item);
  if (status == 0 && item != nullptr) status = utils->AddUndoItem(list, item);
  if (status != 0 || item == nullptr) {
    if (item) utils->DisposeUndoItem(item);
    if (list) utils->DisposeUndoList(list);
  }
  if (session) Release(lm::kPESessionSuiteName);
  if (utils) Release(lm::kPaintUtilsSuiteName);
  return status;
}

// --- the paint entry: one dab of the brush at every sample, laid into the
// stroke's coverage tile by tile, then composited tile by tile.

void ForEachTile(const lm::Rect16& area, auto body) {
  for (int32_t row = area.top; row < area.bottom;) {
    const int32_t rowEnd = std::min<int32_t>((row / 128 + 1) * 128, area.bottom);
    for (int32_t col = area.left; col < area.right;) {
      const int32_t colEnd = std::min<int32_t>((col / 128 + 1) * 128, area.right);
      if (!body(lm::Rect16{int16_t(row), int16_t(col), int16_t(rowEnd), int16_t(colEnd)})) return;
      col = colEnd;
    }
    row = rowEnd;
  }
}

int16_t Dab(lm::FilterRecord& r) {
  lm::PaintParams& p = *r.paintParams;
  const int32_t v = (p.pointerV >> 16) - p.brushHotspot.v, h = (p.pointerH >> 16) - p.brushHotspot.h;
  const int32_t rows = p.brushBounds.bottom - p.brushBounds.top, columns = p.brushBounds.right - p.brushBounds.left;
  // The dab as the brush covers it; the host clips what it delivers.
  const lm::Rect16 dab{int16_t(v), int16_t(h), int16_t(v + rows), int16_t(h + columns)};
  const lm::Rect16 area{int16_t(std::max<int32_t>(dab.top, 0)), int16_t(std::max<int32_t>(dab.left, 0)),
                        int16_t(std::min<int32_t>(dab.bottom, r.imageSize.v)),
                        int16_t(std::min<int32_t>(dab.right, r.imageSize.h))};
  int16_t status = 0;
  ForEachTile(area, [&](const lm::Rect16& tile) {
    p.tileRect = tile;
    if ((status = r.advanceState()) != 0) return false;
    Note(r, p.tileRect);
    for (int32_t y = p.tileRect.top; y < p.tileRect.bottom; ++y) {
      for (int32_t x = p.tileRect.left; x < p.tileRect.right; ++x) {
        uint8_t& c = p.tileData[(y - p.tileRect.top) * p.tileRowBytes + (x - p.tileRect.left)];
        c = std::max(c, p.brushMask[(y - v) * p.brushMaskRowBytes + (x - h)]);
      }
    }
    return true;
  });
  p.tileRect = {};
  if (status != 0) return status;
  ForEachTile(area, [&](const lm::Rect16& tile) {
    p.tileRect = r.inRect = r.outRect = tile;
    r.maskRect = r.haveMask ? tile : lm::Rect16{};
    r.inLoPlane = r.outLoPlane = 0;
    r.inHiPlane = r.outHiPlane = int16_t(r.outLayerPlanes - 1);
    if ((status = r.advanceState()) != 0) return false;
    Note(r, r.outRect);
    const int32_t n = r.outHiPlane - r.outLoPlane + 1;
    auto* in = static_cast<const uint8_t*>(r.inData);
    auto* out = static_cast<uint8_t*>(r.outData);
    for (int32_t y = 0; y < r.outRect.bottom - r.outRect.top; ++y) {
      for (int32_t x = 0; x < r.outRect.right - r.outRect.left; ++x) {
        uint32_t cov = p.tileData[y * p.tileRowBytes + x];
        if (r.maskData) cov = cov * static_cast<const uint8_t*>(r.maskData)[y * r.maskRowBytes + x] / 255;
        for (int32_t k = 0; k < n; ++k) {
          const uint8_t under = in[y * r.inRowBytes + x * n + k];
          out[y * r.outRowBytes + x * n + k] = uint8_t((under * (255 - cov) + r.foreColor[k] * cov + 127) / 255);
        }
      }
    }
    ++gLog.tilesComposited;
    p.tileRect = r.inRect = r.outRect = r.maskRect = {};
    p.updateFlag = 0;
    p.updateRect = tile;
    return (status = r.advanceState()) == 0;
  });
  return status;
}

void PaintEntry(int16_t selector, lm::FilterRecord* record, intptr_t*, int16_t* result) {
  switch (selector) {
    case lm::kFilterSelectorPrepare:
      record->paintParams->hostRequest1 = 1;
      record->paintParams->hostRequest4 = 1;
      if (gInput != nullptr) record->inputPadding = gInput->padding;
      *result = 0;
      return;
    case 24:
      record->paintParams->setStrokeActive(1);
      if (gInput != nullptr) ProbeInput(*record);
      *result = 0;
      return;
    case 25:
      ++gLog.strokeSteps;
      *result = Dab(*record);
      return;
    case lm::kFilterSelectorStart:
    case lm::kFilterSelectorFinish:
    case 28: *result = 0; return;
    default: return;
  }
}

// --- the ramp entry: black at the press's start column to white at its end
// column, previewed when the pointer rests and at release, taken back when
// it moves on.

struct Ramp {
  int32_t start = 0, end = 0;  // columns
  bool begun = false, pending = false;
  int16_t plane = 0;
  bool firstPass = false;
} gRamp;

void GradientEntry(int16_t selector, lm::FilterRecord* record, intptr_t* data, int16_t* result);

int16_t Render(lm::PaintParams& p) {
  ++gLog.renders;
  const int16_t status = p.renderGradient(&GradientEntry);
  if (gLog.renderResult == 0) gLog.renderResult = status;
  gRamp.pending = false;
  return status;
}

int16_t RampStep(lm::FilterRecord& r) {
  lm::PaintParams& p = *r.paintParams;
  const int32_t column = p.pointerH >> 16;
  if (!gRamp.begun) {
    gRamp = {column, column, true, false};
    return 0;
  }
  if (column == gRamp.end) return gRamp.pending && gRamp.end != gRamp.start ? Render(p) : 0;
  if (!gRamp.pending) {
    ++gLog.reverts;
    p.revertGradient();
  }
  gRamp.pending = true;
  gRamp.end = column;
  return 0;
}

int16_t RampRender(lm::FilterRecord& r) {
  lm::PaintParams& p = *r.paintParams;
  ++gLog.renderCalls;
  gLog.widestPaintRect = std::max(gLog.widestPaintRect, p.paintRect.right - p.paintRect.left);
  gLog.tallestPaintRect = std::max(gLog.tallestPaintRect, p.paintRect.bottom - p.paintRect.top);
  r.inRect = r.outRect = p.paintRect;
  r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = gRamp.plane;
  if (const int16_t status = r.advanceState(); status != 0) return status;
  Note(r, r.outRect);
  const double span = std::max(1, gRamp.end - gRamp.start);
  for (int32_t y = 0; y < r.outRect.bottom - r.outRect.top; ++y) {
    for (int32_t x = 0; x < r.outRect.right - r.outRect.left; ++x) {
      const double t = std::clamp((r.outRect.left + x - gRamp.start) / span, 0.0, 1.0);
      static_cast<uint8_t*>(r.outData)[y * r.outRowBytes + x] = uint8_t(std::lround(255 * t));
    }
  }
  // One plane a call; the rectangle is done after the last.
  if (++gRamp.plane == r.planes) {
    r.outRect = {};
    gRamp.plane = 0;
    gRamp.firstPass = true;
  }
  r.inRect = r.outRect;
  return 0;
}

void GradientEntry(int16_t selector, lm::FilterRecord* record, intptr_t*, int16_t* result) {
  *result = 0;
  switch (selector) {
    case 24: gRamp = {}; return;
    case 25: *result = RampStep(*record); return;
    case 26:
      gRamp.plane = 0;
      gRamp.firstPass = true;
      return;
    case 27: *result = RampRender(*record); return;
    case 28:
      if (gRamp.pending && gRamp.end != gRamp.start) *result = Render(*record->paintParams);
      return;
    default: return;
  }
}

int32_t ToolProc(lm::PaletteTool*, uint32_t code, void* data) {
  if (code != lm::TM_PAINT_MOUSE_DOWN) return 0;
  auto& event = *static_cast<lm::PaintMouseEvent*>(data);
  gLog.runResult = event.session->RunPaintFilter(event.image, gUseGradient ? gGradientPlugIn : gPlugIn, nullptr, 1, 0);
  if (gLog.runResult != 0) event.session->ReportPaintError(event.image, gLog.runResult, "use the probe brush");
  return 1;
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  lm::ImageDoc* image = Host().IsPaintEditMode();
  switch (params.messageCode) {
    case lm::TM_INIT:
      gUseGradient = false;
      gPlugIn = Host().NewPaintToolPlugIn(params.toolId, int16_t(kPaintId), kPaintId, 1);
      gGradientPlugIn = Host().NewPaintToolPlugIn(params.toolId, int16_t(kGradientId), kGradientId, 1);
      gTool = Host().RegisterPaletteTool(0, 0, 0, 0, params.toolId, kToolCode, lm::FourCC("bitm"), 0, &ToolProc);
      return 0;
    case lm::TM_GET_PIPL_ENTRY: {
      auto& request = *static_cast<lm::PiplEntryRequest*>(params.messageData);
      if (request.id == uint32_t(kPaintId)) request.entry = &PaintEntry;
      if (request.id == uint32_t(kGradientId)) request.entry = &GradientEntry;
      return 0;
    }
    case kSelect: {
      auto& request = *static_cast<SelectRequest*>(params.messageData);
      request.status = Select(image, request.mode, request.rect);
      return 0;
    }
    case kFloat: {
      auto* session = Acquire<lm::PESessionSuite>(lm::kPESessionSuiteName);
      const int32_t status = session ? session->FloatSelection(image, params.messageData != nullptr) : -1;
      if (session) Release(lm::kPESessionSuiteName);
      return status;
    }
    case kDefloat:
      return WithList([&](lm::PESessionSuite& s, lm::PaintUndoItem** item) { return s.DefloatSelection(image, item); });
    case kFill: {
      auto* session = Acquire<lm::PESessionSuite>(lm::kPESessionSuiteName);
      const int32_t status = session ? session->FillSelection(image, nullptr, 0, 1, 0) : -1;
      if (session) Release(lm::kPESessionSuiteName);
      return status;
    }
    case kUseGradient: gUseGradient = true; return 0;
    case kProbeInput: gInput = static_cast<InputProbe*>(params.messageData); return 0;
    case kTakeLog:
      *static_cast<PaintLog*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "painteditprobe",
    .toolList = lm::ModuleTool(kCode),
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});
