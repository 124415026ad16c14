// Typing into a curve text edited in place: 1,000 keys at the end of the
// sample's title bound to a long line, played through the host as the user
// types them, left-aligned (each key lays out only what follows the caret)
// and right-aligned (every character moves, so each key lays the whole text
// out), beside the same keys typed into the host's own text object. One run
// each: the time per key, the two halves of each run (equal halves: the cost
// does not grow with the text) and the ratios to the host's typing.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_ratio.h"
#include "flowwrap_bench_host.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui_play.h"
#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"

namespace {

using nlohmann::json;

constexpr int kKeys = 1000;

// The sample drawing with its title aligned as asked (0 left, -1 right);
// `tall` gives the title a frame that holds all that is typed, below the
// page's foot (the text flow takes a frame's overflow to a new frame and
// ends its editing).
std::string Drawing(int alignment, bool tall = false) {
  std::ifstream in(LUMARO_SOURCE_DIR "/modules/pathglyph/tests/data/drawing.json");
  json document = json::parse(in);
  json& title = document["pages"][0]["layers"][0]["objects"][0];
  title["content"]["formats"][0]["alignment"] = alignment;
  if (tall) title["bounds"] = title["frame"] = json::array({72.0, 72.0, 3000.0, 540.0});
  return document.dump();
}

void Play(lm::host::Host& host, const std::string& script) {
  lm::host::PlayScript(host, lm::host::ParsePlayScript(json::parse(script)));
}

// Half of the keys, each a step of its own as a user types them.
std::string HalfOfTheKeys() {
  std::string script = "[";
  for (int i = 0; i < kKeys / 2; ++i) script += std::string(i > 0 ? ", " : "") + R"({"type": "a"})";
  return script + "]";
}

// The character count a curve text's record holds.
int CurveTextLength(lm::HostProcs& procs, lm::ObjectRef text) {
  const auto* record = static_cast<const std::byte*>(procs.GetObjectRecord(text));
  int16_t count = 0;
  if (record != nullptr) std::memcpy(&count, record + 96, sizeof count);
  return count;
}

struct Run {
  double halves[2] = {0, 0};
  int typed = 0;  // the characters the text gained
};

// The title bound to a line long enough for all that is typed, edited with
// the Path Text tool from a press on its first character.
Run CurveText(int alignment) {
  Run run;
  lm::bench::InFlowwrapHost(Drawing(alignment), [&](lm::host::Host& host, uint64_t&) {
    lm::HostProcs& procs = host.procs();
    const lm::ObjectRef line = procs.NewObject();
    procs.MakeObjectOfKind(lm::kObjectPolygon, line);
    const lm::FixedPoint points[3] = {{500 << 16, 0}, {500 << 16, 4500 << 16}, {500 << 16, 9000 << 16}};
    procs.SetObjectPoints(line, points, 3);
    procs.RecalcObjectBounds(line, 0);
    const lm::ObjectPosition top{0, 0, 0};
    host.services().page->PlaceObjectAt(&top, line);
    lm::BindTextToPathRequest request{lm::host::ObjectAtPath(host, "/pages/0/layers/0/objects/0"), line, -7};
    host.tools().Send(host.tools().Find(lm::FourCC("LmTe")), lm::TM_BIND_TEXT_TO_PATH, &request);
    if (request.result == -1) return;
    const auto* document = host.documents().current();
    const lm::FixedRect page = host.documents().FindPage(document->currentPage)->rect;
    const std::string at = "[" + std::to_string(3.0 - lm::FixedToDouble(page.left)) + ", " +
                           std::to_string(500.0 - lm::FixedToDouble(page.top)) + "]";
    Play(host, R"([{"tool": "LmTe"}, {"press": )" + at + R"(}, {"release": )" + at + R"(}, {"key": "End"}])");
    const int before = CurveTextLength(procs, request.result);
    const std::string half = HalfOfTheKeys();
    for (double& seconds : run.halves) seconds = lm::bench::Seconds([&] { Play(host, half); });
    Play(host, R"([{"key": "Escape"}])");
    run.typed = CurveTextLength(procs, request.result) - before;
  });
  return run;
}

// The same keys at the end of the title, the host's own text.
Run HostText() {
  Run run;
  lm::bench::InFlowwrapHost(Drawing(0, true), [&](lm::host::Host& host, uint64_t&) {
    Play(host, R"([{"edit": "/pages/0/layers/0/objects/0", "range": [21, -1]}])");
    const lm::ObjectRef title = lm::host::ObjectAtPath(host, "/pages/0/layers/0/objects/0");
    const int before = int(host.documents().FindObject(title)->extras().text.chars.size());
    const std::string half = HalfOfTheKeys();
    for (double& seconds : run.halves) seconds = lm::bench::Seconds([&] { Play(host, half); });
    Play(host, R"([{"key": "Escape"}])");
    run.typed = int(host.documents().FindObject(title)->extras().text.chars.size()) - before;
  });
  return run;
}

}  // namespace

int main() {
  const Run left = CurveText(0), right = CurveText(-1), theirs = HostText();
  // Like work: every text gained all the keys.
  const std::string gained = "left " + std::to_string(left.typed) + ", right " + std::to_string(right.typed) +
                             ", host " + std::to_string(theirs.typed) + " of " + std::to_string(kKeys) + " keys";
  if (!lm::bench::PrintCheck("every text gained every key",
                             left.typed == kKeys && right.typed == kKeys && theirs.typed == kKeys, gained))
    return 1;
  auto show = [](const char* what, const Run& run) {
    const double total = run.halves[0] + run.halves[1];
    std::printf("%s: %.1f us a key (first half %.3f s, second %.3f s)\n", what, total / kKeys * 1e6, run.halves[0],
                run.halves[1]);
    return total;
  };
  const double l = show("curve text, left-aligned", left);
  const double r = show("curve text, right-aligned", right);
  const double h = show("the host's own text", theirs);
  const char* why = "the host's own text is the one other editor of the same keys";
  lm::bench::PrintRow("a key into curve text, left-aligned, against the host's text", l / h, 0, why);
  lm::bench::PrintRow("a key into curve text, right-aligned, against the host's text", r / h, 0, why);
  return 0;
}
