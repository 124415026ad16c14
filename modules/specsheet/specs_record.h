// The record the Object Specs palette shows and edits: the geometry of the
// one selected object in displayed coordinates (relative to the ruler's
// zero), and the classification of objects into the kinds the palette
// knows, each with the fields its Data page shows.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"

namespace lm::specsheet {

// What the palette calls the object it shows; 0 shows nothing.
enum SpecKind : int16_t {
  kSpecNone = 0,
  kSpecText = 1,
  kSpecLine = 2,
  kSpecRect = 3,
  kSpecRoundRect = 4,
  kSpecOval = 5,
  kSpecArc = 6,
  kSpecPolygonRow = 7,
  kSpecPolygon = 8,
  kSpecCurve = 9,
  kSpecKind18 = 10,
  kSpecPaint = 11,
  kSpecPlugin = 12,
  kSpecGroup = 13,
  kSpecContainer = 14,
};
inline constexpr int16_t kSpecKindCount = 14;

// How the second pair of fields is given.
enum SpecMode : int16_t {
  kModeEdges = 1,       // Top/Bottom; for lines Start/End
  kModeSizes = 2,       // Height/Width; for lines Delta V/ H
  kModeLengthAngle = 3  // lines only
};

// The row of the display table of one kind.
struct SpecKindRow {
  int8_t hostKind;
  bool caption;
  bool measures;  // area and perimeter
  bool shapeA;    // start angle or "Diag."
  bool shapeB;    // delta angle
  uint16_t picture;
};
const SpecKindRow& KindRow(int16_t kind);

// The object field that holds a text object's "Caption" flag.
inline constexpr uint32_t kCaptionField = 512;

inline constexpr double kNoArea = -9999.0;
inline constexpr int32_t kNameSize = 40;
inline constexpr int32_t kNameFieldLength = 30;

struct SpecsRecord {
  int16_t kind = kSpecNone;
  int16_t paintFlag = 0;
  int16_t resolution = 0;
  int16_t mode = kModeSizes;
  Fixed top = 0, left = 0, bottom = 0, right = 0;
  Fixed width = 0, height = 0;
  Fixed shapeA = 0, shapeB = 0;
  Fixed radiusB = 0, radiusA = 0;
  Fixed length = 0, angle = 0;
  int32_t pixelsH = 0, pixelsV = 0;
  double area = kNoArea, perimeter = 0.0;
  ObjectRef object = kNoObject;
  int32_t caption = 0;
  int16_t currentTab = 1;
  char name[kNameSize] = {};
  int32_t keepProportions = 0;
  int32_t selectionState = 0;  // 0 nothing selected, 1 one object, 3 several
  Fixed inset1 = 0, inset2 = 0, inset3 = 0, inset4 = 0;
  int16_t frameShape = 0;
  // The Trap page's values.
  int32_t noPrint = 0, choke = 0, spread = 0, overprint = 0, trap = 0;
};

// The tab values kept in `currentTab` (they differ from the tabs' order).
enum SpecsTab : int16_t { kTabData = 1, kTabTrap = 2, kTabStyle = 3, kTabInfo = 4 };

// The palette's state: the record shown, the copy taken when the object was
// last read, and what the last read found out.
struct SpecsState {
  SpecsRecord current;
  SpecsRecord saved;
  // Bottom, right, height or width was edited since the last read: a
  // change of position is then not a plain move.
  bool geometryEdited = false;
  // The object lies on the second page of a spread: its coordinates are
  // measured from that page's zero.
  bool onSecondPage = false;
  DocumentRef document = 0;
};
SpecsState& State();

}  // namespace lm::specsheet
