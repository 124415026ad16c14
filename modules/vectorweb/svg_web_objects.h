// Objects the SVG writer takes over from the host's drawing: web buttons,
// whose owner draws a normal, a rollover and a pressed look by a word of
// their record, and animated GIF objects, whose stored GIF file is written
// as it is so that it keeps its frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm::vectorweb {

enum SvgWebLook : int32_t { kSvgLookNormal = 0, kSvgLookPressed = 1, kSvgLookRollover = 2 };

// A web button's record, its look word set while a look is drawn; the word
// gets its first value back when this goes.
class WebButtonLooks {
 public:
  explicit WebButtonLooks(lm::ObjectRef object);
  ~WebButtonLooks();
  WebButtonLooks(const WebButtonLooks&) = delete;
  WebButtonLooks& operator=(const WebButtonLooks&) = delete;

  // Whether the object is a web button with a whole record.
  bool valid() const { return valid_; }
  bool HasRollover() const { return rollover_; }
  bool HasPressed() const { return pressed_; }
  void Show(int32_t look);

 private:
  lm::ObjectRef object_;
  bool valid_ = false, rollover_ = false, pressed_ = false;
  int32_t saved_ = 0;
};

// The object drawn alone over white into the whole pixels of `area` (one a
// point), as interleaved RGB. 0 ok, else the host's status.
int32_t RenderObjectPixels(lm::ObjectRef object, const lm::Rect32& area, std::vector<uint8_t>& rgb);

// An animated GIF object's record, its shown-frame word -1 while the writer
// holds it; the word gets its value back when this goes. `gif` is the
// stored GIF file, empty when the object holds none.
class StoredGif {
 public:
  explicit StoredGif(lm::ObjectRef object);
  ~StoredGif();
  StoredGif(const StoredGif&) = delete;
  StoredGif& operator=(const StoredGif&) = delete;

  std::span<const uint8_t> gif() const { return gif_; }

 private:
  lm::ObjectRef object_;
  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  uint32_t savedFrame_ = 0;
  std::span<const uint8_t> gif_;
};

}  // namespace lm::vectorweb
