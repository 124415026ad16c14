#include "palette_rows.h"

#include "palette_window.h"

#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/property_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

// One palette per module: the error row is the module's.
int32_t gErrorRow = -1;

SelectionService& RowSelection() { return *ModuleHostGlobals->hostServices->selection; }

}  // namespace

int32_t BuildCommonList(PropertyList* out) {
  const int32_t count = RowSelection().GetSelectionCount();
  if (count <= 0) return kResultOk;
  PropertyList first;
  int32_t status = first.LoadFromObject(RowSelection().GetSelectedObject(1));
  if (status != kResultOk) return status;
  for (uint32_t shown = 0; shown < first.ShownCount(); ++shown) {
    const PropertyRecord* record = nullptr;
    uint32_t position = 0;
    if (first.GetShown(shown, &record, &position) != kResultOk) continue;
    bool shared = true;
    for (int32_t i = 2; i <= count && shared; ++i) {
      PropertyList other;
      if (other.LoadFromObject(RowSelection().GetSelectedObject(i)) != kResultOk) break;
      shared = other.FindMatching(*record, nullptr, nullptr);
    }
    if (shared) status = out->AddCopy(*record);
  }
  return status;
}

PaletteShowState ComputePaletteState() {
  if (RowSelection().GetSelectionCount() <= 0) return kNothingSelected;
  PropertyList common;
  return BuildCommonList(&common) == kResultOk && common.Count() > 0 ? kPropertiesListed : kNothingShared;
}

int32_t BuildRowTexts(std::vector<LabelValue>* rows) {
  rows->clear();
  PropertyList common;
  const int32_t status = BuildCommonList(&common);
  PropertyService& service = *ModuleHostGlobals->hostServices->properties;
  // The value shown is the one the property's owner gives for the first
  // selected object, whose list holds every shared record.
  const ObjectRef object = RowSelection().GetSelectionCount() > 0 ? RowSelection().GetSelectedObject(1) : kNoObject;
  PropertyList first;
  if (object != kNoObject) first.LoadFromObject(object);
  for (uint32_t k = 0; k < common.ShownCount(); ++k) {
    const PropertyRecord* record = nullptr;
    uint32_t position = 0;
    if (common.GetShown(k, &record, &position) != kResultOk) continue;
    LabelValue row{record->fields.label, record->fields.value};
    if (uint32_t own = 0; first.FindMatching(*record, &own, nullptr)) {
      std::vector<char> buffer(propertykit::kMaxStoredText + 1);
      PropertyText text{buffer.data(), uint32_t(buffer.size())};
      if (service.GetPropertyValueText(object, own, &text) == kResultOk) row.value = buffer.data();
    }
    if (gErrorRow == int32_t(k)) {
      row.value = ToolString().FromResource(int32_t(service.GetValueError())).Text();
      gErrorRow = -1;
      service.SetValueError(kErrDeclined);
    }
    rows->push_back(std::move(row));
  }
  return status;
}

void MarkErrorRow(int32_t row) { gErrorRow = row; }

void RefuseValue(int32_t row) {
  Host().MessageBeep(0);
  MarkErrorRow(row);
  if (DialogWindow* palette = PaletteWindow()) Host().InvalidateDialogItem(palette, kPaletteListItem);
}
int32_t ErrorRow() { return gErrorRow; }

std::vector<std::string> HintLines(const std::string& text, bool narrow) {
  if (!narrow) return {text};
  size_t split = text.find(' ', text.size() / 2);
  if (split == std::string::npos) split = text.size();
  std::vector<std::string> lines{text.substr(0, split)};
  if (split + 1 < text.size()) lines.push_back(text.substr(split + 1));
  return lines;
}

}  // namespace lm::userfields
