// The Find module loaded into a stand-in host, with a document of text
// objects, its stored records and the Find command at hand.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "find_records.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "host_testing/text_documents.h"
#include "sdk/services/page_service.h"

namespace lm::find {

using nlohmann::json;

constexpr uint32_t kFndt = 0x666E6474;

using lm::testing::TextObject;

inline json Plain(const std::string& chars, json flags = json::array()) {
  return lm::testing::PlainTextObject(chars, flags);
}

inline json Document(const std::vector<json>& pages) {
  return lm::testing::DocumentOfPages(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json", pages);
}

class FindHost : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"Find"});
    tool_ = host_.tools().Find(kFndt);
    ASSERT_GE(tool_, 0);
  }
  HostProcs& P() { return host_.host().procs(); }

  void Open(const json& document) {
    const auto path = folder_ / "doc.json";
    ASSERT_TRUE(lm::testing::WriteFile(path, document.dump()));
    ASSERT_NE(lm::host::LoadDocumentFile(host_.host(), path), 0);
    host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  }

  FindTextSpec& Spec() {
    DocBlock block = P().FindDocBlock(kFndt, 2);
    if (block == 0) {
      block = P().NewDocBlock(kFndt, 2);
      P().SetDocBlockSize(block, 544);
      std::memset(P().GetDocBlockData(block), 0, 544);
    }
    return *static_cast<FindTextSpec*>(P().GetDocBlockData(block));
  }
  FindPrefs& Prefs() { return *static_cast<FindPrefs*>(P().GetPrefBlockData(P().FindPrefBlock(kFndt, 1, 32))); }

  // A find step performed as an action with these criteria (26335 Find,
  // 26336 Change, 26337 Change all).
  void Perform(int32_t action, FindTextSpec spec) {
    struct {
      int32_t id;
      void* data;
      int32_t size;
      int32_t context;
    } perform{action, &spec, int32_t(sizeof spec), 0};
    host_.Send(tool_, TM_ACTION_PERFORM, &perform);
  }
  // One Find step with the document's criteria.
  void Find() { Perform(26335, Spec()); }
  // The Palettes menu's Find Text... command.
  void MenuCommand() {
    MenuCommandRecord record{nullptr, 11115};
    host_.Send(tool_, TM_MENU_COMMAND, &record);
  }
  // The object in edit and its selection after a Find, or {-1, 0, 0}.
  std::array<int32_t, 3> Shown() {
    const HostContext& context = *host_.host().globals().hostContext;
    if (context.editObject == -1 || context.activeText == nullptr) return {-1, 0, 0};
    return {context.editObject, context.activeText->selStart, context.activeText->selEnd};
  }
  ObjectRef ObjectAt(int32_t page, int32_t index) {
    PageService& pages = *host_.host().services().page;
    return pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetPageByIndex(page), 1), index);
  }
  size_t Completes() {
    size_t n = 0;
    for (const auto& alert : host_.host().alerts().shown()) n += alert.message == "Search complete";
    return n;
  }

  // The open Find palette's frame, null while it is closed.
  DialogWindow* Palette() {
    for (DialogWindow* palette : host_.host().ui().palettes())
      if (palette->paletteOwner == kFndt) return palette;
    return nullptr;
  }
  // An item of any pane of the palette.
  DialogItem* Item(int32_t id) {
    DialogWindow* frame = Palette();
    if (frame == nullptr) return nullptr;
    if (DialogItem* item = frame->Item(id)) return item;
    for (DialogWindow* pane : frame->children)
      if (DialogItem* item = pane->Item(id)) return item;
    return nullptr;
  }
  bool Enabled(int32_t id) { return Item(id) != nullptr && Item(id)->enabled; }
  bool Shown(int32_t id) {
    DialogWindow* frame = Palette();
    if (frame == nullptr) return false;
    for (DialogWindow* pane : frame->children)
      if (DialogItem* item = pane->Item(id)) return pane->visible && item->visible;
    return false;
  }
  // The user's actions queued on the script, played in the palette.
  lm::host::UserScript& User() { return host_.host().ui().script(); }
  void Play() { host_.host().ui().AnswerInPalette(Palette()); }
  const std::string& Chars(ObjectRef object) {
    return host_.host().documents().FindObject(object)->extras().text.chars;
  }

  lm::testing::TempFolder folder_;
  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::find
