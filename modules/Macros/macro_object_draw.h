// Drawing a linked instance: its macro's current picture, scaled into the
// instance's bounds, so that every instance follows its macro.
#pragma once

#include "sdk/object_resources.h"
#include "sdk/sdk.h"

namespace lm::macros {

struct MacroObjectData;

// The instance's data as the host keeps it; false when the object holds
// less than a whole record.
bool ReadInstanceData(ObjectRef object, MacroObjectData* data);

// Draws the instance through the current port; nothing when the document
// lacks its macro or the picture does not play.
void DrawMacroObject(ObjectRef object);
// The instance's bounds `bounds` stand for the macro's `pictureFrame`; the
// picture's own frame may differ from it. `bounds` becomes the rectangle the
// picture is drawn into.
void FitPictureToFrame(const void* picture, const FixedRect& pictureFrame, FixedRect* bounds);
// The port's picture hook while a macro's picture is measured: every
// picture plays.
int16_t PlayEveryPicture();
// Plays `picture` into `destination` with the draw option, refusing a macro
// already being drawn further up (a picture that shows itself).
int32_t DrawMacroPicture(const MacroEntry& entry, const void* picture, const FixedRect& destination, int16_t option);

// The colours and fonts output needs for the instance are those of its
// macro's picture: the host's picture procedure lists them. 1 when it
// refused none.
int32_t ListInstancePicture(const ObjectResourcesRecord& request);

}  // namespace lm::macros
