// The sequencer's resources: its tool-list entry, its texts, the Sequences
// palette (dialog 100), the set and sequence name dialogs and the row
// pictures (made by tests/data/make_row_pictures.py at build time).
#include "name_dialogs.h"
#include "option_dialogs.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sequencer_ids.h"
#include "stop_commands.h"

namespace {

#include "row_pictures.inc"

using namespace lm::sequencer;
using lm::DialogItemKind;
using lm::ItemPlace;

constexpr lm::StringResource kStrings[] = {
    {1, "Sequences Palette"},
    {100, "Sequences Palette"},
    {1213, "Save Sequences Set"},
    {1214, "Save Sequences Set"},
    {1215, "Load Sequences Set"},
    {1216, "Load Sequences Set"},
    {1217, "Sequences..."},
    {1230, "Stop"},
    {1231, "Continue"},
    {1240, "Save changes to Sequence Set: "},
    {1241, "Yes"},
    {1242, "No"},
    {1249, "Display Sequences palette"},
    {1250, "Sequences\\Standard.LMA"},
    {1251, "Set 1"},
    {1252, "Sequence 1"},
    {1253, "The sequence set file's path is too long to be remembered; choose a shorter one."},
    {kStrTitle, "Sequences"},
    {kStrDialogTip, "Show/Hide user interface"},
    {kStrEnableTip, "Enable/Disable Sequence Step"},
    {kStrUndoSequence, "Undo Sequence"},
    {kStrRedoSequence, "Redo Sequence"},
    {1500, "New Sequences Set"},
    {1501, "New Sequence"},
    {1502, "Start Recording"},
    {1503, "Stop Recording"},
    {1504, "Play Sequence"},
    {kStrNewSetName, "New Sequence Set"},
    {kStrNewSequenceName, "New Sequence"},
    {kStrBadSetName, "The name for your set is incorrect. Replace the following characters: "},
    {kStrOk, "Ok"},
    {kStrCancel, "Cancel"},
    {1222, "Ok"},
    {1223, "Play Options"},
    {1224, "FeedBack"},
    {1225, "No FeedBack"},
    {1226, "Refresh After Sequence"},
    {1227, "Pause After Sequence"},
    {1228, "seconds"},
    {1229, "Update Sequence settings"},
    {kStrInfoTitle, "Info"},
    {1237, "Save"},
    {kStrDeleteQuestion, "Are you sure want to delete the selection?"},
    {kStrClearAllQuestion, "Are you sure you want to remove all sequences?"},
    {kStrRecordingOnQuestion, "Recording mode is on. Stop recording now?"},
    {kStrMenuPlayOptions, "Play Options..."},
    {kStrMenuInsertStop, "Insert Stop..."},
    {kStrMenuInfo, "Info"},
    {kStrMenuDuplicate, "Duplicate"},
    {kStrMenuClearAll, "Clear All..."},
    {kStrMenuSave, "Save Sequences Set..."},
    {kStrMenuLoad, "Load Sequences Set..."},
    {kStrMenuButtonMode, "Button Mode"},
    {kStrMenuTreeView, "Tree View"},
};

constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kDrawnList, kListItem, ItemPlace(2, 25, 216, 124)},
    {DialogItemKind::kUserDrawn, kPlayOptionsItem, ItemPlace(186, 2, 22, 22)},
    {DialogItemKind::kUserDrawn, kUserOptionsItem, ItemPlace(170, 2, 22, 22)},
    {DialogItemKind::kUserDrawn, kNewSetButton, ItemPlace(5, 158, 23, 22), "-+1500"},
    {DialogItemKind::kUserDrawn, kNewSequenceButton, ItemPlace(28, 158, 23, 22), "-+1501"},
    {DialogItemKind::kUserDrawn, kRecordButton, ItemPlace(51, 158, 23, 22), "-+1502"},
    {DialogItemKind::kUserDrawn, kStopButton, ItemPlace(74, 158, 23, 22), "-+1503"},
    {DialogItemKind::kUserDrawn, kPlayButton, ItemPlace(97, 158, 23, 22), "-+1504"},
    {DialogItemKind::kUserDrawn, kTrashButton, ItemPlace(172, 157, 23, 22), "-+1505"},
    {DialogItemKind::kPopup, kMenuItem, ItemPlace(199, 156, 16, 18)},
};

constexpr lm::DialogItemTemplate kSetNameItems[] = {
    {DialogItemKind::kText, kNameLabel, ItemPlace(5, 5, 110, 18), "Name:"},
    {DialogItemKind::kEdit, kNameField, ItemPlace(108, 5, 200, 18)},
    {DialogItemKind::kButton, 2, ItemPlace(204, 47, 50, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(258, 47, 50, 18), "Ok"},
};

constexpr lm::DialogItemTemplate kSequenceNameItems[] = {
    {DialogItemKind::kText, kNameLabel, ItemPlace(5, 5, 110, 18), "Name:"},
    {DialogItemKind::kEdit, kNameField, ItemPlace(108, 5, 200, 18)},
    {DialogItemKind::kText, kSetLabel, ItemPlace(5, 31, 110, 18), "Sequence Set:"},
    {DialogItemKind::kPopup, kSetPopup, ItemPlace(108, 31, 200, 18)},
    {DialogItemKind::kButton, 2, ItemPlace(204, 67, 50, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(258, 67, 50, 18), "Ok"},
};

constexpr lm::DialogItemTemplate kInsertStopItems[] = {
    {DialogItemKind::kEdit, kStopMessageField, ItemPlace(5, 5, 290, 80)},
    {DialogItemKind::kCheckBox, kStopContinueBox, ItemPlace(5, 89, 290, 16), " With Continue"},
    {DialogItemKind::kButton, 2, ItemPlace(191, 97, 50, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(245, 97, 50, 18), "Ok"},
};

constexpr lm::DialogItemTemplate kPlayOptionsItems[] = {
    {DialogItemKind::kGroupBox, kFeedbackGroup, ItemPlace(5, 5, 170, 100), "FeedBack"},
    {DialogItemKind::kRadio, kNoFeedbackRadio, ItemPlace(9, 21, 162, 16), "No FeedBack"},
    {DialogItemKind::kRadio, kRefreshRadio, ItemPlace(9, 41, 170, 16), "Refresh After Sequence"},
    {DialogItemKind::kRadio, kPauseRadio, ItemPlace(9, 61, 170, 16), "Pause After Sequence"},
    {DialogItemKind::kEdit, kSecondsField, ItemPlace(25, 81, 50, 18)},
    {DialogItemKind::kText, kSecondsLabel, ItemPlace(78, 81, 243, 16), "seconds"},
    {DialogItemKind::kCheckBox, kUpdateSettingsBox, ItemPlace(5, 109, 170, 16), "Update Sequence settings"},
    {DialogItemKind::kButton, 2, ItemPlace(71, 137, 50, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(125, 137, 50, 18), "Ok"},
};

constexpr lm::DialogItemTemplate kInfoItems[] = {
    {DialogItemKind::kEdit, kInfoField, ItemPlace(5, 5, 290, 80)},
    {DialogItemKind::kButton, 2, ItemPlace(191, 97, 50, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(245, 97, 50, 18), "Save"},
};

constexpr lm::DialogTemplate kPalette = {
    kPaletteDialog, "Sequences", kMinimumWidth, kMinimumHeight, lm::ResourceList(kPaletteItems), 0, 0};
constexpr lm::DialogTemplate kSetName = {kSetNameDialog, "Sequence Set Options", 313, 70,
                                         lm::ResourceList(kSetNameItems)};
constexpr lm::DialogTemplate kSequenceName = {kSequenceNameDialog, "User Sequence Options", 313, 90,
                                              lm::ResourceList(kSequenceNameItems)};

constexpr lm::DialogTemplate kInsertStop = {kInsertStopDialog, "Insert Stop", 300, 120,
                                            lm::ResourceList(kInsertStopItems)};
constexpr lm::DialogTemplate kPlayOptions = {kPlayOptionsDialog, "Play Options", 180, 160,
                                             lm::ResourceList(kPlayOptionsItems)};
constexpr lm::DialogTemplate kInfo = {kInfoDialog, "Info", 300, 120, lm::ResourceList(kInfoItems)};

const lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPalette),     lm::DialogBlob(kSetName), lm::DialogBlob(kSequenceName), lm::DialogBlob(kInsertStop),
    lm::DialogBlob(kPlayOptions), lm::DialogBlob(kInfo),    SEQUENCE_ROW_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
