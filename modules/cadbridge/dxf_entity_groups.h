// The group loop every entity converter shares: the groups of one entity up
// to its group code 0 read into one record, the layer group selecting its
// layer on the way, and the step from the entity's coordinates to document
// points.
#pragma once

#include <cstdint>
#include <string>

#include "dxf_geometry.h"
#include "dxf_stream.h"
#include "sdk/geometry.h"

namespace lm::cadbridge {

struct EntityGroups {
  double points[4][3] = {};  // 10/20/30 to 13/23/33
  double reals[20] = {};     // 40 to 59: widths, radius, bulge, angles
  double extrusion[3] = {0, 0, 1};
  int16_t colour = 7;    // 62; preset by the converter
  int16_t flags = 0;     // 70
  int16_t lineType = 0;  // 6 through FindLineType; preset by the converter
  bool has[20] = {};     // which of 40 to 59 came

  double Real(int code) const { return reals[code - 40]; }
  bool Has(int code) const { return has[code - 40]; }
};

// The value of a group 67 (1: the entity is in paper space), noted for the
// entities section.
int16_t ReadSpaceGroup();
// Reads and drops the value of the group whose code was read, and the
// groups after it up to the next group code 0.
int16_t DropRemainingGroups();

// Reads group codes up to the next group code 0 (its value stays unread),
// handing each other code to `readValue`, which reads its value; the first
// failing read ends it with that status. The space group is noted on the
// way; an embedded object (group 101) ends the entity's own groups: what
// follows it describes the object, not the entity.
template <typename ReadValue>
int16_t ForEachGroup(ReadValue&& readValue) {
  constexpr int16_t kSpaceGroup = 67, kEmbeddedObject = 101;
  while (true) {
    int16_t code = 0;
    if (const int16_t status = DxfReadGroupCode(&code); status != 0) return status;
    if (code == 0) return 0;
    if (code == kEmbeddedObject) return DropRemainingGroups();
    const int16_t status = code == kSpaceGroup ? ReadSpaceGroup() : readValue(code);
    if (status != 0) return status;
  }
}

// As ForEachGroup, and the groups of an embedded object (after group 101,
// whose value is dropped) go to `readEmbedded`, which reads their values.
template <typename ReadValue, typename ReadEmbedded>
int16_t ForEachGroup(ReadValue&& readValue, ReadEmbedded&& readEmbedded) {
  constexpr int16_t kSpaceGroup = 67, kEmbeddedObject = 101;
  bool embedded = false;
  while (true) {
    int16_t code = 0;
    if (const int16_t status = DxfReadGroupCode(&code); status != 0) return status;
    if (code == 0) return 0;
    int16_t status = 0;
    if (code == kEmbeddedObject && !embedded) {
      std::string name;
      status = DxfReadString(name, kDxfValueLimit);
      embedded = true;
    } else {
      status = embedded ? readEmbedded(code) : code == kSpaceGroup ? ReadSpaceGroup() : readValue(code);
    }
    if (status != 0) return status;
  }
}

// With `layerColour` the layer group (8) also makes the colour the layer's.
// Stops after the group code 0, whose value stays unread.
int16_t ReadEntityGroups(EntityGroups* groups, bool layerColour);
// The value of one group whose code was read, stored as ReadEntityGroups does.
int16_t ReadGroupValueOf(int16_t code, EntityGroups* groups, bool layerColour);

// A point of the entity (its object coordinates) in the drawing: through the
// extrusion and, inside a block, the block's matrix.
void EntityToDrawing(double point[3], const double extrusion[3], const BlockMatrix* transform);
FixedPoint DrawingToDocument(const double point[3]);

}  // namespace lm::cadbridge
