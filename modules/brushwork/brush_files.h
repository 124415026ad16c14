// Brush files (".ABR", type '8BBR'): the whole brush list written to and
// read from a file. A big-endian head (version 1, the brush count) is
// followed by each brush's record as the host's brush suite writes it.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// Every record holds its 6-byte head and at least a computed brush's body.
inline constexpr uint32_t kSmallestBrushRecord = 20;

// A new block of the file's brush handles. A file of another version, with
// no brushes, with more than its bytes can hold, or with a short or damaged
// record is refused whole: the brushes read so far are disposed.
int16_t ReadBrushFile(FileSpec file, MemBlock* out);
// Every brush of the list into the file, which takes the place of the old
// one only when all were written.
int16_t WriteBrushFile(int16_t toolId, FileSpec file);

// The palette's file commands: a file chosen in the host's dialog; a
// failure (the user's cancel too) is shown in an alert.
void LoadBrushes(int16_t toolId, DialogWindow* owner);
void AppendBrushes(int16_t toolId, DialogWindow* owner);
void SaveBrushes(int16_t toolId, DialogWindow* owner);

}  // namespace lm::brushwork
