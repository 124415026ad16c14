#include "text_link_areas.h"

#include <algorithm>

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

// Where the characters of a laid-out text stand: the caret before a
// character is a bar over its line's height, at the width the characters
// before it on the line take.
class CaretPlaces {
 public:
  CaretPlaces(const TextObjectInfo& info, const FixedRect& frame) : info_(info), frame_(frame) {}

  int32_t LineOf(int32_t position) const {
    int32_t line = 0;
    while (line + 1 < info_.lineCount && info_.lineStarts[line + 1] <= position) ++line;
    return line;
  }
  int32_t LineStart(int32_t line) const { return std::clamp(info_.lineStarts[line], 0, info_.length); }
  int32_t LineEnd(int32_t line) const { return std::clamp(info_.lineStarts[line + 1], 0, info_.length); }

  // The caret at `position` on `line`.
  FixedRect CaretAt(int32_t line, int32_t position) const {
    const TextLineEntry& entry = Line(line);
    Fixed x = entry.left;
    for (int32_t at = LineStart(line); at < position;) {
      const int32_t run = RunAt(at);
      const int32_t end = std::min(position, RunsOf(info_.runs)[run + 1].first);
      x += Measure(run, at, end);
      at = std::max(end, at + 1);
    }
    return Bar(entry, x);
  }
  // The caret past the whole line's width.
  FixedRect LineEndCaret(int32_t line) const {
    const TextLineEntry& entry = Line(line);
    return Bar(entry, entry.left + entry.width);
  }

 private:
  const TextLineEntry& Line(int32_t line) const { return static_cast<const TextLineEntry*>(info_.lineHeights)[line]; }
  FixedRect Bar(const TextLineEntry& entry, Fixed x) const {
    const Fixed top = frame_.top + entry.top, left = frame_.left + x;
    return {top, left, top + entry.height, left};
  }
  int32_t RunAt(int32_t position) const {
    const TextRun* runs = RunsOf(info_.runs);
    int32_t run = 0;
    while (run + 1 < info_.runs->runCount && runs[run + 1].first <= position) ++run;
    return run;
  }
  Fixed Measure(int32_t run, int32_t first, int32_t end) const {
    const int16_t index = RunsOf(info_.runs)[run].style;
    if (index < 0 || index >= info_.runs->styleCount || end <= first) return 0;
    const TextStyle& t = info_.styles[index];
    const TextRunStyle style{t.font, t.face, (int32_t(t.size) << 16) | t.sizeFraction, t.kerning};
    return Host().MeasureTextRun(info_.chars + first, end - first, &style);
  }

  const TextObjectInfo& info_;
  FixedRect frame_;
};

}  // namespace

void BuildLineArea(const FixedRect& start, const FixedRect& end, FixedPoint (&points)[5]) {
  points[0] = {start.top, start.left};
  points[1] = {end.top, end.right};
  points[2] = {end.bottom, end.right};
  points[3] = {start.bottom, start.left};
  points[4] = points[0];
}

std::vector<TextLinkArea> BuildTextLinkAreas(ObjectRef object) {
  std::vector<TextLinkArea> areas;
  TextObjectInfo info{};
  const ObjectHeader* header = Host().GetObjectHeader(object);
  // Laying a text out is worth it only when a run of it carries a link.
  if (header == nullptr || Host().GetObjectKind(object) != kObjectText || !HasLinkedRuns(object) ||
      Host().GetTextObjectInfo(object, &info) != 0)
    return areas;
  if (info.runs == nullptr || info.styles == nullptr || info.lineStarts == nullptr || info.lineHeights == nullptr ||
      info.lineCount < 1 || info.chars == nullptr)
    return areas;
  Matrix matrix{};
  TransformService* transforms = Services().transform;
  const bool transformed = transforms != nullptr && transforms->GetEffectiveTransform(object, &matrix) != 0;
  const CaretPlaces places(info, header->frame);
  for (const LinkedRun& run : LinkedRunsOf(info)) {
    const int32_t start = run.first;
    // The run's last character.
    const int32_t end = run.end - 1;
    if (end < start) continue;
    std::string url = ExtensionRecordText(run.reference);
    StripControlChars(url.data());
    url.resize(std::strlen(url.c_str()));
    const int32_t firstLine = places.LineOf(start), lastLine = places.LineOf(end);
    for (int32_t line = firstLine; line <= lastLine; ++line) {
      const int32_t a = line == firstLine ? start : places.LineStart(line);
      const int32_t b = line == lastLine ? end : places.LineEnd(line) - 1;
      const FixedRect r1 = places.CaretAt(line, a);
      const FixedRect r2 = b == places.LineEnd(line) - 1 ? places.LineEndCaret(line) : places.CaretAt(line, b + 1);
      TextLinkArea area{{}, url, run.reference};
      BuildLineArea(r1, r2, area.points);
      if (transformed) {
        for (FixedPoint& point : area.points) Host().TransformFixedPoint(&point, &matrix);
      }
      areas.push_back(std::move(area));
    }
  }
  return areas;
}

}  // namespace lm::linkmarks
