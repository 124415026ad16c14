// The stand-in graphics filter kit: its libraries are in-process fakes
// (platform/library.h) that load only from their files in a kit folder, so a
// caller binds them with LoadLibraryA and GetProcAddress exactly as it binds
// the kit's own. Import side: import_records.h, type_table.h, gdsf.h and the
// stream scripts its filters replay (script_format.h). Export side:
// export_table.h; its calls are recorded as a readable trace.
//
// The functions below belong to the kit library (lumaro_filterkit): the host
// registers the kit once, installers and tests lay out kit folders, and
// tests look at what the last run did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace filterkit {

// The kit's folder name below the host's program folder.
inline constexpr const char* kKitFolderName = "Image Stream";
inline constexpr const char* kTypeDetectorFile = "imstype.dll";
inline constexpr const char* kDriverFile = "ISGDI32.DLL";

// Registers every kit library (the type detector, the driver, the import and
// export filters) with the platform; registering again does no harm.
void RegisterKit();
void UnregisterKit();

// The file names of every kit library, as a kit folder holds them.
std::vector<std::string> KitFileNames();
// The files an installation lays out: every library but the export filters
// that write no file of their format (DRW, WPG and IGES), so that the export
// module, which offers only the formats whose filter is installed, lists no
// format that every export to is then refused.
std::vector<std::string> InstalledKitFileNames();
// Writes the files of the libraries `names` (default: all) into `folder`, a
// host path that must exist; false when one cannot be written.
bool InstallKitFiles(const std::string& folder, const std::vector<std::string>& names = KitFileNames());

// What the last ImportFile call of any filter did.
struct ImportRunReport {
  std::string filter;            // "IMDRW2.FLT"
  std::string input;             // the path it was given
  int32_t result = 0;            // what ImportFile answered
  std::vector<std::string> log;  // one line per call it made, with the answer
  std::vector<int32_t> options;  // the option array as the begin of the stream left it (empty before)
  std::string failure;           // the text of its failure report, if it made one
};
ImportRunReport LastImportRun();

// The trace of the last drawing the export side opened: one line per call,
// from C_OpenCGI on. The output file of a drawing receives the lines up to
// its CCloseOutput.
std::string LastExportTrace();

// Whether the export filters without a format of their own (DRW, WPG and
// IGES) write the call trace into their output file, for tests that read
// it there. Off by default: they then refuse the output with
// kKitNotSupported, so that no user's file holds a trace.
void SetTraceOutputs(bool on);

}  // namespace filterkit
