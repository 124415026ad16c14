// Web buttons as the web writers take them over from the host's drawing:
// objects whose owner draws a normal, a rollover and a pressed look by the
// look word of their record, each look drawn into pixels of its own.
#pragma once

#include <cstdint>
#include <span>

#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::htmlkit {

// The looks a web button's owner draws, as its record's look word names them.
enum WebLook : int32_t {
  kWebLookNormal = 0,
  kWebLookPressed = 1,
  kWebLookRollover = 2,
};

// Whether the object is a web button with a whole record.
bool IsWebObject(lm::ObjectRef object);

// A web button's record, read and its look word set while the object is
// drawn; the word gets its first value back when this goes.
class WebObjectLooks {
 public:
  explicit WebObjectLooks(lm::ObjectRef object);
  ~WebObjectLooks();
  WebObjectLooks(const WebObjectLooks&) = delete;
  WebObjectLooks& operator=(const WebObjectLooks&) = delete;

  bool valid() const { return valid_; }
  bool HasRollover() const { return rollover_; }
  bool HasPressed() const { return pressed_; }
  // The object draws itself in `look` from now on.
  void Show(WebLook look);

 private:
  lm::ObjectRef object_;
  bool valid_ = false, rollover_ = false, pressed_ = false;
  int32_t saved_ = 0;
};

// Draws the object by the host over the RGB pixels of `area` (one a point),
// whose top left pixel is at `corner`, rows `rowBytes` apart. 0 on success;
// the host's status otherwise.
int32_t DrawObjectPixels(lm::ObjectRef object, const lm::Rect32& area, uint8_t* corner, int32_t rowBytes);
// The objects drawn so, in their order, in one drawing of the area: the
// host lays each over the ones before as it does on the page.
int32_t DrawObjectPixels(std::span<const lm::ObjectRef> objects, const lm::Rect32& area, uint8_t* corner,
                         int32_t rowBytes);

}  // namespace lm::htmlkit
