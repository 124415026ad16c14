// Texture inks as kit patterns: the texture tool gives a picture of one
// tile, which the host draws into an off-screen buffer; its pixels go to
// the kit as pattern 9, repeated from the object's top left corner.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "attributes.h"
#include "checks.h"
#include "fills.h"
#include "insofilt.h"
#include "sdk/fourcc.h"
#include "shape_gate.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

using namespace filterkit;

constexpr int32_t kRenderTexture = 230;
constexpr int16_t kTexturePattern = 9;
constexpr int16_t kPatternPrecision = -24;  // three bytes a cell: red, green, blue

// One drawn tile: its pixels (top row first, packed) and the frame it
// covers in points. An empty tile is one that could not be drawn.
struct Tile {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  Fixed frameHeight = 0, frameWidth = 0;
};

std::map<InkRef, Tile>& Tiles() {
  static std::map<InkRef, Tile> tiles;
  return tiles;
}

// The texture ink whose tile the kit holds as its pattern now: objects
// sharing it only select the pattern again.
InkRef& PatternInk() {
  static InkRef ink = kNoInk;
  return ink;
}

// The buffer's pixels as packed red, green, blue rows, top row first.
bool CopyPixels(Offscreen* buffer, Tile& tile) {
  OffscreenPixMap* map = Host().GetOffscreenPixMap(buffer);
  if (map == nullptr) return false;
  const int32_t width = Host().GetPixMapWidth(map), height = Host().GetPixMapHeight(map);
  const int32_t rowBytes = Host().GetPixMapRowBytes(map), depth = Host().GetPixMapDepth(map);
  const uint8_t* base = Host().GetPixMapBaseAddress(map);
  const int32_t step = depth / 8;
  if (base == nullptr || width <= 0 || height <= 0 || step < 3 || int64_t(rowBytes) < int64_t(width) * step)
    return false;
  tile.width = width;
  tile.height = height;
  tile.rgb.resize(size_t(width) * size_t(height) * 3);
  uint8_t* out = tile.rgb.data();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = base + size_t(y) * size_t(rowBytes);
    for (int32_t x = 0; x < width; ++x, in += step, out += 3) {
      // Blue, green, red in the buffer.
      out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
  }
  return true;
}

// Has the host draw the picture into a buffer of its frame's size (at most
// kLargestTileSide pixels a side) and keeps the pixels.
bool DrawTile(const void* picture, Tile& tile) {
  FixedRect frame{};
  if (Host().GetPictureFrame(picture, &frame) != 0) return false;
  frame = {0, 0, Fixed((int64_t(frame.bottom) - frame.top) & ~0xFFFF),
           Fixed((int64_t(frame.right) - frame.left) & ~0xFFFF)};
  const int32_t width = frame.right >> 16, height = frame.bottom >> 16;
  EXPORT_CHECK(width > 0, "width > 0");
  EXPORT_CHECK(height > 0, "height > 0");
  if (width <= 0 || height <= 0) return false;
  tile.frameHeight = frame.bottom;
  tile.frameWidth = frame.right;
  // A larger tile is sampled down as the host draws it, so its buffer and
  // the pattern stay bounded; the pattern still covers the whole frame.
  const double scale = std::min(1.0, double(kLargestTileSide) / double(std::max(width, height)));
  const auto side = [scale](int32_t n) { return std::max<int32_t>(1, int32_t(std::lround(n * scale))); };
  const FixedRect drawn{0, 0, side(height) << 16, side(width) << 16};

  Offscreen* buffer = nullptr;
  // The host draws into buffers of four bytes a pixel.
  if (Host().NewOffscreen(&drawn, &buffer, 0, 32) != 0 || buffer == nullptr) return false;
  bool copied = false;
  if (Host().BeginOffscreenDrawing(buffer, 1) == 0) {
    // The tile is the host's own drawing, not the export's, and the
    // object's drawing state is the same afterwards.
    struct Job {
      const void* picture;
      const FixedRect* frame;
      int32_t status;
    } job{picture, &drawn, -1};
    ShapeGate::DrawAsHost(
        [](void* data) {
          // The drawing callback's data is the job above.
          auto& j = *static_cast<Job*>(data);
          const int32_t state = Host().SaveDrawingState();
          j.status = Host().DrawPicture(j.picture, j.frame, 0);
          Host().RestoreDrawingState(state);
        },
        &job);
    const int32_t drawnStatus = job.status;
    Host().EndOffscreenDrawing(buffer);
    copied = drawnStatus == 0 && CopyPixels(buffer, tile);
  }
  Host().DisposeOffscreen(buffer);
  return copied;
}

Tile RenderTile(int16_t tool, InkRef ink) {
  struct {
    const void* data;
    MemBlock picture;
  } request{ink != kNoInk ? Host().GetInkData(ink) : nullptr, nullptr};
  Host().SendToolMessage(tool, 0, kRenderTexture, &request);
  Tile tile;
  if (request.picture == nullptr) return tile;
  if (!DrawTile(request.picture, tile)) tile = Tile{};
  Host().FreeMemBlock(request.picture);
  return tile;
}

void SendPattern(const Tile& tile) {
  const ExportTable& t = KitTable();
  t.CColourSelectionMode(KitHandle(), 1);
  t.CPatternRepresentation(KitHandle(), kTexturePattern, tile.width, tile.height, kPatternPrecision, tile.rgb.data());
  t.CColourSelectionMode(KitHandle(), 0);
  const KitCell size[4] = {MakeCell(0), MakeCell(RoundCoordinate(tile.frameHeight)),
                           MakeCell(RoundCoordinate(tile.frameWidth)), MakeCell(0)};
  t.CPatternSize(KitHandle(), size);
  t.CPatternIndex(KitHandle(), kTexturePattern);
  SetColourSelectionMode(int16_t(gColorMode));
}

}  // namespace

void ClearTextureTiles() {
  Tiles().clear();
  ForgetTexturePattern();
}

void ForgetTexturePattern() { PatternInk() = kNoInk; }

int32_t WriteTextureFill(int32_t verb) {
  const InkSource source = InkOfVerb(verb);
  // One drawing per texture ink and export, however many objects use it;
  // the texture tool is looked for only when a tile is to be drawn (a tile
  // kept from this export means it was there).
  auto found = Tiles().find(source.ink);
  if (found == Tiles().end()) {
    const int16_t tool = Host().FindToolByCode(FourCC("TXUR"));
    if (tool == -1) return 0;
    found = Tiles().emplace(source.ink, RenderTile(tool, source.ink)).first;
    // Said once per ink: the fill of last resort stands in for it.
    if (found->second.rgb.empty()) EXPORT_REPORT("the texture's tile could not be drawn");
  }
  if (found->second.rgb.empty()) return 0;
  if (PatternInk() != source.ink) {
    SendPattern(found->second);
    PatternInk() = source.ink;
  }
  SetInteriorStyle(kInteriorPattern);
  SetFillReferencePoint(gObjectBounds.left, gObjectBounds.top);
  return 1;
}

}  // namespace lm::exporter
