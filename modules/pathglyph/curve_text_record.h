// The record of a curve-text object: a 176-byte header, the style table
// (72-byte elements) and the character table (60-byte entries) in one
// block whose size is a multiple of 1024. Positions are 16.16 points
// relative to `refOrigin`, vertical first; angles are degrees.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"
#include "sdk/text_records.h"

namespace lm::pathglyph {

inline constexpr int16_t kCurrentVersion = 10566;
inline constexpr int16_t kVersionNoFlags = 10564;
inline constexpr int16_t kVersionWithFlags = 10565;
inline constexpr int16_t kObjectMovedRelayout = 11494;
inline constexpr int16_t kNoDeletedStyle = -2;
inline constexpr Fixed kNotPlaced = Fixed(0x80000000);
// What the host's GetCharByteType answers for the lead byte of a double-byte character.
inline constexpr int32_t kLeadByte = 1;
// The most characters a record counts (`numOfCharacters` is 16 bits).
inline constexpr int32_t kMaxCurveTextChars = 32767;

enum CurveTextFlag : uint32_t {
  kFlagVertical = 0x1,  // characters stay upright
  kFlagChained = 0x2,   // bound to a path, member of a chain
  kFlagReceiver = 0x4,  // made to receive flowed text; not laid out again
  kFlagBand = 0x8,      // fill, pen and stroke of its own: the band is drawn
};

enum TextAlign : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignJustified = 3 };

struct CurveTextHeader {
  uint8_t pathVisible;  // +0
  uint8_t reserved1;
  int16_t versionNumber;     // +2
  int32_t reverseDirection;  // +4
  int32_t verticalAlign;     // +8
  int32_t setting12;         // +12
  int32_t setting16;         // +16
  Fixed pathOffset;          // +20
  Fixed offsetAlongPath;     // +24
  uint8_t setting28;         // +28
  uint8_t reserved29[3];
  int32_t textAlign;       // +32
  Fixed anchorAngle;       // +36, radians
  FixedPoint anchorPoint;  // +40
  FixedPoint anchorStart;  // +48
  FixedPoint anchorEnd;    // +56
  int16_t anchorIndex;     // +64
  int16_t reserved66;
  Fixed textLength;         // +68
  FixedRect objRect;        // +72
  FixedPoint refOrigin;     // +88
  int16_t numOfCharacters;  // +96
  int16_t numOfStyles;      // +98
  int32_t savedPathOrder;   // +100
  int16_t reserved104;
  int16_t charArrayOffset;     // +106
  int16_t firstDeletedStyle;   // +108
  int16_t insertedPointIndex;  // +110
  uint8_t removePoint;         // +112
  uint8_t reserved113[3];
  FixedPoint bindStart;  // +116
  FixedPoint bindEnd;    // +124
  int16_t objectMoved;   // +132
  int16_t reserved134;
  FixedRect lastFrame;   // +136
  uint32_t flags;        // +152
  ObjectRef selfObject;  // +156
  int32_t spellStamp;    // +160
  Fixed pathLength;      // +164
  int32_t reserved168[2];
};
static_assert(sizeof(CurveTextHeader) == 176);
static_assert(offsetof(CurveTextHeader, textLength) == 68 && offsetof(CurveTextHeader, numOfCharacters) == 96);
static_assert(offsetof(CurveTextHeader, charArrayOffset) == 106 && offsetof(CurveTextHeader, flags) == 152);

// A style element: the host's text style with a free-list word, the
// distance of its characters from the path and a use count around it.
struct CurveTextStyleElement {
  int16_t nextDeletedStyle;  // -1 in use
  int16_t reserved2;
  Fixed charOffsetFromPath;  // +4
  TextStyle style;           // +8: stHeight +10, stAscent +12, stFont +14, stSize +18 ...
  int16_t stCount;           // +68
  int16_t reserved70;
};
static_assert(sizeof(CurveTextStyleElement) == 72);
static_assert(offsetof(CurveTextStyleElement, stCount) == 68);
// Two elements are equal when these leading bytes are.
inline constexpr size_t kStyleCompareBytes = 68;

struct CurveTextChar {
  int16_t styleIndex;
  uint8_t txt[2];    // +2: the byte(s) of the character
  int8_t count;      // +4: 1 or 2
  uint8_t drawCode;  // +5
  int16_t reserved6;
  Fixed angle;        // +8: degrees, kNotPlaced beyond the path
  FixedPoint theLoc;  // +12: drawing origin
  FixedPoint center;  // +20: point of the path under the character
  FixedRect encBox;   // +28: the box before turning
  Fixed realDescent;  // +44
  Fixed descent;      // +48
  Fixed height;       // +52
  Fixed charLen;      // +56
};
static_assert(sizeof(CurveTextChar) == 60);

inline constexpr uint32_t kHeaderSize = sizeof(CurveTextHeader);
inline constexpr uint32_t kStyleSize = sizeof(CurveTextStyleElement);
inline constexpr uint32_t kCharSize = sizeof(CurveTextChar);
inline constexpr uint32_t kBlockStep = 1024;

// The block's bytes a table of `styles` elements and `characters` entries
// needs, with the slack the rule keeps.
constexpr int32_t CurveTextNeed(int32_t styles, int32_t characters) { return 72 * styles + 60 * characters + 248; }
constexpr int64_t CurveTextSizeForNeed(int64_t need) { return (need / 1024 + 1) * 1024; }
constexpr int32_t CurveTextBlockSize(int32_t styles, int32_t characters) {
  return int32_t(CurveTextSizeForNeed(CurveTextNeed(styles, characters)));
}
// The size a block of `size` bytes gets for `need`: it stays while it holds
// the need with at most 1024 bytes to spare.
constexpr int64_t FittedBlockSize(int64_t size, int64_t need) {
  return need <= size && size <= need + 1024 ? size : CurveTextSizeForNeed(need);
}

using CurveTextRecord = CurveTextHeader;

// A new zero-filled 1024-byte record with no deleted styles; null when out of memory.
CurveTextRecord* NewCurveTextRecord();
void FreeCurveTextRecord(CurveTextRecord* record);
// Grows or shrinks the block to the size rule unless it already lies within
// need .. need + 1024; false (block unchanged) when the resize fails.
bool FitCurveTextBlock(CurveTextRecord** block, int32_t styles, int32_t characters);

CurveTextStyleElement* StyleTable(CurveTextRecord* record);
CurveTextChar* CharTable(CurveTextRecord* record);
// Entry `index`, or entry 0 outside the table.
CurveTextChar* CurveTextCharAt(CurveTextRecord* record, int32_t index);
// Element `index`, or the module's default element outside the table.
CurveTextStyleElement* CurveTextStyleAt(CurveTextRecord* record, int32_t index);

// False (the record unchanged) when the block cannot grow or the record
// holds kMaxCurveTextChars characters.
bool AppendCurveTextChar(CurveTextRecord** block, const CurveTextChar& entry);
bool InsertCurveTextChar(CurveTextRecord** block, int32_t index, const CurveTextChar& entry);
void RemoveCurveTextChars(CurveTextRecord* record, int32_t first, int32_t last);
// The lowest element in use equal to the candidate, or -1.
int32_t FindCurveTextStyle(CurveTextRecord* record, const CurveTextStyleElement& candidate);
// The index of the equal element (its count raised) or of a new one; -1
// when out of memory or without a block.
int32_t InternCurveTextStyle(CurveTextRecord** block, CurveTextStyleElement candidate);

// The reference walks over the three reference fields of every element
// (fields that hold 0 are skipped), doing for each what the flags say in
// this order: take a reference, release it, keep it for the edit, append its stored value (its
// place in the document file being written) to the module's list, replace
// it by the list's next value, turn a stored value back into the reference
// of the file being read (anything else becomes 0).
enum StyleWalk : uint32_t {
  kWalkTake = 0x1,
  kWalkRelease = 0x2,
  kWalkKeep = 0x8,  // into the running edit's kept lists
  kWalkPutStored = 0x10,
  kWalkCollectStored = 0x20,
  kWalkFromStored = 0x40,
};
// What turning stored values back needs: the reader's context and the
// object being read.
struct StyleWalkContext {
  void* readContext = nullptr;
  ObjectRef object = kNoObject;
};
void WalkStyleReferences(CurveTextRecord* record, uint32_t flags, const StyleWalkContext& context = {});
// Adds one to the history's use counter of every ink and stroke the
// record's styles name (a reference beyond a table is not counted).
void CountStyleReferences(const CurveTextRecord* record, const UndoCensusTables* tables);
// Before a collecting walk and again before the walk that puts the values back.
void RewindStoredReferences();

// 10564 loses its flags word; every record becomes 10566.
CurveTextRecord* UpgradeCurveTextVersion(CurveTextRecord* record);

// Checks the counts and offsets of a block of `size` bytes against its size
// before anything reads the tables: null when sound, else what is wrong.
const char* CheckCurveTextBlock(const void* block, uint32_t size, bool storedReferences);

// Converts the header, then the elements and characters it counts, to the
// other byte order in place (the counts read in the block's present order:
// `foreign` says it is the other one); false when they do not fit `size`.
bool SwapCurveTextBlock(void* block, uint32_t size, bool foreign = true);

// The chain record of a chain attachment: order mark (2 = native), 60, 1,
// the count, two words, then the members.
struct CurveChainHead {
  uint8_t byteOrder;
  uint8_t sixty;
  int16_t one;
  int32_t count;
  int32_t word8;
  int32_t word12;
};
static_assert(sizeof(CurveChainHead) == 16);
inline constexpr uint8_t kChainNative = 2;
// Swaps a chain record of `size` bytes once (not when its mark is 2); false
// when its count does not fit.
bool SwapCurveTextChain(void* chain, uint32_t size);

}  // namespace lm::pathglyph
