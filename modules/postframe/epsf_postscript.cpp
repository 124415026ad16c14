#include "epsf_postscript.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "eps_file.h"
#include "platform/resources.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/services/file_system_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/separation.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

// The PostScript snippets among the module's resources ("PS_code").
enum PsCode : uint32_t { kEpsHead = 1, kEpsSep = 2, kEpsfCmyk = 3, kProcess = 4, kCustom = 5, kEpsTrail = 7 };

ViewProcs* View() {
  HostContext* context = ModuleHostGlobals->hostContext;
  return context != nullptr ? context->viewProcs : nullptr;
}

void Write(const char* text, size_t length) {
  if (ViewProcs* view = View(); view != nullptr && length > 0)
    view->WritePostScriptPassthrough(text, int32_t(std::min<size_t>(length, 0x7FFFFFFF)));
}
void Write(const std::string& text) { Write(text.data(), text.size()); }

// A snippet up to its first NUL or its end.
void WriteSnippet(PsCode id) {
  const auto* resource = platform::FindResourceA(ModuleInstance, id, "PS_code");
  if (resource == nullptr) return;
  const auto* text = static_cast<const char*>(platform::LockResource(platform::LoadResource(ModuleInstance, resource)));
  const uint32_t size = platform::SizeofResource(ModuleInstance, resource);
  Write(text, strnlen(text, size));
}

void EndObject() {
  if (ViewProcs* view = View()) view->EndPostScriptObject();
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f ", value);
  return text;
}

// The plate the host is writing, or -1 for composite output; `asProcess`
// whether custom colours go to the process plates.
int32_t HostPlate(SeparationPlate& plate, bool& asProcess) {
  SuiteBroker* broker = nullptr;
  SeparationSuite* suite = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
      broker->AcquireSuite(kSeparationSuiteName, kSeparationSuiteVersion, reinterpret_cast<void**>(&suite)) != 0)
    return -1;
  const int32_t answer = suite->GetSeparationPlate(&plate);
  asProcess = suite->PrintsCustomColorsAsProcess() != 0;
  broker->ReleaseSuite(kSeparationSuiteName, kSeparationSuiteVersion);
  return answer == 0 ? plate.plate : -1;
}

// A placed reference's PostScript copied from its file, in blocks.
int32_t CopyReferencedPostScript(const char* path, uint32_t start) {
  FileSystemService& files = *Services().fileSystem;
  FileSpec spec = 0;
  int32_t status = files.NewFileSpec(&spec);
  if (status == 0) status = files.SetFileSpecPath(spec, path);
  FileRef file = 0;
  if (status == 0) status = files.OpenFile(spec, kEpsOpenMode, &file);
  int32_t length = 0;
  if (status == 0) status = files.GetFileLength(file, &length);
  if (status == 0 && uint32_t(length) < start) status = -1;
  if (status == 0) status = files.SetFilePosition(file, kFileFromStart, int32_t(start), nullptr);
  if (status == 0) {
    std::vector<char> buffer(65536);
    for (uint32_t left = uint32_t(length) - start; left > 0 && status == 0;) {
      int32_t count = int32_t(std::min<uint32_t>(left, uint32_t(buffer.size())));
      status = files.ReadFile(file, &count, buffer.data());
      if (count <= 0) break;
      Write(buffer.data(), size_t(count));
      left -= uint32_t(count);
    }
  }
  if (file != 0) files.CloseFile(file);
  if (spec != 0) files.DisposeFileSpec(spec);
  return status;
}

void ReportUnreadReference(const EpsfRecord& record) {
  const std::string path(record.path, strnlen(record.path, sizeof record.path));
  const size_t slash = path.find_last_of("/\\");
  const std::string text = "The EPS file '" + (slash == std::string::npos ? path : path.substr(slash + 1)) +
                           "' could not be read; its object was left out of the output.";
  Host().MessageBeep(0);
  Host().ShowAlert(text.c_str(), "OK", "", "");
}

}  // namespace

// Plates are composite output too; the drawing for the page's inks
// (kOutputSeparations) writes no PostScript.
bool IsPostScriptOutput() { return Host().GetOutputMode() == kOutputComposite; }

bool IsPostScriptCapture() {
  constexpr int32_t kCapturePostScript = 2;
  HostContext* context = ModuleHostGlobals->hostContext;
  return context != nullptr && context->drawPort != nullptr && context->drawPort->GetCaptureKind != nullptr &&
         context->drawPort->GetCaptureKind() == kCapturePostScript;
}

bool IsSeparatedOutput() {
  SeparationPlate plate{};
  bool asProcess = false;
  return HostPlate(plate, asProcess) >= 0;
}

std::string PlacementLine(const EpsfRecord& record, const FixedRect& frame) {
  const int16_t* box = record.info.bounds;  // lower y, lower x, upper y, upper x
  const double boxWidth = std::max(1, box[3] - box[1]), boxHeight = std::max(1, box[2] - box[0]);
  return Number(-box[1]) + Number(-box[2]) + Number(FixedToDouble(frame.right - frame.left) / boxWidth) +
         Number(FixedToDouble(frame.bottom - frame.top) / boxHeight) + Number(FixedToDouble(frame.left)) +
         Number(FixedToDouble(frame.top)) + "ex\n";
}

int32_t SelectSeparationPlate(const EpsfRecord& record, int32_t hostPlate) {
  static constexpr uint32_t kFlags[] = {kEpsBlack, kEpsYellow, kEpsMagenta, kEpsCyan, kEpsCustomColors};
  if (hostPlate < 0 || hostPlate > 4) return -1;
  return (record.info.colorFlags & kFlags[hostPlate]) != 0 ? hostPlate : -1;
}

bool WriteEpsfPostScript(const EpsfRecord& record, uint32_t size, const FixedRect& frame) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  SeparationPlate plate{};
  bool asProcess = false;
  const int32_t hostPlate = HostPlate(plate, asProcess);
  const char* text = reinterpret_cast<const char*>(bytes + record.postScriptOffset);
  uint64_t length = record.tag == kEpsfReference ? 0 : record.postScriptSize;
  if (hostPlate >= 0) {
    int32_t digit = SelectSeparationPlate(record, hostPlate);
    // Custom colours printed as process colours reach every process plate.
    if (digit < 0 && asProcess && hostPlate < 4 && (record.info.colorFlags & kEpsCustomColors) != 0) digit = hostPlate;
    if (digit < 0) return true;
    // A DCS file's own data for the plate, when it names one.
    for (uint32_t i = 0; i < record.plateCount; ++i) {
      PlateEntry entry;
      std::memcpy(&entry, bytes + record.plateOffset + i * sizeof entry, sizeof entry);
      entry.name[sizeof entry.name - 1] = '\0';
      if (strcasecmp(entry.name, plate.name) != 0) continue;
      const uint64_t at = uint64_t(record.postScriptOffset) + entry.dataOffset;
      const uint64_t count = entry.dataLength != 0 ? entry.dataLength : record.postScriptSize;
      if (record.tag != kEpsfReference && at + count <= size) {
        text = reinterpret_cast<const char*>(bytes + at);
        length = count;
      }
      break;
    }
    WriteSnippet(kEpsHead);
    plate.name[sizeof plate.name - 1] = '\0';
    Write("(" + std::string(plate.name) + ") " + std::to_string(digit) + "\n");
    WriteSnippet(kEpsSep);
    WriteSnippet(kEpsfCmyk);
    WriteSnippet(asProcess ? kProcess : kCustom);
    Write(PlacementLine(record, frame));
    Write(text, size_t(length));
    WriteSnippet(kEpsTrail);
    EndObject();
    return true;
  }
  WriteSnippet(kEpsHead);
  Write(PlacementLine(record, frame));
  bool read = true;
  if (record.tag == kEpsfReference) {
    read = CopyReferencedPostScript(record.path, record.postScriptSize) == 0;
  } else {
    Write(text, size_t(length));
  }
  WriteSnippet(kEpsTrail);
  EndObject();
  if (!read) ReportUnreadReference(record);
  return read;
}

}  // namespace lm::postframe
