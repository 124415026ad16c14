// The appearances of a web button object, captured as pictures of the page
// area the button covers: its normal, rollover and pressed states, each
// drawn by its owner with the object's current-state index set for it.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::flash {

// The owner tag of web button objects.
inline constexpr uint32_t kWebButtonTag = 0x43574542;  // 'CWEB'

// A web button's record as the host keeps it: how many drawings each
// appearance has (normal, rollover, pressed; > 0 when it exists) and the
// state the owner draws.
struct WebButtonRecord {
  int32_t counts[3];
  int32_t currentState;
};
static_assert(sizeof(WebButtonRecord) == 16);

// The current-state index of each appearance.
enum ButtonState : int32_t { kStateNormal = 0, kStatePressed = 1, kStateRollover = 2 };

// Which step failed: 0 the button is off the page, 1 no memory for its
// pixels, 2 no render session, 3 no view, 4 the drawing state not saved,
// 5 the render not begun, 6 the drawing failed; with the host's error.
struct TamboraError {
  int32_t code = 0;
  int16_t hostError = 0;
};

// One captured appearance: the area in whole points of the page, and its
// pixels, 3 bytes each, rows top to bottom without padding.
struct ButtonStateImage {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  int32_t mode = 3;
  int32_t width = 0;
  int32_t planes = 1;
  int32_t pixelCount = 0;
  uint8_t* pixels = nullptr;
  // The picture as the image list reads it.
  lm::PixelMapRecord AsPixelMap() const;
};

class ButtonStates {
 public:
  enum Slot { kNormal = 0, kRollover = 1, kPressed = 2 };
  ButtonStates() = default;
  ~ButtonStates() { Release(); }
  ButtonStates(const ButtonStates&) = delete;
  ButtonStates& operator=(const ButtonStates&) = delete;

  // Null when the appearance was not captured.
  const ButtonStateImage* Image(Slot slot) const { return blocks_[slot] != nullptr ? &images_[slot] : nullptr; }
  // Frees the pixels of every slot.
  void Release();

 private:
  friend bool CaptureButtonStates(lm::ObjectRef, lm::PageRef, ButtonStates&, TamboraError*);
  friend bool RenderButtonState(lm::ObjectRef, lm::PageRef, ButtonStates&, Slot, TamboraError*);
  ButtonStateImage images_[3];
  lm::MemBlock blocks_[3] = {};
};

// The object's frame snapped outwards to whole pixels of the view's scale.
void GetSnappedObjectBounds(lm::ObjectRef object, lm::FixedRect* bounds);
// Draws `page`'s area under the object, as far as it lies on the page, into
// the slot's pixels at one pixel a point.
bool RenderButtonState(lm::ObjectRef object, lm::PageRef page, ButtonStates& states, ButtonStates::Slot slot,
                       TamboraError* error);
// Every appearance the record says exists, each drawn with its state index
// set; the record's index is put back on every path, and the document is not
// changed. False at the first capture that fails (what was captured stays).
bool CaptureButtonStates(lm::ObjectRef object, lm::PageRef page, ButtonStates& states, TamboraError* error);

}  // namespace lm::flash
