// The host's document file: a readable JSON form of one document.
//
//   {
//     "format": "lumaro-document", "version": 1,
//     "document": {"kind": "illustration", "layout": "sheets", "units": "points",
//                  "pageSize": [612, 792], "facingPages": 0, "margins": [t, l, b, r],
//                  "color": {colour}, "currentPage": 0, ...},
//     "inks":    [ {"type": "solid", "name": "Red", "color": {colour}},
//                  {"type": "htch", "name": "", "data": "<base64>"}, ... ],
//     "strokes": [ {"width": 1, "cap": "round", "join": "miter", "miterLimit": 4,
//                   "type": 1, "dash": 0}, ... ],
//     "pages": [ {"name": "", "rect": [t, l, b, r], "layers": [
//                 {"name": "Layer 1", "visible": true, ..., "objects": [ object, ... ]} ]} ],
//     "macros": [ {macro}, ... ],
//     "blocks": "<base64 of the document blocks>",
//     "text": {"defaults": {...}, "characterStyles": [...], "paragraphStyles": [...]}
//   }
//
// A colour is {"model": "rgb ", "components": [c0, c1, c2, c3], "tint": 65535}
// with "flags" and "library" (base64) when they are not zero. Rectangles are
// [top, left, bottom, right] and points [h, v], in points (16.16 values
// written exactly). An object has "kind" (the number), "bounds", "frame",
// "flags" (names), "fill"/"pen" (indexes into "inks"), "stroke" (an index into
// "strokes"), and as it has them "points", "cornerRadii", "arc" {"start",
// "sweep" in degrees}, "fields", "name", "owner", "transform", "fillMatrix",
// "penMatrix" (9 numbers), "id"/"link", "record" and "tagged" data (base64),
// "members" (groups and composites), "plugin" (the owner's stored form,
// base64), "content" (the kind's codec, host/document_file_codecs.h) and
// "attributes" {"level", "option"}.
// "text" is the text theme's section: the defaults for new text and the style
// sheets (host/document_file_codecs.h).
//
// The paint records beside the inks (the dash table, strokes' kinds, dashes
// and arrowheads, drawing scales, fill placements, the current fill and pen,
// and "byteOrder" for the data of inks that modules own) are described in
// document_file_paint.h.
//
// A page may add "link" (its master link), "transition" and "frameDuration";
// a layer on several pages is written whole on the first ("id") and as
// {"layer": id, "visible", "printable", "grayed"} on the others; a layer's
// password is kept as "passwordHash", a crypt string (the reader still takes
// an older file's clear "password" and hashes it at once). The macros are the
// document's macro set. These parts are described in document_file_layout.h.
//
// Loading checks the whole file before it makes anything and reports the
// first problem with its JSON path; a document is made current only when
// everything was read. A file is at most 1 GiB, nests at most 3,000 levels
// and gives each member of an object once; what is not a regular file (a
// FIFO, a folder, a device) is refused without being read. Saving replaces
// the file only once it is complete. The version a file carries, and how
// older ones are read: host/document_file_format.h.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;

class DocumentFileError : public std::runtime_error {
 public:
  // `where` is a JSON pointer ("/pages/1/layers/0/objects/3/kind"), or empty
  // when the problem is the file as a whole.
  DocumentFileError(std::string where, std::string problem)
      : std::runtime_error(Message(where, problem)), where_(std::move(where)), problem_(std::move(problem)) {}
  const std::string& where() const { return where_; }
  const std::string& problem() const { return problem_; }

  // The message: the path and the problem. A path hundreds of steps deep is
  // shown by its two ends and the number of steps between them.
  static std::string Message(const std::string& where, const std::string& problem);

 private:
  std::string where_;
  std::string problem_;
};

// A file of the host's own document form, by its extension (".json", ".lmv").
bool IsHostDocumentFile(const std::filesystem::path& path);

// Reads a document file into a new document and makes it current. Throws
// DocumentFileError; the documents and the current one are then as before.
DocumentRef LoadDocumentFile(Host& host, const std::filesystem::path& path);
DocumentRef LoadDocumentText(Host& host, const std::string& text);

// Writes the document to `path` through a temporary file beside it that
// replaces the file only when all is written; throws DocumentFileError and
// leaves an existing file as it was.
void SaveDocumentFile(Host& host, DocumentRef document, const std::filesystem::path& path);
std::string SaveDocumentText(Host& host, DocumentRef document);
// One object (its members included) in the same form: {"format", "version",
// "object", "inks", "strokes"}, the inks and strokes it uses numbered from 0.
std::string FlattenObjectText(Host& host, ObjectRef object);
// The object of such a text made again in the current document, not placed;
// throws DocumentFileError for a text that is not one.
ObjectRef UnflattenObjectText(Host& host, const std::string& text);

}  // namespace lm::host
