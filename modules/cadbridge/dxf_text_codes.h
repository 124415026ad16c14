// The TEXT entity's control codes and its font: "%%d", "%%p" and "%%c" as
// the degree, plus-minus and diameter signs, "%%%" a percent sign, "%%u"
// kept for the underline runs, the special bytes 127 to 129; the font from
// the export's comment group, the style table or the fallbacks.
#pragma once

#include <cstdint>
#include <string>

namespace lm::cadbridge {

void TranslateControlCodes(std::string& text);
// The host font number: the named font when the host has it, else the
// style's font, else Arial, Helv or the first font of the host.
int16_t FontForText(const std::string& styleName, const std::string& fontName);

}  // namespace lm::cadbridge
