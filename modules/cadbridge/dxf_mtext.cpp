// MTEXT: multi-line text as one text object of its plain text (one a
// column when it has columns), its paragraphs kept, its formatting codes
// dropped, hanging from its insertion point as the top-left attachment does.
#include <cmath>
#include <string>

#include "dxf_converters.h"
#include "dxf_entity_groups.h"
#include "dxf_layers.h"
#include "dxf_mtext_columns.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_text.h"

namespace lm::cadbridge {
namespace {

constexpr double kMTextDegreesPerRadian = 57.29577951307855;
constexpr char kParagraphBreak = '\r';
// The codes whose argument runs to a semicolon.
constexpr std::string_view kCodesWithArgument = "ACcFfHQTWp";

// The plain text of formatted MTEXT: "\P" a paragraph break, "\N" a column
// break (kColumnBreak), "\~" a space,
// "\\", "\{" and "\}" the characters, a stacked "\Sa^b;" as "a/b", braces
// and every other code dropped.
std::string PlainMText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      continue;
    }
    const char code = text[++i];
    if (code == 'P') {
      out.push_back(kParagraphBreak);
    } else if (code == 'N') {
      out.push_back(kColumnBreak);
    } else if (code == '~') {
      out.push_back(' ');
    } else if (code == '\\' || code == '{' || code == '}') {
      out.push_back(code);
    } else if (code == 'S') {
      const size_t end = text.find(';', i);
      for (size_t j = i + 1; j < std::min(end, text.size()); ++j)
        out.push_back(text[j] == '^' || text[j] == '#' ? '/' : text[j]);
      i = end == std::string::npos ? text.size() : end;
    } else if (kCodesWithArgument.find(code) != std::string_view::npos) {
      const size_t end = text.find(';', i);
      i = end == std::string::npos ? text.size() : end;
    }
    // Any other code (L, l, O, o, K, k, X...) stands alone and is dropped.
  }
  return out;
}

// What an MTEXT's groups say, as they are read.
struct MTextGroups {
  DxfTextRecord record;
  std::string value, first, last;
  double direction[2] = {1, 0};
  bool hasDirection = false;
  MTextColumns columns;
};

int16_t ReadMTextGroup(int16_t code, MTextGroups& g) {
  DxfTextRecord& r = g.record;
  int16_t status = kStatusOk;
  if (GroupCodeWithin(code, 10, 30) && code % 10 == 0) {
    status = DxfReadReal(&r.insertion[code / 10 - 1]);
  } else if (code == 11 || code == 21) {
    status = DxfReadReal(&g.direction[code == 11 ? 0 : 1]);
    g.hasDirection = true;
  } else if (GroupCodeWithin(code, 210, 230) && code % 10 == 0) {
    status = DxfReadReal(&r.extrusion[(code - 210) / 10]);
  } else if (code == 40) {
    status = DxfReadReal(&r.height);
  } else if (code == 41) {
    status = DxfReadReal(&r.wrapWidth);
  } else if (code == 46) {
    status = DxfReadReal(&g.columns.definedHeight);
  } else if (GroupCodeWithin(code, 1000, 1071)) {
    status = ReadColumnExtendedData(code, &g.columns);
  } else if (code == 50) {
    status = DxfReadReal(&r.rotation);
  } else if (code == 62) {
    status = DxfReadGroupCode(&r.colour);
  } else if ((status = DxfReadString(g.value, kDxfValueLimit)) != kStatusOk) {
    return FailImport(status);
  } else if (code == 3) {
    g.first += g.value;  // the text's leading pieces, before the last in group 1
  } else if (code == 1) {
    g.last = g.value;
  } else if (code == 7) {
    r.style = g.value;
  } else if (code == 8 && (status = SelectLayer(g.value)) == kStatusOk) {
    r.colour = Import().currentColor;
  }
  return status;
}

}  // namespace

int16_t ReadMTextEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  MTextGroups g;
  DxfTextRecord& r = g.record;
  r.colour = Import().currentColor;
  r.height = Import().header.textSize;
  if (const int16_t read = ForEachGroup([&](int16_t code) { return ReadMTextGroup(code, g); },
                                        [&](int16_t code) { return ReadEmbeddedColumnGroup(code, &g.columns); });
      read != kStatusOk)
    return FailImport(read);
  if (g.hasDirection && (g.direction[0] != 0 || g.direction[1] != 0))
    r.rotation = std::atan2(g.direction[1], g.direction[0]) * kMTextDegreesPerRadian;
  r.text = PlainMText(g.first + g.last);
  // The first line's capitals hang from the insertion point.
  r.insertion[1] -= r.height;
  return MakeMTextObjects(r, g.columns, transform, out);
}

}  // namespace lm::cadbridge
