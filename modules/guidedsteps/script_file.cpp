// Reading a script. Every value is first read with one character more room
// than the engine keeps, so a value that would be cut is seen and refused.
#include "script_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "item_parser.h"
#include "lexiconkit/file_helpers.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/library.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {
namespace {

using lexiconkit::FileClose;
using lexiconkit::FileGetLength;
using lexiconkit::FileRead;
using lexiconkit::LowerCaseAscii;
using platform::DWORD;

std::string Lower(std::string text) {
  LowerCaseAscii(text.data(), int16_t(std::min<size_t>(text.size(), INT16_MAX)));
  return text;
}

std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The script's bytes, to find lines in; empty when it cannot be read.
std::string ScriptText(const std::string& path) {
  const platform::HFILE file = platform::_lopen(path.c_str(), platform::OF_READ);
  if (file == platform::HFILE_ERROR) return {};
  std::string text;
  int32_t length = 0;
  if (FileGetLength(file, &length) == 0 && length > 0) {
    text.resize(size_t(length));
    int32_t count = length;
    if (FileRead(file, &count, text.data()) != 0) text.resize(size_t(std::max(count, 0)));
  }
  FileClose(file);
  return text;
}

struct Reader {
  const std::string& path;
  const std::string& name;  // the wizard folder and script, as messages name it
  std::string text;
  std::string problem;

  std::string Where(const std::string& section, const char* key) {
    return name + " line " + std::to_string(LineOf(text, section, key));
  }

  // The key's value; false (with the problem) when it needs more than `size` characters.
  bool Value(const std::string& section, const char* key, size_t size, std::string& value) {
    std::vector<char> buffer(size + 1, '\0');
    const DWORD length =
        platform::GetPrivateProfileStringA(section.c_str(), key, "", buffer.data(), DWORD(buffer.size()), path.c_str());
    if (length >= size) {
      problem = Where(section, key) + ": " + key + " is longer than " + std::to_string(size - 1) + " characters";
      return false;
    }
    value.assign(buffer.data(), length);
    return true;
  }

  // The section's lines, NUL-separated; false when they do not fit the section buffer.
  bool Section(const std::string& section, std::string& lines) {
    std::vector<char> buffer(size_t(kSectionSize) + 2, '\0');
    const DWORD length =
        platform::GetPrivateProfileSectionA(section.c_str(), buffer.data(), DWORD(buffer.size()), path.c_str());
    if (length > DWORD(kSectionSize) - 2) {
      problem = Where(section, nullptr) + ": section [" + section + "] is longer than " + std::to_string(kSectionSize) +
                " bytes";
      return false;
    }
    lines.assign(buffer.data(), length + 1);
    return true;
  }
};

}  // namespace

std::string ProgramFolder() {
  char file[kPathSize] = {};
  const platform::DWORD length = platform::GetModuleFileNameA(nullptr, file, sizeof file);
  if (length == 0 || length >= sizeof file) return {};
  std::string folder(file, length);
  const size_t separator = folder.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : folder.substr(0, separator + 1);
}

std::string WizardRoot() { return ProgramFolder() + ToolString().FromResource(kStrWizardsFolder).Text(); }

namespace {

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

bool WizardFilePath(const std::string& folder, const std::string& file, std::string& path) {
  // A script names files of its own folder only: a name that climbs out of
  // it or names another folder or drive is refused.
  if (!IsPlainFileName(folder) || !IsPlainFileName(file)) return false;
  const std::string program = ProgramFolder();
  if (program.empty()) return false;
  path = WizardRoot() + "\\" + folder + "\\" + file;
  return path.size() < size_t(kPathSize);
}

int LineOf(const std::string& text, const std::string& section, const char* key) {
  const std::string header = "[" + Lower(section) + "]";
  const std::string wanted = key ? Lower(key) : std::string();
  bool inside = false;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++number;
    const std::string line = Lower(Trimmed(text.substr(start, end - start)));
    if (!line.empty() && line.front() == '[') {
      if (inside && key != nullptr) return 0;
      inside = line == header;
      if (inside && key == nullptr) return number;
    } else if (inside && key != nullptr) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos && Trimmed(line.substr(0, equals)) == wanted) return number;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return 0;
}

PageRead ReadPage(WizardPage& page, const std::string& script, std::string& problem) {
  page.script.clear();
  page.title.clear();
  page.instruction.clear();
  page.branches.clear();
  std::string path;
  if (script.empty() || !WizardFilePath(page.folder, script, path)) return PageRead::kNotFound;
  page.script = script.substr(0, size_t(kScriptNameSize) - 1);
  const std::string name = page.folder + "\\" + page.script;
  Reader reader{path, name, ScriptText(path), {}};
  std::string count;
  if (!reader.Value("Header", "TitleBar", size_t(kTitleSize), page.title) ||
      !reader.Value("Header", "Instruction", size_t(kTextSize), page.instruction) ||
      !reader.Value("Header", "NbBranch", size_t(kCountSize), count)) {
    problem = reader.problem;
    return PageRead::kRefused;
  }
  const int branches = std::max(0, std::atoi(count.c_str()));
  // Every branch the header counts must be there, and no branch past them.
  int present = 0;
  while (LineOf(reader.text, "Branch" + std::to_string(present + 1), nullptr) != 0) ++present;
  if (branches > 0 && present != branches) {
    problem = reader.Where("Header", "NbBranch") + ": NbBranch is " + std::to_string(branches) +
              " but the script has " + std::to_string(present) + " branches";
    return PageRead::kRefused;
  }
  page.branches.resize(size_t(branches));
  for (int k = 1; k <= branches; ++k) {
    WizardBranch& branch = page.branches[size_t(k - 1)];
    const std::string section = "Branch" + std::to_string(k);
    std::string lines;
    if (!reader.Value(section, "NextScript", size_t(kScriptNameSize), branch.nextScript) ||
        !reader.Value(section, "Text", size_t(kTextSize), branch.text) ||
        !reader.Value(section, "Bitmap", size_t(kScriptNameSize), branch.bitmap) ||
        !reader.Section(section + "-DialogItems", lines)) {
      problem = reader.problem;
      page.branches.clear();
      return PageRead::kRefused;
    }
    // A bad item ends the section quietly; what was read before it stays.
    if (lines.size() > 1) ParseDialogItems(lines, branch.items);
  }
  return PageRead::kRead;
}

}  // namespace lm::guidedsteps
