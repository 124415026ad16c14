// The registry of import and export file types, their option texts, and the
// look-ups modules and the command line make in it.
#include <fnmatch.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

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

// The type's patterns ("*.TIF;*.TIFF") matched against a file name in any
// letter case; the catch-all patterns match nothing here.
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

}  // namespace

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

std::vector<uint32_t> Files::ExportersFor(const std::string& extension) const {
  std::vector<uint32_t> ids;
  const std::string wanted = WithoutDot(extension);
  if (wanted.empty()) return ids;
  // The default extension first; then the types whose patterns name the
  // extension among their others (an exporter writing "*.html;*.htm" by
  // default as .htm also writes .html).
  for (size_t i = 0; i < exportTypes_.size(); ++i)
    if (Lower(FieldText(exportTypes_[i].record.extension)) == wanted) ids.push_back(uint32_t(i + 1));
  const std::string name = "file." + wanted;
  for (size_t i = 0; i < exportTypes_.size(); ++i) {
    const uint32_t id = uint32_t(i + 1);
    if (std::find(ids.begin(), ids.end(), id) == ids.end() && MatchesPatterns(exportTypes_[i].record, name))
      ids.push_back(id);
  }
  return ids;
}

uint32_t Files::ImporterFor(const std::string& path) const {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::string extension = WithoutDot(std::filesystem::path(path).extension().string());
  if (const uint32_t id = LookUp(kFileTypeImport, extension)) return id;
  for (size_t i = 0; i < importTypes_.size(); ++i)
    if (MatchesPatterns(importTypes_[i].record, name)) return uint32_t(i + 1);
  return 0;
}

const RegisteredFileType* Files::OpeningType(uint32_t importId, const std::string& path) const {
  if (const RegisteredFileType* type = Type(kFileTypeImport, importId)) return type;
  // An export type whose tool reads it too.
  const std::string extension = WithoutDot(std::filesystem::path(path).extension().string());
  for (const RegisteredFileType& type : exportTypes_)
    if ((type.record.flags & kFileTypeAlsoOpens) != 0 && !extension.empty() &&
        Lower(FieldText(type.record.extension)) == extension)
      return &type;
  return nullptr;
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

Files& TheFiles() { return CurrentHost().files(); }

uint8_t Register(int32_t direction, const FileTypeRecord* record) {
  if (record == nullptr) return 0;
  return TheFiles().RegisterType(direction, CurrentHost().tools().caller(), *record) ? 1 : 0;
}

uint8_t RegisterExportFileType(const FileTypeRecord* record) { return Register(kFileTypeExport, record); }
uint8_t RegisterImportFileType(const FileTypeRecord* record) { return Register(kFileTypeImport, record); }

uint32_t LookUpFileType(int32_t direction, const FileTypeKey* key) {
  if (key == nullptr || key->kind != kFileTypeKeyByExtension) return 0;
  if (direction != kFileTypeImport && direction != kFileTypeExport) return 0;
  return TheFiles().LookUp(direction, FieldText(key->extension));
}

const FileTypeOptions* GetFileTypeOptions(int32_t direction, uint32_t id) {
  const RegisteredFileType* type = TheFiles().Type(direction, id);
  return type != nullptr ? &type->options : nullptr;
}

int32_t GetFileOperationMode() { return TheFiles().fileOperationMode(); }
int32_t SkipImportDialogs() { return TheFiles().skipImportDialogs() ? 1 : 0; }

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
  TheFiles().RememberAskedOptionKey(wanted);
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
      std::string& value = TheFiles().optionValue();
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

// The host has no EPS writer yet: the request is answered, nothing written.
int32_t ExportDocumentAsEps(int32_t, int32_t, int32_t, EpsExportRequest* request, int32_t) {
  if (request != nullptr) request->result = kEpsWriterNotAvailable;
  return kEpsWriterNotAvailable;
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
  procs.ExportDocumentAsEps = &ExportDocumentAsEps;
}

}  // namespace lm::host
