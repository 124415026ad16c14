// lumaro convert INPUT OUTPUT [--to FORMAT] [--set KEY=VALUE]... [--layers A,B,...]
#include "convert_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "commands.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "platform/staged_file.h"
#include "progress_line.h"
#include "sdk/host_services.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/page_service.h"
#include "standard_streams.h"
#include "written_files.h"

namespace lumaro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDocumentFormat = "json";
// The name the sharing client gives the documents it shares: the same file.
constexpr const char* kSharedDocumentFormat = "lmv";

struct ConvertArgs : OutputChoice {
  fs::path input;
  int32_t page = 0;  // --page N; 0: the first
};

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ExtensionOf(const fs::path& path) {
  const std::string extension = path.extension().string();
  return Lower(extension.empty() ? std::string() : extension.substr(1));
}

// What the options users most often get wrong take, for a refusal that
// lists them: the exporters' formats, the key and its values.
struct OptionValues {
  std::set<std::string> formats;
  const char* key;
  const char* values;
};
const OptionValues kOptionValues[] = {
    {{"jpg", "jpeg", "jpe"}, "compres", "compres (1 to 100, default 80; see lumaro convert --help)"},
    {{"tif", "tiff"}, "compres", "compres (RLE, LZW or none)"},
};

std::string WithValues(const std::string& format, const std::string& key) {
  for (const OptionValues& option : kOptionValues)
    if (key == option.key && option.formats.count(format) != 0) return option.values;
  return key;
}

// Null with a message on stderr when the words are not a convert command.
std::optional<ConvertArgs> Parse(const std::vector<std::string>& args) {
  ConvertArgs parsed;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--page") {
      rest.push_back(args[i]);
      continue;
    }
    const std::string value = i + 1 < args.size() ? args[++i] : "";
    char* end = nullptr;
    const long page = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || page < 1 || page > 1000000) {
      UsageError("convert", "--page wants a page number from 1, not '" + value + "'");
      return std::nullopt;
    }
    parsed.page = int32_t(page);
  }
  const std::optional<std::vector<fs::path>> files =
      ParseWriteArguments("convert", rest, {"an INPUT", "an OUTPUT"}, parsed);
  if (!files) return std::nullopt;
  parsed.input = (*files)[0];
  parsed.output = (*files)[1];
  return parsed;
}

// The current page's layers of those names, in the order given.
std::vector<lm::LayerRef> LayersNamed(lm::host::Host& host, const std::vector<std::string>& names) {
  lm::PageService& pages = *host.services().page;
  const lm::PageRef page = pages.GetCurrentPage();
  std::vector<lm::LayerRef> layers;
  for (const std::string& typed : names) {
    // The user types Unicode; the host's names are of its own characters.
    std::string name;
    if (!lm::host::HostCharsFromUtf8(typed, name)) name = typed;
    lm::LayerRef found = 0;
    for (int32_t i = 1; found == 0 && i <= pages.GetLayerCount(page); ++i) {
      const lm::LayerRef layer = pages.GetLayerByIndex(page, i);
      char text[256] = {};
      if (pages.GetLayerName(layer, text, int32_t(sizeof text)) == 0 && name == text) found = layer;
    }
    if (found == 0) throw OptionMistake("--layers: the page has no layer '" + typed + "'");
    layers.push_back(found);
  }
  return layers;
}

// A tool's error code in the words every writer uses when it is a file
// status (a full disk, a missing folder), else the code itself.
std::string FileStatusWords(int32_t error, bool writing) {
  const char* words = platform::FileStatusText(error, writing);
  return words != nullptr ? std::string(words) : "error " + std::to_string(error);
}

// Why an import or export did not succeed, as the line after the file's
// name: the tool's own sentence when it gave one; else, for an export, what
// it showed the user (`shown`); else the words of its error code.
std::string FileFailureReason(const lm::host::FileOperationResult& result, bool exporting, const std::string& shown) {
  const std::string failed = exporting ? "the export failed: " : "the import failed: ";
  if (!result.refusal.empty()) return exporting ? failed + result.refusal : result.refusal;
  if (!exporting && result.status == lm::kFileNotMine) return "not recognised by its importer";
  if (result.status == lm::kFileCancelled) return exporting ? "the export was cancelled" : "the import was cancelled";
  if (!result.message.empty()) return result.message;
  if (exporting && !shown.empty()) return failed + shown;
  return failed + FileStatusWords(result.error, exporting);
}

}  // namespace

std::optional<std::vector<fs::path>> ParseWriteArguments(const char* command, const std::vector<std::string>& args,
                                                         const std::vector<std::string>& files, OutputChoice& choice) {
  std::vector<fs::path> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool converting = std::string_view(command) == "convert";
    const bool fromOption = args[i] == "--from" && converting;
    if (args[i] == "--by-path" && converting) {
      choice.byPath = true;
      continue;
    }
    const bool pathOptions = args[i] == "--path-options" && converting;
    if (args[i] == "--to" || fromOption || pathOptions || args[i] == "--set" || args[i] == "--layers" ||
        args[i] == "--importer" || args[i] == "--exporter") {
      if (i + 1 >= args.size()) {
        UsageError(command, args[i] + " needs a value");
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (args[i - 1] == "--to") {
        choice.format = Lower(value[0] == '.' ? value.substr(1) : value);
      } else if (args[i - 1] == "--from") {
        choice.from = Lower(value[0] == '.' ? value.substr(1) : value);
      } else if (args[i - 1] == "--path-options") {
        choice.pathOptions = value;
      } else if (args[i - 1] == "--importer") {
        choice.importer = value;
      } else if (args[i - 1] == "--exporter") {
        choice.exporter = value;
      } else if (args[i - 1] == "--layers") {
        for (size_t from = 0; from <= value.size();) {
          const size_t comma = std::min(value.find(',', from), value.size());
          choice.layers.push_back(value.substr(from, comma - from));
          from = comma + 1;
        }
      } else if (value.find('=') == std::string::npos || value.front() == '=') {
        UsageError(command, "--set wants KEY=VALUE, not '" + value + "'");
        return std::nullopt;
      } else {
        choice.sets.push_back(value);
      }
      continue;
    }
    if (args[i].size() > 2 && args[i].compare(0, 2, "--") == 0) {
      UsageError(command, std::string(command) + " has no option " + args[i]);
      return std::nullopt;
    }
    given.push_back(args[i]);
  }
  if (given.size() != files.size()) {
    std::string wanted;
    for (size_t i = 0; i < files.size(); ++i)
      wanted += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i];
    UsageError(command, given.size() < files.size()
                            ? std::string(command) + " needs " + wanted
                            : std::string(command) + " takes " + std::to_string(files.size()) + " files");
    return std::nullopt;
  }
  if (!choice.pathOptions.empty() && !choice.byPath) {
    UsageError(command, "--path-options is for --by-path");
    return std::nullopt;
  }
  if (choice.byPath && (!choice.sets.empty() || !choice.layers.empty())) {
    UsageError(command, std::string("--by-path writes the whole page with the exporter's defaults; ") +
                            (choice.sets.empty() ? "--layers" : "--set") + " is for its dialog's export");
    return std::nullopt;
  }
  choice.output = given.back();
  if (choice.format.empty()) choice.format = ExtensionOf(choice.output);
  return given;
}

namespace {

// The extensions some exporter (or the host itself) writes.
std::set<std::string> WritableExtensions(lm::host::Host& host) {
  std::set<std::string> extensions{kDocumentFormat};
  for (const lm::host::RegisteredFileType& type : host.files().Types(lm::kFileTypeExport)) {
    const lm::FileTypeRecord& record = type.record;
    const std::string named(record.extension, strnlen(record.extension, sizeof record.extension));
    if (!named.empty()) extensions.insert(Lower(named));
    const std::string patterns(record.pattern, strnlen(record.pattern, sizeof record.pattern));
    for (size_t from = 0; from < patterns.size();) {
      const size_t end = std::min(patterns.find(';', from), patterns.size());
      const std::string pattern = patterns.substr(from, end - from);
      if (pattern.rfind("*.", 0) == 0 && pattern.size() > 2 && pattern.find('*', 2) == std::string::npos)
        extensions.insert(Lower(pattern.substr(2)));
      from = end + 1;
    }
  }
  return extensions;
}

}  // namespace

void CheckOutput(lm::host::Host& host, const OutputChoice& choice) {
  const std::string format = choice.format.empty() ? ExtensionOf(choice.output) : choice.format;
  if (format != kDocumentFormat && (format.empty() || host.files().ExportersFor(format).empty())) {
    std::string list;
    for (const std::string& extension : WritableExtensions(host)) list += (list.empty() ? "." : ", .") + extension;
    const bool byName = format == ExtensionOf(choice.output);
    std::error_code ignored;
    std::string why = format.empty() ? "no extension" : "no module writes ." + format;
    if (byName && fs::is_directory(choice.output, ignored)) why = "a folder, not a file name";
    throw OptionMistake((byName ? choice.output.string() : "--to " + format) + ": " + why +
                        "; the extensions written are " + list);
  }
  RefuseSpecialFile(choice.output, true);
}

namespace {

// A type's name without its patterns: "GIF Animated (*.GIF)" is "GIF Animated".
std::string TypeName(const lm::FileTypeRecord& record) {
  std::string name(record.name, strnlen(record.name, sizeof record.name));
  name = name.substr(0, name.find('('));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The export type `args` names among the format's, the first when it names none.
uint32_t ChooseExporter(lm::host::Files& files, const std::vector<uint32_t>& exporters, const OutputChoice& args) {
  if (args.exporter.empty()) return exporters.front();
  std::string names;
  for (const uint32_t type : exporters) {
    const std::string name = TypeName(files.Type(lm::kFileTypeExport, type)->record);
    if (Lower(name) == Lower(args.exporter)) return type;
    names += (names.empty() ? "'" : ", '") + name + "'";
  }
  throw OptionMistake("--exporter " + args.exporter + ": no export type of ." + args.format + " has that name; " +
                      "they are " + names);
}

// An export that read no page but the current one of a document of several
// wrote that page alone: which one it was, and how to write the others.
void NoteOnePageWritten(lm::host::Host& host, const OutputChoice& args, uint32_t type) {
  lm::PageService& pages = *host.services().page;
  const int32_t count = pages.GetPageCount();
  if (count <= 1) return;
  const int32_t page = pages.GetPageIndex(pages.GetCurrentPage());
  lm::host::Files& files = host.files();
  std::string others;
  for (const uint32_t other : files.ExportersFor(args.format))
    if (other != type)
      others +=
          (others.empty() ? "--exporter \"" : "\" or \"") + TypeName(files.Type(lm::kFileTypeExport, other)->record);
  const std::string how = others.empty() ? "the ." + args.format + " file holds one page; --page N writes another"
                                         : others + "\" writes every page; --page N writes another";
  std::fprintf(stderr, "lumaro: %s: page %d of %d written (%s)\n", args.output.string().c_str(), int(page), int(count),
               how.c_str());
}

// The save to a named path that scripts use: no dialog, the writer's
// defaults, and what it reads of the path record's option text.
void WriteByPath(lm::host::Host& host, const OutputChoice& args, uint32_t type) {
  if (const std::string unused = UnusedDialogAnswers(); !unused.empty()) throw std::runtime_error(unused);
  const bool existed = fs::exists(args.output);
  const WrittenFiles written(args.output);
  lm::host::Files& files = host.files();
  files.SetFileOperationMode(lm::kFileOperationBatch);
  const size_t alerts = host.alerts().shown().size();
  const lm::host::FileOperationResult result = files.ExportByPath(args.output.string(), type, args.pathOptions);
  files.SetFileOperationMode(0);
  EndProgressLine();
  const std::string said = lm::host::AlertsSince(host, alerts);
  if (!result.refusal.empty() || result.status != lm::kFileDone) {
    std::error_code ignored;
    if (!existed) fs::remove(args.output, ignored);
    written.RemoveEmptyFolders();
    const std::string why = result.status == lm::kFileFailed && result.refusal.empty() && result.error == -1
                                ? "the ." + args.format + " exporter does not save by path"
                                : FileFailureReason(result, true, said);
    throw std::runtime_error(args.output.string() + ": " + why);
  }
  if (!said.empty()) std::fprintf(stderr, "lumaro: %s: %s\n", args.output.string().c_str(), said.c_str());
  written.Print();
}

}  // namespace

void RefuseSpecialFile(const fs::path& path, bool writing) {
  if (!platform::IsSpecialFile(path.string())) return;
  std::error_code ignored;
  const int error = fs::is_directory(path, ignored) ? EISDIR : platform::kNotRegularFileError;
  throw std::runtime_error(path.string() + ": " + platform::FileErrorText(error, writing));
}

bool IsHostDocument(const fs::path& path) {
  return ExtensionOf(path) == kDocumentFormat || ExtensionOf(path) == kSharedDocumentFormat;
}

void ReadInput(lm::host::Host& host, const fs::path& input, const std::string& importer) {
  // A FIFO or device would block the read or feed it without end.
  RefuseSpecialFile(input, false);
  if (IsHostDocument(input)) {
    if (!importer.empty()) throw OptionMistake("--importer is for imported files; the host reads its own documents");
    try {
      lm::host::LoadDocumentFile(host, input);
    } catch (const lm::host::DocumentFileError& e) {
      throw std::runtime_error(input.string() + ": " + e.what());
    }
    return;
  }
  if (!fs::exists(input)) throw std::runtime_error(input.string() + ": no such file");
  lm::host::Files& files = host.files();
  if (files.OpenersFor(input.string()).empty()) throw std::runtime_error("no module imports ." + ExtensionOf(input));
  int16_t by = -1;
  if (!importer.empty()) {
    for (const lm::host::RegisteredFileType* type : files.OpenersFor(input.string())) {
      const lm::host::LoadedTool* tool = host.tools().Get(type->toolId);
      if (tool != nullptr && tool->name() == importer) by = type->toolId;
    }
    if (by < 0) throw OptionMistake("--importer " + importer + ": no such module imports ." + ExtensionOf(input));
  }
  // Opening a foreign file fills a new document: an importer places what it
  // reads on the current document's layer and has nowhere to put it otherwise.
  if (host.documents().current() == nullptr) host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::host::FileOperationResult result =
      by < 0 ? files.ImportFile(input.string()) : files.ImportFileBy(input.string(), by);
  if (!result.refusal.empty() || result.status != lm::kFileDone)
    throw std::runtime_error(input.string() + ": " + FileFailureReason(result, false, ""));
  if (host.documents().current() == nullptr) throw std::runtime_error(input.string() + ": the import made no document");
}

void WriteOutput(lm::host::Host& host, const OutputChoice& args) {
  if (args.format.empty()) {
    OutputChoice byExtension = args;
    byExtension.format = ExtensionOf(args.output);
    WriteOutput(host, byExtension);
    return;
  }
  const lm::DocumentRef document = host.documents().currentRef();
  if (args.format == kDocumentFormat) {
    if (!args.sets.empty()) throw std::runtime_error("--set is for exporters; a host document has no options");
    if (!args.layers.empty()) throw OptionMistake("--layers is for exporters; a host document keeps every layer");
    if (args.byPath) throw OptionMistake("--by-path is for exporters; the host saves its own documents itself");
    if (const std::string unused = UnusedDialogAnswers(); !unused.empty()) throw std::runtime_error(unused);
    try {
      lm::host::SaveDocumentFile(host, document, args.output);
    } catch (const lm::host::DocumentFileError& e) {
      throw std::runtime_error(args.output.string() + ": " + e.what());
    }
    return;
  }
  lm::host::Files& files = host.files();
  const std::vector<uint32_t> exporters = files.ExportersFor(args.format);
  if (exporters.empty()) throw std::runtime_error("no module exports ." + args.format);
  const uint32_t type = ChooseExporter(files, exporters, args);
  if (!args.sets.empty()) {
    // The exporter finds the first value of a key, so the settings go first.
    std::string text;
    for (const std::string& set : args.sets) text += set + ",";
    text += files.Type(lm::kFileTypeExport, type)->options.optionText;
    if (!files.SetOptionText(lm::kFileTypeExport, type, text))
      throw std::runtime_error("the --set options are too long");
  }
  if (args.byPath) {
    WriteByPath(host, args, type);
    return;
  }
  const std::vector<lm::LayerRef> listed = LayersNamed(host, args.layers);
  const bool existed = fs::exists(args.output);
  const WrittenFiles written(args.output);
  files.SetFileOperationMode(lm::kFileOperationBatch);
  files.ForgetAskedOptionKeys();
  const size_t alerts = host.alerts().shown().size();
  const uint64_t pageLookUps = host.documents().otherPageLookUps();
  const lm::host::FileOperationResult result = args.layers.empty()
                                                   ? files.ExportFile(args.output.string(), type)
                                                   : files.ExportLayers(args.output.string(), type, listed);
  files.SetFileOperationMode(0);
  EndProgressLine();
  // A command that failed leaves no file it made behind.
  const auto discard = [&] {
    std::error_code ignored;
    if (!existed) fs::remove(args.output, ignored);
    written.RemoveEmptyFolders();
  };
  // A list of layers for an exporter that writes whole pages is a mistake in
  // the command too: its file would hold every layer.
  if (!args.layers.empty() && result.refusal.empty() && !result.listRead) {
    discard();
    throw OptionMistake("--layers: the ." + args.format + " exporter writes whole pages, not listed layers");
  }
  // An option that the exporter never looked up is a mistake in the command,
  // whether or not the exporter wrote its file without it.
  for (const std::string& set : args.sets) {
    const std::string key = Lower(set.substr(0, set.find('=')));
    if (files.askedOptionKeys().count(key) == 0) {
      discard();
      std::string keys;
      for (const std::string& asked : files.askedOptionKeys())
        keys += (keys.empty() ? "" : ", ") + WithValues(args.format, asked);
      throw OptionMistake("--set " + set + ": the ." + args.format + " exporter has no option '" + key + "'" +
                          (keys.empty() ? "; it has no options" : "; its options: " + keys));
    }
  }
  // A dialog answer that no dialog took: the command did not do what was asked.
  if (const std::string unused = UnusedDialogAnswers(); !unused.empty()) {
    discard();
    throw std::runtime_error(unused);
  }
  if (!result.refusal.empty() || result.status != lm::kFileDone) {
    discard();
    const std::string why =
        args.output.string() + ": " + FileFailureReason(result, true, lm::host::AlertsSince(host, alerts));
    // A value of --set that the exporter refuses is a usage error, as a key
    // it does not have is.
    if (result.refusal.empty() && result.error == lm::kFileParamError && !args.sets.empty()) throw OptionMistake(why);
    throw std::runtime_error(why);
  }
  // What the exporter told the user of a file it wrote: a warning line.
  if (const std::string said = lm::host::AlertsSince(host, alerts); !said.empty())
    std::fprintf(stderr, "lumaro: %s: %s\n", args.output.string().c_str(), said.c_str());
  if (args.layers.empty() && host.documents().otherPageLookUps() == pageLookUps) NoteOnePageWritten(host, args, type);
  // An exporter that wrote other files than OUTPUT (a file a page, a folder
  // of pictures) names each.
  written.Print();
}

void StartModules(lm::host::Host& host, const fs::path& modules) {
  // Modules own plug-in objects and the other formats; without a folder the
  // host still reads and writes its own documents.
  if (fs::is_directory(modules)) host.tools().LoadFolder(modules);
  host.tools().StartAll();
}

// An exporter of one page writes the current one: page 1, or the page
// asked for, whichever page the file read kept current. The document format
// keeps every page and its own current one.
void ChoosePage(lm::host::Host& host, const ConvertArgs& args) {
  if (args.format == kDocumentFormat && args.page == 0) return;
  if (args.format == kDocumentFormat) throw OptionMistake("--page is for exporters; a host document keeps every page");
  lm::PageService& pages = *host.services().page;
  const int32_t count = pages.GetPageCount();
  const int32_t page = std::max(args.page, 1);
  if (page > count)
    throw OptionMistake("--page " + std::to_string(page) + ": the document has " + std::to_string(count) +
                        (count == 1 ? " page" : " pages"));
  pages.SetCurrentPage(pages.GetPageByIndex(page));
}

int RunConvert(const std::vector<std::string>& words, const fs::path& modules, const fs::path& settings) {
  std::optional<ConvertArgs> args = Parse(words);
  if (!args) return 2;
  // "-" reads standard input or writes standard output; their format is
  // not in a name, so it is given.
  const bool fromStdin = args->input == "-", toStdout = args->output == "-";
  if (fromStdin && args->from.empty()) return UsageError("convert", "- as INPUT needs --from FORMAT");
  if (!fromStdin && !args->from.empty()) return UsageError("convert", "--from is for - as INPUT");
  if (toStdout && args->format.empty()) return UsageError("convert", "- as OUTPUT needs --to FORMAT");
  StandardStreams streams;
  lm::host::HostOptions options;
  options.settingsDir = settings;
  lm::host::Host host(options);
  ShowProgress(host);
  StartModules(host, modules);
  try {
    if (fromStdin) args->input = streams.ReadInput(args->from);
    if (toStdout) args->output = streams.OutputFile(args->format);
    CheckOutput(host, *args);
    const size_t alerts = host.alerts().shown().size();
    ReadInput(host, args->input, args->importer);
    // What the importer told the user of a file it read: a warning line for
    // each alert (an importer names each kind of thing it left out in one).
    for (size_t alert = alerts; alert < host.alerts().shown().size(); ++alert)
      if (const std::string said = lm::host::AlertsSince(host, alert, alert + 1); !said.empty())
        std::fprintf(stderr, "lumaro: %s: %s\n", args->input.string().c_str(), said.c_str());
    ChoosePage(host, *args);
    WriteOutput(host, *args);
    if (toStdout) streams.WriteOutput();
  } catch (const OptionMistake& e) {
    return UsageError("convert", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace lumaro
