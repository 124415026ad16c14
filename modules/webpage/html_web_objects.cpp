#include "html_web_objects.h"

#include <cstring>

#include "exportkit/host_access.h"
#include "htmlkit/html_doc_file.h"
#include "htmlkit/markup_ids.h"
#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;

// The record: the counts of the normal, rollover and pressed drawings (a
// look exists when its count is above 0), then the look word.
constexpr uint32_t kRolloverCountWord = 1, kPressedCountWord = 2, kLookWord = 3, kRecordWords = 4;

int32_t* WebRecordOf(lm::ObjectRef object) {
  if (Host().GetObjectField(object, lm::kFieldOwner) != int32_t(lm::FourCC("CWEB"))) return nullptr;
  if (Host().GetPluginObjectDataSize(object) < kRecordWords * sizeof(int32_t)) return nullptr;
  return static_cast<int32_t*>(Host().LockObject(object));
}

std::string SwapEvent(const std::string& name, const std::string& url) {
  return "ChangeImage( '" + lm::htmlkit::JsStringInAttribute(name) + "', '" + lm::htmlkit::JsStringInAttribute(url) +
         "' ); return true;";
}

}  // namespace

bool IsWebObject(lm::ObjectRef object) {
  if (WebRecordOf(object) == nullptr) return false;
  Host().UnlockObject(object);
  return true;
}

WebObjectLooks::WebObjectLooks(lm::ObjectRef object) : object_(object) {
  int32_t* record = WebRecordOf(object);
  if (record == nullptr) return;
  int32_t words[kRecordWords];
  std::memcpy(words, record, sizeof words);
  Host().UnlockObject(object);
  valid_ = true;
  rollover_ = words[kRolloverCountWord] > 0;
  pressed_ = words[kPressedCountWord] > 0;
  saved_ = words[kLookWord];
}

WebObjectLooks::~WebObjectLooks() { Show(WebLook(saved_)); }

void WebObjectLooks::Show(WebLook look) {
  int32_t* record = valid_ ? WebRecordOf(object_) : nullptr;
  if (record == nullptr) return;
  const int32_t value = look;
  std::memcpy(record + kLookWord, &value, sizeof value);
  Host().UnlockObject(object_);
}

int32_t WriteRolloverEvents(lm::exportkit::MarkupNode& root, const Rollover& r, std::vector<std::string>& preloads) {
  using namespace lm::htmlkit;
  int32_t ok = 1;
  if (!r.over.empty()) {
    ok = root.AddAttribute(kAttrOnMouseOver, SwapEvent(r.name, r.over).c_str(), 0) &&
         root.AddAttribute(kAttrOnMouseOut, SwapEvent(r.name, r.normal).c_str(), 0);
    preloads.push_back(r.name + "_over:" + r.over);
  }
  if (ok && !r.down.empty()) {
    // Letting go shows what the pointer still rests on.
    ok = root.AddAttribute(kAttrOnMouseDown, SwapEvent(r.name, r.down).c_str(), 0) &&
         root.AddAttribute(kAttrOnMouseUp, SwapEvent(r.name, r.over.empty() ? r.normal : r.over).c_str(), 0);
    preloads.push_back(r.name + "_down:" + r.down);
  }
  return ok;
}

}  // namespace lm::webpage
