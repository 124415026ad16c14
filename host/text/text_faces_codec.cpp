// The document file's "faces" section: the font programs a document brought
// (an imported PDF's embedded fonts), kept with the document so that its
// text is drawn with them again when the file is opened.
//
//   "faces": [{"family": "Nimbus Roman CMR10", "standIn": "Nimbus Roman", "bold": false, "italic": false,
//              "program": "base64", "glyphs": [[character, glyph], ...], "advances": [[glyph, ems], ...]}]
//
// Text runs name a face by its family. Only the faces some text of the
// document names are written, each once. A face that cannot be drawn again
// (FreeType cannot read its program, or another face of the run holds its
// family) leaves its text to its stand-in, with a warning, rather than the
// document being refused.
#include <cstdio>
#include <set>

#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "platform/fonts.h"
#include "text_json.h"

namespace lm::host {
// Named, so that its helpers stay apart from the other codecs' when the
// theme's sources are compiled as one.
namespace {
namespace faces_file {

using nlohmann::json;
using textjson::Fail;

void AddFont(const Fonts& fonts, int16_t number, std::set<int16_t>& faces) {
  const FontEntry* entry = fonts.Find(number);
  if (entry != nullptr && entry->documentFace) faces.insert(number);
}

// The document faces the text of `object` and its members names.
void CollectFaces(Host& host, const DrawingObject& object, std::set<int16_t>& faces) {
  if (object.kind() == kObjectText) {
    const TextContent& text = object.extras().text;
    for (const TextRun& run : text.runs) {
      if (run.style >= 0 && size_t(run.style) < text.styles.size())
        AddFont(host.fonts(), text.styles[size_t(run.style)].font, faces);
    }
  }
  for (ObjectRef member : object.members) {
    if (const DrawingObject* found = host.documents().FindObject(member)) CollectFaces(host, *found, faces);
  }
}

json FaceJson(const platform::DocumentFace& face) {
  json glyphs = json::array();
  for (const auto& [character, glyph] : face.glyphs) glyphs.push_back({character, glyph});
  json advances = json::array();
  for (const auto& [glyph, ems] : face.advances) advances.push_back({glyph, ems});
  return {{"family", face.family},
          {"standIn", face.standIn},
          {"bold", face.bold},
          {"italic", face.italic},
          {"program", docfile::EncodeBase64(face.program.data(), face.program.size())},
          {"glyphs", std::move(glyphs)},
          {"advances", std::move(advances)}};
}

json FacesJson(const Fonts& fonts, const std::set<int16_t>& numbers) {
  json list = json::array();
  for (int16_t number : numbers) {
    if (const platform::DocumentFace* face = platform::RegisteredDocumentFace(fonts.Find(number)->name))
      list.push_back(FaceJson(*face));
  }
  return list.empty() ? json() : list;
}

bool Save(Host& host, const Document& document, json& section, std::string&) {
  std::set<int16_t> faces;
  host.documents().ForEachLayerObject(document, [&](ObjectRef ref) {
    if (const DrawingObject* object = host.documents().FindObject(ref)) CollectFaces(host, *object, faces);
  });
  // The text section's defaults and character styles name fonts too.
  AddFont(host.fonts(), document.text.defaultStyle.font, faces);
  for (const auto& style : document.text.characterStyles.entries) AddFont(host.fonts(), style->entry.style.font, faces);
  section = FacesJson(host.fonts(), faces);
  return true;
}

void SaveUsed(Host& host, const Document&, const DrawingObject& object, json& section) {
  std::set<int16_t> faces;
  CollectFaces(host, object, faces);
  section = FacesJson(host.fonts(), faces);
}

bool ReadText(const json& value, const char* key, std::string& out, std::string& error, const std::string& where) {
  const auto found = value.find(key);
  if (found == value.end()) return Fail(error, where + "/" + key, "missing");
  if (!found->is_string() || found->get<std::string>().empty()) return Fail(error, where + "/" + key, "not a name");
  out = found->get<std::string>();
  return true;
}

bool ReadFlag(const json& value, const char* key, bool& out, std::string& error, const std::string& where) {
  const auto found = value.find(key);
  if (found == value.end()) return true;
  if (!found->is_boolean()) return Fail(error, where + "/" + key, "not true or false");
  out = found->get<bool>();
  return true;
}

// A list of [key, value] pairs, each key once and in rising order.
template <typename Value>
bool ReadPairs(const json& value, const char* key, std::map<uint32_t, Value>& out, std::string& error,
               const std::string& where) {
  const auto found = value.find(key);
  if (found == value.end()) return Fail(error, where + "/" + key, "missing");
  if (!found->is_array()) return Fail(error, where + "/" + key, "not a list");
  for (size_t i = 0; i < found->size(); ++i) {
    const json& pair = (*found)[i];
    const std::string at = where + "/" + key + "/" + std::to_string(i);
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_unsigned() || pair[0].get<uint64_t>() > UINT32_MAX)
      return Fail(error, at, "not a pair of a number from 0 and its value");
    const auto first = uint32_t(pair[0].get<uint64_t>());
    if (!out.empty() && first <= out.rbegin()->first) return Fail(error, at, "not after the pair before it");
    if constexpr (std::is_same_v<Value, double>) {
      if (!pair[1].is_number() || !(pair[1].get<double>() >= 0 && pair[1].get<double>() <= 64))
        return Fail(error, at + "/1", "not a width of 0 to 64 ems");
      out.emplace(first, pair[1].get<double>());
    } else {
      if (!pair[1].is_number_unsigned() || pair[1].get<uint64_t>() > UINT32_MAX)
        return Fail(error, at + "/1", "not a glyph number");
      out.emplace(first, uint32_t(pair[1].get<uint64_t>()));
    }
  }
  return true;
}

bool ReadFace(const json& value, platform::DocumentFace& face, std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not an object");
  if (!textjson::Members(value, {"family", "standIn", "bold", "italic", "program", "glyphs", "advances"}, error, where))
    return false;
  if (!ReadText(value, "family", face.family, error, where) ||
      !ReadText(value, "standIn", face.standIn, error, where) || !ReadFlag(value, "bold", face.bold, error, where) ||
      !ReadFlag(value, "italic", face.italic, error, where))
    return false;
  const auto program = value.find("program");
  if (program == value.end()) return Fail(error, where + "/program", "missing");
  const std::optional<std::vector<std::byte>> bytes =
      program->is_string() ? docfile::DecodeBase64(program->get<std::string>()) : std::nullopt;
  if (!bytes || bytes->empty()) return Fail(error, where + "/program", "not a font program in base64");
  const auto* first = reinterpret_cast<const uint8_t*>(bytes->data());
  face.program.assign(first, first + bytes->size());
  return ReadPairs(value, "glyphs", face.glyphs, error, where) &&
         ReadPairs(value, "advances", face.advances, error, where);
}

bool SameFace(const platform::DocumentFace& a, const platform::DocumentFace& b) {
  return a.standIn == b.standIn && a.bold == b.bold && a.italic == b.italic && a.program == b.program &&
         a.glyphs == b.glyphs && a.advances == b.advances;
}

// Registers the face, or leaves its text to its stand-in; the font list
// then holds the family its runs name.
void Register(Host& host, platform::DocumentFace face, Document& document) {
  const std::string family = face.family;
  const platform::DocumentFace* held = platform::RegisteredDocumentFace(family);
  const bool drawn = held != nullptr ? SameFace(*held, face) : platform::AddDocumentFace(face).has_value();
  if (!drawn) {
    std::fprintf(stderr, "lumaro: the document's face \"%s\" %s; its text is drawn in \"%s\"\n", family.c_str(),
                 held != nullptr ? "has the family of another face" : "cannot be read", face.standIn.c_str());
    document.text.faceStandIns[family] = face.standIn;
    return;
  }
  if (host.fonts().FindByName(family) != nullptr) return;
  host.fonts().Add(family);
  host.tools().SendToAll(TM_FONT_LIST_CHANGED, nullptr);
}

bool ReadFaces(Host& host, const json& section, Document& document, std::string& error) {
  if (!section.is_array()) return Fail(error, "", "not a list");
  std::vector<platform::DocumentFace> faces(section.size());
  std::set<std::string> families;
  for (size_t i = 0; i < section.size(); ++i) {
    const std::string where = "/" + std::to_string(i);
    if (!ReadFace(section[i], faces[i], error, where)) return false;
    if (!families.insert(faces[i].family).second) return Fail(error, where + "/family", "a face before has it");
  }
  // Nothing is registered from a section that is damaged anywhere.
  for (platform::DocumentFace& face : faces) Register(host, std::move(face), document);
  return true;
}

bool Load(Host& host, const json& section, Document& document, std::string& error) {
  return ReadFaces(host, section, document, error);
}

bool Merge(Host& host, const json& section, Document& document, json&, std::vector<size_t>&, std::string& error) {
  return ReadFaces(host, section, document, error);
}

// A face stays registered for the run once read: nothing to take out.
void Unmerge(Host&, Document&, const std::vector<size_t>&) {}

}  // namespace faces_file
}  // namespace

void RegisterDocumentFacesCodec() {
  DocumentSectionCodec codec{&faces_file::Save, &faces_file::Load};
  codec.saveUsed = &faces_file::SaveUsed;
  codec.merge = &faces_file::Merge;
  codec.unmerge = &faces_file::Unmerge;
  RegisterDocumentSection("faces", codec);
}

}  // namespace lm::host
