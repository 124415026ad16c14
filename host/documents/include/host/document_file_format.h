// What the document file's reader and writer share: base64, the number forms
// and the names the file uses for kinds, flags and settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/procs/documents_types.h"

namespace lm::host::docfile {

// The version a file is written with, and the oldest one read. The version
// changes whenever the meaning of what a file holds changes; the reader then
// keeps a step for each older version, and host/tests/data/document-v<N>.json
// keeps a file of each, which the tests open. Version 1 was first written
// before the document had a dash table: a version-1 file without "dashes"
// may hold strokes of that form (document_file_paint.h), read as the
// releases of then drew them. Version 2 added the document's unit record
// ("unitRecord" of "document"); a version-1 document measures in the
// host's unit of its setup's units. Version 3 keeps a page grid's snap
// switches one per axis ("snap": [X, Y]); an older file's one switch
// stands for both. Version 4 keeps a page's column sections readable
// ("sections" of the sections object); an older file's sections object
// keeps its record. Version 5 keeps a paint object's opacity and blend mode
// ("opacity", "blendMode" of its content); an older file's paint objects
// are opaque and Normal. Version 6 keeps an object's transparency object
// ("transparencyObject" of the object, an object of its own); an older
// file's objects have none. Version 7 keeps the document's object styles
// ("objectStyles"); an older file's document has none. Version 8 keeps an
// animation's onion-skin range ("onionSkin" of "document": [MODE, BEFORE,
// AFTER]); an older file's document shows no onion skin. Version 9 keeps how
// the pages fold out of the sheets ("pageLayout" of "document": 1 tent card,
// 2 or 3 greeting card); an older file's pages are full pages. Version 10
// keeps the frame and frame ink of new text boxes ("textBoxFrame",
// "textBoxFrameInk" of the text defaults; an older file's new text boxes
// are unframed), and a picture's body carries the style sheet entries its
// text names ("text" beside "object"; an older picture's style ids name the
// document it is unflattened into). Version 11 keeps an object's pen offset
// ("penOffset" of the object, points; an older file's outlines lie on their
// paths). Version 12 keeps the document's summary properties ("properties":
// title, author, subject, keywords and the others); an older file's document
// has none. Version 13 keeps what an object's drawing covers in its own space
// where that is not its frame ("baseBounds" of the object, as an effect's edit
// leaves it); an older file's objects are measured by their frames.
// Version 14 keeps Hebrew and Arabic text in reading order; an older file's
// runs in those scripts' faces hold their letters as they are seen (as the
// PDF import set them then), and are turned into reading order when read.
// Version 15 keeps whether the document is drawn on the device grid as the
// PDF's own readers draw it ("deviceGrid" of "document", set by the PDF
// import); an older file's document is drawn where its shapes lie.
// Version 16 keeps text in a family's Unicode face ("DejaVu Sans Unicode"),
// whose characters no code page holds: its characters are those of "chars",
// and the "first" of runs and paragraphs counts characters where such a
// character takes several bytes in the host. It also keeps the font programs
// a document brought ("faces", such as an imported PDF's embedded fonts), its
// text runs naming them by their family. An older file has neither, its runs
// naming the faces' stand-ins, and is read as before.
inline constexpr const char* kFormatName = "lumaro-document";
inline constexpr int kFormatVersion = 16;
inline constexpr int kCarriedSectionsVersion = 10;
inline constexpr int kPenOffsetVersion = 11;
inline constexpr int kPropertiesVersion = 12;
inline constexpr int kBaseBoundsVersion = 13;
inline constexpr int kReadingOrderVersion = 14;
inline constexpr int kDeviceGridVersion = 15;
inline constexpr int kDocumentFacesVersion = 16;
inline constexpr int kOldestFormatVersion = 1;

std::string EncodeBase64(const void* data, size_t size);
inline std::string EncodeBase64(const std::vector<std::byte>& bytes) {
  return EncodeBase64(bytes.data(), bytes.size());
}
// Strict: padded to a multiple of four, no other characters; nothing when
// the text is not base64.
std::optional<std::vector<std::byte>> DecodeBase64(std::string_view text);

// Where a long text goes, piece by piece.
using TextSink = std::function<void(const char* text, size_t size)>;

// The base64 of bytes given piece by piece: the text EncodeBase64 gives for
// all of them at once, handed to the sink in pieces of a few kilobytes.
class Base64Writer {
 public:
  explicit Base64Writer(const TextSink& sink) : sink_(sink) {}
  void Put(const void* data, size_t size);
  // The last group, padded; nothing may be put after it.
  void Finish();

 private:
  void MakeRoom();  // flushes when no more group fits
  void Flush();
  const TextSink& sink_;
  uint8_t held_[3] = {};
  size_t heldCount_ = 0;
  char text_[8192];
  size_t textCount_ = 0;
};

// A text too long to be held in the JSON value, such as a paint image's
// pixels: written by its source, piece by piece, where the value stands
// when the JSON's text is written out.
using TextSource = std::function<void(const TextSink& sink)>;

// While a DeferredTexts lives, DeferText keeps the source there and answers
// a placeholder to stand in the JSON for the text; with none alive it runs
// the source at once and answers the text.
std::string DeferText(TextSource source);

// Where a deferred JSON value stands in the dumped text: the dump's indent
// step (negative for the compact form) and the indent of the line the value
// starts on, so that the value is laid out as the dump lays out its own.
struct JsonPlace {
  int step;
  int column;
};
// A whole JSON value (not a string) written piece by piece at its place.
using JsonSource = std::function<void(const JsonPlace& place, const TextSink& sink)>;

class DeferredTexts {
 public:
  DeferredTexts();
  ~DeferredTexts();
  DeferredTexts(const DeferredTexts&) = delete;
  DeferredTexts& operator=(const DeferredTexts&) = delete;

  std::string Defer(TextSource source);
  // A placeholder that `source` replaces with a JSON value of its own
  // making, such as an object's long array of points.
  std::string DeferJson(JsonSource source);
  // The JSON's text, dumped with the indent step `step` (negative when
  // compact), with every placeholder (a JSON string) replaced: a deferred
  // text by its text, quoted, a deferred value by the value, through `sink`.
  void Write(std::string_view dumped, int step, const TextSink& sink) const;
  // The same, but each deferred text's source is handed to `aside` where its
  // text stands, between its quotes, instead of being run into `sink`.
  using TextAside = std::function<void(const TextSource& source)>;
  void Write(std::string_view dumped, int step, const TextSink& sink, const TextAside& aside) const;

  // How much is deferred so far; Forget drops what was deferred since,
  // once the text its placeholders stood in has been written.
  struct Count {
    size_t texts = 0, values = 0;
  };
  Count Deferred() const { return {sources_.size(), values_.size()}; }
  void Forget(Count since);

 private:
  std::string mark_;  // every placeholder's start: unique to this writer
  std::vector<TextSource> sources_;
  std::vector<JsonSource> values_;
  DeferredTexts* previous_;
};

// A four-character code as its text when all four are printable, else empty.
std::string CodeText(uint32_t code);
// The code of a four-character text; nothing when it is not four bytes.
std::optional<uint32_t> CodeFromText(std::string_view text);

struct NamedBit {
  uint32_t bit;
  const char* name;
};
// Object flag bits and layer flag bits with the names the file gives them.
const std::vector<NamedBit>& ObjectFlagNames();
const std::vector<NamedBit>& LayerFlagNames();

struct NamedValue {
  int32_t value;
  const char* name;
};
const std::vector<NamedValue>& DocumentKindNames();
const std::vector<NamedValue>& LayoutNames();
const std::vector<NamedValue>& UnitNames();
const std::vector<NamedValue>& CapNames();
const std::vector<NamedValue>& JoinNames();
const char* NameOf(const std::vector<NamedValue>& names, int32_t value);  // null when unnamed
std::optional<int32_t> ValueOf(const std::vector<NamedValue>& names, std::string_view name);

// Kinds a document may hold, and those whose content only a codec can keep.
bool IsKnownKind(int32_t kind);
bool KindNeedsCodec(int32_t kind);
bool IsGroupKind(int32_t kind);

}  // namespace lm::host::docfile
