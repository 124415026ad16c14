// Web objects: buttons whose owner draws them in a normal, a rollover and a
// pressed look, by the look word of their record. Each look the object has
// becomes a picture; pointing at the normal picture swaps in the rollover
// one, pressing swaps in the pressed one, through the page's image script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exportkit/markup.h"
#include "sdk/host_types.h"

namespace lm::webpage {

// The looks a web object's owner draws, as its record's look word names them.
enum WebLook : int32_t {
  kWebLookNormal = 0,
  kWebLookPressed = 1,
  kWebLookRollover = 2,
};

// Whether the object is a web object with a whole record.
bool IsWebObject(lm::ObjectRef object);

// A web object's record, read and its look word set while the object is
// drawn; the word gets its first value back when this goes.
class WebObjectLooks {
 public:
  explicit WebObjectLooks(lm::ObjectRef object);
  ~WebObjectLooks();
  WebObjectLooks(const WebObjectLooks&) = delete;
  WebObjectLooks& operator=(const WebObjectLooks&) = delete;

  // Whether the object is a web object with a whole record.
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

// A picture that changes under the pointer: its script name and the
// references of its pictures (empty for a look it lacks).
struct Rollover {
  std::string name, normal, over, down;
};

// The pointer events of a rollover on the open element (its "a" or an
// image map's "area"); the pictures of the other looks join `preloads` as
// "NAME_over:URL" and "NAME_down:URL". 1 when every event was added.
int32_t WriteRolloverEvents(lm::exportkit::MarkupNode& root, const Rollover& rollover,
                            std::vector<std::string>& preloads);

}  // namespace lm::webpage
