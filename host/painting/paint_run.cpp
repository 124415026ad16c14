// RunPaintFilter: the host drives a paint entry over the session's image.
// Prepare, Start, stroke begin, one stroke step per pointer sample of the
// press, stroke end and Finish; advanceState delivers what the record and
// the paint-parameter block ask for, one tile at a time:
//   - inRect / outRect with their planes (interleaved), maskRect from the
//     selection, and PaintParams::tileRect from the stroke's coverage;
//   - every rectangle is cut to the image and to the 128 x 128 tile of the
//     image grid that holds its top left, whatever the entry asked for, and
//     the record is rewritten to what was delivered;
//   - output and coverage written by the entry reach their planes at the
//     next advanceState and when the run ends; one 8-bit plane of output is
//     the tile's own pixels (its rows a tile's width apart), written at once;
//     so are several planes when PaintParams::separatePlanes asks for them
//     (each plane's own tile, the input the same pixels).
// The pixels changed by the run become one step of the host's history.
//
// A gradient entry previews through renderGradient: the host runs its plane
// selector (26) and render selector (27) over the image one paint rectangle
// (a tile of the image grid) after another, the render selector again until
// it leaves outRect empty; revertGradient puts back the pixels the run
// found before its first preview.
#include <algorithm>
#include <cmath>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/painting.h"
#include "host/tools.h"
#include "sdk/services/brush_suite.h"

namespace lm::host {
namespace {

bool Empty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

class PaintRun {
 public:
  // `before` is the session's state when the run starts, which a preview
  // taken before any pixel is written shares instead of copying it again.
  PaintRun(Painting& painting, ImageDoc& image, const FilterEntryInfo& info, void* data, PaintBrush brush,
           const PaintSnapshot& before)
      : painting_(painting),
        image_(image),
        info_(info),
        data_(reinterpret_cast<intptr_t>(data)),
        brush_(std::move(brush)),
        before_(before) {}
  ~PaintRun() {
    if (coverage_) painting_.host().images().DisposeChannel(coverage_);
    painting_.Free(preview_);
  }

  int16_t Execute();
  int16_t AdvanceState();
  int16_t RenderGradient(FilterEntry entry);
  void RevertGradient();
  // Whether the entry wrote any pixels of the image.
  bool wrote() const { return wrote_; }
  static PaintRun* active;

 private:
  struct Delivered {
    Rect16 rect{};
    int16_t lo = 0, hi = -1;
    std::vector<uint8_t> bytes;
    int32_t rowBytes = 0;
    bool pending = false;
    bool inPlace = false;  // the planes' own pixels were handed out
    // The tiles handed out in place stay locked until the next delivery, so
    // that no copy taken meanwhile shares the buffer the entry writes.
    std::vector<std::pair<Channel*, int32_t>> locked;
  };
  // One 8-bit plane of the image asked for as output is handed out in place
  // (the rectangle lies in one tile): nothing to copy in or back. Several
  // are when the entry asks for them apart.
  bool DeliverInPlace(Delivered& d, void*& data, int32_t& rowBytes);
  // The entry asks for several planes apart, the input the same as the output.
  bool PlanesApartAsked() const;
  // The tile of one plane, locked for writing; null when it cannot be.
  uint8_t* LockInPlace(Delivered& d, int16_t plane, int32_t& rowBytes);
  int16_t Select(int16_t selector);
  Rect16 Clip(const Rect16& asked) const;
  void Read(const std::vector<Channel*>& planes, Delivered& d) const;
  void WriteBack(const std::vector<Channel*>& planes, Delivered& d);
  bool Deliver(Rect16& rect, int16_t& lo, int16_t& hi, const std::vector<Channel*>& planes, Delivered& d, void*& data,
               int32_t& rowBytes);
  // inRect past the image's edge, padded as `inputPadding` asks; false when
  // it asks for none there or the rectangle reaches too far.
  bool DeliverPadded(bool& ok);

  Painting& painting_;
  ImageDoc& image_;
  FilterEntryInfo info_;
  intptr_t data_;
  PaintBrush brush_;
  FilterRecord record_{};
  PaintParams params_{};
  std::vector<Channel*> planes_;
  std::vector<Channel*> maskPlane_;
  std::vector<Channel*> coveragePlane_;
  Channel* coverage_ = nullptr;
  bool bitmap_ = false;
  bool wrote_ = false;
  Delivered in_, out_, mask_, tile_;
  // The image's planes before the first preview, and whether the run had
  // written any pixels by then.
  const PaintSnapshot& before_;
  PaintSnapshot preview_;
  // The planes the preview puts back: the preview's own, or the run's start.
  const std::vector<Channel*>* previewPlanes_ = nullptr;
  bool previewed_ = false;
  bool wroteBeforePreview_ = false;
};

PaintRun* PaintRun::active = nullptr;

int16_t AdvanceStateProc() { return PaintRun::active ? PaintRun::active->AdvanceState() : kFilterBadParameters; }
void SetStrokeActive(uint8_t) {}
int16_t RenderGradientProc(FilterEntry entry) {
  return PaintRun::active ? PaintRun::active->RenderGradient(entry) : kFilterBadParameters;
}
void RevertGradientProc() {
  if (PaintRun::active) PaintRun::active->RevertGradient();
}

// A render selector that never finishes its rectangle gets this many calls:
// one a plane and a few more.
constexpr int32_t kMaxRenderCalls = kMaxImageChannels + 4;

int16_t PaintRun::RenderGradient(FilterEntry entry) {
  if (entry == nullptr || entry != painting_.host().filters().EntryFor(info_)) return kFilterBadParameters;
  WriteBack(planes_, out_);
  WriteBack(coveragePlane_, tile_);
  if (!previewed_) {
    const auto whole = [this](const std::vector<Channel*>& planes) {
      return planes.size() == size_t(image_.channelCount) &&
             std::find(planes.begin(), planes.end(), nullptr) == planes.end();
    };
    if (!wrote_ && whole(before_.planes)) {
      previewPlanes_ = &before_.planes;
    } else {
      preview_ = painting_.Take(true);
      if (!whole(preview_.planes)) {
        painting_.Free(preview_);
        return int16_t(kResultOutOfMemory);
      }
      previewPlanes_ = &preview_.planes;
    }
    previewed_ = true;
    wroteBeforePreview_ = wrote_;
  }
  int16_t status = 0;
  for (int32_t top = 0; top < image_.height && status == 0; top += kTileSize) {
    for (int32_t left = 0; left < image_.width && status == 0; left += kTileSize) {
      params_.paintRect = {int16_t(top), int16_t(left), int16_t(std::min<int32_t>(top + kTileSize, image_.height)),
                           int16_t(std::min<int32_t>(left + kTileSize, image_.width))};
      status = Select(26);
      int32_t calls = 0;
      do {
        if (status == 0) status = Select(27);
      } while (status == 0 && !Empty(record_.outRect) && ++calls < kMaxRenderCalls);
      if (status == 0 && !Empty(record_.outRect)) status = kFilterBadParameters;
    }
  }
  WriteBack(planes_, out_);
  WriteBack(coveragePlane_, tile_);
  params_.paintRect = {};
  painting_.NoteRefresh();
  return status;
}

void PaintRun::RevertGradient() {
  if (!previewed_) return;
  out_.pending = tile_.pending = false;
  for (size_t c = 0; c < previewPlanes_->size(); ++c) {
    Channel* plane = image_.channels[c].channel;
    for (int32_t t = 1; t <= plane->TileCount(); ++t) plane->CopyTileFrom(*(*previewPlanes_)[c], t);
  }
  wrote_ = wroteBeforePreview_;
  painting_.NoteRefresh();
}

Rect16 PaintRun::Clip(const Rect16& asked) const {
  if (Empty(asked)) return {};
  const int32_t top = std::clamp<int32_t>(asked.top, 0, image_.height);
  const int32_t left = std::clamp<int32_t>(asked.left, 0, image_.width);
  const int32_t tileTop = top / kTileSize * kTileSize, tileLeft = left / kTileSize * kTileSize;
  const int32_t bottom = std::min<int32_t>({asked.bottom, image_.height, tileTop + kTileSize});
  const int32_t right = std::min<int32_t>({asked.right, image_.width, tileLeft + kTileSize});
  if (top >= bottom || left >= right) return {};
  return {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

void PaintRun::Read(const std::vector<Channel*>& planes, Delivered& d) const {
  const int32_t n = d.hi - d.lo + 1, width = d.rect.right - d.rect.left;
  const bool bits = bitmap_ && &planes == &planes_;
  d.rowBytes = bits ? (d.rect.left % 8 + width + 7) / 8 : width * n;
  // Bytes read from the planes fill every row whole; bits are set into zeros.
  const size_t size = size_t(d.rowBytes) * size_t(d.rect.bottom - d.rect.top);
  bits ? d.bytes.assign(size, 0) : d.bytes.resize(size);
  for (int32_t k = 0; k < n; ++k) {
    const Channel& channel = *planes[size_t(d.lo + k)];
    for (int32_t r = d.rect.top; r < d.rect.bottom; ++r) {
      uint8_t* line = d.bytes.data() + size_t(r - d.rect.top) * size_t(d.rowBytes);
      if (!bits) {
        channel.ReadSegment(r, d.rect.left, d.rect.right, line + k, n);
        continue;
      }
      for (int32_t c = d.rect.left; c < d.rect.right; ++c) {
        const int32_t at = d.rect.left % 8 + (c - d.rect.left);
        if (channel.Get(r, c)) line[at / 8] = uint8_t(line[at / 8] | (0x80 >> (at % 8)));
      }
    }
  }
}

void PaintRun::WriteBack(const std::vector<Channel*>& planes, Delivered& d) {
  for (const auto& [channel, tile] : d.locked) channel->Unlock(tile);
  d.locked.clear();
  if (!d.pending) return;
  d.pending = false;
  if (&planes == &planes_) wrote_ = true;
  const int32_t n = d.hi - d.lo + 1;
  const bool bits = bitmap_ && &planes == &planes_;
  for (int32_t k = 0; k < n; ++k) {
    Channel& channel = *planes[size_t(d.lo + k)];
    for (int32_t r = d.rect.top; r < d.rect.bottom; ++r) {
      const uint8_t* line = d.bytes.data() + size_t(r - d.rect.top) * size_t(d.rowBytes);
      if (!bits) {
        channel.WriteSegment(r, d.rect.left, d.rect.right, line + k, n);
        continue;
      }
      for (int32_t c = d.rect.left; c < d.rect.right; ++c) {
        const int32_t at = d.rect.left % 8 + (c - d.rect.left);
        channel.Set(r, c, (line[at / 8] >> (7 - at % 8)) & 1);
      }
    }
  }
}

bool PaintRun::Deliver(Rect16& rect, int16_t& lo, int16_t& hi, const std::vector<Channel*>& planes, Delivered& d,
                       void*& data, int32_t& rowBytes) {
  d.inPlace = false;
  d.rect = Clip(rect);
  const int16_t count = int16_t(planes.size());
  if (!Empty(d.rect) && (lo < 0 || hi < lo)) return false;
  if (!Empty(d.rect) && lo >= count) d.rect = {};
  rect = d.rect;
  if (Empty(d.rect) || planes.empty()) {
    rect = d.rect = {};
    data = nullptr;
    rowBytes = 0;
    return true;
  }
  d.lo = lo;
  d.hi = std::min<int16_t>(hi, int16_t(count - 1));
  lo = d.lo;
  hi = d.hi;
  d.inPlace = &d == &out_ && DeliverInPlace(d, data, rowBytes);
  if (d.inPlace) return true;
  Read(planes, d);
  data = d.bytes.data();
  rowBytes = d.rowBytes;
  return true;
}

uint8_t* PaintRun::LockInPlace(Delivered& d, int16_t plane, int32_t& rowBytes) {
  Channel& channel = *planes_[size_t(plane)];
  // A tile the entry overwrites whole need not be copied out of a buffer
  // it shares with the run's undo snapshot.
  const int32_t tile = channel.TileAt(d.rect.top, d.rect.left);
  const Rect32 whole = channel.TileRect(tile);
  if (params_.overwritesOutput != 0 && d.rect.top == whole.top && d.rect.left == whole.left &&
      d.rect.bottom == whole.bottom && d.rect.right == whole.right)
    channel.ClaimTileForOverwrite(tile);
  const TileData locked = channel.Lock(tile, kTileWrite);
  if (locked.data == nullptr) return nullptr;
  d.locked.emplace_back(&channel, tile);
  rowBytes = locked.rowBytes;
  return static_cast<uint8_t*>(locked.data) + size_t(d.rect.top - whole.top) * size_t(locked.rowBytes) +
         size_t(d.rect.left - whole.left);
}

bool PaintRun::DeliverInPlace(Delivered& d, void*& data, int32_t& rowBytes) {
  const bool apart = params_.separatePlanes != 0 && d.hi > d.lo && d.hi - d.lo < kMaxImageChannels;
  if (bitmap_ || Empty(d.rect) || (d.lo != d.hi && !apart)) return false;
  for (int16_t p = d.lo; p <= d.hi; ++p) {
    const size_t k = size_t(p - d.lo);
    params_.outPlanes[k] = LockInPlace(d, p, params_.outPlaneRowBytes[k]);
    if (params_.outPlanes[k] != nullptr) continue;
    for (const auto& [channel, tile] : d.locked) channel->Unlock(tile);
    d.locked.clear();
    return false;
  }
  data = params_.outPlanes[0];
  rowBytes = params_.outPlaneRowBytes[0];
  if (apart) params_.planesInPlace = 1;
  wrote_ = true;
  return true;
}

bool PaintRun::PlanesApartAsked() const {
  const FilterRecord& r = record_;
  return params_.separatePlanes != 0 && r.inRect == r.outRect && r.inLoPlane == r.outLoPlane &&
         r.inHiPlane == r.outHiPlane && r.outHiPlane > r.outLoPlane;
}

bool PaintRun::DeliverPadded(bool& ok) {
  const Rect16 asked = record_.inRect;
  const int16_t padding = record_.inputPadding;
  const bool padded = padding == kFilterPadReplicate || (padding >= 0 && padding <= 255);
  const bool inside = asked.top >= 0 && asked.left >= 0 && asked.bottom <= image_.height && asked.right <= image_.width;
  if (!padded || bitmap_ || Empty(asked) || inside || planes_.empty()) return false;
  ok = asked.top >= -kFilterMaxPadding && asked.left >= -kFilterMaxPadding &&
       asked.bottom <= image_.height + kFilterMaxPadding && asked.right <= image_.width + kFilterMaxPadding &&
       asked.bottom - asked.top <= kTileSize && asked.right - asked.left <= kTileSize && record_.inLoPlane >= 0 &&
       record_.inHiPlane >= record_.inLoPlane && record_.inLoPlane < int16_t(planes_.size());
  if (!ok) return true;
  in_.rect = asked;
  in_.lo = record_.inLoPlane;
  in_.hi = record_.inHiPlane = std::min<int16_t>(record_.inHiPlane, int16_t(planes_.size() - 1));
  const int32_t n = in_.hi - in_.lo + 1, width = asked.right - asked.left;
  in_.rowBytes = width * n;
  in_.bytes.assign(size_t(in_.rowBytes) * size_t(asked.bottom - asked.top), 0);
  for (int32_t r = asked.top; r < asked.bottom; ++r) {
    for (int32_t c = asked.left; c < asked.right; ++c) {
      const bool outside = r < 0 || c < 0 || r >= image_.height || c >= image_.width;
      for (int32_t k = 0; k < n; ++k) {
        const Channel& channel = *planes_[size_t(in_.lo + k)];
        const uint8_t value = outside && padding >= 0 ? uint8_t(padding)
                                                      : channel.Get(std::clamp<int32_t>(r, 0, image_.height - 1),
                                                                    std::clamp<int32_t>(c, 0, image_.width - 1));
        in_.bytes[size_t(r - asked.top) * size_t(in_.rowBytes) + size_t((c - asked.left) * n + k)] = value;
      }
    }
  }
  record_.inData = in_.bytes.data();
  record_.inRowBytes = in_.rowBytes;
  return true;
}

int16_t PaintRun::AdvanceState() {
  WriteBack(planes_, out_);
  WriteBack(coveragePlane_, tile_);
  int16_t maskLo = 0, maskHi = 0, tileLo = 0, tileHi = 0;
  void* tileData = nullptr;
  bool paddedOk = true;
  const bool padded = DeliverPadded(paddedOk);
  // Planes handed out apart are their own input: the input is delivered
  // only when the output came as a copy after all.
  const bool apart = !padded && PlanesApartAsked();
  const auto deliverInput = [this] {
    return Deliver(record_.inRect, record_.inLoPlane, record_.inHiPlane, planes_, in_, record_.inData,
                   record_.inRowBytes);
  };
  const bool ok =
      paddedOk && (padded || apart || deliverInput()) &&
      Deliver(record_.outRect, record_.outLoPlane, record_.outHiPlane, planes_, out_, record_.outData,
              record_.outRowBytes) &&
      Deliver(record_.maskRect, maskLo, maskHi, maskPlane_, mask_, record_.maskData, record_.maskRowBytes) &&
      Deliver(params_.tileRect, tileLo, tileHi, coveragePlane_, tile_, tileData, params_.tileRowBytes) &&
      (!apart || out_.inPlace || deliverInput());
  if (!ok) return kFilterBadParameters;
  const bool planesInPlace = apart && out_.inPlace;
  if (planesInPlace) {
    record_.inRect = record_.outRect;
    record_.inLoPlane = record_.outLoPlane;
    record_.inHiPlane = record_.outHiPlane;
    record_.inData = record_.outData;
    record_.inRowBytes = record_.outRowBytes;
  }
  params_.tileData = static_cast<uint8_t*>(tileData);
  out_.pending = !Empty(record_.outRect) && !out_.inPlace;
  tile_.pending = !Empty(params_.tileRect);
  const int32_t n = planesInPlace ? 1 : record_.outHiPlane - record_.outLoPlane + 1;
  record_.inColumnBytes = record_.outColumnBytes = n > 0 ? n : 1;
  record_.inPlaneBytes = record_.outPlaneBytes = 1;
  return 0;
}

int16_t PaintRun::Select(int16_t selector) {
  painting_.lastSelectors().push_back(selector);
  int16_t result = 0;
  painting_.host().filters().Call(info_, selector, &record_, &data_, &result);
  return result;
}

int16_t PaintRun::Execute() {
  Host& host = painting_.host();
  ImageRecord& image = *host.procs().GetImageRecord(&image_);
  bitmap_ = image_.mode == kModeBitmap;
  const bool transparency = (image_.imageFlags & kImageHasTransparency) != 0;
  const int16_t colours = std::min<int16_t>(image.colorChannels, image_.channelCount);
  for (int16_t c = 0; c < colours; ++c) planes_.push_back(image_.channels[c].channel);
  if (transparency && image_.channelCount > colours)
    planes_.push_back(image_.channels[image_.channelCount - 1].channel);
  if (image.selectionMask) maskPlane_.push_back(image.selectionMask);
  {
    Memory::OwnerScope owner(host.memory(), Memory::kHostOwner);
    coverage_ = host.images().NewChannel(image_.height, image_.width, 8);
  }
  if (coverage_ == nullptr) return int16_t(kResultOutOfMemory);
  coveragePlane_.push_back(coverage_);

  record_.imageSize = {int16_t(image_.height), int16_t(image_.width)};
  record_.planes = int16_t(planes_.size());
  record_.filterRect = {0, 0, int16_t(image_.height), int16_t(image_.width)};
  for (int i = 0; i < 4; ++i) {
    record_.foreColor[i] = image.fillColor[i];
    record_.backColor[i] = image.penColor[i];
  }
  record_.haveMask = image.selectionMask != nullptr ? 1 : 0;
  record_.autoMask = record_.haveMask;
  record_.imageMode = image_.mode;
  record_.imageHRes = image_.horizontalResolution;
  record_.imageVRes = image_.verticalResolution;
  record_.wholeSize = record_.imageSize;
  record_.advanceState = &AdvanceStateProc;
  record_.inputPadding = kFilterPadNone;
  record_.outLayerPlanes = colours;
  record_.outTransparencyMask = transparency ? 1 : 0;
  record_.inLayerPlanes = colours;
  record_.inTransparencyMask = record_.outTransparencyMask;
  record_.paintParams = &params_;
  record_.hostSignature = FourCC("LMPH");

  const PaintBrush& brush = brush_;
  params_.setStrokeActive = &SetStrokeActive;
  params_.hostRequest2 = 1;
  params_.brushBounds = {0, 0, brush.rows, brush.columns};
  params_.brushHotspot = brush.hotspot;
  params_.brushMask = brush.mask.data();
  params_.brushMaskRowBytes = brush.columns;
  params_.spacing = brush.spacing;
  params_.renderGradient = &RenderGradientProc;
  params_.revertGradient = &RevertGradientProc;
  params_.paintImage = &image_;

  PaintRun* outer = active;
  active = this;
  int16_t status = Select(kFilterSelectorPrepare);
  if (status == 0) status = Select(kFilterSelectorStart);
  if (status == 0) {
    status = Select(24);  // stroke begin
    if (status == 0) {
      for (std::optional<PointerSample> sample = painting_.FirstSample(); sample && status == 0;
           sample = painting_.NextSample()) {
        params_.pointerH = DoubleToFixed(sample->h);
        params_.pointerV = DoubleToFixed(sample->v);
        params_.pressure = DoubleToFixed(sample->pressure);
        status = Select(25);  // stroke step
      }
      const int16_t end = Select(28);  // stroke end
      if (status == 0) status = end;
    }
    const int16_t finish = Select(kFilterSelectorFinish);
    if (status == 0) status = finish;
  }
  WriteBack(planes_, out_);
  WriteBack(coveragePlane_, tile_);
  active = outer;
  return status;
}

}  // namespace

PaintBrush Painting::BrushForRun(int16_t moduleToolId) {
  ToolBrushIndexRecord picked{0, 0};
  if (activeTool_ == nullptr || host_.procs().DeliverMessage(activeTool_, TM_TOOL_GET_BRUSH_INDEX, &picked) == 0 ||
      picked.index < 1) {
    return brush_;
  }
  BrushRequest request{picked.index, nullptr};
  host_.tools().Send(moduleToolId, TM_GET_BRUSH, &request);
  std::optional<PaintBrush> brush = request.brush != nullptr ? PaintBrushOf(request.brush) : std::nullopt;
  return brush ? std::move(*brush) : brush_;
}

PaintPlugIn* Painting::Register(int16_t toolId, int32_t piplId) {
  LoadedTool* tool = host_.tools().Get(toolId);
  if (tool == nullptr) return nullptr;
  const FilterKey key{tool->record.code, piplId};
  for (const auto& plugIn : plugIns_) {
    if (plugIn->key == key) return reinterpret_cast<PaintPlugIn*>(plugIn.get());
  }
  const bool carried = std::any_of(tool->pipls.begin(), tool->pipls.end(), [&](const Pipl& pipl) {
    return pipl.resourceId == uint32_t(piplId) && pipl.kind == kPiplKindPaintTool;
  });
  if (!carried || !host_.tools().RegisterPluginEntry({toolId, 0, int16_t(piplId), piplId, 1, 0})) return nullptr;
  plugIns_.push_back(std::make_unique<PlugIn>(PlugIn{key, toolId}));
  return reinterpret_cast<PaintPlugIn*>(plugIns_.back().get());
}

const Painting::PlugIn* Painting::FindPlugIn(const PaintPlugIn* plugIn) const {
  for (const auto& p : plugIns_) {
    if (reinterpret_cast<const PaintPlugIn*>(p.get()) == plugIn) return p.get();
  }
  return nullptr;
}

PaintPlugIn* Painting::FindById(int32_t piplId) const {
  for (const auto& p : plugIns_) {
    if (p->key.id == piplId) return reinterpret_cast<PaintPlugIn*>(p.get());
  }
  return nullptr;
}

std::optional<PointerSample> Painting::FirstSample() {
  if (pending_.empty()) return std::nullopt;
  nextSample_ = 1;
  if (pending_[0].time) host_.messages().PinClock(pending_[0].time);
  pointer_ = pending_[0];
  return pending_[0];
}

int16_t Painting::Run(ImageDoc* image, PaintPlugIn* plugIn, void* data) {
  if (!Live(image)) return int16_t(kImageBadArgument);
  const PlugIn* registered = FindPlugIn(plugIn);
  if (registered == nullptr) return int16_t(kPaintBadRequest);
  const std::optional<FilterEntryInfo> info = host_.filters().Find(registered->key);
  if (!info || info->pipl->kind != kPiplKindPaintTool) return int16_t(kPaintBadRequest);
  if (!info->pipl->TakesMode(image->mode)) return kFilterBadMode;
  if (host_.filters().EntryFor(*info) == nullptr) return int16_t(kPaintBadRequest);
  if (float_) {
    const int32_t status = Defloat(nullptr);
    if (status != 0) return int16_t(status);
  }
  lastSelectors_.clear();
  PaintSnapshot before = Take(true);
  std::optional<PaintRun> run(std::in_place, *this, *image, *info, data, BrushForRun(registered->toolId), before);
  const int16_t status = run->Execute();
  const bool wrote = run->wrote();
  run.reset();
  // Tiles already written stay written, and stay undoable; the step trades
  // its planes with the image's, so the pixels after are not copied.
  if (wrote) {
    PostStep(std::move(before), Take(false));
    NoteRefresh();
  } else {
    Free(before);
  }
  return status;
}

}  // namespace lm::host
