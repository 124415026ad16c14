// Imported font names to host fonts: PostScript names with style suffixes
// and "PS"/"MT" parts, names after a colon or in brackets, and Japanese
// names with an encoding part; and the conversion of imported text sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "font_info.h"

namespace lm::import {

// Fills the font's number, style, name, mapped and vertical members from an
// imported name of `count` bytes.
void MatchFontName(CFontInfo& font, const char* bytes, int32_t count);
// The name cleaned and matched in place: the host's name of the font found;
// `number` its host number (never 0), `style` the style its suffix gave.
int32_t MapImportFontName(std::string& name, int16_t& number, int16_t& style);
// Keeps the part after a colon, drops brackets and, unless the host works
// in double-byte text, every character but letters, digits and spaces.
void CleanFontName(std::string& name);
// Kind 1: the size stays; kind 3: `size` as it is; other kinds convert it.
void SetTextSize(CFontInfo& font, double size, int32_t kind);

// The host's fonts by a key without blanks, dashes, "ITC " and "MT", with
// a one-entry cache of the last match.
class FontMap {
 public:
  // 1 when found: `name` becomes the host's font name and `style` the style
  // a stripped suffix gave; 0 otherwise.
  int32_t Match(std::string& name, int16_t& style);

 private:
  void Load();
  struct Entry {
    std::string name;
    std::string key;
  };
  bool loaded_ = false;
  // The system's primary language, read when the map is made.
  uint16_t systemLanguage_ = 0;
  std::vector<Entry> entries_;
  int16_t lastStyle_ = 0;
  std::string lastResult_;
  std::string lastName_;
};

FontMap& TheFontMap();

// The font a "Modern" request stands for, by whether the host sets
// double-byte text and the system's primary language.
std::string ModernSubstitute(bool doubleByte, uint16_t language);

}  // namespace lm::import
