#include "inline_pictures.h"

#include "link_records.h"
#include "ruby_compose.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "stray_picture_styles.h"

namespace lm::linkmarks {
namespace {

constexpr Fixed kPictureDrop = kFixedOne;
constexpr char kPictureCharacter = 0x02;

// The picture record the style names: its header; false when none.
bool PictureHeaderOf(const TextStyle* style, ExtensionRecordHeader* header) {
  if (style == nullptr || (style->flags & kRunInlinePicture) == 0 || style->extension <= 0) return false;
  const uint8_t* record = ExtensionRecord(style->extension);
  if (record == nullptr) return false;
  *header = ReadRecordHeader(record);
  return header->partASize > 0;
}

}  // namespace

int32_t MeasureInlinePicture(TextHookMeasureEvent& event) {
  ExtensionRecordHeader header{};
  if (!PictureHeaderOf(event.style, &header)) return 0;
  event.width = header.width;
  event.height = header.height;
  return 1;
}

int32_t DrawInlinePicture(const TextHookDrawEvent& event) {
  // Characters that took a picture's style from the picture before them
  // are drawn by the host; they lose the style later.
  if (event.count != 1 || event.chars == nullptr || event.chars[0] != kPictureCharacter) {
    ScheduleStrayPictureCleanup(event.object);
    return 0;
  }
  ExtensionRecordHeader header{};
  if (!PictureHeaderOf(event.style, &header)) return 0;
  const ObjectRef picture = RebuildRecordPicture(event.style->extension);
  if (picture == -1) return 0;
  const Fixed bottom = event.pen.v + kPictureDrop;
  const FixedRect place{bottom - header.height, event.pen.h, bottom, event.pen.h + header.width};
  const int32_t drawn = Host().DrawObjectInRect(picture, &place);
  Host().DisposeObject(picture);
  return drawn == 0 ? 1 : 0;
}

}  // namespace lm::linkmarks
