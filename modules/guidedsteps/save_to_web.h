// The Save to Web wizard: its options record (kept in the wizard's
// preference block and handed to the HTML export), the answers that change
// it, the values it presets, the check before the page of the image series,
// and the export it runs at Finish.
#pragma once

#include <cstdint>
#include <string_view>

#include "sdk/wizard_records.h"
#include "wizard.h"

namespace lm::guidedsteps {

static_assert(sizeof(SaveToWebOptions) == kWebSettingsSize);

SaveToWebOptions DefaultWebOptions();

void ApplyWebAnswer(SaveToWebOptions& options, const WizardAnswer& answer);
bool GetWebPreset(const SaveToWebOptions& options, std::string_view name, int16_t& value, char* text, size_t size);
// False (after telling the user) when the next page is the series page and
// nothing is selected.
bool CanLeaveWebPage(std::string_view nextScript);
void FinishSaveToWeb(SaveToWebOptions& options);

// A series name that can be part of a file name inside the chosen folder:
// not empty, no separator, no "..", no character the file system refuses,
// and short enough for its number and extension.
inline constexpr size_t kLongestSeriesName = 240;
bool IsSafeSeriesName(std::string_view name);

}  // namespace lm::guidedsteps
