#include "document_file_parse.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "document_file_path.h"
#include "host/document_file.h"
#include "platform/memory.h"

namespace lm::host::docfile {
namespace {

using nlohmann::json;
using simdjson::dom::element;
using simdjson::dom::element_type;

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

// The same value as nlohmann's parser makes: integers without a sign are
// unsigned.
json ToJson(element value, const Step& at) {
  switch (value.type()) {
    case element_type::ARRAY: {
      json out = json::array();
      auto& items = out.get_ref<json::array_t&>();
      const simdjson::dom::array array = value.get_array().value_unsafe();
      items.reserve(array.size());
      size_t index = 0;
      for (element item : array) items.push_back(ToJson(item, Step{&at, {}, index++, true}));
      return out;
    }
    case element_type::OBJECT: {
      json out = json::object();
      auto& members = out.get_ref<json::object_t&>();
      const simdjson::dom::object object = value.get_object().value_unsafe();
      // A written file's members come sorted, so each goes in at the end.
      for (const auto [key, member] : object) {
        const size_t before = members.size();
        const auto it = members.emplace_hint(members.end(), std::string(key), json());
        const Step step{&at, key, 0, false};
        if (members.size() == before) Refuse(step.Text(), TwiceProblem());
        it->second = ToJson(member, step);
      }
      return out;
    }
    case element_type::INT64: {
      const int64_t number = value.get_int64().value_unsafe();
      return number >= 0 ? json(uint64_t(number)) : json(number);
    }
    case element_type::UINT64: return json(value.get_uint64().value_unsafe());
    case element_type::DOUBLE: return json(value.get_double().value_unsafe());
    case element_type::STRING: return json(std::string(value.get_string().value_unsafe()));
    case element_type::BOOL: return json(value.get_bool().value_unsafe());
    case element_type::NULL_VALUE: break;
  }
  return json(nullptr);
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

json ParseDocumentJson(const std::string& text) {
  CheckDocumentSize(text.size());
  simdjson::dom::parser parser;
  if (parser.allocate(std::max<size_t>(text.size(), 1), kMaxNesting) != simdjson::SUCCESS) {
    Refuse("", "not enough memory to read the file");
  }
  const bool padded = text.capacity() - text.size() >= kParsePadding;
  const simdjson::simdjson_result<element> parsed = parser.parse(text.data(), text.size(), !padded);
  if (parsed.error() == simdjson::SUCCESS) return ToJson(parsed.value_unsafe(), Step{nullptr, {}, 0, false});
  if (parsed.error() == simdjson::MEMALLOC) Refuse("", "not enough memory to read the file");
  BoundedBuilder builder;
  if (json::sax_parse(text, &builder)) return builder.TakeValue();
  if (builder.problem().empty()) Refuse("", std::string("not JSON: ") + simdjson::error_message(parsed.error()));
  Refuse(builder.where(), builder.problem());
}

}  // namespace lm::host::docfile
