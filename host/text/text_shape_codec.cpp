// The document file's form of a text's shape block and of its lines' kept
// extra spacing:
//
//   "shape": {"kind": 3, "owner": "TexU", "size": 84, "bandHeight": 12, "firstRow": 24, "endRow": 60,
//             "bands": [{"left": 0, "width": 68}, ...],
//             "link": {"capacity": 30, "previous": 0, "next": 4, "flowFlags": 1, "usedHeight": 28, "lines": 2}},
//   "lineSpacing": [0, 5, ...],
//   "frameShape": {"shape": 3, "insets": [top, left, bottom, right]}
//
// The link's previous and next frames are written as object references; the
// document file turns them into the ids of its objects and back.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>

#include "host/text_layout.h"
#include "sdk/fixed.h"
#include "sdk/text_layout_records.h"
#include "text_json.h"

namespace lm::host::textjson {
namespace {

double Points(Fixed value) { return value / 65536.0; }

bool ReadPoints(const json& value, const char* key, Fixed& out, std::string& error, const std::string& where) {
  if (!value.contains(key)) return true;
  const json& v = value[key];
  if (!v.is_number() || v.get<double>() < -32768 || v.get<double>() >= 32768) {
    return Fail(error, where + "/" + key, "not a number of points from -32768 to 32767");
  }
  out = DoubleToFixed(v.get<double>());
  return true;
}

bool Printable(uint32_t code) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    const uint8_t c = uint8_t(code >> shift);
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

json OwnerJson(uint32_t code) {
  if (!Printable(code)) return code;
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char(code >> shift);
  return text;
}

bool ReadOwner(const json& value, uint32_t& owner, std::string& error, const std::string& where) {
  if (!value.contains("owner")) return true;
  const json& v = value["owner"];
  if (v.is_string() && v.get<std::string>().size() == 4) {
    owner = 0;
    for (char c : v.get<std::string>()) owner = (owner << 8) | uint8_t(c);
    return true;
  }
  return ReadInt(value, "owner", owner, error, where);
}

}  // namespace

json ShapeJson(std::span<const std::byte> block) {
  if (block.size() < sizeof(TextShapeHeader)) return nullptr;
  TextShapeHeader h;
  std::memcpy(&h, block.data(), sizeof h);
  json out{{"kind", h.kind}, {"size", block.size()}};
  if (h.owner != 0) out["owner"] = OwnerJson(h.owner);
  if (h.maskWidth != 0) out["maskWidth"] = h.maskWidth;
  if (h.bandHeight != 0) out["bandHeight"] = h.bandHeight;
  if (h.slantCorner != 0) out["slantCorner"] = h.slantCorner;
  if (h.firstRow != 0) out["firstRow"] = Points(h.firstRow);
  if (h.endRow != 0) out["endRow"] = Points(h.endRow);
  if (h.slantSign != 0) out["slantSign"] = h.slantSign;
  const ShapeBlockView view = ReadShapeBlock(block);
  if (!view.bands.empty()) {
    json bands = json::array();
    for (size_t i = 0; i < view.bands.size(); ++i) {
      WrapBand band;
      std::memcpy(&band, block.data() + sizeof h + i * sizeof band, sizeof band);
      bands.push_back({{"left", Points(band.leftIndent)}, {"width", Points(band.lineWidth)}});
    }
    out["bands"] = std::move(bands);
  } else if (h.bandCount != 0) {
    out["bandCount"] = h.bandCount;  // kept as found, so the file says what the block did
  }
  if (view.linkOffset != 0) {
    TextLinkData link;
    std::memcpy(&link, block.data() + view.linkOffset, sizeof link);
    out["link"] = {{"capacity", link.capacity}, {"previous", link.previous}, {"next", link.next}};
    if (link.flowFlags != 0) out["link"]["flowFlags"] = link.flowFlags;
    if (link.usedHeight != 0) out["link"]["usedHeight"] = link.usedHeight;
    if (link.layoutValue != 0) out["link"]["lines"] = link.layoutValue;
  }
  return out;
}

bool ReadShape(const json& value, std::vector<std::byte>& block, std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not an object");
  if (!Members(value,
               {"kind", "size", "owner", "maskWidth", "bandHeight", "slantCorner", "firstRow", "endRow", "slantSign",
                "bandCount", "bands", "link"},
               error, where)) {
    return false;
  }
  TextShapeHeader h{};
  uint32_t size = 0;
  if (!value.contains("kind")) return Fail(error, where + "/kind", "missing");
  if (!ReadInt(value, "kind", h.kind, error, where) || !ReadInt(value, "size", size, error, where) ||
      !ReadOwner(value, h.owner, error, where) || !ReadInt(value, "maskWidth", h.maskWidth, error, where) ||
      !ReadInt(value, "bandHeight", h.bandHeight, error, where) ||
      !ReadInt(value, "slantCorner", h.slantCorner, error, where) ||
      !ReadPoints(value, "firstRow", h.firstRow, error, where) ||
      !ReadPoints(value, "endRow", h.endRow, error, where) || !ReadInt(value, "slantSign", h.slantSign, error, where) ||
      !ReadInt(value, "bandCount", h.bandCount, error, where)) {
    return false;
  }
  std::vector<WrapBand> bands;
  if (value.contains("bands")) {
    const json& list = value["bands"];
    if (!list.is_array() || list.size() > 32767) return Fail(error, where + "/bands", "not a list of bands");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "/bands/" + std::to_string(i);
      WrapBand band{};
      if (!list[i].is_object() || !Members(list[i], {"left", "width"}, error, at) ||
          !ReadPoints(list[i], "left", band.leftIndent, error, at) ||
          !ReadPoints(list[i], "width", band.lineWidth, error, at)) {
        return list[i].is_object() ? false : Fail(error, at, "not a band");
      }
      bands.push_back(band);
    }
    if (value.contains("bandCount") && size_t(h.bandCount) != bands.size()) {
      return Fail(error, where + "/bandCount", "not the number of bands listed");
    }
    h.bandCount = int16_t(bands.size());
  }
  const size_t needed = sizeof h + bands.size() * sizeof(WrapBand);
  if (!value.contains("size")) {
    // The sizes the text tools make their blocks with.
    size = h.kind == kShapeLinked ? kLinkOnlyShapeBlockSize : uint32_t(needed + (value.contains("link") ? 36 : 0));
  }
  if (size < sizeof h || size > 1u << 20) return Fail(error, where + "/size", "not a shape block's size");
  if (needed > size) {
    return Fail(
        error, where + "/bands",
        std::to_string(bands.size()) + " wrap bands do not fit in a block of " + std::to_string(size) + " bytes");
  }
  block.assign(size, std::byte{0});
  std::memcpy(block.data(), &h, sizeof h);
  if (!bands.empty()) std::memcpy(block.data() + sizeof h, bands.data(), bands.size() * sizeof(WrapBand));
  const ShapeBlockView view = ReadShapeBlock(block);
  if (!view.problem.empty()) return Fail(error, where, view.problem);
  if (value.contains("link") != (view.linkOffset != 0)) {
    return Fail(error, where + "/link", view.linkOffset != 0 ? "missing for a linked kind" : "a kind without a link");
  }
  if (view.linkOffset != 0) {
    const json& l = value["link"];
    const std::string at = where + "/link";
    TextLinkData link{};
    if (!l.is_object()) return Fail(error, at, "not an object");
    if (!Members(l, {"capacity", "previous", "next", "flowFlags", "usedHeight", "lines"}, error, at) ||
        !ReadInt(l, "capacity", link.capacity, error, at) || !ReadInt(l, "previous", link.previous, error, at) ||
        !ReadInt(l, "next", link.next, error, at) || !ReadInt(l, "flowFlags", link.flowFlags, error, at) ||
        !ReadInt(l, "usedHeight", link.usedHeight, error, at) || !ReadInt(l, "lines", link.layoutValue, error, at)) {
      return false;
    }
    // The file's ids count from 0; until the document file resolves them
    // the block holds each one plus 1 (0: none).
    for (ObjectRef* side : {&link.previous, &link.next}) {
      if (l.contains(side == &link.previous ? "previous" : "next")) {
        if (*side < 0 || *side == std::numeric_limits<ObjectRef>::max()) {
          return Fail(error, at + (side == &link.previous ? "/previous" : "/next"), "not an object id");
        }
        *side += 1;
      }
    }
    std::memcpy(block.data() + view.linkOffset, &link, sizeof link);
  }
  return true;
}

json LineSpacingJson(const std::vector<Fixed>& spacing) {
  json out = json::array();
  for (Fixed s : spacing) out.push_back(Points(s));
  return out;
}

bool ReadLineSpacing(const json& value, size_t length, std::vector<Fixed>& spacing, std::string& error,
                     const std::string& where) {
  if (!value.is_array()) return Fail(error, where, "not a list of points");
  // A text has at most one line per character, and one when it is empty.
  if (value.size() > std::max<size_t>(length, 1)) {
    return Fail(error, where,
                std::to_string(value.size()) + " lines for a text of " + std::to_string(length) + " characters");
  }
  spacing.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number() || value[i].get<double>() < -32768 || value[i].get<double>() >= 32768) {
      return Fail(error, where + "/" + std::to_string(i), "not a number of points");
    }
    spacing.push_back(DoubleToFixed(value[i].get<double>()));
  }
  return true;
}

json FrameShapeJson(const TextFrameInfo& info) {
  const Fixed insets[4] = {info.insetTop, info.insetLeft, info.insetBottom, info.insetRight};
  const bool inset = std::any_of(std::begin(insets), std::end(insets), [](Fixed f) { return f != 0; });
  if (info.shape <= kFrameRectangle && !inset) return nullptr;
  json out{{"shape", std::max<int32_t>(info.shape, kFrameRectangle)}};
  if (inset) {
    out["insets"] = json::array();
    for (Fixed f : insets) out["insets"].push_back(Points(f));
  }
  return out;
}

bool ReadFrameShape(const json& value, TextFrameInfo& info, std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not an object");
  if (!Members(value, {"shape", "insets"}, error, where)) return false;
  info = {};
  info.shape = kFrameRectangle;
  if (!ReadInt(value, "shape", info.shape, error, where)) return false;
  if (info.shape < kFrameRectangle || info.shape > kFrameDiamond) {
    return Fail(error, where + "/shape", "not a frame shape (1 rectangle, 2 rounded rectangle, 3 oval, 4 diamond)");
  }
  if (!value.contains("insets")) return true;
  const json& list = value["insets"];
  const std::string at = where + "/insets";
  if (!list.is_array() || list.size() != 4) return Fail(error, at, "needs 4 values: top, left, bottom, right");
  Fixed* sides[4] = {&info.insetTop, &info.insetLeft, &info.insetBottom, &info.insetRight};
  for (size_t i = 0; i < 4; ++i) {
    if (!list[i].is_number() || list[i].get<double>() < 0 || list[i].get<double>() >= 32768) {
      return Fail(error, at + "/" + std::to_string(i), "not a number of points from 0 to 32767");
    }
    *sides[i] = DoubleToFixed(list[i].get<double>());
  }
  return true;
}

}  // namespace lm::host::textjson
