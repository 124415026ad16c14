// Image documents, channels, tagged data lists and offscreens: the host
// keeps every live one, so that the operations can refuse pointers that are
// not theirs and tests can see what each tool still holds.
//
// Paint objects (drawing objects of kind 55 whose content is an ImageDoc),
// their transparency masks and the registered proxy formats are kept here by
// object reference (image_paint_objects.cpp publishes their suites).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/fourcc.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/accelerator_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/pixel_ops_service.h"

namespace lm::host {

class Host;

// What one owner holds.
struct ImageUsage {
  size_t images = 0;
  size_t channels = 0;
  size_t taggedLists = 0;
  size_t offscreens = 0;
  bool empty() const { return images == 0 && channels == 0 && taggedLists == 0 && offscreens == 0; }
};

class Images {
 public:
  explicit Images(Host& host);
  ~Images();
  Images(const Images&) = delete;
  Images& operator=(const Images&) = delete;

  // --- channels
  // Null when memory runs out.
  Channel* NewChannel(int32_t rows, int32_t columns, int32_t depth);
  Channel* FindChannel(const Channel* channel) const;
  void DisposeChannel(Channel* channel);

  // --- image documents
  struct Document {
    ImageDoc record{};
    std::string name;
    uint32_t owner = 0;
    // The editing state GetImageRecord gives out; made at the first request.
    std::unique_ptr<ImageRecord> editing;
    // A copy of a shaped selection: the selection's coverage over the copy,
    // row by row, while its pending-mask flag is set (empty otherwise).
    std::vector<uint8_t> pendingMask;
  };
  // Null for an unknown pointer.
  Document* FindImage(const ImageDoc* image) const;
  // The new document is registered; its channels and table are made by the caller.
  Document& AddImage();
  // Frees the record, its entries' channels, its colour table and tagged data.
  void DisposeImage(ImageDoc* image);

  // --- tagged data lists
  TaggedDataList* NewTaggedList();
  TaggedDataList* FindTaggedList(const TaggedDataList* list) const;
  void DisposeTaggedList(TaggedDataList* list);

  // --- offscreens
  Offscreen* AddOffscreen(std::unique_ptr<Offscreen> offscreen);
  Offscreen* FindOffscreen(const Offscreen* offscreen) const;
  void DisposeOffscreen(Offscreen* offscreen);

  // --- paint objects: the image an object shows and its mask (owned by the
  // object: a replaced one is disposed), and the proxy formats registered
  void SetPaintImage(ObjectRef object, ImageDoc* image);
  ImageDoc* PaintImage(ObjectRef object) const;
  void SetObjectMask(ObjectRef object, ImageDoc* mask);
  ImageDoc* ObjectMask(ObjectRef object) const;
  // The objects go (their document closes): their images and masks are
  // disposed, unless another object still shows the same image.
  void ForgetObjects(const std::vector<ObjectRef>& objects);
  // A paint object's opacity (0..255) and blend mode (PaintBlendMode).
  struct PaintBlend {
    int32_t opacity = 255;
    int32_t mode = 1;
    friend bool operator==(const PaintBlend&, const PaintBlend&) = default;
  };
  void SetPaintBlend(ObjectRef object, PaintBlend blend);
  PaintBlend PaintBlendOf(ObjectRef object) const;
  void AddProxyFormat(const ProxyFormatRecord& record) { proxyFormats_.push_back(record); }
  const std::vector<ProxyFormatRecord>& proxyFormats() const { return proxyFormats_; }

  ImageUsage Usage(uint32_t owner) const;
  // The code of the tool whose message runs now (the owner of what it makes).
  uint32_t CurrentOwner() const;

  ImageDocService& imageDocService() { return imageDoc_; }
  ChannelService& channelService() { return channel_; }
  ImageModeService& imageModeService() { return imageMode_; }
  AcceleratorService& acceleratorService() { return accelerator_; }
  PixelOpsService& pixelOpsService() { return pixelOps_; }

 private:
  Host& host_;
  std::map<const Channel*, std::unique_ptr<Channel>> channels_;
  std::map<const ImageDoc*, std::unique_ptr<Document>> images_;
  std::map<const TaggedDataList*, std::unique_ptr<TaggedDataList>> taggedLists_;
  std::map<const Offscreen*, std::unique_ptr<Offscreen>> offscreens_;
  std::map<ObjectRef, ImageDoc*> paintImages_;
  std::map<ObjectRef, ImageDoc*> objectMasks_;
  std::map<ObjectRef, PaintBlend> paintBlends_;
  std::vector<ProxyFormatRecord> proxyFormats_;
  ImageDocService imageDoc_{};
  ChannelService channel_{};
  ImageModeService imageMode_{};
  AcceleratorService accelerator_{};
  PixelOpsService pixelOps_{};
};

// Fill the theme's tables (one per source file).
void FillImageDocService(ImageDocService& service);
void FillChannelService(ChannelService& service);
void FillImageModeService(ImageModeService& service);
void FillAcceleratorService(AcceleratorService& service);
void InstallTaggedDataProcs(HostProcs& procs);
void InstallOffscreenProcs(HostProcs& procs);
void InstallImageModeProcs(HostProcs& procs);
// ColorToPlaneBytes (image_color_bytes.cpp).
void InstallColorBytesProcs(HostProcs& procs);
void PublishPaintSuites(Host& host);
// GetImageRecord (image_editing.cpp).
void InstallImageEditing(Host& host);
// The document file form of paint objects (image_paint_codec.cpp).
void RegisterPaintContentCodec();

// What a proxy object keeps of the file its image came from
// (image_proxies.cpp): a tagged block of the object, so it is saved and
// loaded with it.
inline constexpr uint32_t kProxySourceTag = FourCC("PRXY");
struct ProxySource {
  std::string path;
  int32_t fileIndex = 0;
  int32_t fileCount = 0;
  int32_t values[5] = {};
  int32_t option = 0;
  uint32_t fileType = 0;
};
std::vector<std::byte> EncodeProxySource(const ProxySource& source);
// The source of a proxy object; nothing for another object.
std::optional<ProxySource> ProxySourceOf(ObjectRef object);
void FillProxyOperations(PaintProxySuite& suite);

}  // namespace lm::host
