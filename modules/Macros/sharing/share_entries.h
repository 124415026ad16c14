// The text entries of the sharing client's dialogs: set up and read as
// into a buffer of a given size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/sdk.h"

namespace lm::macros {

// Makes `item` a text entry of at most `length` characters, masked for a secret.
void InitTextEntry(DialogWindow* dialog, int32_t item, int32_t length, bool masked = false);
// The entry's text as a buffer of `size` characters (and its NUL) takes it.
std::string EntryText(DialogWindow* dialog, int32_t item, size_t size);

}  // namespace lm::macros
