// The Speller's dispatcher: start-up and shutdown, the menu, and the messages
// the host sends while the dictionaries are open.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "added_words_dialog.h"
#include "auto_correct.h"
#include "auto_correct_dialog.h"
#include "dictionary_files.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/text_exchange.h"
#include "sdk/text_records.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "spell_session.h"
#include "speller_ids.h"
#include "speller_state.h"
#include "speller_suite.h"
#include "suggestion_menu.h"

namespace lm::speller {
namespace {

constexpr uint32_t kFlagUnopened = 0x40000;
constexpr uint32_t kFlagsCleared = 0x1 | 0x20000;

void Start() {
  if (MenuHandle menu = Host().LoadMenuResource(ModuleInstance, kSpellerMenu, kSpellerCode)) {
    if (!Host().AddToHostMenu(kHostMenuForSpeller, menu)) Host().DisposeMenu(menu);
  }
  if (!dictionariesOpen) {
    SetPreloadWordData(true);
    Engine().SetAlertProc(&ShowSpellerAlert);
    int16_t result = OpenDictionaries(0, 0, 1, 1);
    // No saved settings and nobody asked: now the user is asked.
    if (result == -10) result = OpenDictionaries(1, 0, 0, 1);
    if (result < 0) {
      ShowSpellerAlert(
          "Could not open the dictionary, You might have chosen the wrong dictionary; the file might be corrupt; or "
          "you might be out of memory.");
    }
    dictionariesOpen = result == 0;
  }
  if (ToolRecord* record = Host().GetToolRecord(SpellerToolId())) {
    if (!dictionariesOpen) {
      record->flags = (record->flags | kFlagUnopened) & ~kFlagsCleared;
    } else {
      record->flags &= ~kFlagUnopened;
    }
  }
  MakeContinueSlot();
  if (SpellerToolData* data = ToolData()) data->suitePublished = 0;
  if (dictionariesOpen) PublishSpellerSuite();
}

void Quit() {
  FreeCheckList();
  if (dictionariesOpen) {
    CloseDictionaries(1, 0);
    dictionariesOpen = false;
  }
  FreeDictionarySettings();
  DisposeAutoCorrectList();
  ForgetSpellerPrefBlocks();
}

void MenuCommand(int32_t command) {
  // The corrections need no dictionary.
  if (command == kCommandAutoCorrect) {
    RunAutoCorrectDialog();
    return;
  }
  if (!dictionariesOpen) return;
  switch (command) {
    case kCommandCheckDocument: CheckDocument(); break;
    case kCommandCheckSelection: CheckSelection(); break;
    case kCommandContinue: ContinueCheck(); break;
    case kCommandShowAdded: RunUserWordsDialog(); break;
    default: break;
  }
}

void MenuEnable(MenuHandle item, int32_t command) {
  const auto enable = [item](bool on) {
    if (on) {
      Host().SetMenuItemEnabled(item, 1);
    } else {
      Host().DisableMenuItem(item);
    }
  };
  if (Host().HasActiveDocument() == 0) {
    Host().DisableMenuItem(item);
    return;
  }
  switch (command) {
    case kCommandCheckDocument:
    case kCommandShowAdded: enable(dictionariesOpen); break;
    case kCommandCheckSelection: enable(dictionariesOpen && SelectionCheckable()); break;
    case kCommandContinue: {
      const ContinueRecord* record = GetContinueRecord();
      enable(dictionariesOpen && record != nullptr && record->list != nullptr);
      break;
    }
    case kCommandAutoCorrect: enable(true); break;
    default: break;
  }
}

void MenuHelp(int16_t command) {
  const char* text = nullptr;
  switch (command) {
    case kCommandSuggest: text = "Suggest spelling."; break;
    case kCommandCheckDocument: text = "Spell check entire document."; break;
    case kCommandCheckSelection: text = "Spell check current selection."; break;
    case kCommandContinue: text = "Continue spell check."; break;
    case kCommandShowAdded: text = "Show list of user added words."; break;
    case kCommandAutoCorrect: text = "Set automatic correction options."; break;
    default: return;
  }
  Host().SetStatusText(text, 1, 1);
}

// The command's first two bytes name the help text.
void MenuHelpOf(const MenuCommandRecord& record) {
  int16_t value = 0;
  std::memcpy(&value, &record.command, sizeof value);
  MenuHelp(value);
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_QUIT>(&Quit)
        .On<TM_RELEASE>([] {
          if (dictionariesOpen) Engine().UnloadWordData();
        })
        .On<TM_RESTORE_PALETTES>(&CreateAutoCorrectList)
        .On<TM_PREFS_SIZE>(&AutoCorrectStream)
        .On<TM_PREFS_WRITE>(&AutoCorrectStream)
        .On<TM_PREFS_READ>(&AutoCorrectStream)
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) { MenuCommand(record.command); })
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) { MenuEnable(record.item, record.command); })
        .On<TM_MENU_HELP>(&MenuHelpOf)
        .On<TM_WITHDRAW_SUITES>(&WithdrawSpellerSuite)
        .On<TM_RESTORE_SUITES>(&RestoreSpellerSuite)
        .On<TM_TEXT_KEY>([](TextKeyMessage& message, uintptr_t character) {
          if (!dictionariesOpen) return;
          // The second word is the host's pointer to the key typed.
          const auto* key = reinterpret_cast<const TextKeyCharacter*>(character);
          if (key != nullptr) HandleTextKey(message.kind, key->character, &message.result);
        })
        .On<TM_SUGGEST_AT_POINT>(
            [](const WindowPoint& point) -> int32_t { return dictionariesOpen ? ShowSuggestionMenu(point) : 0; });

}  // namespace
}  // namespace lm::speller

int32_t ToolDispatch() { return lm::speller::kMessages.Dispatch(*lm::CurrentToolParams); }
