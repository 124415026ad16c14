// Tab stops and indents of a text ruler as values.
#include "ruler_tabs.h"

#include <algorithm>
#include <cstring>

namespace lm::fontstyler {
namespace {

bool SameTab(const TabStop& a, const TabStop& b) {
  return a.position == b.position && a.kind == b.kind && a.leader == b.leader && a.mark == b.mark;
}

bool Within(Fixed position, Fixed target, Fixed tolerance) {
  return int64_t(position) > int64_t(target) - tolerance && int64_t(position) < int64_t(target) + tolerance;
}

}  // namespace

bool Ruler::operator==(const Ruler& other) const {
  return header.tabInterval == other.header.tabInterval &&
         std::memcmp(header.reserved, other.header.reserved, sizeof header.reserved) == 0 &&
         std::equal(tabs.begin(), tabs.end(), other.tabs.begin(), other.tabs.end(), SameTab);
}

bool ReadRuler(const void* data, size_t available, Ruler& ruler) {
  ruler = Ruler{};
  if (data == nullptr || available < sizeof(RulerRecord)) return false;
  std::memcpy(&ruler.header, data, sizeof ruler.header);
  const size_t held = (available - sizeof(RulerRecord)) / sizeof(TabStop);
  const size_t count = std::min(size_t(std::max<int16_t>(ruler.header.tabCount, 0)), held);
  // The tab stops follow the ruler's header in its stored block.
  const auto* bytes = static_cast<const std::byte*>(data) + sizeof(RulerRecord);
  for (size_t i = 0; i < count; ++i) {
    TabStop tab;
    std::memcpy(&tab, bytes + i * sizeof tab, sizeof tab);
    if (!ruler.tabs.empty() && tab.position < ruler.tabs.back().position) continue;
    ruler.tabs.push_back(tab);
  }
  ruler.header.tabCount = int16_t(ruler.tabs.size());
  return true;
}

std::vector<std::byte> RulerBytes(const Ruler& ruler) {
  RulerRecord header = ruler.header;
  header.tabCount = int16_t(ruler.tabs.size());
  std::vector<std::byte> bytes(RulerSize(header.tabCount));
  std::memcpy(bytes.data(), &header, sizeof header);
  if (!ruler.tabs.empty())
    std::memcpy(bytes.data() + sizeof header, ruler.tabs.data(), ruler.tabs.size() * sizeof(TabStop));
  return bytes;
}

Ruler NewRuler() {
  Ruler ruler;
  ruler.header.tabInterval = kDefaultTabInterval;
  return ruler;
}

int32_t InsertTab(Ruler& ruler, const TabStop& tab) {
  TabStop added = tab;
  added.mark = 0;
  auto at = std::find_if(ruler.tabs.begin(), ruler.tabs.end(),
                         [&](const TabStop& t) { return t.position >= added.position; });
  if (at != ruler.tabs.end() && at->position == added.position) {
    *at = added;
  } else {
    at = ruler.tabs.insert(at, added);
  }
  ruler.header.tabCount = int16_t(ruler.tabs.size());
  return int32_t(at - ruler.tabs.begin()) + 1;
}

int32_t MoveTab(Ruler& ruler, int32_t index, Fixed position) {
  if (index < 1 || size_t(index) > ruler.tabs.size()) return 0;
  TabStop moved = ruler.tabs[size_t(index - 1)];
  ruler.tabs.erase(ruler.tabs.begin() + (index - 1));
  moved.position = position;
  return InsertTab(ruler, moved);
}

bool RemoveTab(Ruler& ruler, int32_t index) {
  if (index < 1 || size_t(index) > ruler.tabs.size()) return false;
  ruler.tabs.erase(ruler.tabs.begin() + (index - 1));
  ruler.header.tabCount = int16_t(ruler.tabs.size());
  return true;
}

MergedTabs MergeTabs(const std::vector<Ruler>& paragraphs) {
  MergedTabs merged;
  if (paragraphs.size() == 1) {
    merged.tabs = paragraphs.front().tabs;
    for (TabStop& tab : merged.tabs) tab.mark = 0;
    for (const TabStop& tab : merged.tabs) merged.last = std::max(merged.last, tab.position);
    return merged;
  }
  // One cursor per paragraph over its tab stops in order; once a paragraph
  // has run out, every tab stop after is one that paragraph lacks.
  std::vector<size_t> next(paragraphs.size(), 0);
  auto exhausted = [&](size_t p) { return next[p] >= paragraphs[p].tabs.size(); };
  auto current = [&](size_t p) -> const TabStop& { return paragraphs[p].tabs[next[p]]; };
  bool ranOut = false;
  size_t total = 0;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    total += paragraphs[p].tabs.size();
    ranOut = ranOut || exhausted(p);
  }
  for (size_t step = 0; step < total; ++step) {
    size_t leader = paragraphs.size();
    for (size_t p = 0; p < paragraphs.size(); ++p) {
      if (exhausted(p)) continue;
      if (leader == paragraphs.size() || (!ranOut && current(p).position < current(leader).position)) leader = p;
    }
    if (leader == paragraphs.size()) break;
    bool mixed = ranOut;
    if (!ranOut) {
      for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p == leader) continue;
        if (!exhausted(p) && current(p).position == current(leader).position) {
          ++next[p];
        } else {
          mixed = true;
        }
      }
    }
    TabStop shown = current(leader);
    shown.mark = mixed ? 1 : 0;
    merged.mixed = merged.mixed || mixed;
    merged.last = std::max(merged.last, shown.position);
    merged.tabs.push_back(shown);
    ++next[leader];
    ranOut = ranOut || exhausted(leader);
  }
  return merged;
}

std::vector<Fixed> DefaultMarks(Fixed interval, Fixed last, Fixed end) {
  std::vector<Fixed> marks;
  if (interval <= 0) return marks;
  const int64_t start = int64_t(last / interval) * interval;
  for (int64_t at = start + interval; at < end; at += interval) marks.push_back(Fixed(at));
  return marks;
}

IndentHit HitIndent(const Indents& indents, const RulerPoint& at, Fixed tolerance) {
  if (Within(at.position, indents.left, tolerance) && at.edge < kLeftMarginReach) return kHitLeftMargin;
  if (Within(at.position, indents.firstLine, tolerance)) return kHitFirstLine;
  if (Within(at.position, at.length - indents.right, tolerance)) return kHitRightMargin;
  return kHitNone;
}

int32_t HitTab(const std::vector<TabStop>& tabs, Fixed position, Fixed tolerance) {
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (Within(position, tabs[i].position, tolerance)) return int32_t(i) + 1;
  }
  return 0;
}

int32_t HitDefaultMark(Fixed interval, Fixed last, const RulerPoint& at, Fixed tolerance) {
  if (interval <= 0 || int64_t(at.position) < int64_t(last) - tolerance || at.edge >= kDefaultMarkReach) return 0;
  for (int64_t n = 1; n * interval <= at.length; ++n) {
    const int64_t mark = n * interval;
    if (at.position >= mark - tolerance && at.position <= mark + tolerance) return int32_t(n);
  }
  return 0;
}

bool MayAddTabAt(const Indents& indents, const RulerPoint& at, Fixed tolerance) {
  const int64_t p = at.position;
  return p > int64_t(indents.left) + tolerance && p > int64_t(indents.firstLine) + tolerance &&
         p < int64_t(at.length) - indents.right - tolerance;
}

DragLimits MarkerDragLimits(IndentHit marker, const Indents& indents, Fixed length) {
  DragLimits limits{0, length};
  const Fixed greater = std::max(indents.left, indents.firstLine);
  switch (marker) {
    case kHitLeftMargin: {
      const Fixed offset = indents.firstLine - indents.left;
      if (offset > 0) {
        limits.high -= indents.right + offset + kMinIndentGap;
      } else {
        limits.high -= indents.right + kMinIndentGap;
        limits.low -= offset;
      }
      break;
    }
    case kHitFirstLine: limits.high -= indents.right + kMinIndentGap; break;
    case kHitRightMargin: limits.low += greater + kMinIndentGap; break;
    default: break;
  }
  if (limits.high < limits.low) limits.low = limits.high;
  return limits;
}

DragLimits TabDragLimits(const Indents& indents, Fixed length) {
  DragLimits limits{std::max(indents.left, indents.firstLine), length - indents.right};
  if (limits.high < limits.low) limits.low = limits.high;
  return limits;
}

Fixed Clamp(const DragLimits& limits, Fixed position) { return std::clamp(position, limits.low, limits.high); }

Fixed IntervalForMark(Fixed position, int32_t n) {
  if (n <= 0) return kMinTabInterval;
  return std::max(Fixed(position / n), kMinTabInterval);
}

RulerSnapshot TakeSnapshot(int32_t view, const Ruler* ruler, const FixedRect& rect, const Indents& indents) {
  RulerSnapshot snapshot;
  snapshot.view = view;
  snapshot.textRect = rect;
  snapshot.indents = indents;
  snapshot.state = ruler != nullptr ? 1 : 2;
  if (ruler == nullptr) return snapshot;
  snapshot.header = ruler->header;
  snapshot.header.tabCount = int16_t(ruler->tabs.size());
  std::copy_n(ruler->tabs.begin(), std::min(ruler->tabs.size(), kSnapshotTabs), snapshot.tabs);
  return snapshot;
}

bool SnapshotDiffers(const RulerSnapshot& shown, const RulerSnapshot& now) {
  // Tab stops past those kept cannot be compared, so such a ruler is repainted.
  const size_t count = size_t(std::max<int16_t>(now.header.tabCount, 0));
  if (count > kSnapshotTabs || shown.header.tabCount != now.header.tabCount) return true;
  if (shown.view == -1 || shown.view != now.view || shown.state != now.state || !(shown.textRect == now.textRect) ||
      shown.header.tabInterval != now.header.tabInterval) {
    return true;
  }
  if (std::memcmp(shown.styleWords, now.styleWords, sizeof now.styleWords) != 0) return true;
  for (size_t i = 0; i < count; ++i) {
    if (!SameTab(shown.tabs[i], now.tabs[i])) return true;
  }
  return shown.indents.firstLine != now.indents.firstLine || shown.indents.left != now.indents.left ||
         shown.indents.right != now.indents.right;
}

}  // namespace lm::fontstyler
