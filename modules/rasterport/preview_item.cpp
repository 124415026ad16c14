#include "preview_item.h"

#include <memory>
#include <new>

#include "image_io_suite.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

// A copy of JPEG or GIF settings of the same class; null for another kind.
std::unique_ptr<WebSettings> CopyOfSettings(const WebSettings& s) {
  if (s.Kind() == kJpegSettingsKind)
    return std::unique_ptr<WebSettings>(new (std::nothrow) JpegSettings(static_cast<const JpegSettings&>(s)));
  if (s.Kind() == kGifSettingsKind)
    return std::unique_ptr<WebSettings>(new (std::nothrow) GifSettings(static_cast<const GifSettings&>(s)));
  return nullptr;
}

void DisposeImage(ImageDoc* image) {
  if (image != nullptr) Services().imageDoc->DisposeImageDoc(image);
}

// Everything a failed build must give back: the settings, the palette with
// its flags and the transparent colours.
struct ItemSnapshot {
  std::unique_ptr<WebSettings> settings;
  ColorList palette, transparent;
  bool complete = false;
};

}  // namespace

int8_t FindChannelIndex(uint32_t channelId, const ImageDoc* image) {
  if (image == nullptr) return -1;
  ImageDocService& images = *Services().imageDoc;
  int16_t count = 0;
  if (images.GetChannelCount(image, &count) != 0) return -1;
  for (int16_t c = 0; c < count && c < 127; ++c) {
    uint32_t id = 0;
    if (images.GetChannelId(image, c, &id) == 0 && id == channelId) return int8_t(c);
  }
  return -1;
}

PreviewItem::PreviewItem() : DataObject(kPreviewItemKind, kPreviewItemTag) {
  transparent_ = new (std::nothrow) ColorList;
  palette_ = new (std::nothrow) ColorList;
  settings_ = new (std::nothrow) FrameList;
  bool made = transparent_ != nullptr && palette_ != nullptr && settings_ != nullptr;
  for (uint32_t kind : {kJpegSettingsKind, kGifSettingsKind}) {
    if (!made) break;
    DataObject* s = kind == kJpegSettingsKind ? static_cast<DataObject*>(new (std::nothrow) JpegSettings)
                                              : static_cast<DataObject*>(new (std::nothrow) GifSettings);
    made = s != nullptr && settings_->Append(s) == 0;
    if (!made) delete s;
  }
  if (!made) {
    delete transparent_;
    delete palette_;
    delete settings_;
    transparent_ = palette_ = nullptr;
    settings_ = nullptr;
  }
}

PreviewItem::~PreviewItem() {
  DisposeOwnedImage();
  delete settings_;
  delete palette_;
  if (ownsEncoder_ == 1) delete encoder_;
  delete transparent_;
}

void PreviewItem::DisposeOwnedImage() {
  deferred_.reset();
  if (previewImageState_ == kOwnedPreviewImage) DisposeImage(previewImage_);
  if (previewImageState_ != kBorrowedPreviewImage) previewImage_ = nullptr;
  previewImageState_ = previewImage_ != nullptr ? previewImageState_ : kNoPreviewImage;
}

WebSettings* PreviewItem::CurrentSettings() const {
  if (settings_ == nullptr) return nullptr;
  return static_cast<WebSettings*>(settings_->At(settingsIndex_));
}

uint32_t PreviewItem::CurrentKind() const {
  const WebSettings* s = CurrentSettings();
  return s != nullptr ? s->Kind() : 0;
}

void PreviewItem::SelectSettingsKind(uint32_t kind) {
  if (settings_ == nullptr) return;
  int32_t index = -1;
  if (settings_->FindByKind(kind, &index) != nullptr && index >= 0) settingsIndex_ = uint32_t(index);
}

int32_t PreviewItem::UseSettings(const DataObject* s) {
  if (s == nullptr || settings_ == nullptr) return 0;
  int32_t index = -1;
  DataObject* own = settings_->FindByKind(s->Kind(), &index);
  if (own == nullptr || index < 0) return 0;
  settingsIndex_ = uint32_t(index);
  if (s->Kind() == kJpegSettingsKind || s->Kind() == kGifSettingsKind) static_cast<WebSettings*>(own)->CopyFrom(*s);
  return 0;
}

ColorDataObject PreviewItem::PaletteColorAt(uint32_t index) const {
  ColorDataObject colour;
  if (palette_ != nullptr && palette_->At(index) != nullptr) colour.Assign(*palette_->At(index));
  return colour;
}

bool PreviewItem::FindPaletteColor(const ColorDataObject& colour, uint32_t* index) const {
  int32_t found = -1;
  if (palette_ == nullptr || FindColorInList(*palette_, colour, &found) == 0) return false;
  if (index != nullptr) *index = uint32_t(found);
  return true;
}

int32_t PreviewItem::AddTransparentColorAt(uint32_t paletteIndex) {
  if (palette_ == nullptr || transparent_ == nullptr || palette_->At(paletteIndex) == nullptr) return 0;
  auto* copy = new (std::nothrow) ColorDataObject(*palette_->At(paletteIndex));
  if (copy == nullptr) return kDataNoMemory;
  if (transparent_->Append(copy) != 0) {
    delete copy;
    return kDataNoMemory;
  }
  return 0;
}

void PreviewItem::RemoveTransparentColorAt(uint32_t paletteIndex) {
  if (palette_ == nullptr || transparent_ == nullptr || palette_->At(paletteIndex) == nullptr) return;
  int32_t found = -1;
  if (FindColorInList(*transparent_, PaletteColorAt(paletteIndex), &found) != 0)
    transparent_->RemoveRange(uint32_t(found), uint32_t(found), true, nullptr);
}

bool PreviewItem::IsTransparentColorAt(uint32_t paletteIndex) const {
  if (palette_ == nullptr || transparent_ == nullptr || palette_->At(paletteIndex) == nullptr) return false;
  return FindColorInList(*transparent_, PaletteColorAt(paletteIndex), nullptr) != 0;
}

void PreviewItem::MakeDeferredImage() const {
  if (deferred_ == nullptr) return;
  const std::unique_ptr<DeferredImage> deferred = std::move(deferred_);
  ImageDoc* made = nullptr;
  // The same coding as the build's, so the picture is the file's; a picture
  // that cannot be made leaves the pane without one.
  if (BuildWebPreview(deferred->source, &made, nullptr, nullptr, deferred->settings.get(), nullptr, deferred->flags,
                      nullptr) != 0 ||
      made == nullptr) {
    previewImage_ = nullptr;
    previewImageState_ = kNoPreviewImage;
    return;
  }
  previewImage_ = made;
  previewImageState_ = kOwnedPreviewImage;
}

RGBColor16 PreviewItem::PixelColorAt(Point16 p) const {
  MakeDeferredImage();
  if (previewImage_ == nullptr) return {0, 0, 0};
  ImageDocService& images = *Services().imageDoc;
  int32_t width = 0, height = 0;
  images.GetImageWidth(previewImage_, &width);
  images.GetImageHeight(previewImage_, &height);
  if (p.h < 0 || p.v < 0 || p.h >= width || p.v >= height) return {0, 0, 0};
  ColorRecord record{};
  if (images.GetPixelColor(previewImage_, p.h, p.v, &record) != 0) return {0, 0, 0};
  RGBColor16 colour{};
  ModuleHostProcs->GetColorRGB(&record, &colour);
  return colour;
}

int32_t PreviewItem::ApplySettings(ImageDoc* source, uint32_t flags) {
  WebSettings* s = CurrentSettings();
  ItemSnapshot before;
  if (s != nullptr) before.settings = CopyOfSettings(*s);
  before.complete = (s == nullptr || before.settings != nullptr) &&
                    (palette_ == nullptr || before.palette.CopyFrom(*palette_) == 0) &&
                    (transparent_ == nullptr || before.transparent.CopyFrom(*transparent_) == 0);
  if (!before.complete) return kDataNoMemory;

  if (palette_ != nullptr && transparent_ != nullptr) {
    for (uint32_t i = 0; i < palette_->Count(); ++i) {
      auto* colour = static_cast<ColorDataObject*>(palette_->At(i));
      colour->SetFlag(FindColorInList(*transparent_, *colour, nullptr) != 0 ? 1 : 0);
    }
  }
  flags = showPreview_ == 0 ? flags & ~uint32_t(0x0B) : flags | 0x2B;

  ImageDoc* made = nullptr;
  uint32_t madeState = kNoPreviewImage;
  std::unique_ptr<DeferredImage> deferredBuild;
  WebImageEncoder* encoder = nullptr;
  uint32_t size = 0;
  int32_t error = 0;
  if (source != nullptr) {
    const bool gif = s != nullptr && s->Kind() == kGifSettingsKind;
    if (gif) flags |= kPreviewGif;
    if (gif && (flags & kPreviewTransparencyOnly) != 0 && showPreview_ == 1)
      flags &= ~uint32_t(kPreviewMakeImage | kPreviewShowProgress);
    const bool noBuild = showPreview_ == 0 && (!gif || (flags & kPreviewTransparencyOnly) != 0);
    if (noBuild || s == nullptr) {
      made = source;
      madeState = kBorrowedPreviewImage;
      if (s == nullptr) error = -1;
    } else {
      if (gif) {
        auto* g = static_cast<GifSettings*>(s);
        if (g->transparency != 0 && FindChannelIndex(uint32_t(g->transparency), source) == -1) g->transparency = 0;
      }
      // A JPEG's picture is decoded when the pane first shows it.
      const bool defer = !gif && (flags & kPreviewMakeImage) != 0;
      if (defer) {
        deferredBuild = std::make_unique<DeferredImage>(DeferredImage{source, CopyOfSettings(*s), flags});
        flags &= ~uint32_t(kPreviewMakeImage);
      }
      error = BuildWebPreview(source, &made, palette_, &size, s, &encoder, flags, histogram_);
      if (defer) {
        madeState = kOwnedPreviewImage;
        deferredBuild->flags &= ~uint32_t(kPreviewMakeEncoder);
      } else if (made == nullptr) {
        made = source;
        madeState = kBorrowedPreviewImage;
      } else {
        madeState = kOwnedPreviewImage;
      }
    }
  }

  if (error == 0 && palette_ != nullptr && transparent_ != nullptr) {
    for (uint32_t i = transparent_->Count(); i-- > 0;) {
      const auto& colour = static_cast<const ColorDataObject&>(*transparent_->At(i));
      if (FindColorInList(*palette_, colour, nullptr) == 0) transparent_->RemoveRange(i, i, true, nullptr);
    }
  }

  if (error != 0) {
    if (madeState == kOwnedPreviewImage) DisposeImage(made);
    delete encoder;
    // The pane keeps showing what it was built with.
    if (s != nullptr && before.settings != nullptr) s->CopyFrom(*before.settings);
    if (palette_ != nullptr) palette_->CopyFrom(before.palette);
    if (transparent_ != nullptr) transparent_->CopyFrom(before.transparent);
    return error;
  }
  sizeEstimate_ = size;
  if (previewImageState_ == kOwnedPreviewImage && previewImage_ != made) DisposeImage(previewImage_);
  previewImage_ = made;
  previewImageState_ = made != nullptr || deferredBuild != nullptr ? madeState : kNoPreviewImage;
  deferred_ = std::move(deferredBuild);
  if (ownsEncoder_ == 1) delete encoder_;
  encoder_ = encoder;
  ownsEncoder_ = 1;
  return 0;
}

uint32_t PreviewItem::StreamSize() { return 20 + (settings_ != nullptr ? settings_->StreamSize() : 16); }

int32_t PreviewItem::Write(OutputPipe* pipe) {
  const HostProcs& host = *ModuleHostProcs;
  const auto put = [&](uint32_t value) { return int32_t(host.WritePipeLong(pipe, &value)); };
  if (settings_ == nullptr) return -1;
  if (int32_t e = put(Kind())) return e;
  if (int32_t e = put(Tag())) return e;
  if (int32_t e = put(id_)) return e;
  if (int32_t e = settings_->Write(pipe)) return e;
  if (int32_t e = put(settingsIndex_)) return e;
  return put(showPreview_);
}

int32_t PreviewItem::ReadItem(InputPipe* pipe) {
  const HostProcs& host = *ModuleHostProcs;
  uint32_t kind = 0, tag = 0, id = 0, index = 0, show = 0;
  if (int32_t e = host.ReadPipeLong(pipe, &kind)) return e;
  if (int32_t e = host.ReadPipeLong(pipe, &tag)) return e;
  if (kind != kPreviewItemKind || tag != kPreviewItemTag) return -1;
  if (int32_t e = host.ReadPipeLong(pipe, &id)) return e;
  std::unique_ptr<FrameList> list(new (std::nothrow) FrameList);
  if (list == nullptr) return kDataNoMemory;
  if (int32_t e = list->Read(pipe)) return e;
  if (int32_t e = host.ReadPipeLong(pipe, &index)) return e;
  if (int32_t e = host.ReadPipeLong(pipe, &show)) return e;
  // A list that lacks one of the two kinds, or an index past it, would leave
  // the pane without settings.
  int32_t at = -1;
  if (list->FindByKind(kJpegSettingsKind, &at) == nullptr || list->FindByKind(kGifSettingsKind, &at) == nullptr ||
      index >= list->Count())
    return -1;
  delete settings_;
  settings_ = list.release();
  settingsIndex_ = index;
  showPreview_ = show;
  id_ = id;
  return 0;
}

}  // namespace lm::rasterport
