// lumaro convert: reads a host document file or any importable file and
// writes a host document file or any exportable format.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lm::host {
class Host;
}

namespace lumaro {

// Where and how a command writes its document: by the output's extension
// (or `format`), with the exporter's options as KEY=VALUE.
struct OutputChoice {
  std::filesystem::path output;
  std::string format;               // empty: the output's extension
  std::vector<std::string> sets;    // KEY=VALUE
  std::vector<std::string> layers;  // names of the only layers to export; empty: the whole page
  std::string importer;             // the module that imports the input; empty: the host's choice
  std::string exporter;             // the export type's name where several write the format; empty: the first
  std::string from;                 // the input's format when it is "-" (standard input)
  bool byPath = false;              // --by-path: the exporter's save by path, with no dialog
  std::string pathOptions;          // --path-options TEXT: the text that save hands the writer
};

// The words of a command that writes a document: `files` names the files it
// takes (the last is the output), the rest are --to FORMAT, --set
// KEY=VALUE, --layers A,B,..., --importer MODULE, --exporter TYPE, and for
// convert --by-path and --path-options TEXT. Null after a usage
// error on stderr.
std::optional<std::vector<std::filesystem::path>> ParseWriteArguments(const char* command,
                                                                      const std::vector<std::string>& args,
                                                                      const std::vector<std::string>& files,
                                                                      OutputChoice& choice);

// An option of the command line that the exporter never read: a usage error
// of the command, not a failed export.
class OptionMistake : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses, before anything is read, an output that no module writes (a
// usage error, OptionMistake, naming the extensions that are written) and
// an output that exists as something other than a regular file (a folder,
// a FIFO: std::runtime_error).
void CheckOutput(lm::host::Host& host, const OutputChoice& choice);
// Throws std::runtime_error naming `path` when it is a folder, a FIFO, a
// socket or a device, which reading or writing would hang on or misuse.
void RefuseSpecialFile(const std::filesystem::path& path, bool writing);

// Whether `path` names a host document file (by its extension) rather than
// a file a module imports.
bool IsHostDocument(const std::filesystem::path& path);
// Reads a host document file or an importable file into the host as its
// current document, through the module `importer` names when it is given;
// throws std::runtime_error with a one-line reason.
void ReadInput(lm::host::Host& host, const std::filesystem::path& input, const std::string& importer = {});
// Writes the current document as `choice` says, through a temporary file;
// throws std::runtime_error with a one-line reason (OptionMistake for an
// option no exporter reads) and leaves no output.
void WriteOutput(lm::host::Host& host, const OutputChoice& choice);
// A host with the modules of `modules` (when that folder exists) started.
void StartModules(lm::host::Host& host, const std::filesystem::path& modules);

// `args` are the words after "convert". Answers the exit status; failures
// are reported as one line on stderr.
int RunConvert(const std::vector<std::string>& args, const std::filesystem::path& modules,
               const std::filesystem::path& settings);

}  // namespace lumaro
