#include "html_images.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "exportkit/errors.h"
#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "exportkit/image_cache.h"
#include "htmlkit/web_buttons.h"
#include "platform/staged_file.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/render_service.h"
#include "sdk/services/view_draw_service.h"

namespace lm::webpage {

using namespace lm::exportkit;

lm::Rect32 PixelArea(const lm::FixedRect& b) {
  auto down = [](lm::Fixed v) { return static_cast<int32_t>(std::floor(v / 65536.0)); };
  auto up = [](lm::Fixed v) { return static_cast<int32_t>(std::ceil(v / 65536.0)); };
  return lm::Rect32{down(b.top), down(b.left), up(b.bottom), up(b.right)};
}

PagePicture::PagePicture(const lm::Rect32& page)
    : page_(page),
      width_(std::max(page.right - page.left, 0)),
      rgb_(static_cast<size_t>(width_) * std::max(page.bottom - page.top, 0) * 3, 255) {}

lm::Rect32 PagePicture::Clip(const lm::Rect32& area) const {
  lm::Rect32 out{std::max(area.top, page_.top), std::max(area.left, page_.left), std::min(area.bottom, page_.bottom),
                 std::min(area.right, page_.right)};
  if (out.bottom <= out.top || out.right <= out.left) out = {};
  return out;
}

int32_t PagePicture::Draw(lm::ObjectRef object, const lm::Rect32& area) {
  const int32_t w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return 0;
  uint8_t* corner = rgb_.data() + (static_cast<size_t>(area.top - page_.top) * width_ + (area.left - page_.left)) * 3;
  return lm::htmlkit::DrawObjectPixels(object, area, corner, width_ * 3);
}

int32_t PagePicture::DrawAll(std::span<const lm::ObjectRef> objects) {
  if (objects.empty() || rgb_.empty()) return 0;
  return lm::htmlkit::DrawObjectPixels(objects, page_, rgb_.data(), width_ * 3);
}

void PagePicture::Copy(const lm::Rect32& area, std::vector<uint8_t>& rgb) const {
  const int32_t w = area.right - area.left, h = area.bottom - area.top;
  rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row =
        rgb_.data() + (static_cast<size_t>(area.top - page_.top + y) * width_ + (area.left - page_.left)) * 3;
    std::copy(row, row + static_cast<size_t>(w) * 3, rgb.data() + static_cast<size_t>(y) * w * 3);
  }
}

void PagePicture::Paste(const lm::Rect32& area, const std::vector<uint8_t>& rgb) {
  const int32_t w = area.right - area.left, h = area.bottom - area.top;
  if (rgb.size() != static_cast<size_t>(w) * h * 3) return;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = rgb.data() + static_cast<size_t>(y) * w * 3;
    std::copy(row, row + static_cast<size_t>(w) * 3,
              rgb_.data() + (static_cast<size_t>(area.top - page_.top + y) * width_ + (area.left - page_.left)) * 3);
  }
}

int32_t WritePageImage(const std::vector<uint8_t>& rgb, const lm::Rect32& area, HtmlOptions& options,
                       lm::htmlkit::HtmlDocFile& file, const WrittenPictures& urls, std::string* url,
                       std::string* written, platform::StagedWrites& writes, const SlicePicture* slice) {
  lm::PixelMapRecord map{};
  map.top = 0;
  map.left = 0;
  map.bottom = area.bottom - area.top;
  map.right = area.right - area.left;
  map.mode = 3;
  map.rowBytes = map.right * 3;
  map.pixelStep = 3;
  map.planeStep = 1;
  map.baseAddr = rgb.data();
  LmImage image;
  if (image.InitFromRecord(map, area.left, area.top, 1, nullptr, nullptr) == 0) return 0;
  // A picture the export has written already is that file again; a slice's
  // picture is written under its own name.
  if (slice == nullptr && IsCachedImage(image) != 0 && image.ownerTag() >= 1 && image.ownerTag() <= urls.urls.size()) {
    *url = urls.urls[image.ownerTag() - 1];
    written->clear();
    return 1;
  }
  // Automatic: few colours (flat shapes) make a GIF, a photograph a JPEG. A
  // slice's picture takes the format and settings the slicer resolved.
  bool gif = options.iImageFormat() == 3 || (options.iImageFormat() == 1 && image.FitsIn256Colors() != 0);
  int32_t settings[kImageSettingWords];
  if (slice != nullptr) {
    gif = slice->options.words[0] == lm::htmlkit::kSliceOptionsGif;
    for (size_t i = 0; i < size_t(kImageSettingWords); ++i) settings[i] = int32_t(slice->options.words[2 + i]);
  } else {
    const ImageBlock& block = gif ? options.gifBlock : options.jpegBlock;
    for (size_t i = 0; i < size_t(kImageSettingWords); ++i) settings[i] = static_cast<int32_t>(block[i]);
  }
  const char* extension = gif ? "gif" : "jpg";
  char name[lm::htmlkit::HtmlDocFile::kPathSize] = {};
  if (slice != nullptr && lm::htmlkit::IsPlainFileName(slice->name))
    std::snprintf(name, sizeof name, "%s", slice->name.c_str());
  const char* path = file.ResourcePath(name, extension);
  // A name another picture of the run has taken gives way to a new one.
  if (path != nullptr && name[0] != '\0' && urls.Taken(name)) {
    name[0] = '\0';
    path = file.ResourcePath(name, extension);
  }
  if (path == nullptr) return 0;
  // The file's host path, as the file service names it.
  lm::FileSpec spec = 0;
  lm::FileSystemService& fs = *Services().fileSystem;
  if (fs.NewFileSpecFromPath(path, &spec) != 0) return 0;
  const std::string target = PathOf(spec);
  const bool named = !target.empty();
  if (named) fs.SetFileCreatorAndType(spec, lm::FourCC("QZX8"), gif ? lm::FourCC("GIFf") : lm::FourCC("JPEG"));
  fs.DisposeFileSpec(spec);
  if (!named) return 0;
  // Encoded here, in the page's order; the file is made beside the drawing
  // of the next objects (the caller learns of a failed write later).
  std::vector<uint8_t> bytes;
  if (image.EncodeFile(gif ? kImageFormatGif : kImageFormatJpeg, settings, &bytes) == 0) {
    PushError(kErrorFileCannotWrite, path);
    return 0;
  }
  if (!writes.Write(target, std::move(bytes))) return 0;
  *url = name;
  *written = target;
  image.CacheImage();
  image.SetOwner(uint32_t(urls.urls.size() + 1));
  return 1;
}

std::string PathOf(lm::FileSpec spec) {
  char path[1024] = {};
  if (spec == 0 || Services().fileSystem->GetFileSpecPath(spec, path, sizeof path) != 0) return {};
  return path;
}

int32_t PushPictureWriteError(platform::StagedWrites& writes) {
  const int error = writes.Finish();
  if (error == 0) return 0;
  const std::string failed = writes.unwritten().empty() ? std::string() : writes.unwritten().front();
  PushError(kErrorFileCannotWrite, (failed + ": " + platform::FileErrorText(error)).c_str());
  return error;
}

int32_t WriteStoredGif(lm::ObjectRef object, lm::htmlkit::HtmlDocFile& file, std::string* url, std::string* written) {
  HostProcs& host = Host();
  if (host.GetObjectField(object, lm::kFieldOwner) != int32_t(lm::FourCC("AnGf"))) return 0;
  auto* bytes = static_cast<uint8_t*>(host.LockObject(object));
  if (bytes == nullptr) return 0;
  const lm::AnimatedGifData data(std::span<uint8_t>(bytes, host.GetPluginObjectDataSize(object)));
  int32_t ok = 0;
  char name[lm::htmlkit::HtmlDocFile::kPathSize] = {};
  // Stored data that is no GIF is not written as one: the object is then
  // a picture of what its owner draws.
  const std::span<const uint8_t> gif = data.Sound() ? data.Gif() : std::span<const uint8_t>();
  const bool isGif = gif.size() >= 6 && std::memcmp(gif.data(), "GIF8", 4) == 0;
  const char* path = isGif ? file.ResourcePath(name, "gif") : nullptr;
  lm::FileSystemService& fs = *Services().fileSystem;
  lm::FileSpec spec = 0;
  if (path != nullptr && fs.NewFileSpecFromPath(path, &spec) == 0) {
    lm::FileRef out = 0;
    if (fs.CreateFile(spec, lm::kCreateFileReplace) == 0 && fs.OpenFile(spec, lm::kOpenWrite, &out) == 0) {
      int32_t count = int32_t(data.GifSize());
      ok = fs.WriteFile(out, &count, data.Gif().data()) == 0 && uint32_t(count) == data.GifSize() ? 1 : 0;
      fs.CloseFile(out);
    }
    fs.DisposeFileSpec(spec);
  }
  host.UnlockObject(object);
  if (ok != 0) {
    *url = name;
    *written = path;
  }
  return ok;
}

}  // namespace lm::webpage
