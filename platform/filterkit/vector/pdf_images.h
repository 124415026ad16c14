// PDF images as cells and opacities: an image's samples through its colour
// map, the opacity its mask gives each cell (a stencil, a soft mask or a
// colour key), and both brought to one grid when their sizes differ.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "record_emitter.h"

class GfxImageColorMap;
class Stream;

namespace filterkit::detail {

// A byte a cell, rows first to last as the image's data gives them: 0
// clear, 255 opaque.
using Opacity = std::vector<uint8_t>;

// The image's cells as red, green and blue (24 bits); with `keyed`, the
// opacity of its colour key (`key`: a range of samples per component), 0
// where every component lies in its range. Rows the data lacks stay white.
CellImage ReadImageCells(Stream* str, int width, int height, GfxImageColorMap* map, const int* key, Opacity* keyed);

// A one-bit mask's opacity: 255 where a sample equals `shown`. None when its
// data ends early; it is read to its end all the same (an inline mask's data
// sits in the page's content, which goes on after it).
std::optional<Opacity> ReadStencil(Stream* str, int width, int height, bool shown);

// A soft mask's opacity: its samples as grey levels. None when its data ends
// early.
std::optional<Opacity> ReadSoftMask(Stream* str, int width, int height, GfxImageColorMap* map);

// 255 everywhere, or 0 everywhere.
bool Opaque(const Opacity& opacity);
bool Clear(const Opacity& opacity);

// An image and a mask of `columns` by `rows` cells over the same square,
// brought to the finer of the two grids (each cell taking the nearest one of
// the coarser grid) as long as that holds at most `most` cells; else to the
// image's.
void ToCommonGrid(CellImage& image, Opacity& opacity, uint32_t columns, uint32_t rows, uint64_t most);

}  // namespace filterkit::detail
