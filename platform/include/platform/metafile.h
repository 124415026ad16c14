// Metafiles: 16-bit Windows metafiles and enhanced metafiles held from their
// bytes, their headers and descriptions, and playback into a device context
// or into any drawing that takes the player's primitives (MetafileSink).
//
// The bytes are checked when a handle is made: a header that is not one, a
// record size of 0, one that runs past the data (or, in enhanced metafiles,
// is not a multiple of 4), a missing end record, or bounds too large to draw
// give a null handle and ERROR_INVALID_DATA. Playback checks each record
// against its own layout again: a record too short for what it claims, an
// object index outside the table or a bitmap whose header disagrees with its
// size is skipped and counted, and the rest of the picture still draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/windows_types.h"

namespace platform {

struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

inline constexpr LONG MM_ISOTROPIC = 7;
inline constexpr LONG MM_ANISOTROPIC = 8;

// A 16-bit metafile with the size it is meant to be shown at (0.01 mm for
// the anisotropic and isotropic modes; 0 extents: the metafile's own size).
struct METAFILEPICT {
  LONG mm;
  LONG xExt;
  LONG yExt;
  HMETAFILE hMF;
};

inline constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;
// The header of an enhanced metafile: bounds in reference device pixels,
// the frame in 0.01 mm, the description's length and place in UTF-16 units
// and bytes.
struct ENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECT rclBounds;
  RECT rclFrame;
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  SIZE szlDevice;
  SIZE szlMillimeters;
  DWORD cbPixelFormat;
  DWORD offPixelFormat;
  DWORD bOpenGL;
  SIZE szlMicrometers;
};
static_assert(sizeof(ENHMETAHEADER) == 108);

// A 16-bit metafile from its bytes (no placeable header before them).
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
// Copies the bytes when `out` holds `size` of them; answers their count (with
// null `out`: the size needed), 0 for a bad handle or a short buffer.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID out);
BOOL DeleteMetaFile(HMETAFILE metafile);
// An enhanced metafile that plays the 16-bit metafile's bytes: `picture`
// gives the frame (its extents in 0.01 mm; none or 0 extents: the metafile's
// window at the reference context's resolution, the screen's without one).
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture);
// An enhanced metafile from its own bytes.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// With null `out`: the header's size. Else copies up to `size` bytes of the
// header and answers how many; 0 for a bad handle.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* out);
// The description as single-byte text (characters beyond 255 become '?'),
// its parts separated by NULs as stored. With null `out`: its length in
// characters; else at most `size` characters are copied. 0 without one,
// GDI_ERROR for a bad handle.
UINT GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, UINT size, LPSTR out);
// Draws the picture with its frame on `rect` (logical units of `dc`).
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);

// --- playback into other drawing

struct MetaPoint {
  double x, y;
};

enum class MetaShapeKind { kPolygon, kPolyline, kPolyPolygon, kRectangle, kEllipse, kPath };

// What one record (or one path fill or stroke) draws, in target units. The
// outline is always in `points` (curves and ellipses flattened), its figures
// `counts` long, each closed or open; rectangles and ellipses also give their
// box. A pen width of 0 is one device pixel.
struct MetaShape {
  MetaShapeKind kind = MetaShapeKind::kPolygon;
  std::vector<MetaPoint> points;
  std::vector<int> counts;
  std::vector<bool> closed;
  MetaPoint box[2]{};  // rectangles and ellipses: top left, bottom right
  bool fill = false;
  bool stroke = false;
  bool winding = false;  // the nonzero rule; else even-odd
  COLORREF fillColor = 0;
  COLORREF penColor = 0;
  double penWidth = 0;
  int penStyle = 0;  // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT or PS_DASHDOTDOT
  // A hatched or pattern brush fills with an 8 x 8 pattern (one byte a row,
  // top row first, the high bit leftmost): set bits in fillColor, the others
  // in patternBack.
  bool patterned = false;
  uint8_t pattern[8]{};
  COLORREF patternBack = 0xFFFFFF;
  // The other bits are not painted (a hatch over a transparent background).
  bool patternClear = false;
};

struct MetaText {
  MetaPoint at;      // the reference point, `align` says which
  std::string text;  // single-byte characters
  double height = 0;
  int weight = 400;
  bool italic = false;
  std::string face;
  COLORREF color = 0;
  UINT align = TA_LEFT | TA_TOP;
};

// Pixels of a bitmap record, top row first, 0x00RRGGBB, stretched onto the box.
struct MetaImage {
  MetaPoint topLeft, bottomRight;  // the box round the drawn image
  // Where the pixels' top-left, top-right and bottom-left corners land: a
  // picture's transform or a mirrored destination turns, slants or mirrors them.
  MetaPoint corners[3]{};
  int columns = 0, rows = 0;
  std::vector<uint32_t> pixels;
};

class MetafileSink {
 public:
  virtual ~MetafileSink() = default;
  virtual void Shape(const MetaShape& shape) = 0;
  virtual void Text(const MetaText& text) = 0;
  virtual void Image(const MetaImage& image) = 0;
};

// Records drawn or taken (`played`), of kinds the player does not know
// (`unknown`), and skipped because they were malformed (`bad`).
struct MetafilePlayCounts {
  int played = 0;
  int unknown = 0;
  int bad = 0;
};

// Plays the picture with its frame on the target rectangle; nothing for a
// bad handle.
std::optional<MetafilePlayCounts> PlayEnhMetaFileTo(HENHMETAFILE metafile, MetaPoint topLeft, MetaPoint bottomRight,
                                                    MetafileSink& sink);
// The counts of the latest PlayEnhMetaFile.
MetafilePlayCounts LastMetafilePlayCounts();

}  // namespace platform
