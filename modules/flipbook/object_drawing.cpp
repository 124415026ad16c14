#include "object_drawing.h"

#include <cmath>
#include <memory>
#include <vector>

#include "flipbook_ids.h"
#include "gif_playing.h"
#include "linked_frame_pixels.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_globals.h"
#include "sdk/host_procs.h"
#include "sdk/image_records.h"
#include "shell/module_globals.h"
#include "stored_gif_frames.h"

namespace lm::flipbook {
namespace {

// The host's plain (outline) drawing mode.
constexpr int32_t kPlainDrawMode = 10;

DrawPortProcs* Port() {
  HostContext* context = ModuleHostGlobals ? ModuleHostGlobals->hostContext : nullptr;
  return context ? context->drawPort : nullptr;
}

bool PlainState() {
  HostContext* context = ModuleHostGlobals ? ModuleHostGlobals->hostContext : nullptr;
  return context && context->drawState && context->drawState->mode == kPlainDrawMode;
}

void Outline(const FixedRect& frame) {
  DrawPortProcs* port = Port();
  if (port == nullptr) return;
  port->SetPortPen(kInkSolid, &ModuleHostGlobals->defaultColor, nullptr);
  port->SetPenSize(kFixedOne, kFixedOne);
  port->DrawRect(kVerbFrame, &frame);
}

ColorRecord Rgb(uint16_t red, uint16_t green, uint16_t blue) {
  return ColorRecord{0, {}, 65535, {red, green, blue, 0}, FourCC("rgb ")};
}

// An export draws an object's frames one after the other: frame n + 1 is
// composed on from frame n, not again from frame 1 (which made a long GIF
// cost the square of its frames). It holds for the same object's block at
// the same place and size only, and is let go at the last frame, at any
// other frame asked, when the object is disposed of and when the module
// quits.
struct Continuation {
  ObjectRef object = kNoObject;
  uint32_t frame = 0;  // composed last
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  AnimatedGifData data{std::span<uint8_t>()};
  std::unique_ptr<FrameComposer> composer;
};
std::unique_ptr<Continuation> gContinuation;
// A larger canvas is not held between draws; its GIF has few frames (their
// pixels are bounded when it is placed).
constexpr uint64_t kLargestKeptCanvas = uint64_t(1) << 22;

bool Continues(ObjectRef object, const AnimatedGifData& data, std::span<uint8_t> block) {
  const Continuation* c = gContinuation.get();
  return c != nullptr && c->object == object && c->bytes == block.data() && c->size == block.size() &&
         data.CurrentFrame() == c->frame + 1 && c->data.FrameCount() == data.FrameCount() &&
         c->data.Width() == data.Width() && c->data.Height() == data.Height();
}

}  // namespace

void ForgetContinuedFrames(ObjectRef object) {
  if (gContinuation != nullptr && (object == kNoObject || gContinuation->object == object)) gContinuation.reset();
}

void DrawPlaceholder(const FixedRect& area) {
  DrawPortProcs* port = Port();
  const Fixed width = area.right - area.left, height = area.bottom - area.top;
  if (port == nullptr || width <= 0 || height <= 0) return;
  const ColorRecord frame = Rgb(35466, 21331, 6168), sky = Rgb(61166, 34438, 51914), sun = Rgb(59367, 16448, 16705);
  port->SetPenSize(kFixedOne, kFixedOne);
  port->SetPortPen(kInkSolid, &frame, nullptr);
  port->SetPortFill(kInkSolid, &sky, nullptr);
  port->DrawRoundRect(kVerbFillFrame, &area, DoubleToFixed(15.125), DoubleToFixed(15.125));
  // A hill across the lower half.
  const FixedPoint hill[] = {{area.bottom, area.left},
                             {area.top + height / 2, area.left + width / 3},
                             {area.top + height * 3 / 4, area.left + width * 2 / 3},
                             {area.bottom, area.right}};
  port->SetPortFill(kInkSolid, &frame, nullptr);
  port->DrawPolygon(kVerbFill, hill, 4);
  const FixedRect disc{area.top + height / 4, area.left + width / 4, area.bottom - height / 4, area.right - width / 4};
  port->SetPortFill(kInkSolid, &sun, nullptr);
  port->DrawOval(kVerbFill, &disc);
  // Three short strokes of a film's edge near the bottom.
  for (int i = 1; i <= 3; ++i) {
    const Fixed h = area.left + width * i / 4, v = area.bottom - height / 10;
    const FixedPoint from{v, h - width / 16}, to{v, h + width / 16};
    port->DrawLine(&from, &to);
  }
}

void DrawPicture(ObjectRef object, const FramePicture& picture) {
  FixedRect frame{};
  DrawPortProcs* port = Port();
  if (port == nullptr || Host().GetObjectFrame(object, &frame) != 0 || picture.width == 0 || picture.height == 0)
    return;
  // One pixel of the drawn map is one point of the object's rectangle.
  const int32_t width = int32_t(std::lround(FixedToDouble(frame.right - frame.left)));
  const int32_t height = int32_t(std::lround(FixedToDouble(frame.bottom - frame.top)));
  if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kLargestCanvas) return;
  std::vector<uint8_t> rgb(size_t(width) * height * 3), mask(size_t(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t sy = uint32_t(uint64_t(y) * picture.height / uint32_t(height));
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t sx = uint32_t(uint64_t(x) * picture.width / uint32_t(width));
      const uint8_t* p = &picture.rgba[(size_t(sy) * picture.width + sx) * 4];
      uint8_t* out = &rgb[(size_t(y) * width + x) * 3];
      out[0] = p[0], out[1] = p[1], out[2] = p[2];
      mask[size_t(y) * width + x] = p[3];
    }
  }
  PixelMapRecord map{};
  map.bottom = height, map.right = width, map.mode = kModeRGB, map.rowBytes = width * 3;
  map.pixelStep = 3, map.planeStep = 1, map.baseAddr = rgb.data();
  PixelMapRecord maskMap = map;
  maskMap.mode = kModeGray, maskMap.rowBytes = width, maskMap.pixelStep = 1, maskMap.baseAddr = mask.data();
  port->DrawPixmap(&map, 0, frame.top >> 16, frame.left >> 16, nullptr, &maskMap, int16_t(kModeRGB));
}

FrameSource FramesOf(ObjectRef object, const AnimatedGifData& data) {
  return CountLinkedFrames(object) >= data.FrameCount() ? LinkedFramePixels(object) : StoredGifFrames(data);
}

void DrawObjectFrame(ObjectRef object, std::span<uint8_t> block) {
  const AnimatedGifData data(block);
  FixedRect frame{};
  if (Host().GetObjectFrame(object, &frame) != 0) return;
  if (PlainState() || !data.Sound() || uint64_t(data.Width()) * data.Height() > kLargestCanvas) {
    Outline(frame);
    return;
  }
  if (const FramePicture* playing = PlayingPicture(object, data.CurrentFrame())) {
    DrawPicture(object, *playing);
    return;
  }
  if (!Continues(object, data, block)) {
    gContinuation = std::make_unique<Continuation>();
    gContinuation->object = object, gContinuation->bytes = block.data(), gContinuation->size = block.size();
    gContinuation->data = data;
    gContinuation->composer = std::make_unique<FrameComposer>(gContinuation->data, FramesOf(object, data));
  }
  Continuation& continuation = *gContinuation;
  FramePicture picture;
  const bool composed = continuation.composer->Compose(data.CurrentFrame(), &picture);
  continuation.frame = data.CurrentFrame();
  if (!composed || continuation.frame >= data.FrameCount() ||
      uint64_t(data.Width()) * data.Height() > kLargestKeptCanvas)
    gContinuation.reset();
  if (composed) DrawPicture(object, picture);
}

}  // namespace lm::flipbook
