// Parsing the document file's text into the JSON value its reader walks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lm::host::docfile {

// The most a document file may ever hold, and how deeply its values may
// nest (some 1,500 groups in groups): a larger or deeper file is refused
// before it costs more than its size. Reading a file takes about this many
// times its size (the text and the values parsed from it), so a file may
// hold no more than that share of the working-memory bound either.
inline constexpr size_t kMaxDocumentBytes = size_t(1) << 30;
inline constexpr size_t kMaxNesting = 3000;
inline constexpr uint64_t kParsedTimesText = 3;

// The most a document file may hold under the working-memory bound.
size_t MostDocumentBytes();
// Refuses a text longer than MostDocumentBytes, with the caps in the message.
void CheckDocumentSize(size_t size);

// The file's text, with room for the parser's padding. Opened without
// waiting, so that a FIFO or a device is refused by name at once instead of
// blocking until something writes to it; no larger than a document may be.
std::string ReadDocumentFileText(const std::filesystem::path& path);

// The value of `text`, read by simdjson, which parses a large file several
// times faster than nlohmann's parser, and handed over as nlohmann's value.
// A text simdjson refuses is read again by nlohmann's parser into a value
// built within the same bounds, which names the problem, its line and
// column and its JSON path (or reads the numbers simdjson does not hold,
// such as integers beyond 64 bits, as nlohmann always did). A member given
// twice in one object is refused with its path. Throws DocumentFileError.
// Room of kParsePadding bytes past the text's end (its capacity) saves a
// padded copy.
nlohmann::json ParseDocumentJson(const std::string& text);
inline constexpr size_t kParsePadding = 64;

// The parts of a document file that may hold many items, read one item at a
// time: the pages' layers, the layers' objects and the groups' members.
enum class StreamLevel { Page, Layer, Object };

// A value of one of an object's ordinary members, as the parser read it:
// numbers keep the kind nlohmann's value would have, an array is followed
// by its items (each with the items below it), and what is neither a
// number, a text nor an array is the JSON value it stands for.
struct PlainValue {
  enum class Type : uint8_t { Signed, Unsigned, Real, Text, Array, Json };
  Type type = Type::Json;
  uint32_t items = 0;  // an array's own items
  uint32_t span = 1;   // this value and all that stands below it
  union {
    int64_t integer = 0;
    uint64_t natural;
    double real;
  };
  std::string_view text;
  nlohmann::json* value = nullptr;

  const PlainValue* First() const { return this + 1; }
  const PlainValue* Next() const { return this + span; }
  bool IsNumber() const { return type == Type::Signed || type == Type::Unsigned || type == Type::Real; }
  bool IsInteger() const { return type == Type::Signed || type == Type::Unsigned; }
  // The number as nlohmann's value gives it as a double.
  double Real() const { return type == Type::Real ? real : type == Type::Unsigned ? double(natural) : double(integer); }
  // An integer as the file's integer reader takes it (beyond 64 bits with
  // a sign: the largest).
  int64_t Integer() const {
    return type == Type::Signed ? integer : natural > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(natural);
  }
};

// The members most objects are made of, read without a JSON value of the
// object: each is null when the object does not give it. `content` is kept
// as JSON, as the content codecs read it.
struct PlainObject {
  enum Key : uint8_t { Kind, Bounds, Frame, Fill, Pen, Stroke, Flags, Points, Id, Link, Keys };
  static constexpr const char* kNames[Keys] = {"kind",   "bounds", "frame",  "fill", "pen",
                                               "stroke", "flags",  "points", "id",   "link"};
  const PlainValue* member[Keys] = {};
  nlohmann::json* content = nullptr;
};

// Told of a streamed file's values as they are read. An item of a level
// (a page, a layer, an object) begins before the items of its own array
// ("layers", "objects", "members"), which end before it does; its value
// then comes without them, an empty array standing in their place.
class DocumentStreamSink {
 public:
  virtual ~DocumentStreamSink() = default;
  // The document's members but its pages (an empty array when they are
  // one), before the pages; the sink may keep it.
  virtual void Root(nlohmann::json& root) = 0;
  // A page (`parent` null), a layer or an object in `parent`, at `index` of
  // its array; returns what the items of its own array name as their parent.
  virtual void* Begin(StreamLevel level, void* parent, size_t index) = 0;
  virtual void End(StreamLevel level, void* item, nlohmann::json& value) = 0;
  // An object of ordinary members only, in place of its End: whether the
  // sink took it (it is then done with the object). One it does not take
  // (one with a problem to name, or a sink that takes none) comes to End
  // as its JSON value.
  virtual bool Plain(void* item, PlainObject& object) {
    (void)item, (void)object;
    return false;
  }
  // How many objects the layer `parent` holds, told before the first.
  virtual void Expect(void* layer, size_t objects) = 0;
};

// Reads `text` as ParseDocumentJson does, handing its values to `sink` as
// they are read, so that no value of the whole file is ever held: the
// objects are checked and freed one at a time. A text simdjson does not read
// (the sink may have been told of part of it) is read by nlohmann's parser,
// which names its problem (and throws) or gives it whole in `whole`: then
// this returns false. Throws what the sink throws.
bool StreamDocumentJson(const std::string& text, DocumentStreamSink& sink, nlohmann::json& whole);

}  // namespace lm::host::docfile
