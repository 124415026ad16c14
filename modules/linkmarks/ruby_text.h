// Ruby and wide text: small composed texts put into the text in edit as
// inline pictures. A ruby picture records its base text and its ruby text
// as two text objects, so that the command can read them back to edit them
// and a change of the text's look can compose the picture again; a
// wide-text picture records one horizontal text object.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "sdk/text_records.h"

namespace lm::linkmarks {

inline constexpr int32_t kMakeRubyCommand = 2502;
inline constexpr int32_t kInsertWideTextCommand = 2503;
inline constexpr int16_t kRubyDialog = 5000;
inline constexpr int16_t kWideTextDialog = 5001;

// Justification of the ruby over its base text.
enum RubyJustification : int32_t { kRubyLeft = 1, kRubyCenter = 2, kRubyRight = 3, kRubyFull = 4 };

// The user data of dialog 5000, zeroed before use.
struct RubyDialogData {
  int16_t ok;
  char text[300];
  char ruby[300];
  int32_t size;     // whole points
  double baseline;  // points between the base text's edge and the ruby
  int32_t justification;
  char fontName[128];
};

// The user data of dialog 5001, zeroed before use.
struct WideTextDialogData {
  int16_t ok;
  char text[300];
  int32_t size;
  char fontName[128];
};

// The commands, on the text in edit; the dialog's result code (0 for an
// empty selection).
int32_t MakeRubyCommand(int16_t toolId);
int32_t InsertWideTextCommand(int16_t toolId);

int32_t MakeRubyDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
int32_t WideTextDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
// ForEachFont's callback: the font (a length-prefixed name) joins the list
// `data` (a MenuHandle); with double-byte text '@' fonts are left out.
int32_t AddFontToList(const uint8_t* name, void* data);

// 1 when a style of any run of the whole text names an extension record.
int32_t TextHasExtensionRefs(TextRecord** text);
// The run that holds `position`: the runs after the first whose start is
// not beyond it, at most the run count.
int16_t RunIndexAt(const TextRunTable* runs, int32_t position);
// Composes again the ruby pictures of the selection after its attributes
// under `mask` were set to `style`; 0.
int32_t RerenderRubyPictures(TextRecord* text, const TextStyle* style, uint32_t mask);

}  // namespace lm::linkmarks
