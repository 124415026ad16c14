// PaintChangeProcs: one undoable change of the edited paint image that a
// tool makes itself, channel by channel, instead of through a paint entry.
//
// BeginChange opens the change on the session's image (one at a time);
// CommitChange makes everything the image's channels hold since then one
// step of the host's history and keeps the change record with it (the host
// disposes the record when the step is dropped); AbortChange puts the
// image's channels back as they were at BeginChange, so that a failed
// change leaves nothing half done, and leaves no step. A change record is a
// zeroed data block of the size asked for, the tool's own; one that is not
// handed to CommitChange is disposed by its maker.
//
// Reached through PaintMouseEvent::changeProcs. Results are 0 or an error:
// kImageBadArgument (-50) without a session or for a token or record the
// host did not make, kPaintBadRequest while another change is open, -108.
#pragma once

#include <cstdint>

namespace lm {

struct PaintChange;  // opaque: the token of an open change

struct PaintChangeProcs {
  int16_t (*BeginChange)(PaintChange** out);
  void (*AbortChange)(PaintChange* change);
  int16_t (*CommitChange)(PaintChange* change, void* record);
  int16_t (*NewChangeRecord)(uint32_t owner, uint32_t size, void** out);
  void (*DisposeChangeRecord)(void* record);
  uint32_t changeOwner;  // the word NewChangeRecord takes as owner
};

}  // namespace lm
