// Shared pieces of the text utilities' tests: a host with the module loaded
// (engine calls reach the same host), a clock the tests move, and documents
// of linked text frames made in the document file.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "host_testing/text_documents.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace flowwrap_test {

using nlohmann::json;

// A text frame of a chain: its characters in one style of 12-point DejaVu
// Sans, its paragraphs' formats, its place and its capacity.
struct Frame {
  std::string chars;
  double top = 72;
  int capacity = 60;
  // {first character, format index} of each paragraph; one of format 0 when empty.
  std::vector<std::pair<int, int>> paragraphs = {};
  double height = 60;
  double width = 200;
};

// The document: frames linked in order (ids 0, 1, ...) with these paragraph formats.
inline json ChainDocument(const std::vector<Frame>& frames, json formats = json::array({{{"alignment", 0}}})) {
  json objects = json::array();
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    json paragraphs = json::array();
    if (f.paragraphs.empty()) {
      paragraphs.push_back({{"first", 0}, {"format", 0}});
    } else {
      for (const auto& [first, format] : f.paragraphs) paragraphs.push_back({{"first", first}, {"format", format}});
    }
    json link = {{"capacity", f.capacity}};
    if (i > 0) link["previous"] = int(i - 1);
    if (i + 1 < frames.size()) link["next"] = int(i + 1);
    const json rect = {f.top, 72.0, f.top + f.height, 72.0 + f.width};
    objects.push_back({{"kind", 2},
                       {"id", int(i)},
                       {"frame", rect},
                       {"bounds", rect},
                       {"content",
                        {{"chars", f.chars},
                         {"styles", json::array({{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}}})},
                         {"runs", json::array({{{"first", 0}, {"style", 0}}})},
                         {"formats", formats},
                         {"paragraphs", paragraphs},
                         {"flags", lm::kTextLinked},
                         {"shape", {{"kind", lm::kShapeLinked}, {"owner", "TexU"}, {"link", link}}}}}});
  }
  return lm::testing::DocumentOfPages(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json", {objects});
}

// A host with the text utilities loaded; engine calls reach it through the
// module globals.
class FlowHost : public testing::Test {
 protected:
  FlowHost() {
    host_.Start({"flowwrap"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    host_.host().messages().SetClock([this] { return now_; }, [this](uint64_t ms) { now_ += ms; });
  }
  ~FlowHost() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::HostProcs& procs() { return host_.host().procs(); }
  lm::host::Text& text() { return host_.host().text(); }

  void Open(const json& document) { lm::host::LoadDocumentText(host_.host(), document.dump()); }
  lm::ObjectRef FrameAt(int index) {
    return lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/" + std::to_string(index));
  }
  // The frame's characters as its object keeps them (the text in edit first
  // brought up to date).
  std::string Chars(int index) {
    if (host_.host().text().editRecord() != nullptr) host_.host().text().UpdateEditObject();
    return host_.host().documents().FindObject(FrameAt(index))->extras().text.chars;
  }
  // Runs the flow's deferred work until none is left.
  void Settle() {
    for (int round = 0; round < 50; ++round) {
      now_ += 20000;
      if (host_.host().messages().RunPendingTasks() == 0) return;
    }
    ADD_FAILURE() << "the deferred flow work did not end";
  }

  // Sends TM_TEXT_REFLOW for the frame, put in edit, as the host would.
  int32_t Reflow(int frame, int32_t lines, uint16_t flags) {
    EXPECT_EQ(procs().SetEditObject(FrameAt(frame)), 0);
    lm::TextRecord*& record = host_.host().globals().hostContext->activeText;
    lm::ReflowEditState state{};
    lm::ReflowRequest request{&record, lines, &state, flags, 0};
    return host_.Send(host_.tools().Find(lm::FourCC("TexU")), lm::TM_TEXT_REFLOW, &request,
                      reinterpret_cast<uintptr_t>(record->shapeBlock));
  }
  // The frame's text as its object keeps it and the host lays it out.
  lm::TextObjectInfo Info(int frame) {
    text().EndEdit();
    lm::TextObjectInfo info{};
    EXPECT_EQ(procs().GetTextObjectInfo(FrameAt(frame), &info), 0);
    return info;
  }
  const lm::host::TextContent& Content(int frame) {
    return host_.host().documents().FindObject(FrameAt(frame))->extras().text;
  }

  uint64_t now_ = 1;
  lm::testing::ModuleHost host_;
};

}  // namespace flowwrap_test
