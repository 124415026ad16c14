// Image lists. Images are kept as pixels with an opacity per pixel, so that a
// masked image draws onto any DC without the mask and ROP tricks of a screen.
#include <memory>
#include <set>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/windows.h"

namespace platform {

struct ImageListData {
  int width = 0;
  int height = 0;
  bool masked = false;
  struct Image {
    std::vector<COLORREF> pixels;
    std::vector<bool> opaque;
  };
  std::vector<Image> images;
};

namespace {

// Kept to the end of the process: windows that own lists (a toolbar's own
// images) may be destroyed at exit after every other static.
std::set<ImageListData*>& Lists() {
  static auto* lists = new std::set<ImageListData*>;
  return *lists;
}

ImageListData* Live(HIMAGELIST list) { return list != nullptr && Lists().count(list) != 0 ? list : nullptr; }

// Reads a bitmap's pixels through a memory DC.
struct BitmapReader {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = nullptr;
  int width = 0;
  int height = 0;
  explicit BitmapReader(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0) {
      width = info.bmWidth;
      height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
      old = SelectObject(dc, bitmap);
    }
  }
  ~BitmapReader() {
    if (old != nullptr) SelectObject(dc, old);
    DeleteDC(dc);
  }
  bool ok() const { return old != nullptr && width > 0 && height > 0; }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
};

// `opaqueAt(x, y)` says which of the image's pixels are drawn.
template <typename Opaque>
int AddImages(ImageListData& list, const BitmapReader& image, Opaque opaqueAt) {
  if (!image.ok() || list.width <= 0 || image.width < list.width) return -1;
  const int first = int(list.images.size());
  for (int left = 0; left + list.width <= image.width; left += list.width) {
    ImageListData::Image made;
    for (int y = 0; y < list.height; ++y) {
      for (int x = 0; x < list.width; ++x) {
        const bool inside = y < image.height;
        made.pixels.push_back(inside ? image.At(left + x, y) : 0);
        made.opaque.push_back(inside && opaqueAt(left + x, y));
      }
    }
    list.images.push_back(std::move(made));
  }
  return first;
}

template <typename Color>
BOOL DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, Color colorOf) {
  ImageListData* live = Live(list);
  if (live == nullptr || index < 0 || size_t(index) >= live->images.size() || dc == nullptr) return FALSE;
  const ImageListData::Image& image = live->images[size_t(index)];
  for (int row = 0; row < live->height; ++row) {
    for (int column = 0; column < live->width; ++column) {
      const size_t at = size_t(row * live->width + column);
      if (image.opaque[at]) SetPixel(dc, x + column, y + row, colorOf(image.pixels[at]));
    }
  }
  return TRUE;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int /*initial*/, int /*grow*/) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* list = new ImageListData{width, height, (flags & ILC_MASK) != 0, {}};
  Lists().insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (Live(list) == nullptr) return FALSE;
  Lists().erase(list);
  delete list;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  ImageListData* live = Live(list);
  if (live == nullptr) return -1;
  const BitmapReader pixels(image);
  if (mask == nullptr || !live->masked) return AddImages(*live, pixels, [](int, int) { return true; });
  // A mask pixel that is set (white) leaves the destination showing.
  const BitmapReader bits(mask);
  if (!bits.ok()) return -1;
  return AddImages(*live, pixels,
                   [&bits](int x, int y) { return x >= bits.width || y >= bits.height || bits.At(x, y) == 0; });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  ImageListData* live = Live(list);
  if (live == nullptr) return -1;
  const BitmapReader pixels(image);
  const COLORREF key = maskColor & 0xFFFFFF;
  const bool keyed = live->masked;
  return AddImages(*live, pixels, [&pixels, key, keyed](int x, int y) { return !keyed || pixels.At(x, y) != key; });
}

int ImageList_GetImageCount(HIMAGELIST list) {
  ImageListData* live = Live(list);
  return live ? int(live->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height) {
  ImageListData* live = Live(list);
  if (live == nullptr || width == nullptr || height == nullptr) return FALSE;
  *width = live->width;
  *height = live->height;
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ImageListData* live = Live(list);
  if (live == nullptr) return FALSE;
  if (index == -1) {
    live->images.clear();
    return TRUE;
  }
  if (index < 0 || size_t(index) >= live->images.size()) return FALSE;
  live->images.erase(live->images.begin() + index);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT /*style*/) {
  return DrawImage(list, index, dc, x, y, [](COLORREF color) { return color; });
}

BOOL ImageListDrawDisabled(HIMAGELIST list, int index, HDC dc, int x, int y) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  return DrawImage(list, index, dc, x, y, [shadow](COLORREF) { return shadow; });
}

}  // namespace platform
