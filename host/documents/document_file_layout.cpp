// The layout parts of the document file (document_file_layout.h).
#include "document_file_layout.h"

#include <cstring>

#include "document_file_values.h"
#include "layer_passwords.h"

namespace lm::host::docfile {
namespace {

MacroRecord MacroValue(const json& value, const JsonPath& path, std::vector<std::byte>& picture) {
  Object(value, path,
         {"name", "entry", "anchorAtPoint", "unlinkOnCreate", "reserved", "listed", "sourceBounds", "pictureFrame",
          "pictureSize", "picture"});
  MacroRecord record{};
  const std::string name = NameValue(Required(value, path, "name"), path + "/name", kMacroNameSize - 1);
  std::memcpy(record.name, name.data(), name.size());
  const json& entry = Array(Required(value, path, "entry"), path + "/entry", 8);
  uint16_t fields[8];
  for (size_t i = 0; i < 8; ++i)
    fields[i] = uint16_t(Integer(entry[i], path + "/entry/" + std::to_string(i), 0, 65535));
  record.entry = MacroEntry{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
  if (IsNoEntry(record.entry)) Fail(path + "/entry", "a macro's entry has a year or a month");
  record.anchorAtPoint = uint8_t(Integer(Required(value, path, "anchorAtPoint"), path + "/anchorAtPoint", 0, 255));
  record.unlinkOnCreate = uint8_t(Integer(Required(value, path, "unlinkOnCreate"), path + "/unlinkOnCreate", 0, 255));
  if (const json* reserved = Optional(value, "reserved")) {
    Array(*reserved, path + "/reserved", 2);
    for (size_t i = 0; i < 2; ++i) {
      record.reserved[i] = uint8_t(Integer((*reserved)[i], path + "/reserved/" + std::to_string(i), 0, 255));
    }
  }
  record.listed = Word(Required(value, path, "listed"), path + "/listed");
  record.sourceBounds = Rect(Required(value, path, "sourceBounds"), path + "/sourceBounds");
  record.pictureFrame = Rect(Required(value, path, "pictureFrame"), path + "/pictureFrame");
  const int64_t size =
      Integer(Required(value, path, "pictureSize"), path + "/pictureSize", 0, MacroSet::kMaxPictureSize);
  picture = Bytes(Required(value, path, "picture"), path + "/picture");
  if (picture.size() != uint64_t(size)) {
    Fail(path + "/pictureSize",
         std::to_string(size) + " disagrees with the picture's " + std::to_string(picture.size()) + " bytes");
  }
  return record;
}

}  // namespace

PageTransition TransitionValue(const json& value, const JsonPath& path) {
  Object(value, path, {"kind", "settings", "fill"});
  PageTransition transition{};
  transition.kind = Int32(Required(value, path, "kind"), path + "/kind");
  const json& settings = Array(Required(value, path, "settings"), path + "/settings", 3);
  for (size_t i = 0; i < 3; ++i) {
    transition.settings[i] =
        int16_t(Integer(settings[i], path + "/settings/" + std::to_string(i), INT16_MIN, INT16_MAX));
  }
  if (const json* fill = Optional(value, "fill")) {
    Array(*fill, path + "/fill", 2);
    for (size_t i = 0; i < 2; ++i)
      transition.fill[i] = uint8_t(Integer((*fill)[i], path + "/fill/" + std::to_string(i), 0, 255));
  }
  return transition;
}

json TransitionJson(const PageTransition& transition) {
  json out{{"kind", transition.kind},
           {"settings", json::array({transition.settings[0], transition.settings[1], transition.settings[2]})}};
  if (transition.fill[0] != 0 || transition.fill[1] != 0)
    out["fill"] = json::array({transition.fill[0], transition.fill[1]});
  return out;
}

bool IsDefaultTransition(const PageTransition& transition) {
  return std::memcmp(&transition, &kDefaultPageTransition, sizeof transition) == 0;
}

std::string PasswordHashValue(const json& value, const JsonPath& path) {
  std::string hash = TextValue(value, path);
  if (!IsCryptString(hash)) Fail(path, "not a crypt string (a password hash this host can check)");
  return hash;
}

MacroSet MacroSetValue(const json& value, const JsonPath& path) {
  Array(value, path);
  MacroSet set;
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPath at = path + "/" + std::to_string(i);
    std::vector<std::byte> picture;
    const MacroRecord record = MacroValue(value[i], at, picture);
    if (set.Find(record.entry) != nullptr) Fail(at + "/entry", "another macro has this entry");
    if (!set.Add(record, picture.data(), uint32_t(picture.size()))) Fail(at, "could not be kept");
  }
  return set;
}

json MacroSetJson(const MacroSet& set) {
  json out = json::array();
  for (int32_t i = 1; i <= int32_t(set.size()); ++i) {
    const MacroSet::Macro& macro = *set.At(i);
    const MacroRecord& r = macro.record;
    if (r.listed == 0) continue;
    const MacroEntry& e = r.entry;
    json item{{"name", NameJson(std::string(r.name, strnlen(r.name, sizeof r.name)))},
              {"entry", json::array({e.year, e.month, e.dayOfWeek, e.day, e.hour, e.minute, e.second, e.milliseconds})},
              {"anchorAtPoint", r.anchorAtPoint},
              {"unlinkOnCreate", r.unlinkOnCreate},
              {"listed", r.listed},
              {"sourceBounds", RectJson(r.sourceBounds)},
              {"pictureFrame", RectJson(r.pictureFrame)},
              {"pictureSize", macro.picture.size()},
              {"picture", EncodeBase64(macro.picture)}};
    if (r.reserved[0] != 0 || r.reserved[1] != 0) item["reserved"] = json::array({r.reserved[0], r.reserved[1]});
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace lm::host::docfile
