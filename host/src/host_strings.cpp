// The texts of the host's string ids that modules load through the fallback.
#include "host/strings.h"

namespace lm::host {
namespace {

constexpr StringResource kHostStrings[] = {
    {8386, "This step cannot run here."},
    {8387, "Continue"},
    {8388, "Stop"},
    {8419, "The command cannot be carried out now."},
    {8420, "The recorded settings could not be read; the defaults are used."},
    {10001, "Yes"},
    {10002, "No"},
    {10003, "Cancel"},
    {10004, "OK"},
    {18002, "OK"},
    {18003, "Cancel"},
    {18007, "No"},
    {18008, "Yes"},
};

}  // namespace

const ModuleResources kHostResources = {
    .name = "Lumaro",
    .toolList = {},
    .requiredHostVersion = {},
    .strings = ResourceList(kHostStrings),
    .blobs = {},
};

}  // namespace lm::host
