// Pattern numbers of version 3 documents, the module's built-in tables (the
// system palette, the 16-colour table, the document and tint patterns), and
// the reduction of a two-colour pattern to one colour.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/procs/maths_types.h"

namespace lm::legacydoc {

class DocumentReader;

using Pattern8 = std::array<uint8_t, 8>;

// Resource types and sizes of the built-in tables.
inline constexpr uint32_t kPaletteTableSize = 1536;  // 'CLUT' 1
inline constexpr uint32_t kSmallTableSize = 96;      // 'CLUT' 2
// The pattern section a document without patterns of its own takes.
inline constexpr uint32_t kStoredPatternBytes = 960;
inline constexpr uint16_t kStoredPatternCount = 120;
inline constexpr uint32_t kDocumentPatternsSize = 962;  // 'PATT' 1
inline constexpr uint32_t kTintPatternsSize = 530;      // 'PATT' 2
const uint8_t* PaletteTable();
const uint8_t* SmallColorTable();
const uint8_t* DocumentPatterns();
const uint8_t* TintPatterns();

// The tint pattern (1..65) that numbers 154..255 stand for.
int16_t TintPatternIndex(int32_t number);

// The 8 bytes of pattern `number`. A number the document does not hold
// (beyond its stored count) gives tint pattern 1 and sets *bad.
Pattern8 PatternOf(DocumentReader& reader, int32_t number, bool* bad = nullptr);

enum class PatternColor { kForeground, kBackground, kMixed };

// Applies the transfer mode to the pattern and its two colours and tells
// whether what is left is one colour.
PatternColor ReducePattern(Pattern8& pattern, uint8_t mode, CMYKColor16& fore, CMYKColor16& back);

}  // namespace lm::legacydoc
