#include "document_file_parse.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

#include "document_file_path.h"
#include "host/document_file.h"
#include "platform/memory.h"

namespace lm::host::docfile {
namespace {

using nlohmann::json;

static_assert(kParsePadding >= simdjson::SIMDJSON_PADDING);

[[noreturn]] void Refuse(const std::string& where, std::string problem) {
  throw DocumentFileError(where, std::move(problem));
}

std::string NestingProblem() { return "nested deeper than " + std::to_string(kMaxNesting) + " levels"; }
std::string TwiceProblem() { return "a member given twice"; }

// Where a value being converted stands: made on the stack as the walk goes
// down, turned into text only for a problem.
struct Step {
  const Step* parent;
  std::string_view key;  // in an object
  size_t index;          // in an array, when key is empty
  bool inArray;
  std::string Text() const {
    std::vector<const Step*> steps;
    for (const Step* step = this; step->parent != nullptr; step = step->parent) steps.push_back(step);
    std::string text;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      text += '/';
      text += (*it)->inArray ? std::to_string((*it)->index) : std::string((*it)->key);
    }
    return text;
  }
};

// The same value as nlohmann's parser makes (integers without a sign are
// unsigned), read by simdjson's on-demand parser: it keeps only the text's
// structural index beside the value being built, where a whole parsed tree
// of the text would stand beside it at the peak. Any error (simdjson's
// first, or a member given twice, which throws) leaves the value unmade.
using simdjson::ondemand::json_type;
using simdjson::ondemand::number_type;

// `open` counts the arrays and objects the value stands in. The walk goes no
// deeper than kMaxNesting: the parser keeps one place a level and does not
// check it has one.
// An array's items are gathered in the walk's list for its level, so that
// the array is made once at its size: the parser does not count them first.
using Gathered = std::vector<std::vector<json>>;  // a list a level, made for every level at once

simdjson::error_code ToJson(simdjson::ondemand::value value, const Step& at, size_t open, Gathered& gathered,
                            json& out);

simdjson::error_code ArrayToJson(simdjson::ondemand::array array, const Step& at, size_t open, Gathered& gathered,
                                 json& out) {
  std::vector<json>& items = gathered[open];
  items.clear();
  size_t index = 0;
  for (auto item : array) {
    simdjson::ondemand::value value;
    if (const auto error = item.get(value)) return error;
    items.emplace_back();
    if (const auto error = ToJson(value, Step{&at, {}, index++, true}, open, gathered, items.back())) return error;
  }
  out = json::array();
  auto& made = out.get_ref<json::array_t&>();
  made.reserve(items.size());
  for (json& item : items) made.push_back(std::move(item));
  items.clear();
  return simdjson::SUCCESS;
}

// A member of an object being read: its key, its place in the value being
// made (a written file's members come sorted, so each goes in at the end),
// and whether the object gave it before.
struct Member {
  std::string_view key;
  json* slot = nullptr;
  bool twice = false;
  simdjson::ondemand::value value;

  template <typename Field>
  simdjson::error_code Open(Field& field, json::object_t& members) {
    if (const auto error = field.unescaped_key().get(key)) return error;
    const size_t before = members.size();
    slot = &members.emplace_hint(members.end(), std::string(key), json())->second;
    twice = members.size() == before;
    return field.value().get(value);
  }
};

simdjson::error_code ObjectToJson(simdjson::ondemand::object object, const Step& at, size_t open, Gathered& gathered,
                                  json& out) {
  out = json::object();
  auto& members = out.get_ref<json::object_t&>();
  for (auto field : object) {
    Member member;
    if (const auto error = member.Open(field, members)) return error;
    const Step step{&at, member.key, 0, false};
    if (member.twice) Refuse(step.Text(), TwiceProblem());
    if (const auto error = ToJson(member.value, step, open, gathered, *member.slot)) return error;
  }
  return simdjson::SUCCESS;
}

simdjson::error_code NumberToJson(simdjson::ondemand::value value, json& out) {
  simdjson::ondemand::number number;
  if (const auto error = value.get_number().get(number)) return error;
  switch (number.get_number_type()) {
    case number_type::signed_integer: {
      const int64_t integer = number.get_int64();
      out = integer >= 0 ? json(uint64_t(integer)) : json(integer);
      break;
    }
    case number_type::unsigned_integer: out = number.get_uint64(); break;
    case number_type::floating_point_number: out = number.get_double(); break;
  }
  return simdjson::SUCCESS;
}

simdjson::error_code ToJson(simdjson::ondemand::value value, const Step& at, size_t open, Gathered& gathered,
                            json& out) {
  json_type type;
  if (const auto error = value.type().get(type)) return error;
  if ((type == json_type::array || type == json_type::object) && open >= kMaxNesting) return simdjson::DEPTH_ERROR;
  switch (type) {
    case json_type::array: {
      simdjson::ondemand::array array;
      if (const auto error = value.get_array().get(array)) return error;
      return ArrayToJson(array, at, open + 1, gathered, out);
    }
    case json_type::object: {
      simdjson::ondemand::object object;
      if (const auto error = value.get_object().get(object)) return error;
      return ObjectToJson(object, at, open + 1, gathered, out);
    }
    case json_type::number: return NumberToJson(value, out);
    case json_type::string: {
      std::string_view text;
      if (const auto error = value.get_string().get(text)) return error;
      out = std::string(text);
      return simdjson::SUCCESS;
    }
    case json_type::boolean: {
      bool flag = false;
      if (const auto error = value.get_bool().get(flag)) return error;
      out = flag;
      return simdjson::SUCCESS;
    }
    case json_type::null: {
      bool null = false;
      if (const auto error = value.is_null().get(null)) return error;
      if (!null) return simdjson::INCORRECT_TYPE;
      out = nullptr;
      return simdjson::SUCCESS;
    }
  }
  return simdjson::INCORRECT_TYPE;
}

// The whole text as one value: an object or an array with nothing after it.
// A text of one scalar is left to nlohmann's parser.
simdjson::error_code DocumentToJson(simdjson::ondemand::document& document, json& out) {
  const Step root{nullptr, {}, 0, false};
  Gathered gathered(kMaxNesting + 1);
  json_type type;
  if (const auto error = document.type().get(type)) return error;
  simdjson::error_code error = simdjson::INCORRECT_TYPE;
  if (type == json_type::object) {
    simdjson::ondemand::object object;
    error = document.get_object().get(object);
    if (!error) error = ObjectToJson(object, root, 1, gathered, out);
  } else if (type == json_type::array) {
    simdjson::ondemand::array array;
    error = document.get_array().get(array);
    if (!error) error = ArrayToJson(array, root, 1, gathered, out);
  }
  // Past the last value, the document has no location left.
  if (!error && document.current_location().error() != simdjson::OUT_OF_BOUNDS) error = simdjson::TRAILING_CONTENT;
  return error;
}

// The streamed levels: the key of each level's own array of items, and the
// level of those items.
std::string_view StreamedKey(StreamLevel level) {
  return level == StreamLevel::Page ? "layers" : level == StreamLevel::Layer ? "objects" : "members";
}
StreamLevel ItemLevel(StreamLevel level) {
  return level == StreamLevel::Page ? StreamLevel::Layer : StreamLevel::Object;
}

class Streamer {
 public:
  explicit Streamer(DocumentStreamSink& sink) : sink_(sink), gathered_(kMaxNesting + 1) {}

  // The root's members, with an empty array in place of the pages (whose
  // place among the members is kept in pagesField_).
  simdjson::error_code Root(simdjson::ondemand::document& document, json& out) {
    json_type type;
    if (const auto error = document.type().get(type)) return error;
    if (type != json_type::object) return simdjson::INCORRECT_TYPE;  // left to the tree's reader
    simdjson::ondemand::object object;
    if (const auto error = document.get_object().get(object)) return error;
    const Step root{nullptr, {}, 0, false};
    out = json::object();
    auto& members = out.get_ref<json::object_t&>();
    size_t field_index = 0;
    for (auto field : object) {
      Member member;
      if (const auto error = member.Open(field, members)) return error;
      const Step step{&root, member.key, 0, false};
      if (member.twice) Refuse(step.Text(), TwiceProblem());
      simdjson::ondemand::value& value = member.value;
      if (member.key == "pages") {
        if (const auto error = value.type().get(type)) return error;
        if (type == json_type::array) {
          *member.slot = json::array();
          pagesField_ = field_index++;
          // Read on the second pass, once the root is checked; skipped
          // here, but for the values that come first.
          if (const auto error = ProbeDepth(value, 1)) return error;
          continue;
        }
      }
      ++field_index;
      if (const auto error = ToJson(value, step, 1, gathered_, *member.slot)) return error;
    }
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) return simdjson::TRAILING_CONTENT;
    return simdjson::SUCCESS;
  }

  // Follows the first item of each array (and every member of each object)
  // down, so that a file whose first objects nest too deeply is refused
  // before the rest of it is skipped: the skip does not count the levels.
  static simdjson::error_code ProbeDepth(simdjson::ondemand::value value, size_t open) {
    json_type type;
    if (const auto error = value.type().get(type)) return error;
    if (type != json_type::array && type != json_type::object) return simdjson::SUCCESS;
    if (open >= kMaxNesting) return simdjson::DEPTH_ERROR;
    if (type == json_type::array) {
      simdjson::ondemand::array array;
      if (const auto error = value.get_array().get(array)) return error;
      for (auto item : array) {
        simdjson::ondemand::value first;
        if (const auto error = item.get(first)) return error;
        return ProbeDepth(first, open + 1);
      }
      return simdjson::SUCCESS;
    }
    simdjson::ondemand::object object;
    if (const auto error = value.get_object().get(object)) return error;
    for (auto field : object) {
      simdjson::ondemand::value member;
      if (const auto error = field.value().get(member)) return error;
      if (const auto error = ProbeDepth(member, open + 1)) return error;
    }
    return simdjson::SUCCESS;
  }

  // The pages, read again from the start of the text.
  simdjson::error_code Pages(simdjson::ondemand::document& document) {
    if (pagesField_ == SIZE_MAX) return simdjson::SUCCESS;
    document.rewind();
    simdjson::ondemand::object object;
    if (const auto error = document.get_object().get(object)) return error;
    const Step root{nullptr, {}, 0, false};
    size_t field_index = 0;
    for (auto field : object) {
      if (field.error()) return field.error();
      if (field_index++ != pagesField_) continue;
      simdjson::ondemand::array pages;
      if (const auto error = field.value().get_array().get(pages)) return error;
      const Step step{&root, "pages", 0, false};
      return Items(pages, StreamLevel::Page, nullptr, step, 2);
    }
    return simdjson::SUCCESS;
  }

 private:
  simdjson::error_code Items(simdjson::ondemand::array array, StreamLevel level, void* parent, const Step& at,
                             size_t open) {
    size_t index = 0;
    for (auto element : array) {
      simdjson::ondemand::value value;
      if (const auto error = element.get(value)) return error;
      const Step step{&at, {}, index, true};
      if (const auto error = Item(value, level, parent, index++, step, open)) return error;
    }
    return simdjson::SUCCESS;
  }

  // One item: its value without its own array, whose items are streamed as
  // they are met.
  simdjson::error_code Item(simdjson::ondemand::value value, StreamLevel level, void* parent, size_t index,
                            const Step& at, size_t open) {
    void* item = sink_.Begin(level, parent, index);
    json out;
    json_type type;
    if (const auto error = value.type().get(type)) return error;
    if (type != json_type::object) {
      if (const auto error = ToJson(value, at, open, gathered_, out)) return error;
      sink_.End(level, item, out);
      return simdjson::SUCCESS;
    }
    if (open >= kMaxNesting) return simdjson::DEPTH_ERROR;
    simdjson::ondemand::object object;
    if (const auto error = value.get_object().get(object)) return error;
    if (level == StreamLevel::Object) return ObjectItem(object, item, at, open);
    out = json::object();
    auto& members = out.get_ref<json::object_t&>();
    const std::string_view streamed = StreamedKey(level);
    for (auto field : object) {
      Member member;
      if (const auto error = member.Open(field, members)) return error;
      const Step step{&at, member.key, 0, false};
      if (member.twice) Refuse(step.Text(), TwiceProblem());
      if (member.key == streamed) {
        if (const auto error = member.value.type().get(type)) return error;
        if (type == json_type::array) {
          if (open + 1 >= kMaxNesting) return simdjson::DEPTH_ERROR;
          simdjson::ondemand::array items;
          if (const auto error = member.value.get_array().get(items)) return error;
          // A layer's objects are counted first (a skip over them), so that
          // their plans are made in place at their number: a layer may
          // hold a million. A group's members are not, as counting at each
          // level of a deep group would go over its inner levels again.
          if (level == StreamLevel::Layer) {
            size_t count = 0;
            if (const auto error = items.count_elements().get(count)) return error;
            sink_.Expect(item, count);
          }
          *member.slot = json::array();
          if (const auto error = Items(items, ItemLevel(level), item, step, open + 2)) return error;
          continue;
        }
      }
      if (const auto error = ToJson(member.value, step, open + 1, gathered_, *member.slot)) return error;
    }
    sink_.End(level, item, out);
    return simdjson::SUCCESS;
  }

  // An object: its ordinary members are read as they stand in the text
  // (PlainValue) and, when it has no other, handed to the sink as they are;
  // otherwise (or when the sink does not take it) they join its JSON value.
  // A group's members are streamed as every level's items are.
  simdjson::error_code ObjectItem(simdjson::ondemand::object object, void* item, const Step& at, size_t open) {
    constexpr uint32_t kNone = UINT32_MAX;
    const size_t mark = plain_.size(), pooled = pool_.size();
    uint32_t given[PlainObject::Keys];
    std::fill(std::begin(given), std::end(given), kNone);
    json others;  // an object once a member is not an ordinary one
    json content;
    bool hasContent = false;
    for (auto field : object) {
      std::string_view key;
      if (const auto error = field.unescaped_key().get(key)) return error;
      simdjson::ondemand::value value;
      if (const auto error = field.value().get(value)) return error;
      const Step step{&at, key, 0, false};
      if (const int known = PlainKey(key); known >= 0) {
        if (given[known] != kNone) Refuse(step.Text(), TwiceProblem());
        given[known] = uint32_t(plain_.size());
        if (const auto error = ReadPlain(value, step, open + 1, 2)) return error;
        continue;
      }
      if (key == "content") {
        if (hasContent) Refuse(step.Text(), TwiceProblem());
        hasContent = true;
        if (const auto error = ToJson(value, step, open + 1, gathered_, content)) return error;
        continue;
      }
      if (others.is_null()) others = json::object();
      if (const auto error = OtherMember(value, key, step, item, open, others)) return error;
    }
    PlainObject plain;
    bool taken = false;
    if (others.is_null()) {
      for (int k = 0; k < PlainObject::Keys; ++k) {
        if (given[k] != kNone) plain.member[k] = &plain_[given[k]];
      }
      if (hasContent) plain.content = &content;
      taken = sink_.Plain(item, plain);
    }
    if (!taken) {
      if (others.is_null()) others = json::object();
      auto& members = others.get_ref<json::object_t&>();
      for (int k = 0; k < PlainObject::Keys; ++k) {
        if (given[k] != kNone) members.emplace(PlainObject::kNames[k], PlainJson(plain_[given[k]]));
      }
      if (hasContent) members.emplace("content", std::move(content));
      sink_.End(StreamLevel::Object, item, others);
    }
    plain_.resize(mark);
    pool_.resize(pooled);
    return simdjson::SUCCESS;
  }

  // The ordinary member `key` names, or -1: its first letter tells the
  // names apart but for "fill" and "flags", "pen" and "points".
  static int PlainKey(std::string_view key) {
    if (key.empty()) return -1;
    int k = -1;
    switch (key[0]) {
      case 'b': k = PlainObject::Bounds; break;
      case 'f':
        k = key.size() == 4 ? PlainObject::Fill : key[1] == 'r' ? PlainObject::Frame : PlainObject::Flags;
        break;
      case 'i': k = PlainObject::Id; break;
      case 'k': k = PlainObject::Kind; break;
      case 'l': k = PlainObject::Link; break;
      case 'p': k = key.size() == 3 ? PlainObject::Pen : PlainObject::Points; break;
      case 's': k = PlainObject::Stroke; break;
      default: return -1;
    }
    return key == PlainObject::kNames[k] ? k : -1;
  }

  // A member of an object that is not an ordinary one, into `members`: the
  // items of a group's members are streamed.
  simdjson::error_code OtherMember(simdjson::ondemand::value value, std::string_view key, const Step& step, void* item,
                                   size_t open, json& others) {
    auto& members = others.get_ref<json::object_t&>();
    const size_t before = members.size();
    json& slot = members.emplace_hint(members.end(), std::string(key), json())->second;
    if (members.size() == before) Refuse(step.Text(), TwiceProblem());
    if (key == StreamedKey(StreamLevel::Object)) {
      json_type type;
      if (const auto error = value.type().get(type)) return error;
      if (type == json_type::array) {
        if (open + 1 >= kMaxNesting) return simdjson::DEPTH_ERROR;
        simdjson::ondemand::array items;
        if (const auto error = value.get_array().get(items)) return error;
        slot = json::array();
        return Items(items, StreamLevel::Object, item, step, open + 2);
      }
    }
    return ToJson(value, step, open + 1, gathered_, slot);
  }

  // A value of an ordinary member, with arrays read `depth` levels down
  // (as deep as such members go); `open` as ToJson counts it.
  simdjson::error_code ReadPlain(simdjson::ondemand::value value, const Step& at, size_t open, int depth) {
    json_type type;
    if (const auto error = value.type().get(type)) return error;
    PlainValue node;
    if (type == json_type::number) {
      simdjson::ondemand::number number;
      if (const auto error = value.get_number().get(number)) return error;
      switch (number.get_number_type()) {
        case number_type::signed_integer:
          node.type = PlainValue::Type::Signed;
          node.integer = number.get_int64();
          break;
        case number_type::unsigned_integer:
          node.type = PlainValue::Type::Unsigned;
          node.natural = number.get_uint64();
          break;
        case number_type::floating_point_number:
          node.type = PlainValue::Type::Real;
          node.real = number.get_double();
          break;
      }
      plain_.push_back(node);
      return simdjson::SUCCESS;
    }
    if (type == json_type::string) {
      if (const auto error = value.get_string().get(node.text)) return error;
      node.type = PlainValue::Type::Text;
      plain_.push_back(node);
      return simdjson::SUCCESS;
    }
    if (type == json_type::array && depth > 0) {
      if (open >= kMaxNesting) return simdjson::DEPTH_ERROR;
      simdjson::ondemand::array array;
      if (const auto error = value.get_array().get(array)) return error;
      const size_t index = plain_.size();
      node.type = PlainValue::Type::Array;
      plain_.push_back(node);
      uint32_t count = 0;
      for (auto element : array) {
        simdjson::ondemand::value itemValue;
        if (const auto error = element.get(itemValue)) return error;
        if (const auto error = ReadPlain(itemValue, Step{&at, {}, count, true}, open + 1, depth - 1)) return error;
        ++count;
      }
      plain_[index].items = count;
      plain_[index].span = uint32_t(plain_.size() - index);
      return simdjson::SUCCESS;
    }
    node.value = &pool_.emplace_back();
    plain_.push_back(node);
    return ToJson(value, at, open, gathered_, *node.value);
  }

  // The JSON value a PlainValue stands for, as ToJson makes it.
  static json PlainJson(const PlainValue& value) {
    switch (value.type) {
      case PlainValue::Type::Signed: return value.integer >= 0 ? json(uint64_t(value.integer)) : json(value.integer);
      case PlainValue::Type::Unsigned: return json(value.natural);
      case PlainValue::Type::Real: return json(value.real);
      case PlainValue::Type::Text: return json(std::string(value.text));
      case PlainValue::Type::Json: return std::move(*value.value);
      case PlainValue::Type::Array: {
        json out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        items.reserve(value.items);
        const PlainValue* item = value.First();
        for (uint32_t i = 0; i < value.items; ++i, item = item->Next()) items.push_back(PlainJson(*item));
        return out;
      }
    }
    return json();
  }

  DocumentStreamSink& sink_;
  Gathered gathered_;
  size_t pagesField_ = SIZE_MAX;
  // The values of the objects being read (an object's, then its members'
  // above it), and the JSON values among them.
  std::vector<PlainValue> plain_;
  std::deque<json> pool_;
};

// The parser for `text`, which it reads up to kParsePadding bytes past the
// end: a text without that room is read from a padded copy, kept in `copy`.
simdjson::error_code Iterate(const std::string& text, simdjson::ondemand::parser& parser,
                             std::optional<simdjson::padded_string>& copy, simdjson::ondemand::document& document) {
  CheckDocumentSize(text.size());
  if (parser.allocate(std::max<size_t>(text.size(), 1), kMaxNesting + 2) != simdjson::SUCCESS) {
    Refuse("", "not enough memory to read the file");
  }
  const bool padded = text.capacity() - text.size() >= kParsePadding;
  if (!padded) copy.emplace(text.data(), text.size());
  const simdjson::padded_string_view view =
      copy ? simdjson::padded_string_view(*copy)
           : simdjson::padded_string_view(text.data(), text.size(), text.capacity());
  return parser.iterate(view).get(document);
}

// nlohmann's parser driven through its event interface: the value is built
// here, no deeper than kMaxNesting, and the first problem keeps its path.
class BoundedBuilder {
 public:
  bool null() { return Put(json(nullptr)); }
  bool boolean(bool value) { return Put(json(value)); }
  bool number_integer(json::number_integer_t value) { return Put(json(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return Put(json(value)); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Put(json(value)); }
  bool string(json::string_t& value) { return Put(json(std::move(value))); }
  bool binary(json::binary_t&) { return Stop(Where(), "binary data is not JSON text"); }
  bool start_object(size_t) { return Open(json::object()); }
  bool start_array(size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& key) {
    Frame& frame = open_.back();
    frame.key = std::move(key);
    if (frame.value.contains(frame.key)) return Stop(Where(), TwiceProblem());
    return true;
  }
  bool parse_error(size_t, const std::string& token, const nlohmann::detail::exception& error) {
    // A number too large for a double is out of range, not bad text.
    if (error.id == 406) return Stop(Where(), "number out of range: " + token);
    std::string what = error.what();
    if (const size_t end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos) {
      what.erase(0, end + 2);
    }
    return Stop(Where(), "not JSON: " + what);
  }

  json TakeValue() { return std::move(root_); }
  const std::string& where() const { return where_; }
  const std::string& problem() const { return problem_; }

 private:
  struct Frame {
    json value;
    std::string key;
  };

  // The path of the value that comes next.
  std::string Where() const {
    std::string text;
    for (const Frame& frame : open_) {
      text += '/';
      text += frame.value.is_array() ? std::to_string(frame.value.size()) : frame.key;
    }
    return text;
  }
  bool Stop(std::string where, std::string problem) {
    where_ = std::move(where);
    problem_ = std::move(problem);
    return false;
  }
  bool Put(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (Frame& frame = open_.back(); frame.value.is_array()) {
      frame.value.push_back(std::move(value));
    } else {
      frame.value[frame.key] = std::move(value);
    }
    return true;
  }
  bool Open(json value) {
    if (open_.size() >= kMaxNesting) return Stop(Where(), NestingProblem());
    open_.push_back(Frame{std::move(value), {}});
    return true;
  }
  bool Close() {
    json value = std::move(open_.back().value);
    open_.pop_back();
    return Put(std::move(value));
  }

  std::vector<Frame> open_;
  json root_;
  std::string where_, problem_;
};

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

}  // namespace

std::string ReadDocumentFileText(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw DocumentFileError("", std::string("cannot open: ") + std::strerror(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw DocumentFileError("", std::string("cannot open: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) {
    throw DocumentFileError("", std::string("cannot open: it is ") + KindOfFile(info.st_mode) + ", not a regular file");
  }
  CheckDocumentSize(size_t(info.st_size));
  std::string text;
  text.reserve(size_t(info.st_size) + kParsePadding);
  char piece[65536];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw DocumentFileError("", std::string("cannot read: ") + std::strerror(errno));
    if (got == 0) break;
    text.append(piece, size_t(got));
    CheckDocumentSize(text.size());  // a file that grows as it is read
  }
  return text;
}

size_t MostDocumentBytes() {
  return size_t(std::min<uint64_t>(kMaxDocumentBytes, platform::WorkingMemoryBound() / kParsedTimesText));
}

void CheckDocumentSize(size_t size) {
  const size_t most = MostDocumentBytes();
  if (size > most) {
    std::string why = "the file holds " + std::to_string(size) + " bytes, more than the " + std::to_string(most >> 20) +
                      " MiB a document file may hold";
    if (most < kMaxDocumentBytes)
      why += " (its reading takes " + std::to_string(kParsedTimesText) + " times its size, and a conversion may take " +
             platform::WorkingMemoryText() + ")";
    Refuse("", why);
  }
}

namespace {

// The value of a text simdjson did not read (`error`), from nlohmann's
// parser, which names the problem or reads what simdjson does not hold.
json ReadRefusedText(const std::string& text, simdjson::error_code error) {
  if (error == simdjson::MEMALLOC) Refuse("", "not enough memory to read the file");
  BoundedBuilder builder;
  if (json::sax_parse(text, &builder)) return builder.TakeValue();
  if (builder.problem().empty()) Refuse("", std::string("not JSON: ") + simdjson::error_message(error));
  Refuse(builder.where(), builder.problem());
}

}  // namespace

json ParseDocumentJson(const std::string& text) {
  simdjson::ondemand::parser parser;
  simdjson::error_code error = simdjson::SUCCESS;
  {
    std::optional<simdjson::padded_string> copy;
    simdjson::ondemand::document document;
    error = Iterate(text, parser, copy, document);
    json value;
    if (!error) error = DocumentToJson(document, value);
    if (!error) return value;
  }
  return ReadRefusedText(text, error);
}

bool StreamDocumentJson(const std::string& text, DocumentStreamSink& sink, json& whole) {
  simdjson::error_code error = simdjson::SUCCESS;
  {
    simdjson::ondemand::parser parser;
    std::optional<simdjson::padded_string> copy;
    simdjson::ondemand::document document;
    error = Iterate(text, parser, copy, document);
    Streamer streamer(sink);
    json root;
    if (!error) error = streamer.Root(document, root);
    if (!error) {
      sink.Root(root);
      error = streamer.Pages(document);
    }
    if (!error) return true;
  }
  whole = ReadRefusedText(text, error);
  return false;
}

}  // namespace lm::host::docfile
