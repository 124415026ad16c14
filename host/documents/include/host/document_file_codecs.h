// The host's document file keeps each drawing object's common fields itself
// and hands the kind-specific part to a codec registered for the kind, so that
// a new kind of content (text, paint images, ...) adds its own codec without
// touching the file's reader and writer.
//
// An object's JSON has the common members ("kind", "bounds", "flags", inks,
// stroke, "points", "members", "name", plug-in data, ...) written by the file
// itself, and one member "content" written and read by the kind's codec.
//
// Text objects (kind 2) keep their content as:
//   "content": {
//     "chars": "text, UTF-8 of the host's characters",  // each run's in its font's code page
//                                                         // (a double-byte font's bytes as 1252)
//     "styles": [ {"font": "DejaVu Sans", "size": 12.0, "style": 0, "ink": {...colour...}}, ... ],
//     "runs": [ {"first": 0, "style": 0}, ... ],          // style = index into "styles"
//     "formats": [ {"alignment": -1, "spaceBefore": 6, "ruler": 0}, ... ],   // ruler = index into "rulers"
//     "paragraphs": [ {"first": 0, "format": 0}, ... ],   // format = index into "formats"
//     "rulers": [ {"interval": 36, "tabs": [{"position": 72, "kind": 0}]}, ... ]
//   }
//
// A document may keep a section of its own beside its pages, written and
// read by the theme that owns it (the text theme's "text": the defaults for
// new text and the style sheets).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Only the declaration: the codecs' own sources include the whole library,
// and the themes that include this header pay nothing for it.
#include <nlohmann/json_fwd.hpp>

namespace lm::host {

struct Document;
struct DrawingObject;
class Host;

struct ObjectContentCodec {
  // Writes the object's content into `content`.
  void (*save)(Host& host, const DrawingObject& object, nlohmann::json& content);
  // Reads it back into a new object of the kind; false with a one-line
  // `error` (the file adds the JSON path) when the content is not valid.
  bool (*load)(Host& host, const nlohmann::json& content, DrawingObject& object, std::string& error);
};

// Registers the codec of `kind`; a later registration replaces an earlier one.
void RegisterObjectContentCodec(int16_t kind, ObjectContentCodec codec);
// The codec of `kind`, or null when the kind has no content of its own.
const ObjectContentCodec* FindObjectContentCodec(int16_t kind);

// Errors of codecs may start with a JSON pointer below their value
// ("/runs/1/style: no such style"): the file puts the value's path before it.

struct DocumentSectionCodec {
  // Writes the document's section; leaves it null when there is nothing to
  // keep. False with a one-line `error` when the document cannot be written.
  bool (*save)(Host& host, const Document& document, nlohmann::json& section, std::string& error);
  // Reads the section into the new document before its pages are built.
  bool (*load)(Host& host, const nlohmann::json& section, Document& document, std::string& error);
  // An object carried on its own (a picture's body) takes along what of the
  // section it names; null members: the section carries nothing.
  // `saveUsed` leaves `section` null when the object names nothing of it.
  void (*saveUsed)(Host& host, const Document& document, const DrawingObject& object,
                   nlohmann::json& section) = nullptr;
  // Reads such a part into an open document and renumbers what the
  // object's JSON names to what the document now holds; adds nothing when
  // it fails. `mark` tells `unmerge` what to take out again when the object
  // itself then cannot be made.
  bool (*merge)(Host& host, const nlohmann::json& section, Document& document, nlohmann::json& object,
                std::vector<size_t>& mark, std::string& error) = nullptr;
  void (*unmerge)(Host& host, Document& document, const std::vector<size_t>& mark) = nullptr;
};

// Registers the section under its member name in the file.
void RegisterDocumentSection(const std::string& name, DocumentSectionCodec codec);
const std::vector<std::pair<std::string, DocumentSectionCodec>>& DocumentSections();

}  // namespace lm::host
