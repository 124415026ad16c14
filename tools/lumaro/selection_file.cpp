#include "selection_file.h"

#include "platform/staged_file.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/pipes.h"

namespace lumaro {

void WriteSelectionFile(lm::host::Host& host, const std::filesystem::path& path) {
  lm::host::Documents& documents = host.documents();
  nlohmann::json list = nlohmann::json::array();
  if (const lm::host::Document* document = documents.current()) {
    // Each object's path, as the file writer numbers them: a layer on
    // several pages under the first of them, members under their group.
    std::map<lm::ObjectRef, std::string> paths;
    std::function<void(lm::ObjectRef, const std::string&)> walk = [&](lm::ObjectRef ref, const std::string& at) {
      const lm::host::DrawingObject* object = documents.FindObject(ref);
      if (object == nullptr) return;
      paths.emplace(ref, at);
      for (size_t i = 0; i < object->members.size(); ++i)
        walk(object->members[i], at + "/members/" + std::to_string(i));
    };
    std::set<lm::LayerRef> seen;
    for (size_t p = 0; p < document->pages.size(); ++p) {
      const lm::host::Page* page = documents.FindPage(document->pages[p]);
      for (size_t l = 0; page != nullptr && l < page->layers.size(); ++l) {
        const lm::host::Layer* layer = documents.FindLayer(page->layers[l]);
        if (layer == nullptr || !seen.insert(page->layers[l]).second) continue;
        const std::string at = "/pages/" + std::to_string(p) + "/layers/" + std::to_string(l) + "/objects/";
        for (size_t i = 0; i < layer->objects.size(); ++i) walk(layer->objects[i], at + std::to_string(i));
      }
    }
    for (lm::ObjectRef ref : document->selection)
      if (const auto found = paths.find(ref); found != paths.end()) list.push_back(found->second);
  }
  const std::string text = list.dump(1) + "\n";
  int16_t status = 0;
  std::unique_ptr<lm::OutputPipe> out = lm::host::MakeFileOutputPipe(path.string(), false, &status);
  if (out != nullptr) {
    status = out->Write(text.data(), uint32_t(text.size()));
    status = out->Finish(status);
  }
  if (status != 0)
    throw std::runtime_error(path.string() + ": cannot write: " +
                             (platform::FileStatusText(status) != nullptr ? platform::FileStatusText(status)
                                                                          : "error " + std::to_string(status)));
}

}  // namespace lumaro
