// The checks of an object made of ordinary members only (PlainObject), read
// straight from the parser's values into its plan: the same checks as the
// JSON value's (Checker::ObjectValue), which names the problem of an object
// these refuse.
#include <cstdint>

#include "document_file_checker.h"
#include "document_file_values.h"
#include "host/document_file_codecs.h"
#include "host/document_file_format.h"

namespace lm::host::docfile {
namespace {

using Type = PlainValue::Type;

bool PlainInteger(const PlainValue& value, int64_t minimum, int64_t maximum, int64_t& out) {
  if (!value.IsInteger()) return false;
  out = value.Integer();
  return out >= minimum && out <= maximum;
}

// A whole multiple of 1/65536 within the 16.16 range.
bool PlainFixed(const PlainValue& value, Fixed& out) {
  return value.IsNumber() && ToFixed(value.Real(), out) == FixedFault::kNone;
}

// An array of `count` such numbers.
bool PlainFixeds(const PlainValue& value, Fixed* out, uint32_t count) {
  if (value.type != Type::Array || value.items != count) return false;
  const PlainValue* item = value.First();
  for (uint32_t i = 0; i < count; ++i, item = item->Next()) {
    if (!PlainFixed(*item, out[i])) return false;
  }
  return true;
}

bool PlainRect(const PlainValue* value, FixedRect& out) {
  Fixed f[4];
  if (value == nullptr || !PlainFixeds(*value, f, 4)) return false;
  out = FixedRect{f[0], f[1], f[2], f[3]};
  return true;
}

// Names of flags, or numbers of one bit each.
bool PlainFlags(const PlainValue& value, uint32_t& flags) {
  if (value.type != Type::Array) return false;
  const PlainValue* item = value.First();
  for (uint32_t i = 0; i < value.items; ++i, item = item->Next()) {
    if (item->type == Type::Text) {
      bool found = false;
      for (const NamedBit& named : ObjectFlagNames()) {
        if (item->text == named.name) flags |= named.bit, found = true;
      }
      if (!found) return false;
      continue;
    }
    int64_t bit = 0;
    if (!PlainInteger(*item, 0, UINT32_MAX, bit) || bit == 0 || (bit & (bit - 1)) != 0) return false;
    flags |= uint32_t(bit);
  }
  return true;
}

bool PlainIndex(const PlainValue* value, size_t count, int& out) {
  if (value == nullptr) return true;
  int64_t index = 0;
  if (!PlainInteger(*value, INT32_MIN, INT32_MAX, index) || index < 0 || size_t(index) >= count) return false;
  out = int(index);
  return true;
}

bool PlainPoints(const PlainValue& value, int32_t kind, ObjectPlan& plan) {
  if (kind != kObjectLine && kind != kObjectPolygon && kind != kObjectBezier) return false;
  if (value.type != Type::Array) return false;
  if (kind == kObjectLine && value.items != 2) return false;
  if (kind == kObjectBezier && value.items % 4 != 0) return false;
  plan.points.reserve(value.items);
  const PlainValue* item = value.First();
  for (uint32_t i = 0; i < value.items; ++i, item = item->Next()) {
    Fixed f[2];
    if (!PlainFixeds(*item, f, 2)) return false;
    plan.points.push_back(FixedPoint{f[1], f[0]});
  }
  plan.hasPoints = true;
  return true;
}

}  // namespace

bool Checker::CheckPlainObject(const PlainObject& plain, const JsonPath& path, ObjectPlan& plan) {
  using Key = PlainObject::Key;
  const PlainValue* const* member = plain.member;
  int64_t kind = 0;
  if (member[Key::Kind] == nullptr || !PlainInteger(*member[Key::Kind], INT32_MIN, INT32_MAX, kind)) return false;
  // Groups have members and plug-in objects an owner: neither is plain.
  if (!IsKnownKind(int32_t(kind)) || IsGroupKind(int32_t(kind)) || kind == kObjectPlugin) return false;
  plan.kind = int32_t(kind);
  if (!PlainRect(member[Key::Bounds], plan.header.bounds) || !PlainRect(member[Key::Frame], plan.header.frame)) {
    return false;
  }
  if (member[Key::Flags] != nullptr && !PlainFlags(*member[Key::Flags], plan.header.flags)) return false;
  if (!PlainIndex(member[Key::Fill], inkCount_, plan.fill) || !PlainIndex(member[Key::Pen], inkCount_, plan.pen) ||
      !PlainIndex(member[Key::Stroke], strokeCount_, plan.stroke)) {
    return false;
  }
  if (member[Key::Points] != nullptr && !PlainPoints(*member[Key::Points], plan.kind, plan)) return false;
  int64_t id = -1, link = -1;
  if (member[Key::Id] != nullptr && (!PlainInteger(*member[Key::Id], 0, INT32_MAX, id) || ids_.count(int(id)) != 0)) {
    return false;
  }
  if (member[Key::Link] != nullptr && !PlainInteger(*member[Key::Link], 0, INT32_MAX, link)) return false;
  if (plain.content != nullptr || KindNeedsCodec(plan.kind)) {
    if (plain.content == nullptr || FindObjectContentCodec(int16_t(plan.kind)) == nullptr) return false;
    plan.stored.Edit().content = plain.content;
  }
  // Nothing is refused past this point: the ids are the file's now.
  if (id >= 0) {
    plan.id = int(id);
    ids_.insert(plan.id);
    objectIds_.insert(plan.id);
  }
  if (link >= 0) {
    plan.link = int(link);
    links_.emplace_back(plan.link, (path + "/link").Text());
  }
  return true;
}

}  // namespace lm::host::docfile
