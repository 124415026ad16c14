// The document writer: one image document as an uncompressed document with
// its resolution, alpha channel names and colours, a clipping path, a single
// layer when the image has transparency or a mask, and the merged image.
#pragma once

#include <cstdint>
#include <string>

#include "psd_paths.h"
#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/status_service.h"

namespace lm::photolayers {

struct PsdWriteState {
  uint32_t hint = 0;
  int16_t mode = 0;
  int32_t rows = 0, cols = 0;
  int16_t depth = 0;
  int16_t channels = 0;
  Fixed hRes = 0, vRes = 0;
  uint8_t palette[kColorTableSize] = {};
  int32_t rowBytes = 0;
  char name[256] = {};
  int16_t colourChannels = 0;
  ObjectRef clipObject = kNoObject;
  FixedRect clipBounds{};
  PsdPathRecord clipPath;
  int16_t firstAlpha = -1, lastAlpha = 0;
  uint8_t hasTransparency = 0;
  uint8_t hasMask = 0;
  uint8_t hasAlphas = 0;
  uint8_t writeLayerSection = 0;
  Channel* transparencyChannel = nullptr;
  const ImageDoc* image = nullptr;
  const ImageDoc* mask = nullptr;
};

// The transparency channel of an image whose flags say it has one: the
// channel after its colour channels; null for the other images.
Channel* TransparencyChannelOf(const ImageDoc& image);

void InitPsdWriteState(PsdWriteState& state, const ImageDoc& image, const ImageDoc* mask, Channel* transparency);

// The target: `target` with `openFlag` when given, else the module's given
// file, else the save dialog. 1 when the dialog was cancelled.
int16_t PsdWriteFile(PsdWriteState& state, ProgressSuite* progress, FileSpec target, uint32_t openFlag);

// The common export; `clipSubpaths` (or null) is the clipping path to write.
// With `writtenPath` the path of the written file is given back.
int16_t ExportImageDocAsPsd(const ImageDoc& image, const ImageDoc* mask, const std::vector<PsdSubpath>* clipSubpaths,
                            Channel* transparency, FileSpec target, uint32_t openFlag, std::string* writtenPath);

// The name the save dialog proposes for a document name: without its folder
// and a three-letter extension, with the first of `extensions` (".psd;.pdd").
std::string ProposedExportName(const std::string& name, const std::string& extensions);

}  // namespace lm::photolayers
