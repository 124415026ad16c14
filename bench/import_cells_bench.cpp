// A 4000 x 3000 24-bit cell array made into a host image document by the
// import (document, channels, pixels), beside libtiff reading the same pixels
// out of an uncompressed RGB TIFF in memory with TIFFReadRGBAImage. Both
// results are checked against the source pixels before timing; then the two
// alternate, one call each a repetition, and the row is the median of the
// pairs' quotients.
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"
#include "image_cell_array.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace {

using namespace lm;
using namespace lm::import;

constexpr uint32_t kColumns = 4000, kRows = 3000;
constexpr int kPairs = 101;

// Interleaved RGB rows, 32-bit padded (4000 x 3 bytes already are).
const std::vector<uint8_t>& Cells() {
  static const std::vector<uint8_t> cells = [] {
    std::vector<uint8_t> c(size_t(kColumns) * 3 * kRows);
    for (uint32_t y = 0; y < kRows; ++y) {
      for (uint32_t x = 0; x < kColumns; ++x) {
        uint8_t* p = &c[(size_t(y) * kColumns + x) * 3];
        p[0] = uint8_t(x * 7 + y);
        p[1] = uint8_t(y * 3);
        p[2] = uint8_t(x ^ y);
      }
    }
    return c;
  }();
  return cells;
}

// A TIFF file in memory, read and written through libtiff's client procs.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  toff_t offset = 0;
};

tsize_t Read(thandle_t h, tdata_t data, tsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  const tsize_t n = std::min<tsize_t>(size, tsize_t(f->bytes.size()) - tsize_t(f->offset));
  if (n <= 0) return 0;
  std::memcpy(data, f->bytes.data() + f->offset, size_t(n));
  f->offset += toff_t(n);
  return n;
}
tsize_t Write(thandle_t h, tdata_t data, tsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->offset + toff_t(size) > f->bytes.size()) f->bytes.resize(size_t(f->offset + toff_t(size)));
  std::memcpy(f->bytes.data() + f->offset, data, size_t(size));
  f->offset += toff_t(size);
  return size;
}
toff_t Seek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  f->offset = whence == SEEK_SET ? offset : (whence == SEEK_CUR ? f->offset + offset : f->bytes.size() + offset);
  return f->offset;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
int Map(thandle_t, tdata_t*, toff_t*) { return 0; }
void Unmap(thandle_t, tdata_t, toff_t) {}

TIFF* Open(MemoryFile& file, const char* mode) {
  file.offset = 0;
  return TIFFClientOpen("memory", mode, &file, Read, Write, Seek, Close, Size, Map, Unmap);
}

MemoryFile& TiffFile() {
  static MemoryFile file = [] {
    MemoryFile f;
    TIFF* tiff = Open(f, "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kColumns);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kRows);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    for (uint32_t y = 0; y < kRows; ++y) {
      TIFFWriteScanline(tiff, const_cast<uint8_t*>(&Cells()[size_t(y) * kColumns * 3]), y, 0);
    }
    TIFFClose(tiff);
    return f;
  }();
  return file;
}

// The cell array as an image document; the document, or null.
ImageDoc* ImportCells() {
  CImageCellArray array(DPoint(0, 0), DPoint(kColumns, kRows), DPoint(kColumns, 0), AxisRecord{});
  array.Init(kRows, kColumns, 3, 24, 1, 1);
  ColorTable table;
  array.CreateImage(table, CColorDef(), CColorDef(), false);
  array.WritePixels(Cells().data(), Cells().size());
  return array.image;
}

bool ImportMatches(ImageDoc* image) {
  std::vector<uint8_t> row(kColumns);
  for (int16_t c = 0; c < 3; ++c) {
    Channel* channel = nullptr;
    Suites().imageDoc->GetImageChannel(image, c, &channel);
    for (uint32_t y = 0; y < kRows; y += 997) {
      const Rect32 line{int32_t(y), 0, int32_t(y) + 1, int32_t(kColumns)};
      Suites().channel->ReadChannelRect(channel, &line, row.data(), int32_t(kColumns), 1);
      for (uint32_t x = 0; x < kColumns; ++x) {
        if (row[x] != Cells()[(size_t(y) * kColumns + x) * 3 + c]) return false;
      }
    }
  }
  return true;
}

bool ReadTiff(std::vector<uint32_t>& raster) {
  TIFF* tiff = Open(TiffFile(), "r");
  const bool ok =
      tiff != nullptr && TIFFReadRGBAImageOriented(tiff, kColumns, kRows, raster.data(), ORIENTATION_TOPLEFT, 0) == 1;
  if (tiff != nullptr) TIFFClose(tiff);
  return ok;
}

// The import and libtiff's read in alternated repetitions of one call each;
// the images the import made are disposed of between repetitions, untimed.
// False when a side failed.
bool AlternateWithLibtiff(int pairs) {
  std::vector<uint32_t> raster(size_t(kColumns) * kRows);
  std::vector<ImageDoc*> made;
  bool ok = true;
  const lm::bench::Alternated times = lm::bench::Alternate(
      pairs, 0,
      [&](int) {
        made.push_back(ImportCells());
        ok = made.back() != nullptr && ok;
      },
      [&](int) { ok = ReadTiff(raster) && ok; },
      [&] {
        for (ImageDoc* image : made)
          if (image != nullptr) Suites().imageDoc->DisposeImageDoc(image);
        made.clear();
      });
  lm::bench::PrintAlternated("4000 x 3000 RGB cells, libtiff", times, "libtiff", 1.0);
  return ok;
}

}  // namespace

int main() {
  lm::host::Host host;
  ModuleHostProcs = &host.procs();
  ModuleHostGlobals = &host.globals();
  host.procs().NewDocumentOfKind(kDocumentIllustration);
  Suites().AcquireSuites(kAllSuites);
  ImageDoc* image = ImportCells();
  std::vector<uint32_t> raster(size_t(kColumns) * kRows);
  const bool tiffOk = ReadTiff(raster) && TIFFGetR(raster[kColumns + 5]) == Cells()[(kColumns + 5) * 3] &&
                      TIFFGetB(raster.back()) == Cells().back();
  if (image == nullptr || !ImportMatches(image) || !tiffOk) {
    std::fprintf(stderr, "a reader does not give the source pixels\n");
    return 1;
  }
  Suites().imageDoc->DisposeImageDoc(image);
  std::printf("both give the source pixels\n");
  if (!AlternateWithLibtiff(kPairs)) {
    std::fprintf(stderr, "a reader failed while timed\n");
    return 1;
  }
  Suites().ReleaseSuites(kAllSuites);
  ModuleHostProcs = nullptr;
  ModuleHostGlobals = nullptr;
  return 0;
}
