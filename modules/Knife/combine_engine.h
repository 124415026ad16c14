// The working state of one combination call: the copied input, the segment
// pieces and their split lists, the planar arrangement, the faces and
// regions of the current pass, and the results under construction. It lives
// on the operation's stack for the call and nothing of it survives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bezier_math.h"
#include "combine.h"

namespace lm::knife {

// Internal statuses beyond the returned codes of combine.h.
enum CombineError : int32_t {
  kErrorTooManyPieces = 201,
  kErrorParameterOnFirst = 202,
  kErrorParameterOnSecond = 203,
  kErrorTooManyCrossings = 204,
  kErrorFaceSideTaken = 205,
  kErrorTwoOuterFaces = 206,
  kErrorNoOuterFace = 207,
  kErrorOddNodeInPathPass = 401,
  kErrorOddNodeInFinalPass = 402,
  kErrorNoContributor = 404,
};

// One piece of an input segment: monotone in x and y, turning one way.
struct CombineSegment {
  Bezier curve;
  int32_t xDirection = 0;  // +1 x grows with t, -1 it falls, 0 constant
  int32_t yDirection = 0;
  int32_t bend = 0;        // 0 straight, else the sign of x'y'' - y'x''
  int32_t pathNumber = 0;  // 1-based input path
  int32_t openMark = 0;    // 1 for pieces of an open subpath in the knife cut
};

// One split of a piece: its parameter, the other piece's parameter there and
// the other piece (the piece itself at its ends). Once the arrangement names
// a vertex for the entry, `other` holds -1 - vertex.
struct SplitEntry {
  double t;
  double u;
  int32_t other;
};

struct SubEdge {
  int32_t piece;
  int32_t straight;  // the piece's bend: 0 straight
  int32_t startVertex, endVertex;
  int32_t startTangent, endTangent;  // 2s and 2s + 1
  double startParameter, endParameter;
};

struct CombineNode {
  int32_t state = 0;  // 0 inactive, -1 active, then its component
  int32_t vertex = 0;
  int32_t degree = 0;          // edges of all paths, for the knife's open chains
  std::vector<int32_t> edges;  // active edges, in angular order once sorted
};

struct CombineEdge {
  int32_t state = 0;  // 0 inactive, -1 active, then +-component while labelled
  int32_t startNode = 0, endNode = 0;
  int32_t firstSubEdge = 0;
  int32_t forwardFace = 0, reverseFace = 0;
  double areaTerm = 0;
};

struct CombineFace {
  int32_t component = 0;
  int32_t parent = 0;  // r: the face of region r; -r: a hole of region r
  int32_t orientation = 0;
  double area = 0;
  std::vector<int32_t> edges;  // directed edges in walking order
};

struct CombineRegion {
  int32_t face = 0;  // 0 for region 0, the unbounded one
  std::vector<int32_t> holes;
};

// Edge-by-path table of small counts and labels; row 0 and column 0 have
// their own uses (pass flags, the final pass's labels).
class LabelMatrix {
 public:
  void Reset(int32_t rows, int32_t columns) {
    columns_ = columns;
    cells_.assign(size_t(rows) * size_t(columns), 0);
  }
  int8_t& at(int32_t row, int32_t column) { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; }
  int8_t at(int32_t row, int32_t column) const { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; }

 private:
  int32_t columns_ = 0;
  std::vector<int8_t> cells_;
};

// A result under construction.
struct ResultPath {
  std::vector<double> points;  // x, y
  std::vector<int32_t> counts;
  std::vector<int32_t> attributes;
};

struct Engine {
  int32_t status = 0;
  int32_t pathCount = 0;
  std::vector<int32_t> pathNumbers;  // [0] the final pass's number, [k] = +-k
  std::vector<int32_t> attributes;   // [k] the first attribute of path k

  std::vector<CombineSegment> segments;
  std::vector<std::vector<SplitEntry>> splits;

  std::vector<Vec2> vertices;
  std::vector<SubEdge> subEdges;
  std::vector<Vec2> tangents;
  std::vector<int32_t> vertexNode;     // node of each vertex
  std::vector<int32_t> subEdgeEdge;    // edge each sub-edge went into, 0 when dropped
  std::vector<CombineNode> nodes;      // 1-based
  std::vector<CombineEdge> edges;      // 1-based
  std::vector<Bezier> edgeCurves;      // 1-based, EdgeCurve of every edge
  LabelMatrix labels;                  // EdgeLabels
  LabelMatrix closedCounts;            // ClosedCounts
  std::vector<int32_t> contributions;  // 1-based per path

  std::vector<CombineFace> faces;  // 1-based
  std::vector<CombineRegion> regions;
  int32_t componentCount = 0;

  std::vector<ResultPath> results;

  void SetError(int32_t code) { status = code; }
  bool failed() const { return status != 0; }
  int32_t edgeCount() const { return int32_t(edges.size()) - 1; }
  int32_t nodeCount() const { return int32_t(nodes.size()) - 1; }
  int32_t faceCount() const { return int32_t(faces.size()) - 1; }
};

}  // namespace lm::knife
