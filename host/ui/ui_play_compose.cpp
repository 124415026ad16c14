#include "ui_play_compose.h"

#include <vector>

#include "host/host.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "sdk/input_method.h"

namespace lm::host {
namespace {

// The composition the stand-in input method runs: where it stands in the
// edited text and how many bytes it holds.
struct Composition {
  const Host* host = nullptr;
  int32_t base = 0;
  int32_t length = 0;
  bool pressed = false;  // a press on the edited text is the input method's until its release
};
Composition gComposition;

// The composition ends where it stands, and the input method lets the
// edited text go.
bool EndComposition(Ui& ui) {
  CompositionSpan span{gComposition.base, gComposition.length};
  gComposition = {};
  const bool ended = ui.SendHookEvent(TM_HOOK_COMPOSITION_END, &span) != 0;
  ui.SendHookEvent(TM_HOOK_INPUT_DETACH, nullptr);
  return ended;
}

}  // namespace

bool CompositionTakesPointer(Host& host, bool press, bool release, FixedPoint point) {
  Ui& ui = host.ui();
  if (gComposition.host != &host || !ui.IsHookActive()) return false;
  if (!press) {
    const bool taken = gComposition.pressed;
    if (release) gComposition.pressed = false;
    return taken;
  }
  EditedObjectHitQuery query{};
  query.point = point;
  if (ui.SendHookEvent(TM_HOOK_HIT_EDITED, &query) != 0 && query.hit != 0) {
    gComposition.pressed = true;
    return true;
  }
  EndComposition(ui);
  return false;
}

std::string PlayComposition(Host& host, const PlayStep& step) {
  Ui& ui = host.ui();
  if (!ui.IsHookActive()) return "no text is edited by a tool-event hook to compose into";
  const bool running = gComposition.host == &host;
  if (step.count == kComposeReconvert) {
    CompositionSpan span{step.action.start, step.action.end};
    return ui.SendHookEvent(TM_HOOK_RECONVERT, &span) != 0 ? "" : "the edited text took no reconversion";
  }
  if (step.count == kComposeEnd) {
    if (!running) return "no composition runs";
    return EndComposition(ui) ? "" : "the edited text took no composition end";
  }
  if (!running) {
    // The input method composes in the text itself only where the text says
    // it takes that; it first makes the text its own.
    InputMethodQuery inPlace{};
    if (ui.SendHookEvent(TM_HOOK_INPUT_IN_PLACE, &inPlace) == 0 || inPlace.inPlace == 0)
      return "the edited text takes no composition in place";
    ui.SendHookEvent(TM_HOOK_INPUT_ATTACH, nullptr);
    CompositionStart start{};
    if (ui.SendHookEvent(TM_HOOK_COMPOSITION_START, &start) == 0) return "the edited text takes no composition";
    gComposition = {&host, start.offset, 0};
  }
  // Its window shows the composition in the kind of font the text is typed
  // in (the stand-in has no window of its own to show it in).
  InputFontQuery font{};
  ui.SendHookEvent(TM_HOOK_INPUT_FONT, &font);
  // The input method's window goes where the edited text says.
  CompositionWindowQuery window{};
  ui.SendHookEvent(TM_HOOK_COMPOSITION_WINDOW, &window);
  std::vector<CompositionClause> clauses;
  for (const auto& clause : step.clauses) clauses.push_back({clause[0], clause[1], clause[2]});
  const std::string& text = step.action.text;
  CompositionRecord record{clauses.data(),       int32_t(clauses.size()), text.data(),
                           int32_t(text.size()), gComposition.base,       int32_t(step.action.value)};
  gComposition.length = int32_t(text.size());
  return ui.SendHookEvent(TM_HOOK_COMPOSITION_UPDATE, &record) != 0 ? "" : "the edited text took no composition";
}

}  // namespace lm::host
