// The host's suite of items a dialog gains and loses while it runs, held
// while a page is laid out or cleared. Without the suite nothing is made.
#pragma once

#include <cstdint>

#include "sdk/dialog_template.h"
#include "sdk/suites/dialog_items.h"

namespace lm::guidedsteps {

class DialogItems {
 public:
  DialogItems();
  ~DialogItems();
  DialogItems(const DialogItems&) = delete;
  DialogItems& operator=(const DialogItems&) = delete;

  bool New(DialogWindow* dialog, int32_t id, DialogItemKind kind, const Rect16& rect, const char* text) const;
  bool NewPushButton(DialogWindow* dialog, int32_t id, const char* label, int16_t x, int16_t y, int16_t height,
                     int16_t width) const;
  void Dispose(DialogWindow* dialog, int32_t id) const;
  void SetRadioGroup(DialogWindow* dialog, int32_t first, int32_t last, int32_t checked) const;

 private:
  const DialogItemsSuite* suite_ = nullptr;
};

}  // namespace lm::guidedsteps
