// RenderService: off-screen rendering of the host's drawing into a module's
// pixel buffer. A session is opened with NewRenderSession; RenderSessionDraw
// points the host's drawing at the request's pixels (the drawing state's
// drawTarget and renderSession name the session until it ends), and
// EndRenderSession lays what was drawn over the pixels the buffer held.
// The standard port paints; a module that patched the port receives the
// drawing instead and the buffer is left as it was.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/records.h"

namespace lm {

struct RenderSession;

// The pixels a session draws into. Pixel (r, c), channel p lies at
// baseAddr + (r - top) x rowBytes + (c - left) x colBytes + p x planeBytes.
// The bounds are device pixels of the drawing: document point (v, h) lands
// on pixel (v - origin.v, h - origin.h) x resolution / 72, where origin is the
// port's origin, so a module that sets the origin to an area's top left and
// asks for bounds (0, 0, height, width) receives that area.
struct RenderRequest {
  int16_t mode;  // RenderMode
  int16_t zero;
  int32_t top, left, bottom, right;
  uint8_t* baseAddr;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  int32_t reserved[2];
};

enum RenderMode : int16_t {
  kRenderGray = 1,  // one channel, 255 = white
  kRenderRgb = 3,   // red, green and blue planes or interleaved bytes
};

// The antialiasing option: SetRenderOption(session, on, level); on 0 draws
// hard edges, on nonzero smooth ones (levels 1..4 all give cairo's default).
struct RenderService {
  // *session on success; the parameter record is the caller's and unused.
  int32_t (*NewRenderSession)(RenderSession** session, const void* parameters);
  // Every session, drawing or not, is disposed of once; a drawing one ends
  // first with status -1 (its buffer untouched).
  void (*DisposeRenderSession)(RenderSession* session);
  // 0 when the drawing now goes into the request's pixels; -50 for a bad
  // session, request or mode, -108 when the raster cannot be made.
  int32_t (*RenderSessionDraw)(RenderSession* session, const RenderRequest* request);
  // Ends the drawing of RenderSessionDraw. With status 0 what was drawn is
  // laid over the buffer; with another status the buffer keeps its pixels.
  // Answers 0, or -50 when the session is not drawing.
  int32_t (*EndRenderSession)(RenderSession* session, int32_t status);
  int32_t (*SetRenderOption)(RenderSession* session, int32_t option, int16_t value);
  int32_t (*GetRenderOption)(RenderSession* session, int32_t* option, int16_t* value);
  // The mode of the request being drawn; 0 when the session is not drawing.
  int16_t (*GetRenderMode)(RenderSession* session);
  // A drop shadow of `source`: the object drawn at `ppi` into an image of
  // the host image mode `imageMode` (1 grey, 3 RGB, 4 CMYK, 9 multichannel),
  // its coverage blurred with the separable blur of `blurRadius` pixels and
  // painted in `color`, placed as a new paint object over the source's
  // bounds grown by the blur. 0 and *shadow, or an error and *shadow -1.
  int32_t (*RenderObjectShadow)(int32_t source, int32_t blurRadius, int32_t ppi, int32_t imageMode, int32_t antiAlias,
                                int32_t* shadow, const ColorRecord* color);
};

}  // namespace lm
