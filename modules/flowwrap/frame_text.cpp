#include "frame_text.h"

#include "flow_state.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {

FrameText::FrameText(ObjectRef object) : object_(object) {
  if (object == Context().editObject && Context().activeText != nullptr) {
    handle_ = &Context().activeText;
  } else if (TextRecord** open = Host().FindOpenTextRecord(object)) {
    handle_ = open;
  } else if (Host().OpenObjectText(object, &temporary_, 0) == object && temporary_ != nullptr) {
    handle_ = &temporary_;
  } else {
    temporary_ = nullptr;
  }
}

FrameText::~FrameText() {
  if (temporary_ != nullptr) Host().ReleaseTextRecord(temporary_);
}

void FrameText::Store() {
  if (temporary_ != nullptr) StoreTextOrUpdate(&temporary_, object_);
}

void StoreTextOrUpdate(TextRecord** handle, ObjectRef object) {
  ScopedValue<uint8_t> update(ModuleHostGlobals->inTextUpdate, 0xFF);
  if (handle != nullptr) {
    Host().StoreTextRecord(handle, &object);
  } else {
    Host().UpdateTextObject();
  }
}

}  // namespace lm::flowwrap
