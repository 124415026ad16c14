#include "paint_helpers.h"

#include "platform/cursors.h"
#include "shell/module_globals.h"

namespace lm::brushwork {

void CallIfRectNotEmpty(const Rect16& rect, RectProc fn, void* context) {
  if (fn != nullptr && rect.left < rect.right && rect.top < rect.bottom) fn(rect, context);
}

Channel* GetTransparencyChannelRef(const ImageDoc* image) {
  if (image == nullptr || (image->imageFlags & kImageHasTransparency) == 0) return nullptr;
  const ImageRecord* record = Host().GetImageRecord(image);
  const int16_t colours = record != nullptr ? record->colorChannels : 0;
  if (colours < 0 || colours >= image->channelCount) return nullptr;
  return image->channels[colours].channel;
}

bool ImageHasTransparency(const ImageDoc* image) {
  return image != nullptr && (image->imageFlags & kImageHasTransparency) != 0 && image->mode != kModeBitmap;
}

void SetCursorFromResource(int32_t id) {
  if (platform::HCURSOR cursor =
          platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(id)));
      cursor != nullptr) {
    platform::SetCursor(cursor);
  }
}

void EnableItem(DialogWindow* window, int32_t item, bool enabled) {
  if (enabled) {
    Host().EnableDialogItem(window, item);
  } else {
    Host().DisableDialogItem(window, item);
  }
}

}  // namespace lm::brushwork
