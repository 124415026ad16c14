// The Type palette's commands on the working record.
#include "palette_commands.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "shell/module_globals.h"
#include "type_changes.h"

namespace lm::fontstyler {

bool ChangeForStyleButton(TypeAttributes& record, int32_t button, ButtonState state) {
  switch (button) {
    case kPlainButton: SetPlain(record); return true;
    case 1120: SetFace(record, Face::kBold, state); return true;
    case 1121: SetFace(record, Face::kItalic, state); return true;
    case 1122: SetFace(record, Face::kUnderline, state); return true;
    case 1123: SetFace(record, Face::kOutline, state); return true;
    case 1124: SetFace(record, Face::kStrikeThrough, state); return true;
    case 1125: SetFace(record, Face::kShadow, state); return true;
    case 1126: SetUppercase(record, record.textCase != 2); return true;
    case 1127: SetSmallCaps(record, record.textCase != 5); return true;
    case 1128: SetSuperscript(record, !(record.baselineShift < 0)); return true;
    case 1129: SetSubscript(record, record.baselineShift <= 0); return true;
    case kRaiseButton: SetRaise(record); return true;
    default: return false;
  }
}

bool ChangeForSizeText(TypeAttributes& record, const char* text) {
  if (text == nullptr) return false;
  const double size = Host().StringToDouble(text);
  if (size < 1 || size > 10000) return false;
  record.size = size;
  record.charChanged |= kCharSize;
  return true;
}

bool ChangeForFontText(TypeAttributes& record, const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  std::strncpy(record.fontName, text, kFontNameSize - 1);
  record.fontName[kFontNameSize - 1] = '\0';
  record.charChanged |= kCharFont;
  return true;
}

std::optional<double> AutoLeadingStart(TypeAttributes& record, const char* sizeText, bool keepRecord) {
  if (!IsAutomaticLeading(record) || sizeText == nullptr) return std::nullopt;
  const double size = Host().StringToDouble(sizeText);
  if (size < 1 || size > 10000) return std::nullopt;
  const double value = 1.125 * size;
  if (!keepRecord) {
    record.leadingMode = 2;
    record.fixedLeading = record.leading = value;
  }
  return value;
}

FontCompletion CompleteFontName(const char* typed) {
  FontCompletion best;
  if (typed == nullptr) return best;
  const size_t length = std::strlen(typed);
  for (const std::string& name : PaletteFontNames()) {
    if (best.matched >= int32_t(length)) break;
    size_t matched = 0;
    while (matched < length && matched < name.size() &&
           std::tolower(static_cast<unsigned char>(name[matched])) ==
               std::tolower(static_cast<unsigned char>(typed[matched]))) {
      ++matched;
    }
    if (int32_t(matched) > best.matched) best = FontCompletion{name, int32_t(matched)};
  }
  return best;
}

}  // namespace lm::fontstyler
