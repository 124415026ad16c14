// The Type 1 font program of a used font: the subset or the whole font,
// built from the decoded file and attached to its FontFile stream.
#include "type1/type1_embed.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "exportkit/text_encoding.h"
#include "pdf/pdf_encoding.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_stream.h"
#include "platform/codepage.h"
#include "type1/type1_subset_internal.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kLength1Key = 72, kLength2Key = 73, kLength3Key = 74;

std::vector<int> CodeList(const UsedCodeSet& used) {
  std::vector<int> codes;
  for (int c = 1; c < 256; ++c)
    if (used.Has(uint8_t(c))) codes.push_back(c);
  return codes;
}

std::string Slice(const std::vector<uint8_t>& b, size_t from, size_t to) {
  return std::string(reinterpret_cast<const char*>(b.data()) + from, to - from);
}

bool WholeProgram(const Type1Decoded& font, const std::string& name, Type1Program* program) {
  const uint32_t clearLength = font.index.Find(kT1ClearLength), rest = font.index.Find(kT1EncryptedLength);
  if (!font.hasIndex || clearLength == 0 || rest == 0 || size_t(clearLength) + rest > font.bytes.size()) return false;
  std::string clear = Slice(font.bytes, 0, clearLength);
  ReplaceFontNames(clear, name);
  program->bytes = EncryptFontProgram(clear, font.bytes.data() + clearLength, rest);
  program->clearLength = uint32_t(clear.size());
  program->subset = false;
  return true;
}

// The text that closes the charstrings dictionary and the program.
std::string ClosingText(const std::vector<uint8_t>& b, size_t at, size_t dataEnd, const std::string& eol) {
  if (at != 0 && at < dataEnd) {
    const std::string tail = Slice(b, at, std::min(dataEnd, at + 320));
    const size_t end = tail.find("end");
    size_t cut = tail.find("0000000");
    if (cut == std::string::npos && tail.find("closefile") != std::string::npos) cut = tail.find("closefile") + 9;
    if (end != std::string::npos && cut != std::string::npos && cut > end) return tail.substr(end, cut - end) + eol;
  }
  return "end end readonly put noaccess put" + eol + "dup /FontName get exch definefont pop" + eol +
         "mark currentfile closefile" + eol;
}

}  // namespace

std::vector<std::string> BuildCharsetGlyphNames(uint8_t charset) {
  platform::CHARSETINFO info{};
  uint32_t codePage = 0;
  if (platform::TranslateCharsetInfo(reinterpret_cast<platform::DWORD*>(uintptr_t(charset)), &info,
                                     platform::TCI_SRCCHARSET))
    codePage = info.ciACP;
  char bytes[256] = {};
  for (int c = 1; c < 256; ++c) bytes[c - 1] = char(c);
  char16_t wide[257] = {};
  // 255 characters and the terminator.
  if (exportkit::MultiByteToWide(codePage, bytes, wide, 257) != 256) return {};
  std::vector<std::string> names(257);
  names[0] = ".notdef";
  for (int c = 1; c < 256; ++c) {
    const uint16_t character = uint16_t(wide[c - 1]);
    const uint32_t id = PdfGlyphIdForCode(character, kEncUnicode);
    const char* text = id != 0 ? PdfStdNameText(id) : nullptr;
    names[size_t(c)] = text != nullptr && *text != 0 ? text : ".notdef";
    // The base 35 faces name such glyphs by their codes too.
    if (PdfReadAsAnother(id, character)) names[size_t(c)] = PdfCodeName(character);
  }
  return names;
}

bool BuildType1Program(const Type1Decoded& font, const UsedCodeSet& used, const std::vector<std::string>* charsetNames,
                       const std::string& fontName, Type1Program* program) {
  *program = Type1Program{};
  const std::vector<int> codes = CodeList(used);
  if (codes.size() > kType1SubsetLimit) return WholeProgram(font, fontName, program);
  const std::vector<uint8_t>& b = font.bytes;
  const Type1KeyIndex& x = font.index;
  const uint32_t subrsAt = x.Find(kT1Subrs), charStringsAt = x.Find(kT1CharStrings);
  const uint32_t clearLength = x.Find(kT1ClearLength);
  if (!font.hasIndex || charStringsAt == 0 || subrsAt == 0 || clearLength == 0 || charStringsAt <= clearLength)
    return false;
  const size_t dataEnd = b.size() - kType1IndexBlockSize;
  const int lenIV = ReadLenIV(font);
  const long n = ReadCountAfterKey(font, kT1Subrs, subrsAt);
  const long g = ReadCountAfterKey(font, kT1CharStrings, charStringsAt);
  // Counts the file cannot hold are refused before anything is sized by them.
  if (n < 1 || g < 1 || size_t(n) > dataEnd / 4 || size_t(g) > dataEnd / 4 || lenIV > 64) return false;
  const Type1Encoding encoding = ParseType1Encoding(font, charsetNames);
  std::vector<Type1Entry> subrs;
  std::map<std::string, Type1Entry> glyphs;
  size_t after = 0;
  if (!ScanType1Subrs(b, subrsAt, charStringsAt, n, &subrs) ||
      !ScanType1CharStrings(b, charStringsAt, dataEnd, g, &glyphs, &after))
    return false;
  std::vector<std::string> list;
  for (const char* notdef : {".notdef", "NUL", "NULL"}) {
    if (glyphs.count(notdef) != 0) {
      list.push_back(notdef);
      break;
    }
  }
  for (int code : codes) {
    const std::string& name = encoding.NameOf(code);
    if (encoding.vector[size_t(code)] != 0 && std::find(list.begin(), list.end(), name) == list.end())
      list.push_back(name);
  }
  std::vector<bool> usedSubrs(subrs.size(), false);
  for (size_t s = 0; s < usedSubrs.size() && s < 4; ++s) usedSubrs[s] = true;
  // A subroutine that calls itself, or nesting past the limit: the whole font.
  if (!WalkType1Glyphs(b, subrs, glyphs, lenIV, &list, &usedSubrs)) return WholeProgram(font, fontName, program);

  std::string clear = Slice(b, 0, clearLength);
  ReplaceKeyLine(clear, "%%VMusage", nullptr);
  const bool hadUniqueId = ReplaceKeyLine(clear, "/UniqueID", nullptr);
  ReplaceFontNames(clear, fontName);
  clear = ClearPartWithEncoding(clear, encoding, codes);
  std::string privatePart = Slice(b, clearLength, charStringsAt);
  const std::string eol = LineEndOf(privatePart);
  if (hadUniqueId) ReplaceKeyLine(privatePart, "/UniqueID", nullptr);
  if (n > 30) privatePart = BlankUnusedSubrs(privatePart, clearLength, subrs, usedSubrs, lenIV);
  std::string rest = privatePart;
  rest += "/CharStrings " + std::to_string(list.size()) + " dict dup begin" + eol;
  for (const std::string& name : list) {
    const auto found = glyphs.find(name);
    if (found == glyphs.end()) continue;
    rest += Slice(b, found->second.start, found->second.end);
    program->glyphs.push_back(name);
  }
  rest += ClosingText(b, after, dataEnd, eol);
  program->bytes = EncryptFontProgram(clear, reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
  program->clearLength = uint32_t(clear.size());
  program->subset = true;
  return true;
}

bool EmbedType1Font(const std::string& decodedPath, PdfStream* stream, const UsedCodeSet& used, uint8_t charset,
                    const char* fontName, PdfOutput& out, bool* ok, bool* subset) {
  *ok = true;
  *subset = false;
  if (stream == nullptr) return false;
  std::vector<uint8_t> bytes;
  Type1Decoded font;
  Type1Program program;
  const std::vector<std::string> names = BuildCharsetGlyphNames(charset);
  const bool built = ReadHostFile(decodedPath, &bytes) && ReadKeyIndex(bytes, &font.index) &&
                     (font.hasIndex = true, font.bytes = std::move(bytes), true) &&
                     BuildType1Program(font, used, names.empty() ? nullptr : &names, fontName, &program);
  if (!built) {
    PdfUnembedFontFile(stream, fontName, out);
    return false;
  }
  *subset = program.subset;
  const auto total = uint32_t(program.bytes.size());
  *ok = stream->SetLong(kLength1Key, int32_t(program.clearLength)) &&
        stream->SetLong(kLength2Key, int32_t(total - program.clearLength)) && stream->SetLong(kLength3Key, 0) &&
        stream->AppendData(program.bytes.data(), program.bytes.size(), false) && stream->Write(out);
  return *ok;
}

}  // namespace lm::docpress
