// "LM Brush Suite": computed and sampled brushes, their coverage masks and
// their records in pipes (sdk/services/brush_suite.h gives the layout).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/painting.h"
#include "host/render.h"
#include "sdk/services/brush_suite.h"

namespace lm {

// A brush: its record and its coverage (a host-owned channel; computed
// brushes make theirs on first request).
struct Brush {
  BrushInfo info{};
  Channel* mask = nullptr;
};

}  // namespace lm

namespace lm::host {
namespace {

constexpr int16_t kComputed = 1, kSampled = 2;  // record types
constexpr uint32_t kComputedBody = 14, kSampledHead = 34;

class Brushes {
 public:
  Brush* Add(std::unique_ptr<Brush> brush) {
    Brush* raw = brush.get();
    live_.emplace(raw, std::move(brush));
    return raw;
  }
  Brush* Find(const Brush* brush) const {
    auto it = live_.find(brush);
    return it == live_.end() ? nullptr : it->second.get();
  }
  void Dispose(Brush* brush) {
    Brush* live = Find(brush);
    if (live == nullptr) return;
    if (live->mask) CurrentHost().images().DisposeChannel(live->mask);
    live_.erase(brush);
  }
  void Clear() {
    while (!live_.empty()) Dispose(const_cast<Brush*>(live_.begin()->first));
  }
  size_t size() const { return live_.size(); }

 private:
  std::map<const Brush*, std::unique_ptr<Brush>> live_;
};

Brushes& Live() {
  static Brushes brushes;
  return brushes;
}

bool ValidComputed(const BrushInfo& info) {
  return info.diameter >= 0 && info.diameter <= 999 && info.hardness >= 0 && info.hardness <= 100 &&
         info.roundness >= 0 && info.roundness <= 100;
}

Channel* NewHostChannel(int32_t rows, int32_t columns) {
  Memory::OwnerScope host(CurrentHost().memory(), Memory::kHostOwner);
  return CurrentHost().images().NewChannel(rows, columns, 8);
}

// An ellipse of the diameter across and diameter x roundness down, turned
// by the angle; full inside the hardness, falling linearly to the edge;
// each pixel sampled 4 x 4.
Channel* RenderComputed(const BrushInfo& info) {
  const int32_t side = std::max<int32_t>(1, info.diameter);
  Channel* mask = NewHostChannel(side, side);
  if (mask == nullptr) return nullptr;
  const double a = side / 2.0, b = std::max(0.5, a * std::max<int16_t>(info.roundness, 1) / 100.0);
  const double angle = info.angle * M_PI / 180.0, c = std::cos(angle), s = std::sin(angle);
  const double hard = info.hardness / 100.0;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      double sum = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double dx = x + (sx + 0.5) / 4 - a, dy = y + (sy + 0.5) / 4 - a;
          const double u = (dx * c + dy * s) / a, v = (-dx * s + dy * c) / b;
          const double t = std::sqrt(u * u + v * v);
          sum += t <= hard ? 1.0 : t >= 1.0 ? 0.0 : (1.0 - t) / (1.0 - hard);
        }
      }
      if (const int v = int(std::lround(sum / 16 * 255)); v > 0) mask->Set(y, x, uint8_t(v));
    }
  }
  return mask;
}

int16_t NewComputedBrush(Brush** out, const BrushInfo* info) {
  if (out) *out = nullptr;
  if (out == nullptr || info == nullptr || !ValidComputed(*info)) return kBrushBadArgument;
  auto brush = std::make_unique<Brush>();
  brush->info = *info;
  brush->info.kind = 1;
  *out = Live().Add(std::move(brush));
  return 0;
}

int16_t NewSampledBrush(Brush** out, Channel* channel) {
  if (out) *out = nullptr;
  Channel* live = CurrentHost().images().FindChannel(channel);
  if (out == nullptr || live == nullptr || live->depth() != 8 || live->rows() > kMaxBrushSide ||
      live->columns() > kMaxBrushSide) {
    return kBrushBadArgument;
  }
  Channel* owned = NewHostChannel(live->rows(), live->columns());
  if (owned == nullptr) return int16_t(kResultOutOfMemory);
  owned->TakeTiles(*live);
  CurrentHost().images().DisposeChannel(live);
  auto brush = std::make_unique<Brush>();
  brush->info.kind = 0;
  brush->info.diameter = int16_t(std::max(owned->rows(), owned->columns()));
  brush->info.spacing = 25;
  brush->info.hardness = brush->info.roundness = 100;
  brush->info.antiAlias = 1;
  brush->mask = owned;
  *out = Live().Add(std::move(brush));
  return 0;
}

void DisposeBrush(Brush* brush) { Live().Dispose(brush); }

void GetBrushInfo(const Brush* brush, BrushInfo* info) {
  const Brush* live = Live().Find(brush);
  if (live && info) *info = live->info;
}

void SetBrushInfo(Brush* brush, BrushInfo info) {
  Brush* live = Live().Find(brush);
  if (live == nullptr) return;
  info.kind = live->info.kind;
  if (live->info.kind == 0) info.diameter = live->info.diameter;
  if (live->info.kind != 0 && !ValidComputed(info)) return;
  const bool shape =
      live->info.kind != 0 && (info.diameter != live->info.diameter || info.hardness != live->info.hardness ||
                               info.roundness != live->info.roundness || info.angle != live->info.angle);
  live->info = info;
  if (shape && live->mask) {
    CurrentHost().images().DisposeChannel(live->mask);
    live->mask = nullptr;
  }
}

Channel* GetBrushMask(Brush* brush) {
  Brush* live = Live().Find(brush);
  if (live == nullptr) return nullptr;
  if (live->mask == nullptr) live->mask = RenderComputed(live->info);
  return live->mask;
}

// Draws `mask` in black at `level`, centred in `rect`; a mask larger than the
// rectangle is scaled down to fit, each target pixel the mean of the mask
// pixels it covers.
int16_t DrawCoverage(void* target, const Channel& mask, const Rect16& rect, int32_t level) {
  const int32_t height = rect.bottom - rect.top, width = rect.right - rect.left;
  if (height <= 0 || width <= 0) return kBrushBadArgument;
  const int32_t rows = mask.rows(), columns = mask.columns();
  const double scale = std::min({1.0, double(height) / rows, double(width) / columns});
  const int32_t outRows = std::clamp<int32_t>(int32_t(std::lround(rows * scale)), 1, height);
  const int32_t outColumns = std::clamp<int32_t>(int32_t(std::lround(columns * scale)), 1, width);
  const int32_t opacity = std::clamp<int32_t>(level, 0, 255);
  std::vector<uint8_t> rgba(size_t(outRows) * size_t(outColumns) * 4, 0);
  for (int32_t y = 0; y < outRows; ++y) {
    const int32_t y0 = y * rows / outRows, y1 = std::max(y0 + 1, (y + 1) * rows / outRows);
    for (int32_t x = 0; x < outColumns; ++x) {
      const int32_t x0 = x * columns / outColumns, x1 = std::max(x0 + 1, (x + 1) * columns / outColumns);
      int64_t sum = 0;
      for (int32_t sy = y0; sy < y1; ++sy) {
        for (int32_t sx = x0; sx < x1; ++sx) sum += mask.Get(sy, sx);
      }
      const int64_t mean = sum / (int64_t(y1 - y0) * (x1 - x0));
      rgba[(size_t(y) * size_t(outColumns) + size_t(x)) * 4 + 3] = uint8_t((mean * opacity + 127) / 255);
    }
  }
  const int32_t top = rect.top + (height - outRows) / 2, left = rect.left + (width - outColumns) / 2;
  return int16_t(BlendPixelsOntoDC(target, top, left, outRows, outColumns, rgba.data()));
}

int16_t DrawBrush(void* target, Brush* brush, const Rect16* rect, int32_t level, int32_t) {
  Channel* mask = GetBrushMask(brush);
  if (mask == nullptr || rect == nullptr) return kBrushBadArgument;
  return DrawCoverage(target, *mask, *rect, level);
}

int16_t DrawComputedBrush(void* target, const BrushInfo* info, const Rect16* rect, int32_t level) {
  if (info == nullptr || rect == nullptr || !ValidComputed(*info)) return kBrushBadArgument;
  Channel* mask = RenderComputed(*info);
  if (mask == nullptr) return int16_t(kResultOutOfMemory);
  const int16_t status = DrawCoverage(target, *mask, *rect, level);
  CurrentHost().images().DisposeChannel(mask);
  return status;
}

int32_t GetBrushDataSize(const Brush* brush) {
  const Brush* live = Live().Find(brush);
  if (live == nullptr) return 0;
  if (live->info.kind != 0) return 6 + int32_t(kComputedBody);
  return 6 + int32_t(kSampledHead) + live->mask->rows() * live->mask->columns();
}

int16_t WriteBrush(OutputPipe* pipe, const Brush* brush) {
  const Brush* live = Live().Find(brush);
  if (live == nullptr || pipe == nullptr) return kBrushBadArgument;
  const HostProcs& procs = CurrentHost().procs();
  int16_t status = 0;
  auto word = [&](uint16_t v) {
    if (status == 0) status = procs.WritePipeShort(pipe, &v);
  };
  auto longWord = [&](uint32_t v) {
    if (status == 0) status = procs.WritePipeLong(pipe, &v);
  };
  auto bytes = [&](const void* data, uint32_t count) {
    if (status == 0) status = procs.WritePipeBytes(pipe, data, count);
  };
  const BrushInfo& info = live->info;
  const uint32_t size = uint32_t(GetBrushDataSize(brush)) - 6;
  word(uint16_t(info.kind != 0 ? kComputed : kSampled));
  longWord(size);
  longWord(0);
  word(uint16_t(info.spacing));
  if (info.kind != 0) {
    for (int16_t v : {info.diameter, info.roundness, info.angle, info.hardness}) word(uint16_t(v));
    return status;
  }
  const uint8_t antiAlias = info.antiAlias ? 1 : 0, compression = 0;
  bytes(&antiAlias, 1);
  const int32_t rows = live->mask->rows(), columns = live->mask->columns();
  for (int32_t v : {0, 0, rows, columns}) word(uint16_t(v));
  for (int32_t v : {0, 0, rows, columns}) longWord(uint32_t(v));
  word(8);
  bytes(&compression, 1);
  std::vector<uint8_t> row(static_cast<size_t>(columns), 0);
  for (int32_t y = 0; y < rows && status == 0; ++y) {
    live->mask->ReadSegment(y, 0, columns, row.data(), 1);
    bytes(row.data(), uint32_t(columns));
  }
  return status;
}

int16_t ReadBrush(InputPipe* pipe, Brush** out) {
  if (out) *out = nullptr;
  if (pipe == nullptr || out == nullptr) return kBrushBadArgument;
  const HostProcs& procs = CurrentHost().procs();
  int16_t status = 0;
  auto word = [&]() -> int16_t {
    uint16_t v = 0;
    if (status == 0) status = procs.ReadPipeShort(pipe, &v);
    return int16_t(v);
  };
  auto longWord = [&]() -> uint32_t {
    uint32_t v = 0;
    if (status == 0) status = procs.ReadPipeLong(pipe, &v);
    return v;
  };
  auto byte = [&]() -> uint8_t {
    uint8_t v = 0;
    if (status == 0) status = procs.ReadPipeBytes(pipe, &v, 1);
    return v;
  };
  const int16_t type = word();
  const uint32_t size = longWord();
  longWord();  // reserved
  BrushInfo info{};
  info.spacing = word();
  if (status != 0) return status;
  if (type == kComputed) {
    if (size != kComputedBody) return kBrushBadRecord;
    info.diameter = word();
    info.roundness = word();
    info.angle = word();
    info.hardness = word();
    if (status != 0) return status;
    return NewComputedBrush(out, &info) == 0 ? 0 : kBrushBadRecord;
  }
  if (type != kSampled || size < kSampledHead) return kBrushBadRecord;
  info.antiAlias = byte();
  int16_t shortBounds[4];
  for (int16_t& v : shortBounds) v = word();
  int32_t bounds[4];
  for (int32_t& v : bounds) v = int32_t(longWord());
  const int16_t depth = word();
  const uint8_t compression = byte();
  if (status != 0) return status;
  const int64_t rows = int64_t(bounds[2]) - bounds[0], columns = int64_t(bounds[3]) - bounds[1];
  // The record must hold exactly the rows it says, uncompressed 8-bit ones.
  if (depth != 8 || compression != 0 || rows < 1 || columns < 1 || rows > kMaxBrushSide || columns > kMaxBrushSide ||
      int64_t(size) != kSampledHead + rows * columns) {
    return kBrushBadRecord;
  }
  Channel* mask = NewHostChannel(int32_t(rows), int32_t(columns));
  if (mask == nullptr) return int16_t(kResultOutOfMemory);
  std::vector<uint8_t> row(static_cast<size_t>(columns), 0);
  for (int32_t y = 0; y < rows && status == 0; ++y) {
    status = procs.ReadPipeBytes(pipe, row.data(), uint32_t(columns));
    if (status == 0) mask->WriteSegment(y, 0, int32_t(columns), row.data(), 1);
  }
  if (status != 0) {
    CurrentHost().images().DisposeChannel(mask);
    return status;
  }
  const int16_t made = NewSampledBrush(out, mask);
  if (made != 0) {
    CurrentHost().images().DisposeChannel(mask);
    return made;
  }
  Brush* brush = *out;
  brush->info.spacing = info.spacing;
  brush->info.antiAlias = info.antiAlias;
  return 0;
}

BrushSuite gSuite{&NewComputedBrush,  &NewSampledBrush, &DisposeBrush, &GetBrushInfo, &SetBrushInfo,    &DrawBrush,
                  &DrawComputedBrush, &GetBrushMask,    &WriteBrush,   &ReadBrush,    &GetBrushDataSize};

}  // namespace

std::optional<PaintBrush> PaintBrushOf(Brush* brush) {
  Channel* mask = GetBrushMask(brush);
  if (mask == nullptr) return std::nullopt;
  const BrushInfo& info = Live().Find(brush)->info;
  PaintBrush out;
  out.rows = int16_t(mask->rows());
  out.columns = int16_t(mask->columns());
  out.mask.resize(size_t(out.rows) * size_t(out.columns));
  for (int16_t y = 0; y < out.rows; ++y) {
    for (int16_t x = 0; x < out.columns; ++x) out.mask[size_t(y) * size_t(out.columns) + size_t(x)] = mask->Get(y, x);
  }
  out.hotspot = {int16_t(out.rows / 2), int16_t(out.columns / 2)};
  // Spacing is a share of the diameter; off, a dab lands at every pointer position.
  out.spacing = std::max<int32_t>(1, int32_t(info.diameter) * info.spacing / 100);
  return out;
}

void PublishBrushSuite(Host& host) {
  host.broker().PublishHostSuite(kBrushSuiteName, 1, &gSuite, sizeof(gSuite) / sizeof(void*));
}

void DisposeBrushes() { Live().Clear(); }
size_t LiveBrushCount() { return Live().size(); }

}  // namespace lm::host
