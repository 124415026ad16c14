#include "pdf_thumbnail.h"

#include <algorithm>
#include <set>

#include "platform/gdi.h"

namespace lm::import {

namespace {

constexpr int kTreeDepthBound = 64;
constexpr size_t kLookupBound = 768;

struct Walk {
  std::set<int32_t> visited;
  int depth = 0;
};

bool HasType(const PdfObject& object, const char* type) {
  const PdfValue* value = object.dictionary->Find("Type");
  return value != nullptr && value->IsName(type);
}

int32_t Components(const PdfColorSpace& space) {
  switch (space.kind) {
    case 2: return 3;
    case 3: return 4;
    default: return 1;
  }
}

// Bytes a row of the image's data takes, or -1 past the decode cap.
int64_t RowBytes(const PdfImageInfo& info) {
  return (int64_t(info.width) * Components(info.colorSpace) * info.bitsPerComponent + 7) / 8;
}

// Applies the decoders named by `filter` (a name or an array of names);
// `flate` says whether FlateDecode acts. Unknown names leave the data.
uint32_t Decode(const PdfValue* filter, bool flate, bool singleNameAllowed, size_t limit, std::vector<uint8_t>& data) {
  if (filter == nullptr) return kPdfOk;
  std::vector<const PdfValue*> names;
  if (filter->Is(kPdfName) && singleNameAllowed) {
    names.push_back(filter);
  } else if (filter->Is(kPdfArrayValue)) {
    for (const PdfValue& v : filter->array->elements) {
      if (!v.Is(kPdfName)) return kPdfMalformed;
      names.push_back(&v);
    }
  } else {
    return kPdfMalformed;
  }
  for (const PdfValue* name : names) {
    std::vector<uint8_t> out;
    uint32_t e = kPdfOk;
    if (name->text == "ASCII85Decode") {
      e = PdfAscii85Decode(data.data(), data.size(), out);
    } else if (name->text == "LZWDecode") {
      e = PdfLzwDecode(data.data(), data.size(), limit, out);
    } else if (name->text == "FlateDecode" && flate) {
      e = PdfFlateDecode(data.data(), data.size(), limit, out);
    } else {
      continue;
    }
    if (e != kPdfOk) return e;
    data = std::move(out);
  }
  return kPdfOk;
}

uint32_t ReadColorSpace(PdfFile& file, const PdfXrefTable& table, const PdfValue& value, PdfColorSpace& space) {
  if (value.Is(kPdfName)) return PdfReadColorSpaceName(value, space);
  if (value.Is(kPdfArrayValue)) return PdfReadIndexedColorSpace(file, table, *value.array, space);
  if (!value.Is(kPdfReference)) return kPdfMalformed;
  PdfObject object;
  if (const uint32_t e = PdfReadObject(file, table, value, object)) return e;
  if (object.valueType != kPdfArrayValue) return kPdfMalformed;
  return PdfReadIndexedColorSpace(file, table, *object.array, space);
}

uint32_t ReadImageInfo(PdfFile& file, const PdfXrefTable& table, const PdfValue& reference, PdfObject& image,
                       PdfImageInfo& info) {
  if (const uint32_t e = PdfReadObject(file, table, reference, image)) return e;
  if (image.dictionary == nullptr) return kPdfMalformed;
  const PdfDictionary& d = *image.dictionary;
  const PdfValue* w = d.Find("Width");
  const PdfValue* h = d.Find("Height");
  const PdfValue* bits = d.Find("BitsPerComponent");
  const PdfValue* space = d.Find("ColorSpace");
  if (w == nullptr || h == nullptr || bits == nullptr || space == nullptr || !w->Is(kPdfNumber) || !h->Is(kPdfNumber) ||
      !bits->Is(kPdfNumber))
    return kPdfMalformed;
  info.width = int32_t(w->number);
  info.height = int32_t(h->number);
  info.bitsPerComponent = int32_t(bits->number);
  return ReadColorSpace(file, table, *space, info.colorSpace);
}

// One sample of `bits` bits at sample index `i` of a row, scaled to 0..255.
uint8_t Sample(const uint8_t* row, int64_t i, int32_t bits, bool scale) {
  if (bits == 8) return row[i];
  const int64_t bit = i * bits;
  const int mask = (1 << bits) - 1;
  const int v = (row[bit / 8] >> (8 - bits - int(bit % 8))) & mask;
  return uint8_t(scale ? v * 255 / mask : v);
}

uint32_t WalkNode(PdfFile& file, const PdfObject& node, const PdfXrefTable& table, const PdfDrawTarget& target,
                  int32_t* found, Walk& walk) {
  if (++walk.depth > kTreeDepthBound) return kPdfMalformed;
  const PdfValue* kids = node.dictionary->Find("Kids");
  if (kids == nullptr || !kids->Is(kPdfArrayValue)) return kPdfMalformed;
  for (const PdfValue& kid : kids->array->elements) {
    if (!kid.Is(kPdfReference)) return kPdfMalformed;
    // A kid met again leads back into the tree: a loop.
    if (!walk.visited.insert(kid.objectNumber).second) return kPdfMalformed;
    PdfObject object;
    if (const uint32_t e = PdfReadObject(file, table, kid, object)) return e;
    if (object.dictionary == nullptr) continue;
    const PdfValue* type = object.dictionary->Find("Type");
    if (type == nullptr || !type->Is(kPdfName)) return kPdfMalformed;
    uint32_t e = kPdfOk;
    if (type->text == "Pages") {
      e = WalkNode(file, object, table, target, found, walk);
    } else if (type->text == "Page") {
      const PdfValue* thumb = object.dictionary->Find("Thumb");
      if (thumb != nullptr && thumb->Is(kPdfReference)) {
        e = PdfDrawThumbnail(file, table, *thumb, target);
        if (e == kPdfOk) *found = 1;
      }
    } else {
      return kPdfMalformed;
    }
    if (e != kPdfOk) return e;
    if (*found) break;
  }
  --walk.depth;
  return kPdfOk;
}

}  // namespace

PdfPlacement PdfFitInBox(int32_t width, int32_t height, const int16_t box[4]) {
  const int32_t boxW = box[3] - box[1];
  const int32_t boxH = box[2] - box[0];
  int32_t w = width, h = height;
  if (!(width < boxW && height < boxH)) {
    // Scaled by the side that fills the box first, so the picture stays
    // inside it whatever the box's aspect.
    const double t = std::min(double(boxW) / width, double(boxH) / height);
    w = int32_t(width * t);
    h = int32_t(height * t);
  }
  return {box[1] + (boxW - w) / 2, box[0] + (boxH - h) / 2, w, h};
}

uint32_t PdfReadCatalog(PdfFile& file, const PdfDictionary& trailer, const PdfXrefTable& table, PdfObject& catalog) {
  const PdfValue* root = trailer.Find("Root");
  if (root == nullptr || !root->Is(kPdfReference)) return kPdfMalformed;
  uint32_t e = PdfReadObject(file, table, *root, catalog);
  if (e == kPdfOk && catalog.dictionary == nullptr) e = kPdfMalformed;
  if (e == kPdfOk) {
    const PdfValue* type = catalog.dictionary->Find("Type");
    if (type == nullptr)
      e = kPdfMissing;
    else if (!type->IsName("Catalog"))
      e = kPdfMalformed;
  }
  if (e != kPdfOk) catalog.Release();
  return e;
}

uint32_t PdfReadPagesRoot(PdfFile& file, const PdfObject& catalog, const PdfXrefTable& table, PdfObject& root) {
  const PdfValue* pages = catalog.dictionary->Find("Pages");
  if (pages == nullptr || !pages->Is(kPdfReference)) return kPdfMalformed;
  uint32_t e = PdfReadObject(file, table, *pages, root);
  if (e == kPdfOk) {
    const PdfValue* count = root.dictionary ? root.dictionary->Find("Count") : nullptr;
    const PdfValue* parent = root.dictionary ? root.dictionary->Find("Parent") : nullptr;
    if (root.dictionary == nullptr || !HasType(root, "Pages") || count == nullptr || !count->Is(kPdfNumber) ||
        (parent != nullptr && parent->Is(kPdfReference)))
      e = kPdfMalformed;
  }
  if (e != kPdfOk) root.Release();
  return e;
}

uint32_t PdfFindThumbnail(PdfFile& file, const PdfObject& node, const PdfXrefTable& table, const PdfDrawTarget& target,
                          int32_t* found) {
  if (node.dictionary == nullptr) return kPdfMalformed;
  Walk walk;
  walk.visited.insert(node.number);
  return WalkNode(file, node, table, target, found, walk);
}

uint32_t PdfDrawThumbnail(PdfFile& file, const PdfXrefTable& table, const PdfValue& reference,
                          const PdfDrawTarget& target) {
  PdfObject image;
  PdfImageInfo info;
  if (const uint32_t e = ReadImageInfo(file, table, reference, image, info)) return e;
  const int32_t bits = info.bitsPerComponent;
  if (info.width <= 0 || info.height <= 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8)) return kPdfMalformed;
  // The decoders stop at what the image must hold; a larger image is refused
  // before anything is decoded or allocated.
  const int64_t need = RowBytes(info) * info.height;
  if (need > int64_t(kPdfDecodeCap) || int64_t(info.width) * info.height * 4 > int64_t(kPdfDecodeCap))
    return kPdfMalformed;
  if (image.valueType != kPdfStream) return kPdfMalformed;
  std::vector<uint8_t> data = std::move(image.stream);
  if (const uint32_t e = Decode(image.dictionary->Find("Filter"), true, true, size_t(need), data)) return e;
  // Nothing inflated: nothing is drawn, and the dialog must not think so.
  if (data.empty()) return kPdfMissing;
  return PdfDrawImage(info, data, target);
}

uint32_t PdfReadColorSpaceName(const PdfValue& name, PdfColorSpace& space) {
  static const char* const kNames[] = {"Indexed", "DeviceGray", "DeviceRGB", "DeviceCMYK"};
  for (int32_t kind = 0; kind < 4; ++kind) {
    if (name.IsName(kNames[kind])) {
      space.kind = kind;
      return kPdfOk;
    }
  }
  return kPdfMalformed;
}

uint32_t PdfReadIndexedColorSpace(PdfFile& file, const PdfXrefTable& table, const PdfArray& array,
                                  PdfColorSpace& space) {
  if (array.Count() != 1 && array.Count() != 4) return kPdfMalformed;
  if (!array.At(1)->Is(kPdfName)) return kPdfMalformed;
  if (const uint32_t e = PdfReadColorSpaceName(*array.At(1), space)) return e;
  if (array.Count() == 1) return kPdfOk;
  const PdfValue& base = *array.At(2);
  if (!base.IsName("DeviceRGB") && !base.IsName("DeviceCMYK")) return kPdfMalformed;
  space.base = base.IsName("DeviceRGB") ? 2 : 3;
  if (!array.At(3)->Is(kPdfNumber) || !array.At(4)->Is(kPdfReference)) return kPdfMalformed;
  space.highestIndex = int32_t(array.At(3)->number);
  PdfObject lookup;
  if (const uint32_t e = PdfReadObject(file, table, *array.At(4), lookup)) return e;
  if (lookup.valueType != kPdfStream) return kPdfMalformed;
  std::vector<uint8_t> data = std::move(lookup.stream);
  if (const uint32_t e = Decode(lookup.dictionary->Find("Filter"), false, false, kLookupBound, data)) return e;
  if (data.size() > kLookupBound) data.resize(kLookupBound);
  space.lookup = std::move(data);
  return kPdfOk;
}

uint32_t PdfDrawImage(const PdfImageInfo& info, const std::vector<uint8_t>& data, const PdfDrawTarget& target) {
  if (target.deviceContext == nullptr) return kPdfOk;
  const int64_t rowBytes = RowBytes(info);
  // Every row must be there: the data is read row by row.
  if (int64_t(data.size()) < rowBytes * info.height) return kPdfMalformed;
  const PdfColorSpace& space = info.colorSpace;
  const int32_t bits = info.bitsPerComponent;
  std::vector<uint32_t> pixels(size_t(info.width) * size_t(info.height));
  for (int32_t y = 0; y < info.height; ++y) {
    const uint8_t* row = data.data() + rowBytes * y;
    for (int32_t x = 0; x < info.width; ++x) {
      uint8_t r = 0, g = 0, b = 0;
      if (space.kind == 0) {
        const size_t i = Sample(row, x, bits, false);
        const size_t n = space.base == 3 ? 4 : 3;
        if ((i + 1) * n <= space.lookup.size()) {
          const uint8_t* c = &space.lookup[i * n];
          if (n == 3) {
            r = c[0], g = c[1], b = c[2];
          } else {
            r = uint8_t(255 - std::min(255, c[0] + c[3]));
            g = uint8_t(255 - std::min(255, c[1] + c[3]));
            b = uint8_t(255 - std::min(255, c[2] + c[3]));
          }
        }
      } else if (space.kind == 1) {
        r = g = b = Sample(row, x, bits, true);
      } else if (space.kind == 2) {
        r = Sample(row, int64_t(x) * 3, bits, true);
        g = Sample(row, int64_t(x) * 3 + 1, bits, true);
        b = Sample(row, int64_t(x) * 3 + 2, bits, true);
      } else {
        const int k = Sample(row, int64_t(x) * 4 + 3, bits, true);
        r = uint8_t(255 - std::min(255, Sample(row, int64_t(x) * 4, bits, true) + k));
        g = uint8_t(255 - std::min(255, Sample(row, int64_t(x) * 4 + 1, bits, true) + k));
        b = uint8_t(255 - std::min(255, Sample(row, int64_t(x) * 4 + 2, bits, true) + k));
      }
      pixels[size_t(y) * size_t(info.width) + size_t(x)] = uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16;
    }
  }
  platform::BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.width;
  header.bmiHeader.biHeight = -info.height;  // row 0 on top
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = platform::BI_RGB;
  const PdfPlacement place = PdfFitInBox(info.width, info.height, target.box);
  platform::StretchDIBits(static_cast<platform::HDC>(target.deviceContext), place.x, place.y, place.width, place.height,
                          0, 0, info.width, info.height, pixels.data(), &header, platform::DIB_RGB_COLORS,
                          platform::SRCCOPY);
  return kPdfOk;
}

uint32_t PdfDrawFirstThumbnail(PdfFile& file, const PdfDrawTarget& target, int32_t* found) {
  *found = 0;
  PdfXrefTable table;
  PdfDictionary trailer;
  PdfObject catalog, root;
  uint32_t e = PdfReadFileStructure(file, table, trailer);
  if (e == kPdfOk) e = PdfReadCatalog(file, trailer, table, catalog);
  if (e == kPdfOk) e = PdfReadPagesRoot(file, catalog, table, root);
  if (e == kPdfOk) e = PdfFindThumbnail(file, root, table, target, found);
  file.table = nullptr;  // the table goes with this read
  if (e != kPdfOk) *found = 0;
  return e;
}

}  // namespace lm::import
