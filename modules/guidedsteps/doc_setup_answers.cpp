// The Document Setup wizard's answers and presets: which answer changes
// which setting, and how a setting is shown again on the next run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "answer_values.h"
#include "doc_setup.h"
#include "item_parser.h"

namespace lm::guidedsteps {
namespace {

struct PageSize {
  double width;
  double height;
};
constexpr PageSize kStandardSizes[] = {
    {612, 792}, {612, 1008}, {842, 1191}, {595, 842},   {420, 595}, {1032, 1460}, {729, 1032}, {516, 729}, {640, 480},
    {800, 600}, {832, 624},  {1024, 768}, {1280, 1024}, {468, 60},  {125, 125},   {120, 60},   {88, 31},
};

// The answer scripts that choose where the page size comes from.
constexpr const char* kPageSourceScripts[] = {"DocSetpB.txt", "DocSetpH.txt", "DocSetpN.txt", "DocSetpU.txt"};
constexpr int32_t kPageSources[] = {2, 1, 4};
constexpr const char* kCustomPageScripts[] = {"DocSetpD.txt", "DocSetpJ.txt", "DocSetpP.txt"};
constexpr int32_t kKinds[] = {1, 2, 5, 3};

bool Is(std::string_view name, std::string_view known) { return SameLetters(name, known); }
template <size_t N>
bool IsOneOf(std::string_view name, const char* const (&known)[N]) {
  for (const char* one : known)
    if (Is(name, one)) return true;
  return false;
}

// A number typed in a field: taken only when it is a finite number above 0
// and below the largest page the host can hold.
bool TakePositive(const WizardAnswer& answer, double& field) {
  const std::optional<double> number = PositiveNumber(answer);
  if (number) field = *number;
  return number.has_value();
}

void CopyText(char* field, size_t fieldSize, const std::string& text) {
  const size_t length = std::min(text.size(), fieldSize - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, fieldSize - length);
}

struct NumberField {
  const char* name;
  double DocumentSetupSettings::*field;
};
constexpr NumberField kNumberFields[] = {
    {"scale", &DocumentSetupSettings::drawingScale},    {"snapgap", &DocumentSetupSettings::snapGap},
    {"marginsize", &DocumentSetupSettings::marginSize}, {"space", &DocumentSetupSettings::columnSpace},
    {"customPageWidth", &DocumentSetupSettings::width}, {"customPageHeight", &DocumentSetupSettings::height},
};

struct WordField {
  const char* name;
  int16_t DocumentSetupSettings::*field;
};
constexpr WordField kWordFields[] = {
    {"measurements", &DocumentSetupSettings::measurements},
    {"snapunits", &DocumentSetupSettings::snapUnits},
    {"units", &DocumentSetupSettings::pageUnits},
    {"marginunits", &DocumentSetupSettings::marginUnits},
    {"spaceunits", &DocumentSetupSettings::columnSpaceUnits},
};

struct CountField {
  const char* name;
  int16_t DocumentSetupSettings::*field;
};
constexpr CountField kCountFields[] = {
    {"nbpages", &DocumentSetupSettings::pageCount},
    {"nbcol", &DocumentSetupSettings::columnCount},
    {"nbslides", &DocumentSetupSettings::slideCount},
    {"nblayers", &DocumentSetupSettings::layerCount},
};

int16_t Clamp16(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

}  // namespace

DocumentSetupSettings DefaultDocumentSetup() {
  DocumentSetupSettings settings{};
  settings.headerFooter.footerFontSize = 1;
  settings.headerFooter.headerFontSize = 1;
  return settings;
}

double UnitFactor(int32_t unit) {
  switch (unit) {
    case 1: return 72;
    case 2: return 864;
    case 3: return 28.34645669;
    case 4: return 2.834645669;
    case 5: return 12;
    default: return 1;
  }
}

bool StandardPageSize(int32_t value, double& width, double& height) {
  if (value < 1 || value > int32_t(std::size(kStandardSizes))) return false;
  width = kStandardSizes[value - 1].width;
  height = kStandardSizes[value - 1].height;
  return true;
}

void ApplyDocSetupAnswer(DocumentSetupSettings& s, const WizardAnswer& answer) {
  const std::string_view name = answer.name;
  const int32_t value = AnswerValue(answer);
  if (Is(name, "Startpag.txt")) {
    if (value < 0 || value > 3) return;
    // The answers are applied again as each page is left: the size of a
    // kind is taken only when the kind changes, so that a size chosen on a
    // later page, and preset from the last run, stays.
    if (s.kind == kKinds[value]) return;
    s.kind = kKinds[value];
    const bool screen = s.kind == 3 || s.kind == 5;
    s.width = screen ? 640 : 612;
    s.height = screen ? 480 : 792;
    return;
  }
  if (IsOneOf(name, kPageSourceScripts)) {
    if (value >= 0 && value < 3) s.pageSource = kPageSources[value];
    return;
  }
  if (Is(name, "pageSize")) {
    if (s.pageSource == 1 && StandardPageSize(value, s.width, s.height)) s.pageUnits = 6;
    return;
  }
  for (const NumberField& number : kNumberFields) {
    if (!Is(name, number.name)) continue;
    const bool custom = number.field == &DocumentSetupSettings::width || number.field == &DocumentSetupSettings::height;
    if (!custom || s.pageSource == 4) TakePositive(answer, s.*number.field);
    return;
  }
  for (const WordField& word : kWordFields) {
    if (Is(name, word.name)) {
      s.*word.field = Clamp16(value);
      return;
    }
  }
  if (Is(name, "transitionStyle")) {
    s.transitionStyle = Clamp16(value);
  } else if (Is(name, "DocSetpG.txt")) {
    s.snapOn = value == 0 ? 1 : 0;
  } else if (Is(name, "pubPages")) {
    s.facingPages = value != 0 ? 2 : 0;
  } else if (Is(name, "nbpages")) {
    s.pageCount = std::max<int16_t>(1, Clamp16(value));
  } else if (Is(name, "nbcol")) {
    s.columnCount = std::max<int16_t>(0, Clamp16(value));
  } else if (Is(name, "nbslides") || Is(name, "nblayers")) {
    if (value > 0) (Is(name, "nbslides") ? s.slideCount : s.layerCount) = Clamp16(value);
  } else if (Is(name, "headertext")) {
    CopyText(s.headerFooter.headerText, sizeof s.headerFooter.headerText, answer.text);
  } else if (Is(name, "footertext")) {
    CopyText(s.headerFooter.footerText, sizeof s.headerFooter.footerText, answer.text);
  } else if (Is(name, "headerpos")) {
    s.headerFooter.headerPosition = value;
  } else if (Is(name, "footerpos")) {
    s.headerFooter.footerPosition = value;
  } else if (Is(name, "headerfontname")) {
    s.headerFont = value;
  } else if (Is(name, "footerfontname")) {
    s.footerFont = value;
  } else if (Is(name, "headerfontsize")) {
    s.headerFooter.headerFontSize = value;
  } else if (Is(name, "footerfontsize")) {
    s.headerFooter.footerFontSize = value;
  } else if (Is(name, "headerNopage")) {
    s.headerFooter.headerPageNumber = value == 0 ? 1 : 0;
  } else if (Is(name, "footerNopage")) {
    s.headerFooter.footerPageNumber = value == 0 ? 1 : 0;
  } else if (Is(name, "DocSetpS.txt")) {
    s.transitionsOn = uint8_t(value);
  } else if (IsOneOf(name, kCustomPageScripts)) {
    s.customPageOption = uint8_t(value);
  } else if (Is(name, "DocSetpE.txt")) {
    s.drawingScaleOn = uint8_t(value);
  }
}

bool GetDocSetupPreset(const DocumentSetupSettings& s, std::string_view name, int16_t& value, char* text, size_t size) {
  const auto number = [&](const char* format, double shown) {
    if (text == nullptr || size == 0) return false;
    std::snprintf(text, size, format, shown);
    value = -1;
    return true;
  };
  const auto count = [&](int32_t shown) {
    if (text == nullptr || size == 0) return false;
    std::snprintf(text, size, "%d", int(shown));
    value = -1;
    return true;
  };
  if (Is(name, "Startpag.txt")) {
    value = 255;
    for (size_t i = 0; i < std::size(kKinds); ++i)
      if (kKinds[i] == s.kind) value = int16_t(i);
    return true;
  }
  if (IsOneOf(name, kPageSourceScripts)) {
    value = 255;
    for (size_t i = 0; i < std::size(kPageSources); ++i)
      if (kPageSources[i] == s.pageSource) value = int16_t(i);
    return true;
  }
  if (Is(name, "pageSize")) {
    value = 1;
    if (s.pageSource != 1) return true;
    for (size_t i = 0; i < std::size(kStandardSizes); ++i) {
      if (kStandardSizes[i].width == s.width && kStandardSizes[i].height == s.height) {
        value = int16_t(i + 1);
        break;
      }
    }
    return true;
  }
  for (const NumberField& field : kNumberFields)
    if (Is(name, field.name)) return number("%g", s.*field.field);
  for (const CountField& field : kCountFields)
    if (Is(name, field.name)) return count(s.*field.field);
  for (const WordField& word : kWordFields) {
    if (Is(name, word.name)) {
      value = s.*word.field;
      return true;
    }
  }
  const auto copyText = [&](const char* field) {
    if (field[0] == '\0' || text == nullptr) return false;
    const size_t room = size > 0 ? size - 1 : 63;
    const size_t length = std::min(strnlen(field, kHeaderFooterTextSize - 1), room);
    std::memcpy(text, field, length);
    text[length] = '\0';
    value = -1;
    return true;
  };
  const auto give = [&](int32_t shown) {
    value = Clamp16(shown);
    return true;
  };
  const HeaderFooterRecord& hf = s.headerFooter;
  if (Is(name, "headertext")) return copyText(hf.headerText);
  if (Is(name, "footertext")) return copyText(hf.footerText);
  if (Is(name, "headerpos")) return give(hf.headerPosition);
  if (Is(name, "footerpos")) return give(hf.footerPosition);
  if (Is(name, "headerfontname")) return give(s.headerFont);
  if (Is(name, "footerfontname")) return give(s.footerFont);
  if (Is(name, "headerfontsize")) return give(hf.headerFontSize);
  if (Is(name, "footerfontsize")) return give(hf.footerFontSize);
  if (Is(name, "headerNopage")) return give(hf.headerPageNumber == 0);
  if (Is(name, "footerNopage")) return give(hf.footerPageNumber == 0);
  if (Is(name, "transitionStyle")) return give(s.transitionStyle != 0 ? s.transitionStyle : 1);
  if (Is(name, "DocSetpG.txt")) return give(s.snapOn != 0 ? 0 : 1);
  if (Is(name, "pubPages")) return give(s.facingPages != 0);
  if (Is(name, "DocSetpS.txt")) return give(s.transitionsOn);
  if (IsOneOf(name, kCustomPageScripts)) return give(s.customPageOption);
  if (Is(name, "DocSetpE.txt")) return give(s.drawingScaleOn);
  if (Is(name, "DocSetpR.txt")) return give(s.layerCount > 0);
  return false;
}

}  // namespace lm::guidedsteps
