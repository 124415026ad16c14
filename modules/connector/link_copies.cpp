#include "link_copies.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "connection_sites.h"
#include "line_drawing.h"
#include "link_storage.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr Fixed kSameSpot = 254;

// 0 when the object's site lies on the line's start, else 8.
int16_t LineSideAt(ObjectRef object, int16_t site, const SmartLineRecord& line) {
  FixedRect rect{};
  GetSiteRect(object, &rect);
  FixedPoint point{};
  GetSitePoint(object, &rect, site, &point);
  return std::abs(point.v - line.start.v) <= kSameSpot && std::abs(point.h - line.start.h) <= kSameSpot ? 0 : 8;
}

bool LinkCopy(ObjectRef copy) {
  const SmartLineRecord* line = LineRecord(copy);
  if (line == nullptr) return false;
  const SmartLineRecord now = *line;
  const int16_t elastic = IsRigidKind(now.kind) ? 0 : 1;
  bool linked = true;
  if (now.startObject > 0) {
    const int16_t side = LineSideAt(now.startObject, now.startSite, now);
    linked = AddLineLink({now.startSite, side, elastic, 0, now.startObject, copy}) && linked;
  }
  if (now.endObject > 0) {
    const int16_t side = LineSideAt(now.endObject, now.endSite, now);
    linked = AddLineLink({side, now.endSite, elastic, 0, copy, now.endObject}) && linked;
  }
  return linked;
}

}  // namespace

int32_t LinkCopiedLines(const AttachmentCopyEvent& event) {
  if (event.pairs == nullptr || event.count <= 0) return 1;
  std::unordered_map<ObjectRef, ObjectRef> copies;
  for (int32_t i = 0; i < event.count; ++i) copies.emplace(event.pairs[i].source, event.pairs[i].copy);
  const auto copyOf = [&](ObjectRef source) {
    const auto found = source > 0 ? copies.find(source) : copies.end();
    return found != copies.end() ? found->second : 0;
  };
  for (int32_t i = 0; i < event.count; ++i) {
    const ObjectRefPair& pair = event.pairs[i];
    const SmartLineRecord* source = LineRecord(pair.source);
    if (source == nullptr || !IsSmartLine(pair.copy)) continue;
    FixedRect from{}, to{};
    Host().GetObjectBounds(pair.source, &from);
    Host().GetObjectBounds(pair.copy, &to);
    const Fixed dv = to.top - from.top, dh = to.left - from.left;
    LineEnds ends;
    ends.startObject = copyOf(source->startObject), ends.endObject = copyOf(source->endObject);
    ends.startSite = source->startSite, ends.endSite = source->endSite;
    ends.start = {source->start.v + dv, source->start.h + dh};
    ends.end = {source->end.v + dv, source->end.h + dh};
    // An end whose object was not copied stays where the copy put it, free.
    if (ends.startObject == 0) ends.startSite = 4;
    if (ends.endObject == 0) ends.endSite = 4;
    if (WriteSmartLineRecord(pair.copy, ends, source->kind, false) != 0) return 0;
    if ((ends.startObject > 0 || ends.endObject > 0) && !LinkCopy(pair.copy)) return 0;
  }
  return 1;
}

int32_t HandOnLinks(const AttachmentReplaceEvent& event) {
  const ObjectRef replaced = event.replaced, replacement = event.replacement;
  if (replaced <= 0 || replacement <= 0 || !HasLinks(replaced)) return 0;
  int32_t count = 0;
  NetworkLink* links = CollectNetwork({replaced}, &count);
  std::vector<ObjectRef> lines;
  for (int32_t i = 0; i < count; ++i) {
    for (ObjectRef side : {links[i].link.first, links[i].link.second}) {
      if (IsSmartLine(side)) lines.push_back(side);
    }
  }
  if (links != nullptr) Host().FreeMemBlock(links);
  if (!ReplaceLinks(replaced, replacement)) return 0;
  for (ObjectRef object : lines) {
    SmartLineRecord* line = LineRecord(object);
    for (int32_t* tied : {&line->startObject, &line->endObject}) {
      if (*tied == replaced) *tied = replacement;
    }
  }
  return 0;
}

}  // namespace lm::connector
