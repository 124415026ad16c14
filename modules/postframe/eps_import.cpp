#include "eps_import.h"

#include <algorithm>

#include "dsc_comments.h"
#include "eps_file.h"
#include "epsf_frame.h"
#include "epsf_ids.h"
#include "epsf_object.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/document_service.h"
#include "shell/file_request.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr uint32_t kImportTool = FourCC("ioft");

// The busy cursor for the span of one step.
class BusyCursorScope {
 public:
  BusyCursorScope() : token_(Host().BeginBusyCursor()) {}
  ~BusyCursorScope() { Host().EndBusyCursor(token_); }
  BusyCursorScope(const BusyCursorScope&) = delete;
  BusyCursorScope& operator=(const BusyCursorScope&) = delete;

 private:
  int32_t token_;
};

void SetChoiceButtons(DialogWindow* window, int32_t choice) {
  HostProcs& host = Host();
  host.SetDialogItemValue(window, kItemEmbed, choice == kChoiceEmbed ? 1 : 0);
  host.SetDialogItemValue(window, kItemConvert, choice == kChoiceConvert ? 1 : 0);
  host.SetDialogItemValue(window, kItemReference, choice == kChoiceReference ? 1 : 0);
}

// A new document grows to hold the object.
void EnlargeDocument(ObjectRef object) {
  DocumentService& documents = *Services().document;
  FixedRect extent{}, bounds{};
  if (documents.GetDocumentExtent(&extent) != 0 || Host().GetObjectBounds(object, &bounds) != 0) return;
  const Fixed height = std::max(extent.bottom - extent.top, bounds.bottom - bounds.top);
  const Fixed width = std::max(extent.right - extent.left, bounds.right - bounds.left);
  const FixedRect grown{extent.top, extent.left, extent.top + height, extent.left + width};
  documents.SetDocumentExtent(&grown);
}

}  // namespace

int32_t QueryEpsConversion(int32_t* status) {
  if (status != nullptr) *status = 0;
  const int16_t tool = Host().FindToolByCode(kImportTool);
  if (tool < 0) return 0;
  QueryImportFilter query{1, 1, 0};
  const int32_t sent = Host().SendToolMessage(tool, 0, TM_QUERY_IMPORT_FILTER, &query);
  if (status != nullptr) *status = sent;
  return query.row;
}

int8_t RunEpsfDialog(int16_t id, DialogProc proc, void* data, int32_t titleString) {
  const std::string title = LoadEpsfString(titleString - kEpsfStringBase);
  DialogRecord record = ModuleDialogRecord(id, proc, data, title.c_str());
  record.flags[0] = 1;
  return Host().RunModalDialog(&record);
}

int32_t ImportDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  HostProcs& host = Host();
  auto& choice = *static_cast<int32_t*>(host.GetDialogUserData(window));
  if (code == TM_DIALOG_INIT) {
    host.InitRadioButtonItem(window, kItemEmbed);
    host.InitRadioButtonItem(window, kItemConvert);
    host.InitRadioButtonItem(window, kItemReference);
    host.InitGroupBoxItem(window, kItemGroup);
    SetChoiceButtons(window, choice);
    host.SetDialogItemFocus(window, kItemOk);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_CHANGED) return 0;
  switch (item) {
    case kItemCancel: return 0;
    case kItemOk:
      choice = host.GetDialogItemValue(window, kItemEmbed) != 0       ? kChoiceEmbed
               : host.GetDialogItemValue(window, kItemConvert) != 0   ? kChoiceConvert
               : host.GetDialogItemValue(window, kItemReference) != 0 ? kChoiceReference
                                                                      : kChoiceEmbed;
      return 0;
    case kItemEmbed:
    case kItemConvert:
    case kItemReference:
      choice = item == kItemEmbed ? kChoiceEmbed : item == kItemConvert ? kChoiceConvert : kChoiceReference;
      SetChoiceButtons(window, choice);
      return 1;
    default: return 1;
  }
}

int32_t CreateEpsfObjectFromFile(FileSpec spec, EpsHeaderInfo& header, uint32_t kind, int16_t& error) {
  error = 0;
  EpsFile file;
  int32_t status = file.Open(spec);
  if (status == 0) status = file.Seek(int32_t(header.postScriptOffset));
  if (status != 0) {
    error = int16_t(status);
    return -1;
  }
  FontList().Reset();
  EpsInfo info{};
  int32_t result = 0;
  if (!ParseDscComments(info, header, file)) {
    result = 1;
  } else if (FontList().Count() > 0 && Host().PrepareFontLookup() != 0) {
    result = -1;
  } else {
    const ObjectRef object = CreateEpsfObject(file, &info, header, spec, error);
    if (object == -1) {
      result = -1;
    } else if ((kind >> 16) == kFileImportNewDocument || (kind >> 16) == kFileImportNewDocumentAlt) {
      EnlargeDocument(object);
    }
  }
  FontList().Reset();
  return result;
}

void ImportEpsFile(FileRecord& record) {
  const FileSpec spec = record.fileSpec;
  const uint32_t kind = record.kind;
  int32_t queryStatus = 0;
  const int32_t filter = QueryEpsConversion(&queryStatus);
  if (filter != 0) record.formatRow = uint32_t(filter);
  EpsHeaderInfo header;
  {
    BusyCursorScope busy;
    if (ReadEpsHeader(spec, header) != 0) return FailFileRequest(record, kFileNotMine);
  }
  int32_t choice = kChoiceEmbed;
  const bool offerConversion = filter != 0 && header.mode != kChoiceOpi;
  if (RunEpsfDialog(offerConversion ? kImportDialog : kImportDialogNoConvert, &ImportDialogProc, &choice,
                    kStringImportOptions) == 0)
    return FailFileRequest(record, kFileCancelled);
  Host().SetProgressRange(0, 100);
  BusyCursorScope busy;
  if (queryStatus != 0) {
    FailFileRequest(record, kFileFailed);
  } else {
    // An OPI file embedded keeps its tag, so that its output knows the comments.
    header.mode = choice == kChoiceEmbed && header.mode == kChoiceOpi ? kChoiceOpi : choice;
    if (choice == kChoiceConvert) {
      // The import module answers the record itself; its answer is always 0.
      record.status = kFileFailed;
      if (Host().SendToolMessage(Host().FindToolByCode(kImportTool), 0, TM_FILE_IMPORT, &record) == -1)
        FailFileRequest(record, kFileFailed);
    } else {
      int16_t error = 0;
      const int32_t made = CreateEpsfObjectFromFile(spec, header, kind, error);
      if (made == 0)
        record.status = kFileDone;
      else
        FailFileRequest(record, made == 1 ? kFileNotMine : kFileFailed, {}, error);
    }
  }
  Host().EndProgress();
}

}  // namespace lm::postframe
