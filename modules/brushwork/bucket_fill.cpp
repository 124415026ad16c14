// Design: the region is built into a work mask holding the opacity inside
// it and the fringe's coverage on its edge. Each active channel gets an
// empty edit channel of its size; a tile of it is copied from the image the
// first time the fill writes there, and the mask's tiles that hold anything
// are composited tile by tile into those copies. Hue, Saturation, Color and
// Luminosity gather their colour planes of a tile into one interleaved
// buffer; the other positions (and every position in the other modes) are
// composited in place in the locked edit tiles. Only when every tile is
// done are the edit tiles put into the image; on any failure or a cancel
// they are dropped, so nothing is left half filled.
#include "bucket_fill.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "mattekit/matte.h"
#include "paint_helpers.h"
#include "pen_image.h"
#include "pixelkit/mask_bits.h"
#include "region_mask.h"
#include "sdk/host_procs.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_change.h"
#include "sdk/services/paint_session.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"
#include "stroke_renderer.h"

namespace lm::brushwork {
namespace {

const ChannelService& BucketChannels() { return *Services().channel; }
const PixelOpsService& BucketOps() { return *Services().pixelOps; }

struct Position {
  Channel* base;
  Channel* edit = nullptr;
  uint8_t value;
  int16_t number;
  bool transparency;
};

Rect16 TileRect16(const Rect32& r) { return {int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)}; }

class Fill {
 public:
  Fill(const BucketFillRequest& r, ImageRecord& record) : r_(r), record_(record) {}
  ~Fill() {
    for (Position& p : positions_)
      if (p.edit != nullptr) BucketChannels().DisposeChannel(p.edit);
    if (mask_ != nullptr) BucketChannels().DisposeChannel(mask_);
  }
  Fill(const Fill&) = delete;
  Fill& operator=(const Fill&) = delete;

  // The fill's area and whether the click lies in it: the selection's
  // bounds and its selected pixels, or the whole image.
  int16_t Bounds() {
    ImageDoc* image = r_.image;
    bounds_ = {0, 0, image->height, image->width};
    selection_ = r_.session->GetSelectionMask(image);
    if (selection_ != nullptr) {
      const Rect16& b = record_.selectionBounds;
      bounds_ = {std::max<int32_t>(b.top, 0), std::max<int32_t>(b.left, 0), std::min<int32_t>(b.bottom, image->height),
                 std::min<int32_t>(b.right, image->width)};
    }
    const int32_t row = r_.clickRow, column = r_.clickColumn;
    if (row < bounds_.top || row >= bounds_.bottom || column < bounds_.left || column >= bounds_.right)
      return kOutsideFillableArea;
    if (selection_ != nullptr) {
      const Rect32 seed{row, column, row + 1, column + 1};
      uint8_t selected = 0;
      if (const int32_t status = BucketChannels().ReadChannelRect(selection_, &seed, &selected, 1, 1); status != 0)
        return int16_t(status);
      if (selected == 0) return kOutsideFillableArea;
    }
    return 0;
  }

  // The region's channels (the transparency first) and the active channels
  // with the value the fill gives each.
  int16_t Lists() {
    const ImageDoc* image = r_.image;
    const bool transparency = ImageHasTransparency(image);
    const int16_t colours = record_.colorChannels;
    const int32_t count = r_.session->GetChannelCount(image);
    for (int32_t c = 0; c < count; ++c) {
      const bool alpha = transparency && c == colours;
      if (alpha) regionList_.insert(regionList_.begin(), r_.session->GetChannel(image, c));
      if (record_.channels[c].target == 0 || (c >= colours && !alpha)) continue;
      Channel* channel = r_.session->GetChannel(image, c);
      regionList_.push_back(channel);
      positions_.push_back({channel, nullptr, c < 4 ? record_.fillColor[c] : uint8_t(255), int16_t(c), alpha});
    }
    if (positions_.empty()) return kOutsideFillableArea;
    if (positions_.size() > size_t(kMaxRegionChannels)) return int16_t(kImageBadArgument);
    return 0;
  }

  // Which planes composite together and where the channel-by-channel pass starts.
  void Passes() {
    const int16_t mode = r_.blendMode, imageMode = r_.image->mode;
    const bool component = mode >= kBlendHue && mode <= kBlendLuminosity &&
                           (imageMode == kModeRGB || imageMode == kModeCMYK || imageMode == kModeLab);
    if (!component) return;
    passMode_ = kBlendNormal;
    // The group's planes must be the colour channels in order.
    for (int16_t p = 0; p < 3; ++p)
      if (size_t(p) >= positions_.size() || positions_[size_t(p)].number != p) return;
    if (imageMode == kModeLab && mode == kBlendLuminosity) {
      labLightnessOnly_ = true;
    } else if (imageMode == kModeLab && mode == kBlendColor) {
      passFirst_ = 1;
    } else {
      groupFirst_ = imageMode == kModeLab ? 1 : 0;
      passFirst_ = imageMode == kModeCMYK ? 4 : 3;
    }
  }

  int16_t Prepare() {
    const ImageDoc* image = r_.image;
    if (r_.blendMode == kBlendNormal && FillIsImage()) {
      pattern_ = std::unique_ptr<PenImage>(new (std::nothrow) PenImage);
      if (pattern_ == nullptr) return int16_t(kResultOutOfMemory);
      // A pattern that cannot be drawn fills with the plain colour.
      if (BuildPenImage(image, *pattern_, true) != 0) pattern_.reset();
    }
    if (int32_t status = BucketChannels().NewChannel(image->height, image->width, 8, &mask_); status != 0)
      return int16_t(status);
    // Colours kept over white by a transparency the fill may not change are
    // filled as they are, then matted again.
    if (ImageHasTransparency(image) && Host().IsTransparencyEditable(image) == 0) {
      matte_ = GetTransparencyChannelRef(image);
      transparencyNumber_ = matte_ != nullptr ? Host().GetImageRecord(image)->colorChannels : 0;
    }
    for (Position& p : positions_) {
      if (int32_t status = BucketChannels().NewChannel(image->height, image->width,
                                                       BucketChannels().GetChannelDepth(p.base), &p.edit);
          status != 0)
        return int16_t(status);
    }
    return 0;
  }

  int16_t Region() {
    ToleranceRegionRequest request;
    request.bounds = bounds_;
    request.seedColumn = r_.clickColumn;
    request.seedRow = r_.clickRow;
    request.count = int32_t(positions_.size());
    request.channels = regionList_.data();
    request.hasTransparency = ImageHasTransparency(r_.image);
    request.transparencyEditable = Host().IsTransparencyEditable(r_.image) != 0;
    request.mask = mask_;
    request.tolerance = int16_t(r_.tolerance);
    request.antiAlias = r_.antiAlias != 0;
    request.region = &region_;
    request.fill = uint8_t(r_.opacity);
    return ToleranceRegionMask(request);
  }
  bool RegionEmpty() const { return region_.bottom <= region_.top || region_.right <= region_.left; }

  int16_t Walk() {
    const int32_t tile = kTileSize;
    const Rect32 walk{region_.top / tile * tile, region_.left / tile * tile,
                      std::min((region_.bottom + tile - 1) / tile * tile, r_.image->height),
                      std::min((region_.right + tile - 1) / tile * tile, r_.image->width)};
    const int32_t total = (region_.bottom - region_.top) * (region_.right - region_.left);
    int32_t done = 0;
    r_.session->BeginProgress(r_.image, "Bucket");
    int16_t error = 0;
    for (int32_t row = walk.top; error == 0 && row < walk.bottom; row += tile) {
      for (int32_t column = walk.left; error == 0 && column < walk.right; column += tile) {
        const Rect32 corner{row, column, row + 1, column + 1};
        const int32_t t = BucketChannels().FindTile(mask_, &corner);
        error = FillTile(t);
        if (error == 0) error = int16_t(r_.session->CheckAbort(r_.image));
        if (error == 0) r_.session->UpdateProgress(r_.image, done += tile * tile, std::max(total, done));
      }
    }
    r_.session->EndProgress(r_.image);
    return error;
  }

  // The edit tiles into the image, and the change record told what changed.
  int16_t Commit(BucketChangeData& data) {
    data.image = r_.image;
    data.region = region_;
    data.count = uint16_t(positions_.size());
    for (size_t i = 0; i < positions_.size(); ++i) {
      if (const int32_t status = BucketChannels().CommitChannel(positions_[i].base, positions_[i].edit); status != 0)
        return int16_t(status);
      if (i < size_t(kBucketRecordChannels)) {
        data.channels[i] = positions_[i].base;
        data.channelNumbers[i] = positions_[i].number;
      }
    }
    return 0;
  }

 private:
  int16_t FillTile(int32_t t) {
    const int32_t state = BucketChannels().PrepareTile(mask_, t, 1);
    if (state == 0 || state == kTileEmpty) return 0;
    TileData mask{};
    if (const int32_t status = BucketChannels().LockTile(mask_, t, kTileReadWrite, &mask); status != 0)
      return int16_t(status);
    Rect32 rect{};
    BucketChannels().GetTileRect(mask_, t, &rect);
    int16_t error = Limit(t, mask, rect);
    if (error == 0 && !limitedAway_) {
      if (groupFirst_ >= 0) error = GroupPass(t, mask, rect);
      for (size_t i = size_t(passFirst_); error == 0 && i < positions_.size(); i += labLightnessOnly_ ? 3 : 1)
        error = ChannelPass(positions_[i], t, mask, rect);
    }
    BucketChannels().UnlockTile(mask_, t);
    if (error != 0) return error;
    BucketChannels().FillTile(mask_, t, -1);
    const Rect16 shown = TileRect16(rect);
    r_.session->InvalidateImageRect(r_.image, &shown);
    return 0;
  }

  // The selection's coverage multiplied into the mask tile.
  int16_t Limit(int32_t t, const TileData& mask, const Rect32& rect) {
    limitedAway_ = false;
    if (selection_ == nullptr) return 0;
    const int32_t state = BucketChannels().PrepareTile(selection_, t, 1);
    if (state == 255) return 0;
    if (state == 0 || state == kTileEmpty) {
      limitedAway_ = true;
      return 0;
    }
    TileData selected{};
    if (const int32_t status = BucketChannels().LockTile(selection_, t, kTileRead, &selected); status != 0)
      return int16_t(status);
    BucketOps().CombineMasks(rect.bottom - rect.top, rect.right - rect.left, mask.data, mask.rowBytes, selected.data,
                             selected.rowBytes, mask.data, mask.rowBytes);
    BucketChannels().UnlockTile(selection_, t);
    return 0;
  }

  // The edit tile holds the image's tile before the fill first writes it.
  int16_t Ready(const Position& p, int32_t t) {
    if (BucketChannels().PrepareTile(p.edit, t, 0) != kTileEmpty) return 0;
    return int16_t(BucketChannels().CopyTile(p.base, p.edit, t, 0));
  }

  int16_t GroupPass(int32_t t, const TileData& mask, const Rect32& rect) {
    const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
    const int32_t planes = 3 - groupFirst_, stride = columns * planes;
    std::vector<uint8_t> pixels;
    try {
      pixels.resize(size_t(rows) * size_t(stride));
    } catch (const std::bad_alloc&) {
      return int16_t(kResultOutOfMemory);
    }
    uint8_t colour[3] = {};
    for (int32_t p = 0; p < planes; ++p) {
      const Position& position = positions_[size_t(groupFirst_ + p)];
      colour[p] = position.value;
      if (const int16_t error = Ready(position, t); error != 0) return error;
      if (const int32_t status =
              BucketChannels().ReadChannelRect(position.edit, &rect, pixels.data() + p, stride, planes);
          status != 0)
        return int16_t(status);
    }
    const Rect16 at = TileRect16(rect);
    if (matte_ != nullptr) {
      if (const int32_t status =
              mattekit::UnmatteFromWhite(matte_, at, planes, pixels.data(), stride, pixels.data(), stride);
          status != 0)
        return int16_t(status);
    }
    if (const ImageMapBlend blend = ImageMapBlendFor(r_.blendMode, r_.image->mode == kModeLab); blend != nullptr)
      blend(rows, columns, pixels.data(), stride, mask.data, mask.rowBytes, pixels.data(), stride, colour);
    if (matte_ != nullptr) {
      if (const int32_t status =
              mattekit::MatteOverWhite(matte_, at, planes, pixels.data(), stride, pixels.data(), stride);
          status != 0)
        return int16_t(status);
    }
    for (int32_t p = 0; p < planes; ++p) {
      if (const int32_t status = BucketChannels().WriteChannelRect(positions_[size_t(groupFirst_ + p)].edit, &rect,
                                                                   pixels.data() + p, stride, planes);
          status != 0)
        return int16_t(status);
    }
    return 0;
  }

  int16_t ChannelPass(const Position& p, int32_t t, const TileData& mask, const Rect32& rect) {
    if (const int16_t error = Ready(p, t); error != 0) return error;
    TileData edit{};
    if (const int32_t status = BucketChannels().LockTile(p.edit, t, kTileReadWrite, &edit); status != 0)
      return int16_t(status);
    const bool matting = matte_ != nullptr && !p.transparency && p.number < transparencyNumber_;
    const Rect16 at = TileRect16(rect);
    int32_t status =
        matting ? mattekit::UnmatteFromWhite(matte_, at, 1, edit.data, edit.rowBytes, edit.data, edit.rowBytes) : 0;
    if (status == 0) Composite(p, edit, mask, rect);
    if (status == 0 && matting)
      status = mattekit::MatteOverWhite(matte_, at, 1, edit.data, edit.rowBytes, edit.data, edit.rowBytes);
    BucketChannels().UnlockTile(p.edit, t);
    return int16_t(status);
  }

  void Composite(const Position& p, const TileData& edit, const TileData& mask, const Rect32& rect) {
    const PixelOpsService& ops = BucketOps();
    const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
    uint8_t* px = edit.data;
    const int32_t rb = edit.rowBytes;
    const int16_t mode = passMode_ != 0 ? passMode_ : r_.blendMode;
    if (p.transparency) {
      ops.MergeCoverage(rows, columns, px, rb, mask.data, mask.rowBytes, px, rb);
      return;
    }
    if (r_.image->mode == kModeBitmap) {
      if (mode == kBlendDissolve) {
        pixelkit::DissolveFillMaskBits(rows, columns, mask.data, mask.rowBytes, px, rb, 0, int8_t(p.value),
                                       int32_t(r_.dissolveSeed), rect.left, rect.top,
                                       pixelkit::DissolveNoiseTile(record_.dissolveSeed));
      } else {
        pixelkit::MergeBytesIntoMaskBits(rows, columns, mask.data, mask.rowBytes, px, rb, 0, int8_t(p.value));
      }
      return;
    }
    if (mode == kBlendNormal && pattern_ != nullptr && p.number < pattern_->channelCount) {
      const PenImage& pen = *pattern_;
      ops.NormalPatternMasked(rows, columns, px, rb, mask.data, mask.rowBytes, px, rb,
                              pen.At(p.number, rect.top - pen.bounds.top, rect.left - pen.bounds.left), pen.rowBytes);
    } else if (mode == kBlendNormalBlock) {
      ops.FillMasked(rows, columns, px, rb, mask.data, mask.rowBytes, px, rb, p.value);
    } else if (mode == kBlendDissolve) {
      ops.DissolveMasked(rows, columns, px, rb, mask.data, mask.rowBytes, px, rb, p.value, r_.dissolveSeed, rect.left,
                         rect.top, uint32_t(record_.dissolveSeed));
    } else if (const PixelBlendMasked blend = MaskedFor(ops, mode); blend != nullptr) {
      blend(rows, columns, px, rb, mask.data, mask.rowBytes, px, rb, p.value);
    }
  }

  const BucketFillRequest& r_;
  ImageRecord& record_;
  Rect32 bounds_{};
  Channel* selection_ = nullptr;
  std::vector<Channel*> regionList_;
  std::vector<Position> positions_;
  Channel* mask_ = nullptr;
  std::unique_ptr<PenImage> pattern_;
  Rect16 region_{};
  Channel* matte_ = nullptr;  // the transparency the colours are kept over white by
  int32_t transparencyNumber_ = 0;
  int32_t groupFirst_ = -1;
  int32_t passFirst_ = 0;
  bool labLightnessOnly_ = false;
  int16_t passMode_ = 0;  // the channel pass's own mode; 0: the fill's
  bool limitedAway_ = false;
};

}  // namespace

int16_t BucketFill(const BucketFillRequest& r, void** out) {
  *out = nullptr;
  ImageRecord* record = r.image != nullptr ? Host().GetImageRecord(r.image) : nullptr;
  if (record == nullptr || r.session == nullptr || r.changeProcs == nullptr) return int16_t(kImageBadArgument);
  const PaintChangeProcs& changes = *r.changeProcs;
  void* change = nullptr;
  if (const int16_t error = changes.NewChangeRecord(changes.changeOwner, sizeof(BucketChangeData), &change); error != 0)
    return error;
  Fill fill(r, *record);
  int16_t error = fill.Bounds();
  if (error == 0) error = fill.Lists();
  if (error == 0) {
    fill.Passes();
    error = fill.Prepare();
  }
  if (error == 0) error = fill.Region();
  // A clear seed that cannot be painted: nothing to fill.
  if (error == 0 && fill.RegionEmpty()) error = kOutsideFillableArea;
  if (error == 0) error = fill.Walk();
  if (error == 0) error = fill.Commit(*static_cast<BucketChangeData*>(change));
  if (error != 0) {
    changes.DisposeChangeRecord(change);
    return error;
  }
  *out = change;
  return 0;
}

}  // namespace lm::brushwork
