// Shared pieces of the guides module's tests: a host with the module
// started and a 540 by 720 point page, and the dialogs it showed.
#pragma once

#include <gtest/gtest.h>

#include "host/ui.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace guides_test {

inline lm::Fixed Pt(double value) { return lm::DoubleToFixed(value); }

class GuidesTest : public testing::Test {
 protected:
  GuidesTest() {
    host_.Start({"Guides"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
    document_ = lm::Host().NewDocumentOfKind(1);
    lm::Services().document->SetPageSize(Pt(540), Pt(720));
  }
  ~GuidesTest() override {
    host_.host().undo().Clear();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }

  int16_t Id() { return host_.tools().Find(lm::FourCC("guid")); }
  lm::PageRef Page() { return lm::Services().page->GetCurrentPage(); }
  lm::GuideService& Guides() { return *lm::Services().guide; }
  lm::host::Ui& ui() { return host_.host().ui(); }
  lm::host::UserScript& script() { return ui().script(); }
  // The request the host broadcasts for the module's dialogs.
  int32_t Request(int16_t kind, int32_t a, intptr_t b = 0) {
    lm::GuideDialogRequest request{kind, a, b};
    return lm::Host().BroadcastMessage(lm::TM_GUIDE_DIALOG_REQUEST, &request);
  }
  const lm::host::ItemSnapshot* Opened(int16_t item) {
    if (ui().shownDialogs().empty()) return nullptr;
    return ui().shownDialogs().back().OpenedItem(item);
  }

  lm::testing::ModuleHost host_;

 public:
  lm::DocumentRef document_{};
};

}  // namespace guides_test
