#include "host/document_file_tables.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/host_procs.h"

namespace lm::host {

ScopedDocumentFileTables::ScopedDocumentFileTables(Documents& documents, DocumentFileTables& tables)
    : documents_(documents), previous_(documents.fileTables()) {
  documents_.SetFileTables(&tables);
}

ScopedDocumentFileTables::~ScopedDocumentFileTables() { documents_.SetFileTables(previous_); }

namespace {

int32_t GetInkDocumentIndex(InkRef ink) {
  DocumentFileTables* tables = CurrentDocuments().fileTables();
  return tables != nullptr && CurrentDocuments().FindInk(ink) != nullptr ? tables->InkIndex(ink) : -1;
}

int32_t GetStrokeDocumentIndex(StrokeRef stroke) {
  DocumentFileTables* tables = CurrentDocuments().fileTables();
  return tables != nullptr && CurrentDocuments().FindStroke(stroke) != nullptr ? tables->StrokeIndex(stroke) : -1;
}

// The read context is the tables the reader handed the owner; any other
// pointer is refused rather than followed.
DrawingObject* ReadTarget(void* readContext, ObjectRef object) {
  DocumentFileTables* tables = CurrentDocuments().fileTables();
  if (tables == nullptr || readContext != static_cast<void*>(tables)) return nullptr;
  return CurrentDocuments().FindObject(object);
}

// The entry's reference is left in the object's header word uncounted:
// the owner takes it from there and puts its own word back.
int32_t InkFromDocumentIndex(void* readContext, int32_t index, int32_t /*mode*/, ObjectRef object) {
  DrawingObject* target = ReadTarget(readContext, object);
  const InkRef ink = target != nullptr ? CurrentDocuments().fileTables()->InkAt(index) : kNoInk;
  if (ink == kNoInk) return -1;
  target->header.fillInk = ink;
  return 0;
}

int32_t StrokeFromDocumentIndex(void* readContext, int32_t index, ObjectRef object) {
  DrawingObject* target = ReadTarget(readContext, object);
  const StrokeRef stroke = target != nullptr ? CurrentDocuments().fileTables()->StrokeAt(index) : kNoStroke;
  if (stroke == kNoStroke) return -1;
  target->header.stroke = stroke;
  return 0;
}

}  // namespace

void InstallDocumentFileTableProcs(HostProcs& procs) {
  procs.GetInkDocumentIndex = &GetInkDocumentIndex;
  procs.GetStrokeDocumentIndex = &GetStrokeDocumentIndex;
  procs.InkFromDocumentIndex = &InkFromDocumentIndex;
  procs.StrokeFromDocumentIndex = &StrokeFromDocumentIndex;
}

}  // namespace lm::host
