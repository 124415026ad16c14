// The Tabs dialog of a tab stop (a double click on it on the ruler): its
// kind, its position in the document's units and its leader character, or
// its removal. OK and Delete change the selected paragraphs' rulers as the
// ruler's own edits do; Cancel changes nothing.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "text_ruler.h"

namespace lm::fontstyler {

inline constexpr int16_t kTabDialog = 3002;
inline constexpr int16_t kItemTabKindFirst = 2210;  // to 2214, one per kind
inline constexpr int16_t kItemTabPosition = 2220;
inline constexpr int16_t kItemTabUnit = 2221;
inline constexpr int16_t kItemTabLeader = 2222;
inline constexpr int16_t kItemTabDelete = 2224;
inline constexpr double kMaxTabPosition = 4096.0;

struct TabDialogState {
  double position = 0;  // in the document's units
  int16_t kind = 0;
  char leader[256] = {};
  bool remove = false;
};

// The length of the current document's unit in points (72 without one).
double DocumentUnitLength();

// The leader word of a tab stop as text and back: one byte, or both bytes
// of a double-byte character when the text is double-byte.
void LeaderText(uint16_t leader, char (&text)[256]);
uint16_t LeaderOf(const char* text);

// Runs the dialog; false when cancelled.
bool RunTabDialog(TabDialogState& state);
int32_t TabDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

// The dialog for tab stop `tab` of the reading; its answer applied.
void EditTabInDialog(const RulerReading& reading, const TabStop& tab);

}  // namespace lm::fontstyler
