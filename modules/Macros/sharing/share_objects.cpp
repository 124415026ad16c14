#include "sharing/share_objects.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "macro_define.h"
#include "macro_paths.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/dialogs.h"
#include "place_items.h"
#include "sdk/services/document_properties_suite.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_properties.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr const char* kDocumentExtension = ".lmv";
constexpr int32_t kFieldLimit = 450;

struct TextField {
  int32_t item;
  char (ShareObjectsData::*field)[500];
};
constexpr TextField kTextFields[] = {
    {kShareTitle, &ShareObjectsData::title},       {kShareSubject, &ShareObjectsData::subject},
    {kShareAuthor, &ShareObjectsData::author},     {kShareManager, &ShareObjectsData::manager},
    {kShareCompany, &ShareObjectsData::company},   {kShareCategory, &ShareObjectsData::category},
    {kShareKeywords, &ShareObjectsData::keywords}, {kShareComments, &ShareObjectsData::comments},
};

struct PropertyField {
  const PropertySetId* set;
  uint32_t id;
  char (ShareObjectsData::*field)[500];
};
// Each set in its order: a property that cannot be set ends its set.
constexpr PropertyField kSummaryFields[] = {{&kSummaryInformation, 2, &ShareObjectsData::title},
                                            {&kSummaryInformation, 3, &ShareObjectsData::subject},
                                            {&kSummaryInformation, 4, &ShareObjectsData::author},
                                            {&kSummaryInformation, 5, &ShareObjectsData::keywords},
                                            {&kSummaryInformation, 6, &ShareObjectsData::comments}};
constexpr PropertyField kDocumentFields[] = {{&kDocSummaryInformation, 2, &ShareObjectsData::category},
                                             {&kDocSummaryInformation, 14, &ShareObjectsData::manager},
                                             {&kDocSummaryInformation, 15, &ShareObjectsData::company}};

bool EndsWithExtension(const std::string& name) {
  const size_t length = std::strlen(kDocumentExtension);
  return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, kDocumentExtension) == 0;
}

void RefuseName() { Host().ShowAlert(Text(kStrShareNameRefused), Text(kStrOk), ToolString(), ToolString()); }

// The typed properties set on the current document, and kept in its record
// so that the saved document carries those that were set.
void StampProperties(const ShareObjectsData& data) {
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
      broker->AcquireSuite(kDocumentPropertiesSuiteName, kDocumentPropertiesSuiteVersion, &table) != 0 ||
      table == nullptr) {
    return;
  }
  auto& suite = *static_cast<DocumentPropertiesSuite*>(table);
  std::vector<SharedProperty> kept;
  uint8_t setIndex = 0;
  for (const std::span<const PropertyField> set :
       {std::span<const PropertyField>(kSummaryFields), std::span<const PropertyField>(kDocumentFields)}) {
    for (const PropertyField& property : set) {
      const std::string text = FieldString(data.*property.field);
      if (text.empty()) continue;
      if (suite.SetDocumentProperty(property.set, property.id, text.c_str()) != 0) break;
      kept.push_back({setIndex, property.id, text});
    }
    ++setIndex;
  }
  broker->ReleaseSuite(kDocumentPropertiesSuiteName, kDocumentPropertiesSuiteVersion);
  if (!kept.empty()) StoreSharedProperties(kept);
}

// The host's picture of the objects (several as one group of copies); null
// when there are none or no memory.
MemBlock FlattenObjects(const std::vector<ObjectRef>& objects) {
  if (objects.empty()) return nullptr;
  const DrawingCapture capture = Host().NewDrawingCapture(0, 3);
  if (capture == nullptr) return nullptr;
  Host().DrawObjectsIntoCapture(capture, 0, objects.data(), int32_t(objects.size()), 1, 1, 0);
  return Host().GetCapturedDrawing(capture);
}

// The objects in a new document of their own, saved at the data's path; the
// documents current before are current again afterwards and the new one is
// closed on every path.
int32_t SaveAsDocument(ObjectRef object, const ShareObjectsData& data) {
  HostProcs& host = Host();
  DocumentService& documents = *Services().document;
  const std::vector<ObjectRef> objects = SharedObjectsOf(object);
  if (objects.empty()) return -1;
  MemBlock picture = FlattenObjects(objects);
  if (picture == nullptr) return kOutOfMemory;
  DocumentRef first = 0;
  documents.GetCurrentDocument(&first);
  const DocumentRef made = host.NewDocumentOfKind(kDocumentIllustration);
  int32_t status = 0;
  if (made == DocumentRef(-1)) {
    status = kOutOfMemory;
  } else {
    documents.SetCurrentDocument(made);
    const ObjectRef copy = host.UnflattenObject(picture, nullptr);
    if (copy == kNoObject || AddPlacedObject(copy) != 0) {
      status = kOutOfMemory;
    } else {
      StampProperties(data);
      std::string path = FieldString(data.path);
      if (PathExists(path.data()) != 0 &&
          host.ShowAlert(Text(kStrShareOverwrite), Text(kStrYes), Text(kStrCancel), ToolString()) != 1) {
        status = 0;
      } else {
        const uint8_t one = 1;
        status = host.SaveDocumentToPath(0, 1, path.c_str(), &one, 0);
        if (status != 0) host.ShowErrorAlert(int16_t(status), Text(kStrShareSaveFailed), ToolString(path.c_str()));
      }
    }
    documents.SetCurrentDocument(first);
    host.CloseDocument(made);
  }
  documents.SetCurrentDocument(first);
  host.FreeMemBlock(picture);
  return status;
}

}  // namespace

std::vector<ObjectRef> SharedObjectsOf(ObjectRef object) {
  if (object != kSelectionObject) return {object};
  SelectionService& selection = *Services().selection;
  std::vector<ObjectRef> objects;
  const int32_t count = selection.GetSelectionCount();
  for (int32_t i = 1; i <= count; ++i) {
    if (const ObjectRef selected = selection.GetSelectedObject(i); selected != kNoObject) objects.push_back(selected);
  }
  return objects;
}

std::string SharedDocumentPath(const std::string& folder, const std::string& name) {
  if (!IsPlainFileName(name)) return {};
  std::string path = folder + name;
  if (!EndsWithExtension(name)) path += kDocumentExtension;
  if (path.size() + 1 > sizeof ShareObjectsData{}.path || !LiesInside(path, folder)) return {};
  return path;
}

int32_t ShareObjectsDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* data = static_cast<ShareObjectsData*>(Host().GetDialogUserData(dialog));
  if (data == nullptr) return 0;
  HostProcs& host = Host();
  if (code == TM_DIALOG_INIT) {
    for (const int32_t field : {kShareFileName, kShareTitle, kShareSubject, kShareAuthor, kShareManager, kShareCompany,
                                kShareCategory, kShareKeywords, kShareComments}) {
      EditItemSetup setup{};
      setup.kind = kEditKindText;
      setup.minimum = 1 << 16;
      setup.maximum = kFieldLimit << 16;
      setup.itemId = int16_t(field);
      host.InitEditItem(dialog, &setup);
    }
    host.SetDialogItemText(dialog, kShareAuthor, data->author);
    host.SetDialogItemText(dialog, kShareCompany, data->company);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == 2) {
    host.CloseDialog(dialog, 1);
    return 1;
  }
  if (item != 1) return 1;
  char name[kFieldLimit + 1] = {};
  host.GetDialogItemText(dialog, kShareFileName, name, sizeof name);
  const std::string path = SharedDocumentPath(FieldString(data->path), name);
  if (path.empty()) {
    // The dialog stays for another name.
    RefuseName();
    return 1;
  }
  data->accepted = 1;
  CopyFixedText(data->path, sizeof data->path, path.c_str());
  for (const TextField& field : kTextFields) host.GetDialogItemText(dialog, field.item, data->*field.field, 500);
  host.CloseDialog(dialog, 1);
  return 1;
}

int32_t ShareObjects(ObjectRef object, const std::string& folder) {
  auto data = std::make_unique<ShareObjectsData>();
  std::memset(data.get(), 0, sizeof *data);
  if (folder.empty() || folder.size() + 1 > sizeof data->path) return kFileBadName;
  CopyFixedText(data->path, sizeof data->path, folder.c_str());
  HostProcs& host = Host();
  host.GetUserNameAndCompany(data->author, sizeof data->author, data->company, sizeof data->company);
  if (host.IsAltKeyDown() != 0) {
    char answer[256] = {};
    if (host.PromptForText(Text(kStrShareFileNamePrompt), Text(kStrOk), Text(kStrCancel), answer, sizeof answer - 1,
                           0) != 1) {
      return 0;
    }
    const std::string name = answer;
    if (!IsPlainFileName(name + ".jpg") || !LiesInside(folder + name + ".jpg", folder)) {
      RefuseName();
      return kFileBadName;
    }
    return ExportSelectionAsJpeg(object, folder + name + ".jpg");
  }
  palettekit::RunToolDialog(kMacrosOwner, kShareObjectsDialog, &ShareObjectsDialogProc, data.get(),
                            Text(kStrShareObjectsTitle).Text());
  if (data->accepted == 0) return 0;
  return SaveAsDocument(object, *data);
}

}  // namespace lm::macros
