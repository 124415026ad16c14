// Making a macro of objects dropped on a set grid of the Macros palette:
// the self-reference check, flattening the objects into a picture, the
// transparency warning, the name prompt, adding the macro to the host's
// store or replacing an existing macro's contents.
#pragma once

#include <cstdint>

#include "palette_globals.h"

namespace lm::macros {

enum DefineStringId : int32_t {
  kStrEnterMacroName = 18001,
  kStrReplaceMacro = 18006,
  kStrNo = 18007,
  kStrYes = 18008,
  kStrReplaceRefersToItself = 18009,
  kStrReplaceOk = 18010,
  kStrCreateMacro = 18022,
  kStrNameRequired = 18025,
  kStrKeepsTransparency = 19009,
};

// 0: nothing defined; 1: a new macro was added (no target) or the target
// was replaced; 2: a new macro was added after the user declined to replace
// the target. On 1 and 2 `out` receives the macro's entry.
int32_t DefineMacroFromObjects(ObjectRef object, MacroEntry* out, const MacroEntry* target);

// Prompts for the name when `ask` is set, then stamps the record as a new
// macro's; false only when the user cancelled.
bool AskMacroName(MacroRecord& record, bool ask);

// The object flattened into a picture block of the caller's, or null.
void* FlattenForMacro(ObjectRef object);
int32_t PictureHasTransparency(const void* picture);

// After a replace, every linked instance of the macro takes its new frame.
void RefreshMacroInstances(const MacroEntry& entry);

// The current UTC time as a new macro's entry, one that neither set holds.
MacroEntry NewMacroEntry();

}  // namespace lm::macros
