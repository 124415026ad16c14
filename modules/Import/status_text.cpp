#include "status_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/windows.h"

namespace lm::import {
namespace {

constexpr int32_t kTextLimit = 360;
constexpr int32_t kLineLimit = 260;
constexpr int32_t kVersionItem = 104;
constexpr int32_t kVersionFrame = 1430;
constexpr int32_t kLineFirstCode = 1416;   // the first path's code
constexpr int32_t kLineBothCodes = 1418;   // both paths' codes
constexpr int32_t kLineSecondCode = 1419;  // the second path's code

int TextWidth(platform::HDC dc, const std::string& text) {
  platform::SIZE size{};
  platform::GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

std::string DoubledAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

int32_t CutTail(std::string& text) {
  if (text.size() < 8) return 0;
  text = text.substr(0, text.size() - 6) + "...";
  return 1;
}

std::string FitPath(const std::string& text, const std::function<bool(const std::string&)>& fits) {
  std::string result = text;
  const size_t first = text.find('\\');
  if (first != std::string::npos) {
    const std::string head = text.substr(0, first + 1) + "...";
    size_t next = text.find('\\', first + 1);
    while (!fits(result) && next != std::string::npos) {
      result = head + text.substr(next);
      next = text.find('\\', next + 1);
    }
  }
  while (!fits(result) && CutTail(result) != 0) {
  }
  return result;
}

std::string FilterCode(const std::string& path) {
  const size_t slash = path.find_last_of("\\:/");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() < 6) return {};
  std::string code = name.substr(2, 3);
  for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

std::string FormatKitText(const std::string& format, const std::vector<KitTextArgument>& arguments) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char conversion = format[i + 1];
    if (conversion == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (std::string_view("dusx").find(conversion) == std::string_view::npos || next == arguments.size()) {
      out += format[i];
      continue;
    }
    const KitTextArgument& argument = arguments[next++];
    char number[32];
    if (argument.isText) {
      out += argument.text;
    } else if (conversion == 'x') {
      std::snprintf(number, sizeof number, "%x", unsigned(argument.number));
      out += number;
    } else if (conversion == 'u') {
      std::snprintf(number, sizeof number, "%u", unsigned(argument.number));
      out += number;
    } else {
      std::snprintf(number, sizeof number, "%lld", static_cast<long long>(argument.number));
      out += number;
    }
    ++i;
  }
  return out;
}

std::string LoadKitString(platform::HINSTANCE instance, int32_t id, int32_t limit) {
  std::vector<char> buffer(size_t(limit) + 1, '\0');
  if (platform::LoadStringA(instance, platform::UINT(id), buffer.data(), limit + 1) == 0) return {};
  return buffer.data();
}

void SetFittedText(platform::HWND dialog, platform::HINSTANCE resources, const std::string& text, int32_t prefixId,
                   int32_t suffixId, int32_t item) {
  const std::string prefix = LoadKitString(resources, prefixId, kTextLimit);
  const std::string suffix = LoadKitString(resources, suffixId, kTextLimit);
  // The caller's text (a file path) stays as it is.
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const platform::HWND control = platform::GetDlgItem(dialog, item);
  platform::RECT box{};
  platform::GetClientRect(control, &box);
  const int room = box.right - box.left;
  const platform::HDC dc = platform::GetDC(control);
  std::string shown;
  if (TextWidth(dc, prefix + lower + suffix) < room) {
    shown = prefix + lower + suffix;
  } else {
    const int left = room - TextWidth(dc, prefix) - TextWidth(dc, suffix);
    if (left > 0) {
      shown = prefix + FitPath(lower, [&](const std::string& candidate) { return TextWidth(dc, candidate) < left; }) +
              suffix;
    } else if (prefix.empty() && TextWidth(dc, suffix) < room) {
      shown = suffix;
    } else {
      shown = prefix;
    }
  }
  platform::ReleaseDC(control, dc);
  platform::SetDlgItemTextA(dialog, item, DoubledAmpersands(shown).c_str());
}

void SetVersionLine(platform::HWND dialog, platform::HINSTANCE resources, int32_t lineId, const std::string& first,
                    const std::string& second, uint32_t version) {
  const std::string firstCode = lineId == kLineFirstCode || lineId == kLineBothCodes ? FilterCode(first) : "";
  const std::string secondCode = lineId == kLineBothCodes || lineId == kLineSecondCode ? FilterCode(second) : "";
  const std::string line = FormatKitText(LoadKitString(resources, lineId, kLineLimit), {firstCode, secondCode});
  const std::string text =
      FormatKitText(LoadKitString(resources, kVersionFrame, kLineLimit),
                    {line, int64_t(version >> 24), int64_t((version >> 16) & 0xFF), int64_t(version & 0xFFFF)});
  platform::SetDlgItemTextA(dialog, kVersionItem, text.c_str());
}

}  // namespace lm::import
