// Offset: every pixel of the filter rectangle moves by a horizontal and a
// vertical distance; what the move uncovers is the background colour, the
// image's edge pixels repeated, or the image wrapped around. A classic
// filter: each Continue renders one tile of one plane, asking the host for
// the source pieces one by one.
#include "offset_filter.h"

#include <algorithm>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

using pixelkit::CopyMaskBits;
using pixelkit::CopyPixelRows;
using pixelkit::FillMaskBits;
namespace {

constexpr int32_t kOffsetFilterPiplId = 16540;
constexpr int32_t kOffsetFilterVersion = 256;
constexpr int32_t kOffsetFilterTitleString = 18076;
constexpr int16_t kOffsetFilterDialog = 5244;
constexpr int32_t kTileRows = 128;
enum OffsetItem : int32_t { kHorizontal = 101, kVertical = 102, kFirstRadio = 103, kLastRadio = 105, kGroup = 106 };
constexpr DescriptorKey kOffsetFilterKeys[] = {
    {35513, FourCC("unda")}, {35514, FourCC("offh")}, {35515, FourCC("offv")}};

OffsetSettings& OffsetFilterSettingsOf(FilterRecord& record) {
  return *static_cast<OffsetSettings*>(record.parameters);
}
bool Bitmap(const FilterRecord& record) { return record.imageMode == kModeBitmap; }
int32_t TileColumns(const FilterRecord& record) { return Bitmap(record) ? 1024 : 128; }

int16_t TileEnd(int32_t start, int32_t size, int32_t limit) {
  return int16_t(std::min<int32_t>((start / size + 1) * size, limit));
}

// The first tile of the filter rectangle, plane 0; in the dialog the host
// is told to render the whole rectangle again.
void SetUpFirstTile(FilterRecord& record, bool inDialog) {
  const Rect16& area = record.filterRect;
  record.outRect = {area.top, area.left, TileEnd(area.top, kTileRows, area.bottom),
                    TileEnd(area.left, TileColumns(record), area.right)};
  if (IsEmpty(area)) record.outRect = {};
  record.outLoPlane = record.outHiPlane = 0;
  record.inRect = {};
  record.inLoPlane = record.inHiPlane = 0;
  if (inDialog) {
    record.hostProc->updateFlag = 1;
    record.hostProc->updateRect = area;
  }
}

// The end of the piece that starts at `r` along one axis: the next multiple
// of `size`, cut at the axis' end and at the image's edge `extent`.
int64_t PieceEnd(int64_t r, int64_t size, int64_t end, int64_t extent) {
  int64_t next = r < 0 ? ((r + 1) / size) * size : (r / size + 1) * size;
  next = std::min(next, end);
  if (r < extent && next > extent) next = extent;
  return next;
}

struct Piece {
  int64_t top, left, bottom, right;  // in the source's coordinates
};

class TileRenderer {
 public:
  TileRenderer(FilterRecord& record, const OffsetSettings& settings) : r_(record), s_(settings) {
    height_ = record.imageSize.v;
    width_ = record.imageSize.h;
    dx_ = settings.horizontal;
    dy_ = settings.vertical;
    if (settings.undefinedAreas == kOffsetWrapAround) {
      if (width_ > 0) dx_ %= width_;
      if (height_ > 0) dy_ %= height_;
    }
  }

  int16_t Render() {
    const Rect16 out = r_.outRect;
    const int64_t top = out.top - dy_, bottom = out.bottom - dy_, left = out.left - dx_, right = out.right - dx_;
    for (int64_t row = top; row < bottom;) {
      const int64_t rowEnd = PieceEnd(row, kTileRows, bottom, height_);
      for (int64_t column = left; column < right;) {
        const int64_t columnEnd = PieceEnd(column, TileColumns(r_), right, width_);
        if (const int16_t status = RenderPiece({row, column, rowEnd, columnEnd}); status != 0) return status;
        column = columnEnd;
      }
      row = rowEnd;
    }
    return 0;
  }

 private:
  static Rect16 Rect(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    return {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
  }

  int16_t Ask(const Rect16& in) {
    r_.inRect = in;
    r_.inLoPlane = r_.outLoPlane;
    r_.inHiPlane = r_.outHiPlane;
    return r_.advanceState();
  }

  // The destination's first byte and, in a bitmap, its bit.
  uint8_t* Destination(const Piece& p, int32_t* bit) const {
    const int64_t row = p.top + dy_ - r_.outRect.top, column = p.left + dx_ - r_.outRect.left;
    auto* out = static_cast<uint8_t*>(r_.outData) + row * r_.outRowBytes;
    if (!Bitmap(r_)) return out + column;
    const int64_t index = (r_.outRect.left & 7) + column;
    *bit = int32_t(index & 7);
    return out + (index >> 3);
  }

  // Copies the delivered input into the destination: whole, one row down
  // every row (rowBytes 0), or one column across every column (step 0).
  void Copy(const Piece& p, bool oneRow, bool oneColumn) {
    const int32_t rows = int32_t(p.bottom - p.top), columns = int32_t(p.right - p.left);
    int32_t bit = 0;
    uint8_t* out = Destination(p, &bit);
    const auto* in = static_cast<const uint8_t*>(r_.inData);
    const int32_t inRowBytes = oneRow ? 0 : r_.inRowBytes;
    if (!Bitmap(r_)) {
      CopyPixelRows(rows, columns, in, inRowBytes, oneColumn ? 0 : 1, out, r_.outRowBytes, 1);
      return;
    }
    const int32_t inBit = r_.inRect.left & 7;
    if (!oneColumn) {
      CopyMaskBits(rows, columns, in, inRowBytes, inBit, out, r_.outRowBytes, bit);
      return;
    }
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t at = bit + column;
      CopyMaskBits(rows, 1, in, inRowBytes, inBit, out + (at >> 3), r_.outRowBytes, at & 7);
    }
  }

  void Fill(const Piece& p, uint8_t value) {
    const int32_t rows = int32_t(p.bottom - p.top), columns = int32_t(p.right - p.left);
    int32_t bit = 0;
    uint8_t* out = Destination(p, &bit);
    if (Bitmap(r_)) {
      FillMaskBits(rows, columns, out, r_.outRowBytes, bit, int8_t(value));
    } else {
      Services().pixelOps->FillPixels(rows, columns, out, r_.outRowBytes, 1, value);
    }
  }

  Rect16 DestinationRect(const Piece& p) const {
    return Rect(p.top + dy_, p.left + dx_, p.bottom + dy_, p.right + dx_);
  }

  int16_t RenderPiece(const Piece& p) {
    const bool above = p.top<0, left = p.left<0, below = p.bottom> height_, right = p.right> width_;
    if (!above && !left && !below && !right) {
      if (const int16_t status = Ask(Rect(p.top, p.left, p.bottom, p.right)); status != 0) return status;
      Copy(p, false, false);
      return 0;
    }
    switch (s_.undefinedAreas) {
      case kOffsetRepeatEdges: return RepeatEdges(p, above, left, below, right);
      case kOffsetWrapAround: {
        const int64_t rows = above ? height_ : below ? -height_ : 0;
        const int64_t columns = left ? width_ : right ? -width_ : 0;
        const Piece moved{p.top + rows, p.left + columns, p.bottom + rows, p.right + columns};
        if (const int16_t status = Ask(Rect(moved.top, moved.left, moved.bottom, moved.right)); status != 0) {
          return status;
        }
        Copy(p, false, false);
        return 0;
      }
      default: {
        if (const int16_t status = Ask(DestinationRect(p)); status != 0) return status;
        const int16_t plane = r_.outLoPlane;
        Fill(p, plane < 4 ? r_.backColor[plane] : 255);
        return 0;
      }
    }
  }

  int16_t RepeatEdges(const Piece& p, bool above, bool left, bool below, bool right) {
    const bool vertical = above || below, horizontal = left || right;
    if (vertical && !horizontal) {
      const int64_t row = above ? 0 : height_ - 1;
      if (const int16_t status = Ask(Rect(row, p.left, row + 1, p.right)); status != 0) return status;
      Copy(p, true, false);
      return 0;
    }
    if (horizontal && !vertical) {
      const int64_t column = left ? 0 : width_ - 1;
      if (const int16_t status = Ask(Rect(p.top, column, p.bottom, column + 1)); status != 0) return status;
      Copy(p, false, true);
      return 0;
    }
    // A corner: its one pixel fills the piece.
    const int64_t row = above ? 0 : height_ - 1, column = left ? 0 : width_ - 1;
    if (const int16_t status = Ask(Rect(row, column, row + 1, column + 1)); status != 0) return status;
    const auto* in = static_cast<const uint8_t*>(r_.inData);
    uint8_t value = in[0];
    if (Bitmap(r_)) value = (in[0] >> (7 - (r_.inRect.left & 7))) & 1 ? 0 : 0xFF;
    if (const int16_t status = Ask(DestinationRect(p)); status != 0) return status;
    Fill(p, value);
    return 0;
  }

  FilterRecord& r_;
  const OffsetSettings& s_;
  int64_t height_ = 0, width_ = 0, dx_ = 0, dy_ = 0;
};

// The tile after the current one across the filter rectangle, then down;
// empty at the end.
void NextTile(FilterRecord& record) {
  const Rect16& area = record.filterRect;
  const Rect16 done = record.outRect;
  const int32_t columns = TileColumns(record);
  Rect16 next{done.top, done.right, done.bottom, TileEnd(done.right, columns, area.right)};
  if (next.left >= area.right) {
    next.top = done.bottom;
    if (next.top < area.bottom) {
      next.left = area.left;
      next.bottom = TileEnd(next.top, kTileRows, area.bottom);
      next.right = TileEnd(next.left, columns, area.right);
    } else {
      next = {};
    }
  }
  record.outRect = next;
}

int16_t ContinueOffsetTile(FilterRecord& record) {
  if (IsEmpty(record.outRect)) return 0;
  if (const int16_t status = TileRenderer(record, OffsetFilterSettingsOf(record)).Render(); status != 0) return status;
  record.outLoPlane = int16_t(record.outLoPlane + 1);
  record.outHiPlane = record.outLoPlane;
  if (record.outLoPlane >= record.planes) {
    record.hostProc->updateFlag = 0;
    record.hostProc->updateRect = record.outRect;
    record.outLoPlane = record.outHiPlane = 0;
    NextTile(record);
  }
  record.inRect = {};
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  return 0;
}

void SetRadios(DialogWindow* window, uint8_t mode) {
  for (int32_t item = kFirstRadio; item <= kLastRadio; ++item) {
    Host().SetDialogItemValue(window, item, item - kFirstRadio == mode ? 1 : 0);
  }
}

void InitOffsetDialog(FilterRecord& record, DialogWindow* window) {
  const OffsetSettings& s = OffsetFilterSettingsOf(record);
  InitNumberField(window, kHorizontal, -30000, 30000, 1);
  InitNumberField(window, kVertical, -30000, 30000, 1);
  for (int32_t radio = kFirstRadio; radio <= kLastRadio; ++radio) Host().InitRadioButtonItem(window, radio);
  Host().InitCheckBoxItem(window, kPreviewItem);
  Host().InitGroupBoxItem(window, kGroup);
  Host().SetDialogItemValue(window, kHorizontal, s.horizontal);
  Host().SetDialogItemValue(window, kVertical, s.vertical);
  SetRadios(window, s.undefinedAreas);
  Host().SetDialogItemValue(window, kPreviewItem, s.preview);
  if (s.preview) record.hostProc->SetPreviewShown(1);
}

bool OffsetItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  OffsetSettings& s = OffsetFilterSettingsOf(record);
  if (item == kHorizontal || item == kVertical) {
    (item == kHorizontal ? s.horizontal : s.vertical) = int32_t(Host().GetDialogItemValue(window, item));
    SetUpFirstTile(record, true);
    return true;
  }
  if (item >= kFirstRadio && item <= kLastRadio) {
    s.undefinedAreas = uint8_t(item - kFirstRadio);
    SetRadios(window, s.undefinedAreas);
    SetUpFirstTile(record, true);
    return true;
  }
  if (item == kPreviewItem) {
    s.preview = uint8_t(Host().GetDialogItemValue(window, kPreviewItem) != 0);
    record.hostProc->SetPreviewShown(s.preview);
    return true;
  }
  return false;  // OK and Cancel are the host's
}

const DialogTable<FilterRecord> kOffsetEvents =
    DialogTable<FilterRecord>{}
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitOffsetDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(&OffsetItemHit)
        .On<TM_DIALOG_IDLE>([](FilterRecord& record, DialogWindow*, int32_t) {
          if (record.advanceState() == 0) ContinueOffsetTile(record);
          return true;
        });

int32_t OffsetFilterDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kOffsetEvents.Dispatch(window, item, code, extra);
}

int16_t OffsetFilterReadDescriptor(FilterRecord& record) {
  OffsetSettings& s = OffsetFilterSettingsOf(record);
  return ReadDescriptorFields(record, kOffsetFilterKeys, s.undefinedAreas, s.horizontal, s.vertical);
}

int16_t OffsetFilterWriteDescriptor(FilterRecord& record) {
  const OffsetSettings& s = OffsetFilterSettingsOf(record);
  return WriteDescriptorFields(record, kOffsetFilterKeys, s.undefinedAreas, s.horizontal, s.vertical);
}

int16_t OffsetFilterStart(FilterRecord& record) {
  SetUpFirstTile(record, false);
  if (const int16_t status = OffsetFilterReadDescriptor(record); status != 0) return status;
  OffsetSettings& s = OffsetFilterSettingsOf(record);
  if (s.showDialog) {
    s.showDialog = 0;
    const OffsetSettings before = s;
    if (RunFilterDialog(kOffsetFilterDialog, kOffsetFilterTitleString, &OffsetFilterDialogProc, &record) == 0) {
      // Abandoned values stay out of the block, so a later run without the dialog does not use them.
      OffsetFilterSettingsOf(record) = before;
      return kResultCancelled;
    }
    SaveFilterSettings(kOffsetFilterPiplId, kOffsetFilterVersion, &s, sizeof s);
  }
  return OffsetFilterWriteDescriptor(record);
}

int16_t OffsetFilterSetParameterBlock(FilterRecord& record, const intptr_t* data) {
  const uint8_t* block = ParameterBlockOf(record, data, 12);
  if (block == nullptr) return 0;
  OffsetSettings& s = OffsetFilterSettingsOf(record);
  int32_t words[3];
  std::memcpy(words, block, sizeof words);
  s.undefinedAreas = uint8_t(words[0]);
  s.horizontal = words[1];
  s.vertical = words[2];
  return OffsetFilterWriteDescriptor(record);
}

// Selector 29: the mode becomes an enumerated item, the distances stay integers.
int32_t TranslateOffsetItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                            uint32_t type) {
  constexpr uint32_t kModeItem = 35598, kModeValues[] = {35599, 35600, 35601};
  if (type != kTypeInteger ||
      (key != kOffsetFilterKeys[0].key && key != kOffsetFilterKeys[1].key && key != kOffsetFilterKeys[2].key)) {
    return kFilterDescriptorFailed;
  }
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  return key == kOffsetFilterKeys[0].key
             ? actions.PutEnumerated(writer, kModeItem, kModeValues[value == 1 || value == 2 ? value : 0])
             : actions.PutInteger(writer, key, value);
}

struct Offset {
  static constexpr int32_t kPiplId = kOffsetFilterPiplId;
  static constexpr int32_t kAboutString = 18077;
  using Settings = OffsetSettings;
  static constexpr int32_t kVersion = kOffsetFilterVersion;
  static void Defaults(Settings& s) { s = {1, kOffsetBackground, {}, 0, 0, 0, {}}; }
  static int16_t Start(FilterRecord& record) { return OffsetFilterStart(record); }
  static int16_t Continue(FilterRecord& record) { return ContinueOffsetTile(record); }
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    return OffsetFilterSetParameterBlock(record, data);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateOffsetItem);
  }
};
const bool kOffsetListed = ListFilter<Offset>();

}  // namespace
}  // namespace lm::pixelfx
