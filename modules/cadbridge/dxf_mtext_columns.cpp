#include "dxf_mtext_columns.h"

#include <algorithm>
#include <cmath>

#include "dxf_blocks.h"
#include "dxf_page_fitting.h"
#include "dxf_services.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"

namespace lm::cadbridge {
namespace {

constexpr double kColumnRadiansPerDegree = 0.017453292519943295;
// Beyond this many columns the rest of the text stays in the last.
constexpr int kColumnLimit = 100;

// Keys of the extended data (the embedded object of later files uses
// groups of its own).
enum ColumnKey : int16_t {
  kKeyDefinedHeight = 46,
  kKeyWidth = 48,
  kKeyGutter = 49,
  kKeyHeights = 50,
  kKeyType = 75,
  kKeyCount = 76,
};

void SetColumnValue(MTextColumns* c, int16_t key, double value) {
  switch (key) {
    case kKeyDefinedHeight: c->definedHeight = value; break;
    case kKeyWidth: c->width = value; break;
    case kKeyGutter: c->gutter = value; break;
    case kKeyType: c->type = int16_t(value); break;
    case kKeyCount: c->count = int16_t(value); break;
    default: break;  // auto height, reversed flow, the heights' count, the linked columns
  }
}

// The height column `n` may fill, in drawing units; 0 when it grows with its
// text. Columns of one height have it all, as many as the text needs; of
// columns of their own heights the last grows.
double ColumnHeight(const MTextColumns& c, int n) {
  if (c.heights.empty()) return c.definedHeight;
  return size_t(n) + 1 < c.heights.size() ? c.heights[size_t(n)] : 0.0;
}

// Where the text of `object` (laid out in its frame) passes `height` points
// from the frame's top: the offset of the first line that does not end
// within it (at least one line stays), -1 when every line does.
int32_t FirstCharBelow(ObjectRef object, Fixed height) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.lineHeights == nullptr || info.lineStarts == nullptr)
    return -1;
  const auto* lines = static_cast<const TextLineEntry*>(info.lineHeights);
  int32_t fit = 0;
  while (fit < info.lineCount && int64_t{lines[fit].top} + lines[fit].height <= height) ++fit;
  fit = std::max(fit, 1);
  return fit < info.lineCount ? info.lineStarts[fit] : -1;
}

// One column's text, `offset` along the text's direction: the column's
// share of `rest` (all of it when the height is 0), which is taken from it.
int16_t MakeColumn(const DxfTextRecord& r, double offset, double height, const BlockMatrix* transform,
                   std::string& rest, ObjectRef* out) {
  DxfTextRecord column = r;
  const double angle = r.rotation * kColumnRadiansPerDegree;
  column.insertion[0] += offset * std::cos(angle), column.insertion[1] += offset * std::sin(angle);
  column.text = rest;
  const int16_t status = MakeTextObject(column, transform, out);
  // A text whose underline codes are taken out is not cut: its offsets are not the record's.
  if (status != kStatusOk || *out == -1 || height <= 0 || rest.find("%%u") != std::string::npos)
    return rest.clear(), status;
  const double scale = transform != nullptr ? std::hypot(transform->m[3], transform->m[4]) : 1.0;
  const int32_t cut = FirstCharBelow(*out, DxfLengthToFixed(height * scale));
  if (cut <= 0 || size_t(cut) >= rest.size()) return rest.clear(), kStatusOk;
  Host().DisposeObject(*out);
  column.text = rest.substr(0, size_t(cut));
  rest.erase(0, size_t(cut));
  return MakeTextObject(column, transform, out);
}

}  // namespace

int16_t ReadEmbeddedColumnGroup(int16_t code, MTextColumns* c) {
  int16_t status = kStatusOk;
  double value = 0;
  int16_t number = 0;
  if (code >= 40 && code <= 49) {
    if ((status = DxfReadReal(&value)) != kStatusOk) return status;
    if (code == 41) c->definedHeight = value;
    if (code == 44) c->width = value;
    if (code == 45) c->gutter = value;
    if (code == 46) c->heights.push_back(value);
  } else if (code >= 70 && code <= 79) {
    if ((status = DxfReadGroupCode(&number)) != kStatusOk) return status;
    if (code == 71) c->type = number;
    if (code == 72) c->count = number;
  } else {
    std::string text;
    status = DxfReadString(text, kDxfValueLimit);
  }
  return status;
}

int16_t ReadColumnExtendedData(int16_t code, MTextColumns* c) {
  std::string text;
  if (code == 1001) {
    const int16_t status = DxfReadString(text, kDxfValueLimit);
    c->inAcad = text == "ACAD", c->keyRead = false;
    return status;
  }
  if (code != 1070 && code != 1040) return DxfReadString(text, kDxfValueLimit);
  double value = 0;
  int16_t number = 0;
  const int16_t status = code == 1070 ? DxfReadGroupCode(&number) : DxfReadReal(&value);
  if (status != kStatusOk || !c->inAcad) return status;
  if (code == 1070) value = number;
  if (code == 1070 && !c->keyRead) {
    c->key = number, c->keyRead = true;
  } else if (c->keyRead) {
    SetColumnValue(c, c->key, value);
    c->keyRead = false;  // the heights' count read: the heights follow as 1040s
  } else if (c->key == kKeyHeights) {
    c->heights.push_back(value);
  }
  return kStatusOk;
}

int16_t MakeMTextObjects(DxfTextRecord& r, const MTextColumns& c, const BlockMatrix* transform, ObjectRef* out) {
  *out = -1;
  // A column of a file before 2013 that the text before it fills is an
  // MTEXT of no text: nothing to draw.
  if (r.text.empty()) return kStatusOk;
  if (c.type == 0 || c.width <= 0) {
    std::replace(r.text.begin(), r.text.end(), kColumnBreak, '\r');
    return MakeTextObject(r, transform, out);
  }
  r.wrapWidth = c.width;
  const LayerRef layer = Pages().GetCurrentLayer();
  std::vector<ObjectRef> made;
  int16_t status = kStatusOk;
  // Each part between breaks starts a column and fills as many as it needs.
  int n = 0;
  for (size_t start = 0, end = 0; status == kStatusOk && start <= r.text.size(); start = end + 1, ++n) {
    end = std::min(r.text.find(kColumnBreak, start), r.text.size());
    std::string rest = r.text.substr(start, end - start);
    while (status == kStatusOk && !rest.empty()) {
      ObjectRef column = -1;
      const double height = n + 1 < kColumnLimit ? ColumnHeight(c, n) : 0.0;
      status = MakeColumn(r, n * (c.width + c.gutter), height, transform, rest, &column);
      if (column != -1) made.push_back(column);
      if (!rest.empty()) ++n;
    }
  }
  if (status != kStatusOk) {
    for (ObjectRef object : made) Host().DisposeObject(object);
    return status;
  }
  return GroupOf(made, layer, out);
}

}  // namespace lm::cadbridge
