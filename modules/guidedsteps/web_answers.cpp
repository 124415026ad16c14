// The Save to Web wizard's answers and presets.
#include <algorithm>
#include <cstring>

#include "answer_values.h"
#include "item_parser.h"
#include "save_to_web.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {

SaveToWebOptions DefaultWebOptions() {
  SaveToWebOptions options{};
  options.keySize = 21;
  options.byteOrder = 1;
  options.keyKind = 1;
  std::fill(std::begin(options.unset), std::end(options.unset), uint8_t(0xFE));
  options.htmlOption = 0xFE;
  options.compression = 2;
  options.antiAlias = 2;
  options.browser = 1;
  options.unset18[0] = options.unset18[1] = 0xFE;
  options.checkByte = 170;
  return options;
}

void ApplyWebAnswer(SaveToWebOptions& o, const WizardAnswer& answer) {
  const std::string_view name = answer.name;
  const int32_t value = AnswerValue(answer);
  if (SameLetters(name, "saveWhat.txt")) {
    o.whatToSave = value >= 0 && value <= 2 ? uint8_t(value) : 0;
  } else if (SameLetters(name, "seriesName")) {
    const size_t length = std::min(answer.text.size(), sizeof o.seriesName - 1);
    std::memset(o.seriesName, 0, sizeof o.seriesName);
    std::memcpy(o.seriesName, answer.text.data(), length);
  } else if (SameLetters(name, "allor1.txt")) {
    o.allOrOne = uint8_t(value);
  } else if (SameLetters(name, "htmlopt.txt")) {
    if (value >= 0 && value <= 2) o.htmlOption = uint8_t(value + 1);
  } else if (SameLetters(name, "compression")) {
    o.compression = uint8_t(value);
  } else if (SameLetters(name, "antiAlias")) {
    o.antiAlias = uint8_t(value);
  } else if (SameLetters(name, "browser")) {
    o.browser = uint8_t(value);
  }
}

bool GetWebPreset(const SaveToWebOptions& o, std::string_view name, int16_t& value, char* text, size_t size) {
  value = 0;
  if (SameLetters(name, "saveWhat.txt")) {
    value = o.whatToSave <= 2 ? o.whatToSave : 0;
  } else if (SameLetters(name, "allor1.txt")) {
    value = o.allOrOne;
  } else if (SameLetters(name, "seriesName")) {
    if (text != nullptr) {
      const size_t room = size > 0 ? size - 1 : 31;
      const size_t length = std::min(strnlen(o.seriesName, sizeof o.seriesName - 1), room);
      std::memcpy(text, o.seriesName, length);
      text[length] = '\0';
    }
    value = -1;
  } else if (SameLetters(name, "htmlopt.txt")) {
    value = o.htmlOption >= 1 && o.htmlOption <= 3 ? int16_t(o.htmlOption - 1) : 0;
  } else if (SameLetters(name, "compression")) {
    value = o.compression;
  } else if (SameLetters(name, "antiAlias")) {
    value = o.antiAlias;
  } else if (SameLetters(name, "browser")) {
    value = o.browser;
  }
  return true;
}

bool CanLeaveWebPage(std::string_view nextScript) {
  if (!SameLetters(nextScript, "allor1.txt") || Services().selection->GetSelectionCount() != 0) return true;
  Host().ShowAlert(ToolString().FromResource(kStrNoSelection), ToolString("OK"), ToolString(), ToolString());
  return false;
}

bool IsSafeSeriesName(std::string_view name) {
  // Room for the number and the extension in a file name of 255 bytes.
  if (name.empty() || name.size() > kLongestSeriesName || name.find("..") != std::string_view::npos) return false;
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

}  // namespace lm::guidedsteps
