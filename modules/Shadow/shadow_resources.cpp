// The shadow module's resources: its tool-list entry, its texts and the
// dialog's pictures.
#include "palettekit/bitmaps.h"
#include "sdk/module_resources.h"
#include "shadow_dialog.h"

#include "shadow_pictures.inc"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Shadow"},
    {100, "Shadow"},
    {6580, "Grayscale"},
    {6581, "RGB Color"},
    {6582, "CMYK Color"},
    {6590, "pixels/in"},
    {6591, "pixels/cm"},
    {6600, "None"},
    {6601, "Fine"},
    {16001, "Create a shadow..."},
    {16002, "Shadow..."},
    {16003, "Untitled"},
    {16004, "Shadow"},
    {16005, "Shadow does not support one or more of these objects."},
    {16006, "create a shadow object"},
    {16007, "apply a shadow effect"},
    {16008, "apply the shadow effect"},
    {16009, "Undo shadow effect"},
    {16010, "Redo shadow effect"},
    {16011, "The stored shadow step holds numbers that cannot be used."},
};

const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::shadow::ShadowDialogTemplate()), LUMARO_SHADOW_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
