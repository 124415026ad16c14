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

// Grows a delivery buffer without clearing it: every delivery writes each byte
// it hands out, and a buffer kept across deliveries saves an allocation each.
void Reserve(std::vector<uint8_t>& bytes, size_t size) {
  if (bytes.size() < size) bytes.resize(size);
}

// Columns [left, right) of `row` of `n` planes, `n` bytes a pixel.
void ReadInterleaved(Channel* const* planes, int32_t n, int32_t row, int32_t left, int32_t right, uint8_t* out) {
  if (n == 1) {
    planes[0]->ReadSegment(row, left, right, out, 1);
    return;
  }
  for (int32_t c = left; c < right;) {
    // Planes of one image share their tiling, so one tile edge ends every run.
    const Channel::ConstRun r0 = planes[0]->RunAt(row, c);
    const int32_t end = std::min(right, r0.end);
    const int32_t count = end - c;
    const Channel::ConstRun r1 = n == 3 ? planes[1]->RunAt(row, c) : Channel::ConstRun{};
    const Channel::ConstRun r2 = n == 3 ? planes[2]->RunAt(row, c) : Channel::ConstRun{};
    if (n == 3 && r0.data && r1.data && r2.data) {
      for (int32_t i = 0; i < count; ++i) {
        out[3 * i] = r0.data[i];
        out[3 * i + 1] = r1.data[i];
        out[3 * i + 2] = r2.data[i];
      }
    } else {
      for (int32_t k = 0; k < n; ++k) planes[k]->ReadSegment(row, c, end, out + k, n);
    }
    out += intptr_t(count) * n;
    c = end;
  }
}

void WriteInterleaved(Channel* const* planes, int32_t n, int32_t row, int32_t left, int32_t right, const uint8_t* in) {
  if (n == 1) {
    planes[0]->WriteSegment(row, left, right, in, 1);
    return;
  }
  for (int32_t c = left; c < right;) {
    int32_t end = right;
    uint8_t* d0 = planes[0]->WritableRunAt(row, c, &end);
    end = std::min(right, end);
    const int32_t count = end - c;
    if (n == 3) {
      int32_t unused;
      uint8_t* d1 = planes[1]->WritableRunAt(row, c, &unused);
      uint8_t* d2 = planes[2]->WritableRunAt(row, c, &unused);
      for (int32_t i = 0; i < count; ++i) {
        d0[i] = in[3 * i];
        d1[i] = in[3 * i + 1];
        d2[i] = in[3 * i + 2];
      }
    } else {
      for (int32_t k = 0; k < n; ++k) planes[k]->WriteSegment(row, c, end, in + k, n);
    }
    in += intptr_t(count) * n;
    c = end;
  }
}

std::string RectText(const Rect16& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
         std::to_string(r.right) + ")";
}

}  // namespace

bool FilterRun::ClipPlanes(int16_t& lo, int16_t& hi) const {
  if (lo >= planes_) return false;
  hi = std::min<int16_t>(hi, int16_t(planes_ - 1));
  return true;
}

void FilterRun::ReadRect(Channel* const* channels, int32_t n, const Rect16& rect, int16_t padding, uint8_t* out,
                         int32_t rowBytes) const {
  const int32_t rows = channels[0]->rows(), columns = channels[0]->columns();
  const bool replicate = padding == kFilterPadReplicate;
  const uint8_t fill = uint8_t(padding < 0 ? 0 : padding);
  const int32_t width = rect.right - rect.left;
  const int32_t a = std::clamp<int32_t>(rect.left, 0, columns), b = std::clamp<int32_t>(rect.right, 0, columns);
  for (int32_t r = rect.top; r < rect.bottom; ++r) {
    uint8_t* line = out + intptr_t(r - rect.top) * rowBytes;
    const bool rowInside = r >= 0 && r < rows;
    const int32_t sourceRow = std::clamp(r, 0, rows - 1);
    if (bitmap_) {
      const int32_t first = FirstBit(rect.left);
      std::memset(line, 0, size_t(rowBytes));
      for (int32_t c = rect.left; c < rect.right; ++c) {
        const bool inside = rowInside && c >= 0 && c < columns;
        const uint8_t bit =
            inside || replicate ? channels[0]->Get(sourceRow, std::clamp(c, 0, columns - 1)) : fill >= 128;
        const int32_t at = first + (c - rect.left);
        if (bit) line[at / 8] = uint8_t(line[at / 8] | (0x80 >> (at % 8)));
      }
      continue;
    }
    if (!rowInside && !replicate) {
      std::memset(line, fill, size_t(width) * size_t(n));
      continue;
    }
    if (a < b) ReadInterleaved(channels, n, sourceRow, a, b, line + intptr_t(a - rect.left) * n);
    // Columns past the image's sides take the edge pixel or the padding value.
    for (int32_t k = 0; k < n; ++k) {
      const uint8_t leftValue = replicate ? channels[k]->Get(sourceRow, 0) : fill;
      const uint8_t rightValue = replicate ? channels[k]->Get(sourceRow, columns - 1) : fill;
      for (int32_t c = rect.left; c < std::min<int32_t>(0, rect.right); ++c)
        line[intptr_t(c - rect.left) * n + k] = leftValue;
      for (int32_t c = std::max<int32_t>(columns, rect.left); c < rect.right; ++c)
        line[intptr_t(c - rect.left) * n + k] = rightValue;
    }
  }
}

bool FilterRun::DeliverIn(Delivered& in) {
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
      Fault("the filter asked for input " + RectText(rect) + ", more than " + std::to_string(m) +
            " pixels past the image");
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
  Reserve(in.bytes, size_t(rowBytes) * size_t(rect.bottom - rect.top));
  ReadRect(source_.data() + lo, n, rect, padding, in.bytes.data(), rowBytes);
  record_.inData = in.bytes.data();
  record_.inRowBytes = rowBytes;
  record_.inColumnBytes = n;
  record_.inPlaneBytes = 1;
  return true;
}

bool FilterRun::DeliverOut(Delivered& out, Rect16& recordRect, Channel* const* channels, bool fromMask) {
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
  Reserve(out.bytes, size_t(rowBytes) * size_t(rect.bottom - rect.top));
  if (fromMask) {
    const bool wasBitmap = bitmap_;
    bitmap_ = false;
    ReadRect(channels, 1, rect, kFilterPadNone, out.bytes.data(), rowBytes);
    bitmap_ = wasBitmap;
  } else {
    ReadDestination(lo, n, rect, out.bytes.data(), rowBytes);
  }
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

void FilterRun::ReadDestination(int16_t lo, int32_t n, const Rect16& rect, uint8_t* out, int32_t rowBytes) {
  const Channel& shape = *source_[0];
  if (bitmap_) {
    // Packed rows do not split at tile edges; the tiles are copied first.
    for (int32_t row = rect.top / kTileSize * kTileSize; row < rect.bottom; row += kTileSize)
      for (int32_t column = rect.left / kTileSize * kTileSize; column < rect.right; column += kTileSize)
        for (int32_t k = 0; k < n; ++k) ReachTile(size_t(lo + k), shape.TileAt(row, column), false);
    ReadRect(destination_.data() + lo, n, rect, kFilterPadNone, out, rowBytes);
    return;
  }
  std::vector<Channel*> from(static_cast<size_t>(n));
  for (int32_t row = rect.top / kTileSize * kTileSize; row < rect.bottom; row += kTileSize) {
    for (int32_t column = rect.left / kTileSize * kTileSize; column < rect.right; column += kTileSize) {
      const int32_t tile = shape.TileAt(row, column);
      const Rect32 whole = shape.TileRect(tile);
      const Rect16 part =
          Intersect(rect, Rect16{int16_t(whole.top), int16_t(whole.left), int16_t(whole.bottom), int16_t(whole.right)});
      // A full tile the filter writes whole needs no copy: the filter gets the
      // source's pixels and its output becomes the tile.
      const bool overwritten = part.top == whole.top && part.left == whole.left && part.bottom == whole.bottom &&
                               part.right == whole.right && whole.bottom - whole.top == kTileSize &&
                               whole.right - whole.left == kTileSize;
      for (int32_t k = 0; k < n; ++k) {
        const size_t plane = size_t(lo + k);
        from[size_t(k)] = reached_[plane][size_t(tile - 1)] ? destination_[plane] : source_[plane];
        ReachTile(plane, tile, overwritten);
      }
      uint8_t* at = out + intptr_t(part.top - rect.top) * rowBytes + intptr_t(part.left - rect.left) * n;
      ReadRect(from.data(), n, part, kFilterPadNone, at, rowBytes);
    }
  }
}

void FilterRun::WriteBack() {
  if (!out_.pending) return;
  out_.pending = false;
  const Rect16& rect = out_.rect;
  const int32_t n = out_.hi - out_.lo + 1;
  const int32_t rowBytes = RowBytesFor(rect, n, bitmap_);
  Channel* const* channels = destination_.data() + out_.lo;
  for (int32_t r = rect.top; r < rect.bottom; ++r) {
    const uint8_t* line = out_.bytes.data() + intptr_t(r - rect.top) * rowBytes;
    if (!bitmap_) {
      WriteInterleaved(channels, n, r, rect.left, rect.right, line);
      continue;
    }
    const int32_t first = FirstBit(rect.left);
    for (int32_t c = rect.left; c < rect.right; ++c) {
      const int32_t at = first + (c - rect.left);
      channels[0]->Set(r, c, (line[at / 8] >> (7 - at % 8)) & 1);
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
