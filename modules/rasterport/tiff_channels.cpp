#include "tiff_channels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "coders/tiff_reader.h"
#include "image_errors.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

int32_t Fail(std::string* reason, const char* text, int32_t code = kTiffBad) {
  if (reason != nullptr) *reason = text;
  return code;
}

// Writes one sample of every pixel into a channel.
int32_t WriteSample(Channel* channel, const TiffPixels& pixels, uint32_t sample) {
  const Rect32 all{0, 0, int32_t(pixels.height), int32_t(pixels.width)};
  return Services().channel->WriteChannelRect(channel, &all, pixels.data.data() + sample, int32_t(pixels.rowBytes),
                                              pixels.samplesPerPixel);
}

int32_t WriteImage(const TiffDirectory& directory, const TiffPixels& pixels, ImageDoc& image) {
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  if (pixels.mode == kModeIndexed) {
    if (int32_t e = images.SetColorTable(&image, pixels.colorTable.data())) return e;
  }
  // An image the library read keeps the resolution settled then (the user
  // may have chosen it).
  if (!directory.HasFlags(kTiffIntoExistingImage)) {
    image.horizontalResolution = IntToFixed(pixels.horizontalResolution);
    image.verticalResolution = IntToFixed(pixels.verticalResolution);
  }
  if (!directory.HasFlags(kTiffSkipMainChannels)) {
    if (pixels.mode == kModeBitmap) {
      const Rect32 all{0, 0, int32_t(pixels.height), int32_t(pixels.width)};
      if (int32_t e = channels.WriteBitmapRect(image.channels[0].channel, &all, pixels.data.data(),
                                               int32_t(pixels.rowBytes), 0))
        return e;
    } else {
      for (uint16_t c = 0; c < pixels.firstExtraSample; ++c) {
        Channel* channel = nullptr;
        if (int32_t e = images.GetImageChannel(&image, int16_t(c), &channel)) return e;
        if (int32_t e = WriteSample(channel, pixels, c)) return e;
      }
    }
  }
  // Extra samples become channels, named and coloured from the file.
  size_t walk = 0;
  for (uint32_t i = pixels.firstExtraSample, n = 1; i < pixels.samplesPerPixel && i < uint32_t(kMaxImageChannels);
       ++i, ++n) {
    ChannelEntry& entry = image.channels[i];
    if (entry.channel == nullptr) {
      if (i > uint32_t(image.channelCount)) break;
      if (int32_t e = channels.NewChannel(int32_t(pixels.height), int32_t(pixels.width), 8, &entry.channel)) return e;
      entry.channelNumber = i + 1;
      image.nextChannelNumber = std::max(image.nextChannelNumber, i + 2);
      image.channelCount = int16_t(image.channelCount + 1);
      const std::string name = TiffAlphaName(directory, n, &walk);
      std::memset(entry.name, 0, sizeof entry.name);
      std::memcpy(entry.name, name.data(), std::min(name.size(), sizeof entry.name - 1));
      const TiffChannelLook look = TiffOverlay(directory, n);
      entry.showsMaskedAreas = look.showsMaskedAreas;
      entry.overlayRed = look.red, entry.overlayGreen = look.green, entry.overlayBlue = look.blue;
      entry.overlayOpacity = look.opacity;
    } else if (directory.hasAlphaNames) {
      TiffAlphaName(directory, n, &walk);  // the walk still moves past its name
    }
    if (int32_t e = WriteSample(entry.channel, pixels, i)) return e;
  }
  return 0;
}

}  // namespace

FileTiffSource::FileTiffSource(FileRef file) : file_(file), files_(*Services().fileSystem) {
  int32_t length = 0;
  if (files_.GetFileLength(file_, &length) == 0 && length > 0) size_ = uint64_t(length);
  files_.GetFilePosition(file_, &saved_);
}

FileTiffSource::~FileTiffSource() { files_.SetFilePosition(file_, kFileFromStart, saved_, nullptr); }

int32_t FileTiffSource::ReadBytes(uint64_t position, void* buffer, uint32_t count) {
  if (int32_t e = files_.SetFilePosition(file_, kFileFromStart, int32_t(position), nullptr)) return e;
  int32_t read = int32_t(count);
  if (int32_t e = files_.ReadFile(file_, &read, buffer)) return e;
  return read == int32_t(count) ? 0 : kTiffBad;
}

int32_t ReadTiffImage(FileRef file, ImageDoc** image, uint16_t index, uint64_t base, uint32_t options,
                      std::string* reason) {
  FileTiffSource source(file);
  TiffReader reader;
  reader.SetFlags(options);
  std::unique_ptr<TiffDirectory> directory;
  if (int32_t e = reader.ReadOwnDirectory(source, index, base, &directory)) {
    return Fail(reason, e == kTiffNoRoom ? "out of memory" : "the file's directory is damaged", e);
  }
  if (directory == nullptr || directory->NothingToRead()) return 0;
  TiffPixels pixels;
  if (int32_t e = DecodeTiffPixels(source, *directory, &pixels, reason)) return e;
  const bool existing = directory->HasFlags(kTiffIntoExistingImage);
  if (existing) {
    if (*image == nullptr || (*image)->mode != pixels.mode || uint32_t((*image)->width) != pixels.width ||
        uint32_t((*image)->height) != pixels.height)
      return Fail(reason, "the picture does not match the image read");
  } else if (int32_t e =
                 Services().imageDoc->NewImageDoc(pixels.mode, int32_t(pixels.height), int32_t(pixels.width), image)) {
    return Fail(reason, "the image cannot be made", e);
  }
  return WriteImage(*directory, pixels, **image);
}

int32_t ReadTiffExtraChannels(FileSpec file, uint32_t fileOffset, uint32_t imageNumber, ImageDoc* document) {
  if (document == nullptr || imageNumber == 0 || imageNumber > 0xFFFF) return -1;
  FileSystemService& files = *Services().fileSystem;
  FileRef ref = 0;
  if (int32_t e = files.OpenFile(file, kOpenRead, &ref)) return e;
  std::string reason;
  ImageDoc* image = document;
  const int32_t status =
      ReadTiffImage(ref, &image, uint16_t(imageNumber), fileOffset, TiffReader::kImportOptions, &reason);
  files.CloseFile(ref);
  // What the module's decoders do not read leaves the image as the library
  // read it, without its extra samples; damage fails it with why.
  if (status == kTiffUnsupported) return 0;
  if (status != 0 && !reason.empty()) SetErrorDetail(reason);
  return status;
}

}  // namespace lm::rasterport
