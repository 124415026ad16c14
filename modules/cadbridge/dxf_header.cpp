#include "dxf_header.h"

#include <string>

#include "dxf_stream.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kComment = 999;

struct HeaderEntry {
  const char* name;
  DxfPoint3 DxfHeaderValues::*point = nullptr;
  double DxfHeaderValues::*real = nullptr;
  int16_t DxfHeaderValues::*shortValue = nullptr;
  std::string DxfHeaderValues::*text = nullptr;
};

using H = DxfHeaderValues;
const HeaderEntry kHeaderTable[] = {
    {.name = "$AXISMODE", .shortValue = &H::axisMode},
    {.name = "$AXISUNIT", .point = &H::axisUnit},
    {.name = "$CECOLOR", .shortValue = &H::ceColor},
    {.name = "$CELTYPE", .text = &H::ceLType},
    {.name = "$CLAYER", .text = &H::cLayer},
    {.name = "$EXTMIN", .point = &H::extMin},
    {.name = "$EXTMAX", .point = &H::extMax},
    {.name = "$FLATLAND", .shortValue = &H::flatland},
    {.name = "$INSUNITS", .shortValue = &H::insUnits},
    {.name = "$LIMCHECK", .shortValue = &H::limCheck},
    {.name = "$LUNITS", .shortValue = &H::lUnits},
    {.name = "$LIMMIN", .point = &H::limMin},
    {.name = "$LIMMAX", .point = &H::limMax},
    {.name = "$SPLINESEGS", .shortValue = &H::splineSegs},
    {.name = "$SPLINETYPE", .shortValue = &H::splineType},
    {.name = "$VIEWCTR", .point = &H::viewCtr},
    {.name = "$VIEWDIR", .point = &H::viewDir},
    {.name = "$VIEWSIZE", .real = &H::viewSize},
    {.name = "$WORLDVIEW", .shortValue = &H::worldView},
    {.name = "$TEXTSIZE", .real = &H::textSize},
    {.name = "$PDMODE", .shortValue = &H::pdMode},
    {.name = "$PDSIZE", .real = &H::pdSize},
    {.name = "$LTSCALE", .real = &H::ltScale},
};

// One value of a variable by its group code; a value whose kind the
// variable does not keep is read and dropped.
int16_t ReadHeaderValue(int16_t code, const HeaderStorage& s) {
  std::string text;
  if (GroupCodeWithin(code, 1, 8) && s.text != nullptr) {
    const int16_t status = DxfReadString(text, kDxfValueLimit);
    if (text.size() > size_t(kHeaderTextLimit)) text.resize(size_t(kHeaderTextLimit));
    *s.text = text;
    return status;
  }
  const bool coordinate = GroupCodeWithin(code, 10, 38);
  if ((coordinate && s.point != nullptr) ||
      ((GroupCodeWithin(code, 40, 59) || GroupCodeWithin(code, 210, 239)) && s.real != nullptr)) {
    double value = 0;
    const int16_t status = DxfReadReal(&value);
    if (s.real != nullptr) {
      *s.real = value;
    } else if (code <= 18) {
      *s.point = DxfPoint3{value, 0, 0};
    } else if (code <= 28) {
      s.point->y = value, s.point->z = 0;
    } else {
      s.point->z = value;
    }
    return status;
  }
  if (GroupCodeWithin(code, 60, 79) && s.shortValue != nullptr) return DxfReadGroupCode(s.shortValue);
  return DxfReadString(text, kDxfValueLimit);
}

}  // namespace

HeaderStorage FindHeaderVariable(std::string_view name) {
  H& header = Import().header;
  for (const HeaderEntry& e : kHeaderTable) {
    if (!SameText(name, e.name)) continue;
    HeaderStorage s;
    if (e.point) s.point = &(header.*e.point);
    if (e.real) s.real = &(header.*e.real);
    if (e.shortValue) s.shortValue = &(header.*e.shortValue);
    if (e.text) s.text = &(header.*e.text);
    return s;
  }
  return {};
}

int16_t ReadHeaderVariable(const HeaderStorage& storage) {
  while (true) {
    int16_t code = 0;
    if (DxfReadGroupCode(&code) != kStatusOk) return FailImport(kStatusBadData);
    if (code == 0 || code == 9) return kStatusOk;
    if (const int16_t status = ReadHeaderValue(code, storage); status != kStatusOk) return status;
  }
}

// Writers mark a drawing without extents by a minimum beyond the maximum
// (1e20 and -1e20): such extents place nothing.
namespace {
void DropEmptyExtents(DxfHeaderValues* h) {
  if (h->extMin.x > h->extMax.x || h->extMin.y > h->extMax.y) h->extMin = h->extMax = DxfPoint3{};
}
}  // namespace

int16_t ReadHeaderSection() {
  std::string name;
  int16_t code = kComment;
  while (code == kComment) {
    if (DxfReadGroupCode(&code) != kStatusOk || (code != 0 && code != 9 && code != kComment))
      return FailImport(kStatusBadData);
    if (const int16_t status = DxfReadString(name, kDxfValueLimit); status != kStatusOk) return FailImport(status);
  }
  while (!SameText(name, "ENDSEC")) {
    // A variable the import does not keep has empty storage: its groups are dropped.
    if (const int16_t status = ReadHeaderVariable(FindHeaderVariable(name)); status != kStatusOk) return status;
    if (const int16_t status = DxfReadString(name, kDxfValueLimit); status != kStatusOk) {
      // A file may end right after its last line; the section loop then finds no EOF.
      if (status == kStatusEndOfFile && SameText(name, "ENDSEC")) break;
      return FailImport(status);
    }
  }
  DropEmptyExtents(&Import().header);
  return kStatusOk;
}

void ConvertPointSize() {
  DxfImportState& s = Import();
  double& size = s.header.pdSize;
  size = size > 0 ? size / s.importScale * 72.0 : 15.0;
}

}  // namespace lm::cadbridge
