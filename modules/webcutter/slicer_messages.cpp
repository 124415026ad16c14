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
    {kMsgCurrentText, "[current]"},
    {kMsgDefaultName, "[default]"},
    {kMsgSaveHtmlPrompt, "Save as HTML File"},
    {kMsgChooseFolderTitle, "Select Output Folder"},
    {kMsgNoNameQuestion,
     "You did not assign a name!\nIf you leave the dialog now,\nthe current name will be used.\n\nDo you want to "
     "return back to the dialog?"},
    {kMsgSameNameQuestion,
     "You have assigned the same name to more slices.\nYou should use one of the formating flags (# or &).\n\nDo "
     "you want to return back to the dialog?"},
    {kMsgExportFailed, "Some slices could not be exported: %s"},
    {kMsgFolderTooLong, "The path of the chosen folder is too long: %s"},
    {kMsgExporting, "Exporting..."},
    {kMsgTableTitle, "Table of slices"},
    {kMsgSelectorResize, "Resize the Selected Slice"},
    {kMsgSelectorClickToSelect, "Click the Slice to Select it"},
    {kMsgSelectorClickToCancel, "Click to Cancel Selection"},
    {kMsgSelectorClickToAdd, "Click to Add to the Selection"},
    {kMsgSelectorAreaToAdd, "Specify an Area to Add Slices to the Selection"},
    {kMsgSelectorClickToRemove, "Click to Remove from the Selection"},
    {kMsgSelectorCopyOne, "Drag to Copy the Selected Slice"},
    {kMsgSelectorMoveOne, "Drag to Move the Selected Slice"},
    {kMsgSelectorCopyAll, "Drag to Copy All Selected Slices"},
    {kMsgSelectorMoveAll, "Drag to Move All Selected Slices"},
    {kMsgCopySlice, "Copy Slice"},
    {kMsgCopySlices, "Copy Slices"},
    {kMsgMoveSlice, "Move Slice"},
    {kMsgMoveSlices, "Move Slices"},
    {kMsgResizeSlice, "Resize Slice"},
    {kMsgMoveFailed, "The slices could not be moved; they are as they were."},
    {kMsgCopyFailed, "The slices could not be copied; nothing was added."},
    {kMsgOk, "OK"},
    {kMsgPasteFailed, "The slices could not be pasted; nothing was added."},
    // dialog titles and control texts
    {0x44001, "Slicer Export Options"},
    {0x44002, "Slice Properties"},
    {0x44003, "Slicer Preferences"},
    {0x44004, "Slice divider"},
    {0x44005, "Replace existing images"},
    {0x44006, "Force default image options "},
    {0x44008, "Change slice's index to:"},
    {0x4400B, "Alt. text:"},
    {0x4400C, "Image title:"},
    {0x4400E, "Setting mode:"},
    {0x4400F, "Default"},
    {0x44013, "Name template:"},
    {0x44015, "Horizontally:"},
    {0x44016, "Vertically:"},
    {0x44017, "HTML Export options "},
    {0x44019, "Render empty slices"},
    {0x4401A, "Use spacing gif's:"},
    {0x4401B, "Images to subfolder:"},
    {0x4401C, "Text encoding:"},
    {0x44020, "Split preference:"},
    {0x40814, "..."},
    {0x45007, "Default image options"},
    {0x45009, "Naming"},
    {0x4500D, "Image options"},
    {0x45014, "Number of pieces"},
    // the framework's shared controls and list entries
    {0x6009, "Default"},
    {0x6101, "Save these settings as default"},
    {0x6103, "JPEG quality:"},
    {0x6104, "Best"},
    {0x6105, "Fine"},
    {0x6106, "Good"},
    {0x6107, "Draft"},
    {0x6108, "Anti-aliasing:"},
    {0x6109, "Finest"},
    {0x610A, "Fine"},
    {0x610B, "Medium"},
    {0x610C, "Coarse"},
    {0x610D, "None"},
    {0x610E, "Image format:"},
    {0x610F, "Automatic"},
    {0x6110, "JPEG"},
    {0x6111, "GIF"},
    {0x7100, "General options"},
};

}  // namespace

void InstallSlicerMessages() { exportkit::SetModuleMessages(kSlicerMessages, std::size(kSlicerMessages)); }

const char* SlicerText(uint32_t id) {
  const char* text = exportkit::LookUpMessage(id);
  return text != nullptr ? text : "";
}

}  // namespace lm::webcutter
