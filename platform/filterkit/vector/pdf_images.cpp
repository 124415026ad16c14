#include "pdf_images.h"

#include <GfxState.h>
#include <Stream.h>

#include <algorithm>

namespace filterkit::detail {
namespace {

// For each of `to` cells, the one of `from` cells whose middle lies nearest.
std::vector<uint32_t> NearestCells(uint32_t from, uint32_t to) {
  std::vector<uint32_t> nearest(to);
  for (uint32_t i = 0; i < to; ++i) nearest[i] = uint32_t((uint64_t(2 * i + 1) * from) / (uint64_t(2) * to));
  return nearest;
}

CellImage ResampledImage(const CellImage& image, uint32_t columns, uint32_t rows) {
  CellImage out;
  out.columns = columns;
  out.rows = rows;
  out.depth = image.depth;
  out.cells.resize(out.RowBytes() * rows);
  const std::vector<uint32_t> across = NearestCells(image.columns, columns), down = NearestCells(image.rows, rows);
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* from = image.cells.data() + size_t(down[y]) * image.RowBytes();
    uint8_t* to = out.cells.data() + size_t(y) * out.RowBytes();
    for (uint32_t x = 0; x < columns; ++x) std::copy_n(from + size_t(across[x]) * 3, 3, to + size_t(x) * 3);
  }
  return out;
}

Opacity ResampledOpacity(const Opacity& opacity, uint32_t width, uint32_t height, uint32_t columns, uint32_t rows) {
  Opacity out(size_t(columns) * rows);
  const std::vector<uint32_t> across = NearestCells(width, columns), down = NearestCells(height, rows);
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* from = opacity.data() + size_t(down[y]) * width;
    uint8_t* to = out.data() + size_t(y) * columns;
    for (uint32_t x = 0; x < columns; ++x) to[x] = from[across[x]];
  }
  return out;
}

}  // namespace

CellImage ReadImageCells(Stream* str, int width, int height, GfxImageColorMap* map, const int* key, Opacity* keyed) {
  CellImage image;
  image.columns = uint32_t(width);
  image.rows = uint32_t(height);
  image.depth = 24;
  image.cells.assign(image.RowBytes() * image.rows, 0xFF);
  const int components = map->getNumPixelComps();
  if (keyed != nullptr) keyed->assign(size_t(width) * size_t(height), 255);
  ImageStream pixels(str, width, components, map->getBits());
  pixels.reset();
  for (int y = 0; y < height; ++y) {
    unsigned char* line = pixels.getLine();
    if (line == nullptr) break;
    if (keyed != nullptr) {
      uint8_t* row = keyed->data() + size_t(y) * size_t(width);
      for (int x = 0; x < width; ++x) {
        const unsigned char* sample = line + size_t(x) * size_t(components);
        bool inKey = true;
        for (int c = 0; c < components && inKey; ++c) inKey = sample[c] >= key[2 * c] && sample[c] <= key[2 * c + 1];
        if (inKey) row[x] = 0;
      }
    }
    map->getRGBLine(line, image.cells.data() + size_t(y) * image.RowBytes(), width);
  }
  pixels.close();
  return image;
}

std::optional<Opacity> ReadStencil(Stream* str, int width, int height, bool shown) {
  ImageStream samples(str, width, 1, 1);
  samples.reset();
  Opacity opacity(size_t(width) * size_t(height));
  const unsigned char painted = shown ? 1 : 0;
  int read = 0;
  for (; read < height; ++read) {
    const unsigned char* line = samples.getLine();
    if (line == nullptr) break;
    uint8_t* row = opacity.data() + size_t(read) * size_t(width);
    for (int x = 0; x < width; ++x) row[x] = line[x] == painted ? 255 : 0;
  }
  const bool whole = read == height;
  for (; read < height; ++read) samples.skipLine();
  samples.close();
  if (!whole) return std::nullopt;
  return opacity;
}

std::optional<Opacity> ReadSoftMask(Stream* str, int width, int height, GfxImageColorMap* map) {
  ImageStream samples(str, width, 1, map->getBits());
  samples.reset();
  Opacity opacity(size_t(width) * size_t(height));
  bool whole = true;
  for (int y = 0; y < height && whole; ++y) {
    unsigned char* line = samples.getLine();
    whole = line != nullptr;
    if (!whole) break;
    uint8_t* row = opacity.data() + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      GfxGray gray;
      map->getGray(line + x, &gray);
      row[x] = uint8_t(colToByte(gray));
    }
  }
  samples.close();
  if (!whole) return std::nullopt;
  return opacity;
}

bool Opaque(const Opacity& opacity) {
  return std::all_of(opacity.begin(), opacity.end(), [](uint8_t a) { return a == 255; });
}

bool Clear(const Opacity& opacity) {
  return std::all_of(opacity.begin(), opacity.end(), [](uint8_t a) { return a == 0; });
}

void ToCommonGrid(CellImage& image, Opacity& opacity, uint32_t columns, uint32_t rows, uint64_t most) {
  uint32_t width = std::max(image.columns, columns), height = std::max(image.rows, rows);
  if (uint64_t(width) * height > most) width = image.columns, height = image.rows;
  if (width != image.columns || height != image.rows) image = ResampledImage(image, width, height);
  if (width != columns || height != rows) opacity = ResampledOpacity(opacity, columns, rows, width, height);
}

}  // namespace filterkit::detail
