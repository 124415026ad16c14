// The Image IO suite: the module's JPEG and GIF writer for other modules,
// and the JPEG/GIF export run behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/suites/image_io.h"
#include "settings_lists.h"
#include "web_settings.h"

namespace lm::rasterport {

class OctreeNode;

// Module-wide export progress: a nesting count, a total and a step.
void ExportProgressBegin(int32_t enter, int32_t reset);
bool ExportProgressActive();
void SetExportProgressTotal(uint32_t total);
uint32_t ExportProgressTotal();
uint32_t NextExportProgressStep();
uint32_t ExportProgressStep();

// Makes the encoder of `image` for JPEG or GIF settings; -1 for another kind,
// the module's mode status for an image mode it cannot encode.
int32_t RenderObjectsToWebImage(ImageDoc* image, WebSettings* settings, WebImageEncoder** encoder,
                                uint32_t* sizeEstimate);

// What a preview build makes: the preview image (a JPEG decoded back, a GIF
// mapped to its palette), the encoder with its file size, and the build's
// progress texts; a GIF build also answers its mapped image when only the
// transparency changed.
inline constexpr uint32_t kPreviewMakeImage = 0x01;
inline constexpr uint32_t kPreviewPassOn = 0x02;
inline constexpr uint32_t kPreviewGif = 0x04;
inline constexpr uint32_t kPreviewMakeEncoder = 0x08;
inline constexpr uint32_t kPreviewTransparencyOnly = 0x10;
inline constexpr uint32_t kPreviewShowProgress = 0x20;

// One preview of `source` with the settings: a new image in *preview (the
// caller disposes it), a GIF's colours in `palette` (replaced; entries that
// were flagged 1 before name the file's transparent colour), the encoder in
// *encoder and its file size in *size. On an error nothing is handed back.
// A GIF reduces its colours from `histogram` when one is given (the source's
// colours, counted once for every pane).
int32_t BuildWebPreview(ImageDoc* source, ImageDoc** preview, ColorList* palette, uint32_t* size,
                        const WebSettings* settings, WebImageEncoder** encoder, uint32_t flags,
                        OctreeNode* histogram = nullptr);
// The colours of `image` counted into a new tree for BuildWebPreview.
int32_t CountSourceColors(const ImageDoc& image, std::unique_ptr<OctreeNode>* histogram);

// The JPEG/GIF export run: encodes `image` with *settings and writes it to
// `file` (flag 1) or into a new block in *memory (flag 2). An encoder made
// already (the caller keeps it) is written instead of encoding again.
int32_t ExportWebImage(ImageDoc* image, WebSettings** settings, FileSpec file, MemBlock* memory, uint32_t flags,
                       uint32_t reserved, uint32_t* length, WebImageEncoder* encoded = nullptr);

// The path with its extension (after the last '.' of the name) replaced by
// `extension`, letter by letter in the old extension's letter case; a name
// without extension stays as it is.
std::string ReplaceExtension(const std::string& path, const char* extension);

// The image's pixels as interleaved 8-bit RGB, rows top first (grey and
// indexed images through their levels or table); with `part`, the pixels of
// that rectangle of the image only.
int32_t ReadImageRgb(const ImageDoc& image, std::vector<uint8_t>* rgb, const Rect32* part = nullptr);
// A GIF preview whose transparency comes from a channel carries this fourth
// channel: 0 where the file's transparent entry is, 255 elsewhere.
inline constexpr char kVisibilityMaskName[] = "Visibility Mask";

// Palette indices (width x height, rows top first) in the row order of an
// interlaced GIF: every 8th row from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
std::vector<uint8_t> InterlacedRows(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height);

void FillImageInOutSuiteTable(ImageInOutSuite* table);
int32_t PublishImageInOutSuite();

}  // namespace lm::rasterport
