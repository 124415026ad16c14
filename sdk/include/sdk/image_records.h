// Records of the host's image documents, channels and pixel maps.
//
// An image document (`ImageDoc`) is a set of channels of one size: the
// colour channels of its mode first, then any further (alpha) channels.
// A channel is a tiled store of 8-bit or 1-bit pixels reached through
// ChannelService. Modules read and write the record's fields in place.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

// The host's channel; opaque to modules.
struct Channel;
// A list of tagged data blocks kept under (owner, kind, index).
struct TaggedDataList;
// An offscreen drawing buffer and its pixel map; opaque to modules.
struct Offscreen;
struct OffscreenPixMap;

// Image modes, the numbers the image records carry.
enum ImageMode : int16_t {
  kModeBitmap = 0,  // one 1-bit channel; a set bit is black
  kModeGray = 1,
  kModeIndexed = 2,  // one channel of indices into the 768-byte colour table
  kModeRGB = 3,
  kModeCMYK = 4,  // channel bytes are 255 - ink
  kModeHSL = 5,
  kModeHSB = 6,
  kModeMultichannel = 7,
  kModeDuotone = 8,  // one channel of ink levels
  kModeLab = 9,      // L 0..255 for 0..100, a and b centred on 128
  kModeTwoChannel = 10,
  kModeSixChannel = 11,
};
inline constexpr int16_t kImageModeCount = 12;

// A 32-bit rectangle; bottom and right are exclusive.
struct Rect32 {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
  friend bool operator==(const Rect32&, const Rect32&) = default;
};
static_assert(sizeof(Rect32) == 16);

inline constexpr int32_t kMaxImageChannels = 32;
inline constexpr int32_t kChannelNameLength = 64;  // with the terminating NUL
inline constexpr int32_t kColorTableSize = 768;    // 256 red, 256 green, 256 blue

// Bit of ImageDoc::imageFlags: the last channel is the transparency.
inline constexpr uint32_t kImageHasTransparency = 0x1;

struct ChannelEntry {
  Channel* channel;
  int32_t showsMaskedAreas;  // the overlay colour marks masked, not selected, areas
  char name[kChannelNameLength];
  uint8_t overlayRed;
  uint8_t overlayGreen;
  uint8_t overlayBlue;
  uint8_t overlayOpacity;  // 0..255
  uint32_t channelNumber;  // the channel's id within its image
};

// The image record. Field order is the host's; width at the second word and
// height at the third are what the paint object suite's image info gives.
struct ImageDoc {
  int16_t mode;
  int16_t depth;  // bits per channel: 1 for bitmap images, else 8
  int32_t width;
  int32_t height;
  int16_t channelCount;
  int16_t lastIsTransparency;  // -1 when the last channel is the transparency
  Rect32 bounds;               // where the image lies; (0, 0, height, width) when made
  ChannelEntry channels[kMaxImageChannels];
  Fixed horizontalResolution;  // pixels per inch
  Fixed verticalResolution;
  Fixed resolution;     // the third resolution
  uint8_t* colorTable;  // a host memory block of 768 bytes for indexed and duotone images, else null
  uint32_t imageFlags;
  uint32_t reserved;
  TaggedDataList* taggedData;  // null until data are attached
  uint32_t nextChannelNumber;  // the id the next added channel takes
};

// The host's editing state of an image, as GetImageRecord gives it: the mode
// and the colour channel count filters see, the flags of each channel (in
// the document's order: the colour channels, then the others) and the
// document. The host makes every channel a target and shown; modules change
// the flags in place and put them back when their work is done.
struct ImageChannelState {
  uint8_t target;  // nonzero: the channel is edited (filters work on it)
  uint8_t shown;   // nonzero: the channel is displayed
  uint8_t reserved[2];
  int32_t word;
};
struct ImageRecord {
  int16_t mode;
  int16_t colorChannels;
  ImageDoc* document;
  ImageChannelState channels[kMaxImageChannels];
};

// What LockTile hands out: the tile's first pixel and its row stride.
struct TileData {
  uint8_t* data;
  int32_t rowBytes;
};

// A description of an area of pixels: pixel (r, c), plane p lies at
// base + (r - top) x rowBytes + (c - left) x colBytes + p x planeBytes.
// Bitmap pixels (mode 0) are packed, most significant bit first.
struct PixelMap {
  int32_t version;  // 1
  Rect32 bounds;
  int32_t imageMode;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  void* baseAddr;
  int32_t reserved[4];
};

// An overlay colour as image formats store it: colour space 0 (RGB), the
// components scaled to 16 bits, opacity in percent, and kind 1 when the colour
// marks masked areas (0: selected areas).
struct ChannelColor {
  int16_t colorSpace;
  uint16_t components[4];
  int16_t opacity;
  uint8_t kind;
  uint8_t zero;
};
static_assert(sizeof(ChannelColor) == 14);

// Status words of the image operations besides 0 and -108.
inline constexpr int32_t kImageBadArgument = -50;  // no such image, channel, tile or rectangle
inline constexpr int32_t kImageBadDepth = -51;     // the operation does not take channels of that depth
inline constexpr int32_t kImageNotFound = -1;      // no tagged data under that key
inline constexpr int32_t kImageTileLocked = -54;   // the tile is locked
inline constexpr int32_t kImageBadMode = -30000;   // the image mode cannot be held or converted

// Tiles are at most kTileSize square and start at multiples of kTileSize.
inline constexpr int32_t kTileSize = 128;
// LockTile modes.
inline constexpr int32_t kTileRead = 1;
inline constexpr int32_t kTileWrite = 2;
inline constexpr int32_t kTileReadWrite = 3;
// PrepareTile answers besides 0..255 (every pixel has that value).
inline constexpr int32_t kTileEmpty = -1;
inline constexpr int32_t kTileVarying = -2;

}  // namespace lm
