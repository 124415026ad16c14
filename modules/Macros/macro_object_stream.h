// A linked instance in the host's object streams: written with its macro's
// record and picture, so that a document or the clipboard carries the macro
// along; read back in the current form and the two older ones.
#pragma once

#include <optional>
#include <span>

#include "sdk/sdk.h"

namespace lm::macros {

// What an instance's stream holds, its sizes checked against the stream.
struct InstanceStream {
  MacroEntry entry;
  uint32_t drawOption;  // 0 in the older forms
  bool hasRecord;       // the oldest form carries only the entry
  MacroRecord record;
  const uint8_t* picture;  // inside the parsed bytes
  uint32_t pictureSize;
};
// None for a stream of no known form, cut short, or naming no macro.
std::optional<InstanceStream> ParseInstanceStream(std::span<const uint8_t> bytes);

// 1 when written, 0 when there is nothing to write.
int32_t WriteMacroObject(ObjectWriteRecord& record);
// Nonzero when the instance was set up from the stream.
int32_t ReadMacroObject(ObjectReadRecord& record);
// Draws the macro a stream names (or the picture it carries) into the
// record's area, without an object; always 1.
int32_t DrawMacroObjectFromStream(ObjectStreamDrawRecord& record);

}  // namespace lm::macros
