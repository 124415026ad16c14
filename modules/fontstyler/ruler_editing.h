// Editing with the mouse on the text ruler: dragging the indent markers,
// moving tab stops or dragging them off the ruler, adding a tab stop of the
// current kind in free space, dragging a default tab mark to change the
// interval, and a double click on a tab stop for its settings. Each change
// is one undo step ("Modify Tab Settings") on the selected paragraphs.
#pragma once

#include <cstdint>
#include <vector>

#include "ruler_tabs.h"
#include "sdk/sdk.h"
#include "text_ruler.h"

namespace lm::fontstyler {

// A press on the ruler item at `point` (both in the dialog's coordinates);
// 1 when it was refused with a beep or an alert, else 0.
int32_t RulerMouseDown(DialogWindow* window, const Rect16& item, Point16 point, bool doubleClick);
// The same on the vertical ruler's item, whose length runs down.
int32_t VerticalRulerMouseDown(DialogWindow* window, const Rect16& item, Point16 point, bool doubleClick);

// The pointer over the ruler item: the status line says what a press there
// does (drag an indent or a tab stop, the default interval, or add a tab
// stop of the current kind), and the cursor (the standing set on the
// vertical ruler). False when it is not over the text's part.
bool RulerMouseMove(const Rect16& item, Point16 point, bool vertical = false);

// The change of one tab stop in every selected paragraph: the tab stop at
// exactly `from` goes (when the paragraph has it) and, unless `remove`,
// `to` comes in its place in order.
struct TabChange {
  Fixed from = 0;
  TabStop to{};
  bool remove = false;
};
std::vector<Ruler> ChangedRulers(const std::vector<Ruler>& paragraphs, const TabChange& change);

// Gives the selected paragraphs of the text in edit these rulers, one each,
// as the host's one change; a ruler block that cannot be had shows the
// host's error `operation` text and changes no paragraph. True when applied.
bool SetParagraphRulers(const RulerReading& reading, const std::vector<Ruler>& rulers, int32_t operation);

// The palette's tab kind (0 Left ... 4 Comma) that clicks add.
int16_t CurrentTabKind();
void SetCurrentTabKind(int16_t kind);

}  // namespace lm::fontstyler
