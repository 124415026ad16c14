// The plain document and selection operations of HostProcs.
#include <cstring>
#include <vector>

#include "document_ops.h"
#include "host/document_file.h"
#include "platform/files.h"
#include "platform/system.h"
#include "sdk/draw_port.h"
#include "sdk/procs/files_types.h"

namespace lm::host {
namespace {

DocumentRef NewDocumentOfKind(int32_t kind) { return Docs().NewDocument(kind); }
int32_t CloseDocumentOp(DocumentRef document) { return Docs().CloseDocument(document); }
int32_t HasActiveDocument() { return Docs().current() != nullptr ? 1 : 0; }

int32_t SaveDocumentToPath(DocumentRef document, int32_t, const char* path, const uint8_t*, int32_t) {
  if (path == nullptr || *path == '\0') return kFileBadName;
  const DocumentRef saved = document != 0 ? document : Docs().currentRef();
  if (Docs().FindDocument(saved) == nullptr) return kFileParamError;
  try {
    SaveDocumentFile(CurrentHost(), saved, platform::HostPathFor(path));
  } catch (const DocumentFileError&) {
    return kFileIoError;
  }
  return kFileOk;
}

void CopyCut(char* buffer, int32_t size, const std::string& text) {
  if (buffer == nullptr || size <= 0) return;
  const size_t length = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

void GetUserNameAndCompany(char* name, int32_t nameSize, char* company, int32_t companySize) {
  char user[256] = {};
  platform::DWORD length = sizeof user;
  CopyCut(name, nameSize, platform::WNetGetUserA(nullptr, user, &length) == 0 ? user : "");
  CopyCut(company, companySize, "");
}

// Points per ruler unit of each DocumentUnits value.
Fixed UnitLengthOf(int32_t units) {
  switch (units) {
    case kUnitsInches: return IntToFixed(72);
    case kUnitsMillimetres: return DoubleToFixed(72.0 / 25.4);
    case kUnitsCentimetres: return DoubleToFixed(72.0 / 2.54);
    case kUnitsPicas: return IntToFixed(12);
    default: return kFixedOne;  // points and pixels
  }
}

int32_t GetDocumentUnitScale(Fixed* unitLength, int16_t* scaleFactor) {
  const Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  if (unitLength != nullptr) *unitLength = UnitLengthOf(document->setup.units);
  if (scaleFactor != nullptr) *scaleFactor = 1;
  return kResultOk;
}

int32_t GetDocumentUnitName(uint8_t* name) {
  if (name == nullptr) return kResultRefused;
  name[0] = 0;
  const Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  const char* text = "pt.";
  switch (document->setup.units) {
    case kUnitsInches: text = "in."; break;
    case kUnitsMillimetres: text = "mm."; break;
    case kUnitsCentimetres: text = "cm."; break;
    case kUnitsPicas: text = "pica"; break;
    case kUnitsPixels: text = "pixel"; break;
    default: break;
  }
  const size_t length = std::strlen(text);
  name[0] = uint8_t(length);
  std::memcpy(name + 1, text, length);
  return kResultOk;
}

int32_t IsScalingAttributes() { return 1; }

int32_t CountSelectedObjects() { return int32_t(Docs().Targets(kSelectionObject).size()); }
int32_t AddToSelection(ObjectRef object) { return Docs().Select(object); }
int32_t SelectOnly(ObjectRef object) { return Docs().SelectOnly(object); }
int32_t DeselectObject(ObjectRef object) { return Docs().Deselect(object); }
void DeselectAllObjects() { Docs().ClearSelection(); }

void CompleteDocumentImport() {
  Document* document = Docs().current();
  if (document == nullptr) return;
  Docs().ForEachLayerObject(*document, [](ObjectRef object) { RecalcTree(object); });
  const HostContext* context = CurrentHost().globals().hostContext;
  document->changed = context != nullptr && context->postImportFlag != 0;
  DocumentRef ref = document->ref;
  Docs().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, &ref);
}

}  // namespace

void RecalcTree(ObjectRef ref) {
  DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr) return;
  for (ObjectRef member : std::vector<ObjectRef>(object->members)) RecalcTree(member);
  Docs().RecalcBounds(*object);
}

void InstallDocumentProcs(HostProcs& procs) {
  procs.NewDocumentOfKind = &NewDocumentOfKind;
  procs.CloseDocument = &CloseDocumentOp;
  procs.SaveDocumentToPath = &SaveDocumentToPath;
  procs.GetUserNameAndCompany = &GetUserNameAndCompany;
  procs.HasActiveDocument = &HasActiveDocument;
  procs.CanPerformAction = &HasActiveDocument;
  procs.GetDocumentUnitScale = &GetDocumentUnitScale;
  procs.GetDocumentUnitName = &GetDocumentUnitName;
  procs.IsScalingAttributes = &IsScalingAttributes;
  procs.CountSelectedObjects = &CountSelectedObjects;
  procs.AddToSelection = &AddToSelection;
  procs.SelectOnly = &SelectOnly;
  procs.DeselectObject = &DeselectObject;
  procs.DeselectAllObjects = &DeselectAllObjects;
  procs.CompleteDocumentImport = &CompleteDocumentImport;
}

}  // namespace lm::host
