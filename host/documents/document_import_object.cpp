// A file made into one object of the current document, for a module that
// places it itself: the file is opened as a document of its own (the host's
// reader or the importer that takes it), the objects of that document's page
// are carried over as pictures and the document is closed again.
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document_ops.h"
#include "host/document_file.h"
#include "host/files.h"
#include "platform/files.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm::host {
namespace {

// The document the file was opened into, or kNoRef; *read tells whether
// the file was read whole.
DocumentRef OpenAsDocument(Host& host, const std::filesystem::path& path, bool* read) {
  *read = false;
  Documents& docs = host.documents();
  if (IsHostDocumentFile(path)) {
    try {
      const DocumentRef loaded = LoadDocumentFile(host, path);
      *read = true;
      return loaded;
    } catch (const DocumentFileError&) {
      return kNoRef;
    }
  }
  // An importer places what it reads on the current document's layer.
  const DocumentRef made = docs.NewDocument(kDocumentIllustration);
  if (made == kNoRef) return kNoRef;
  docs.SetCurrent(made);
  const FileOperationResult result = host.files().ImportFile(path.string(), kFileImportNewDocument << 16);
  *read = result.refusal.empty() && result.status == kFileDone;
  return made;
}

// The objects of the document's current page (its first when none is
// current), bottom layer first, each as the document file writes one.
std::vector<std::string> FlattenPage(Host& host, Document& document) {
  Documents& docs = host.documents();
  std::vector<std::string> texts;
  PageRef pageRef = document.currentPage != kNoRef ? document.currentPage
                    : document.pages.empty()       ? kNoRef
                                                   : document.pages.front();
  const Page* page = docs.FindPage(pageRef);
  if (page == nullptr) return texts;
  for (LayerRef layerRef : page->layers) {
    const Layer* layer = docs.FindLayer(layerRef);
    if (layer == nullptr) continue;
    for (ObjectRef object : layer->objects) {
      try {
        texts.push_back(FlattenObjectText(host, object));
      } catch (const DocumentFileError&) {
      }
    }
  }
  return texts;
}

ObjectRef MakeAgain(Host& host, const std::vector<std::string>& texts) {
  Documents& docs = host.documents();
  std::vector<ObjectRef> made;
  for (const std::string& text : texts) {
    try {
      made.push_back(UnflattenObjectText(host, text));
    } catch (const DocumentFileError&) {
    }
  }
  if (made.empty()) return kNoObject;
  if (made.size() == 1) return made.front();
  const ObjectRef group = docs.NewObject();
  DrawingObject* object = docs.FindObject(group);
  bool complete = object != nullptr && docs.MakeKind(*object, kObjectGroup) == kResultOk;
  for (ObjectRef member : made) {
    if (complete && docs.InsertMember(group, member, SIZE_MAX) == kResultOk) continue;
    complete = false;
    docs.Dispose(member);
  }
  if (!complete) {
    docs.Dispose(group);
    return kNoObject;
  }
  docs.RecalcBounds(*docs.FindObject(group));
  return group;
}

void FitInto(HostProcs& procs, ObjectRef object, const Rect16& area) {
  // What the file stored as bounds is not trusted to be the drawing's.
  RecalcTree(object);
  FixedRect bounds{};
  procs.GetObjectBounds(object, &bounds);
  const WindowPoint topLeft{area.top, area.left};
  FixedPoint from{};
  procs.WindowToDocPoint(&topLeft, &from);
  const bool point = area.bottom - area.top <= 0 || area.right - area.left <= 0;
  if (!point) {
    const WindowPoint bottomRight{area.bottom, area.right};
    FixedPoint to{};
    procs.WindowToDocPoint(&bottomRight, &to);
    const Fixed width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width > 0 && height > 0 && to.h > from.h && to.v > from.v) {
      procs.ScaleObject(object, Fixed(int64_t(to.h - from.h) * 65536 / width),
                        Fixed(int64_t(to.v - from.v) * 65536 / height), nullptr);
      procs.GetObjectBounds(object, &bounds);
    }
  }
  procs.OffsetObject(object, from.h - bounds.left, from.v - bounds.top);
}

int16_t ImportFileToObject(const char* path, Rect16* area, ObjectRef* object) {
  if (object != nullptr) *object = kNoObject;
  if (path == nullptr || *path == '\0' || object == nullptr) return kFileBadName;
  Host& host = CurrentHost();
  Documents& docs = host.documents();
  const DocumentRef target = docs.currentRef();
  if (target == kNoRef) return kFileIoError;
  const std::string native = platform::HostPathFor(path);
  std::error_code error;
  if (native.empty() || !std::filesystem::is_regular_file(native, error)) return kFileNotFound;
  // What an importer does to the short-lived document is no step of the
  // user's: recorded, it would be an undo step of its own, and closing the
  // document would have to drop the whole history with it.
  int16_t& recordingOff = host.globals().undoRecordingOff;
  const int16_t recordingWas = std::exchange(recordingOff, int16_t(1));
  // Nor has it a window of its own: modules leave the panes they dock and
  // the pane settings alone while it is open, so that panes stored with the
  // file neither come up for it nor wait for the next document opened.
  uint8_t& panesSuppressed = host.globals().panesSuppressed;
  const uint8_t panesWere = std::exchange(panesSuppressed, uint8_t(1));
  const uint64_t entries = host.undo().entriesAdded();
  bool read = false;
  const DocumentRef source = OpenAsDocument(host, native, &read);
  std::vector<std::string> texts;
  if (Document* opened = docs.FindDocument(source); read && opened != nullptr && source != target)
    texts = FlattenPage(host, *opened);
  if (source != kNoRef && source != target) docs.CloseDocument(source, host.undo().entriesAdded() == entries);
  recordingOff = recordingWas;
  panesSuppressed = panesWere;
  docs.SetCurrent(target);
  if (texts.empty()) return kFileIoError;
  const ObjectRef made = MakeAgain(host, texts);
  if (made == kNoObject) return kFileIoError;
  if (area != nullptr) FitInto(host.procs(), made, *area);
  *object = made;
  return kFileOk;
}

}  // namespace

void InstallImportObjectProcs(HostProcs& procs) { procs.ImportFileToObject = &ImportFileToObject; }

}  // namespace lm::host
