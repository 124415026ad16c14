// The document file's "text" section: a document's defaults for new text
// (written only where they differ from a new document's) and its character
// and paragraph style sheets.
//
//   "text": {
//     "defaults": {"style": {...}, "format": {...}, "ruler": {...}, "textBoxInk": {colour}},
//     "characterStyles": [{"id": 1, "name": "Emphasis", "basedOn": 0, "setsFill": true, "style": {...}}, ...],
//     "paragraphStyles": [{"id": 2, "name": "Body", "format": {..., "rulerIndex": 1}, "ruler": {...}}, ...]
//   }
#include <cstring>
#include <map>
#include <set>

#include "host/document_file_codecs.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "text_json.h"

namespace lm::host {
namespace {

using nlohmann::json;
using textjson::Fail;

struct FlagName {
  const char* name;
  uint32_t bit;
};
constexpr FlagName kEntryFlags[] = {
    {"hidden", kStyleHidden}, {"setsFill", kStyleSetsFill}, {"setsFrame", kStyleSetsFrame}};

template <typename Entry>
void EntryJson(json& out, const StyleSheetEntry<Entry>& sheetEntry) {
  const Entry& entry = sheetEntry.entry;
  out["id"] = sheetEntry.id;
  out["name"] = HostCharsToUtf8(std::string(entry.name, strnlen(entry.name, sizeof entry.name)));
  if (entry.basedOn != 0) out["basedOn"] = entry.basedOn;
  uint32_t flags = entry.flags;
  for (const FlagName& flag : kEntryFlags) {
    if (flags & flag.bit) out[flag.name] = true;
    flags &= ~flag.bit;
  }
  if (flags != 0) out["otherFlags"] = flags;
}

json FormatWithRulerIndex(const ParagraphFormat& format) {
  json out = textjson::FormatJson(format);
  if (format.rulerIndex != 0) out["rulerIndex"] = format.rulerIndex;
  return out;
}

// The entries `keep` takes, in the sheet's order.
template <typename Keep>
json CharacterStylesJson(Host& host, const DocumentText& text, Keep keep) {
  json list = json::array();
  for (const auto& style : text.characterStyles.entries) {
    if (!keep(style->id)) continue;
    json entry;
    EntryJson(entry, *style);
    // An entry names inks only where its flags say it sets them.
    TextStyle body = style->entry.style;
    if (!(style->entry.flags & kStyleSetsFill)) body.ink = 0;
    if (!(style->entry.flags & kStyleSetsFrame)) body.frameInk = body.frameStroke = 0;
    entry["style"] = textjson::StyleJson(host, body);
    list.push_back(std::move(entry));
  }
  return list;
}

template <typename Keep>
json ParagraphStylesJson(const DocumentText& text, Keep keep) {
  json list = json::array();
  for (const auto& style : text.paragraphStyles.entries) {
    if (!keep(style->id)) continue;
    json entry;
    EntryJson(entry, *style);
    entry["format"] = FormatWithRulerIndex(style->entry.format);
    // The data block is the style's ruler; other bytes stay as bytes.
    const std::optional<RulerBytes> ruler = text::ReadRuler(style->data.data(), style->data.size());
    if (ruler && ruler->size() == style->data.size()) {
      entry["ruler"] = textjson::RulerJson(*ruler);
    } else if (!style->data.empty()) {
      json bytes = json::array();
      for (std::byte b : style->data) bytes.push_back(uint8_t(b));
      entry["data"] = std::move(bytes);
    }
    list.push_back(std::move(entry));
  }
  return list;
}

bool Save(Host& host, const Document& document, json& section, std::string& error) {
  const DocumentText& text = document.text;
  if (const int32_t id = text::FindBasedOnCycle(text.characterStyles)) {
    error = "character style " + std::to_string(id) + " is based on itself through its parents";
    return false;
  }
  if (const int32_t id = text::FindBasedOnCycle(text.paragraphStyles)) {
    error = "paragraph style " + std::to_string(id) + " is based on itself through its parents";
    return false;
  }
  const DocumentText fresh;
  json out = json::object();
  json defaults = json::object();
  if (std::memcmp(&text.defaultStyle, &fresh.defaultStyle, sizeof(TextStyle)) != 0) {
    defaults["style"] = textjson::StyleJson(host, text.defaultStyle);
  }
  if (std::memcmp(&text.defaultFormat, &fresh.defaultFormat, sizeof(ParagraphFormat)) != 0) {
    defaults["format"] = FormatWithRulerIndex(text.defaultFormat);
  }
  if (text.defaultRuler != fresh.defaultRuler) defaults["ruler"] = textjson::RulerJson(text.defaultRuler);
  if (json ink = textjson::InkJson(host, text.textBoxInk); !ink.is_null()) defaults["textBoxInk"] = ink;
  if (json frame = textjson::StrokeJson(host, text.textBoxFrame); !frame.is_null()) defaults["textBoxFrame"] = frame;
  if (json ink = textjson::InkJson(host, text.textBoxFrameInk); !ink.is_null()) defaults["textBoxFrameInk"] = ink;
  if (!defaults.empty()) out["defaults"] = std::move(defaults);
  const auto all = [](int32_t) { return true; };
  if (!text.characterStyles.entries.empty()) out["characterStyles"] = CharacterStylesJson(host, text, all);
  if (!text.paragraphStyles.entries.empty()) out["paragraphStyles"] = ParagraphStylesJson(text, all);
  section = out.empty() ? json() : std::move(out);
  return true;
}

template <typename Entry>
bool ReadEntry(const json& value, StyleSheetEntry<Entry>& entry, std::string& error, const std::string& where) {
  if (!value.contains("id")) return Fail(error, where + "/id", "missing");
  if (!textjson::ReadInt(value, "id", entry.id, error, where) ||
      !textjson::ReadInt(value, "basedOn", entry.entry.basedOn, error, where) ||
      !textjson::ReadInt(value, "otherFlags", entry.entry.flags, error, where)) {
    return false;
  }
  if (entry.id <= 0) return Fail(error, where + "/id", "ids count from 1");
  for (const FlagName& flag : kEntryFlags) {
    if (!value.contains(flag.name)) continue;
    if (!value[flag.name].is_boolean()) return Fail(error, where + "/" + flag.name, "not true or false");
    if (value[flag.name].get<bool>()) entry.entry.flags |= flag.bit;
  }
  std::string name;
  if (value.contains("name")) {
    if (!value["name"].is_string() || !HostCharsFromUtf8(value["name"].get<std::string>(), name)) {
      return Fail(error, where + "/name", "not a name the host's text can hold");
    }
    if (name.size() >= kStyleNameSize || name.find('\0') != std::string::npos) {
      return Fail(error, where + "/name", "longer than 31 characters");
    }
  }
  std::memcpy(entry.entry.name, name.data(), name.size());
  return true;
}

// The entries of one kind; ids unique, based-on ids naming an entry, no cycles.
template <typename Entry, typename ReadBody>
bool ReadSheet(const json& section, const char* key, const char* kind, StyleSheet<Entry>& sheet, std::string& error,
               ReadBody readBody) {
  if (!section.contains(key)) return true;
  const json& list = section[key];
  const std::string path = std::string("/") + key;
  if (!list.is_array()) return Fail(error, path, "not a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = path + "/" + std::to_string(i);
    auto entry = std::make_unique<StyleSheetEntry<Entry>>();
    if (!list[i].is_object()) return Fail(error, where, "not a style");
    if (!ReadEntry(list[i], *entry, error, where) || !readBody(list[i], *entry, where)) return false;
    if (sheet.Find(entry->id) != nullptr) return Fail(error, where + "/id", "another style has this id");
    sheet.nextId = std::max(sheet.nextId, entry->id == INT32_MAX ? INT32_MAX : entry->id + 1);
    sheet.entries.push_back(std::move(entry));
  }
  for (size_t i = 0; i < sheet.entries.size(); ++i) {
    const int32_t basedOn = sheet.entries[i]->entry.basedOn;
    if (basedOn != 0 && sheet.Find(basedOn) == nullptr) {
      return Fail(error, path + "/" + std::to_string(i) + "/basedOn",
                  std::string("no ") + kind + " style has id " + std::to_string(basedOn));
    }
  }
  if (const int32_t cycle = text::FindBasedOnCycle(sheet)) {
    for (size_t i = 0; i < sheet.entries.size(); ++i) {
      if (sheet.entries[i]->id == cycle) {
        return Fail(error, path + "/" + std::to_string(i) + "/basedOn",
                    "the styles are based on each other in a cycle");
      }
    }
  }
  return true;
}

// A character style's body: its style, with inks only where it sets them.
bool ReadCharacterBody(Host& host, Document& document, const json& value, CharacterStyle& entry, textjson::Made& made,
                       std::string& error, const std::string& where) {
  if (!textjson::Members(value, {"id", "name", "basedOn", "hidden", "setsFill", "setsFrame", "otherFlags", "style"},
                         error, where)) {
    return false;
  }
  if (!value.contains("style")) return Fail(error, where + "/style", "missing");
  const json& style = value["style"];
  if (!textjson::ReadStyle(host, document, style, entry.entry.style, made, error, where + "/style")) return false;
  if (style.contains("ink") && !(entry.entry.flags & kStyleSetsFill)) {
    return Fail(error, where + "/style/ink", "only a style that sets its fill (setsFill) has an ink");
  }
  if ((style.contains("frameInk") || style.contains("frameStroke")) && !(entry.entry.flags & kStyleSetsFrame)) {
    return Fail(error, where + "/style", "only a style that sets its frame (setsFrame) has a frame ink and stroke");
  }
  return true;
}

// A format with its ruler index as it is (a style's or a default's).
bool ReadFormatWithRulerIndex(const json& value, ParagraphFormat& format, std::string& error,
                              const std::string& where) {
  return textjson::ReadFormat(value, format, {"rulerIndex"}, error, where) &&
         textjson::ReadInt(value, "rulerIndex", format.rulerIndex, error, where);
}

// A paragraph style's body: its format and its data block, a ruler or bytes.
bool ReadParagraphBody(const json& value, ParagraphStyle& entry, std::string& error, const std::string& where) {
  if (!textjson::Members(
          value, {"id", "name", "basedOn", "hidden", "setsFill", "setsFrame", "otherFlags", "format", "ruler", "data"},
          error, where)) {
    return false;
  }
  if (!value.contains("format")) return Fail(error, where + "/format", "missing");
  if (!ReadFormatWithRulerIndex(value["format"], entry.entry.format, error, where + "/format")) return false;
  if (value.contains("ruler")) return textjson::ReadRuler(value["ruler"], entry.data, error, where + "/ruler");
  if (!value.contains("data")) return true;
  const json& bytes = value["data"];
  if (!bytes.is_array()) return Fail(error, where + "/data", "not a list of bytes");
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!bytes[i].is_number_unsigned() || bytes[i].get<uint64_t>() > 255) {
      return Fail(error, where + "/data/" + std::to_string(i), "not a byte");
    }
    entry.data.push_back(std::byte(bytes[i].get<uint64_t>()));
  }
  return true;
}

// Both style sheets of a section into `text`; the inks they name made in the document.
bool ReadSheets(Host& host, const json& section, Document& document, DocumentText& text, textjson::Made& made,
                std::string& error) {
  return ReadSheet(section, "characterStyles", "character", text.characterStyles, error,
                   [&](const json& value, CharacterStyle& entry, const std::string& where) {
                     return ReadCharacterBody(host, document, value, entry, made, error, where);
                   }) &&
         ReadSheet(section, "paragraphStyles", "paragraph", text.paragraphStyles, error,
                   [&](const json& value, ParagraphStyle& entry, const std::string& where) {
                     return ReadParagraphBody(value, entry, error, where);
                   });
}

bool LoadSection(Host& host, const json& section, Document& document, textjson::Made& made, std::string& error) {
  if (!section.is_object()) return Fail(error, "", "not an object");
  if (!textjson::Members(section, {"defaults", "characterStyles", "paragraphStyles"}, error, "")) return false;
  DocumentText text;
  if (!ReadSheets(host, section, document, text, made, error)) return false;
  if (section.contains("defaults")) {
    const json& defaults = section["defaults"];
    if (!defaults.is_object()) return Fail(error, "/defaults", "not an object");
    if (!textjson::Members(defaults, {"style", "format", "ruler", "textBoxInk", "textBoxFrame", "textBoxFrameInk"},
                           error, "/defaults")) {
      return false;
    }
    if (defaults.contains("style") &&
        !textjson::ReadStyle(host, document, defaults["style"], text.defaultStyle, made, error, "/defaults/style")) {
      return false;
    }
    if (defaults.contains("format") &&
        !ReadFormatWithRulerIndex(defaults["format"], text.defaultFormat, error, "/defaults/format")) {
      return false;
    }
    if (defaults.contains("ruler") &&
        !textjson::ReadRuler(defaults["ruler"], text.defaultRuler, error, "/defaults/ruler")) {
      return false;
    }
    if (defaults.contains("textBoxInk") && !textjson::ReadInk(host, document, defaults["textBoxInk"], text.textBoxInk,
                                                              made, error, "/defaults/textBoxInk")) {
      return false;
    }
    if (defaults.contains("textBoxFrame") &&
        !textjson::ReadStroke(host, document, defaults["textBoxFrame"], text.textBoxFrame, made, error,
                              "/defaults/textBoxFrame")) {
      return false;
    }
    if (defaults.contains("textBoxFrameInk") &&
        !textjson::ReadInk(host, document, defaults["textBoxFrameInk"], text.textBoxFrameInk, made, error,
                           "/defaults/textBoxFrameInk")) {
      return false;
    }
  }
  // What the defaults and the entries name, they hold.
  text::HoldDefaultInks(text);
  for (const auto& entry : text.characterStyles.entries) text::HoldEntryInks(entry->entry, 1);
  for (const auto& entry : document.text.characterStyles.entries) text::HoldEntryInks(entry->entry, -1);
  document.text = std::move(text);
  return true;
}

bool Load(Host& host, const json& section, Document& document, std::string& error) {
  textjson::Made made;
  const bool ok = LoadSection(host, section, document, made, error);
  made.Release(host);
  return ok;
}

// --- the styles a carried object's text names

struct UsedStyles {
  std::set<int32_t> characters, paragraphs;
};

void CollectUsed(Documents& documents, const DrawingObject& object, UsedStyles& used, int depth) {
  if (depth > 64) return;
  if (object.kind() == kObjectText) {
    for (const TextStyle& style : object.extras().text.styles) {
      if (style.useCount > 0 && style.charStyleId != 0) used.characters.insert(style.charStyleId);
    }
    for (const ParagraphFormat& format : object.extras().text.paragraphs) {
      if (format.inUse != 0 && format.styleId != 0) used.paragraphs.insert(format.styleId);
    }
  }
  for (ObjectRef member : object.members) {
    if (const DrawingObject* found = documents.FindObject(member)) CollectUsed(documents, *found, used, depth + 1);
  }
}

// The styles the ids name and the styles they are based on.
template <typename Entry>
void AddParents(const StyleSheet<Entry>& sheet, std::set<int32_t>& ids) {
  for (const int32_t id : std::vector<int32_t>(ids.begin(), ids.end())) {
    const StyleSheetEntry<Entry>* entry = sheet.Find(id);
    for (size_t steps = 0; entry != nullptr && entry->entry.basedOn != 0 && steps <= sheet.entries.size(); ++steps) {
      ids.insert(entry->entry.basedOn);
      entry = sheet.Find(entry->entry.basedOn);
    }
  }
}

void SaveUsed(Host& host, const Document& document, const DrawingObject& object, json& section) {
  UsedStyles used;
  CollectUsed(host.documents(), object, used, 0);
  const DocumentText& text = document.text;
  AddParents(text.characterStyles, used.characters);
  AddParents(text.paragraphStyles, used.paragraphs);
  json out = json::object();
  if (!used.characters.empty()) {
    out["characterStyles"] = CharacterStylesJson(host, text, [&](int32_t id) { return used.characters.count(id) > 0; });
  }
  if (!used.paragraphs.empty()) {
    out["paragraphStyles"] = ParagraphStylesJson(text, [&](int32_t id) { return used.paragraphs.count(id) > 0; });
  }
  section = out.empty() ? json() : std::move(out);
}

// A carried entry joins the document as the entry of the same name it
// already has (that one is kept as it is), or as a new entry based on what
// its parent became; parents first, so each chain stays whole.
template <typename Entry>
int32_t Join(StyleSheet<Entry>& target, const StyleSheet<Entry>& carried, int32_t id, std::map<int32_t, int32_t>& ids,
             size_t depth) {
  if (const auto known = ids.find(id); known != ids.end()) return known->second;
  const StyleSheetEntry<Entry>* entry = carried.Find(id);
  if (entry == nullptr || depth > carried.entries.size()) return 0;
  for (const auto& own : target.entries) {
    if (!(own->entry.flags & kStyleHidden) && !(entry->entry.flags & kStyleHidden) &&
        std::strncmp(own->entry.name, entry->entry.name, kStyleNameSize) == 0) {
      return ids[id] = own->id;
    }
  }
  const int32_t parent = entry->entry.basedOn != 0 ? Join(target, carried, entry->entry.basedOn, ids, depth + 1) : 0;
  if (entry->entry.basedOn != 0 && parent == 0) return 0;
  if (target.nextId <= 0 || target.nextId == INT32_MAX) return 0;
  auto made = std::make_unique<StyleSheetEntry<Entry>>(*entry);
  made->id = target.nextId++;
  made->entry.basedOn = parent;
  made->dataLocks = 0;
  if constexpr (std::is_same_v<Entry, CharacterStyleEntry>) text::HoldEntryInks(made->entry, 1);
  target.entries.push_back(std::move(made));
  return ids[id] = target.entries.back()->id;
}

// Each style id of the object's text (and its members'): `visit` (the id's
// JSON value, true for a character style).
template <typename Visit>
void VisitStyleIds(json& object, Visit visit, int depth) {
  if (!object.is_object() || depth > 64) return;
  const auto each = [&](json& content, const char* list, const char* key, bool character) {
    if (!content.contains(list) || !content[list].is_array()) return;
    for (json& item : content[list]) {
      if (item.is_object() && item.contains(key) && item[key].is_number_integer()) visit(item[key], character);
    }
  };
  if (object.value("kind", json()) == int(kObjectText) && object.contains("content") && object["content"].is_object()) {
    each(object["content"], "styles", "charStyle", true);
    each(object["content"], "formats", "styleId", false);
  }
  if (object.contains("members") && object["members"].is_array()) {
    for (json& member : object["members"]) VisitStyleIds(member, visit, depth + 1);
  }
}

template <typename Entry>
void DropAfter(StyleSheet<Entry>& sheet, size_t count) {
  while (sheet.entries.size() > count) {
    if constexpr (std::is_same_v<Entry, CharacterStyleEntry>) text::HoldEntryInks(sheet.entries.back()->entry, -1);
    sheet.entries.pop_back();
  }
}

bool Merge(Host& host, const json& section, Document& document, json& object, std::vector<size_t>& mark,
           std::string& error) {
  if (!section.is_object()) return Fail(error, "", "not an object");
  if (!textjson::Members(section, {"characterStyles", "paragraphStyles"}, error, "")) return false;
  textjson::Made made;
  DocumentText carried;
  const bool read = ReadSheets(host, section, document, carried, made, error);
  DocumentText& text = document.text;
  if (read && (text.characterStyles.locks > 0 || text.paragraphStyles.locks > 0)) {
    Fail(error, "", "the document's style sheets are being written");
  }
  if (!read || !error.empty()) {
    made.Release(host);
    return false;
  }
  mark = {text.characterStyles.entries.size(), text.paragraphStyles.entries.size()};
  // The styles the text names join, with what they are based on where
  // they are new; an id the picture does not carry is left for the text's
  // own check to refuse.
  std::map<int32_t, int32_t> characters, paragraphs;
  bool joined = true;
  VisitStyleIds(
      object,
      [&](json& id, bool character) {
        const int32_t carriedId = id.get<int32_t>();
        if (character && carried.characterStyles.Find(carriedId) != nullptr) {
          joined = joined && Join(text.characterStyles, carried.characterStyles, carriedId, characters, 0) != 0;
        } else if (!character && carried.paragraphStyles.Find(carriedId) != nullptr) {
          joined = joined && Join(text.paragraphStyles, carried.paragraphStyles, carriedId, paragraphs, 0) != 0;
        }
      },
      0);
  made.Release(host);
  if (!joined) {
    DropAfter(text.characterStyles, mark[0]);
    DropAfter(text.paragraphStyles, mark[1]);
    return Fail(error, "", "the document has no room for more styles");
  }
  VisitStyleIds(
      object,
      [&](json& id, bool character) {
        const std::map<int32_t, int32_t>& ids = character ? characters : paragraphs;
        if (const auto found = ids.find(id.get<int32_t>()); found != ids.end()) id = found->second;
      },
      0);
  return true;
}

void Unmerge(Host&, Document& document, const std::vector<size_t>& mark) {
  if (mark.size() != 2) return;
  DropAfter(document.text.characterStyles, mark[0]);
  DropAfter(document.text.paragraphStyles, mark[1]);
}

}  // namespace

void RegisterDocumentTextCodec() {
  DocumentSectionCodec codec{&Save, &Load};
  codec.saveUsed = &SaveUsed;
  codec.merge = &Merge;
  codec.unmerge = &Unmerge;
  RegisterDocumentSection("text", codec);
}

}  // namespace lm::host
