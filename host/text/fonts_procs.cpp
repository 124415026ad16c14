// The font operations of HostProcs over the host's font list and text state.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "host/fonts.h"
#include "host/host.h"
#include "host/strings_format.h"
#include "host/text_layout.h"
#include "host/tools.h"
#include "host/type1_cache.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

Fonts& TheFonts() { return CurrentHost().fonts(); }

int16_t GetFontNumber(const uint8_t* name, int16_t* number) {
  const std::string_view asked = LengthPrefixedView(name);
  const FontEntry* e = TheFonts().FindByName(asked);
  int16_t found = e != nullptr ? e->number : 0;
  // A font a document brought joins the list when it is first named.
  if (found == 0 && platform::DocumentFaceOf(asked)) {
    found = TheFonts().Add(asked);
    CurrentHost().tools().SendToAll(TM_FONT_LIST_CHANGED, nullptr);
  }
  if (number != nullptr) *number = found;
  return found;
}

void GetFontName(int16_t number, uint8_t* name) {
  const FontEntry* e = TheFonts().Find(number);
  StoreLengthPrefixed(e != nullptr ? e->name : std::string(), name);
}

void GetFontDisplayName(int16_t number, uint8_t* name) {
  const FontEntry* e = TheFonts().Find(number);
  StoreLengthPrefixed(e != nullptr ? e->displayName : std::string(), name);
}

void ForEachFont(ForEachFontProc proc, void* data) {
  if (proc == nullptr) return;
  // A copy of the names: the callback may add fonts.
  std::vector<std::string> names;
  for (const FontEntry& e : TheFonts().entries()) names.push_back(e.name);
  for (const std::string& n : names) {
    uint8_t buffer[kLengthPrefixedBufferSize];
    StoreLengthPrefixed(n, buffer);
    if (proc(buffer, data) != 0) return;
  }
}

std::string_view DescriptionName(const FontDescription* d) {
  if (d == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(d->name + 1), std::min<size_t>(d->name[0], sizeof d->name - 1));
}

int16_t FindFontByDescription(const FontDescription* description) {
  const FontEntry* e = TheFonts().FindByName(DescriptionName(description));
  return e != nullptr ? e->number : 0;
}

int16_t AddFontByDescription(const FontDescription* description) {
  const std::string_view name = DescriptionName(description);
  if (name.empty()) return 0;
  if (const FontEntry* e = TheFonts().FindByName(name)) return e->number;
  const int16_t number = TheFonts().Add(name);
  CurrentHost().tools().SendToAll(TM_FONT_LIST_CHANGED, nullptr);
  return number;
}

int32_t HasFontList() { return TheFonts().entries().empty() ? 0 : 1; }

const uint8_t* GetFontList(int16_t* count) {
  if (count != nullptr) *count = int16_t(TheFonts().entries().size());
  return TheFonts().ListBytes().data();
}

const FontFamilyRecord* GetFontFamilyTable(int16_t* count) {
  if (count != nullptr) *count = int16_t(TheFonts().FamilyTable().size());
  return TheFonts().FamilyTable().data();
}

int32_t IsFontAvailable(int16_t number) {
  const FontEntry* e = TheFonts().Find(number);
  return e != nullptr && e->available ? 1 : 0;
}

int16_t PickSubstituteFont(int16_t number) { return TheFonts().Substitute(number); }

int16_t IsFontReplaced(int16_t number, uint8_t* shown) {
  const int16_t drawn = TheFonts().Substitute(number);
  if (drawn == number || TheFonts().Find(number) == nullptr) return 0;
  if (shown != nullptr) GetFontName(drawn, shown);
  return 1;
}

int16_t GetFontTechnology(int16_t number) {
  const FontEntry* e = TheFonts().Find(TheFonts().Installed(number));
  return e != nullptr && e->available ? e->technology : kFontTechnologyNone;
}

int32_t IsDoubleByteFont(int16_t number) {
  const FontEntry* e = TheFonts().Find(number);
  return e != nullptr && e->doubleByte ? 1 : 0;
}

int32_t CurrentFontIsDoubleByte() { return IsDoubleByteFont(TheFonts().textState().font); }

void GetPostScriptFontName(uint8_t* name, int16_t number, int16_t style) {
  std::string text;
  if (TheFonts().Find(number) != nullptr) {
    if (std::optional<platform::FaceLocation> face = TheFonts().Face(TheFonts().Installed(number), style)) {
      if (auto opened = platform::FontFace::Open(*face)) text = opened->PostScriptName();
    }
  }
  StoreLengthPrefixed(text, name);
}

void CopyPath(char* out, const std::string& path) {
  std::memset(out, 0, kFontPathSize);
  if (path.size() < size_t(kFontPathSize)) std::memcpy(out, path.data(), path.size());
}

int16_t GetStyledFontName(const FontFileRecord* record, StyledFontFiles* files) {
  if (files == nullptr) return 1;
  std::memset(files, 0, sizeof *files);
  if (record == nullptr) return 1;
  const FontEntry* e =
      TheFonts().FindByName(std::string_view(record->name, strnlen(record->name, sizeof record->name)));
  if (e != nullptr) e = TheFonts().Find(TheFonts().Installed(e->number));
  if (e == nullptr || !e->available) return 1;
  // Only the face with exactly the asked style answers; callers try the
  // other styles themselves.
  const bool bold = (record->style & 2) != 0, italic = (record->style & 1) != 0;
  for (const platform::FaceLocation& face : e->faces) {
    if (face.bold != bold || face.italic != italic) continue;
    if (face.path.size() >= size_t(kFontPathSize)) return 1;
    std::string fontFile = face.path;
    std::filesystem::path pfm(face.path);
    pfm.replace_extension(".pfm");
    if (!std::filesystem::exists(pfm) && !TheFonts().metricsFolder().empty())
      pfm = TheFonts().metricsFolder() / pfm.filename();
    // A face installed as ASCII Type 1 text answers with the cache's
    // segmented copy, and without metrics of its own with those made from
    // its .afm.
    if (face.technology == platform::FontTechnology::kType1 && std::filesystem::path(face.path).extension() != ".pfb") {
      const std::filesystem::path folder =
          TheFonts().type1CacheFolder().empty() ? DefaultType1CacheFolder() : TheFonts().type1CacheFolder();
      if (std::optional<Type1CachedFiles> cached = Type1CacheFiles(face.path, folder)) {
        fontFile = cached->fontFile.string();
        if (!std::filesystem::exists(pfm)) pfm = cached->metricsFile;
      }
    }
    if (fontFile.size() >= size_t(kFontPathSize) || pfm.string().size() >= size_t(kFontPathSize)) return 1;
    CopyPath(files->fontFile, fontFile);
    if (std::filesystem::exists(pfm)) CopyPath(files->metricsFile, pfm.string());
    return 0;
  }
  return 1;
}

int32_t CanLookUpFontFiles() {
  const auto& entries = TheFonts().entries();
  return std::any_of(entries.begin(), entries.end(), [](const FontEntry& e) { return e.available; }) ? 1 : 0;
}

double CurrentSize() { return FixedToDouble(TheFonts().textState().size); }

Fixed MeasureText(int32_t count, const char* text, int32_t /*unit*/) {
  if (text == nullptr || count <= 0) return 0;
  const Fonts::TextState& s = TheFonts().textState();
  return DoubleToFixed(TheFonts().Advance(s.font, s.style, CurrentSize(), std::string_view(text, size_t(count))));
}

// The sum the text layout takes for the run, so that a writer that places
// runs by it puts them where the host's drawing does.
Fixed MeasureTextRun(const char* text, int32_t length, const TextRunStyle* run) {
  if (text == nullptr || length <= 0) return 0;
  const Fonts::TextState& s = TheFonts().textState();
  TextStyle style{};
  style.font = run != nullptr ? run->fontNumber : s.font;
  style.face = uint8_t(run != nullptr ? run->style : s.style);
  const Fixed size = run != nullptr ? run->size : s.size;
  style.size = int16_t(size >> 16);
  style.sizeFraction = uint16_t(size & 0xFFFF);
  style.kerning = run != nullptr ? run->tracking : 0;
  return DoubleToFixed(StyledAdvance(TheFonts(), style, std::string_view(text, size_t(length))));
}

int16_t TextWidth(const uint8_t* text) {
  const Fonts::TextState& s = TheFonts().textState();
  return int16_t(std::lround(TheFonts().Advance(s.font, s.style, CurrentSize(), LengthPrefixedView(text))));
}

int16_t TextHeight(const uint8_t* /*text*/) {
  const Fonts::TextState& s = TheFonts().textState();
  return int16_t(std::lround(TheFonts().LineHeight(s.font, s.style, CurrentSize())));
}

void GetPenPosition(FixedPoint* position) {
  if (position != nullptr) *position = TheFonts().textState().pen;
}

void MovePenTo(int16_t h, int16_t v) { TheFonts().textState().pen = {Fixed(v) << 16, Fixed(h) << 16}; }

void MovePenToFixed(Fixed h, Fixed v) { TheFonts().textState().pen = {v, h}; }

int32_t PrepareFontLookup() {
  Fonts& fonts = TheFonts();
  if (fonts.facesByNameReady) return 0;
  try {
    for (const FontEntry& e : fonts.entries()) {
      if (!e.available) continue;
      fonts.facesByName.emplace(e.name, Fonts::NamedFace{e.number, 0});
      for (const platform::FaceLocation& face : e.faces) {
        const int16_t style = int16_t((face.bold ? 1 : 0) | (face.italic ? 2 : 0));
        if (auto opened = platform::FontFace::Open(face))
          fonts.facesByName.emplace(opened->PostScriptName(), Fonts::NamedFace{e.number, style});
      }
    }
  } catch (const std::bad_alloc&) {
    fonts.facesByName.clear();
    return kResultOutOfMemory;
  }
  fonts.facesByNameReady = true;
  return 0;
}

int32_t FindFontByName(const char* name, int16_t* number, int16_t* style) {
  if (name == nullptr || PrepareFontLookup() != 0) return 0;
  const auto found = TheFonts().facesByName.find(std::string_view(name));
  if (found == TheFonts().facesByName.end()) return 0;
  if (number != nullptr) *number = found->second.number;
  if (style != nullptr) *style = found->second.style;
  return 1;
}

FontHandle GetUIFont() { return TheFonts().UIFont(false); }
FontHandle GetAltUIFont() { return TheFonts().UIFont(true); }

}  // namespace

void RegisterFontProcs(Host& host) {
  HostProcs& p = host.procs();
  p.GetFontNumber = GetFontNumber;
  p.GetFontName = GetFontName;
  p.GetFontDisplayName = GetFontDisplayName;
  p.ForEachFont = ForEachFont;
  p.FindFontByDescription = FindFontByDescription;
  p.AddFontByDescription = AddFontByDescription;
  p.HasFontList = HasFontList;
  p.GetFontList = GetFontList;
  p.GetFontFamilyTable = GetFontFamilyTable;
  p.IsFontAvailable = IsFontAvailable;
  p.PickSubstituteFont = PickSubstituteFont;
  p.IsFontReplaced = IsFontReplaced;
  p.GetFontTechnology = GetFontTechnology;
  p.IsDoubleByteFont = IsDoubleByteFont;
  p.CurrentFontIsDoubleByte = CurrentFontIsDoubleByte;
  p.GetPostScriptFontName = GetPostScriptFontName;
  p.GetStyledFontName = GetStyledFontName;
  p.CanLookUpFontFiles = CanLookUpFontFiles;
  p.MeasureText = MeasureText;
  p.MeasureTextRun = MeasureTextRun;
  p.TextWidth = TextWidth;
  p.TextHeight = TextHeight;
  p.GetPenPosition = GetPenPosition;
  p.MovePenTo = MovePenTo;
  p.MovePenToFixed = MovePenToFixed;
  p.GetUIFont = GetUIFont;
  p.GetAltUIFont = GetAltUIFont;
  p.PrepareFontLookup = PrepareFontLookup;
  p.FindFontByName = FindFontByName;
}

}  // namespace lm::host
