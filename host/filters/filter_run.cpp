// A run: the record set up from the image, the selectors in their order,
// the pass over the work rectangles (or the classic Continue loop), and the
// commit of the destination planes into the image.
#include "filter_run.h"

#include <algorithm>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/messages.h"
#include "host/pixel_ops.h"
#include "host/tools.h"
#include "host/ui.h"

namespace lm::host {
namespace {

// A filter that neither ends its pass nor its Continue loop within this many
// steps per work rectangle and plane is stopped.
constexpr int64_t kStepsPerRectAndPlane = 64;

bool RunEmpty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

}  // namespace

FilterRun::FilterRun(Filters& filters, const FilterEntryInfo& info, ImageDoc& image, const FilterRunOptions& options)
    : filters_(filters),
      host_(filters.host_),
      info_(info),
      image_(image),
      kept_(filters.kept_[info.key]),
      options_(options) {
  colours_ = host_.procs().GetModeChannelCount(image.mode);
  const bool transparent = (image.imageFlags & kImageHasTransparency) != 0;
  planes_ = int16_t(std::min<int32_t>(colours_ + (transparent ? 1 : 0), image.channelCount));
  bitmap_ = image.mode == kModeBitmap;
  for (int16_t p = 0; p < planes_; ++p) {
    Channel* channel = image.channels[p].channel;
    source_.push_back(channel);
    Channel* copy = host_.images().NewChannel(channel->rows(), channel->columns(), channel->depth());
    destination_.push_back(copy);
  }
  ResetDestination();
  SetUpRecord(options);
}

FilterRun::~FilterRun() {
  CloseTokens();
  for (Channel* channel : destination_) {
    if (channel) host_.images().DisposeChannel(channel);
  }
  if (descriptors_.descriptor) host_.procs().FreeMemBlock(descriptors_.descriptor);
}

void FilterRun::SetUpRecord(const FilterRunOptions& options) {
  FilterRecord& r = record_;
  r.serialNumber = 0;
  r.parameters = kept_.parameters;
  r.imageSize = {int16_t(image_.height), int16_t(image_.width)};
  r.planes = planes_;
  const Rect16 whole{0, 0, int16_t(image_.height), int16_t(image_.width)};
  Rect16 area = RunEmpty(options.area) ? whole : options.area;
  area.top = std::max(area.top, whole.top);
  area.left = std::max(area.left, whole.left);
  area.bottom = std::min(area.bottom, whole.bottom);
  area.right = std::min(area.right, whole.right);
  r.filterRect = area;
  auto wide = [](uint8_t v) { return uint16_t(v * 257); };
  r.background = {wide(options.backColor[0]), wide(options.backColor[1]), wide(options.backColor[2])};
  r.foreground = {wide(options.foreColor[0]), wide(options.foreColor[1]), wide(options.foreColor[2])};
  std::copy(std::begin(options.backColor), std::end(options.backColor), r.backColor);
  std::copy(std::begin(options.foreColor), std::end(options.foreColor), r.foreColor);
  r.maxSpace = 1 << 30;
  r.bufferSpace = 1 << 30;
  r.haveMask = options.mask != nullptr ? 1 : 0;
  r.autoMask = r.haveMask;
  r.hostSignature = FourCC("LMRO");
  r.hostProc = &extension_;
  r.imageMode = image_.mode;
  r.imageHRes = image_.horizontalResolution;
  r.imageVRes = image_.verticalResolution;
  r.wholeSize = r.imageSize;
  r.handleProcs = HandleProcs();
  r.inputPadding = kFilterPadNone;
  r.outputPadding = kFilterPadNone;
  r.maskPadding = kFilterPadNone;
  const bool transparent = planes_ > colours_;
  r.inLayerPlanes = r.outLayerPlanes = transparent ? colours_ : 0;
  r.inTransparencyMask = r.outTransparencyMask = transparent ? 1 : 0;
  r.inNonLayerPlanes = r.outNonLayerPlanes = transparent ? 0 : planes_;
  if (options.offerDescriptor) {
    descriptors_.version = 1;
    descriptors_.playInfo = options.showDialog ? kFilterPlayDialogOptional : kFilterPlayDialogNone;
    descriptors_.recordInfo = 0;
    descriptors_.writeProcs = WriteDescriptorProcs();
    descriptors_.readProcs = ReadDescriptorProcs();
    if (options.descriptor != nullptr) descriptors_.descriptor = DescriptorBlock(*options.descriptor);
    r.descriptorParameters = &descriptors_;
  }

  FilterHostExtension& x = extension_;
  for (int16_t p = 0; p < 32; ++p) x.planeChannels[p] = p < planes_ ? p : -1;
  x.bandCount = std::clamp<int16_t>(options.bandCount, 1, kFilterMaxBands);
  x.image = &image_;
  InstallRecordProcs(r, x);

  // The work rectangles: the image's tiles within the filter area, row by row.
  for (int32_t top = area.top / kTileSize * kTileSize; top < area.bottom; top += kTileSize) {
    for (int32_t left = area.left / kTileSize * kTileSize; left < area.right; left += kTileSize) {
      const Rect16 tile{int16_t(std::max<int32_t>(top, area.top)), int16_t(std::max<int32_t>(left, area.left)),
                        int16_t(std::min<int32_t>(top + kTileSize, area.bottom)),
                        int16_t(std::min<int32_t>(left + kTileSize, area.right))};
      if (!RunEmpty(tile)) workRects_.push_back(tile);
    }
  }
}

void FilterRun::ResetDestination() {
  // Tiles are copied from the source only as the filter reaches them, so a
  // filter over part of the image copies only that part.
  reached_.resize(destination_.size());
  for (size_t p = 0; p < destination_.size(); ++p) {
    for (int32_t tile = 1; tile <= destination_[p]->TileCount(); ++tile) destination_[p]->FillTile(tile, kTileEmpty);
    reached_[p].assign(size_t(destination_[p]->TileCount()), false);
  }
}

void FilterRun::ReachTile(size_t plane, int32_t tile, bool overwritten) {
  if (reached_[plane][size_t(tile - 1)]) return;
  reached_[plane][size_t(tile - 1)] = true;
  if (overwritten)
    destination_[plane]->ClaimTileForOverwrite(tile);
  else
    destination_[plane]->CopyTileFrom(*source_[plane], tile);
}

void FilterRun::ReachAll() {
  for (size_t p = 0; p < destination_.size(); ++p) {
    for (int32_t tile = 1; tile <= destination_[p]->TileCount(); ++tile) ReachTile(p, tile, false);
  }
}

int16_t FilterRun::Select(int16_t selector, FilterRecord* record) {
  result_.selectors.push_back(selector);
  int16_t result = 0;
  filters_.Call(info_, selector, record ? record : &record_, &kept_.data, &result);
  kept_.parameters = record_.parameters;
  WriteBack();
  return faulted_ && result == 0 ? kFilterBadParameters : result;
}

FilterRunResult FilterRun::Execute() {
  Status& status = host_.ui().status();
  status.Begin(info_.pipl->name, 0);
  int16_t result = 0;
  if (options_.showDialog) result = Select(kFilterSelectorParameters);
  if (result == 0) result = Select(kFilterSelectorPrepare);
  if (result == 0) result = Select(kFilterSelectorStart);
  if (result == 0) {
    // Once Start has succeeded, Finish comes whatever the steps answer.
    result = passEntry_ != nullptr ? FinishPasses() : ClassicLoop();
    const int16_t finished = Select(kFilterSelectorFinish);
    if (result == 0) result = finished;
  }
  status.End();
  status.AcknowledgeCancel();
  if (result == 0) Commit();
  if (descriptors_.descriptor != nullptr) result_.descriptor = DescriptorOfBlock(descriptors_.descriptor);
  result_.result = result;
  return std::move(result_);
}

int16_t FilterRun::StartPass(FilterEntry entry) {
  if (entry == nullptr) return kFilterBadParameters;
  passEntry_ = entry;
  RestartPass();
  return 0;
}

void FilterRun::RestartPass() {
  workIndex_ = 0;
  inPass_ = false;
  passSteps_ = 0;
  ResetDestination();
}

int16_t FilterRun::PassStep() {
  if (workIndex_ >= workRects_.size()) return 0;
  const int64_t limit = kStepsPerRectAndPlane * int64_t(planes_ + 1);
  if (++passSteps_ > limit) {
    Fault("the filter did not end its pass over a work rectangle");
    return kFilterBadParameters;
  }
  FilterEntry saved = passEntry_;
  auto call = [&](int16_t selector) {
    extension_.workRect = workRects_[workIndex_];
    result_.selectors.push_back(selector);
    int16_t result = 0;
    Tools::CallerScope scope(host_.tools(), info_.toolId);
    saved(selector, &record_, &kept_.data, &result);
    return result;
  };
  int16_t result = 0;
  if (!inPass_) {
    result = call(kFilterSelectorPassStart);
    inPass_ = true;
  }
  if (result == 0) result = call(kFilterSelectorPassContinue);
  kept_.parameters = record_.parameters;
  WriteBack();
  if (faulted_ && result == 0) result = kFilterBadParameters;
  if (result != 0) return result;
  if (RunEmpty(record_.outRect)) {
    ++workIndex_;
    inPass_ = false;
    passSteps_ = 0;
  }
  return 0;
}

int16_t FilterRun::FinishPasses() {
  while (workIndex_ < workRects_.size()) {
    if (const int16_t result = PassStep(); result != 0) return result;
  }
  return 0;
}

int16_t FilterRun::PreviewStep() {
  host_.messages().Spend(1);
  if (!previewShown_ || passEntry_ == nullptr || workIndex_ >= workRects_.size()) return 0;
  ++result_.previewSteps;
  return PassStep();
}

int16_t FilterRun::ClassicLoop() {
  const int64_t limit = kStepsPerRectAndPlane * int64_t(planes_ + 1) * int64_t(workRects_.size() + 1);
  for (int64_t steps = 0;; ++steps) {
    if (RunEmpty(record_.inRect) && RunEmpty(record_.outRect) && RunEmpty(record_.maskRect)) return 0;
    if (steps >= limit) {
      Fault("the filter did not end its Continue steps");
      return kFilterBadParameters;
    }
    if (const int16_t delivered = AdvanceState(); delivered != 0) return delivered;
    if (const int16_t result = Select(kFilterSelectorContinue); result != 0) return result;
  }
}

void FilterRun::Fault(std::string problem) {
  faulted_ = true;
  result_.problems.push_back(std::move(problem));
}

bool FilterRun::Aborted() const { return host_.ui().status().cancelled(); }

void FilterRun::Progress(int32_t done, int32_t total) { host_.ui().status().Set(done, total); }

void FilterRun::Commit() {
  // With the selection left to the host, the result shows through the mask.
  if (record_.haveMask && record_.autoMask && options_.mask != nullptr && !bitmap_) {
    ReachAll();
    std::vector<uint8_t> before(size_t(image_.width)), after(size_t(image_.width)), mask(size_t(image_.width));
    for (size_t p = 0; p < destination_.size(); ++p) {
      for (int32_t row = 0; row < image_.height; ++row) {
        source_[p]->ReadSegment(row, 0, image_.width, before.data(), 1);
        destination_[p]->ReadSegment(row, 0, image_.width, after.data(), 1);
        options_.mask->ReadSegment(row, 0, image_.width, mask.data(), 1);
        for (size_t c = 0; c < after.size(); ++c) after[c] = pixelops::MixByte(before[c], after[c], mask[c]);
        destination_[p]->WriteSegment(row, 0, image_.width, after.data(), 1);
      }
    }
  }
  for (size_t p = 0; p < destination_.size(); ++p) {
    for (int32_t tile = 1; tile <= destination_[p]->TileCount(); ++tile) {
      if (reached_[p][size_t(tile - 1)]) source_[p]->TakeTile(*destination_[p], tile);
    }
  }
}

}  // namespace lm::host
