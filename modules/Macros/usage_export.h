// Which objects may become a macro, and how often each document macro is
// used: the usage file lists, for the current document, the instances of
// each macro on the visible layers of its pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::macros {

// Clears *ok when the object, or any object inside it, is one a macro
// cannot record: an embedded object, a movie or a web object.
void CheckMacroSource(ObjectRef object, uint8_t* ok);

struct MacroUse {
  MacroEntry entry;
  int32_t uses;
};
// The instances on the visible layers' own objects of every page, one entry
// per macro in the order first met.
std::vector<MacroUse> CountMacroUsage();
// The file's text: per macro the quoted document name, macro name and count,
// each line ended by a carriage return alone; quotes in names doubled.
std::string MacroUsageText(const std::vector<MacroUse>& uses, const std::string& documentName);
// The current document's file name without its folder, cut before ".lmv"
// (else ".LMV").
std::string UsageDocumentName();
// Asks for a file and writes the usage into it: 0, the dialog's status when
// cancelled, or the failure (then no file is left, an existing one
// unchanged, and the error shown).
int16_t ExportMacroUsage();

}  // namespace lm::macros
