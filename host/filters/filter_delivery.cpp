// advanceState: the rectangles and planes the record asks for, copied out of
// the image's planes into buffers of exactly their size (padded or clipped as
// sdk/filter_records.h says), and the output buffer written back into the
// run's destination planes before the next delivery.
#include <algorithm>
#include <cstring>

#include "filter_run.h"
#include "host/image_channel.h"

namespace lm::host {
namespace {

bool Empty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

Rect16 Intersect(const Rect16& a, const Rect16& b) {
  Rect16 r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
  return Empty(r) ? Rect16{} : r;
}

// The bit of the first column within the first byte of a packed row.
int32_t FirstBit(int32_t left) { return ((left % 8) + 8) % 8; }

int32_t RowBytesFor(const Rect16& rect, int32_t planes, bool bitmap) {
  const int32_t width = rect.right - rect.left;
  return bitmap ? (FirstBit(rect.left) + width + 7) / 8 : width * planes;
}

std::string Text(const Rect16& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
         std::to_string(r.right) + ")";
}

}  // namespace

bool FilterRun::ClipPlanes(int16_t& lo, int16_t& hi) const {
  if (lo >= planes_) return false;
  hi = std::min<int16_t>(hi, int16_t(planes_ - 1));
  return true;
}

void FilterRun::ReadRect(Channel* channel, const Rect16& rect, int16_t padding, uint8_t* out, int32_t rowBytes,
                         int32_t step) const {
  const int32_t rows = channel->rows(), columns = channel->columns();
  const bool replicate = padding == kFilterPadReplicate;
  const uint8_t fill = uint8_t(padding < 0 ? 0 : padding);
  for (int32_t r = rect.top; r < rect.bottom; ++r) {
    uint8_t* line = out + intptr_t(r - rect.top) * rowBytes;
    const bool rowInside = r >= 0 && r < rows;
    const int32_t sourceRow = std::clamp(r, 0, rows - 1);
    if (bitmap_) {
      const int32_t first = FirstBit(rect.left);
      for (int32_t c = rect.left; c < rect.right; ++c) {
        const bool inside = rowInside && c >= 0 && c < columns;
        const uint8_t bit = inside || replicate ? channel->Get(sourceRow, std::clamp(c, 0, columns - 1)) : fill >= 128;
        const int32_t at = first + (c - rect.left);
        if (bit) line[at / 8] = uint8_t(line[at / 8] | (0x80 >> (at % 8)));
      }
      continue;
    }
    if (!rowInside && !replicate) {
      for (int32_t c = 0; c < rect.right - rect.left; ++c) line[intptr_t(c) * step] = fill;
      continue;
    }
    const int32_t a = std::clamp<int32_t>(rect.left, 0, columns), b = std::clamp<int32_t>(rect.right, 0, columns);
    if (a < b) channel->ReadSegment(sourceRow, a, b, line + intptr_t(a - rect.left) * step, step);
    const uint8_t leftValue = replicate ? channel->Get(sourceRow, 0) : fill;
    const uint8_t rightValue = replicate ? channel->Get(sourceRow, columns - 1) : fill;
    for (int32_t c = rect.left; c < std::min<int32_t>(0, rect.right); ++c)
      line[intptr_t(c - rect.left) * step] = leftValue;
    for (int32_t c = std::max<int32_t>(columns, rect.left); c < rect.right; ++c) {
      line[intptr_t(c - rect.left) * step] = rightValue;
    }
  }
}

bool FilterRun::DeliverIn(Delivered& in) {
  in.bytes.clear();
  Rect16 rect = record_.inRect;
  int16_t lo = record_.inLoPlane, hi = record_.inHiPlane;
  const Rect16 image{0, 0, int16_t(image_.height), int16_t(image_.width)};
  if (!Empty(rect) && (lo < 0 || hi < lo)) {
    Fault("the filter asked for input planes " + std::to_string(lo) + " to " + std::to_string(hi));
    return false;
  }
  if (Empty(rect) || !ClipPlanes(lo, hi)) rect = {};
  const int16_t padding = record_.inputPadding;
  const bool padded = padding == kFilterPadReplicate || (padding >= 0 && padding <= 255);
  if (!Empty(rect) && padded) {
    const int32_t m = kFilterMaxPadding;
    if (rect.top < -m || rect.left < -m || rect.bottom > image.bottom + m || rect.right > image.right + m) {
      Fault("the filter asked for input " + Text(rect) + ", more than " + std::to_string(m) + " pixels past the image");
      return false;
    }
  } else {
    rect = Intersect(rect, image);
  }
  record_.inRect = rect;
  in.rect = rect;
  in.lo = lo;
  in.hi = Empty(rect) ? int16_t(lo - 1) : hi;
  if (Empty(rect)) {
    record_.inData = nullptr;
    record_.inRowBytes = 0;
    return true;
  }
  record_.inLoPlane = lo;
  record_.inHiPlane = hi;
  const int32_t n = hi - lo + 1;
  const int32_t rowBytes = RowBytesFor(rect, n, bitmap_);
  in.bytes.assign(size_t(rowBytes) * size_t(rect.bottom - rect.top), 0);
  for (int32_t k = 0; k < n; ++k) ReadRect(source_[size_t(lo + k)], rect, padding, in.bytes.data() + k, rowBytes, n);
  record_.inData = in.bytes.data();
  record_.inRowBytes = rowBytes;
  record_.inColumnBytes = n;
  record_.inPlaneBytes = 1;
  return true;
}

bool FilterRun::DeliverOut(Delivered& out, Rect16& recordRect, Channel* const* channels, bool fromMask) {
  out.bytes.clear();
  out.pending = false;
  const Rect16 image{0, 0, int16_t(image_.height), int16_t(image_.width)};
  Rect16 rect = Intersect(recordRect, image);
  int16_t lo = 0, hi = 0;
  if (!fromMask) {
    lo = record_.outLoPlane;
    hi = record_.outHiPlane;
    if (!Empty(rect) && (lo < 0 || hi < lo)) {
      Fault("the filter asked for output planes " + std::to_string(lo) + " to " + std::to_string(hi));
      return false;
    }
    if (!Empty(rect) && !ClipPlanes(lo, hi)) rect = {};
  } else if (channels[0] == nullptr) {
    rect = {};
  }
  recordRect = rect;
  out.rect = rect;
  out.lo = lo;
  out.hi = Empty(rect) ? int16_t(lo - 1) : hi;
  void*& data = fromMask ? record_.maskData : record_.outData;
  int32_t& rowBytesField = fromMask ? record_.maskRowBytes : record_.outRowBytes;
  if (Empty(rect)) {
    data = nullptr;
    rowBytesField = 0;
    return true;
  }
  const int32_t n = hi - lo + 1;
  const bool bits = bitmap_ && !fromMask;
  const int32_t rowBytes = RowBytesFor(rect, n, bits);
  out.bytes.assign(size_t(rowBytes) * size_t(rect.bottom - rect.top), 0);
  const bool wasBitmap = bitmap_;
  bitmap_ = bits;
  for (int32_t k = 0; k < n; ++k) ReadRect(channels[lo + k], rect, kFilterPadNone, out.bytes.data() + k, rowBytes, n);
  bitmap_ = wasBitmap;
  data = out.bytes.data();
  rowBytesField = rowBytes;
  if (!fromMask) {
    record_.outLoPlane = lo;
    record_.outHiPlane = hi;
    record_.outColumnBytes = n;
    record_.outPlaneBytes = 1;
    out.pending = true;
  }
  return true;
}

void FilterRun::WriteBack() {
  if (!out_.pending) return;
  out_.pending = false;
  const Rect16& rect = out_.rect;
  const int32_t n = out_.hi - out_.lo + 1;
  const int32_t rowBytes = RowBytesFor(rect, n, bitmap_);
  for (int32_t k = 0; k < n; ++k) {
    Channel* channel = destination_[size_t(out_.lo + k)];
    for (int32_t r = rect.top; r < rect.bottom; ++r) {
      const uint8_t* line = out_.bytes.data() + intptr_t(r - rect.top) * rowBytes;
      if (!bitmap_) {
        channel->WriteSegment(r, rect.left, rect.right, line + k, n);
        continue;
      }
      const int32_t first = FirstBit(rect.left);
      for (int32_t c = rect.left; c < rect.right; ++c) {
        const int32_t at = first + (c - rect.left);
        channel->Set(r, c, (line[at / 8] >> (7 - at % 8)) & 1);
      }
    }
  }
}

int16_t FilterRun::AdvanceState() {
  WriteBack();
  if (!DeliverIn(in_)) return kFilterBadParameters;
  if (!DeliverOut(out_, record_.outRect, destination_.data(), false)) return kFilterBadParameters;
  Channel* mask[1] = {options_.mask};
  if (!DeliverOut(mask_, record_.maskRect, mask, true)) return kFilterBadParameters;
  result_.deliveries.push_back({record_.inRect, record_.outRect, record_.maskRect, in_.lo, in_.hi, out_.lo, out_.hi});
  return 0;
}

}  // namespace lm::host
