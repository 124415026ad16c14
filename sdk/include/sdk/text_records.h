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

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/text_exchange.h"
#include "sdk/text_layout_records.h"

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
// the extension flags combine with the run's own. With both kSelectOr and
// kSelectAnd the face byte (under kSelectFace) and the flags (under
// kSelectFlags) keep the bits that HostGlobals::faceKeepMask and
// runFlagKeepMask name and take the others from the given style.
enum TextStyleSelector : uint32_t {
  kSelectFont = 0x1,
  kSelectFace = 0x2,  // the face byte and the byte after it
  kSelectSize = 0x4,
  kSelectInk = 0x8,
  kSelectCharStyleId = 0x8000,
  kSelectShift = 0x10000,
  kSelectRaise = 0x40000,  // the baseline shift is raised by the size's share
  kSelectKerning = 0x100000,
  kSelectScaling = 0x400000,
  kSelectReplace = 0x01000000,  // the flags are replaced (also when no combiner is given)
  kSelectOr = 0x02000000,       // the given flags are ORed in
  kSelectAnd = 0x04000000,      // the flags are ANDed with the given mask
  kSelectClear = 0x08000000,    // the given flags are cleared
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

// FindEqualStyle's answer for a free slot of a style table: this bit with the
// slot's index in the low 16 bits.
inline constexpr int32_t kFreeStyleSlot = int32_t(0x80000000u);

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
  kParaWordSpacingMin = 0x800,  // +68, +72, +76
  kParaWordSpacingDesired = 0x1000,
  kParaWordSpacingMax = 0x2000,
  kParaLetterSpacingMin = 0x4000,  // +80, +84, +88
  kParaLetterSpacingDesired = 0x8000,
  kParaLetterSpacingMax = 0x10000,
  kParaHyphenate = 0x20000,
  kParaSkipCaps = 0x40000,
  kParaHyphenAfterStart = 0x80000,  // +92 ... +98, one bit each
  kParaHyphenBeforeEnd = 0x100000,
  kParaHyphenMinWord = 0x200000,
  kParaHyphenMaxLines = 0x400000,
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

// --- rulers: the tab settings of paragraphs

// One tab stop: its position from the text's start edge, its kind
// (TabKind), its leader character (0 none; a byte, or the two bytes of a
// double-byte character) and a mark word that the host keeps 0.
struct TabStop {
  Fixed position;   // +0
  int16_t kind;     // +4
  uint16_t leader;  // +6
  uint32_t mark;    // +8
};
static_assert(sizeof(TabStop) == 12);

enum TabKind : int16_t {
  kTabLeft = 0,
  kTabCenter = 1,
  kTabRight = 2,
  kTabDecimal = 3,
  kTabComma = 4,
};

// A ruler: this header and tabCount TabStops, 12 + 12n bytes. The reserved
// bytes are kept as they are given.
struct RulerRecord {
  Fixed tabInterval;    // +0 default tabs follow the last tab stop at this interval
  int16_t tabCount;     // +4
  uint8_t reserved[6];  // +6
};
static_assert(sizeof(RulerRecord) == 12);

inline constexpr Fixed kDefaultTabInterval = 36 << 16;
// The size of a ruler with `tabCount` tab stops.
constexpr uint32_t RulerSize(int32_t tabCount) { return uint32_t(sizeof(RulerRecord) + tabCount * sizeof(TabStop)); }
inline const TabStop* TabsOf(const RulerRecord* ruler) { return reinterpret_cast<const TabStop*>(ruler + 1); }
inline TabStop* TabsOf(RulerRecord* ruler) { return reinterpret_cast<TabStop*>(ruler + 1); }

// The ruler entries of a TextStyleBlock follow its formats: each is this
// header and a RulerRecord of `length` bytes; the next entry starts 16 +
// length bytes further. Ruler indexes count from 1.
struct RulerEntryHeader {
  uint32_t reserved0;    // +0
  uint32_t length;       // +4 bytes of the RulerRecord that follows
  uint32_t reserved[2];  // +8
};
static_assert(sizeof(RulerEntryHeader) == 16);

// --- style sheets: named character and paragraph styles of a document, each
// possibly based on another of its kind (ids from 1; 0 is none; 32-bit).

enum StyleEntryFlag : uint32_t {
  kStyleHidden = 0x1,     // deleted, kept until the deletion cannot be undone
  kStyleSetsFill = 0x2,   // character styles: the entry sets a fill ink
  kStyleSetsFrame = 0x4,  // character styles: the entry sets a frame ink and stroke
};

inline constexpr size_t kStyleNameSize = 32;  // 31 characters and the terminating zero

struct CharacterStyleEntry {
  TextStyle style;            // +0
  int32_t basedOn;            // +60
  uint32_t flags;             // +64 StyleEntryFlag
  char name[kStyleNameSize];  // +68
};
static_assert(sizeof(CharacterStyleEntry) == 100);

// A paragraph style's ruler, when it has one (format.rulerIndex not 0), is
// its data block (LockTypeStyleData ...).
struct ParagraphStyleEntry {
  ParagraphFormat format;     // +0
  int32_t basedOn;            // +128
  uint32_t flags;             // +132 StyleEntryFlag
  char name[kStyleNameSize];  // +136
};
static_assert(sizeof(ParagraphStyleEntry) == 168);

// --- records of the text undo operations

// The change record of a style change (NewTextRangeUndoRecord form 4, and
// what callers append to the record ApplyParagraphStyle makes).
struct TextChangeRecord {
  int32_t reserved0;       // +0
  TextStyle style;         // +4
  uint32_t reserved64[3];  // +64
  uint32_t mask;           // +76 the run mask applied
  int32_t kind;            // +80 64
  uint8_t document[40];    // +84 bytes of the current document's record, passed through
};
static_assert(sizeof(TextChangeRecord) == 124);

// The data of the undo record ApplyParagraphStyle makes. Callers may grow it
// and append a TextChangeRecord, noting the old size at +28.
struct ParagraphUndoData {
  int16_t kind;            // +0
  int16_t reserved2;       // +2
  uint32_t mask;           // +4 the paragraph mask applied
  uint32_t reserved8[5];   // +8
  int32_t appendixOffset;  // +28 0, or where an appended change record starts
};
static_assert(sizeof(ParagraphUndoData) == 32);

// --- the stored text data of a text object (GetTextObjectData)
struct TextObjectData {
  uint32_t reserved0;
  uint32_t option;      // +4 SetTextObjectOption
  uint32_t flags;       // +8 TextFlag
  uint32_t state;       // +12 SetTextObjectState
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
  RulerRecord* ruler;          // +128 block: the text's own ruler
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
  const void* ownRuler;              // +56 the text's own RulerRecord (used where no paragraph names one)
  int32_t reserved60[3];             // +60
  // +72: the text's rectangle in window pixels of the view it is drawn in
  // (the document rectangle at 72 dpi and no scroll outside a view).
  int16_t windowTop;
  int16_t windowLeft;
  int16_t windowBottom;
  int16_t windowRight;
  int32_t reserved80[2];     // +80
  uint32_t flags;            // +88 TextFlag
  int32_t reserved92[14];    // +92
  int16_t reserved148;       // +148
  int16_t left;              // +150
  int16_t reserved152;       // +152
  int16_t right;             // +154
  int32_t reserved156[6];    // +156
  int16_t paragraphAtStart;  // +180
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
  kHookLoaded = 9,
};

using TextHookProc = int32_t (*)(int32_t event, void* record);

// Record of hook event 1: the host lays out a picture character (0x02 whose
// style has kRunInlinePicture) and asks for the picture's size, 16.16
// points. The hook answers 1 when it gave them. The host puts the picture
// on the next line when it does not fit the rest of this one, unless the
// line is still empty.
struct TextHookMeasureEvent {
  const TextStyle* style;
  Fixed width;   // out
  Fixed height;  // out
};

// Record of hook event 2: the host draws a run whose style has
// kRunInlinePicture and whose pen stands at `pen` (the line's baseline, the
// run's left edge, document points). For one picture character the hook
// draws the picture through the current port and answers 1; for other
// characters it draws nothing (the host draws them as text) and answers 0.
struct TextHookDrawEvent {
  const TextStyle* style;
  FixedPoint pen;
  const char* chars;  // the run's characters
  int32_t count;
  ObjectRef object;  // the text object drawn; -1 when none
};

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

// Record of hook event 9: a text with extension styles was read from a
// document file, once every object and block of the document is in place.
// The hook drops the extensions that name nothing the document holds
// (their flags and references cleared; the text stays). `path` names the
// text in the file, for the log.
struct TextHookLoadEvent {
  TextDescription text;
  const char* path;
};

struct TextStream;

// Record of hook events 7 (written to a text stream) and 8 (read from one).
struct TextHookStreamEvent {
  TextDescription text;
  TextStream* stream;
};

// --- copies of a text's runs (GetTextObjectRuns, GetEditTextRuns): a memory
// block holding a TextRunTable, its runCount + 1 runs, then styleCount
// styles. FreeTextRuns gives it back.
inline const TextStyle* RunStylesOf(const TextRunTable* table) {
  return reinterpret_cast<const TextStyle*>(RunsOf(table) + table->runCount + 1);
}

// --- messages of the text engine

// 271 is two messages told apart by their receiver, and never broadcast:
// TM_TEXT_STYLE_CHANGED goes to the text extensions ('pceg') only, after
// styles were applied to the selection of a text record; TM_GET_PANE_STATE
// goes to the type module ('type') only.
inline constexpr uint32_t TM_TEXT_STYLE_CHANGED = 271;
struct TextStyleChanged {
  TextRecord* record;
  uint32_t mask;
  const TextStyle* style;
};
inline constexpr uint32_t TM_GET_PANE_STATE = 271;
struct PaneStateRecord {
  int32_t paletteShown;
  int32_t verticalRulerShown;
  int32_t savedPaletteShown;
  int32_t savedVerticalRulerShown;
};
// To the type module ('type'): show or hide the document window's ruler
// panes. The data is no record: null hides the panes and remembers them,
// anything else brings back exactly those.
inline constexpr uint32_t TM_SHOW_RULER_PANES = FourCC("RLRS");
template <>
struct MessageRecord<TM_SHOW_RULER_PANES> {
  using value = bool;
};

// 71: apply a staged style to a plug-in object's text (sent to its owner) or
// to the host's text (0 as the object). Kind 64 applies
// HostGlobals::pendingTextStyle under pendingStyleMask; kind 11 the
// justification at +24. The receiver answers nonzero when it took the change.
inline constexpr uint32_t TM_APPLY_TEXT_STYLE = 71;
inline constexpr int16_t kApplyPendingStyle = 64;
inline constexpr int16_t kApplyJustification = 11;
struct ApplyTextStyleMessage {
  ObjectRef object;      // +0
  int16_t kind;          // +4
  int16_t reserved6;     // +6
  uint8_t document[40];  // +8 bytes of the current document's record, passed through
};
static_assert(sizeof(ApplyTextStyleMessage) == 48);
inline constexpr size_t kApplyJustificationOffset = 24;  // 16-bit, over the document bytes

// 244: a character typed into the text being edited, sent to the speller
// ('SPEL') before the host takes it. The message data is a TextKeyMessage,
// the second message word points to a TextKeyCharacter.
inline constexpr uint32_t TM_TEXT_KEY = 244;
inline constexpr int32_t kTextKeyTyped = 7;
inline constexpr int32_t kTextKeyChanged = 11;
struct TextKeyMessage {
  int32_t kind;
  uint8_t result;  // set by the receiver's rules
  uint8_t reserved[3];
};
struct TextKeyCharacter {
  int32_t reserved;
  uint8_t character;  // 8 backspace, 13 return, 27 escape, 28-31 arrows, 127 delete
  uint8_t reserved5[3];
};
static_assert(sizeof(TextKeyMessage) == 8 && sizeof(TextKeyCharacter) == 8);

// 0x1D00001D: the text attributes of a plug-in object, asked of its owner
// (or of the host, with object 0). The asker clears the masks and
// `answered`; an owner that answers sets `answered` and the masks of what it
// filled.
inline constexpr uint32_t TM_OBJECT_GET_TEXT_STYLE = 0x1D00001D;
struct TextStyleQuery;
template <>
struct MessageRecord<TM_OBJECT_GET_TEXT_STYLE> {
  using type = TextStyleQuery;
};
struct TextStyleQuery {
  ObjectRef object;        // +0
  uint32_t runMask;        // +4
  uint32_t paragraphMask;  // +8
  uint16_t answered;       // +12
  uint16_t reserved14;     // +14
  TextStyle style;         // +16
  ParagraphFormat format;  // +76
};
static_assert(sizeof(TextStyleQuery) == 204);

// The speller's typing and suggestion events. A typed key without its record
// is left alone (0) like one the speller has no rule for; so is a suggestion
// asked for no point. TM_TEXT_KEY's second word points to its TextKeyCharacter.
template <>
struct MessageRecord<TM_TEXT_KEY> {
  using type = TextKeyMessage;
};
template <>
struct MessageDoor<TM_TEXT_KEY> : EventDoor {};
template <>
struct MessageRecord<TM_SUGGEST_AT_POINT> {
  using type = WindowPoint;
};
template <>
struct MessageDoor<TM_SUGGEST_AT_POINT> : EventDoor {};

}  // namespace lm
