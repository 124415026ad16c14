// The Define Properties dialog: a working property list shown one row per
// property (label, type, format, value, prompt); New, Delete, and the fields
// of the chosen row, each committed into the list as it is edited, with the
// sample output of the chosen property. OK or Cancel only tells the caller
// whether to use the list.
#pragma once

#include <cstdint>

#include "property_list.h"
#include "sdk/procs/ui_types.h"

namespace lm::userfields {

inline constexpr int16_t kDefineDialog = 200;
inline constexpr int32_t kDefineStateId = 101;

enum DefineItem : int32_t {
  kPropertiesTitle = 210,
  kPropertyRows = 220,
  kLabelTitle = 230,
  kLabelField = 240,
  kTypeTitle = 250,
  kTypePopup = 260,
  kFormatTitle = 270,
  kFormatField = 280,
  kValueTitle = 290,
  kValueField = 300,
  kPromptTitle = 310,
  kPromptField = 320,
  kNewButton = 330,
  kDeleteButton = 340,
  kNumberFormatPopup = 350,
  kValuePopup = 360,
  kSampleTitle = 370,
  kSampleText = 380,
  kCurrencyFormatPopup = 400,
  kDateFormatPopup = 410,
};

struct DefineDialogData {
  PropertyList* list;  // edited in place
  ObjectRef object;    // the object values are checked for
  int32_t row;         // the row (from 1) chosen at opening; 0 none
};

int32_t DefinePropertiesProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra);
// Runs the dialog; `ok` receives whether it ended with OK.
int32_t RunDefinePropertiesDialog(DefineDialogData* data, bool* ok);

}  // namespace lm::userfields
