#include "slicer_messages.h"

#include <iterator>

#include "exportkit/message_text.h"
#include "slicer_ids.h"

namespace lm::webcutter {
namespace {

constexpr exportkit::MessageRecord kSlicerMessages[] = {
    {kMsgSliceLayer, "Slice Layer"},
    {kMsgCreatorName, "Slice Creator"},
    {kMsgSelectorName, "Slice Selector"},
    {kMsgSlice, "Slice"},
    {kMsgDocumentPlaceholder, "[document]"},
    {kMsgPagePlaceholder, "[page]"},
    {kMsgCreatorTip, "Creates a Rectangular Slice"},
    {kMsgSelectorTip, "Selects/Modifies Slices"},
    {kMsgCreatorStatus, "Draw a Rectangle to Create New Slice"},
    {kMsgSelectorStatus, "Specify an Area to Select Slices"},
    {kMsgDeleteSlices, "Delete Slices"},
    {kMsgDeleteSlice, "Delete Slice"},
    {kMsgUndoPrefix, "Undo: "},
    {kMsgRedoPrefix, "Redo: "},
    {kMsgCreateSlice, "Create Slice"},
    {kMsgModifySlice, "Modify Slice"},
    {kMsgCreateSliceLayer, "Create SLice Layer"},
    {kMsgMasterLayerRefused,
     "Cannot create a new Slice Layer on the Master page because a Slice Layer already exists in another page!"},
    {kMsgSliceNameLabel, "Slice name:"},
};

}  // namespace

void InstallSlicerMessages() { exportkit::SetModuleMessages(kSlicerMessages, std::size(kSlicerMessages)); }

const char* SlicerText(uint32_t id) {
  const char* text = exportkit::LookUpMessage(id);
  return text != nullptr ? text : "";
}

}  // namespace lm::webcutter
