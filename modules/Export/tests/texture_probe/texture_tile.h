// The stand-in texture tool's ink data and the picture of one tile it makes
// from it: a grid of cells, each a square of its own colour.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"
#include "shell/module_globals.h"

namespace lm::textureprobe {

// The ink's data: the tile's columns and rows, the side of a cell in
// points, then a colour a cell (red, green, blue), repeated after eight.
struct TileInk {
  uint16_t columns, rows, cell;
  uint8_t rgb[8][3];
};

// The picture of the tile's cells at the origin; null for a tile without cells.
inline MemBlock PictureOfTile(HostProcs& procs, const TileInk* ink) {
  if (ink == nullptr || ink->columns == 0 || ink->rows == 0 || ink->cell == 0) return nullptr;
  std::vector<ObjectRef> cells;
  for (int y = 0; y < ink->rows; ++y) {
    for (int x = 0; x < ink->columns; ++x) {
      const uint8_t* c = ink->rgb[(y * ink->columns + x) % 8];
      const ColorRecord colour{
          0, {}, 65535, {uint16_t(c[0] * 257), uint16_t(c[1] * 257), uint16_t(c[2] * 257), 0}, FourCC("rgb ")};
      const ObjectRef cell = procs.NewObject();
      procs.MakeObjectOfKind(kObjectRect, cell);
      const Fixed side = Fixed(ink->cell) << 16;
      const FixedRect frame{y * side, x * side, (y + 1) * side, (x + 1) * side};
      procs.SetObjectBounds(&frame, cell);
      procs.SetObjectFillInk(cell, procs.AddInk(kInkSolid, &colour, sizeof colour, ""));
      cells.push_back(cell);
    }
  }
  DrawingCapture capture = procs.NewDrawingCapture(0, 3);
  MemBlock picture = nullptr;
  if (procs.DrawObjectsIntoCapture(capture, 0, cells.data(), int32_t(cells.size()), 0, 0, 0) == 0)
    picture = procs.GetCapturedDrawing(capture);
  for (ObjectRef cell : cells) procs.DisposeObject(cell);
  return picture;
}

}  // namespace lm::textureprobe
