// The passwords typed to open a friend's private folders, kept in memory for
// the module's life and never stored: the newest record first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::macros {

struct FolderPassword {
  uint64_t ownerId;
  uint64_t folderId;
  char password[80];  // NUL-terminated, at most 79 characters
};

// Remembers the text for the pair in front of the others (a longer text keeps
// its first 77 characters); nothing when memory ran out.
void RememberFolderPassword(uint64_t owner, uint64_t folder, const char* text);
// The 1-based number of the newest record of the pair, 0 when none; the
// password, cut to size - 1 characters, goes into the zero-filled buffer.
int32_t FindFolderPassword(uint64_t owner, uint64_t folder, char* buffer, size_t size);
// Forgets the newest record of the pair, if any.
void ForgetFolderPassword(uint64_t owner, uint64_t folder);
// One record more at the front (grow) or one fewer at the end; 1 when done.
int32_t ResizeFolderPasswords(bool grow);
// Wipes and frees every record, when the module quits.
void FreeFolderPasswords();

}  // namespace lm::macros
