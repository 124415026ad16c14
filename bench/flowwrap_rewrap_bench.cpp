// The cost of text wrap: a 2,000-word text repelled by 20 ovals, one oval
// moved and the text wrapped again (the host's deferred work) and laid out,
// beside the same text laid out with no wrap. The wrap may add at most three
// times the plain layout's time to it; the mask it paints is bounded by the text's
// area (one bit a point, 200 points below the frame).
#include <cstdio>
#include <cstring>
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
#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"

namespace {

using nlohmann::json;

constexpr int kWords = 2000;
constexpr int kOvals = 20;
constexpr int kMoves = 50;
// The text's frame: 400 x 1600 points.
constexpr double kTop = 20, kLeft = 72, kWidth = 400, kHeight = 1600;

json Document(bool ovals) {
  std::ifstream in(LUMARO_SOURCE_DIR "/samples/styled-text.json");
  json document = json::parse(in);
  std::string words;
  const char* vocabulary[] = {"text", "wraps", "around", "the", "ovals", "that", "repel", "it"};
  for (int i = 0; i < kWords; ++i) words += std::string(vocabulary[i % 8]) + " ";
  const json rect = {kTop, kLeft, kTop + kHeight, kLeft + kWidth};
  json content = {{"chars", words},
                  {"styles", json::array({{{"font", "DejaVu Sans"}, {"size", 10.0}, {"style", 0}}})},
                  {"runs", json::array({{{"first", 0}, {"style", 0}}})},
                  {"formats", json::array({{{"alignment", 0}}})},
                  {"paragraphs", json::array({{{"first", 0}, {"format", 0}}})}};
  json objects =
      json::array({{{"kind", 2}, {"id", 0}, {"frame", rect}, {"bounds", rect}, {"fill", 0}, {"content", content}}});
  for (int i = 0; ovals && i < kOvals; ++i) {
    const double top = kTop + 40 + 75 * i, left = kLeft + (i % 2 == 0 ? 20 : 260);
    const json oval = {top, left, top + 50, left + 100};
    objects.push_back(
        {{"kind", 6}, {"id", 1 + i}, {"frame", oval}, {"bounds", oval}, {"flags", {"closed"}}, {"fill", 0}});
  }
  document["pages"][0]["layers"][0]["objects"] = objects;
  return document;
}

lm::ObjectRef At(lm::host::Host& host, int i) {
  return lm::host::ObjectAtPath(host, "/pages/0/layers/0/objects/" + std::to_string(i));
}

// Seconds for kMoves rounds: with ovals, one moved a point and the text
// wrapped again; without, the text moved a point; each round ends with the
// text laid out.
double Rounds(bool ovals, int* lines) {
  double seconds = 0;
  lm::bench::InFlowwrapHost(Document(ovals).dump(), [&](lm::host::Host& host, uint64_t& now) {
    const lm::ObjectRef text = At(host, 0);
    if (ovals) {
      std::vector<lm::ObjectRef> members{text};
      for (int i = 1; i <= kOvals; ++i) members.push_back(At(host, i));
      void* block = host.procs().AllocMemBlock(uint32_t(members.size() * sizeof(lm::ObjectRef)), 0);
      std::memcpy(block, members.data(), members.size() * sizeof(lm::ObjectRef));
      lm::WrapObjectsRequest request{1, 0, block};
      host.tools().Send(host.tools().Find(lm::FourCC("TexU")), lm::TM_WRAP_OBJECTS, &request, 0);
      host.procs().FreeMemBlock(block);
    }
    lm::TextObjectInfo info{};
    seconds = lm::bench::Seconds([&] {
      for (int i = 0; i < kMoves; ++i) {
        // Every round is a layout the host has not kept: each move is a
        // point further than any before.
        if (ovals) {
          host.procs().OffsetObject(At(host, 1 + i % kOvals), 1 << 16, 0);
          now += 20000;
          host.messages().RunPendingTasks();
        } else {
          host.procs().OffsetObject(text, 1 << 16, 0);
        }
        host.procs().GetTextObjectInfo(text, &info);
      }
    });
    *lines = info.lineCount;
  });
  return seconds;
}

}  // namespace

int main() {
  int wrappedLines = 0, plainLines = 0;
  const double wrapped = Rounds(true, &wrappedLines);
  const double plain = Rounds(false, &plainLines);
  if (wrappedLines <= plainLines) {
    std::fprintf(stderr, "the wrapped text has %d lines, the plain one %d: no wrap took effect\n", wrappedLines,
                 plainLines);
    return 1;
  }
  const double maskBytes = (kWidth + 15) / 16 * 2 * (kHeight + 200);
  std::printf("a %d-word text around %d ovals, one moved and the text wrapped again: %.2f ms a move\n", kWords, kOvals,
              wrapped / kMoves * 1e3);
  std::printf("the same text laid out with no wrap: %.2f ms a layout\n", plain / kMoves * 1e3);
  std::printf("the wrap mask: %.0f bytes\n", maskBytes);
  const double added = (wrapped - plain) / plain;
  std::printf("what the wrap adds over the plain layout: ours / theirs = %.2f (at most 3)\n", added);
  return added <= 3.0 ? 0 : 1;
}
