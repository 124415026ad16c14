// The stand-in host with the envelope module loaded, for the module's tests:
// a document, a selected rectangle, the record of an enveloped object and
// the recorded step sent as the host plays it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../envelope_data.h"
#include "../envelope_edit.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/services/action_service.h"
#include "sdk/services/effect_record_suite.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::envelope {

constexpr Fixed F(double v) { return Fixed(std::lround(v * 65536.0)); }
inline const FixedRect kBox{F(0), F(0), F(90), F(120)};

class EnvelopeTest : public ::testing::Test {
 protected:
  EnvelopeTest() {
    host_.Start({"Envelope"});
    tool_ = host_.tools().Find(kEnvelopeOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~EnvelopeTest() override {
    // The edit mode lives in the module's globals, which outlast the host.
    ExitEnvelopeEdit();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  HostProcs& procs() { return host_.host().procs(); }
  const EffectRecordSuite& Effects() {
    void* table = nullptr;
    host_.host().broker().Acquire(kEffectRecordSuiteName, kEffectRecordSuiteVersion, &table);
    host_.host().broker().Release(kEffectRecordSuiteName, kEffectRecordSuiteVersion);
    return *static_cast<const EffectRecordSuite*>(table);
  }
  ObjectRef SelectedRect(FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectRect, object), 0);
    procs().SetObjectFrame(object, &frame);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    procs().DeselectAllObjects();
    procs().AddToSelection(object);
    return object;
  }
  std::optional<EnvelopeView> RecordOf(ObjectRef object) {
    const EffectRecordSuite& effects = Effects();
    const int32_t effect = effects.GetObjectEffect(object);
    return ReadEnvelopeData(effects.GetEffectRecordData(effect), effects.GetEffectRecordSize(effect));
  }
  void Perform(int32_t style, int32_t rows, int32_t columns, int32_t number) {
    int32_t data[4] = {style, rows, columns, number};
    ActionPerformRecord record{26330, data, sizeof data, kActionContextPlayback};
    EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &record), 1);
  }
  std::string LastAlert() {
    const auto& shown = host_.host().alerts().shown();
    return shown.empty() ? "" : shown.back().message;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::envelope
