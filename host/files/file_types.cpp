// The registry of import and export file types, their option texts, and the
// look-ups modules and the command line make in it.
#include <fnmatch.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/import_messages.h"

namespace lm::host {
namespace {

// A fixed text field as a string: up to its first NUL, never past its end.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string WithoutDot(std::string extension) {
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  return Lower(extension);
}

FileTypeOptions OptionsOf(const FileTypeRecord& record) {
  FileTypeOptions options{};
  options.owner = record.owner;
  options.formatId = record.formatId;
  SetField(options.name, FieldText(record.name));
  SetField(options.extension, FieldText(record.extension));
  const bool present = record.hasOptionText != 0;
  options.textFlag = present ? 0 : 1;
  if (present) SetField(options.optionText, FieldText(record.optionText));
  return options;
}

}  // namespace

bool MatchesPatterns(const FileTypeRecord& record, const std::string& name) {
  const std::string patterns = FieldText(record.pattern);
  size_t start = 0;
  while (start <= patterns.size()) {
    const size_t end = std::min(patterns.find(';', start), patterns.size());
    const std::string pattern = patterns.substr(start, end - start);
    if (!pattern.empty() && pattern != "*" && pattern != "*.*" &&
        ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

bool Files::RegisterType(int32_t direction, int16_t toolId, const FileTypeRecord& record) {
  if (direction != kFileTypeImport && direction != kFileTypeExport) return false;
  if (FieldText(record.extension).empty() && FieldText(record.pattern).empty()) return false;
  std::deque<RegisteredFileType>& types = direction == kFileTypeImport ? importTypes_ : exportTypes_;
  RegisteredFileType entry{toolId, record, OptionsOf(record)};
  // A tool registering the same format again replaces its entry.
  for (RegisteredFileType& existing : types) {
    if (existing.record.owner == record.owner && existing.record.formatId == record.formatId &&
        Lower(FieldText(existing.record.extension)) == Lower(FieldText(record.extension))) {
      existing = entry;
      return true;
    }
  }
  types.push_back(entry);
  return true;
}

const std::deque<RegisteredFileType>& Files::Types(int32_t direction) const {
  return direction == kFileTypeImport ? importTypes_ : exportTypes_;
}

uint32_t Files::LookUp(int32_t direction, const std::string& extension) const {
  const std::string wanted = WithoutDot(extension);
  const auto& types = Types(direction);
  for (size_t i = 0; i < types.size(); ++i)
    if (!wanted.empty() && Lower(FieldText(types[i].record.extension)) == wanted) return uint32_t(i + 1);
  return 0;
}

const RegisteredFileType* Files::Type(int32_t direction, uint32_t id) const {
  if (direction != kFileTypeImport && direction != kFileTypeExport) return nullptr;
  const auto& types = Types(direction);
  return id >= 1 && id <= types.size() ? &types[id - 1] : nullptr;
}

namespace {

// A type's place among those that take one extension: lower goes first.
struct Rank {
  bool throughKit;
  bool byPatternOnly;
  int32_t direction;
  size_t index;
  friend auto operator<=>(const Rank&, const Rank&) = default;
};

// The type's rank for `extension` (without the dot, lower case); nothing
// when it does not take that extension.
std::optional<Rank> RankFor(const RegisteredFileType& type, int32_t direction, size_t index,
                            const std::string& extension) {
  if (extension.empty()) return std::nullopt;
  const bool byDefault = Lower(FieldText(type.record.extension)) == extension;
  if (!byDefault && !MatchesPatterns(type.record, "file." + extension)) return std::nullopt;
  return Rank{(type.record.flags & kFileTypeThroughKit) != 0, !byDefault, direction, index};
}

}  // namespace

std::vector<uint32_t> Files::ExportersFor(const std::string& extension) const {
  const std::string wanted = WithoutDot(extension);
  std::vector<std::pair<Rank, uint32_t>> ranked;
  for (size_t i = 0; i < exportTypes_.size(); ++i)
    if (const std::optional<Rank> rank = RankFor(exportTypes_[i], kFileTypeExport, i, wanted))
      ranked.emplace_back(*rank, uint32_t(i + 1));
  std::sort(ranked.begin(), ranked.end());
  std::vector<uint32_t> ids;
  for (const auto& [rank, id] : ranked) ids.push_back(id);
  return ids;
}

std::vector<const RegisteredFileType*> Files::OpenersFor(const std::string& path) const {
  const std::string wanted = WithoutDot(std::filesystem::path(path).extension().string());
  std::vector<std::pair<Rank, const RegisteredFileType*>> ranked;
  for (size_t i = 0; i < importTypes_.size(); ++i)
    if (const std::optional<Rank> rank = RankFor(importTypes_[i], kFileTypeImport, i, wanted))
      ranked.emplace_back(*rank, &importTypes_[i]);
  for (size_t i = 0; i < exportTypes_.size(); ++i)
    if ((exportTypes_[i].record.flags & kFileTypeAlsoOpens) != 0)
      if (const std::optional<Rank> rank = RankFor(exportTypes_[i], kFileTypeExport, i, wanted))
        ranked.emplace_back(*rank, &exportTypes_[i]);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const RegisteredFileType*> types;
  for (const auto& [rank, type] : ranked) types.push_back(type);
  return types;
}

uint32_t Files::ImporterFor(const std::string& path) const {
  for (const RegisteredFileType* type : OpenersFor(path))
    for (size_t i = 0; i < importTypes_.size(); ++i)
      if (&importTypes_[i] == type) return uint32_t(i + 1);
  return 0;
}

std::vector<std::string> Files::Extensions() const {
  std::set<std::string> extensions;
  for (const auto* types : {&importTypes_, &exportTypes_}) {
    for (const RegisteredFileType& type : *types) {
      if (const std::string own = Lower(FieldText(type.record.extension)); !own.empty()) extensions.insert(own);
      const std::string patterns = FieldText(type.record.pattern);
      for (size_t start = 0; start < patterns.size();) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        // Only plain "*.ext" patterns name an extension.
        if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
            pattern.find_first_of("*?[", 2) == std::string::npos)
          extensions.insert(Lower(pattern.substr(2)));
        start = end + 1;
      }
    }
  }
  return {extensions.begin(), extensions.end()};
}

bool Files::SetOptionText(int32_t direction, uint32_t id, const std::string& text) {
  auto& types = direction == kFileTypeImport ? importTypes_ : exportTypes_;
  if ((direction != kFileTypeImport && direction != kFileTypeExport) || id < 1 || id > types.size()) return false;
  if (text.size() >= sizeof types[id - 1].options.optionText) return false;
  SetField(types[id - 1].options.optionText, text);
  types[id - 1].options.textFlag = 0;
  return true;
}

namespace {

uint8_t Register(int32_t direction, const FileTypeRecord* record) {
  if (record == nullptr) return 0;
  return CurrentFiles().RegisterType(direction, CurrentHost().tools().caller(), *record) ? 1 : 0;
}

uint8_t RegisterExportFileType(const FileTypeRecord* record) { return Register(kFileTypeExport, record); }
uint8_t RegisterImportFileType(const FileTypeRecord* record) { return Register(kFileTypeImport, record); }

uint32_t LookUpFileType(int32_t direction, const FileTypeKey* key) {
  if (key == nullptr || key->kind != kFileTypeKeyByExtension) return 0;
  if (direction != kFileTypeImport && direction != kFileTypeExport) return 0;
  return CurrentFiles().LookUp(direction, FieldText(key->extension));
}

const FileTypeOptions* GetFileTypeOptions(int32_t direction, uint32_t id) {
  const RegisteredFileType* type = CurrentFiles().Type(direction, id);
  return type != nullptr ? &type->options : nullptr;
}

int32_t GetFileOperationMode() { return CurrentFiles().fileOperationMode(); }
int32_t SkipImportDialogs() { return CurrentFiles().skipImportDialogs() ? 1 : 0; }

// Blank-separated "key=value key=value" reads as the comma-separated form:
// a blank before a word that holds '=' starts a new entry.
std::string CommaSeparated(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != ' ' && out[i] != '\t') continue;
    size_t word = out.find_first_not_of(" \t", i);
    if (word == std::string::npos || out[word] == '=' || out[word] == ',') continue;
    const size_t end = out.find_first_of(" \t,", word);
    const size_t equals = out.find('=', word);
    const size_t before = i == 0 ? std::string::npos : out.find_last_not_of(" \t", i - 1);
    if (equals != std::string::npos && equals < end && before != std::string::npos && out[before] != '=' &&
        out[before] != ',')
      out[i] = ',';
  }
  return out;
}

// "key=value, key=value" (or blank-separated entries): keys in any letter
// case, blanks around both trimmed; the value ends at the next entry.
const char* FindOptionValue(const char* key, const char* text) {
  if (key == nullptr || text == nullptr || *key == '\0') return nullptr;
  const std::string wanted = Lower(key);
  CurrentFiles().RememberAskedOptionKey(wanted);
  const std::string all = CommaSeparated(text);
  auto trim = [](std::string part) {
    const size_t first = part.find_first_not_of(" \t");
    const size_t last = part.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
  };
  size_t start = 0;
  while (start <= all.size()) {
    const size_t end = std::min(all.find(',', start), all.size());
    const std::string entry = all.substr(start, end - start);
    const size_t equals = entry.find('=');
    if (equals != std::string::npos && Lower(trim(entry.substr(0, equals))) == wanted) {
      std::string& value = CurrentFiles().optionValue();
      value = trim(entry.substr(equals + 1));
      return value.c_str();
    }
    start = end + 1;
  }
  return nullptr;
}

// Headless: the save dialog offers every type whose record names an
// extension, so the answer says only whether the record is usable.
int32_t RunSaveFileDialog(const FileTypeRecord* record) {
  return record != nullptr && !FieldText(record->extension).empty() ? 1 : 0;
}

}  // namespace

void FillFileTypeOperations(Host& host) {
  HostProcs& procs = host.procs();
  procs.RegisterExportFileType = &RegisterExportFileType;
  procs.RegisterImportFileType = &RegisterImportFileType;
  procs.LookUpFileType = &LookUpFileType;
  procs.FindFilterSettings = &LookUpFileType;
  procs.GetFileTypeOptions = &GetFileTypeOptions;
  procs.GetBatchFormatOptions = &GetFileTypeOptions;
  procs.GetOptionTextState = &GetFileOperationMode;
  procs.GetFileOperationMode = &GetFileOperationMode;
  procs.SkipImportDialogs = &SkipImportDialogs;
  procs.FindOptionValue = &FindOptionValue;
  procs.RunSaveFileDialog = &RunSaveFileDialog;
}

}  // namespace lm::host
