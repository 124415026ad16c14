// The Speller's resources: its tool-list entry, texts, the "Spell &Checker"
// menu and the "Spelling Checker" dialog.
#include "added_words_dialog.h"
#include "auto_correct_dialog.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"
#include "spell_session.h"
#include "speller_ids.h"

namespace {

using Kind = lm::DialogItemKind;
namespace ids = lm::speller;

constexpr lm::StringResource kStrings[] = {
    {1, "Speller"},
    {5003, "QZX1"},
    {5004, "Select a Spell Checking Dictionary"},
    {5005, "CONF"},
    {5006, "Select your User Dictionary"},
    {5017, "Choose suggested spelling"},
    {16502, "Spelling Checker"},
    {16505, "\\lumaro.dic"},
    {16506, "\\words.dic"},
    {16362, "User Added Words"},
    {16507, "User"},
    {16516, "Auto Correct"},
    {16509, "\\*.dic"},
};

constexpr lm::MenuItemTemplate kMenuItems[] = {
    {ids::kCommandCheckDocument, "Spell Check &Document..."},
    {ids::kCommandCheckSelection, "Spell Check &Selection..."},
    {ids::kCommandContinue, "&Continue Spell Check"},
    {ids::kCommandShowAdded, "S&how Added Words..."},
    {ids::kCommandAutoCorrect, "&Auto Correct..."},
};
constexpr lm::MenuTemplate kMenu = {ids::kSpellerMenu, "Spell &Checker", lm::ResourceList(kMenuItems)};

constexpr lm::DialogItemTemplate kSpellItems[] = {
    {Kind::kText, ids::kItemContext, {10, 10, 40, 300}, ""},
    {Kind::kCombo, ids::kItemWord, {50, 10, 70, 200}, "-+5017"},
    {Kind::kButton, ids::kItemReplace, {10, 310, 30, 390}, "Replace"},
    {Kind::kButton, ids::kItemAdd, {35, 310, 55, 390}, "Add"},
    {Kind::kButton, ids::kItemIgnore, {60, 310, 80, 390}, "Ignore"},
    {Kind::kButton, ids::kItemSkip, {85, 310, 105, 390}, "Skip"},
    {Kind::kButton, 2, {110, 310, 130, 390}, "Cancel"},
};
// A dialog the user does not answer is cancelled: nothing is replaced.
constexpr lm::DialogTemplate kSpellDialog = {
    ids::kSpellDialog, "Spelling Checker", 400, 140, lm::ResourceList(kSpellItems), 2, 2};

constexpr lm::DialogItemTemplate kAddedWordsItems[] = {
    {Kind::kText, -1, {10, 10, 26, 200}, "User Added Words"},
    {Kind::kDrawnList, ids::kItemWordList, {30, 10, 190, 200}, ""},
    {Kind::kEdit, ids::kItemWordField, {200, 10, 220, 200}, ""},
    {Kind::kButton, ids::kItemAddWord, {30, 210, 50, 290}, "Add"},
    {Kind::kButton, ids::kItemDeleteWord, {55, 210, 75, 290}, "Delete"},
    {Kind::kButton, 1, {200, 210, 220, 290}, "Done"},
};
// Every change is made at once, so a dialog nobody answers is just closed.
constexpr lm::DialogTemplate kAddedWordsDialog = {
    ids::kAddedWordsDialog, "User Added Words", 300, 230, lm::ResourceList(kAddedWordsItems), 1, 1};

constexpr lm::DialogItemTemplate kAutoCorrectItems[] = {
    {Kind::kCheckBox, ids::kItemFirstSwitch, {10, 10, 26, 330}, "Correct TWo INitial CApitals"},
    {Kind::kCheckBox, ids::kItemFirstSwitch + 1, {30, 10, 46, 330}, "Capitalize first letter of sentences"},
    {Kind::kCheckBox, ids::kItemFirstSwitch + 2, {50, 10, 66, 330}, "Capitalize names of days"},
    {Kind::kCheckBox, ids::kItemFirstSwitch + 3, {70, 10, 86, 330}, "Correct accidental usage of cAPS LOCK key"},
    {Kind::kCheckBox, ids::kItemFirstSwitch + 4, {90, 10, 106, 330}, "Replace text as you type"},
    {Kind::kText, -1, {115, 10, 131, 70}, "Replace:"},
    {Kind::kEdit, ids::kItemReplaceWord, {115, 75, 131, 160}, ""},
    {Kind::kText, -1, {115, 170, 131, 210}, "With:"},
    {Kind::kEdit, ids::kItemReplaceWith, {115, 215, 131, 330}, ""},
    {Kind::kDrawnList, ids::kItemPairList, {140, 10, 260, 250}, ""},
    {Kind::kButton, ids::kItemAddPair, {140, 260, 160, 330}, "Add"},
    {Kind::kButton, ids::kItemDeletePair, {165, 260, 185, 330}, "Delete"},
    {Kind::kButton, 1, {240, 260, 260, 330}, "OK"},
};
constexpr lm::DialogTemplate kAutoCorrectDialog = {
    ids::kAutoCorrectDialog, "Auto Correct", 340, 270, lm::ResourceList(kAutoCorrectItems), 1, 1};

constexpr lm::BlobResource kBlobs[] = {lm::MenuBlob(kMenu), lm::DialogBlob(kSpellDialog),
                                       lm::DialogBlob(kAddedWordsDialog), lm::DialogBlob(kAutoCorrectDialog)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
