// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Text Extensions"},
    {2002, "&URL Tag..."},
    {2004, "The URL Attachment Tool; Assign An Internet Link To An Object"},
    {2005, "http://"},
    {2007, "init the URL Tool"},
    {2038, "Play:"},
    {2039, "Sound Off:"},
    {2040, "Sound On:"},
    {2052, "Undo Set Comment"},
    {2053, "Redo Set Comment"},
    {2054, "Undo Remove Comment"},
    {2055, "Redo Remove Comment"},
    {2058, "Undo Modify Comment"},
    {2059, "Redo Modify Comment"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = "linkmarks",
    .toolList = {lm::FourCC("pceg"), {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = lm::ResourceList(kStrings),
});
