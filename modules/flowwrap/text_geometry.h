// The small geometry and lookup operations every wrap and flow operation of
// the module uses: the module's attachments of a text, 16-bit and 16.16
// rectangles of objects and text records, and what a text's stored data and
// shape block say (vertical, wrap allowed, slanted).
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {

inline HostContext& Context() { return *ModuleHostGlobals->hostContext; }

// The object's first 'TexU' attachment of `key` (0 wrap, 1 flow chain), or -1.
AttachmentRef FindTextAttachment(ObjectRef object, int16_t key);

// The object's bounds as a 16-bit rectangle, into `out`.
Rect16* ObjectShortRect(ObjectRef object, Rect16* out);
void SetObjectShortRect(ObjectRef object, const Rect16* rect);
// A rectangle of the page brought into the text's own coordinates (those of
// its frame, before its transformation): the box of it mapped through the
// inverse of that transformation. Kept as it is for a text without one.
void MapIntoTextSpace(ObjectRef text, FixedRect* rect);
// Each side (whole << 16) + fraction: a text record's rectangle and the
// fractions of its edges.
void FixedRectFromParts(FixedRect* out, const Rect16* whole, const uint16_t* fraction);
// Each side's whole points (an arithmetic shift).
void TruncateFixedRect(const FixedRect* rect, Rect16* out);

// 1 unless the text object's wrap is suppressed (or cannot be read as such).
int16_t IsWrapAllowed(ObjectRef text);
int16_t IsVerticalTextObject(ObjectRef text);
// The kind word of a text object's stored shape block; 0 for any other
// object and for a text without one.
int16_t GetStoredShapeKind(ObjectRef object);
bool IsTextSlanted(ObjectRef object);
// The text's bounds, with a slant's extra extent taken off.
void UnslantBounds(ObjectRef text, FixedRect* bounds);
// The rectangle a slanted block was made from, out of the slanted one: the
// extent is put back on the side the corner kind says.
void SlantRectRule(const TextShapeHeader* block, FixedRect* rect, bool vertical);

}  // namespace lm::flowwrap
