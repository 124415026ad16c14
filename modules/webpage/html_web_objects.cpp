#include "html_web_objects.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "exportkit/host_access.h"
#include "htmlkit/html_doc_file.h"
#include "htmlkit/markup_ids.h"
#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;

std::string SwapEvent(const std::string& name, const std::string& url) {
  return "ChangeImage( '" + lm::htmlkit::JsStringInAttribute(name) + "', '" + lm::htmlkit::JsStringInAttribute(url) +
         "' ); return true;";
}

// A state image is preloaded once, however many areas of its map swap it.
void AddPreload(std::vector<std::string>& preloads, std::string entry) {
  if (std::find(preloads.begin(), preloads.end(), entry) == preloads.end()) preloads.push_back(std::move(entry));
}

}  // namespace

int32_t WriteRolloverEvents(lm::exportkit::MarkupNode& root, const Rollover& r, std::vector<std::string>& preloads) {
  using namespace lm::htmlkit;
  int32_t ok = 1;
  if (!r.over.empty()) {
    ok = root.AddAttribute(kAttrOnMouseOver, SwapEvent(r.name, r.over).c_str(), 0) &&
         root.AddAttribute(kAttrOnMouseOut, SwapEvent(r.name, r.normal).c_str(), 0);
    AddPreload(preloads, r.name + "_over:" + r.over);
  }
  if (ok && !r.down.empty()) {
    // Letting go shows what the pointer still rests on.
    ok = root.AddAttribute(kAttrOnMouseDown, SwapEvent(r.name, r.down).c_str(), 0) &&
         root.AddAttribute(kAttrOnMouseUp, SwapEvent(r.name, r.over.empty() ? r.normal : r.over).c_str(), 0);
    AddPreload(preloads, r.name + "_down:" + r.down);
  }
  return ok;
}

}  // namespace lm::webpage
