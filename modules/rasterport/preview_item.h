// The model behind one pane of the export preview: the pane's JPEG and GIF
// settings (one of them current), and what was last built from the source
// with them (preview image, encoder, file size, a GIF's palette), with the
// colours the user marked transparent.
#pragma once

#include <cstdint>
#include <memory>

#include "data_object.h"
#include "sdk/geometry.h"
#include "settings_lists.h"
#include "web_settings.h"

namespace lm {
struct ImageDoc;
class WebImageEncoder;
}  // namespace lm

namespace lm::rasterport {

class OctreeNode;

inline constexpr uint32_t kPreviewItemKind = 3, kPreviewItemTag = 0x03091999;

// How the pane holds its preview image.
enum PreviewImageState : uint32_t {
  kNoPreviewImage = 1,
  kOwnedPreviewImage = 2,     // made by the last build, disposed with the item
  kBorrowedPreviewImage = 3,  // the source image itself
};

class PreviewItem : public DataObject {
 public:
  PreviewItem();
  ~PreviewItem() override;
  PreviewItem(const PreviewItem&) = delete;
  PreviewItem& operator=(const PreviewItem&) = delete;

  uint32_t Id() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }

  WebSettings* CurrentSettings() const;
  // 1 JPEG, 2 GIF, 0 without settings.
  uint32_t CurrentKind() const;
  bool IsGif() const { return CurrentKind() == kGifSettingsKind; }
  uint32_t SettingsIndex() const { return settingsIndex_; }
  void SetSettingsIndex(uint32_t index) { settingsIndex_ = index; }
  // Makes the settings of that kind current; nothing when there are none.
  void SelectSettingsKind(uint32_t kind);
  // Makes the settings of s's kind current and copies s into them.
  int32_t UseSettings(const DataObject* s);

  uint32_t ShowsPreview() const { return showPreview_; }
  int32_t SetShowsPreview(uint32_t show) {
    showPreview_ = show;
    return 0;
  }
  uint32_t SizeEstimate() const { return sizeEstimate_; }
  uint32_t IsUpToDate() const { return upToDate_; }
  void SetUpToDate(uint32_t upToDate) { upToDate_ = upToDate; }
  // A JPEG pane's decoded picture is made when first looked at: an export
  // that nobody previews holds the source and the coded file, not a second
  // picture of the source's size.
  ImageDoc* PreviewImage() const {
    MakeDeferredImage();
    return previewImage_;
  }
  // An image of the preview's size, without making a deferred picture (its
  // source has the size it will have).
  const ImageDoc* SizedImage() const { return deferred_ != nullptr ? deferred_->source : previewImage_; }
  uint32_t PreviewImageStateValue() const {
    MakeDeferredImage();
    return previewImageState_;
  }
  WebImageEncoder* Encoder() const { return encoder_; }
  // 0 when the encoder was handed to the dialog's caller.
  void SetOwnsEncoder(uint32_t owns) { ownsEncoder_ = owns; }

  ColorList* Palette() const { return palette_; }
  uint32_t PaletteSize() const { return palette_ != nullptr ? palette_->Count() : 0; }
  // Black with flag 0 when there is no such entry.
  ColorDataObject PaletteColorAt(uint32_t index) const;
  bool FindPaletteColor(const ColorDataObject& colour, uint32_t* index) const;

  ColorList* TransparentColors() const { return transparent_; }
  // The source's colours shared by the dialog's GIF panes (not owned; null:
  // each build counts them itself).
  void SetHistogram(OctreeNode* histogram) { histogram_ = histogram; }
  OctreeNode* Histogram() const { return histogram_; }
  int32_t AddTransparentColorAt(uint32_t paletteIndex);
  void RemoveTransparentColorAt(uint32_t paletteIndex);
  bool IsTransparentColorAt(uint32_t paletteIndex) const;

  // The preview image's colour at (p.h, p.v); black outside it.
  RGBColor16 PixelColorAt(Point16 p) const;

  // Rebuilds the caches from `source` with the current settings. On an error
  // the item is as it was before the call.
  int32_t ApplySettings(ImageDoc* source, uint32_t flags);

  uint32_t StreamSize() override;
  // Kind, tag, id, the settings list, the current index and showPreview.
  int32_t Write(OutputPipe* pipe) override;
  // The stored form with its kind and tag; the item changes only when all
  // of it was read.
  int32_t ReadItem(InputPipe* pipe);

 private:
  void DisposeOwnedImage();
  // What the deferred picture is decoded from: the source and a copy of the
  // settings it was coded with.
  struct DeferredImage {
    ImageDoc* source = nullptr;
    std::unique_ptr<WebSettings> settings;
    uint32_t flags = 0;
  };
  void MakeDeferredImage() const;

  FrameList* settings_ = nullptr;
  uint32_t settingsIndex_ = 0;
  mutable ImageDoc* previewImage_ = nullptr;
  ColorList* palette_ = nullptr;
  uint32_t id_ = 0;
  uint32_t showPreview_ = 1;
  uint32_t sizeEstimate_ = 0;
  uint32_t upToDate_ = 0;
  WebImageEncoder* encoder_ = nullptr;
  uint32_t ownsEncoder_ = 1;
  ColorList* transparent_ = nullptr;
  mutable uint32_t previewImageState_ = kNoPreviewImage;
  mutable std::unique_ptr<DeferredImage> deferred_;
  OctreeNode* histogram_ = nullptr;
};

// The position of the image's first channel with that id; -1 when none.
int8_t FindChannelIndex(uint32_t channelId, const ImageDoc* image);

}  // namespace lm::rasterport
