// The host's paint editing suites:
//
//   "QZX LM PESession Suite" version 1   PESessionSuite
//   "LM Paint Utils Suite" version 1     PaintUtilsSuite
//
// While a paint object is edited with the paint tools (IsPaintEditMode
// answers its image), the host keeps a session for the image: its selection
// (an 8-bit mask channel of the image's size, 255 selected), a floating
// selection, display flags and the pointer mapping. The session is named by
// its image. Every member answers 0 or a nonzero error unless it says
// otherwise; a member given anything but the image of a live session
// answers kImageBadArgument (-50) and changes nothing.
//
// Undo: a change of the selection or of pixels gives an undo item; a tool
// makes an undo list, adds the items, and the list becomes one step of the
// host's history when its first item joins it. A list that is disposed takes
// its items with it. Items call their procedure with the kPaintUndo... codes.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/paint_records.h"

namespace lm {

struct PaletteTool;
struct MenuNode;

inline constexpr char kPESessionSuiteName[] = "QZX LM PESession Suite";
inline constexpr char kPaintUtilsSuiteName[] = "LM Paint Utils Suite";
inline constexpr char kChanPalSuiteName[] = "QZX ChanPal Suite";

// An undo item is the address of its data block (zeroed, of the size it was
// made with); a list is opaque.
using PaintUndoItem = void;
struct PaintUndoList;

// Codes of an undo item's procedure: (item, the host's word, code) -> 1 when
// handled.
inline constexpr uint32_t kPaintUndoUndo = 0x01000000;
inline constexpr uint32_t kPaintUndoRedo = 0x01000001;
inline constexpr uint32_t kPaintUndoFreeDone = 0x01000002;    // dropped while its change is in effect
inline constexpr uint32_t kPaintUndoFreeUndone = 0x01000003;  // dropped while its change is taken back
using PaintUndoProc = uint8_t (*)(PaintUndoItem* item, void* word, uint32_t code);

// Sizes of the host's own items.
inline constexpr uint32_t kSelectionUndoItemSize = 712;

// Results besides 0, -50 and -108.
inline constexpr int32_t kPaintNoSelection = -30200;  // the operation needs a selection
inline constexpr int32_t kPaintBadRequest = -30201;   // a mask, item or rectangle that does not fit the image

// What CopyPixels is told: three flag bytes and a word (0 each), and the
// resolution the copy is made at (16.16 dots per inch, 72.0).
struct PixelCopyOptions {
  uint8_t flags[3];
  int32_t reserved;
  int32_t resolution;
};

// States of the edited image that decide which commands its tools offer.
struct PaintEditingFlags {
  int16_t selectionLocked;   // nonzero while the selection cannot be transformed or loaded
  int32_t separateDocument;  // nonzero when the image has no single paint object to copy into a new one
  int32_t busy;              // nonzero while a selection operation is in progress
};

struct PESessionSuite {
  // The image's channel count (colour channels and the others), for any
  // live image whether it is edited or not; 0 for anything else.
  int32_t (*GetChannelCount)(const ImageDoc* image);

  // --- progress, abort and errors
  void (*BeginProgress)(ImageDoc* image, const char* text);
  void (*UpdateProgress)(ImageDoc* image, int32_t done, int32_t total);
  // Nonzero (-128) when the user asked to stop.
  union {
    int32_t (*TestAbort)(ImageDoc* image);
    int32_t (*CheckAbort)(ImageDoc* image);
  };
  void (*EndProgress)(ImageDoc* image);
  // Tells the user that `action` (such as "use the marquee") could not be
  // done because of `status`; -128 (cancelled) is not shown.
  union {
    void (*ReportError)(ImageDoc* image, int16_t status, const char* action);
    void (*ReportPaintError)(ImageDoc* image, int16_t status, const char* action);
  };

  // --- the floating selection: the selected pixels lifted off the image,
  // moved by an offset, and put down again
  // `copy` nonzero leaves the pixels under the floating selection; 0 clears
  // them to the background colour.
  int32_t (*FloatSelection)(ImageDoc* image, int32_t copy);
  int32_t (*DefloatSelection)(ImageDoc* image, PaintUndoItem** item);
  // Puts the floating selection down before it is copied elsewhere.
  int32_t (*SettleFloatingSelection)(ImageDoc* image, PaintUndoItem** item);
  // Moves the floating selection by (dv, dh) pixels.
  int32_t (*MoveFloatingSelection)(ImageDoc* image, int32_t dv, int32_t dh);
  void (*NoteFloatForTransform)(ImageDoc* image);
  // A new image document (the caller's) of the selection's bounds holding
  // the selected pixels, the others white; partly selected pixels are laid
  // over white unless the copy keeps a pending mask (below).
  int32_t (*CopySelectionToImageDoc)(ImageDoc* image, ImageDoc** out);

  // --- the selection
  uint8_t (*IsSelectionAvailable)(const ImageDoc* image);
  uint8_t (*IsSelectionFloating)(const ImageDoc* image);
  // The selection's mask channel (null when there is none) and bounds.
  Channel* (*GetSelectionMask)(const ImageDoc* image);
  int32_t (*GetSelectionBounds)(const ImageDoc* image, Rect16* bounds);
  // `mask` (an 8-bit channel of the image's size) becomes the selection; the
  // host owns it from then on. `item` is an undo item made with
  // PaintUtilsSuite::selectionUndoProc and kSelectionUndoItemSize, which
  // takes the old selection. `changed` (or null: everything) is the area to
  // show again; `merge` is 0 for a replacing mask.
  union {
    int32_t (*SetSelectionMask)(ImageDoc* image, PaintUndoItem* item, Channel* mask, const Rect16* changed,
                                int32_t reserved, int32_t merge);
    int32_t (*SetSelectionFromChannel)(ImageDoc* image, PaintUndoItem* item, Channel* mask, const Rect16* changed,
                                       int32_t reserved, int32_t merge);
  };
  // The selection becomes `rect` (clipped to the image); `item` as above.
  int32_t (*SelectRect)(ImageDoc* image, PaintUndoItem* item, const Rect16* rect);
  // These make their own item.
  int32_t (*SelectAll)(ImageDoc* image, PaintUndoItem** item);
  int32_t (*SelectNone)(ImageDoc* image, PaintUndoItem** item);
  int32_t (*InvertSelection)(ImageDoc* image, PaintUndoItem** item);
  // Fills the selected pixels (all, without a selection) with the fill
  // colour through the mask; with a paint plug-in, runs it over the
  // selection instead. The other words are the host's (0, 1, 0).
  int32_t (*FillSelection)(ImageDoc* image, PaintPlugIn* fill, int32_t reserved1, int32_t reserved2, int32_t reserved3);
  // The host's commands: the selection into a new channel of the image, and
  // the image's last saved channel back into the selection.
  void (*LoadSelection)();
  void (*SaveSelection)();

  // --- display
  void (*UpdateSelectionDisplay)(ImageDoc* image);
  void (*HideSelectionEdges)(ImageDoc* image);
  void (*ToggleSelectionEdges)(ImageDoc* image);
  void (*RefreshView)(ImageDoc* image);
  void (*InvalidateImageRect)(ImageDoc* image, const Rect16* rect);

  // --- channels (the image record's table)
  int32_t (*CountChannels)(const ImageDoc* image);
  Channel* (*GetChannel)(const ImageDoc* image, int32_t index);
  void (*ChannelListChanged)(ImageDoc* image);
  void (*ChannelDisplayChanged)(ImageDoc* image);

  // --- the pointer: window pixels and image pixels (16.16) through the
  // record's matrices, tracking of the held button and scrolling
  void (*WindowPointToImage)(const ImageDoc* image, const Point16* window, FixedPoint* out);
  void (*ImageToWindowPoint)(const ImageDoc* image, const FixedPoint* point, Point16* out);
  // Nonzero while the button is held; *window becomes the pointer's place.
  uint8_t (*TrackPoint)(ImageDoc* image, Point16* window, int32_t* reserved);
  // Nonzero when the window point lies outside the view: *dv, *dh is the
  // scroll that brings it back.
  uint8_t (*GetAutoScroll)(ImageDoc* image, const Point16* window, int32_t* dv, int32_t* dh);
  void (*ScrollView)(ImageDoc* image, int32_t dv, int32_t dh);

  // --- paint entries
  // Runs the paint entry over the image: Prepare, Start, stroke begin, one
  // stroke step per pointer sample of the press, stroke end, Finish, with
  // `data` as the entry's data word. The changed pixels become one undo step.
  int16_t (*RunPaintFilter)(ImageDoc* image, PaintPlugIn* plugIn, void* data, int32_t reserved1, int32_t reserved2);

  // --- the session
  // The paint object whose image is edited; 0 for anything but a live
  // session's image.
  int32_t (*GetEditedObject)(const ImageDoc* image);
  int32_t (*GetEditingFlags)(const ImageDoc* image, PaintEditingFlags* out);

  // --- the host's commands on the edited image. Each change is one step of
  // the host's history. The host keeps one pixel clipboard: Copy puts the
  // selected pixels there (all of them without a selection), Cut also
  // clears them to the pen colour; Paste lays the clipboard's pixels on the
  // image as a floating selection at its top left, Paste Into inside the
  // selection's bounds, masked by the selection.
  void (*CutPixels)();
  void (*CopyPixels)(const PixelCopyOptions* options);
  void (*PastePixels)();
  void (*PasteIntoSelection)();
  // Starts the free-form transform of the floating selection.
  void (*StartFreeformTransform)();
  // Shows or hides the image's transparency preview.
  void (*ToggleTransparencyPreview)(ImageDoc* image);
  // Carries out the last repeatable command (a fill) again; nonzero from
  // GetAgainCommandName with its name (cut to `size` - 1 characters) while
  // there is one.
  void (*RepeatLastPaintCommand)();
  uint8_t (*GetAgainCommandName)(char* name, int32_t size);
  // The host enables a Cut (`cut` 1) or Copy (0) menu item while the edited
  // image has a selection, and a Paste item while the pixel clipboard holds
  // pixels; it disables them otherwise.
  void (*SetCutCopyItemState)(MenuNode* item, int32_t cut);
  void (*SetPasteItemState)(MenuNode* item);
  // Readies the document for an object made from the edited image; 0.
  int32_t (*PrepareNewPaintObject)();

  // A tool's outcome that is not an error, shown to no one: kPaintStatusOutside
  // when a click lay outside the area it can change.
  void (*ReportPaintStatus)(ImageDoc* image, int32_t status);

  // --- the pending mask: a copy CopySelectionToImageDoc makes of a selection
  // that is not a plain rectangle (some pixel within its bounds selected
  // less than fully) keeps the selection's coverage within those bounds, and
  // its pending-mask flag is set (1; 0 for any other image document).
  int16_t (*GetPendingMaskFlag)(const ImageDoc* image);
  void (*ClearPendingMaskFlag)(ImageDoc* image);
  // A new grey image document of the copy's size (the caller's) holding the
  // pending coverage, 0 transparent and 255 opaque, for an object made from
  // the copy to take as its transparency mask; kPaintNoSelection when the
  // image has no pending mask, -108 when memory is short. The flag stays.
  int32_t (*MakePendingMask)(ImageDoc* image, ImageDoc** mask);
};
inline constexpr int32_t kPaintStatusOutside = 2;

struct PaintUtilsSuite {
  union {
    int32_t (*NewUndoList)(PaintUndoList** out);
    int32_t (*BeginEdit)(PaintUndoList** out);
  };
  union {
    void (*DisposeUndoList)(PaintUndoList* list);
    void (*CancelEdit)(PaintUndoList* list);
  };
  union {
    int32_t (*AddUndoItem)(PaintUndoList* list, PaintUndoItem* item);
    int32_t (*CommitEdit)(PaintUndoList* list, PaintUndoItem* item);
  };
  // An item of `size` zeroed bytes whose procedure is `proc`; the host's own
  // selectionUndoProc takes kSelectionUndoItemSize only.
  union {
    int32_t (*NewUndoItem)(PaintUndoProc proc, uint32_t size, PaintUndoItem** out);
    int32_t (*NewEditRecord)(PaintUndoProc proc, uint32_t size, PaintUndoItem** out);
  };
  // Takes an item not yet in a list, or a list with its items.
  union {
    void (*DisposeUndoItem)(void* itemOrList);
    void (*DisposeEditRecord)(void* itemOrList);
  };
  PaintUndoProc selectionUndoProc;
  // Combines tile `tile` of the record's source mask with the selection by
  // its operation into the result channel.
  int32_t (*CombineSelectionTile)(const SelectionCombineRecord* record, int32_t tile);
  // 1 while a tool tracks a press itself, 0 after.
  void (*SetTracking)(int32_t tracking);
  // The key `key` chooses the tool (two keys a tool: lower and upper case).
  int32_t (*AddToolShortcut)(PaletteTool* tool, char key);
  // The next pointer sample of the held button: nonzero while it is held.
  uint8_t (*GetMouseEvent)(PaintMouseEvent* event);
  // Draws `map` (bitmap, grey, indexed through the 768-byte `colorTable`,
  // RGB or CMYK) onto the drawing target (a device context) with the map's
  // first pixel at `where`, cut to the target; 0, or -50 for a bad target
  // or map.
  int32_t (*DrawPixelMap)(void* target, const PixelMap* map, const Point16* where, const uint8_t* colorTable);
  // 1 when the pointer reports pen pressure (a pen, or a played script whose
  // samples carry pressure), else 0.
  uint8_t (*IsPenPressureAvailable)();
  // Nonzero while the button of the press a tool tracks is held.
  uint8_t (*IsTrackingButtonDown)();
};

// "QZX ChanPal Suite" version 1: the host's channels palette, told when a
// module changes the channel table of the edited image.
struct ChannelPalette;
struct ChanPalSuite {
  // The palette (always there; it shows the edited image's channels).
  ChannelPalette* (*GetPalette)();
  void (*Refresh)(ChannelPalette* palette);
  void (*ChannelAdded)(ChannelPalette* palette, int32_t index);
  void (*ChannelRemoved)(ChannelPalette* palette, int32_t index);
  void (*ShowChannel)(ChannelPalette* palette, int32_t index);
};

}  // namespace lm
