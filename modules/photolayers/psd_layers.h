// The layer and mask section: one image document per usable layer (and one
// per layer mask), cut to the image as the rows are read so that a layer
// far larger than the image never takes more memory than its visible part,
// then matted over white. Every length is checked against the section and
// the file before anything is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "psd_paths.h"
#include "psd_reader.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/paint_suites.h"

namespace lm::photolayers {

struct PsdLayerRecord {
  uint8_t skip = 0;
  ImageDoc* image = nullptr;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  Fixed hRes = 0x480000, vRes = 0x480000;
  int32_t opacity = 255;
  int32_t blendMode = kPaintBlendNormal;
  uint8_t transparencyProtected = 0;
  uint8_t hasMask = 0;
  ImageDoc* mask = nullptr;
  int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
  uint8_t maskDefaultColor = 0;
  uint8_t visible = 1;
  // The record's blend key was none the host knows: it is drawn Normal.
  uint8_t unknownBlend = 0;
  // The layer is clipped to the nearest unclipped layer below it.
  uint8_t clipped = 0;
  // For the record of a group: the index of the divider below its members.
  int32_t groupFirst = -1;
  // The record is such a divider.
  uint8_t divider = 0;
  char name[258] = {};
};

// The layers of one file; their documents are disposed with it unless the
// caller took them (and set the pointers to null).
struct PsdLayerSet {
  std::vector<PsdLayerRecord> records;
  int16_t globalMaskOpacity = -1;
  // The file's canvas in pixels and its resolution.
  int32_t canvasRows = 0, canvasCols = 0;
  Fixed canvasHRes = 0x480000, canvasVRes = 0x480000;
  // When the file's layers could not be composed and its merged image came
  // in in their place: what they hold that was not composed.
  std::string mergedBecause;
  // When the layers came in though some of what they show was not
  // composed (the file vouches for no merged image): what that is.
  std::string notComposed;
  PsdLayerSet() = default;
  PsdLayerSet(const PsdLayerSet&) = delete;
  PsdLayerSet& operator=(const PsdLayerSet&) = delete;
  PsdLayerSet(PsdLayerSet&&) = default;
  PsdLayerSet& operator=(PsdLayerSet&&) = default;
  ~PsdLayerSet() { DisposeAll(); }
  void DisposeAll();
};

// Layer choices and path choices of the import options.
inline constexpr int32_t kLayersAsObjects = 0, kLayersMerged = 1, kLayersAsLayers = 2;
inline constexpr int32_t kPathsClippingOnly = 0, kPathsAll = 1, kPathsIgnored = 2;

struct PsdImportOptions {
  uint8_t hasLayers = 0;
  int32_t layerChoice = kLayersAsObjects;
  uint8_t hasPaths = 0;
  uint8_t hasClippingPath = 0;
  int32_t pathChoice = kPathsIgnored;
};

// The blend code of a blend key; 0 for a key the host has no mode for.
int32_t BlendCodeOfKey(uint32_t key);
// True for the keys of adjustment layers, which hold no pixels of their own.
bool IsAdjustmentKey(uint32_t key);

// Reads `file`'s layers (or, when it has none or the merged result is
// chosen, its merged image as one layer) and its paths into `paths`. With
// `useGivenOptions` the choices in `options` are taken; otherwise the
// options dialog is asked when the file has layers or paths. `options`
// receives the final choices. -128 when the dialog was cancelled.
int16_t ReadPhotoshopLayers(PsdLayerSet& out, FileSpec file, PsdImportOptions& options, PsdPathList& paths,
                            bool useGivenOptions, const char** refusal);

// The layer section at the pipe, after the image resources. Fills `out`
// (empty when no layer was loaded) and leaves the pipe after the section.
int16_t PsdReadLayerSection(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize,
                            ProgressSuite* progress, PsdLayerSet& out, PsdImportOptions& options, bool useGivenOptions);

// A mask at `density`: what it hides shows through by the rest.
int16_t ThinMask(ImageDoc& mask, uint8_t density);
// A member's mask times its group's mask (placed on the canvas, the
// group's default colour outside it); a member without one gets one.
int16_t TakeGroupMask(PsdLayerRecord& member, const PsdLayerRecord& group);

// Gives every clipped layer the coverage of its base (the nearest unclipped
// layer below it: its transparency times its mask) in its mask, and the
// base's visibility.
int16_t ClipLayersToTheirBase(PsdLayerSet& layers);

// Turns every Lab layer with a transparency into RGB; opaque Lab pictures
// stay Lab, which the host draws in their colours.
int16_t ConvertClearLabLayersToRgb(PsdLayerSet& layers);

// Composes every layer's colours over white by its transparency channel.
int16_t MatteLayersOverWhite(PsdLayerSet& layers);

// The import options dialog's procedure; its user data is a PsdImportOptions.
int32_t PsdImportDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
// Asks the options: 0 on OK with the choices in `options`, -128 on Cancel.
int16_t RunPsdImportDialog(PsdImportOptions& options);

}  // namespace lm::photolayers
