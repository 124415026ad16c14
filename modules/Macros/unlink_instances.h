// Unlinking: a linked instance turned into plain objects of its macro's
// picture, in the instance's place, as one undo step.
#pragma once

#include "sdk/sdk.h"

namespace lm::macros {

// The first selected object, when it is an instance, becomes the objects of
// its macro's picture where the instance drew them, selected. 1 when done or
// when there was nothing to unlink; 0 when the picture could not be made
// into objects or the undo step not kept (the instance then stays).
uint32_t UnlinkSelectedMacroObject();
// Gives `copy` (the picture's objects) the place the instance draws its
// picture in, and the instance's transformation.
void FitCopyToMacroObject(ObjectRef instance, ObjectRef copy);
// Each instance of the list becomes plain objects in its place, without
// undo; the number replaced.
int32_t ReplaceWithCopies(ObjectList* instances);
// Every instance of every document macro unlinked, without undo.
void UnlinkAllMacroObjects();
// The macro's instances unlinked and the macro taken out of the document's
// set, without undo (before another set takes its place).
void ReleaseDocumentMacro(const MacroEntry& entry);
// Every macro of the document's list released; 0.
int32_t ReleaseAllDocumentMacros();
// Every document and application macro places plain objects from now on.
void SetUnlinkOnCreateForAll();
// Each curve text of `copy` (the picture's objects, placed) laid out again
// along its path by the text module, which binds it to its path first when
// the picture carried no binding.
void ReattachCurveTexts(ObjectRef copy);
// True when the object is a linked instance of this module.
bool IsMacroObject(ObjectRef object);

}  // namespace lm::macros
