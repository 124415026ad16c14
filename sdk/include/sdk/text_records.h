// The host's text records: styles, runs, paragraph formats, the record of a
// text being edited, the information record of a text object, and the
// records of the text hook and text streams.
//
// The 60-byte TextStyle and the 128-byte ParagraphFormat are plain byte
// layouts that modules copy, compare and keep in tables. TextRecord and
// TextObjectInfo are in-memory records with native pointers: their fields
// keep the host's order, and modules reach them by name only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// --- character styles

// One style of a text's style table. The first word counts the runs that use
// the style; a style whose count is 0 is a free slot.
struct TextStyle {
  uint16_t useCount;      // +0
  uint16_t reserved2;     // +2
  uint16_t reserved4;     // +4
  int16_t font;           // +6 font number
  uint8_t face;           // +8 TextFace bits
  uint8_t ownStyle;       // +9 1: the run's own style; 0: from a style sheet entry
  int16_t size;           // +10 whole points
  uint32_t ink;           // +12 fill ink
  int16_t paragraph;      // +16 paragraph format of the run's paragraph, from 1; 0 = default
  uint16_t sizeFraction;  // +18 low half of the 16.16 size
  Fixed kerning;          // +20
  int16_t scaleNum[2];    // +24 horizontal, vertical
  int16_t scaleDen[2];    // +28
  Fixed shift;            // +32 baseline shift
  uint32_t flags;         // +36 run and extension flags (TextRunFlag)
  int32_t extension;      // +40 extension reference: >0 a record of the owner's table; < -100 a stream record
  int32_t charStyleId;    // +44
  uint32_t ownMask;       // +48
  uint32_t frameInk;      // +52
  uint32_t frameStroke;   // +56
};
static_assert(sizeof(TextStyle) == 60);
static_assert(offsetof(TextStyle, flags) == 36 && offsetof(TextStyle, extension) == 40);

enum TextFace : uint8_t {
  kFaceBold = 0x01,
  kFaceItalic = 0x02,
  kFaceUnderline = 0x04,
  kFaceOutline = 0x08,
  kFaceShadow = 0x10,
  kFaceStrikethrough = 0x80,
};

enum TextRunFlag : uint32_t {
  kRunSmallCaps = 0x1,
  kRunUpperCase = 0x2,
  kRunLowerCase = 0x4,
  kRunTitleCase = 0x8,
  kRunInlinePicture = 0x20000,
  kRunLink = 0x40000,
  kRunMisspelled = 0x80000,
  kRunHtmlKeyword = 0x100000,
  kRunComment = 0x200000,
  kRunLinkStyle = 0x400000,
  // The flags that tie a style to a record of the text extensions' table.
  kRunExtensionMask = 0x660000,
};

// SetTextStyle's mode: which fields of the given style are applied, and how
// the extension flags combine with the run's own.
enum TextStyleSelector : uint32_t {
  kSelectFont = 0x1,
  kSelectFace = 0x2,  // the face byte and the byte after it
  kSelectSize = 0x4,
  kSelectInk = 0x8,
  kSelectCharStyleId = 0x8000,
  kSelectShift = 0x10000,
  kSelectKerning = 0x100000,
  kSelectScaling = 0x400000,
  kSelectReplace = 0x01000000,  // the flags are replaced (also when no combiner is given)
  kSelectOr = 0x02000000,       // the given flags are ORed in
  kSelectAnd = 0x04000000,      // the flags are ANDed with the given mask
  kSelectFlags = 0x10000000,
  kSelectFrameStroke = 0x20000000,
  kSelectFrameInk = 0x40000000,
  kSelectExtension = 0x80000000,
};

// A style reference whose top four bits are 1000 is pending: given to
// SetTextStyle with kSelectExtension, it marks each touched style with bit
// 31 over the reference the style had before; it names no record.
inline constexpr uint32_t kPendingExtension = 0x80000000u;
inline constexpr bool IsPendingExtension(int32_t extension) { return (uint32_t(extension) >> 28) == 0x8; }

// --- runs

struct TextRun {
  int32_t first;  // first character, from 0
  int16_t style;  // index into the style table
  int16_t reserved;
};
static_assert(sizeof(TextRun) == 8);

// The style run table: this header, then runCount runs and one run more
// that ends the table (first = length + 1, style -1).
struct TextRunTable {
  uint16_t runCount;
  uint16_t styleCount;  // entries of the style table, free slots included
  uint32_t reserved[4];
};
static_assert(sizeof(TextRunTable) == 20);

inline TextRun* RunsOf(TextRunTable* table) { return reinterpret_cast<TextRun*>(table + 1); }
inline const TextRun* RunsOf(const TextRunTable* table) { return reinterpret_cast<const TextRun*>(table + 1); }

// --- paragraphs

// One paragraph format. The first word counts the paragraphs that use it.
struct ParagraphFormat {
  uint32_t inUse;           // +0
  uint32_t rulerIndex;      // +4
  int16_t alignment;        // +8 0 left, 1 centre, -1 right, 4 full
  int16_t reserved10;       // +10
  Fixed leading;            // +12
  Fixed leadingRatio;       // +16
  uint32_t reserved20[2];   // +20
  Fixed firstLine;          // +28
  Fixed leftMargin;         // +32
  Fixed rightMargin;        // +36
  Fixed spaceBefore;        // +40
  Fixed spaceAfter;         // +44
  uint32_t flags;           // +48 ParagraphFlag
  Fixed wrapMargin;         // +52
  int32_t dropCap;          // +56
  int16_t dropCapChars;     // +60
  int16_t dropCapLines;     // +62
  Fixed lastLine;           // +64
  Fixed wordSpacing[3];     // +68 minimum, desired, maximum
  Fixed letterSpacing[3];   // +80
  int16_t hyphenation[4];   // +92
  int32_t styleId;          // +100
  uint32_t ownMask;         // +104
  uint32_t reserved108;     // +108
  Fixed minLineWidth;       // +112
  int16_t widows;           // +116
  int16_t orphans;          // +118
  uint32_t reserved120[2];  // +120
};
static_assert(sizeof(ParagraphFormat) == 128);
static_assert(offsetof(ParagraphFormat, spaceBefore) == 40 && offsetof(ParagraphFormat, widows) == 116);

enum ParagraphFlag : uint32_t {
  kParagraphKeepTogether = 0x1,
  kParagraphHyphenate = 0x2,
  kParagraphSkipCaps = 0x4,
  kParagraphKeepWithNext = 0x8,
};

// SetParagraphFormat's mask (the same bits select fields for copy and compare).
enum ParagraphSelector : uint32_t {
  kParaLeading = 0x2,
  kParaAlignment = 0x4,
  kParaLeftMargin = 0x8,
  kParaRightMargin = 0x10,
  kParaFirstLine = 0x20,
  kParaDropCap = 0x40,
  kParaSpaceBefore = 0x80,
  kParaSpaceAfter = 0x100,
  kParaLastLine = 0x400,
  kParaHyphenate = 0x20000,
  kParaSkipCaps = 0x40000,
  kParaMinLineWidth = 0x800000,
  kParaWidows = 0x1000000,
  kParaOrphans = 0x2000000,
  kParaKeepWithNext = 0x4000000,
  kParaKeepTogether = 0x8000000,
  kParaRuler = 0x10000000,
  kParaWrapMargin = 0x20000000,
  kParaStyleId = 0x40000000,
};

// The paragraph table: this header, then formatCount formats (numbered from
// 1), then the ruler entries.
struct TextStyleBlock {
  int32_t formatCount;
  int32_t rulerCount;
  uint32_t reserved[5];
};
static_assert(sizeof(TextStyleBlock) == 28);

inline ParagraphFormat* FormatsOf(TextStyleBlock* block) {
  return reinterpret_cast<ParagraphFormat*>(reinterpret_cast<std::byte*>(block) + sizeof(TextStyleBlock));
}

// --- the stored text data of a text object (GetTextObjectData)
struct TextObjectData {
  uint32_t reserved0;
  uint32_t reserved4;
  uint32_t flags;  // +8 TextFlag
  uint32_t reserved12;
  uint32_t lengths[5];  // +16 the lengths of the stored parts
};

enum TextFlag : uint32_t {
  kTextLinked = 0x2,
  kTextVertical = 0x400,
  kTextWrapSuppressed = 0x2000,
  kTextFormField = 0x8000,
};

// --- the record of a text being edited

// Memory blocks (their value is their data address) hold the characters and
// the tables; modules may read and write them in place between host calls,
// and the host checks every count against its block's size when it reads
// them back.
struct TextRecord {
  Rect16 rect;               // +0 destination, whole points
  uint16_t rectFraction[4];  // +8
  uint32_t reserved16[3];    // +16
  int32_t* lineValues;       // +28
  int32_t reserved32[2];     // +32
  int32_t selStart;          // +40
  int32_t selEnd;            // +44
  int32_t selMode;           // +48
  TextStyle* styles;         // +52 block
  void* lineHeights;         // +56
  int16_t paragraph;         // +60 paragraph format of an empty text / the insertion point
  int16_t reserved62;
  int32_t pendingCaret;        // +64
  int32_t reserved68[3];       // +68
  int32_t length;              // +80
  char* chars;                 // +84 block
  int32_t reserved88[2];       // +88
  int32_t autoWidth;           // +96
  TextRunTable* runs;          // +100 block
  uint32_t reserved104[4];     // +104
  std::byte* insertionStyle;   // +120 block: 16-bit count (1), then one TextStyle (62 bytes)
  uint32_t reserved124;        // +124
  void* ruler;                 // +128
  TextStyleBlock* paragraphs;  // +132 block
  void* shapeBlock;            // +136
  void* savedLineHeights;      // +140
  uint32_t reserved144;        // +144
  void* layout;                // +148
  uint32_t reserved152[13];    // +152
  uint32_t copyFlags;          // +204
  uint32_t reserved208[2];     // +208
  int32_t charStyleState;      // +216
  uint32_t flags;              // +220 TextFlag
  uint32_t reserved224;        // +224
  int32_t summary;             // +228
  uint32_t reserved232;        // +232
  ObjectPosition layer;        // +236
  uint32_t reserved248[14];    // +248
  int32_t lineCount;           // +304
  int32_t* lineStarts;         // +308 block: lineCount + 1 offsets
};

// --- the information record of a text object (GetTextObjectInfo). The
// caller zeroes it; the pointers stay valid until the text changes.
struct TextObjectInfo {
  const char* chars;          // +0
  const TextRunTable* runs;   // +4
  const TextStyle* styles;    // +8
  const void* lineHeights;    // +12
  const int32_t* lineStarts;  // +16
  int16_t lineCount;          // +20
  int16_t reserved22;
  int32_t reserved24[2];             // +24
  int32_t length;                    // +32
  int32_t reserved36[3];             // +36
  const void* shapeBlock;            // +48
  const TextStyleBlock* paragraphs;  // +52
  int32_t reserved56[8];             // +56
  uint32_t flags;                    // +88 TextFlag
  int32_t reserved92[14];            // +92
  int16_t reserved148;               // +148
  int16_t left;                      // +150
  int16_t reserved152;               // +152
  int16_t right;                     // +154
  int32_t reserved156[6];            // +156
  int16_t paragraphAtStart;          // +180
  int16_t reserved182;
  int32_t reserved184[14];  // +184
};

// --- the text hook: one procedure, set by the text extensions, through which
// the host's text engine measures, draws, copies, pastes, exports and
// imports text with extension runs.
enum TextHookEvent : int32_t {
  kHookMeasure = 1,
  kHookDraw = 2,
  kHookWidth = 3,
  kHookLayoutWidth = 4,
  kHookCopyOut = 5,
  kHookPasteIn = 6,
  kHookExport = 7,
  kHookImport = 8,
};

using TextHookProc = int32_t (*)(int32_t event, void* record);

struct TextHookRecord {
  TextHookProc hook;  // null: the text has no extensions
  uint32_t reserved[3];
};

// A text scrap: what the host copies text with. A memory block: this
// header, styleCount entries, the runs, then the characters. Modules may
// grow the block and keep an appendix behind its old end.
struct TextScrapHeader {
  uint32_t length;          // +0 characters
  uint32_t styleCount;      // +4
  uint32_t runCount;        // +8
  uint32_t runsOffset;      // +12
  uint32_t charsOffset;     // +16
  uint32_t reserved20[2];   // +20
  uint32_t appendixOffset;  // +28 set by whoever appends to the scrap; 0 when none
  uint32_t reserved32[4];   // +32
};
static_assert(sizeof(TextScrapHeader) == 48);

// A style of the scrap: the style, with its font by name so that it means
// the same in another document.
struct TextScrapStyle {
  TextStyle style;
  char fontName[64];
  uint32_t reserved[22];
};
static_assert(sizeof(TextScrapStyle) == 212);
static_assert(offsetof(TextScrapStyle, style) == 0);

// The style table of a scrap: the number of styles of the scrap.
struct TextScrapStyleTable {
  uint16_t styleCount;
  uint16_t reserved;
};

// Record of hook events 5 (copy out) and 6 (paste in; phase 1 before the
// scrap's text is inserted, 2 after).
struct TextHookScrapEvent {
  MemBlock styleTable;  // TextScrapStyleTable
  MemBlock scrap;       // TextScrapHeader ...
  int32_t phase;
};

// A description of a text's styles, as hook events 7 and 8 see it.
struct TextDescription {
  uint32_t reserved;
  TextRunTable* runs;  // its styleCount counts `styles`
  TextStyle* styles;
};

struct TextStream;

// Record of hook events 7 (written to a text stream) and 8 (read from one).
struct TextHookStreamEvent {
  TextDescription text;
  TextStream* stream;
};

// Sent to the text extensions ('pceg') only, after styles were applied to the
// selection of a text record.
inline constexpr uint32_t TM_TEXT_STYLE_CHANGED = 271;
struct TextStyleChanged {
  TextRecord* record;
  uint32_t mask;
  const TextStyle* style;
};

}  // namespace lm
