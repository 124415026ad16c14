// The Type palette's view of the selection's type.
#include "palette_view.h"

#include <cmath>
#include <cstdio>

#include "fontstyler_ids.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "type_changes.h"
#include "type_string.h"

namespace lm::fontstyler {
namespace {

std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

ButtonState StateOf(bool on) { return on ? kButtonOn : kButtonOff; }

int32_t AddFontName(const uint8_t* name, void* data) {
  if (name == nullptr) return 0;
  const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  if (DoubleByteText() && !text.empty() && text[0] == '@') return 0;
  // The font walk's data is the list this file passed in.
  static_cast<std::vector<std::string>*>(data)->push_back(text);
  return 0;
}

}  // namespace

std::string SizeText(double size) {
  if (size == std::floor(size)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", size);
    return text;
  }
  return TwoDecimals(size);
}

bool IsAutomaticLeading(const TypeAttributes& record) {
  return record.leading == 0 || (record.leadingMode == 1 && record.leading == 100);
}

PaletteView ViewOfRecord(TypeAttributes& record) {
  PaletteView view;
  if ((record.paraKnownA & kParaAJustify) != 0 && record.justification >= 1 && record.justification <= 4) {
    view.justifyButton = kFirstJustifyButton + record.justification - 1;
  }
  view.fontName = record.fontName;
  if ((record.charKnown & kCharSize) == 0) {
    view.sizeText = std::string();
  } else if (record.size != 0) {
    view.sizeText = SizeText(record.size);
  }
  struct FaceButton {
    int32_t button;
    uint32_t bit;
    uint8_t TypeAttributes::*field;
  };
  static constexpr FaceButton kFaces[] = {
      {1120, kCharBold, &TypeAttributes::bold},
      {1121, kCharItalic, &TypeAttributes::italic},
      {1122, kCharUnderline, &TypeAttributes::underline},
      {1123, kCharOutline, &TypeAttributes::outline},
      {1124, kCharStrike, &TypeAttributes::strikeThrough},
      {1125, kCharShadow, &TypeAttributes::shadow},
  };
  auto style = [&](int32_t button) -> ButtonState& { return view.styles[size_t(button - kPlainButton)]; };
  for (const FaceButton& face : kFaces) {
    style(face.button) = (record.charKnown & face.bit) != 0 ? StateOf(record.*face.field != 0) : kButtonMixed;
  }
  style(1126) = StateOf(record.textCase == 2);
  style(1127) = StateOf(record.textCase == 5);
  style(1128) = StateOf(record.baselineShift < 0);
  style(1129) = StateOf(record.baselineShift > 0);
  style(kPlainButton) =
      StateOf(IsPlain(record) && record.textCase != 2 && record.textCase != 5 && record.baselineShift == 0);
  if (IsAutomaticLeading(record)) {
    view.leadingText = ToolString().FromResource(kStrAutoLeading).Text();
  } else if (record.leadingMode == 1) {
    view.leadingText = TwoDecimals(ComputeAutoLeading(record));
  } else {
    view.leadingText = TwoDecimals(record.leading);
  }
  view.kerningMinimum = -(record.size / 2);
  view.kerning = record.kerning;
  return view;
}

std::vector<std::string> PaletteFontNames() {
  std::vector<std::string> names;
  Host().ForEachFont(&AddFontName, &names);
  return names;
}

}  // namespace lm::fontstyler
