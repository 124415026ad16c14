// The group-code reader and writer: a DXF file is lines in pairs, a group
// code and its value. One buffered text stream (DxfStream) serves both
// directions; every read takes exactly one line, every write puts one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/geometry.h"

namespace lm::cadbridge {

// --- buffer and file
int16_t DxfAllocBuffer(uint32_t size);
void DxfFreeBuffer();
// Reads the next piece of the file; *lastChunk when the file ended in it.
int16_t DxfFillBuffer(bool* lastChunk = nullptr);
int16_t DxfFlush();
// Flushes only when a buffer exists and bytes wait.
int16_t DxfFlushPending();

// --- reading (each reads one line; CR, LF, CR LF and LF CR end a line)
// At most 255 characters: the character after them ends the line.
int16_t DxfReadLine(std::string& out);
// The longest group value the import keeps (a name, a variable, a line).
constexpr int16_t kDxfValueLimit = 256;
// At most `max` characters kept; the rest of the line is skipped.
int16_t DxfReadString(std::string& out, int16_t max);
// An empty line, or one that is not a whole number, is bad data.
int16_t DxfReadGroupCode(int16_t* code);
// A group code where the file's structure (sections, tables, blocks, the
// start of an entity) is read: comments (999 and their line), which may
// stand between any two pairs, are passed over.
int16_t DxfReadStructureCode(int16_t* code);
inline bool GroupCodeWithin(int16_t code, int16_t low, int16_t high) { return code >= low && code <= high; }
int16_t DxfReadInteger(int32_t* value);
int16_t DxfReadReal(double* value);
// The number at the start of `text` (the point is the decimal separator);
// answers the number of characters consumed.
int32_t ParseDxfReal(std::string_view text, double* value);
bool SameText(std::string_view a, std::string_view b);

// --- writing (each writes one line and its ending)
int16_t DxfWriteLine(std::string_view text);
int16_t DxfWriteCString(const char* text);
// A length-prefixed text (length byte, then the characters).
int16_t DxfWriteText(const uint8_t* text);
int16_t DxfWriteGroupCode(int16_t code);
int16_t DxfWriteShort(int16_t value);
int16_t DxfWriteLong(int32_t value);
int16_t DxfWriteFixed(Fixed value);
int16_t DxfWritePoint(const FixedPoint& p, int16_t base);
int16_t DxfWritePoint3(const FixedPoint& p, int16_t base);

// The decimal form of a 16.16 value with at most `decimals` digits after
// the point (rounded, trailing zeros and point removed).
std::string FixedToDecimalText(Fixed value, int decimals);
// Right-aligns `text` in a field of `width` characters; longer texts stay whole.
std::string PadLeft(std::string text, char fill, size_t width);

}  // namespace lm::cadbridge
