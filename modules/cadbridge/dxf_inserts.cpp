// INSERT and DIMENSION: both place a block of the BLOCKS section as one
// group; an INSERT with its own scale, turn and position, a DIMENSION its
// anonymous picture at the block's own coordinates.
#include <cmath>
#include <string>

#include "dxf_blocks.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_layers.h"
#include "dxf_state.h"
#include "dxf_stream.h"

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
  int16_t columns = 1, rows = 1;  // an array of copies (MINSERT): the first is imported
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
    else if ((status = DxfReadString(text, kDxfValueLimit)) == kStatusOk && code == 2)
      r->block = text;
    else if (status == kStatusOk && code == 8)
      status = SelectLayer(text);
    return status;
  });
}

// The groups, the attributes after them and the block's number.
int16_t ReadReference(BlockReference* r, int32_t* number) {
  if (const int16_t status = ReadReferenceGroups(r); status != kStatusOk)
    return FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
  if (r->attributesFollow != 0)
    if (const int16_t status = SkipAttributes(); status != kStatusOk) return status;
  *number = FindBlockNumber(r->block);
  return kStatusOk;
}

// Scaled, then turned about the base point, then moved to the insertion point.
BlockMatrix PlacementOf(const BlockReference& r) {
  const double a = r.rotation * kInsertRadiansPerDegree;
  const double c = r.rotation == 0 ? 1 : std::cos(a), s = r.rotation == 0 ? 0 : std::sin(a);
  const BlockMatrix scale{{r.xScale, 0, 0, 0, r.yScale, 0, 0, 0, 1}};
  const BlockMatrix turn{{c, s, 0, -s, c, 0, 0, 0, 1}};
  const BlockMatrix move{{1, 0, 0, 0, 1, 0, r.point[0], r.point[1], 1}};
  BlockMatrix m{};
  MultiplyMatrix(&m, scale, turn);
  MultiplyMatrix(&m, m, move);
  return m;
}

}  // namespace

int16_t ReadInsertEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  DxfImportState& s = Import();
  // The block's entities select their layers; what follows the INSERT keeps
  // the colour it had before.
  s.insertColours.push_back(s.currentColor);
  BlockReference r;
  int32_t number = -1;
  int16_t status = ReadReference(&r, &number);
  if (status == kStatusOk && number == -1) status = FailImport(kStatusBadData);
  if (status == kStatusOk) {
    OcsToWcs(r.point, r.extrusion[0], r.extrusion[1], r.extrusion[2]);
    BlockMatrix m = PlacementOf(r);
    if (transform != nullptr) MultiplyMatrix(&m, m, *transform);
    const int16_t outerInsertColour = s.insertColour;
    s.insertColour = r.colour;
    status = ExpandBlockAt(out, number, m);
    s.insertColour = outerInsertColour;
    if (r.columns > 1 || r.rows > 1) ++s.arraysCut;
  }
  s.currentColor = s.insertColours.back();
  s.insertColours.pop_back();
  return status;
}

int16_t ReadDimensionEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  BlockReference r;
  int32_t number = -1;
  if (const int16_t status = ReadReference(&r, &number); status != kStatusOk) return status;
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
