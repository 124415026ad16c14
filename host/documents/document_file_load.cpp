// Reading the host's document file (host/document_file.h). The file is read
// in two steps: the whole JSON is checked and turned into plain plans
// (document_file_checker.h, document_file_plans.h), so that its first
// problem is found before anything exists; then the document is built from
// the plans (document_file_build.cpp). The text is read as a stream, an
// object at a time, so that no tree of the whole file stands beside the
// plans. What can only fail while building (an owner or a codec refusing
// its data) closes the new document again.
#include <cctype>
#include <deque>
#include <forward_list>
#include <set>

#include <nlohmann/json.hpp>

#include "document_file_checker.h"
#include "document_file_parse.h"
#include "document_file_plans.h"
#include "host/document_file.h"
#include "host/document_file_codecs.h"
#include "host/documents.h"
#include "host/host.h"

namespace lm::host {
namespace {

using namespace docfile;

// Moves the values `plan` points to out of the tree they stand in (which
// the caller owns and is about to free) into `held`, and points at them
// there.
void Hold(const json*& value, std::forward_list<json>& held) {
  if (value == nullptr) return;
  held.push_front(std::move(*const_cast<json*>(value)));  // the tree is the caller's own, not const
  value = &held.front();
}

void KeepHeldValues(ObjectPlan& object, std::forward_list<json>& held);

// The values of the object itself and of the objects that hang below it
// (not its members).
void KeepStoredValues(ObjectPlan& object, std::forward_list<json>& held) {
  ObjectPlan::Stored* stored = object.stored.Find();
  if (stored == nullptr) return;
  Hold(stored->content, held);
  for (auto* list : {&stored->linkedObject, &stored->transparencyObject}) {
    for (ObjectPlan& below : *list) KeepHeldValues(below, held);
  }
}

void KeepHeldValues(ObjectPlan& object, std::forward_list<json>& held) {
  for (ObjectPlan& member : object.members) KeepHeldValues(member, held);
  KeepStoredValues(object, held);
}

void KeepHeldValues(DocumentPlan& plan, std::forward_list<json>& held) {
  for (auto& [name, section] : plan.sections) Hold(section, held);
  for (PagePlan& page : plan.pages) {
    for (LayerPlan& layer : page.layers) {
      for (ObjectPlan& object : layer.objects) KeepHeldValues(object, held);
    }
  }
}

// The checks of a file read as a stream (StreamDocumentJson): each page,
// layer and object is checked into its place in the plan as it ends, and
// the values codecs read while building move into `held`, so that the file's
// values stand in memory one object at a time.
class StreamedCheck : public DocumentStreamSink {
 public:
  StreamedCheck(Checker& checker, DocumentPlan& plan, std::forward_list<json>& held)
      : checker_(checker), plan_(plan), held_(held) {}

  const json& root() const { return root_; }

  void Root(json& root) override {
    root_ = std::move(root);
    checker_.CheckHead(root_, plan_);
  }

  void* Begin(StreamLevel level, void* parent, size_t index) override {
    Frame& frame = frames_.emplace_back();
    const std::string number = std::to_string(index);
    if (level == StreamLevel::Page) {
      frame.page = &plan_.pages.emplace_back();
      frame.path = "/pages/" + number;
      frame.held = &frame.pageHeld;
      return &frame;
    }
    Frame& up = *static_cast<Frame*>(parent);
    frame.held = up.held;
    if (level == StreamLevel::Layer) {
      frame.layer = &up.page->layers.emplace_back();
      frame.path = up.path + ("/layers/" + number);
    } else if (up.layer != nullptr) {
      frame.object = &up.layer->objects.emplace_back();
      frame.path = up.path + ("/objects/" + number);
    } else {
      frame.object = &up.object->members.emplace_back();
      frame.path = up.path + ("/members/" + number);
    }
    return &frame;
  }

  void Expect(void* layer, size_t objects) override { static_cast<Frame*>(layer)->layer->objects.reserve(objects); }

  void End(StreamLevel level, void* item, json& value) override {
    Frame& frame = *static_cast<Frame*>(item);
    if (level == StreamLevel::Page) {
      checker_.CheckPage(value, frame.path, *frame.page, *frame.held);
    } else if (level == StreamLevel::Layer) {
      checker_.CheckLayer(value, frame.path, *frame.held, *frame.layer);
    } else {
      ObjectPlan& object = *frame.object;
      checker_.CheckObject(value, frame.path, object);
      object.members.shrink_to_fit();
      // Its members' values are held already.
      KeepStoredValues(object, held_);
    }
    frames_.pop_back();
  }

  bool Plain(void* item, PlainObject& plain) override {
    Frame& frame = *static_cast<Frame*>(item);
    ObjectPlan& object = *frame.object;
    if (!checker_.CheckPlainObject(plain, frame.path, object)) {
      object = ObjectPlan();  // checked again from its JSON value, which names its problem
      return false;
    }
    KeepStoredValues(object, held_);
    frames_.pop_back();
    return true;
  }

 private:
  // An item being read, and where its plan stands.
  struct Frame {
    JsonPath path;
    PagePlan* page = nullptr;
    LayerPlan* layer = nullptr;
    ObjectPlan* object = nullptr;
    std::set<int> pageHeld;         // a page's: the layer ids it holds
    std::set<int>* held = nullptr;  // its page's
  };

  Checker& checker_;
  DocumentPlan& plan_;
  std::forward_list<json>& held_;
  json root_;
  std::deque<Frame> frames_;  // references stay while items are added
};

// The checked plan of a file's text, with the values its codecs read while
// building in `held`. The text is read as a stream; one that simdjson does
// not read is checked as the tree nlohmann's parser reads (where it does).
DocumentPlan CheckDocumentText(Host& host, const std::string& text, std::forward_list<json>& held) {
  json root;
  {
    DocumentPlan plan;
    Checker checker(host);
    StreamedCheck sink(checker, plan, held);
    if (StreamDocumentJson(text, sink, root)) {
      checker.CheckTail(sink.root(), plan);
      for (auto& [name, section] : plan.sections) Hold(section, held);
      return plan;
    }
  }
  held.clear();
  DocumentPlan plan = Checker(host).Check(root);
  // The tree goes before the document is built, so that its memory serves
  // the objects instead of adding to them: what the codecs read while
  // building moves out of it first.
  KeepHeldValues(plan, held);
  return plan;
}

// Builds the document of a checked plan.
DocumentRef BuildCheckedDocument(Host& host, DocumentPlan& plan) {
  Documents& docs = host.documents();
  const DocumentRef previous = docs.currentRef();
  const DocumentRef ref = docs.NewDocument(plan.kind, false);
  if (ref == kNoRef) throw DocumentFileError("/document/kind", "could not make the document");
  try {
    BuildDocument(host, *docs.FindDocument(ref), plan);
  } catch (...) {
    docs.CloseDocument(ref);
    if (docs.FindDocument(previous) != nullptr) docs.SetCurrent(previous);
    throw;
  }
  // Listeners that read the document's own settings when it opens find
  // them read.
  docs.AnnounceOpened(ref);
  return ref;
}

}  // namespace

DocumentRef LoadDocumentText(Host& host, const std::string& text) {
  std::forward_list<json> held;
  DocumentPlan plan = CheckDocumentText(host, text, held);
  return BuildCheckedDocument(host, plan);
}

ObjectRef UnflattenObjectText(Host& host, const std::string& text) {
  Document* document = host.documents().current();
  if (document == nullptr) throw DocumentFileError("", "no document");
  DocumentPlan paint;
  json root = ParseDocumentJson(text);
  // The object's JSON is renumbered to the sections merged into the
  // document before it is checked; what was merged goes again when the
  // object is refused.
  std::vector<std::pair<const DocumentSectionCodec*, std::vector<size_t>>> merged;
  const auto unmerge = [&] {
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) it->first->unmerge(host, *document, it->second);
  };
  try {
    if (root.is_object() && root.contains("object") && root.value("version", 0) >= docfile::kCarriedSectionsVersion) {
      for (const auto& [name, codec] : DocumentSections()) {
        if (codec.merge == nullptr || !root.contains(name)) continue;
        std::vector<size_t> mark;
        std::string problem;
        if (!codec.merge(host, root[name], *document, root["object"], mark, problem)) {
          FailBelow("/" + name, problem);
        }
        merged.emplace_back(&codec, std::move(mark));
      }
    }
    ObjectPlan object = Checker(host).CheckFlattened(root, paint);
    const ObjectRef made = BuildFlattenedObject(host, *document, paint, object);
    if (made == kNoObject) unmerge();
    return made;
  } catch (...) {
    unmerge();
    throw;
  }
}

bool IsHostDocumentFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".json" || extension == ".lmv";
}

DocumentRef LoadDocumentFile(Host& host, const std::filesystem::path& path) {
  // The text goes once it is checked: the document is built without it.
  std::forward_list<json> held;
  DocumentPlan plan = CheckDocumentText(host, ReadDocumentFileText(path), held);
  const DocumentRef ref = BuildCheckedDocument(host, plan);
  host.documents().FindDocument(ref)->path = std::filesystem::absolute(path).lexically_normal().string();
  return ref;
}

}  // namespace lm::host
