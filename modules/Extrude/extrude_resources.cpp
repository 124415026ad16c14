// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {150, "E&xtrude..."},
    {159, "Extrude..."},
    {205, "Parallel"},
    {206, "Circular"},
    {207, "Sweep"},
    {22001, "Extrude tool creates 3D objects from draw objects"},
    {22002, "Extruded Object"},
    {22003, "apply extrusion"},
    {22005, "there are too many points. Please reduce the number of points"},
    {22006, "there are too many disjoint objects in the composite"},
    {22007, "memory is not available"},
    {22008, "You cannot us the Circular or Sweep methods to extrude text. Please select the Parallel method."},
    {22009, "You cannot circularly extrude a Composite Object. Please switch to Parallel Extrusion."},
    {22010, "You cannot circularly extrude a Group. Please switch to Parallel Extrusion."},
    {22011, "There is an Image. You cannot Extrude an Image."},
    {22012, "Extrusions cannot be applied to this object."},
    {22013, "You cannot circularly extrude this object. Please switch to Parallel Extrusion."},
    {22014, "extrude"},
    {22015, "Undo Extrude"},
    {22016, "Redo Extrude"},
    {22021, "Undo Enter Extrude"},
    {22022, "Redo Enter Extrude"},
    {22023, "Undo Apply Extrude"},
    {22024, "Redo Apply Extrude"},
    {22027, "Unable to extrude linked text. Use the Unlink Tool to unlink text."},
    {22028, "Extruding flow text will loose all undisplayed text. Would you like to continue?"},
    {22029, "Text that begins with a double-byte character was left out of the extrusion."},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
