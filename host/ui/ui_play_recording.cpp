// The recording file's writer and reader (host/ui_play_recording.h). The
// reader checks every member before it gives a step back, so that a damaged
// file is refused with the JSON pointer of its fault and nothing of it plays.
#include "host/ui_play_recording.h"

#include "platform/staged_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/document_file_format.h"
#include "host/host.h"
#include "host/pipes.h"
#include "host/text.h"
#include "host/tools.h"
#include "sdk/byte_order.h"

namespace lm::host {
namespace {

using nlohmann::json;
using Bytes = std::span<const uint8_t>;

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  throw RecordingFileError(where, problem);
}

std::string Quoted(uint32_t code) {
  const std::string text = docfile::CodeText(code);
  return text.empty() ? std::to_string(code) : "'" + text + "'";
}

json CodeJson(uint32_t code) {
  const std::string text = docfile::CodeText(code);
  return text.empty() ? json(code) : json(text);
}

uint32_t CodeOf(const json& value, const std::string& where) {
  if (value.is_string()) {
    if (const auto code = docfile::CodeFromText(value.get<std::string>())) return *code;
  } else if (value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX) {
    return uint32_t(value.get<uint64_t>());
  }
  Fail(where, "a code is four characters or a number from 0 to 4294967295");
}

int64_t Whole(const json& value, int64_t low, int64_t high, const std::string& where) {
  bool ok = value.is_number_integer();
  int64_t number = 0;
  if (ok && value.is_number_unsigned()) {
    ok = value.get<uint64_t>() <= uint64_t(high);
    number = ok ? int64_t(value.get<uint64_t>()) : 0;
  } else if (ok) {
    number = value.get<int64_t>();
  }
  if (!ok || number < low || number > high)
    Fail(where, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return number;
}

// Item types whose value is one whole number, stored in `size` bytes.
struct WholeType {
  uint32_t type;
  size_t size;
  bool isSigned;
};
constexpr WholeType kWholeTypes[] = {
    {kTypeInteger, 4, true},     {kTypeFixed, 4, true}, {kTypeItemReference, 4, true},
    {kTypeEnumerated, 4, false}, {kTypeShort, 2, true}, {kTypeByte, 1, false},
};
const WholeType* FindWhole(uint32_t type) {
  for (const WholeType& whole : kWholeTypes) {
    if (whole.type == type) return &whole;
  }
  return nullptr;
}

// Item types whose value is a list of 32-bit words, and how many.
size_t WordCount(uint32_t type) {
  if (type == kTypeStructure || type == kTypeLayerReference) return 2;
  return type == kTypeRect ? 4 : 0;
}

// Types kept in the file as their stored bytes.
constexpr uint32_t kStoredTypes[] = {kTypeColor,  kTypeFileSpec,       kTypePath,     kTypePage,
                                     kTypeLayout, kTypeLayer,          kTypeInk,      kTypeEffect,
                                     kTypeStroke, kTypePageTransition, kTypeOwnerInk, kTypeOwnerStroke};
bool IsStoredType(uint32_t type) {
  for (uint32_t stored : kStoredTypes) {
    if (stored == type) return true;
  }
  return false;
}

// --- writing

json BytesJson(Bytes bytes) { return docfile::EncodeBase64(bytes.data(), bytes.size()); }

json ValueJson(uint32_t type, Bytes bytes, json& item);

json WholeJson(const WholeType& whole, ByteReader& r) {
  const uint32_t bits = whole.size == 4 ? r.U32() : whole.size == 2 ? r.U16() : r.U8();
  if (!whole.isSigned) return bits;
  const int shift = 32 - int(whole.size) * 8;
  return int32_t(bits << shift) >> shift;
}

json ArrayJson(ByteReader& r) {
  const uint32_t type = r.U32();
  const uint32_t key = r.U32();
  const uint32_t count = r.U32();
  const uint32_t size = StoredElementSize(type);
  json items = json::array();
  json unused;
  for (uint32_t i = 0; i < count; ++i) items.push_back(ValueJson(type, r.Span(size), unused));
  return json{{"type", CodeJson(type)}, {"key", CodeJson(key)}, {"count", count}, {"items", items}};
}

// The value of an item of `type` with stored bytes `bytes`; a count of bytes
// goes into `item` as its "size".
json ValueJson(uint32_t type, Bytes bytes, json& item) {
  ByteReader r(bytes);
  if (const WholeType* whole = FindWhole(type)) return WholeJson(*whole, r);
  if (const size_t words = WordCount(type)) {
    json list = json::array();
    for (size_t i = 0; i < words; ++i) list.push_back(r.I32());
    return list;
  }
  switch (type) {
    case kTypeBoolean: {
      const uint8_t flag = r.U8();
      return flag <= 1 ? json(flag == 1) : json(flag);
    }
    case kTypeDouble: {
      const double number = r.F64();
      if (std::isfinite(number)) return number;
      return std::isnan(number) ? "NaN" : number > 0 ? "Infinity" : "-Infinity";
    }
    case kTypeText: {
      const auto chars = r.Span(r.U32());
      return HostCharsToUtf8(std::string_view(reinterpret_cast<const char*>(chars.data()), chars.size()));
    }
    case kTypeArray: return ArrayJson(r);
    case kTypeDataBlock: {
      const uint32_t size = r.U32();
      item["size"] = size;
      return BytesJson(r.Span(size));
    }
    default: item["size"] = bytes.size(); return BytesJson(bytes);
  }
}

json DescriptorJson(const ActionDescriptor& descriptor) {
  json items = json::array();
  for (const DescriptorItem& stored : descriptor.items) {
    json item{{"key", CodeJson(stored.key)}, {"type", CodeJson(stored.type)}};
    try {
      item["value"] = ValueJson(stored.type, stored.value, item);
    } catch (const ShortRecordError&) {
      // What a module wrote through the writer always has its whole layout.
      Fail("", "a recorded step holds an item of type " + Quoted(stored.type) + " that is not whole");
    }
    items.push_back(std::move(item));
  }
  return items;
}

const char* DialogName(int32_t mode) {
  return mode == kStepDialogShown ? "shown" : mode == kStepDialogHidden ? "hidden" : "none";
}

json StepJson(Host& host, const RecordedStep& step) {
  json out = json::object();
  if (const LoadedTool* tool = host.tools().Get(step.module)) out["tool"] = CodeJson(tool->record.code);
  out["owner"] = CodeJson(step.ownerCode);
  out["action"] = step.actionId;
  out["dialog"] = DialogName(step.dialogMode);
  if (step.hasData) {
    out["data"] = BytesJson(step.data);
    out["size"] = step.data.size();
  } else if (step.descriptor) {
    out["descriptor"] = DescriptorJson(*step.descriptor);
  }
  return out;
}

// --- reading

void OnlyMembers(const json& object, std::initializer_list<const char*> known, const char* what,
                 const std::string& where) {
  for (const auto& [name, value] : object.items()) {
    bool listed = false;
    for (const char* member : known) listed = listed || name == member;
    if (!listed) Fail(where + "/" + name, std::string("not a member of ") + what);
  }
}

const json& Member(const json& object, const char* name, const std::string& where) {
  const auto found = object.find(name);
  if (found == object.end()) Fail(where, std::string("no \"") + name + "\"");
  return *found;
}

std::vector<uint8_t> DecodeChecked(const json& text, const json* size, const std::string& where,
                                   const std::string& sizeWhere) {
  const auto bytes = text.is_string() ? docfile::DecodeBase64(text.get<std::string>()) : std::nullopt;
  if (!bytes) Fail(where, "binary data is base64 text");
  if (size == nullptr) Fail(sizeWhere, "binary data comes with its \"size\"");
  const int64_t count = Whole(*size, 0, UINT32_MAX, sizeWhere);
  if (uint64_t(count) != bytes->size())
    Fail(sizeWhere, std::to_string(count) + " bytes, but the data holds " + std::to_string(bytes->size()));
  const auto* first = reinterpret_cast<const uint8_t*>(bytes->data());
  return std::vector<uint8_t>(first, first + bytes->size());
}

void PutValue(ByteWriter& w, uint32_t type, const json& value, const json* size, const std::string& where,
              const std::string& itemWhere);

void PutArray(ByteWriter& w, const json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "a list is {\"type\", \"key\", \"count\", \"items\"}");
  OnlyMembers(value, {"type", "key", "count", "items"}, "a list", where);
  const uint32_t type = CodeOf(Member(value, "type", where), where + "/type");
  if (StoredElementSize(type) == 0) Fail(where + "/type", "a list holds no elements of type " + Quoted(type));
  const uint32_t key = CodeOf(Member(value, "key", where), where + "/key");
  const int64_t count = Whole(Member(value, "count", where), 0, UINT32_MAX, where + "/count");
  const json& items = Member(value, "items", where);
  if (!items.is_array()) Fail(where + "/items", "the elements are a list");
  if (uint64_t(count) != items.size())
    Fail(where + "/count", std::to_string(count) + " elements, but the list holds " + std::to_string(items.size()));
  w.U32(type).U32(key).U32(uint32_t(count));
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string at = where + "/items/" + std::to_string(i);
    PutValue(w, type, items[i], nullptr, at, at);
  }
}

// The stored bytes of `value` as an item of `type`.
void PutValue(ByteWriter& w, uint32_t type, const json& value, const json* size, const std::string& where,
              const std::string& itemWhere) {
  if (const WholeType* whole = FindWhole(type)) {
    const int bits = int(whole->size) * 8;
    const int64_t low = whole->isSigned ? -(int64_t(1) << (bits - 1)) : 0;
    const int64_t high = whole->isSigned ? (int64_t(1) << (bits - 1)) - 1 : (int64_t(1) << bits) - 1;
    const uint32_t number = uint32_t(Whole(value, low, high, where));
    whole->size == 4 ? w.U32(number) : whole->size == 2 ? w.U16(uint16_t(number)) : w.U8(uint8_t(number));
    return;
  }
  if (const size_t words = WordCount(type)) {
    if (!value.is_array() || value.size() != words)
      Fail(where, "a value of type " + Quoted(type) + " is a list of " + std::to_string(words) + " whole numbers");
    for (size_t i = 0; i < words; ++i)
      w.I32(int32_t(Whole(value[i], INT32_MIN, INT32_MAX, where + "/" + std::to_string(i))));
    return;
  }
  switch (type) {
    case kTypeBoolean:
      w.U8(value.is_boolean() ? uint8_t(value.get<bool>()) : uint8_t(Whole(value, 0, 255, where)));
      return;
    case kTypeDouble: {
      double number = 0;
      const std::string name = value.is_string() ? value.get<std::string>() : "";
      if (value.is_number()) {
        number = value.get<double>();
      } else if (name == "NaN" || name == "Infinity" || name == "-Infinity") {
        number = name == "NaN"        ? std::numeric_limits<double>::quiet_NaN()
                 : name == "Infinity" ? std::numeric_limits<double>::infinity()
                                      : -std::numeric_limits<double>::infinity();
      } else {
        Fail(where, "a number, or \"NaN\", \"Infinity\" or \"-Infinity\"");
      }
      w.F64(number);
      return;
    }
    case kTypeText: {
      std::string chars;
      if (!value.is_string() || !HostCharsFromUtf8(value.get<std::string>(), chars))
        Fail(where, "a text the host's characters can hold");
      w.U32(uint32_t(chars.size())).Bytes(chars.data(), chars.size());
      return;
    }
    case kTypeArray: PutArray(w, value, where); return;
    case kTypeDataBlock: {
      const std::vector<uint8_t> bytes = DecodeChecked(value, size, where, itemWhere + "/size");
      w.U32(uint32_t(bytes.size())).Bytes(bytes.data(), bytes.size());
      return;
    }
    default: {
      const std::vector<uint8_t> bytes = DecodeChecked(value, size, where, itemWhere + "/size");
      if (!IsWholeValue(type, bytes)) Fail(where, "not a whole value of type " + Quoted(type));
      w.Bytes(bytes.data(), bytes.size());
    }
  }
}

DescriptorItem ReadItem(const json& item, const std::string& where) {
  if (!item.is_object()) Fail(where, "an item is {\"key\", \"type\", \"value\"}");
  OnlyMembers(item, {"key", "type", "value", "size"}, "an item", where);
  DescriptorItem out;
  out.key = CodeOf(Member(item, "key", where), where + "/key");
  out.type = CodeOf(Member(item, "type", where), where + "/type");
  const bool known = FindWhole(out.type) || WordCount(out.type) || IsStoredType(out.type) || out.type == kTypeBoolean ||
                     out.type == kTypeDouble || out.type == kTypeText || out.type == kTypeArray ||
                     out.type == kTypeDataBlock;
  if (!known) Fail(where + "/type", "no item type " + Quoted(out.type));
  const auto size = item.find("size");
  ByteWriter w;
  PutValue(w, out.type, Member(item, "value", where), size == item.end() ? nullptr : &*size, where + "/value", where);
  out.value = w.Take();
  return out;
}

int32_t DialogMode(const json& value, const std::string& where) {
  const std::string name = value.is_string() ? value.get<std::string>() : "";
  if (name == "shown") return kStepDialogShown;
  if (name == "hidden") return kStepDialogHidden;
  if (name == "none") return kStepDialogNone;
  Fail(where, "the dialog is \"shown\", \"hidden\" or \"none\"");
}

int16_t ModuleOf(Host& host, uint32_t code, const std::string& where) {
  const int16_t module = host.tools().Find(code);
  if (module < 0) Fail(where, "no module running has the tool code " + Quoted(code));
  return module;
}

RecordedStep ReadStep(Host& host, const json& step, const std::string& where) {
  if (!step.is_object()) Fail(where, "a step is an object");
  OnlyMembers(step, {"tool", "owner", "action", "dialog", "descriptor", "data", "size"}, "a step", where);
  RecordedStep out;
  out.ownerCode = CodeOf(Member(step, "owner", where), where + "/owner");
  const auto tool = step.find("tool");
  out.module = tool != step.end() ? ModuleOf(host, CodeOf(*tool, where + "/tool"), where + "/tool")
                                  : ModuleOf(host, out.ownerCode, where + "/owner");
  out.actionId = uint32_t(Whole(Member(step, "action", where), 0, UINT32_MAX, where + "/action"));
  out.dialogMode = DialogMode(Member(step, "dialog", where), where + "/dialog");
  const auto data = step.find("data");
  const auto descriptor = step.find("descriptor");
  const auto size = step.find("size");
  if (data != step.end() && descriptor != step.end()) Fail(where, "a step has a descriptor or data, not both");
  if (data != step.end()) {
    out.hasData = true;
    out.data = DecodeChecked(*data, size == step.end() ? nullptr : &*size, where + "/data", where + "/size");
  } else if (size != step.end()) {
    Fail(where + "/size", "only a step of data has a size");
  }
  if (descriptor != step.end()) {
    if (!descriptor->is_array()) Fail(where + "/descriptor", "a descriptor is a list of items");
    out.descriptor = std::make_unique<ActionDescriptor>();
    out.descriptor->items.reserve(descriptor->size());
    for (size_t i = 0; i < descriptor->size(); ++i)
      out.descriptor->items.push_back(ReadItem((*descriptor)[i], where + "/descriptor/" + std::to_string(i)));
  }
  return out;
}

template <typename Steps>
std::string StepsText(Host& host, const Steps& steps, bool incomplete) {
  json list = json::array();
  for (const RecordedStep& step : steps) list.push_back(StepJson(host, step));
  if (!incomplete) return list.dump(1) + "\n";
  json whole = json::object();
  whole["incomplete"] = true;
  whole["steps"] = std::move(list);
  return whole.dump(1) + "\n";
}

// The step list of a recording's text: the text itself, or the "steps" of
// the form an incomplete recording is written in.
const json& StepsOf(const json& text, bool& incomplete, std::string& where) {
  incomplete = false;
  where.clear();
  if (text.is_array()) return text;
  if (!text.is_object()) Fail("", "a recording is a list of steps");
  OnlyMembers(text, {"incomplete", "steps"}, "a recording", "");
  const json& flag = Member(text, "incomplete", "");
  if (!flag.is_boolean()) Fail("/incomplete", "\"incomplete\" is true or false");
  incomplete = flag.get<bool>();
  const json& steps = Member(text, "steps", "");
  if (!steps.is_array()) Fail("/steps", "a recording's steps are a list");
  where = "/steps";
  return steps;
}

void SaveRecordingText(const std::string& text, const std::filesystem::path& path) {
  if (text.size() > UINT32_MAX) Fail("", "the recording is too large to write");
  int16_t status = 0;
  std::unique_ptr<OutputPipe> out = MakeFileOutputPipe(path.string(), false, &status);
  if (out != nullptr) {
    status = out->Write(text.data(), uint32_t(text.size()));
    status = out->Finish(status);
  }
  if (status != 0) {
    const char* words = platform::FileStatusText(status);
    Fail("",
         "cannot write the recording: " + (words != nullptr ? std::string(words) : "error " + std::to_string(status)));
  }
}

}  // namespace

std::string RecordingText(Host& host, const std::vector<RecordedStep>& steps, bool incomplete) {
  return StepsText(host, steps, incomplete);
}
std::string RecordingText(Host& host, const StepList& steps, bool incomplete) {
  return StepsText(host, steps, incomplete);
}

std::vector<RecordedStep> ReadRecordingText(Host& host, const std::string& text, bool* incomplete) {
  json list;
  try {
    list = json::parse(text);
  } catch (const json::parse_error& e) {
    std::string why = e.what();
    if (const size_t at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
    Fail("", "not JSON: " + why);
  }
  bool lost = false;
  std::string at;
  const json& stepList = StepsOf(list, lost, at);
  std::vector<RecordedStep> steps;
  steps.reserve(stepList.size());
  for (size_t i = 0; i < stepList.size(); ++i)
    steps.push_back(ReadStep(host, stepList[i], at + "/" + std::to_string(i)));
  if (incomplete != nullptr) *incomplete = lost;
  return steps;
}

void SaveRecordingFile(Host& host, const std::vector<RecordedStep>& steps, const std::filesystem::path& path,
                       bool incomplete) {
  SaveRecordingText(RecordingText(host, steps, incomplete), path);
}
void SaveRecordingFile(Host& host, const StepList& steps, const std::filesystem::path& path, bool incomplete) {
  SaveRecordingText(RecordingText(host, steps, incomplete), path);
}

std::vector<RecordedStep> LoadRecordingFile(Host& host, const std::filesystem::path& path, bool* incomplete) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("", std::string("cannot open the recording: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  return ReadRecordingText(host, text.str(), incomplete);
}

}  // namespace lm::host
