// The text ruler: what it shows of the text in edit or of the one selected
// text object (the selected paragraphs' tab stops merged, their indents, the
// default tab marks) and how that is laid out and drawn on the Type
// palette's ruler strip. Reading opens a text that is only selected for the
// moment, and leaves no edit behind.
#pragma once

#include <cstdint>
#include <vector>

#include "ruler_tabs.h"
#include "sdk/sdk.h"

namespace lm::fontstyler {

inline constexpr int32_t kRulerItem = 1205;
// The vertical ruler's strip, on its own window beside the document.
inline constexpr int32_t kVerticalRulerItem = 1206;
// The markers' pictures among the module's bitmaps: the tab kinds from
// kTabPicture on; the grey forms of markers that stand for paragraphs that
// differ kMixedPicture further on, the standing forms of the vertical ruler
// kStandingPicture further on.
inline constexpr int32_t kTabPicture = 1350;
inline constexpr int32_t kDefaultMarkPicture = 1355;
inline constexpr int32_t kFirstLinePicture = 1360;
inline constexpr int32_t kLeftMarginPicture = 1361;
inline constexpr int32_t kRightMarginPicture = 1362;
inline constexpr int32_t kUnderlinePicture = 1370;
inline constexpr int32_t kMixedPicture = 100;
inline constexpr int32_t kStandingPicture = 1000;

// The record of the text in edit, null when none.
TextRecord** EditedText();

// 1 when the ruler opened the selected text for the moment, 2 when a text
// was in edit already, 0 when there is no text to read.
int32_t BeginTemporaryTextEdit();
// Readers pass 3 after a 1 (the text is closed again); writers what Begin gave.
void EndTemporaryTextEdit(int32_t state);

// What the ruler shows, read from the host each time.
struct RulerReading {
  bool shown = false;     // exactly one text of the ruler's direction
  bool vertical = false;  // read for the vertical ruler
  ObjectRef object = -1;
  // Where the text starts on the ruler's item (RulerTextStart), in its pixels.
  int32_t start = 0;
  Fixed length = 0;  // the text's width
  bool hasFormat = false;
  Indents indents;
  bool indentsMixed[3] = {};  // first-line, left, right
  std::vector<int32_t> rulerIndexes;
  std::vector<Ruler> paragraphs;  // one per selected paragraph
  MergedTabs tabs;
  Fixed interval = kDefaultTabInterval;  // of the first paragraph
};
// Reads while a text is in edit (BeginTemporaryTextEdit was called).
// Horizontal text shows on the horizontal ruler, vertical text on the
// vertical one (`vertical`), along its height.
RulerReading ReadOpenRuler(bool vertical = false);
// Opens, reads and closes again.
RulerReading ReadCurrentRuler(bool vertical = false);

// The selected marker: 1 to 3 an indent (IndentHit), kTabMarker + n tab stop n.
inline constexpr int32_t kTabMarker = 1000;

// The drawing a ruler is made of, in the item's pixels; each marker is
// placed by the top left corner of its picture.
class RulerCanvas {
 public:
  virtual ~RulerCanvas() = default;
  // The ruler's face and the text's strip on it.
  virtual void Face(const Rect16& ruler, const Rect16& strip) = 0;
  virtual void Indent(IndentHit marker, int32_t x, int32_t top, bool mixed) = 0;
  virtual void Tab(int16_t kind, int32_t x, int32_t top, bool mixed) = 0;
  virtual void DefaultMark(int32_t x, int32_t top) = 0;
  virtual void Underline(int32_t x, int32_t top) = 0;
};

// Lays the reading out on `ruler` (the item's rectangle); `pixel` is the
// document distance of one pixel; `interval`, when not 0, replaces the
// default interval (while it is dragged).
void LayOutRuler(const RulerReading& reading, const Rect16& ruler, Fixed pixel, int32_t selected, Fixed interval,
                 RulerCanvas& canvas);
// The text's strip on the ruler: where position 0 stands and where the text
// ends (an end past 30000 pixels, or before the start, at 30000).
Rect16 RulerStrip(const RulerReading& reading, const Rect16& ruler, Fixed pixel);

// A marker being dragged: the ruler draws it where the pointer has it.
// `marker` is an indent (IndentHit) or kTabMarker for the tab stop that
// stood at `from`; `off` a tab stop above the ruler (drawn nowhere).
struct RulerDrag {
  int32_t marker = 0;  // 0: nothing is dragged
  Fixed from = 0;
  Fixed position = 0;
  bool off = false;
};
// The reading as the drag shows it: a left margin takes the first-line
// indent along, a tab stop moves (in order) or is gone while off.
RulerReading DraggedReading(const RulerReading& reading, const RulerDrag& drag);

// Draws the current ruler into a device context over `ruler`, as `drag`
// (when given) moves one of its markers: built off-screen, then copied in
// one piece.
void DrawHorizontalRuler(void* dc, const Rect16& ruler, Fixed interval, const RulerDrag* drag = nullptr);
// The same ruler for vertical text, standing: what runs left to right on the
// horizontal ruler runs top to bottom, and its markers stand at the right edge.
void DrawVerticalRuler(void* dc, const Rect16& ruler, Fixed interval, const RulerDrag* drag = nullptr);

// Reads the ruler again and repaints the palette's ruler item when what it
// shows changed (or `force`), and the vertical ruler's window when its ruler
// changed; true when it was repainted. Nothing while the
// module's own broadcast runs.
bool RefreshRulers(DialogWindow* palette, bool force);

// TM_NOTIFY_ATTRIBUTES_CHANGED, with the refresh guard set so that the
// rulers do not read again what they have just written.
void BroadcastTypeChange();

}  // namespace lm::fontstyler
