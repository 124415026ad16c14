// The live preview as the user sees it while a filter's dialog is open: the
// image with the tiles the preview has reached taken from the run's
// destination, the others as they were.
#include <filesystem>
#include <string>

#include "filter_run.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_png.h"
#include "sdk/host_services.h"
#include "sdk/services/image_doc_service.h"

namespace lm::host {

bool FilterRun::SavePreviewPicture(const std::filesystem::path& path, std::string* problem) const {
  ImageDocService& images = *host_.services().imageDoc;
  ImageDoc* picture = nullptr;
  if (images.DuplicateImageDoc(&image_, &picture) != 0 || picture == nullptr) {
    *problem = "no memory for the live preview's picture";
    return false;
  }
  for (size_t p = 0; p < destination_.size(); ++p) {
    Channel* shown = picture->channels[p].channel;
    for (int32_t tile = 1; tile <= destination_[p]->TileCount(); ++tile) {
      if (reached_[p][size_t(tile - 1)]) shown->CopyTileFrom(*destination_[p], tile);
    }
  }
  const bool saved = SaveImageDocPng(*picture, path, problem);
  images.DisposeImageDoc(picture);
  return saved;
}

bool Filters::SaveLivePreview(const std::filesystem::path& path, std::string* problem) const {
  const FilterRun* run = active();
  if (run == nullptr) {
    *problem = "no filter is running";
    return false;
  }
  return run->SavePreviewPicture(path, problem);
}

}  // namespace lm::host
