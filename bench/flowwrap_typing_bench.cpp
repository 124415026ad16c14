// The cost of text flow: 10,000 characters typed one by one at the start of
// the first of ten linked frames, each keystroke followed by the flow's
// deferred work until the chain has settled, beside the same keystrokes in
// one unlinked frame, which the host only lays out again. Then the same
// keystrokes into ten small frames whose overflow goes into their holder off
// the page, beside the ten frames whose last one is tall. The three runs
// alternate for a few rounds, each in a host of its own, and the medians of
// each are compared: run once each, one after the other, the two chains'
// ratio moved with the machine's load between them (0.57 to 1.24 for two
// alike runs whose keystrokes each took 180 to 380 us).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "flowwrap_bench_host.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui_play.h"

namespace {

using nlohmann::json;

constexpr int kKeystrokes = 10000;
constexpr int kFrames = 10;
constexpr int kRounds = 3;
// Tall enough for every keystroke: a frame linked to nothing that its text
// overflows would move the rest into a holder of its own.
constexpr double kTallFrame = 6000.0;

// The styled-text sample's settings with `frames` text frames, linked in
// order when there are several; the last one holds whatever the others
// cannot. With `holder`, the frames are all alike and a holder off the page
// after them (which the first frame names by its object link) takes that.
json Document(int frames, bool holder = false) {
  std::ifstream in(LUMARO_SOURCE_DIR "/samples/styled-text.json");
  json document = json::parse(in);
  json objects = json::array();
  const int objectCount = frames + (holder ? 1 : 0);
  for (int i = 0; i < objectCount; ++i) {
    const bool last = i + 1 == objectCount;
    const double top = 20 + 70 * i;
    const json rect = holder && last ? json{-1000.0, -1000.0, -800.0, -800.0}
                                     : json{top, 72.0, top + (last ? kTallFrame : 60.0), 272.0};
    json content = {{"chars", ""},
                    {"styles", json::array({{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}}})},
                    {"runs", json::array({{{"first", 0}, {"style", 0}}})},
                    {"formats", json::array({{{"alignment", 0}}})},
                    {"paragraphs", json::array({{{"first", 0}, {"format", 0}}})}};
    if (frames > 1) {
      json link = {{"capacity", last ? (holder ? 30000 : 32000) : 56}};
      if (i > 0) link["previous"] = i - 1;
      if (!last) link["next"] = i + 1;
      content["flags"] = 2;
      content["shape"] = {{"kind", 2}, {"owner", "TexU"}, {"link", link}};
    }
    objects.push_back({{"kind", 2}, {"id", i}, {"frame", rect}, {"bounds", rect}, {"fill", 0}, {"content", content}});
  }
  if (holder) objects[0]["link"] = frames;
  document["pages"][0]["layers"][0]["objects"] = objects;
  return document;
}

// Seconds for the keystrokes at the start of the document's first frame.
double TypeInto(int frames, std::string& story, bool holder = false) {
  double seconds = 0;
  const int objects = frames + (holder ? 1 : 0);
  lm::bench::InFlowwrapHost(Document(frames, holder).dump(), [&](lm::host::Host& host, uint64_t& now) {
    const lm::ObjectRef first = lm::host::ObjectAtPath(host, "/pages/0/layers/0/objects/0");
    lm::host::Text& text = host.text();
    const std::string words = "flowing text ";
    seconds = lm::bench::Seconds([&] {
      for (int i = 0; i < kKeystrokes; ++i) {
        text.UserEdit(first, 0, -1);
        text.UserType(std::string(1, words[size_t(i) % words.size()]));
        // The flow's deferred work, until nothing is left.
        for (int round = 0; round < 4 * kFrames; ++round) {
          now += 20000;
          if (host.messages().RunPendingTasks() == 0) break;
        }
      }
    });
    text.EndEdit();
    story.clear();
    for (int i = 0; i < objects; ++i) {
      const lm::ObjectRef frame = lm::host::ObjectAtPath(host, "/pages/0/layers/0/objects/" + std::to_string(i));
      story += host.documents().FindObject(frame)->extras().text.chars;
    }
  });
  return seconds;
}

using lm::bench::Median;

}  // namespace

int main() {
  enum Run { kChain, kHolder, kAlone };
  std::vector<double> seconds[3];
  std::string stories[3];
  for (int round = 0; round < kRounds; ++round) {
    // The two chains take turns at going first.
    const Run order[3] = {round % 2 ? kHolder : kChain, round % 2 ? kChain : kHolder, kAlone};
    for (const Run run : order)
      seconds[run].push_back(run == kAlone ? TypeInto(1, stories[kAlone])
                                           : TypeInto(kFrames, stories[run], run == kHolder));
    for (const Run run : {kChain, kHolder}) {
      if (stories[run] != stories[kAlone] || int(stories[kAlone].size()) != kKeystrokes) {
        std::fprintf(stderr, "the chain holds %zu characters, the frame %zu: the texts differ\n", stories[run].size(),
                     stories[kAlone].size());
        return 1;
      }
    }
  }
  const auto perKey = [](const std::vector<double>& runs) {
    std::string text;
    for (const double s : runs) text += (text.empty() ? "" : " / ") + std::to_string(int(s / kKeystrokes * 1e6 + 0.5));
    return text + " us";
  };
  const double chain = Median(seconds[kChain]), holder = Median(seconds[kHolder]), alone = Median(seconds[kAlone]);
  std::printf("typing %d characters at the start of the first of %d linked frames: %.1f us a keystroke (rounds: %s)\n",
              kKeystrokes, kFrames, chain / kKeystrokes * 1e6, perKey(seconds[kChain]).c_str());
  std::printf("the same keystrokes in one unlinked frame (the host's layout only): %.1f us a keystroke (rounds: %s)\n",
              alone / kKeystrokes * 1e6, perKey(seconds[kAlone]).c_str());
  std::printf("text flow over plain layout: ours / theirs = %.2f\n", chain / alone);
  std::printf("typing into %d small linked frames that overflow into their holder: %.1f us a keystroke (rounds: %s)\n",
              kFrames, holder / kKeystrokes * 1e6, perKey(seconds[kHolder]).c_str());
  std::printf("overflow into the holder over the tall last frame: ours / theirs = %.2f (target 1.2)\n", holder / chain);
  return 0;
}
