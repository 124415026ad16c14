// What the type module keeps in the host's preferences: the default type
// attributes for new text (block 'type' 1, the 624-byte stored record) and
// the Type dialog's place and open state (block 'type' 2, 6 bytes).
#pragma once

#include <array>
#include <cstdint>

#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// {open, reserved, top, left}: one byte each for the first two, then two
// 16-bit words in the host's byte order.
using TypeDialogState = std::array<uint8_t, 6>;

// The stored bytes of the default record; null while there is no block of
// exactly that size.
uint8_t* GetDefaultTypeAttributes();
// Stores the record, making or growing the block; false when the block could
// not be had.
bool SetDefaultTypeAttributes(const TypeAttributes& record);

// The stored state, or {0, 0, 100, 100} when there is none.
TypeDialogState GetTypeDialogState();
bool SetTypeDialogState(const TypeDialogState& state);
TypeDialogState MakeTypeDialogState(bool open, int16_t top, int16_t left);

// Listener: frees the shared ruler block of a closing document.
int32_t TypeDocumentListener(ProcRecord* record, int32_t word, uint32_t code, void* data);

}  // namespace lm::fontstyler
