// Slide transitions a module registers: the host's per-slide setting gives
// the current slide the chosen transition with the handler's own settings,
// and runs the options only when the handler says it has some.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/document_file.h"
#include "host/host.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/transition_records.h"

namespace {

std::vector<uint32_t> gTransitionCalls;
lm::TransitionRecord gPreviewed{};
int32_t TransitionHandler(lm::ProcRecord* record, int32_t, uint32_t code, void*) {
  gTransitionCalls.push_back(code);
  lm::HostProcs& procs = lm::host::CurrentHost().procs();
  auto* data = static_cast<lm::TransitionRecord*>(procs.GetProcRecordData(record));
  if (code == lm::kTransitionFillDefaults) {
    data->speed = int16_t(40 + data->number);
    data->delay = 3;
    data->direction = 2;
  }
  if (code == lm::kTransitionHasOptions) data->hasOptions = data->number == 2 ? 1 : 0;
  if (code == lm::kTransitionPreview) gPreviewed = *data;
  return 1;
}

TEST(SlideTransitions, PerSlideSettingTakesTheRegisteredTransition) {
  lm::testing::ModuleHost modules;
  modules.Start({});
  lm::host::Host& host = modules.host();
  lm::HostProcs& procs = host.procs();
  lm::host::LoadDocumentFile(host, std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "slides.json");
  gTransitionCalls.clear();
  const auto name = [](const char* text) {
    std::vector<uint8_t> out(1, uint8_t(std::strlen(text)));
    out.insert(out.end(), text, text + std::strlen(text));
    return out;
  };
  lm::ProcRecord* small = procs.NewListenerWithHandler(&TransitionHandler, 2);
  EXPECT_EQ(procs.RegisterTransition(small, 1, name("Small").data(), 0), -50);  // no room for the record
  lm::ProcRecord* one = procs.NewListenerWithHandler(&TransitionHandler, sizeof(lm::TransitionRecord));
  lm::ProcRecord* two = procs.NewListenerWithHandler(&TransitionHandler, sizeof(lm::TransitionRecord));
  EXPECT_EQ(procs.RegisterTransition(one, 0, name("None").data(), 0), -50);
  EXPECT_EQ(procs.RegisterTransition(one, 1, name("").data(), 0), -50);
  ASSERT_EQ(procs.RegisterTransition(one, 5, name("Plain").data(), 0), 0);
  ASSERT_EQ(procs.RegisterTransition(two, 2, name("Fancy").data(), 0), 0);

  lm::PageService& pages = *host.services().page;
  const lm::PageRef page = pages.GetCurrentPage();
  EXPECT_EQ(host.ui().ChooseSlideTransition("Plain"), "");
  lm::PageTransition transition{};
  ASSERT_EQ(pages.GetPageTransition(page, &transition), 0);
  EXPECT_EQ(transition.kind, 5);
  EXPECT_EQ(transition.settings[0], 45);
  EXPECT_EQ(transition.settings[1], 3);
  EXPECT_EQ(transition.settings[2], 2);
  EXPECT_EQ(gTransitionCalls, (std::vector<uint32_t>{lm::kTransitionFillDefaults, lm::kTransitionHasOptions}));

  // The slide's own settings stay when it takes the transition it has.
  transition.settings[0] = 7;
  pages.SetPageTransition(page, &transition);
  gTransitionCalls.clear();
  EXPECT_EQ(host.ui().ChooseSlideTransition("Plain"), "");
  pages.GetPageTransition(page, &transition);
  EXPECT_EQ(transition.settings[0], 7);
  EXPECT_EQ(gTransitionCalls, (std::vector<uint32_t>{lm::kTransitionHasOptions}));

  // The preview is of the slide's own transition, with its settings.
  gTransitionCalls.clear();
  EXPECT_EQ(host.ui().ChooseSlideTransition("Preview"), "");
  EXPECT_EQ(gTransitionCalls, (std::vector<uint32_t>{lm::kTransitionPreview}));
  EXPECT_EQ(gPreviewed.speed, 7);
  EXPECT_EQ(gPreviewed.page, page);

  gTransitionCalls.clear();
  EXPECT_EQ(host.ui().ChooseSlideTransition("Fancy"), "");
  EXPECT_EQ(gTransitionCalls,
            (std::vector<uint32_t>{lm::kTransitionFillDefaults, lm::kTransitionHasOptions, lm::kTransitionRunOptions}));

  // A handler that is gone is offered no more.
  procs.DisposeProcRecord(two);
  EXPECT_EQ(host.ui().ChooseSlideTransition("Fancy"), "no slide transition \"Fancy\" (registered: \"Plain\")");
  EXPECT_EQ(host.ui().ChooseSlideTransition("Preview"), "the slide's transition 2 is not registered");
}

// Options that set the speed to 60, or to 0 (which no slide show plays)
// for kind 3; kind 4 has no options.
int32_t EditingHandler(lm::ProcRecord* record, int32_t, uint32_t code, void*) {
  auto* data = static_cast<lm::TransitionRecord*>(lm::host::CurrentHost().procs().GetProcRecordData(record));
  if (code == lm::kTransitionFillDefaults) *data = {data->number, 10, 0, 1, 0, 0, data->page};
  if (code == lm::kTransitionHasOptions) data->hasOptions = data->number == 4 ? 0 : 1;
  if (code == lm::kTransitionRunOptions) data->speed = data->number == 3 ? 0 : 60;
  return 1;
}

TEST(SlideTransitions, TheListNamesEachTransitionAndItsOptionsStayWithinTheSlideShowsRanges) {
  lm::testing::ModuleHost modules;
  modules.Start({});
  lm::host::Host& host = modules.host();
  lm::HostProcs& procs = host.procs();
  lm::host::LoadDocumentFile(host, std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "slides.json");
  std::vector<lm::ProcRecord*> handlers;
  for (const auto& [kind, name] : std::vector<std::pair<int32_t, std::string>>{{2, "Two"}, {3, "Three"}, {4, "Four"}}) {
    std::vector<uint8_t> text(1, uint8_t(name.size()));
    text.insert(text.end(), name.begin(), name.end());
    handlers.push_back(procs.NewListenerWithHandler(&EditingHandler, sizeof(lm::TransitionRecord)));
    ASSERT_EQ(procs.RegisterTransition(handlers.back(), kind, text.data(), 0), 0);
  }
  std::vector<std::string> heard;
  auto listen = [](const lm::TransitionEntry* entry, void* state) -> int32_t {
    static_cast<std::vector<std::string>*>(state)->push_back(
        std::to_string(entry->value) + " " + std::to_string(entry->kind) + " " +
        std::string(reinterpret_cast<const char*>(entry->name + 1), entry->name[0]));
    return entry->kind == 3 ? 1 : 0;
  };
  EXPECT_EQ(procs.EnumerateTransitions(listen, &heard), 2) << "an answer of 1 stops the walk";
  EXPECT_EQ(heard, (std::vector<std::string>{"1 2 Two", "2 3 Three"}));
  EXPECT_EQ(procs.GetTransitionKindAt(3), 4);
  EXPECT_EQ(procs.GetTransitionKindAt(4), 0);
  EXPECT_EQ(procs.GetTransitionHandler(3), handlers[1]);

  lm::PageTransition transition{};
  ASSERT_EQ(procs.GetDefaultTransition(2, &transition), 0);
  EXPECT_EQ(transition.kind, 2);
  EXPECT_EQ(transition.settings[0], 10);
  EXPECT_EQ(procs.GetDefaultTransition(9, &transition), -50);
  struct Case {
    int32_t kind;
    int32_t result;
    int16_t speed;
  };
  for (const Case c : {Case{2, 0, 60}, Case{3, -50, 10}, Case{4, 1, 10}, Case{9, -50, 10}}) {
    transition = {c.kind, {10, 0, 1}, {0, 0}};
    EXPECT_EQ(procs.EditTransitionOptions(c.kind, &transition), c.result) << c.kind;
    EXPECT_EQ(transition.settings[0], c.speed) << c.kind;
  }
  // A handler that went is not in the list.
  procs.DisposeProcRecord(handlers[0]);
  EXPECT_EQ(procs.GetTransitionKindAt(1), 3);
  EXPECT_EQ(procs.GetTransitionHandler(2), nullptr);
}

}  // namespace
