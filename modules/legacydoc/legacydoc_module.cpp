// The old-document module's dispatcher: the file type at TM_INIT, imports of
// version 3 and Vexilo files, saves in the version 3 format, and the replay
// of a recorded save, the open dialog's previews and old macro sets, and the
// drawing of hatch fills.
#include <cstring>
#include <string>

#include "import/document_builder.h"
#include "import/import_state.h"
#include "import/old_macro_sets.h"
#include "import/page_setup.h"
#include "legacydoc_action.h"
#include "objects/hatch_drawing.h"
#include "sdk/draw_port.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/old_macro_set.h"
#include "sdk/services/doc_internals_suite.h"
#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/file_request.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "storage/disk_file.h"
#include "v3/document_reader.h"
#include "v3/file_preview.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kOpenDialogFlags = 1156;
constexpr uint32_t kSaveDialogFlags = 8194;

void RegisterFileTypes() {
  const std::string extension = ToolString().FromResource(kTextExtension).Text();
  FileTypeRecord record = MakeFileTypeRecord({
      .owner = FourCC(LUMARO_MODULE_CODE),
      .version = 2,
      .pattern = "*." + extension + ";*.vxl",
      .name = std::string(ToolString().FromResource(kTextTypeName).Text()) + " (*.LMS)",
      .extension = extension,
      .flags = kOpenDialogFlags,
  });
  if (Host().RegisterImportFileType(&record) == 0) return;
  record.flags = kSaveDialogFlags;
  Host().RegisterExportFileType(&record);
}

// An old macro set: answered whatever its status, which the request carries.
int32_t LoadMacroSet(OldMacroSetRequest& request) {
  LoadOldMacroSet(request);
  return 1;
}

// The host's suite for converted documents, asked for at each import.
DocInternalsSuite* DocInternals() {
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
      broker->AcquireSuite(kDocInternalsSuiteName, kDocInternalsSuiteVersion, &table) != 0) {
    return nullptr;
  }
  return static_cast<DocInternalsSuite*>(table);
}

// What a successful import tells the host, then the guides and grids of every page.
void FinishImport(DocInternalsSuite* internals) {
  if (internals != nullptr) {
    const HostContext* context = ModuleHostGlobals->hostContext;
    internals->NoteConvertedFormat(kVersion3DocumentFormat, context != nullptr ? context->conversionWordA : 0);
    internals->NoteConvertedFormatContext(kVersion3DocumentFormat, context != nullptr ? context->conversionWordB : 0);
  }
  ApplyGuidesAndGrids();
}

void HandleImport(FileRecord& record) {
  ResetImport();
  ImportState& s = Import();
  s.showStageTexts = Host().IsShiftKeyDown() != 0;
  s.requestKind = record.kind;
  DocInternalsSuite* internals = DocInternals();
  Host().BeginProgress(ToolString().FromResource(kTextTypeName));
  Host().SetProgressRange(0, 100);
  DocumentReader reader;
  CFileInputPipe pipe;
  uint32_t length = 0;
  bool ok = false;
  int16_t error = pipe.IFileInputPipeExt(record.fileSpec, &length);
  if (error == kStatusOk) {
    const ReadOutcome read = reader.Read(pipe, length);
    s.macintoshFile = !reader.IsWindows();
    s.scale75 = reader.Scale75() != 0;
    if (!read.recognised) {
      s.notRecognised = true;
    } else if (read.status != 0 || read.text != 0) {
      error = read.text != 0 ? int16_t(1) : read.status;
      s.errorText = read.text;
    } else {
      ok = BuildDocument(reader);
      error = s.errorCode;
    }
  }
  Host().EndProgress();
  if (ok) FinishImport(internals);
  const int32_t made = ok ? s.document : 0;
  std::memcpy(&record.flag28, &made, sizeof made);
  if (ok) {
    Host().UpdateDocumentDisplay();
    record.status = kFileDone;
  } else if (s.stoppedByUser) {
    FailFileRequest(record, kFileCancelled);
  } else if (s.notRecognised) {
    FailFileRequest(record, kFileNotMine);
  } else {
    const char* text = s.errorText != 0 ? ToolString().FromResource(s.errorText).Text() : "";
    FailFileRequest(record, kFileFailed, text, error != 0 ? error : int16_t(kStatusOutOfMemory));
  }
}

void HandleExport(FileRecord& record) {
  SaveToRecord(record);
  if (record.status == 0 && Services().action->IsRecording() != 0) {
    SaveAction action(record);
    Services().action->PerformAction(&action, 0);
  }
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>([] {
                                     RegisterFileTypes();
                                     // The hatch fills the files' hatch records become are drawn here.
                                     Host().RegisterToolCode(kInkHatch);
                                   })
                                   .On<TM_DRAW_FILL>(&DrawHatchFill)
                                   .On<TM_FILE_IMPORT>(&HandleImport)
                                   .On<TM_FILE_EXPORT>(&HandleExport)
                                   .On<TM_FILE_PREVIEW>([](FilePreviewRecord& record) {
                                     DrawFilePreview(record);
                                     return 0;
                                   })
                                   .On<TM_LOAD_OLD_MACRO_SET, OldMacroSetRequest>(&LoadMacroSet)
                                   .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
                                     PlaySaveAction(record);
                                     return 1;
                                   });

}  // namespace
}  // namespace lm::legacydoc

int32_t ToolDispatch() { return lm::legacydoc::kMessages.Dispatch(*lm::CurrentToolParams); }
