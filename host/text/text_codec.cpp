// The document file's content of text objects: characters as UTF-8 (each
// run's in its font's code page, 1252 for double-byte fonts, whose bytes
// files have always kept in that reading), the
// styles, formats and rulers in use (numbered in the order the text first
// uses them, as a load numbers them, so that saving again gives the same
// file), the runs, and one entry per paragraph naming its format.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "host/document_file_codecs.h"
#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "platform/codepage.h"
#include "text_json.h"

namespace lm::host {

// The host's characters are of the Western code page; 0x80-0x9F differ from Latin-1.
namespace {

constexpr std::array<uint16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t CodePointOf(uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

using platform::AppendUtf8;

}  // namespace

std::string HostCharsToUtf8(std::string_view chars) {
  std::string out;
  for (char c : chars) {
    const uint32_t point = CodePointOf(uint8_t(c));
    AppendUtf8(out, point != 0 ? point : uint8_t(c));  // unassigned bytes keep their value
  }
  return out;
}

bool HostCharsFromUtf8(std::string_view text, std::string& chars) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    uint32_t point = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      point = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      point = lead & 0x0F, extra = 2;
    } else {
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (uint8_t(text[i + k]) & 0xC0) != 0x80) return false;
      point = (point << 6) | (uint8_t(text[i + k]) & 0x3F);
    }
    i += extra + 1;
    if (point < 0x100 && !(point >= 0x80 && point < 0xA0 && kHigh[point - 0x80] != 0)) {
      chars += char(point);
      continue;
    }
    auto found = std::find(kHigh.begin(), kHigh.end(), uint16_t(point));
    if (point > 0xFFFF || found == kHigh.end()) return false;
    chars += char(0x80 + (found - kHigh.begin()));
  }
  return true;
}

namespace {

using nlohmann::json;
using textjson::Fail;

// The code page a run's characters are stored in.
platform::UINT StoredCodePage(Host& host, int16_t font) {
  const FontEntry* entry = host.fonts().Find(font);
  return entry != nullptr && !entry->doubleByte ? entry->codePage : 1252;
}

// A run's characters in UTF-8, and in `points` how many characters of the
// file's text each of its bytes starts (a UTF-8 run's character is one
// however many bytes it takes; a stray byte of it is written as U+FFFD).
std::string CharsToUtf8(std::string_view chars, platform::UINT codePage, std::vector<int32_t>& points) {
  if (codePage == platform::CP_UTF8) {
    std::string out;
    for (size_t i = 0; i < chars.size();) {
      int32_t length = 0;
      AppendUtf8(out, platform::Utf8CharAt(chars, i, length));
      points.push_back(1);
      points.insert(points.end(), size_t(length - 1), 0);
      i += size_t(length);
    }
    return out;
  }
  points.insert(points.end(), chars.size(), 1);
  if (codePage == 1252 || chars.empty()) return HostCharsToUtf8(chars);
  std::u16string wide(chars.size(), u'\0');
  const int n =
      platform::MultiByteToWideChar(codePage, 0, chars.data(), int(chars.size()), wide.data(), int(wide.size()));
  std::string out;
  for (int i = 0; i < n; ++i) AppendUtf8(out, wide[size_t(i)]);
  return out;
}

// The code points of UTF-8 text; false for text that is not UTF-8.
bool CodePointsOf(std::string_view text, std::u32string& points) {
  points.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    const size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    if (extra == 3 && (lead & 0xF8) != 0xF0) return false;
    uint32_t point = extra == 0 ? lead : lead & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (uint8_t(text[i + k]) & 0xC0) != 0x80) return false;
      point = (point << 6) | (uint8_t(text[i + k]) & 0x3F);
    }
    if (point > 0x10FFFF) return false;
    points.push_back(point);
    i += extra + 1;
  }
  return true;
}

// Characters as the code page holds them (one byte each, one to four in
// UTF-8), with where each starts in `starts`; false, with nothing added,
// when it lacks one.
bool CharsOfPoints(std::u32string_view points, platform::UINT codePage, std::string& chars,
                   std::vector<int32_t>& starts) {
  if (points.empty()) return true;
  const size_t before = chars.size();
  const size_t startsBefore = starts.size();
  if (codePage == platform::CP_UTF8) {
    for (const char32_t c : points) {
      starts.push_back(int32_t(chars.size()));
      AppendUtf8(chars, c);
    }
    return true;
  }
  for (size_t k = 0; k < points.size(); ++k) starts.push_back(int32_t(before + k));
  const auto fail = [&] {
    chars.resize(before);
    starts.resize(startsBefore);
    return false;
  };
  if (std::any_of(points.begin(), points.end(), [](char32_t c) { return c > 0xFFFF; })) return fail();
  const std::u16string wide(points.begin(), points.end());
  if (codePage == 1252) {
    // Plain ASCII is the same byte in the host's characters; only the
    // others take the way through UTF-8.
    chars.reserve(chars.size() + points.size());
    std::string utf8;
    for (const char16_t c : wide) {
      if (c < 0x80) {
        chars += char(c);
        continue;
      }
      utf8.clear();
      AppendUtf8(utf8, c);
      if (!HostCharsFromUtf8(utf8, chars)) return fail();
    }
    return true;
  }
  std::string bytes(points.size(), '\0');
  platform::BOOL defaulted = 0;
  const int n = platform::WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), bytes.data(),
                                              int(bytes.size()), nullptr, &defaulted);
  if (defaulted != 0 || n != int(points.size())) return fail();
  chars += bytes;
  return true;
}

// Numbers things in the order they are first met.
template <typename T, typename Same>
size_t Number(std::vector<T>& seen, const T& value, Same same) {
  for (size_t i = 0; i < seen.size(); ++i) {
    if (same(seen[i], value)) return i;
  }
  seen.push_back(value);
  return seen.size() - 1;
}

void Save(Host& host, const DrawingObject& object, json& content) {
  const TextContent& text = object.extras().text;
  std::vector<int32_t> number(text.styles.size(), -1);
  json styles = json::array();
  for (const TextRun& run : text.runs) {
    const size_t i = size_t(run.style);
    if (number[i] >= 0) continue;
    number[i] = int32_t(styles.size());
    styles.push_back(textjson::StyleJson(host, text.styles[i]));
  }
  // The file counts characters where the text counts bytes: they differ
  // only where a UTF-8 run holds a character of more bytes than one.
  // Runs of one code page are read together: a style a module set on part
  // of a UTF-8 character (a misspelled word's mark) does not split it.
  std::string utf8;
  std::vector<int32_t> starts;  // of each byte: 1 where a character starts
  const auto codePageOf = [&](size_t r) { return StoredCodePage(host, text.styles[size_t(text.runs[r].style)].font); };
  for (size_t r = 0; r < text.runs.size();) {
    const platform::UINT codePage = codePageOf(r);
    size_t next = r + 1;
    while (next < text.runs.size() && codePageOf(next) == codePage) ++next;
    const size_t first = std::min(size_t(text.runs[r].first), text.chars.size());
    const size_t end =
        next < text.runs.size() ? std::min(size_t(text.runs[next].first), text.chars.size()) : text.chars.size();
    if (end > first) utf8 += CharsToUtf8(std::string_view(text.chars).substr(first, end - first), codePage, starts);
    r = next;
  }
  std::vector<int32_t> pointOf(text.chars.size() + 1, 0);
  for (size_t i = 0; i < starts.size() && i < text.chars.size(); ++i) pointOf[i + 1] = pointOf[i] + starts[i];
  // A place inside a character is that character's.
  const auto point = [&](int32_t byte) {
    const size_t at = size_t(std::clamp<int32_t>(byte, 0, int32_t(text.chars.size())));
    return pointOf[at] - (at < starts.size() && starts[at] == 0 ? 1 : 0);
  };
  json runs = json::array();
  for (const TextRun& run : text.runs) {
    const json entry{{"first", point(run.first)}, {"style", number[size_t(run.style)]}};
    // Of runs that start in one character, the last one's style is the character's.
    if (!runs.empty() && runs.back()["first"] == entry["first"]) {
      runs.back() = entry;
    } else {
      runs.push_back(entry);
    }
  }

  std::vector<ParagraphFormat> formats;
  std::vector<RulerBytes> rulers;
  json paragraphs = json::array();
  for (const text::Span& span : text::ParagraphsOf(text, 0, int32_t(text.chars.size()))) {
    const ParagraphFormat format = text::FormatOf(text, text::FormatIndexAt(text, span.from));
    paragraphs.push_back({{"first", point(span.from)}, {"format", Number(formats, format, text::SameFormat)}});
  }
  json formatList = json::array();
  for (const ParagraphFormat& format : formats) {
    json entry = textjson::FormatJson(format);
    if (format.rulerIndex >= 1 && format.rulerIndex <= text.rulers.size()) {
      entry["ruler"] = Number(rulers, text.rulers[format.rulerIndex - 1], std::equal_to<RulerBytes>());
    }
    formatList.push_back(std::move(entry));
  }
  content =
      json{{"chars", utf8}, {"styles", styles}, {"runs", runs}, {"formats", formatList}, {"paragraphs", paragraphs}};
  if (!rulers.empty()) {
    json list = json::array();
    for (const RulerBytes& ruler : rulers) list.push_back(textjson::RulerJson(ruler));
    content["rulers"] = std::move(list);
  }
  if (!text.ownRuler.empty()) content["ownRuler"] = textjson::RulerJson(text.ownRuler);
  if (text.data.flags != 0) content["flags"] = text.data.flags;
  if (text.data.option != 0) content["option"] = text.data.option;
  if (text.data.state != 0) content["state"] = text.data.state;
  if (json shape = textjson::ShapeJson(text.shapeBlock); !shape.is_null()) content["shape"] = std::move(shape);
  if (!text.lineSpacing.empty()) content["lineSpacing"] = textjson::LineSpacingJson(text.lineSpacing);
  if (json frame = textjson::FrameShapeJson(text.frameInfo); !frame.is_null()) content["frameShape"] = std::move(frame);
}

const json& List(const json& content, const char* key, bool nonEmpty, std::string& error, bool& ok) {
  static const json kEmpty = json::array();
  ok = true;
  if (!content.contains(key)) {
    if (nonEmpty) ok = Fail(error, std::string("/") + key, "missing");
    return kEmpty;
  }
  const json& list = content[key];
  if (!list.is_array() || (nonEmpty && list.empty())) {
    ok = Fail(error, std::string("/") + key, nonEmpty ? "not a list of at least one" : "not a list");
  }
  return list;
}

bool LoadContent(Host& host, const json& content, DrawingObject& object, textjson::Made& made, std::string& error) {
  if (!content.is_object()) return Fail(error, "", "not an object");
  if (!textjson::Members(content,
                         {"chars", "styles", "runs", "formats", "paragraphs", "rulers", "ownRuler", "flags", "option",
                          "state", "shape", "lineSpacing", "frameShape"},
                         error, "")) {
    return false;
  }
  Document* document = host.documents().FindDocument(object.document);
  if (document == nullptr) return Fail(error, "", "the object has no document");
  if (!content.contains("chars") || !content["chars"].is_string()) return Fail(error, "/chars", "not a string");
  std::u32string points;
  if (!CodePointsOf(content["chars"].get_ref<const std::string&>(), points)) {
    return Fail(error, "/chars", "a character the host's text cannot hold");
  }
  const int32_t length = int32_t(points.size());
  std::string chars;
  bool ok = true;

  const json& styleList = List(content, "styles", true, error, ok);
  if (!ok) return false;
  std::vector<TextStyle> styles;
  for (size_t i = 0; i < styleList.size(); ++i) {
    const std::string where = "/styles/" + std::to_string(i);
    TextStyle style;
    if (!textjson::ReadStyle(host, *document, styleList[i], style, made, error, where)) return false;
    if (style.charStyleId != 0 && document->text.characterStyles.Find(style.charStyleId) == nullptr) {
      return Fail(error, where + "/charStyle", "no character style has id " + std::to_string(style.charStyleId));
    }
    styles.push_back(style);
  }

  const json& runs = List(content, "runs", true, error, ok);
  if (!ok) return false;
  std::vector<TextStyle> perChar(static_cast<size_t>(length));
  TextStyle empty{};
  int32_t previous = -1;
  size_t previousStyle = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string where = "/runs/" + std::to_string(r);
    int32_t first = -1;
    int32_t style = -1;
    if (!runs[r].is_object()) return Fail(error, where, "not a run");
    if (!textjson::Members(runs[r], {"first", "style"}, error, where) ||
        !textjson::ReadInt(runs[r], "first", first, error, where) ||
        !textjson::ReadInt(runs[r], "style", style, error, where)) {
      return false;
    }
    if ((r == 0 && first != 0) || (r > 0 && (first <= previous || first >= length))) {
      return Fail(error, where + "/first", "runs start at 0 and grow within the text");
    }
    if (style < 0 || size_t(style) >= styles.size()) return Fail(error, where + "/style", "no such style");
    // Each run's characters once: the run before ends where this one starts.
    if (r > 0) std::fill(perChar.begin() + previous, perChar.begin() + first, styles[previousStyle]);
    if (r == 0) empty = styles[size_t(style)];
    previous = first;
    previousStyle = size_t(style);
  }
  std::fill(perChar.begin() + previous, perChar.end(), styles[previousStyle]);
  // Each run's characters in its font's code page; files of the versions
  // before the fonts of the scripts kept every run in 1252, which is what
  // a run its font's code page cannot hold is read as.
  std::vector<int32_t> starts;  // the byte each character starts at
  for (int32_t at = 0; at < length;) {
    int32_t end = at + 1;
    while (end < length && perChar[size_t(end)].font == perChar[size_t(at)].font) ++end;
    const platform::UINT codePage = StoredCodePage(host, perChar[size_t(at)].font);
    const std::u32string_view run = std::u32string_view(points).substr(size_t(at), size_t(end - at));
    if (!CharsOfPoints(run, codePage, chars, starts) &&
        (codePage == 1252 || !CharsOfPoints(run, 1252, chars, starts))) {
      return Fail(error, "/chars", "a character the host's text cannot hold in its run's font");
    }
    at = end;
  }

  TextContent text;
  text.chars = std::move(chars);
  const json& rulers = List(content, "rulers", false, error, ok);
  if (!ok) return false;
  for (size_t i = 0; i < rulers.size(); ++i) {
    RulerBytes ruler;
    if (!textjson::ReadRuler(rulers[i], ruler, error, "/rulers/" + std::to_string(i))) return false;
    text.rulers.push_back(std::move(ruler));
  }
  if (content.contains("ownRuler") && !textjson::ReadRuler(content["ownRuler"], text.ownRuler, error, "/ownRuler")) {
    return false;
  }

  const json& formatList = List(content, "formats", false, error, ok);
  if (!ok) return false;
  // The file's formats as the text numbers them: 0 for the plain format.
  std::vector<int16_t> formatIndex;
  for (size_t i = 0; i < formatList.size(); ++i) {
    const std::string where = "/formats/" + std::to_string(i);
    ParagraphFormat format;
    if (!textjson::ReadFormat(formatList[i], format, {"ruler"}, error, where)) return false;
    int32_t ruler = -1;
    if (!textjson::ReadInt(formatList[i], "ruler", ruler, error, where)) return false;
    if (formatList[i].contains("ruler")) {
      if (ruler < 0 || size_t(ruler) >= text.rulers.size()) return Fail(error, where + "/ruler", "no such ruler");
      format.rulerIndex = uint32_t(ruler + 1);
    }
    if (format.styleId != 0 && document->text.paragraphStyles.Find(format.styleId) == nullptr) {
      return Fail(error, where + "/styleId", "no paragraph style has id " + std::to_string(format.styleId));
    }
    if (text::SameFormat(format, ParagraphFormat{})) {
      formatIndex.push_back(0);
      continue;
    }
    text.paragraphs.push_back(format);
    formatIndex.push_back(int16_t(text.paragraphs.size()));
  }

  const json& paragraphs = List(content, "paragraphs", false, error, ok);
  if (!ok) return false;
  previous = -1;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const std::string where = "/paragraphs/" + std::to_string(p);
    int32_t first = -1;
    int32_t format = -1;
    if (!paragraphs[p].is_object()) return Fail(error, where, "not a paragraph");
    if (!textjson::Members(paragraphs[p], {"first", "format"}, error, where) ||
        !textjson::ReadInt(paragraphs[p], "first", first, error, where) ||
        !textjson::ReadInt(paragraphs[p], "format", format, error, where)) {
      return false;
    }
    const bool atStart =
        first == 0 || (first > 0 && first < length && text.chars[size_t(starts[size_t(first)] - 1)] == '\r');
    if (!atStart || first <= previous || (length > 0 && first >= length)) {
      return Fail(error, where + "/first", "not the start of a paragraph after the one before");
    }
    if (format < 0 || size_t(format) >= formatIndex.size()) return Fail(error, where + "/format", "no such format");
    if (length == 0) empty.paragraph = formatIndex[size_t(format)];
    if (length > 0) perChar[size_t(first)].paragraph = formatIndex[size_t(format)];
    previous = first;
  }
  if (!textjson::ReadInt(content, "flags", text.data.flags, error, "") ||
      !textjson::ReadInt(content, "option", text.data.option, error, "") ||
      !textjson::ReadInt(content, "state", text.data.state, error, "")) {
    return false;
  }
  if (content.contains("shape") && !textjson::ReadShape(content["shape"], text.shapeBlock, error, "/shape")) {
    return false;
  }
  // A frame whose shape block carries link data is one frame of a story.
  if (ReadShapeBlock(text.shapeBlock).linkOffset != 0) text.data.flags |= kTextLinked;
  if (content.contains("lineSpacing") &&
      !textjson::ReadLineSpacing(content["lineSpacing"], text.chars.size(), text.lineSpacing, error, "/lineSpacing")) {
    return false;
  }
  TextFrameInfo frameInfo{};
  if (content.contains("frameShape") &&
      !textjson::ReadFrameShape(content["frameShape"], frameInfo, error, "/frameShape")) {
    return false;
  }
  // Each byte of a character of several bytes takes its style.
  if (text.chars.size() != perChar.size()) {
    std::vector<TextStyle> perByte(text.chars.size());
    for (size_t k = 0; k < perChar.size(); ++k) {
      const size_t next = k + 1 < starts.size() ? size_t(starts[k + 1]) : text.chars.size();
      std::fill(perByte.begin() + starts[k], perByte.begin() + std::ptrdiff_t(next), perChar[k]);
    }
    perChar = std::move(perByte);
  }
  // Characters of a paragraph follow its first; Rebuild spreads the format.
  text::Rebuild(text, std::move(perChar), empty);
  text.frameInfo = frameInfo;
  object.editExtras().text = std::move(text);
  return true;
}

bool Load(Host& host, const json& content, DrawingObject& object, std::string& error) {
  textjson::Made made;
  const bool ok = LoadContent(host, content, object, made, error);
  // The text holds its own references; the ones made here go.
  made.Release(host);
  return ok;
}

}  // namespace

void RegisterTextContentCodec() { RegisterObjectContentCodec(kObjectText, ObjectContentCodec{&Save, &Load}); }

}  // namespace lm::host
