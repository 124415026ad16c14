// The sequence set file: UTF-8 JSON that names its format and version, with
// one object per sequence and per step. A step keeps its owner's code, its
// action id, whether it is on, its dialog mode and its descriptor, each item
// as its key, its type and its stored bytes in hex:
//
//   {"format": "Lumaro Sequence Set", "version": 1, "name": "Set 1",
//    "sequences": [{"name": "Sequence 1", "info": "",
//                   "steps": [{"tool": "ENVL", "owner": "ENVL", "action": 26001,
//                              "enabled": true, "dialog": 4,
//                              "descriptor": [{"key": 25116, "type": "long",
//                                              "value": "00200103"}]}]}]}
//
// The reader checks all of it before it makes a set, so that a damaged file
// adds nothing.
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/action_manager.h"
#include "host/host.h"
#include "host/tools.h"

namespace lm::host {
namespace {

using nlohmann::json;

constexpr const char* kFormatName = "Lumaro Sequence Set";
constexpr int kFormatVersion = 1;

struct SetFileProblem : std::runtime_error {
  using std::runtime_error::runtime_error;
};

json CodeJson(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  for (char c : text) {
    if (!std::isprint(static_cast<unsigned char>(c))) return code;
  }
  return text;
}

uint32_t CodeOf(const json& value, const char* what) {
  if (value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX) return value.get<uint32_t>();
  if (value.is_string() && value.get<std::string>().size() == 4) {
    uint32_t code = 0;
    for (char c : value.get<std::string>()) code = code << 8 | uint8_t(c);
    return code;
  }
  throw SetFileProblem(std::string(what) + " is four characters or a number");
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::vector<uint8_t> FromHex(const json& value) {
  if (!value.is_string()) throw SetFileProblem("stored bytes are hex text");
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() % 2 != 0) throw SetFileProblem("stored bytes are pairs of hex digits");
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw SetFileProblem("stored bytes are hex digits");
  };
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2) bytes.push_back(uint8_t(digit(text[i]) << 4 | digit(text[i + 1])));
  return bytes;
}

const json& Member(const json& object, const char* name) {
  if (!object.is_object()) throw SetFileProblem("an object was expected");
  const auto found = object.find(name);
  if (found == object.end()) throw SetFileProblem(std::string("\"") + name + "\" is missing");
  return *found;
}

std::string LimitedText(const json& object, const char* name, size_t limit) {
  const json& value = Member(object, name);
  if (!value.is_string()) throw SetFileProblem(std::string("\"") + name + "\" is text");
  if (value.get_ref<const std::string&>().size() > limit)
    throw SetFileProblem(std::string("\"") + name + "\" is longer than " + std::to_string(limit) + " bytes");
  return value.get<std::string>();
}

json StepJson(Host& host, const ActionStepRecord& element) {
  const RecordedStep& step = element.step;
  json out{{"owner", CodeJson(step.ownerCode)},
           {"action", step.actionId},
           {"enabled", element.enabled},
           {"dialog", step.dialogMode}};
  if (const LoadedTool* tool = host.tools().Get(step.module)) out["tool"] = CodeJson(tool->record.code);
  if (step.hasData) out["data"] = Hex(step.data);
  if (step.descriptor) {
    json items = json::array();
    for (const DescriptorItem& item : step.descriptor->items)
      items.push_back({{"key", item.key}, {"type", CodeJson(item.type)}, {"value", Hex(item.value)}});
    out["descriptor"] = std::move(items);
  }
  return out;
}

RecordedStep ReadStep(Host& host, const json& object) {
  RecordedStep step;
  step.ownerCode = CodeOf(Member(object, "owner"), "an owner");
  const json& action = Member(object, "action");
  if (!action.is_number_unsigned() || action.get<uint64_t>() > UINT32_MAX)
    throw SetFileProblem("an action id is a number");
  step.actionId = action.get<uint32_t>();
  const json& dialog = Member(object, "dialog");
  const int mode = dialog.is_number_integer() ? dialog.get<int>() : 0;
  if (mode != kStepDialogShown && mode != kStepDialogHidden && mode != kStepDialogNone)
    throw SetFileProblem("a dialog mode is 1, 3 or 4");
  step.dialogMode = mode;
  const auto tool = object.find("tool");
  const uint32_t moduleCode = tool != object.end() ? CodeOf(*tool, "a tool") : step.ownerCode;
  step.module = host.tools().Find(moduleCode);
  if (step.module < 0) throw SetFileProblem("a step's owner is not a running module");
  if (const auto data = object.find("data"); data != object.end()) {
    step.hasData = true;
    step.data = FromHex(*data);
  }
  if (const auto descriptor = object.find("descriptor"); descriptor != object.end()) {
    if (!descriptor->is_array()) throw SetFileProblem("a descriptor is a list of items");
    step.descriptor = std::make_unique<ActionDescriptor>();
    for (const json& item : *descriptor) {
      const json& key = Member(item, "key");
      if (!key.is_number_unsigned() || key.get<uint64_t>() > UINT32_MAX) throw SetFileProblem("a key is a number");
      DescriptorItem read{key.get<uint32_t>(), CodeOf(Member(item, "type"), "a type"), FromHex(Member(item, "value"))};
      if (!IsWholeValue(read.type, read.value)) throw SetFileProblem("an item's stored bytes do not parse");
      step.descriptor->items.push_back(std::move(read));
    }
  }
  return step;
}

json ParseSetFile(const std::string& text) {
  if (text.size() > kMaxSetFileBytes) throw SetFileProblem("the file is larger than 16 MiB");
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) throw SetFileProblem("not JSON");
  if (!root.is_object() || root.value("format", "") != kFormatName) throw SetFileProblem("not a sequence set");
  if (root.value("version", 0) != kFormatVersion) throw SetFileProblem("a version this host does not read");
  return root;
}

// Every step of the file, checked, in order; sequences of (name, info, steps).
struct ReadSequence {
  std::string name, info;
  std::vector<std::pair<RecordedStep, bool>> steps;
};

std::vector<ReadSequence> ReadSequences(Host& host, const json& root) {
  const json& sequences = Member(root, "sequences");
  if (!sequences.is_array()) throw SetFileProblem("\"sequences\" is a list");
  std::vector<ReadSequence> out;
  size_t stepCount = 0;
  for (const json& sequence : sequences) {
    ReadSequence read{
        LimitedText(sequence, "name", kMaxSetNameBytes), LimitedText(sequence, "info", kMaxSequenceInfoBytes), {}};
    const json& steps = Member(sequence, "steps");
    if (!steps.is_array()) throw SetFileProblem("\"steps\" is a list");
    for (const json& step : steps) {
      if (++stepCount > kMaxSetFileSteps) throw SetFileProblem("more than 10000 steps");
      const json& enabled = Member(step, "enabled");
      if (!enabled.is_boolean()) throw SetFileProblem("\"enabled\" is true or false");
      read.steps.emplace_back(ReadStep(host, step), enabled.get<bool>());
    }
    out.push_back(std::move(read));
  }
  return out;
}

}  // namespace

std::string SetFileText(Host& host, const ActionSetRecord& set) {
  json sequences = json::array();
  for (const ActionSequenceRecord* sequence : set.sequences) {
    json steps = json::array();
    for (const ActionStepRecord* step : sequence->steps) steps.push_back(StepJson(host, *step));
    sequences.push_back({{"name", sequence->name}, {"info", sequence->info}, {"steps", std::move(steps)}});
  }
  const json root{{"format", kFormatName}, {"version", kFormatVersion}, {"name", set.name}, {"sequences", sequences}};
  return root.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

ActionSet ReadSetFileText(Host& host, ActionManager& manager, const std::string& text, std::string& problem) {
  try {
    const json root = ParseSetFile(text);
    std::string name = LimitedText(root, "name", kMaxSetNameBytes);
    std::vector<ReadSequence> sequences = ReadSequences(host, root);
    ActionSet set = manager.NewSet();
    set->name = std::move(name);
    for (ReadSequence& read : sequences) {
      ActionSequence sequence = manager.NewSequence();
      sequence->name = std::move(read.name);
      sequence->info = std::move(read.info);
      for (auto& [step, enabled] : read.steps) {
        ActionStep element = manager.NewStep(std::move(step));
        element->enabled = enabled;
        sequence->steps.push_back(element);
      }
      set->sequences.push_back(sequence);
    }
    return set;
  } catch (const SetFileProblem& e) {
    problem = e.what();
  } catch (const json::exception& e) {
    problem = e.what();
  }
  return nullptr;
}

bool IsSetFileText(const std::string& text) {
  const json root = json::parse(text, nullptr, false);
  return !root.is_discarded() && root.is_object() && root.contains("format");
}

std::vector<RecordedStep> SetFileSteps(Host& host, const std::string& text, std::string& problem) {
  std::vector<RecordedStep> out;
  try {
    for (ReadSequence& sequence : ReadSequences(host, ParseSetFile(text))) {
      for (auto& [step, enabled] : sequence.steps) {
        if (enabled) out.push_back(std::move(step));
      }
    }
  } catch (const SetFileProblem& e) {
    problem = e.what();
    out.clear();
  } catch (const json::exception& e) {
    problem = e.what();
    out.clear();
  }
  return out;
}

}  // namespace lm::host
