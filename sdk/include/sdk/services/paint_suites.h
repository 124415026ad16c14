// The host's suites for paint objects (drawing objects whose content is an
// image document), proxy images and object transparency.
//
//   "QZX LM Paint Object Suite" version 1     PaintObjectSuite
//   "QZX LM Paint Proxy Suite" version 1      PaintProxySuite
//   "QZX LM Object Transparency Suite" v. 1   ObjectTransparencySuite
//
// Every member answers 0 or a nonzero error unless it says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"

namespace lm {

inline constexpr char kPaintObjectSuiteName[] = "QZX LM Paint Object Suite";
inline constexpr char kPaintProxySuiteName[] = "QZX LM Paint Proxy Suite";
inline constexpr char kObjectTransparencySuiteName[] = "QZX LM Object Transparency Suite";

struct PaintObjectSuite {
  // A paint object with no image yet, placed on the current layer with
  // `bounds` as its frame.
  int32_t (*NewPaintObject)(const FixedRect* bounds, ObjectRef* out);
  // The same with `image` as its content (the object owns the image).
  int32_t (*NewPaintObjectFromImage)(ObjectRef* out, const FixedRect* bounds, ImageDoc* image);
  // *isPaint = 1 for a paint object, else 0.
  int32_t (*IsPaintObject)(ObjectRef object, int32_t* isPaint);
  // The object's image record (its width and height at +4 and +8); null and
  // an error when it has none.
  int32_t (*GetImageInfo)(ObjectRef object, const ImageDoc** info);
  // The object takes `image` as its content; a previous image is disposed.
  int32_t (*SetObjectImage)(ObjectRef object, ImageDoc* image);
  int32_t (*GetObjectImage)(ObjectRef object, ImageDoc** image);
};

// The record of RegisterProxyFormat: a format a module reads and writes for
// the host's proxy images. Shared with the host, little-endian fields at fixed
// offsets, zeroed before use.
struct ProxyFormatRecord {
  uint32_t owner;           // +0
  uint32_t modeMask;        // +4 bit n: image mode n
  uint32_t patternWord;     // +8
  uint32_t reserved12[16];  // +12
  uint32_t formatNumber;    // +76 the owner's format row
  uint32_t kind;            // +80 1 import, 2 export
  uint32_t fileType;        // +84 four-character code
  char typeName[256];       // +88
  uint8_t flag344;          // +344
  uint8_t pad345[31];
  char extension[32];  // +376
};
static_assert(offsetof(ProxyFormatRecord, formatNumber) == 76 && offsetof(ProxyFormatRecord, typeName) == 88 &&
              offsetof(ProxyFormatRecord, flag344) == 344 && offsetof(ProxyFormatRecord, extension) == 376);
inline constexpr uint32_t kProxyImport = 1;
inline constexpr uint32_t kProxyExport = 2;

// A proxy: a paint object that stands for an image read from a file, and
// keeps where it came from.
struct PaintProxy;

// What a proxy keeps of its source (SetProxySource): the file, its place in
// the run that acquired it, and the image's values, passed on unchanged.
struct PaintProxySource {
  FileSpec file;
  int32_t fileIndex;  // from 1
  int32_t fileCount;
  int32_t values[5];       // width, height, channel word, depth, resolution
  const uint32_t* option;  // the acquiring run's option value
};

// Proxy images stand for large files that are read on demand. This host keeps
// every image in memory: it records the formats, refuses (-1) the handler
// calls, and keeps a proxy as a paint object of its image that remembers its
// source file (saved and loaded with the object).
struct PaintProxySuite {
  int32_t (*GetProxyHandler)(void** handler);
  int32_t (*NewProxyImage)(void* handler, uint32_t file, uint32_t fileIndex, uint32_t fileCount, int32_t height,
                           int32_t width, uint32_t infoWord, int32_t channelCount, Fixed verticalResolution,
                           uint32_t* proxyWord);
  int32_t (*RegisterProxyFormat)(const ProxyFormatRecord* record);
  int32_t (*ConvertToProxyImage)(void* handler, ImageDoc* image, ImageDoc** proxy);
  int32_t (*AttachProxy)(void* handler, ObjectRef object, uint32_t fileType);
  // A new proxy, with no source or image yet; it lives until its object
  // takes it (SetProxyObject) or the host ends.
  int32_t (*NewProxy)(PaintProxy** proxy);
  // The proxy's source file (the path is kept, not the FileSpec).
  int32_t (*SetProxySource)(PaintProxy* proxy, const PaintProxySource* source);
  // The proxy keeps a copy of `image`; *data is the image the proxy's paint
  // object is made of (NewPaintObjectFromImage), the caller keeps `image`.
  int32_t (*AttachProxyImage)(PaintProxy* proxy, const ImageDoc* image, ImageDoc** data);
  // The paint object of `data` becomes the proxy's, of file type `fileType`;
  // the object keeps the source from now on and the proxy goes.
  int32_t (*SetProxyObject)(PaintProxy* proxy, ObjectRef object, uint32_t fileType);
};

struct ObjectTransparencySuite {
  // The object takes `mask` (a grey image of its size; 0 transparent, 255
  // opaque) as its transparency; a previous mask is disposed.
  int32_t (*SetTransparencyMask)(ObjectRef object, ImageDoc* mask, int32_t reserved);
  // The object's mask, or null.
  int32_t (*GetTransparencyMask)(ObjectRef object, ImageDoc** mask);
  // A paint object's opacity (0 clear to 255 opaque), laid over its
  // transparency and mask; refused for other objects and other values.
  int32_t (*SetOpacity)(ObjectRef object, int32_t opacity);
  int32_t (*GetOpacity)(ObjectRef object, int32_t* opacity);
  // How a paint object's colours meet what lies below it: a PaintBlendMode;
  // refused for other objects and other codes.
  int32_t (*SetBlendMode)(ObjectRef object, int32_t mode);
  int32_t (*GetBlendMode)(ObjectRef object, int32_t* mode);
};

// Blend modes of paint objects (the separable blends of the compositing
// model: b the colour below, s the object's).
enum PaintBlendMode : int32_t {
  kPaintBlendNormal = 1,        // s
  kPaintBlendMultiply = 2,      // b x s
  kPaintBlendScreen = 3,        // b + s - b x s
  kPaintBlendOverlay = 4,       // hard light with b and s swapped
  kPaintBlendSoftLight = 5,     // darkens or lightens b by s softly
  kPaintBlendHardLight = 6,     // multiply or screen by s
  kPaintBlendDarken = 8,        // min(b, s)
  kPaintBlendLighten = 9,       // max(b, s)
  kPaintBlendDifference = 12,   // |b - s|
  kPaintBlendColorDodge = 13,   // b / (1 - s)
  kPaintBlendColorBurn = 14,    // 1 - (1 - b) / s
  kPaintBlendExclusion = 15,    // b + s - 2 x b x s
  kPaintBlendHue = 16,          // the hue of s, the saturation and luminosity of b
  kPaintBlendSaturation = 17,   // the saturation of s, the hue and luminosity of b
  kPaintBlendColor = 18,        // the hue and saturation of s, the luminosity of b
  kPaintBlendLuminosity = 19,   // the luminosity of s, the hue and saturation of b
  kPaintBlendLinearBurn = 20,   // b + s - 1
  kPaintBlendLinearDodge = 21,  // b + s
  kPaintBlendVividLight = 22,   // colour burn by 2 x s, or dodge by 2 x s - 1
  kPaintBlendLinearLight = 23,  // b + 2 x s - 1
  kPaintBlendPinLight = 24,     // min(b, 2 x s), or max(b, 2 x s - 1)
  kPaintBlendHardMix = 25,      // 1 where b + s x cover reaches 1, else 0
  kPaintBlendSubtract = 26,     // b - s
  kPaintBlendDivide = 27,       // b / s
  kPaintBlendDarkerColor = 28,  // the whole colour of lower luminosity
  kPaintBlendLighterColor = 29  // the whole colour of higher luminosity
};
inline constexpr bool IsPaintBlendMode(int32_t mode) {
  return (mode >= kPaintBlendNormal && mode <= kPaintBlendHardLight) ||
         (mode >= kPaintBlendDarken && mode <= kPaintBlendLighten) ||
         (mode >= kPaintBlendDifference && mode <= kPaintBlendLighterColor);
}

}  // namespace lm
