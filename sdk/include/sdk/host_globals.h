// The host's record of shared state, as modules read it.
#pragma once

#include <cstdint>

#include "sdk/module_resources.h"
#include "sdk/records.h"
#include "sdk/text_records.h"

namespace lm {

struct HostContext;
struct DrawPortProcs;
struct HostServices;
struct HostUnitRecord;

struct HostGlobals {
  HostContext* hostContext;
  InstanceHandle appInstance;  // the host's instance: its string table
  uint8_t hostVersionOk;       // nonzero when the host is new enough
  uint8_t reserved[3];
  HostServices* hostServices;
  ColorRecord defaultColor;  // black
  ColorRecord paperColor;    // white
  char decimalSeparator;     // '.'
  int32_t hostFeatureLevel;
  int32_t screenResolution;  // dots per inch of the screen, 72 unless set
  int32_t exportRendering;   // +2216: nonzero while a page is drawn for an export
  // The measurement convention of the host's edition: 0 inches; other values
  // metric (1 and 2 also choose the byte the degree sign takes).
  int16_t hostModeValue;

  // --- the text engine. The flags callers set around host calls are kept
  // where they set them; the host acts on those whose effect is given here.
  uint8_t lineMatchActive;  // +2660: 1 while an old document's line breaks are matched
  uint8_t lineMatchMoved;   // +2662: set when that matching had to move text
  uint8_t inTextUpdate;     // +2884: 1 around UpdateTextObject
  int16_t textRecalcMode;   // 3 around RecalcText of imported text
  int16_t textFrameMode;    // 1 while framed text (object field 512 = 0) is edited
  int16_t objectBuildFlag;  // 1 while objects or link styles are built
  int16_t textEditMode;     // 1 while a module fills text
  uint8_t doubleByteText;   // nonzero: text may hold double-byte (code page 932) characters
  // The characters typed into the text being edited and not yet inserted;
  // FlushTypedText (and every text operation on that record) inserts them.
  char* typingBuffer;
  int16_t typingCount;
  // What the continuous and accumulating style reads met: the OR of the face
  // bytes and of the run flags (the style they answer holds the AND).
  union {
    uint8_t faceUnion;
    uint8_t styleQueryFlag;
  };
  union {
    uint32_t runFlagUnion;
    uint32_t styleQueryWord;
  };
  // The face bits and run flags SetTextStyle keeps when its mode has both
  // kSelectOr and kSelectAnd.
  uint8_t faceKeepMask;
  uint32_t runFlagKeepMask;
  // A staged style and its run mask, for ApplyPendingTextStyle,
  // RetypeSelection and TM_APPLY_TEXT_STYLE.
  TextStyle pendingTextStyle;
  uint32_t pendingStyleMask;
  uint16_t styleApplyBusy;      // bit 0x2 while a module's SetTextStyle or RetypeSelection runs
  int16_t stylingNested;        // 1 while objects or linked frames are styled
  int16_t linkedRefreshNeeded;  // set when linked frames changed while styling

  // +3692: the host's own port procedures, never patched; hooks hand calls
  // back through it and restore patched fields from it.
  const DrawPortProcs* standardDrawPort;
  uint32_t useHostAccelerator;  // kept 0
  // +4024: nonzero while changes are not recorded for undo. The host sets it
  // while it undoes or redoes; a module may set it around changes it makes
  // on the host's behalf.
  int16_t undoRecordingOff;
  uint32_t renderFlags;  // +4844: 0x1 while the drawing in progress is antialiased
  // The host's units, kHostUnitRecordCount records (sdk/unit_records.h).
  const HostUnitRecord* unitRecords;
  // Nonzero: a shape drawn by a drag grows from the point pressed, which
  // becomes its centre.
  uint8_t drawFromCentre;
  // 1 while a slide show plays or a stand-alone show is built from the
  // document's pages: objects are drawn for the audience. Kept for modules
  // (the host's own drawing does not change).
  uint8_t showPlaying;
  // Nonzero while the document's selected objects are dragged over a
  // palette by the host.
  uint8_t objectDragActive;
  // Nonzero while palettes are not to follow the document: they neither
  // rebuild their lists nor draw their cells. Kept for modules (the host's
  // own palettes do not look at it).
  uint8_t paletteUpdatesSuspended;
  // The case run flags (kRunSmallCaps, kRunUpperCase, kRunLowerCase)
  // every character of the text selection carries; the host sets them before
  // it hands a menu command to a module.
  uint32_t selectionCaseFlags;
  // Nonzero while a module changes bound objects itself: their owners then
  // leave ink, stroke, text attribute and transform changes unpropagated.
  int16_t propagationSuspended;
  // The line of the text run being drawn, in document points (16.16): its
  // top and the top of the line after it (its top plus its height, extra
  // spacing included). Both 0 outside a run's drawing.
  Fixed textLineTop;
  Fixed textLineNextTop;
  // Nonzero while modules are to leave the panes they dock into document
  // windows alone: their pane settings, sizes, ruler commands and layouts.
  uint8_t panesSuppressed;
  // Bit 0 (kAttributesToWholeObjects): the inks and strokes the user applies
  // go to objects as wholes; a text object takes them as its own (its box),
  // its characters' styles are left as they are.
  uint16_t attributeRecordMode;
};
inline constexpr uint16_t kAttributesToWholeObjects = 0x1;

}  // namespace lm
