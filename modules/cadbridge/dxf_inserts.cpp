// INSERT, DIMENSION and ACAD_TABLE: each places a block of the BLOCKS
// section as one group; an INSERT with its own scale, turn and position (a
// grid of copies when it has rows and columns) and its attributes' texts, a
// DIMENSION its anonymous picture at the block's own coordinates, a table
// its picture moved to the table's place.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dxf_blocks.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_layers.h"
#include "dxf_services.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_text.h"

namespace lm::cadbridge {
namespace {

constexpr double kInsertRadiansPerDegree = 0.017453292519944444;

struct BlockReference {
  std::string block;
  double point[3] = {0, 0, 0};
  double extrusion[3] = {0, 0, 1};
  double xScale = 1, yScale = 1, rotation = 0;
  int16_t attributesFollow = 0;
  int16_t colour = 256;           // by layer unless the INSERT has a colour of its own
  int16_t columns = 1, rows = 1;  // a grid of copies (MINSERT)
  double columnSpacing = 0, rowSpacing = 0;
  std::vector<DxfTextRecord> attributes;  // the visible ATTRIBs that follow
};

int16_t ReadReferenceGroups(BlockReference* r) {
  std::string text;
  return ForEachGroup([&](int16_t code) {
    int16_t status = kStatusOk;
    if (GroupCodeWithin(code, 10, 30) && code % 10 == 0)
      status = DxfReadReal(&r->point[code / 10 - 1]);
    else if (GroupCodeWithin(code, 210, 230) && code % 10 == 0)
      status = DxfReadReal(&r->extrusion[(code - 210) / 10]);
    else if (code == 41)
      status = DxfReadReal(&r->xScale);
    else if (code == 42)
      status = DxfReadReal(&r->yScale);
    else if (code == 50)
      status = DxfReadReal(&r->rotation);
    else if (code == 66)
      status = DxfReadGroupCode(&r->attributesFollow);
    else if (code == 62)
      status = DxfReadGroupCode(&r->colour);
    else if (code == 70 || code == 71)
      status = DxfReadGroupCode(code == 70 ? &r->columns : &r->rows);
    else if (code == 44 || code == 45)
      status = DxfReadReal(code == 44 ? &r->columnSpacing : &r->rowSpacing);
    else if ((status = DxfReadString(text, kDxfValueLimit)) == kStatusOk && code == 2)
      r->block = text;
    else if (status == kStatusOk && code == 8)
      status = SelectLayer(text);
    return status;
  });
}

// The groups, the attributes after them (kept when `keepAttributes`) and
// the block's number.
int16_t ReadReference(BlockReference* r, int32_t* number, bool keepAttributes) {
  if (const int16_t status = ReadReferenceGroups(r); status != kStatusOk)
    return FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
  if (r->attributesFollow != 0)
    if (const int16_t status = ReadAttributes(keepAttributes ? &r->attributes : nullptr); status != kStatusOk)
      return status;
  *number = FindBlockNumber(r->block);
  return kStatusOk;
}

// Scaled, then turned about the base point, then moved to the insertion point.
BlockMatrix PlacementOf(const BlockReference& r, const double point[3]) {
  const double a = r.rotation * kInsertRadiansPerDegree;
  const double c = r.rotation == 0 ? 1 : std::cos(a), s = r.rotation == 0 ? 0 : std::sin(a);
  const BlockMatrix scale{{r.xScale, 0, 0, 0, r.yScale, 0, 0, 0, 1}};
  const BlockMatrix turn{{c, s, 0, -s, c, 0, 0, 0, 1}};
  const BlockMatrix move{{1, 0, 0, 0, 1, 0, point[0], point[1], 1}};
  BlockMatrix m{};
  MultiplyMatrix(&m, scale, turn);
  MultiplyMatrix(&m, m, move);
  return m;
}

// One copy of the block, moved by `offset` (the insert's own coordinates),
// with its attributes moved alike: the block's group and the texts, grouped
// when there are several.
int16_t PlaceCopy(const BlockReference& r, int32_t number, const BlockMatrix* transform, const double offset[2],
                  LayerRef layer, ObjectRef* out) {
  double point[3] = {r.point[0] + offset[0], r.point[1] + offset[1], r.point[2]};
  OcsToWcs(point, r.extrusion[0], r.extrusion[1], r.extrusion[2]);
  BlockMatrix m = PlacementOf(r, point);
  if (transform != nullptr) MultiplyMatrix(&m, m, *transform);
  std::vector<ObjectRef> members;
  ObjectRef block = -1;
  int16_t status = ExpandBlockAt(&block, number, m);
  if (block != -1) members.push_back(block);
  for (size_t i = 0; status == kStatusOk && i < r.attributes.size(); ++i) {
    DxfTextRecord text = r.attributes[i];
    for (int axis = 0; axis < 2; ++axis) text.insertion[axis] += offset[axis], text.alignment[axis] += offset[axis];
    ObjectRef made = -1;
    if ((status = MakeTextObject(text, transform, &made)) == kStatusOk && made != -1) members.push_back(made);
  }
  if (status != kStatusOk) {
    for (ObjectRef member : members) Host().DisposeObject(member);
    return status;
  }
  return GroupOf(members, layer, out);
}

// Every copy of the grid, turned with the insert but not scaled; a spacing
// of 0 puts all copies of that direction in one place, made once.
int16_t PlaceGrid(const BlockReference& r, int32_t number, const BlockMatrix* transform, ObjectRef* out) {
  const LayerRef layer = Pages().GetCurrentLayer();
  const int rows = r.rowSpacing == 0 ? 1 : std::max<int>(1, r.rows);
  const int columns = r.columnSpacing == 0 ? 1 : std::max<int>(1, r.columns);
  const double a = r.rotation * kInsertRadiansPerDegree;
  const double c = r.rotation == 0 ? 1 : std::cos(a), s = r.rotation == 0 ? 0 : std::sin(a);
  std::vector<ObjectRef> copies;
  int16_t status = kStatusOk;
  for (int row = 0; status == kStatusOk && row < rows; ++row)
    for (int column = 0; status == kStatusOk && column < columns; ++column) {
      const double x = column * r.columnSpacing, y = row * r.rowSpacing;
      const double offset[2] = {x * c - y * s, x * s + y * c};
      ObjectRef copy = -1;
      if ((status = PlaceCopy(r, number, transform, offset, layer, &copy)) == kStatusOk && copy != -1)
        copies.push_back(copy);
    }
  if (status != kStatusOk) {
    for (ObjectRef copy : copies) Host().DisposeObject(copy);
    return status;
  }
  return GroupOf(copies, layer, out);
}

// The block placed as the reference says, in the colour of the reference.
int16_t PlaceReference(const BlockReference& r, int32_t number, const BlockMatrix* transform, ObjectRef* out) {
  DxfImportState& s = Import();
  const int16_t outerInsertColour = s.insertColour;
  s.insertColour = r.colour;
  const int16_t status = PlaceGrid(r, number, transform, out);
  s.insertColour = outerInsertColour;
  return status;
}

// Reads a reference with `read` and places it; its layer and the layers of
// its block's entities leave the colour that follows it as it was before.
template <class Read>
int16_t ConvertReference(const Read& read, const BlockMatrix* transform, ObjectRef* out) {
  *out = -1;
  DxfImportState& s = Import();
  s.insertColours.push_back(s.currentColor);
  BlockReference r;
  int32_t number = -1;
  int16_t status = read(&r, &number);
  if (status == kStatusOk && number != -1) status = PlaceReference(r, number, transform, out);
  s.currentColor = s.insertColours.back();
  s.insertColours.pop_back();
  return status;
}

// A table's groups: its picture block and place are those of its block
// reference part; the cells, which the picture draws, are read and dropped.
int16_t ReadTableGroups(BlockReference* r) {
  std::string text, part;
  return ForEachGroup([&](int16_t code) {
    int16_t status = kStatusOk;
    const bool reference = part == "AcDbBlockReference";
    if (reference && GroupCodeWithin(code, 10, 30) && code % 10 == 0)
      status = DxfReadReal(&r->point[code / 10 - 1]);
    else if (code == 62 && part == "AcDbEntity")
      status = DxfReadGroupCode(&r->colour);
    else if ((status = DxfReadString(text, kDxfValueLimit)) != kStatusOk)
      return status;
    else if (code == 100)
      part = text;
    else if (code == 2 && reference)
      r->block = text;
    else if (code == 8 && part == "AcDbEntity")
      status = SelectLayer(text);
    return status;
  });
}

}  // namespace

int16_t GroupOf(const std::vector<ObjectRef>& members, LayerRef layer, ObjectRef* out) {
  *out = -1;
  if (members.size() <= 1) {
    if (!members.empty()) *out = members.front();
    return kStatusOk;
  }
  ObjectRef group = -1;
  int16_t status = NewObjectOfKind(&group, kObjectGroup, false);
  size_t added = 0;
  while (status == kStatusOk && added < members.size()) status = AddObjectToGroup(group, members[added++]);
  for (size_t i = added; i < members.size(); ++i) Host().DisposeObject(members[i]);
  if (status != kStatusOk) return DiscardObject(&group, status);
  const LayerRef current = Pages().GetCurrentLayer();
  Pages().SetCurrentLayer(layer);
  const int32_t placed = Pages().PlaceObjectAt(nullptr, group);
  Pages().SetCurrentLayer(current);
  if (placed != 0) return DiscardObject(&group, FailImport(kStatusOutOfMemory));
  *out = group;
  return kStatusOk;
}

int16_t ReadInsertEntity(ObjectRef* out, const BlockMatrix* transform) {
  return ConvertReference(
      [](BlockReference* r, int32_t* number) {
        const int16_t status = ReadReference(r, number, true);
        return status == kStatusOk && *number == -1 ? FailImport(kStatusBadData) : status;
      },
      transform, out);
}

int16_t ReadTableEntity(ObjectRef* out, const BlockMatrix* transform) {
  return ConvertReference(
      [](BlockReference* r, int32_t* number) {
        if (const int16_t status = ReadTableGroups(r); status != kStatusOk)
          return FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
        // A table whose picture the file lacks has nothing to draw.
        if ((*number = FindBlockNumber(r->block)) == -1) NoteLeftOut("ACAD_TABLE (without its block)");
        return kStatusOk;
      },
      transform, out);
}

int16_t ReadDimensionEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  BlockReference r;
  int32_t number = -1;
  if (const int16_t status = ReadReference(&r, &number, false); status != kStatusOk) return status;
  // A dimension whose picture block the file does not hold has nothing to draw.
  if (number == -1) {
    NoteLeftOut("DIMENSION (without its block)");
    return kStatusOk;
  }
  // The picture is drawn in the coordinates of what it measures: inside an
  // inserted block it goes with the block.
  const BlockMatrix identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  return ExpandBlockAt(out, number, transform != nullptr ? *transform : identity);
}

}  // namespace lm::cadbridge
