// The document file's "objectStyles" section: the style list's block
// (object_style_list.h) in base64, with each style's inks and stroke stored
// as their places in the file's ink and stroke tables from 1 (0 none), since
// the host's references do not outlive the session.
//
//   "objectStyles": "AgAAAAtIZWFkaW5nIGJveA..."
//
// A damaged section drops the list, with one line on the log, and the rest
// of the document opens as it was written.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "document_ops.h"
#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/document_file_tables.h"
#include "host/documents.h"
#include "host/host.h"
#include "object_style_list.h"

namespace lm::host {
namespace {

using nlohmann::json;

uint32_t PlaceOf(int32_t index) { return index >= 0 ? uint32_t(index) + 1 : 0; }

bool SaveObjectStyles(Host& host, const Document& document, json& section, std::string& error) {
  if (document.objectStyles.empty()) return true;
  DocumentFileTables* tables = host.documents().fileTables();
  if (tables == nullptr) {
    error = "no ink table to store the object styles' inks in";
    return false;
  }
  std::vector<ObjectStyleRecord> stored = document.objectStyles;
  for (ObjectStyleRecord& style : stored) {
    style.penInk = style.penInk != 0 ? PlaceOf(tables->InkIndex(InkRef(style.penInk))) : 0;
    style.fillInk = style.fillInk != 0 ? PlaceOf(tables->InkIndex(InkRef(style.fillInk))) : 0;
    style.stroke = style.stroke != 0 ? PlaceOf(tables->StrokeIndex(StrokeRef(style.stroke))) : 0;
  }
  const std::string block = EncodeObjectStyles(stored);
  section = docfile::EncodeBase64(block.data(), block.size());
  return true;
}

// The styles of the section with the file's references, or nothing with
// the reason in `why`.
std::optional<std::vector<ObjectStyleRecord>> ReadObjectStyles(Host& host, const json& section, std::string& why) {
  if (!section.is_string()) {
    why = "not a text of base64";
    return std::nullopt;
  }
  const auto bytes = docfile::DecodeBase64(section.get_ref<const std::string&>());
  if (!bytes) {
    why = "not base64";
    return std::nullopt;
  }
  auto styles = DecodeObjectStyles(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
  if (!styles) return std::nullopt;
  const DocumentFileTables* tables = host.documents().fileTables();
  for (size_t i = 0; i < styles->size(); ++i) {
    ObjectStyleRecord& style = (*styles)[i];
    const std::string at = "style " + std::to_string(i + 1);
    for (uint32_t* ink : {&style.penInk, &style.fillInk}) {
      if (*ink == 0) continue;
      const InkRef ref = tables != nullptr && *ink <= INT32_MAX ? tables->InkAt(int32_t(*ink - 1)) : kNoInk;
      if (ref == kNoInk) {
        why = at + ": ink " + std::to_string(*ink) + " is not in the file's inks";
        return std::nullopt;
      }
      *ink = uint32_t(ref);
    }
    if (style.stroke != 0) {
      const StrokeRef ref =
          tables != nullptr && style.stroke <= INT32_MAX ? tables->StrokeAt(int32_t(style.stroke - 1)) : kNoStroke;
      if (ref == kNoStroke) {
        why = at + ": stroke " + std::to_string(style.stroke) + " is not in the file's strokes";
        return std::nullopt;
      }
      style.stroke = uint32_t(ref);
    }
  }
  return styles;
}

bool LoadObjectStyles(Host& host, const json& section, Document& document, std::string& /*error*/) {
  std::string why;
  auto styles = ReadObjectStyles(host, section, why);
  if (!styles) {
    std::fprintf(stderr, "lumaro: the document's object styles were dropped: %s\n", why.c_str());
    return true;
  }
  Documents& docs = host.documents();
  for (const ObjectStyleRecord& style : *styles) {
    if (style.penInk != 0) docs.RefInk(InkRef(style.penInk));
    if (style.fillInk != 0) docs.RefInk(InkRef(style.fillInk));
    if (style.stroke != 0) docs.RefStroke(StrokeRef(style.stroke));
  }
  document.objectStyles = std::move(*styles);
  return true;
}

}  // namespace

void InstallObjectStyleSection() {
  RegisterDocumentSection("objectStyles", DocumentSectionCodec{&SaveObjectStyles, &LoadObjectStyles});
}

}  // namespace lm::host
