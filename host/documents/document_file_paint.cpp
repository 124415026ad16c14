// Reading and writing the document file's paint records
// (document_file_paint.h). Every record of a fixed form is checked whole: a
// stroke's data, an arrowhead block, a dash, a geometry or a scale of the
// wrong size is refused at its JSON path.
#include "document_file_paint.h"

#include <cstring>

#include "document_file_values.h"
#include "host/paint_records.h"

namespace lm::host::docfile {
namespace {

constexpr int32_t kMaxDashCount = 14;

Arrowheads ReadArrowheads(const json& value, const JsonPath& path) {
  Object(value, path, {"start", "end", "mode"});
  Arrowheads heads;
  for (const char* end : {"start", "end"}) {
    const json* block = Optional(value, end);
    if (block == nullptr) continue;
    const JsonPath at = path + "/" + end;
    std::vector<std::byte> bytes = Bytes(*block, at);
    std::string problem;
    if (!ReadArrowheadPicture(bytes.data(), bytes.size(), nullptr, &problem)) Fail(at, problem);
    (std::string(end) == "start" ? heads.start : heads.end) = std::move(bytes);
  }
  if (heads.empty()) Fail(path, "arrowheads need a start or an end");
  if (const json* mode = Optional(value, "mode")) heads.mode = Int32(*mode, path + "/mode");
  return heads;
}

// The pen record's members that both forms of a stroke have.
StrokeRecord PenRecord(const json& value, const JsonPath& path) {
  StrokeRecord record{};
  record.width = FixedValue(Required(value, path, "width"), path + "/width");
  record.height = record.width;
  if (record.width < 0) Fail(path + "/width", "a pen width is not below 0");
  record.cap = Named(Required(value, path, "cap"), path + "/cap", CapNames());
  record.join = Named(Required(value, path, "join"), path + "/join", JoinNames());
  record.miterLimit = FixedValue(Required(value, path, "miterLimit"), path + "/miterLimit");
  return record;
}

// A stroke as the releases before the dash table wrote it: a whole pen
// record, "type" 0 (none), 1 (plain), 2 (dashed) or an owner's code, a
// "dash" number and "reserved" words. Those releases stroked every pen but
// type 0 plain and solid, whatever its type and dash said, and nothing read
// the reserved words: the stroke is read as it was drawn.
StrokePlan ReadEarlierStroke(const json& value, const JsonPath& path) {
  Object(value, path, {"width", "cap", "join", "miterLimit", "type", "dash", "reserved"});
  const uint32_t type = Code(Required(value, path, "type"), path + "/type");
  if (Int32(Required(value, path, "dash"), path + "/dash") < 0) Fail(path + "/dash", "a dash number is not below 0");
  if (const json* reserved = Optional(value, "reserved")) {
    Array(*reserved, path + "/reserved", 3);
    for (size_t i = 0; i < 3; ++i) Int32((*reserved)[i], path + "/reserved/" + std::to_string(i));
  }
  const StrokeRecord record = PenRecord(value, path);
  StrokePlan plan;
  plan.kind = type == 0 ? kStrokeNone : kStrokePlain;
  if (plan.kind == kStrokePlain) {
    plan.data.resize(sizeof record);
    std::memcpy(plan.data.data(), &record, sizeof record);
  }
  return plan;
}

// Whether a stroke of a file without a dash table has what only the
// earlier form has: reserved words, a dash number, or a type other than
// none and plain without the owner's data. The two forms agree on every
// other stroke, so files this host wrote read as they always did.
bool InEarlierForm(const json& value) {
  if (!value.is_object()) return false;
  const json* dash = Optional(value, "dash");
  const json* type = Optional(value, "type");
  const bool ownType = type != nullptr && !(type->is_number_integer() && (*type == 0 || *type == 1));
  return Optional(value, "reserved") != nullptr || (dash != nullptr && dash->is_number_integer() && *dash != 0) ||
         (ownType && Optional(value, "data") == nullptr);
}

}  // namespace

StrokePlan ReadStroke(const json& value, const JsonPath& path, size_t dashCount, bool withDashTable) {
  if (!withDashTable && InEarlierForm(value)) return ReadEarlierStroke(value, path);
  return ReadStroke(value, path, dashCount);
}

StrokePlan ReadStroke(const json& value, const JsonPath& path, size_t dashCount) {
  Object(value, path, {"width", "height", "cap", "join", "miterLimit", "type", "dash", "words", "data", "arrowheads"});
  StrokePlan plan;
  plan.kind = Code(Required(value, path, "type"), path + "/type");
  if (plan.kind > kStrokePlain && plan.kind <= 0xFFFF) Fail(path + "/type", "a stroke is of type 0, 1 or a code");
  plan.dash = Int32(Required(value, path, "dash"), path + "/dash");
  if (plan.dash < 0 || size_t(plan.dash) > dashCount) {
    Fail(path + "/dash", "no dash " + std::to_string(plan.dash) + " (the file has " + std::to_string(dashCount) + ")");
  }
  if (const json* heads = Optional(value, "arrowheads")) plan.arrowheads = ReadArrowheads(*heads, path + "/arrowheads");
  if (plan.kind != kStrokePlain) {
    for (const char* member : {"width", "height", "cap", "join", "miterLimit", "words"}) {
      if (Optional(value, member)) Fail(path + "/" + member, "only a plain stroke (type 1) has a pen record");
    }
    if (plan.kind == kStrokeNone) {
      if (Optional(value, "data")) Fail(path + "/data", "a stroke of type 0 has no data");
    } else {
      plan.data = Bytes(Required(value, path, "data"), path + "/data");
      if (plan.data.empty()) Fail(path + "/data", "an owner's stroke has data");
    }
    return plan;
  }
  if (Optional(value, "data")) Fail(path + "/data", "a plain stroke keeps its pen record in members");
  StrokeRecord record = PenRecord(value, path);
  if (const json* height = Optional(value, "height")) record.height = FixedValue(*height, path + "/height");
  if (record.height < 0) Fail(path + "/height", "a pen height is not below 0");
  if (const json* words = Optional(value, "words")) {
    Array(*words, path + "/words", 3);
    record.word8 = Int32((*words)[0], path + "/words/0");
    record.word12 = Int32((*words)[1], path + "/words/1");
    record.word28 = Int32((*words)[2], path + "/words/2");
  }
  plan.data.resize(sizeof record);
  std::memcpy(plan.data.data(), &record, sizeof record);
  return plan;
}

json StrokeJson(const Stroke& stroke) {
  json out;
  if (const StrokeRecord* s = stroke.plain()) {
    out = json{{"width", FixedJson(s->width)},
               {"cap", NamedOrNumber(CapNames(), s->cap)},
               {"join", NamedOrNumber(JoinNames(), s->join)},
               {"miterLimit", FixedJson(s->miterLimit)}};
    if (s->height != s->width) out["height"] = FixedJson(s->height);
    if (s->word8 != 0 || s->word12 != 0 || s->word28 != 0) out["words"] = json::array({s->word8, s->word12, s->word28});
  } else {
    out = json::object();
    if (!stroke.data.empty()) out["data"] = EncodeBase64(stroke.data);
  }
  out["type"] = stroke.kind <= kStrokePlain ? json(stroke.kind) : CodeJson(stroke.kind);
  out["dash"] = stroke.dash;
  if (!stroke.arrowheads.empty()) {
    json heads = json::object();
    if (!stroke.arrowheads.start.empty()) heads["start"] = EncodeBase64(stroke.arrowheads.start);
    if (!stroke.arrowheads.end.empty()) heads["end"] = EncodeBase64(stroke.arrowheads.end);
    if (stroke.arrowheads.mode != 0) heads["mode"] = stroke.arrowheads.mode;
    out["arrowheads"] = std::move(heads);
  }
  return out;
}

std::vector<DashRecord> ReadDashes(const json& value, const JsonPath& path) {
  Array(value, path);
  std::vector<DashRecord> dashes;
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPath at = path + "/" + std::to_string(i);
    Object(value[i], at, {"scale", "lengths"});
    DashRecord dash{};
    dash.scale = FixedValue(Required(value[i], at, "scale"), at + "/scale");
    if (dash.scale <= 0) Fail(at + "/scale", "a dash's scale is above 0");
    const json& lengths = Array(Required(value[i], at, "lengths"), at + "/lengths");
    if (lengths.empty() || lengths.size() > size_t(kMaxDashCount)) Fail(at + "/lengths", "a dash has 1 to 14 lengths");
    dash.count = int32_t(lengths.size());
    int64_t total = 0;
    for (size_t k = 0; k < lengths.size(); ++k) {
      const JsonPath where = at + "/lengths/" + std::to_string(k);
      dash.lengths[k] = FixedValue(lengths[k], where);
      if (dash.lengths[k] < 0) Fail(where, "a dash length is not below 0");
      total += dash.lengths[k];
    }
    if (total == 0) Fail(at + "/lengths", "a dash's lengths are not all 0");
    dashes.push_back(dash);
  }
  return dashes;
}

json DashesJson(const std::vector<DashRecord>& dashes) {
  json out = json::array();
  for (const DashRecord& dash : dashes) {
    json lengths = json::array();
    for (int32_t i = 0; i < dash.count; ++i) lengths.push_back(FixedJson(dash.lengths[i]));
    out.push_back(json{{"scale", FixedJson(dash.scale)}, {"lengths", std::move(lengths)}});
  }
  return out;
}

std::vector<DrawingScale> ReadScales(const json& value, const JsonPath& path) {
  Array(value, path);
  std::vector<DrawingScale> scales;
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPath at = path + "/" + std::to_string(i);
    Object(value[i], at, {"name", "scale", "origin"});
    DrawingScale scale{};
    const std::string name = TextValue(Required(value[i], at, "name"), at + "/name", sizeof scale.name - 1);
    std::memcpy(scale.name, name.data(), name.size());
    const json& factors = Array(Required(value[i], at, "scale"), at + "/scale", 2);
    scale.scaleA = FixedValue(factors[0], at + "/scale/0");
    scale.scaleB = FixedValue(factors[1], at + "/scale/1");
    if (scale.scaleA <= 0 || scale.scaleB <= 0) Fail(at + "/scale", "a drawing scale is above 0");
    const FixedPoint origin = Point(Required(value[i], at, "origin"), at + "/origin");
    scale.originH = origin.h;
    scale.originV = origin.v;
    scales.push_back(scale);
  }
  return scales;
}

json ScalesJson(const std::vector<DrawingScale>& scales) {
  json out = json::array();
  for (const DrawingScale& scale : scales) {
    out.push_back(json{{"name", std::string(scale.name, strnlen(scale.name, sizeof scale.name))},
                       {"scale", json::array({FixedJson(scale.scaleA), FixedJson(scale.scaleB)})},
                       {"origin", PointJson(FixedPoint{scale.originV, scale.originH})}});
  }
  return out;
}

std::optional<InkLayout> ReadLayout(const json& object, const JsonPath& path, const char* prefix) {
  const std::string geometryKey = std::string(prefix) + "Geometry", boxKey = std::string(prefix) + "Box";
  const json* geometry = Optional(object, geometryKey.c_str());
  const json* box = Optional(object, boxKey.c_str());
  if (geometry == nullptr && box == nullptr) return std::nullopt;
  if (geometry == nullptr) Fail(path + "/" + geometryKey, "missing beside \"" + boxKey + "\"");
  if (box == nullptr) Fail(path + "/" + boxKey, "missing beside \"" + geometryKey + "\"");
  const JsonPath at = path + "/" + geometryKey;
  Array(*geometry, at, 10);
  InkLayout layout;
  for (size_t i = 0; i < 10; ++i) layout.geometry.g[i] = FixedValue((*geometry)[i], at + "/" + std::to_string(i));
  layout.box = Rect(*box, path + "/" + boxKey);
  return layout;
}

void WriteLayout(const std::optional<InkLayout>& layout, const char* prefix, json& object) {
  if (!layout) return;
  json geometry = json::array();
  for (Fixed g : layout->geometry.g) geometry.push_back(FixedJson(g));
  object[std::string(prefix) + "Geometry"] = std::move(geometry);
  object[std::string(prefix) + "Box"] = RectJson(layout->box);
}

bool ReadBigEndian(const json& root) {
  const json* order = Optional(root, "byteOrder");
  if (order == nullptr) return false;
  const std::string text = order->is_string() ? order->get<std::string>() : std::string();
  if (text != "big" && text != "little") Fail("/byteOrder", "expected \"big\" or \"little\"");
  return text == "big";
}

void CheckInkData(uint32_t type, const std::vector<std::byte>& data, bool bigEndian, const JsonPath& path) {
  if (type != kInkPattern) return;
  std::vector<std::byte> native = data;
  if (bigEndian) SwapPatternInk(native.data(), native.size());
  std::string problem;
  if (!ReadPatternInk(native.data(), native.size(), &problem)) Fail(path, problem);
}

}  // namespace lm::host::docfile
