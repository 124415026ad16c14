// The GifImage suite: reading GIF files frame by frame and holding the frames
// of an animated GIF, for other modules through the suite broker.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_procs.h"
#include "sdk/services/gif_image_suite.h"

namespace lm::rasterport {

// The functions behind the table.
int32_t GifIsGifFile(GifFileRef file);
int32_t GifReadGif(GifFileRef file, uint32_t* count);
int32_t GifGetFrameImage(GifFileRef file, const GifFrameOptions* options, GifImage** out);
int32_t GifNotImplemented();
int32_t GifNewGifImage(GifImage** out, uint16_t width, uint16_t height, uint32_t frameDataKind);
int32_t GifInsertFrame(GifImage* image, uint32_t index, const GifFrameInfo* frame);
uint32_t GifCountFrames(GifImage* image);
int32_t GifGetFrameInfo(GifImage* image, uint32_t index, GifFrameInfo* out);
void GifDetachFrameData(GifImage* image, uint32_t index);
int32_t GifDisposeGifImage(GifImage* image, uint32_t disposeObjects);
uint16_t GifGetWidth(GifImage* image);
uint16_t GifGetHeight(GifImage* image);
uint32_t GifGetFrameDataKind(GifImage* image);

// Releases a frame's data by its kind (image documents, captured drawings,
// drawing objects): the module installs the host calls; none by default.
using GifFrameDataReleaser = void (*)(uint32_t frameDataKind, void* frameData);
void SetGifFrameDataReleaser(GifFrameDataReleaser releaser);

// Decodes the recorded frames' pixels into data of the requested kind; the
// module installs it (frame decoding into host images). Without one,
// GetFrameImage answers kGifBadArgument.
using GifFrameDecoder = int32_t (*)(GifFileRef file, const GifFrameOptions* options, GifImage* image);
void SetGifFrameDecoder(GifFrameDecoder decoder);

// Gives frame `index` (from 1) its data, of the image's kind, which disposing
// of the image then releases; for decoders.
int32_t SetGifFrameData(GifImage* image, uint32_t index, void* data);

void FillGifImageSuite(GifImageSuite* suite);
// Publishes the table (owner 'gear'), and hands it back again after a restore.
int32_t PublishGifImageSuite(const HostProcs& procs);
int32_t RestoreGifImageSuite(const HostProcs& procs);

}  // namespace lm::rasterport
