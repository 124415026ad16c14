// The texts of the kit's status dialog: paths fitted into a line, the
// filter code and version line, and the formatting of the kit's messages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows_types.h"

namespace lm::import {

// A text longer than 7 characters loses its last 6 to "..." (answer 1);
// shorter ones stay (answer 0).
int32_t CutTail(std::string& text);
// A path shortened until `fits` accepts it: the folders after the first
// give way to "..." one at a time, then the end is cut with CutTail.
std::string FitPath(const std::string& text, const std::function<bool(const std::string&)>& fits);
// The third to fifth characters of the file name, in upper case ("IMCDR2.FLT"
// gives "CDR"); empty for a name shorter than 6 characters.
std::string FilterCode(const std::string& path);

// One argument of a kit text: a number or a text.
struct KitTextArgument {
  bool isText = false;
  int64_t number = 0;
  std::string text;
  KitTextArgument(int64_t value) : number(value) {}                             // NOLINT: numbers convert
  KitTextArgument(std::string value) : isText(true), text(std::move(value)) {}  // NOLINT
};
// `format` with %d, %u, %x, %s and %% taken from `arguments` in turn; a
// conversion beyond the arguments or of another letter stays as written.
// A text of the kit never decides how memory is read.
std::string FormatKitText(const std::string& format, const std::vector<KitTextArgument>& arguments);

// A string of `instance`, at most `limit` characters; empty when missing.
std::string LoadKitString(platform::HINSTANCE instance, int32_t id, int32_t limit);

// Item `item` of `dialog` shows prefix (string `prefixId`) + the text in
// lower case + suffix (string `suffixId`), the text shortened to fit.
void SetFittedText(platform::HWND dialog, platform::HINSTANCE resources, const std::string& text, int32_t prefixId,
                   int32_t suffixId, int32_t item);
// Item 104: the line `lineId` with the filter codes of the paths, inside
// text 1430 with the version's three numbers.
void SetVersionLine(platform::HWND dialog, platform::HINSTANCE resources, int32_t lineId, const std::string& first,
                    const std::string& second, uint32_t version);

}  // namespace lm::import
