// A stand-in host with the knife (and what a test adds) loaded: documents
// opened from text, scripts played as a user plays them, and what the page
// holds and the user was told afterwards.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/document_file.h"
#include "host/host.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "sdk/services/page_service.h"

namespace knifetest {

class KnifeHostTest : public ::testing::Test {
 protected:
  void StartModules(std::initializer_list<std::string> names) { modules_.Start(names); }
  lm::host::Host& host() { return modules_.host(); }
  void Open(const std::string& text) { document_ = lm::host::LoadDocumentText(host(), text); }
  std::string Saved() { return lm::host::SaveDocumentText(host(), document_); }
  void Play(const nlohmann::json& script) { lm::host::PlayScript(host(), lm::host::ParsePlayScript(script)); }
  // The current layer's objects, bottom first.
  std::vector<lm::ObjectRef> Objects() {
    lm::PageService& pages = *host().services().page;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    std::vector<lm::ObjectRef> out;
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) out.push_back(pages.GetObjectByIndex(layer, i));
    return out;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& alert : host().alerts().shown()) texts.push_back(alert.message);
    return texts;
  }

  lm::testing::ModuleHost modules_;
  lm::DocumentRef document_ = 0;
};

}  // namespace knifetest
