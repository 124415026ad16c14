// The host tool 'COMB': TM_COMBINE_PATHS unites, intersects or separates
// closed path blocks. Curves are flattened and the polygons clipped in the
// 16.16 units of the blocks, so results land exactly on the input corners.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "host/host.h"
#include "host/memory_families.h"
#include "host/paths.h"
#include "host/tools.h"

namespace lm::host {
namespace {

using ClipperLib::cInt;
using ClipperLib::Clipper;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// How far a flattened curve may stray: 1/20 point.
constexpr double kFlatness = 0.05;
// Pieces smaller than this (in square 16.16 units, about 1/10000 square
// point) are slivers of rounding, not areas.
constexpr double kLeastArea = 429496.0;

struct Input {
  Paths region;  // normalised: outlines one way round, holes the other
  MemBlock text = nullptr;
};

struct Result {
  Paths region;
  std::vector<MemBlock> texts;
};

// The size of a live host block, or 0 when `p` is not one.
uint64_t HostBlockSize(const void* p, bool* isBlock) {
  const BlockHeader* header = CurrentHost().memory().blocks().Find(p, MemKind::Block);
  *isBlock = header != nullptr;
  return header ? header->size : 0;
}

// False when `list` is a host block too short for `count` references.
bool ListHolds(const void* list, int32_t count) {
  bool isBlock = false;
  const uint64_t size = HostBlockSize(list, &isBlock);
  return !isBlock || size >= uint64_t(count) * sizeof(MemBlock);
}

double AreaOf(const Paths& region) {
  double sum = 0;
  for (const Path& p : region) sum += ClipperLib::Area(p);
  return std::fabs(sum);
}

Paths Clip(ClipperLib::ClipType type, const Paths& subject, const Paths& clip) {
  Clipper c;
  c.AddPaths(subject, ClipperLib::ptSubject, true);
  c.AddPaths(clip, ClipperLib::ptClip, true);
  Paths out;
  if (!c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) throw ClipperLib::clipperException("");
  return out;
}

// One path block as polygons under the even-odd rule, which also cancels the
// zero-width bridges by which one block carries several contours.
bool ReadRegion(MemBlock block, Paths& region) {
  region.clear();
  if (block == nullptr) return true;  // an input without an outline covers nothing
  std::vector<FixedPoint> points;
  if (!ReadPointBlock(block, points) || points.size() % 4 != 0) return false;
  Polyline line;
  for (size_t i = 0; i + 3 < points.size(); i += 4) {
    PathPoint seg[4];
    for (int k = 0; k < 4; ++k) seg[k] = ToPathPoint(points[i + size_t(k)]);
    FlattenCubic(seg, kFlatness, i == 0, line);
  }
  Path polygon;
  for (const PathPoint& p : line) {
    const IntPoint q{cInt(std::llround(p.h * 65536.0)), cInt(std::llround(p.v * 65536.0))};
    if (polygon.empty() || !(polygon.back() == q)) polygon.push_back(q);
  }
  if (polygon.size() >= 3) ClipperLib::SimplifyPolygon(polygon, region, ClipperLib::pftEvenOdd);
  return true;
}

std::vector<Result> Unite(const std::vector<Input>& inputs) {
  Paths all;
  for (const Input& in : inputs) all.insert(all.end(), in.region.begin(), in.region.end());
  Result r{Clip(ClipperLib::ctUnion, all, {}), {}};
  for (const Input& in : inputs) r.texts.push_back(in.text);
  return {r};
}

std::vector<Result> Intersect(const std::vector<Input>& inputs) {
  Result r{inputs.front().region, {}};
  for (size_t i = 1; i < inputs.size(); ++i) r.region = Clip(ClipperLib::ctIntersection, r.region, inputs[i].region);
  for (const Input& in : inputs) r.texts.push_back(in.text);
  return {r};
}

// Every piece of the arrangement that one set of inputs covers, built input
// by input: each piece so far splits into what the new input covers and what
// it leaves, and the new input adds what no earlier one covered. The results
// come in input order of the topmost input over them.
std::vector<Result> Separate(const std::vector<Input>& inputs) {
  struct Piece {
    Paths region;
    std::vector<size_t> members;
  };
  std::vector<Piece> pieces;
  Paths covered;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const Paths& next = inputs[i].region;
    std::vector<Piece> split;
    for (Piece& piece : pieces) {
      Paths inside = Clip(ClipperLib::ctIntersection, piece.region, next);
      Paths outside = Clip(ClipperLib::ctDifference, piece.region, next);
      if (AreaOf(outside) >= kLeastArea) split.push_back({std::move(outside), piece.members});
      if (AreaOf(inside) >= kLeastArea) {
        split.push_back({std::move(inside), piece.members});
        split.back().members.push_back(i);
      }
    }
    Paths own = Clip(ClipperLib::ctDifference, next, covered);
    if (AreaOf(own) >= kLeastArea) split.push_back({std::move(own), {i}});
    covered = Clip(ClipperLib::ctUnion, covered, next);
    pieces = std::move(split);
  }
  // In the order of the inputs collected: the pieces where input 0 is on
  // top first, then those of input 1, and so on.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.members.back() < b.members.back(); });
  std::vector<Result> results;
  for (Piece& piece : pieces) {
    Result r{std::move(piece.region), {}};
    // The topmost input first: its link is the one a click there reaches.
    for (auto it = piece.members.rbegin(); it != piece.members.rend(); ++it) r.texts.push_back(inputs[*it].text);
    results.push_back(std::move(r));
  }
  return results;
}

// Frees every block made so far for the reply when a later one fails.
class ReplyBlocks {
 public:
  ~ReplyBlocks() {
    if (!kept_) {
      for (auto it = made_.rbegin(); it != made_.rend(); ++it) CurrentHost().procs().FreeMemBlock(*it);
    }
  }
  MemBlock New(uint32_t size) {
    MemBlock block = CurrentHost().procs().AllocMemBlock(size, kMemFlagZeroed | kMemFlagPlain);
    if (block == nullptr) throw std::bad_alloc();
    made_.push_back(block);
    return block;
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<MemBlock> made_;
  bool kept_ = false;
};

// One closed path block of straight segments around a contour.
MemBlock ContourBlock(const Path& contour, ReplyBlocks& blocks) {
  const uint32_t n = uint32_t(contour.size()) * 4;
  MemBlock block = blocks.New(PointBlockBytes(n));
  *static_cast<PointBlockHeader*>(block) = {0, int32_t(n)};
  FixedPoint* out = PointBlockPoints(block);
  for (size_t i = 0; i < contour.size(); ++i) {
    const IntPoint& a = contour[i];
    const IntPoint& b = contour[(i + 1) % contour.size()];
    const FixedPoint pa{Fixed(a.Y), Fixed(a.X)}, pb{Fixed(b.Y), Fixed(b.X)};
    out[4 * i] = pa, out[4 * i + 1] = pa, out[4 * i + 2] = pb, out[4 * i + 3] = pb;
  }
  return block;
}

// Outlines before the holes they hold, as the tree of the region gives them.
MemBlock PieceList(const Paths& region, ReplyBlocks& blocks) {
  Clipper c;
  c.AddPaths(region, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  std::vector<const Path*> contours;
  for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
    if (node->Contour.size() >= 3) contours.push_back(&node->Contour);
  }
  MemBlock list = blocks.New(RefListBytes(uint32_t(contours.size())));
  RefListCount(list) = contours.size();
  for (size_t i = 0; i < contours.size(); ++i) RefListEntries(list)[i] = ContourBlock(*contours[i], blocks);
  return list;
}

MemBlock TextList(const std::vector<MemBlock>& texts, ReplyBlocks& blocks) {
  // Readers take the second text without looking at the count: room for two.
  MemBlock list = blocks.New(RefListBytes(uint32_t(std::max<size_t>(texts.size(), 2))));
  RefListCount(list) = texts.size();
  std::copy(texts.begin(), texts.end(), RefListEntries(list));
  return list;
}

int32_t Combine(PathCombineRequest& request) {
  const int32_t n = request.count;
  const int32_t op = request.operation;
  if ((op != kCombineUnion && op != kCombineIntersect && op != kCombineSeparate) || n < 1 || request.paths == nullptr ||
      !ListHolds(request.paths, n) || !ListHolds(request.texts, n)) {
    return kCombineErrorBadRequest;
  }
  std::vector<Input> inputs(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    if (!ReadRegion(static_cast<MemBlock*>(request.paths)[i], inputs[size_t(i)].region)) return kCombineErrorBadPath;
    if (request.texts != nullptr) inputs[size_t(i)].text = static_cast<MemBlock*>(request.texts)[i];
  }
  std::vector<Result> results = op == kCombineUnion       ? Unite(inputs)
                                : op == kCombineIntersect ? Intersect(inputs)
                                                          : Separate(inputs);
  std::erase_if(results, [](const Result& r) { return AreaOf(r.region) < kLeastArea; });
  if (results.empty()) return kCombineErrorNone;
  ReplyBlocks blocks;
  MemBlock pieces = blocks.New(uint32_t(sizeof(MemBlock) * results.size()));
  MemBlock texts = blocks.New(uint32_t(sizeof(MemBlock) * results.size()));
  for (size_t i = 0; i < results.size(); ++i) {
    static_cast<MemBlock*>(pieces)[i] = PieceList(results[i].region, blocks);
    static_cast<MemBlock*>(texts)[i] = TextList(results[i].texts, blocks);
  }
  blocks.Keep();
  request.resultCount = int32_t(results.size());
  request.pieces = pieces;
  request.resultTexts = texts;
  return kCombineErrorNone;
}

int32_t AnswerCombineTool(uint32_t code, void* data, uintptr_t /*data2*/) {
  if (code != TM_COMBINE_PATHS) return 0;
  bool isBlock = false;
  if (data == nullptr || (HostBlockSize(data, &isBlock) < sizeof(PathCombineRequest) && isBlock)) {
    return kResultRefused;
  }
  auto& request = *static_cast<PathCombineRequest*>(data);
  request.resultCount = 0;
  request.pieces = nullptr;
  request.resultTexts = nullptr;
  try {
    request.error = Combine(request);
  } catch (const std::bad_alloc&) {
    request.error = kCombineErrorOutOfMemory;
  } catch (const ClipperLib::clipperException&) {
    request.error = kCombineErrorFailed;
  }
  return kResultOk;
}

}  // namespace

void RegisterCombineTool(Tools& tools) { tools.RegisterHostTool(kCombineToolCode, &AnswerCombineTool); }

}  // namespace lm::host
