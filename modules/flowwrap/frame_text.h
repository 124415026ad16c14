// The text of a frame, opened for the movers: the record of the object in
// edit when the frame is in edit, a record already open for it, else a
// temporary record of its text that is written back on request and given
// back at the end of the scope.
#pragma once

#include "sdk/sdk.h"

namespace lm::flowwrap {

class FrameText {
 public:
  explicit FrameText(ObjectRef object);
  ~FrameText();
  FrameText(const FrameText&) = delete;
  FrameText& operator=(const FrameText&) = delete;

  explicit operator bool() const { return handle_ != nullptr && *handle_ != nullptr; }
  TextRecord** handle() const { return handle_; }
  TextRecord* record() const { return *handle_; }
  ObjectRef object() const { return object_; }
  // True for a record of its own, which the object only sees once stored.
  bool temporary() const { return temporary_ != nullptr; }
  // Writes a temporary record's text into the object (as the host's text
  // update); a record in edit or open elsewhere is left to its owner.
  void Store();

 private:
  ObjectRef object_;
  TextRecord* temporary_ = nullptr;
  TextRecord** handle_ = nullptr;
};

// Writes a record's text back into its object, or brings the object in
// edit up to date when no record is given, as the host's own text update.
void StoreTextOrUpdate(TextRecord** handle, ObjectRef object);

}  // namespace lm::flowwrap
