#include "text_link_areas.h"

#include <algorithm>
#include <optional>

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

// The lines of a laid-out text, and the host's caret before a character
// placed on one of them.
class CaretPlaces {
 public:
  CaretPlaces(ObjectRef object, const TextObjectInfo& info) : object_(object), info_(info) {}

  int32_t LineOf(int32_t position) const {
    int32_t line = 0;
    while (line + 1 < info_.lineCount && info_.lineStarts[line + 1] <= position) ++line;
    return line;
  }
  int32_t LineStart(int32_t line) const { return std::clamp(info_.lineStarts[line], 0, info_.length); }
  int32_t LineEnd(int32_t line) const { return std::clamp(info_.lineStarts[line + 1], 0, info_.length); }
  // The caret at `position` on `line`; past the line's last character, the
  // caret past its whole width.
  std::optional<FixedRect> CaretAt(int32_t line, int32_t position) const {
    FixedRect caret{};
    if (Host().GetTextCaretRect(object_, line, position, &caret) != 0) return std::nullopt;
    return caret;
  }

 private:
  ObjectRef object_;
  const TextObjectInfo& info_;
};

}  // namespace

void BuildLineArea(const FixedRect& start, const FixedRect& end, bool vertical, FixedPoint (&points)[5]) {
  if (vertical) {
    // Flat carets across a column: from the start's top edge down to the end's.
    points[0] = {start.top, start.left};
    points[1] = {start.top, start.right};
    points[2] = {end.bottom, end.right};
    points[3] = {end.bottom, end.left};
  } else {
    points[0] = {start.top, start.left};
    points[1] = {end.top, end.right};
    points[2] = {end.bottom, end.right};
    points[3] = {start.bottom, start.left};
  }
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
  if (info.runs == nullptr || info.styles == nullptr || info.lineStarts == nullptr || info.lineCount < 1 ||
      info.chars == nullptr)
    return areas;
  const bool vertical = (info.flags & kTextVertical) != 0;
  Matrix matrix{};
  TransformService* transforms = Services().transform;
  const bool transformed = transforms != nullptr && transforms->GetEffectiveTransform(object, &matrix) != 0;
  const CaretPlaces places(object, info);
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
      // The caret after b; at the line's end the caret past its whole width.
      const std::optional<FixedRect> r1 = places.CaretAt(line, a), r2 = places.CaretAt(line, b + 1);
      if (!r1 || !r2) continue;
      TextLinkArea area{{}, url, run.reference};
      BuildLineArea(*r1, *r2, vertical, area.points);
      if (transformed) {
        for (FixedPoint& point : area.points) Host().TransformFixedPoint(&point, &matrix);
      }
      areas.push_back(std::move(area));
    }
  }
  return areas;
}

}  // namespace lm::linkmarks
