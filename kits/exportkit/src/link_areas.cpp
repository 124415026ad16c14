#include "exportkit/link_areas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "exportkit/url_request.h"
#include "sdk/path_records.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/curve_flow.h"

namespace lm::exportkit {
namespace {

constexpr Fixed kOne = 0x10000;

void FreeBlock(lm::MemBlock block) {
  if (block != nullptr) Host().FreeMemBlock(block);
}

lm::MemBlock CopyBlock(const void* bytes, uint32_t size) {
  lm::MemBlock block = nullptr;
  int16_t status = Host().NewMemBlock(&block, size);
  if (Host().CheckAllocResult(status, 0, &block, 1, __LINE__, __FILE__) != 0 || block == nullptr) return nullptr;
  if (size != 0) std::memcpy(block, bytes, size);
  return block;
}

FixedRect BoundsOf(ObjectRef object) {
  FixedRect r{};
  if (object == kNoObject || Host().GetTextObjectBounds(object, &r) != 0) r = FixedRect{};
  return r;
}

bool HasText(lm::MemBlock text) {
  return text != nullptr && Host().GetBlockSize(text) > 0 && *static_cast<char*>(text);
}

// Appends a pair, or frees the path when the pair cannot be kept whole.
void AddPair(BlockArray& paths, BlockArray& texts, lm::MemBlock path, lm::MemBlock text) {
  if (paths.AddBlock(path) == nullptr) {
    FreeBlock(path);
    return;
  }
  if (texts.AddPointer(text) == nullptr) {
    // The path without its text would pair with the next area's text.
    std::vector<lm::MemBlock> keep;
    for (uint32_t i = 0; i + 1 < paths.count(); ++i) keep.push_back(paths.GetValueAt(i));
    paths.FreeStorage();
    for (lm::MemBlock b : keep) paths.AddBlock(b);
    FreeBlock(path);
  }
}

bool Contains(PointerArray& list, const void* value) {
  for (uint32_t i = 0; i < list.count(); ++i)
    if (list.GetValueAt(i) == value) return true;
  return false;
}

// The texts the collection asked for and did not hand on are freed once.
void FreeUnusedTexts(std::vector<lm::MemBlock>& made, BlockArray& kept) {
  std::sort(made.begin(), made.end());
  made.erase(std::unique(made.begin(), made.end()), made.end());
  for (lm::MemBlock text : made)
    if (text != nullptr && !Contains(kept, text)) FreeBlock(text);
  made.clear();
}

// Text and curve text carry their links on their characters: their areas
// are the URL engine's, one for each linked line piece or character.
bool LinksOnCharacters(ObjectRef object, int32_t kind) {
  return kind == kObjectText ||
         (kind == kObjectPlugin && uint32_t(Host().GetObjectField(object, kFieldOwner)) == kCurveTextOwner);
}

}  // namespace

int32_t RectsIntersect(const FixedRect& a, const FixedRect& b) {
  if (a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom) return 0;
  return 1;
}

int32_t CollectMemberRects(ObjectRef group, RecordArray& rects) {
  GroupService& groups = *Services().group;
  const int32_t members = groups.GetChildCount(group);
  for (int32_t i = 1; i <= members; ++i) {
    const FixedRect r = BoundsOf(groups.GetChild(group, i));
    if (rects.Add(&r) == nullptr) return 0;
  }
  return 1;
}

int32_t RectIntersectsMembers(const FixedRect& rect, ObjectRef group) {
  GroupService& groups = *Services().group;
  const int32_t members = groups.GetChildCount(group);
  for (int32_t i = 1; i <= members; ++i)
    if (RectsIntersect(rect, BoundsOf(groups.GetChild(group, i))) != 0) return 1;
  return 0;
}

lm::MemBlock GetObjectUrlString(ObjectRef object, int32_t* error) {
  if (error != nullptr) *error = 0;
  ObjectUrlRequest record{};
  const int32_t result = GetObjectUrlRecord(object, kUrlAreasNone, &record);
  if (result != 0) {
    if (error != nullptr) *error = result;
    return nullptr;
  }
  if (record.kindOrCount <= 0) return nullptr;
  lm::MemBlock copy = nullptr;
  const uint32_t size = Host().GetBlockSize(record.text);
  const auto* text = static_cast<const char*>(record.text);
  const size_t length = strnlen(text, size);
  if (length < size) {
    copy = CopyBlock(text, uint32_t(length + 1));
    if (copy == nullptr && error != nullptr) *error = -1;
  } else if (error != nullptr) {
    *error = -1;  // a text that does not end inside its block
  }
  FreeBlock(record.text);
  FreeBlock(record.areas);
  FreeBlock(record.runData);
  return copy;
}

void MarkOverlappingAnchors(RecordArray& records) {
  const uint32_t n = records.count();
  if (n < 2) return;
  std::vector<FixedRect> rects(n);
  auto at = [&records](uint32_t i) { return static_cast<AnchorRecord*>(records.GetAt(i)); };
  for (uint32_t i = 0; i < n; ++i) {
    AnchorRecord* r = at(i);
    r->overlaps = r->object == kNoObject ? 1 : 0;
    rects[i] = BoundsOf(r->object);
  }
  for (uint32_t a = 0; a < n; ++a) {
    if (at(a)->text == nullptr) continue;
    const ObjectRef aObject = at(a)->object;
    uint32_t marked = at(a)->overlaps;
    RecordArray members(sizeof(FixedRect), 10, 10);
    bool membersTaken = false, asGroup = aObject != kNoObject && Host().GetObjectKind(aObject) == kObjectGroup;
    for (uint32_t b = a + 1; b < n; ++b) {
      AnchorRecord* rb = at(b);
      if (marked != 0 && rb->overlaps != 0) continue;
      if (asGroup && !membersTaken) {
        membersTaken = true;
        if (CollectMemberRects(aObject, members) == 0) asGroup = false;
      }
      const bool bIsGroup = rb->object != kNoObject && Host().GetObjectKind(rb->object) == kObjectGroup;
      auto meets = [&](const FixedRect& r) {
        return RectsIntersect(r, rects[b]) != 0 && (!bIsGroup || RectIntersectsMembers(r, rb->object) != 0);
      };
      bool hit = meets(rects[a]);
      if (asGroup) {
        hit = false;
        for (uint32_t m = 0; m < members.count() && !hit; ++m) hit = meets(*static_cast<FixedRect*>(members.GetAt(m)));
      }
      if (hit) {
        marked = 1;
        rb->overlaps = 1;
      }
    }
    at(a)->overlaps = marked;
  }
}

int32_t AddObjectUrlAreas(ObjectRef object, BlockArray& paths, BlockArray& texts) {
  DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  const Fixed saved[4] = {state.textScaleH, state.textScaleV, state.sizeFactor, state.textFactor};
  state.textScaleH = state.textScaleV = state.sizeFactor = state.textFactor = kOne;
  ObjectUrlRequest record{};
  const int32_t error = GetObjectUrlRecord(object, kUrlAreasPaths, &record);
  state.textScaleH = saved[0], state.textScaleV = saved[1], state.sizeFactor = saved[2], state.textFactor = saved[3];
  if (error != 0) return 0;
  if (record.kindOrCount <= 0) return 1;
  FreeBlock(record.runData);
  // The areas are read only inside their blocks: an answer whose counts run
  // past them is taken as no areas at all.
  struct Area {
    uint32_t textAt, textLength, pathAt, pathBytes;
  };
  std::vector<Area> areas;
  const uint32_t textSize = Host().GetBlockSize(record.text), pathSize = Host().GetBlockSize(record.areas);
  const auto* textBytes = static_cast<const char*>(record.text);
  const auto* pathBytes = static_cast<const uint8_t*>(record.areas);
  uint32_t textAt = 0, pathAt = 0;
  for (int32_t k = 0; k < record.kindOrCount; ++k) {
    if (textAt >= textSize || pathSize - pathAt < sizeof(PointBlockHeader)) break;
    const size_t length = strnlen(textBytes + textAt, textSize - textAt);
    PointBlockHeader header{};
    std::memcpy(&header, pathBytes + pathAt, sizeof header);
    if (length == textSize - textAt || header.count < 0 ||
        uint64_t(PointBlockBytes(uint32_t(header.count))) > pathSize - pathAt)
      break;
    areas.push_back({textAt, uint32_t(length), pathAt, PointBlockBytes(uint32_t(header.count))});
    textAt += uint32_t(length) + 1;
    pathAt += areas.back().pathBytes;
  }
  if (areas.size() == size_t(record.kindOrCount)) {
    if (areas.size() == 1) {
      lm::MemBlock text = CopyBlock(textBytes, areas[0].textLength + 1);
      if (text != nullptr) {
        AddPair(paths, texts, record.areas, text);
        if (!Contains(texts, text)) FreeBlock(text);
        record.areas = nullptr;
      }
    } else {
      for (const Area& a : areas) {
        lm::MemBlock path = CopyBlock(pathBytes + a.pathAt, a.pathBytes);
        lm::MemBlock text = CopyBlock(textBytes + a.textAt, a.textLength + 1);
        if (path == nullptr || text == nullptr) {
          FreeBlock(path);
          FreeBlock(text);
          continue;
        }
        AddPair(paths, texts, path, text);
        if (!Contains(texts, text)) FreeBlock(text);
      }
    }
  }
  FreeBlock(record.areas);
  FreeBlock(record.text);
  return 1;
}

void AddObjectAnchors(ObjectRef object, BlockArray& paths, BlockArray& texts, int32_t includeUnlinked,
                      lm::MemBlock text, const FixedRect* pageRect, AnchorTextPredicate predicate) {
  const int32_t kind = Host().GetObjectKind(object);
  if (LinksOnCharacters(object, kind)) {
    // The predicate tells which texts are drawn (the others are written as
    // markup, with their links in their runs); curve text is always drawn.
    if (kind != kObjectText || predicate == nullptr || predicate(object, pageRect) != 0)
      AddObjectUrlAreas(object, paths, texts);
    return;
  }
  if (text == nullptr) {
    int32_t error = 0;
    text = GetObjectUrlString(object, &error);
    if (error != 0) return;
  }
  if (text == nullptr && includeUnlinked == 0) return;
  if (kind == kObjectGroup) {
    BlockArray members(10, 10);
    if (CollectGroupPaths(object, members) != 0) return;
    for (uint32_t i = 0; i < members.count(); ++i)
      if (lm::MemBlock path = members.GetValueAt(i); path != nullptr) AddPair(paths, texts, path, text);
    members.FreeStorage();
    return;
  }
  int32_t error = 0;
  lm::MemBlock path = GetObjectPath(object, &error);
  if (path != nullptr && error == 0) {
    AddPair(paths, texts, path, text);
  } else {
    FreeBlock(path);
  }
}

void ResolveOverlappingAnchors(BlockArray& paths, BlockArray& texts) {
  const uint32_t n = paths.count();
  if (n <= 1) return;
  std::vector<lm::MemBlock> inPaths, inTexts;
  for (uint32_t i = 0; i < n; ++i) {
    inPaths.push_back(paths.GetValueAt(i));
    inTexts.push_back(i < texts.count() ? texts.GetValueAt(i) : nullptr);
  }
  for (uint32_t i = n; i < texts.count(); ++i) inTexts.push_back(texts.GetValueAt(i));
  paths.FreeStorage();
  texts.FreeStorage();
  CombineReply reply;
  if (RequestCombine(kCombineSeparate, int32_t(n), inPaths.data(), inTexts.data(), &reply) != 0) {
    // The tool gives each piece of the arrangement to its topmost link: the
    // pieces of one link are united again, so that it keeps one area where
    // its outline is one.
    std::vector<std::pair<lm::MemBlock, std::vector<lm::MemBlock>>> byText;
    for (int32_t k = 0; k < reply.count; ++k) {
      lm::MemBlock text = CombineResultText(reply, k, 0);
      // The tool hands back the inputs' own texts; anything else is not ours to keep.
      if (text == nullptr || std::find(inTexts.begin(), inTexts.end(), text) == inTexts.end()) continue;
      lm::MemBlock joined = nullptr;
      if (JoinCombineResult(reply, k, &joined) == 0) continue;
      auto same = std::find_if(byText.begin(), byText.end(), [text](const auto& entry) { return entry.first == text; });
      if (same == byText.end()) same = byText.emplace(byText.end(), text, std::vector<lm::MemBlock>());
      same->second.push_back(joined);
    }
    FreeCombineReply(reply);
    for (auto& [text, joined] : byText) {
      BlockArray pieces(10, 10);
      for (lm::MemBlock piece : joined)
        if (pieces.AddBlock(piece) == nullptr) FreeBlock(piece);
      UnitePaths(pieces);
      for (uint32_t i = 0; i < pieces.count(); ++i) AddPair(paths, texts, pieces.GetValueAt(i), text);
      pieces.FreeStorage();
    }
  }
  for (lm::MemBlock path : inPaths) FreeBlock(path);
  // Texts of areas that kept no piece go with them.
  std::sort(inTexts.begin(), inTexts.end());
  inTexts.erase(std::unique(inTexts.begin(), inTexts.end()), inTexts.end());
  for (lm::MemBlock text : inTexts)
    if (text != nullptr && !Contains(texts, text)) FreeBlock(text);
}

void ComputeAnchorRects(BlockArray& paths, RecordArray& rects) {
  rects.RemoveAll();
  for (uint32_t i = 0; i < paths.count(); ++i) {
    FixedRect r{};
    const lm::MemBlock path = paths.GetValueAt(i);
    if (path != nullptr && Host().CalcBezierBounds(path, &r) != 0) r = FixedRect{};
    rects.Add(&r);
  }
}

int32_t CollectPageAnchors(PageRef page, PointerArray* extra, AnchorTextPredicate predicate, BlockArray& paths,
                           BlockArray& texts, RecordArray* rects) {
  FixedRect pageRect{};
  Services().page->GetPageRect(page, &pageRect);
  RecordArray records(sizeof(AnchorRecord), 10, 10);
  std::vector<lm::MemBlock> asked;
  DocumentObjectIterator walk(page, 0, 1);
  ObjectRef object = kNoObject;
  ObjPosition position{};
  while (walk.Next(&object, &position) != 0) {
    if (object == kNoObject) continue;
    AnchorRecord record{object, 0, nullptr};
    if (Host().GetObjectKind(object) == kObjectText) {
      if (predicate != nullptr && predicate(object, &pageRect) == 0) continue;
    } else {
      record.text = GetObjectUrlString(object, nullptr);
    }
    if (records.Add(&record) != nullptr) {
      asked.push_back(record.text);
    } else {
      FreeBlock(record.text);
    }
  }
  for (uint32_t i = 0; extra != nullptr && i < extra->count(); ++i) {
    const auto* entry = static_cast<const ObjectRef*>(extra->GetValueAt(i));
    if (entry == nullptr) continue;
    AnchorRecord record{*entry, 0, GetObjectUrlString(*entry, nullptr)};
    if (record.text == nullptr) continue;
    if (records.Add(&record) != nullptr) {
      asked.push_back(record.text);
    } else {
      FreeBlock(record.text);
    }
  }
  MarkOverlappingAnchors(records);
  if (records.count() != 0) {
    BlockArray ownPaths(10, 10), ownTexts(10, 10);
    int32_t running = 0;
    for (uint32_t i = 0; i < records.count(); ++i) {
      const AnchorRecord r = *static_cast<AnchorRecord*>(records.GetAt(i));
      if (r.overlaps != 0) {
        AddObjectAnchors(r.object, paths, texts, running, r.text, &pageRect, predicate);
        if (running == 0 && r.text != nullptr) running = 1;
      } else {
        AddObjectAnchors(r.object, ownPaths, ownTexts, 0, r.text, &pageRect, predicate);
      }
    }
    records.RemoveAll();
    // The overlapping areas' texts are the resolution's to keep or free.
    for (uint32_t i = 0; i < texts.count(); ++i) std::erase(asked, texts.GetValueAt(i));
    ResolveOverlappingAnchors(paths, texts);
    for (uint32_t i = 0; i < ownPaths.count(); ++i) {
      lm::MemBlock path = ownPaths.GetValueAt(i);
      lm::MemBlock text = i < ownTexts.count() ? ownTexts.GetValueAt(i) : nullptr;
      if (path != nullptr && text != nullptr) {
        AddPair(paths, texts, path, text);
      } else {
        FreeBlock(path);
        if (text != nullptr) asked.push_back(text);  // freed below unless kept elsewhere
      }
    }
    ownPaths.FreeStorage();
    ownTexts.FreeStorage();
  }
  FreeUnusedTexts(asked, texts);
  ScaleAnchorPaths(paths, 0);
  if (rects != nullptr) ComputeAnchorRects(paths, *rects);
  return 1;
}

int32_t CollectAnchors(PageRef page, RecordArray& rects, BlockArray& texts) {
  BlockArray paths(10, 10);
  const int32_t result = CollectPageAnchors(page, nullptr, nullptr, paths, texts, &rects);
  if (rects.count() != 0) MergeAdjacentAnchors(rects, texts);
  return result;
}

int32_t IntersectRectList(const FixedRect& rect, RecordArray* rects, ValueArray& flags, int32_t* count) {
  if (count != nullptr) *count = 0;
  if (rects == nullptr) return 0;
  flags.RemoveAll();
  for (uint32_t i = 0; i < rects->count(); ++i) {
    const uint32_t hit = uint32_t(RectsIntersect(rect, *static_cast<FixedRect*>(rects->GetAt(i))));
    flags.AddValue(hit);
    if (count != nullptr) *count += int32_t(hit);
  }
  return 1;
}

int32_t ClipAnchorsToRect(const FixedRect& rect, BlockArray& paths, BlockArray& texts, BlockArray& outPaths,
                          BlockArray& outTexts, RecordArray* rects) {
  ValueArray flags(10, 10);
  int32_t hits = 0;
  const bool listed = IntersectRectList(rect, rects, flags, &hits) != 0;
  if (listed && hits == 0) return 1;
  if (Host().FindToolByCode(kCombineToolCode) < 0) return 1;
  lm::MemBlock rectPath = RectToPathBlock(rect);
  if (rectPath == nullptr) return 1;
  for (uint32_t i = 0; i < paths.count(); ++i) {
    if (listed && (i >= flags.count() || flags.GetValueAt(i) != 1)) continue;
    const lm::MemBlock path = paths.GetValueAt(i);
    const lm::MemBlock text = i < texts.count() ? texts.GetValueAt(i) : nullptr;
    if (path == nullptr || text == nullptr) continue;
    const lm::MemBlock inPaths[2] = {rectPath, path}, inTexts[2] = {nullptr, text};
    CombineReply reply;
    if (RequestCombine(kCombineIntersect, 2, inPaths, inTexts, &reply) == 0) continue;
    for (int32_t k = 0; k < reply.count; ++k) {
      lm::MemBlock resultText = CombineResultText(reply, k, 1);
      if (resultText == nullptr) resultText = CombineResultText(reply, k, 0);
      if (resultText != text) continue;
      lm::MemBlock joined = nullptr;
      if (JoinCombineResult(reply, k, &joined) != 0) AddPair(outPaths, outTexts, joined, text);
    }
    FreeCombineReply(reply);
  }
  FreeBlock(rectPath);
  return 1;
}

void MergeAdjacentAnchors(RecordArray& rects, BlockArray& texts) {
  const uint32_t n = std::min(rects.count(), texts.count());
  if (rects.count() < 2) return;
  auto rect = [&rects](uint32_t i) { return static_cast<FixedRect*>(rects.GetAt(i)); };
  for (uint32_t i = 0; i < n; ++i) {
    const lm::MemBlock ti = texts.GetValueAt(i);
    if (!HasText(ti)) continue;
    const uint32_t sizeI = Host().GetBlockSize(ti);
    for (uint32_t j = i + 1; j < n; ++j) {
      const lm::MemBlock tj = texts.GetValueAt(j);
      if (!HasText(tj)) continue;
      const uint32_t sizeJ = Host().GetBlockSize(tj);
      if (strnlen(static_cast<char*>(ti), sizeI) != strnlen(static_cast<char*>(tj), sizeJ) ||
          std::strncmp(static_cast<char*>(ti), static_cast<char*>(tj), std::min(sizeI, sizeJ)) != 0)
        continue;
      FixedRect& a = *rect(i);
      FixedRect& b = *rect(j);
      if (a.top != b.top || a.bottom != b.bottom) continue;
      const int64_t gap = a.left >= b.left ? int64_t(a.left) - b.right : int64_t(b.left) - a.right;
      if (gap >= kOne) continue;
      a.left = std::min(a.left, b.left);
      a.right = std::max(a.right, b.right);
      b = FixedRect{};
      if (tj == ti) {
        *static_cast<lm::MemBlock*>(texts.GetAt(j)) = nullptr;
      } else {
        *static_cast<char*>(tj) = '\0';
      }
    }
  }
  for (uint32_t i = 0; i < rects.count(); ++i) {
    FixedRect& r = *rect(i);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    r.top &= ~0xFFFF;
    r.left &= ~0xFFFF;
    r.bottom = Fixed((int64_t(r.bottom) + 0xFFFF) & ~int64_t(0xFFFF));
    r.right = Fixed((int64_t(r.right) + 0xFFFF) & ~int64_t(0xFFFF));
  }
}

}  // namespace lm::exportkit
