// Profile files as lists of lines: reads parse the file each time (another
// process may have changed it), writes edit the lines in place and keep
// comments and the order of everything else.
#include "platform/ini.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"
#include "system_state.h"

namespace platform {
namespace {

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

bool Same(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

std::string ProfilePath(const char* file) {
  if (file == nullptr || *file == '\0') return {};
  if (std::strpbrk(file, "\\/:") == nullptr) {
    const std::string folder = StateFolder();
    if (folder.empty()) return {};
    return HostPathFor((folder + "/" + file).c_str());
  }
  return HostPathFor(file);
}

struct Line {
  std::string text;
  // Filled for a section header ("[name]") or a "key=value" line.
  bool header = false;
  std::string name;
  std::string value;
  bool hasValue = false;
};

std::vector<Line> Parse(const std::string& content) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    Line line;
    line.text = content.substr(start, end - start);
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    const std::string trimmed = Trim(line.text);
    if (!trimmed.empty() && trimmed[0] == '[') {
      const size_t close = trimmed.find(']');
      line.header = true;
      line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!trimmed.empty() && trimmed[0] != ';') {
      const size_t equals = trimmed.find('=');
      line.name = Trim(trimmed.substr(0, equals));
      if (equals != std::string::npos) {
        line.value = Trim(trimmed.substr(equals + 1));
        line.hasValue = true;
      }
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<Line> Load(const std::string& path) {
  std::string content;
  if (path.empty() || !detail::ReadWholeFile(path, content)) return {};
  return Parse(content);
}

bool Save(const std::string& path, const std::vector<Line>& lines) {
  std::string content;
  for (const Line& line : lines) content += line.text + "\r\n";
  // A new file gets the ordinary mode; a file replaced keeps its own.
  return detail::WriteFileAtomically(path, content, 0);
}

// The range [first, end) of the section's lines after its header; first ==
// lines.size() + 1 when the section is missing.
struct Range {
  size_t header;
  size_t end;
  bool found;
};

Range FindSection(const std::vector<Line>& lines, const char* section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].header || !Same(lines[i].name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !lines[end].header) ++end;
    return {i, end, true};
  }
  return {lines.size(), lines.size(), false};
}

// The value without one pair of matching quotes around it.
std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

DWORD CopyValue(const std::string& text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  const DWORD count = DWORD(std::min<size_t>(text.size(), size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return count;
}

DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::string list;
  for (const std::string& item : items) {
    list += item;
    list += '\0';
  }
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty()) buffer[1] = '\0';
    return DWORD(list.size());
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size, LPCSTR file) {
  std::lock_guard lock(FileMutex());
  const std::vector<Line> lines = Load(ProfilePath(file));
  if (section == nullptr) {
    std::vector<std::string> names;
    for (const Line& line : lines)
      if (line.header) names.push_back(line.name);
    return CopyList(names, buffer, size);
  }
  const Range range = FindSection(lines, section);
  if (key == nullptr) {
    std::vector<std::string> names;
    for (size_t i = range.header + 1; range.found && i < range.end; ++i)
      if (!lines[i].name.empty()) names.push_back(lines[i].name);
    return CopyList(names, buffer, size);
  }
  for (size_t i = range.header + 1; range.found && i < range.end; ++i)
    if (lines[i].hasValue && Same(lines[i].name, key)) return CopyValue(Unquote(lines[i].value), buffer, size);
  std::string text = fallback != nullptr ? fallback : "";
  text.erase(text.find_last_not_of(' ') + 1);
  return CopyValue(text, buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  const std::string path = ProfilePath(file);
  if (path.empty() || section == nullptr) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(FileMutex());
  std::vector<Line> lines = Load(path);
  const Range range = FindSection(lines, section);
  if (key == nullptr) {
    if (!range.found) return 1;
    lines.erase(lines.begin() + long(range.header), lines.begin() + long(range.end));
  } else {
    size_t at = range.end;
    bool replace = false;
    for (size_t i = range.header + 1; range.found && i < range.end; ++i) {
      if (lines[i].hasValue && Same(lines[i].name, key)) {
        at = i;
        replace = true;
        break;
      }
    }
    if (value == nullptr) {
      if (!replace) return 1;
      lines.erase(lines.begin() + long(at));
    } else {
      Line line;
      line.name = key;
      line.value = value;
      line.hasValue = true;
      line.text = std::string(key) + "=" + value;
      if (replace) {
        lines[at] = line;
      } else if (range.found) {
        // After the section's last non-blank line, so blank separators stay below.
        size_t insert = range.end;
        while (insert > range.header + 1 && Trim(lines[insert - 1].text).empty()) --insert;
        lines.insert(lines.begin() + long(insert), line);
      } else {
        Line header;
        header.header = true;
        header.name = section;
        header.text.append("[").append(section).append("]");
        lines.push_back(header);
        lines.push_back(line);
      }
    }
  }
  if (!Save(path, lines)) {
    SetLastError(ERROR_WRITE_FAULT);
    return 0;
  }
  return 1;
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int fallback, LPCSTR file) {
  char text[64];
  constexpr const char* kMissing = "\x01";
  GetPrivateProfileStringA(section, key, kMissing, text, sizeof text, file);
  if (std::strcmp(text, kMissing) == 0) return UINT(fallback);
  const long value = std::strtol(text, nullptr, 10);
  return value < 0 ? 0 : UINT(value);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
  std::lock_guard lock(FileMutex());
  const std::vector<Line> lines = Load(ProfilePath(file));
  std::vector<std::string> items;
  const Range range = section != nullptr ? FindSection(lines, section) : Range{0, 0, false};
  for (size_t i = range.header + 1; range.found && i < range.end; ++i) {
    if (lines[i].name.empty()) continue;
    items.push_back(lines[i].hasValue ? lines[i].name + "=" + lines[i].value : lines[i].name);
  }
  return CopyList(items, buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file) {
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, size, file);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size) {
  return GetPrivateProfileStringA(section, key, fallback, buffer, size, "win.ini");
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(section, key, value, "win.ini");
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, int fallback) {
  return GetPrivateProfileIntA(section, key, fallback, "win.ini");
}

}  // namespace platform
