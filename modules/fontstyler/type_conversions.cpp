// Conversions between the type attributes record and the host's records.
#include "type_conversions.h"

#include <cmath>
#include <cstring>
#include <numeric>

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

// A paragraph-mask bit, the known / changed group and bit of its field.
struct ParaBit {
  uint32_t host;
  int group;  // 0 A, 1 B, 2 C, 3 D
  uint32_t bit;
};
constexpr ParaBit kParaBits[] = {
    {kParaAlignment, 0, kParaAJustify},
    {kParaLeading, 0, kParaALeading},
    {kParaSpaceBefore, 0, kParaASpaceBefore},
    {kParaSpaceAfter, 0, kParaASpaceAfter},
    {kParaMinLineWidth, 0, kParaAMinLine},
    {kParaLastLine, 0, kParaALastLine},
    {kParaDropCap, 1, kParaBDropCap},
    {kParaLeftMargin, 1, kParaBLeft},
    {kParaRightMargin, 1, kParaBRight},
    {kParaFirstLine, 1, kParaBIndent},
    {kParaWrapMargin, 1, kParaBWrap},
    {kParaHyphenate, 2, kParaCHyphenate},
    {kParaSkipCaps, 2, kParaCSkipCaps},
    {kParaHyphenAfterStart, 2, kParaCAfterStart},
    {kParaHyphenBeforeEnd, 2, kParaCBeforeEnd},
    {kParaHyphenMinWord, 2, kParaCMinWord},
    {kParaHyphenMaxLines, 2, kParaCMaxLines},
    {kParaLetterSpacingMin, 3, 0x1},
    {kParaLetterSpacingDesired, 3, 0x2},
    {kParaLetterSpacingMax, 3, 0x4},
    {kParaWordSpacingMin, 3, 0x8},
    {kParaWordSpacingDesired, 3, 0x10},
    {kParaWordSpacingMax, 3, 0x20},
    {kParaWidows, 3, kParaDWidows},
    {kParaOrphans, 3, kParaDOrphans},
    {kParaKeepTogether, 3, kParaDKeepTogether},
    {kParaKeepWithNext, 3, kParaDKeepWithNext},
};

uint32_t* KnownGroup(TypeAttributes& r, int group) {
  uint32_t* groups[] = {&r.paraKnownA, &r.paraKnownB, &r.paraKnownC, &r.paraKnownD};
  return groups[group];
}
uint32_t ChangedGroup(const TypeAttributes& r, int group) {
  const uint32_t groups[] = {r.paraChangedA, r.paraChangedB, r.paraChangedC, r.paraChangedD};
  return groups[group];
}

// Host percentages kept as "100 minus the percent" and as "fraction of
// normal less one": the one rule of this file.
Fixed HundredLess(double percent) { return DoubleToFixed(100.0 - percent); }
double PercentFromHundredLess(Fixed value) { return 100.0 - FixedToDouble(value); }
Fixed SpacingOf(double percent) { return DoubleToFixed((percent - 100.0) / 100.0); }
double PercentOfSpacing(Fixed value) { return 100.0 + 100.0 * FixedToDouble(value); }

// A 16.16 scale as a 16-bit fraction: exact where the denominator allows.
void FixedToFraction(Fixed value, int16_t& numerator, int16_t& denominator) {
  int64_t num = value, den = 0x10000;
  const int64_t g = std::gcd(num < 0 ? -num : num, den);
  if (g > 0) num /= g, den /= g;
  while (num > 32767 || num < -32768 || den > 32767) num /= 2, den /= 2;
  if (den == 0) den = 1;
  numerator = int16_t(num);
  denominator = int16_t(den);
}

double ScaleOf(int16_t numerator, int16_t denominator) {
  return denominator == 0 ? 100.0 : 100.0 * double(numerator) / double(denominator);
}

constexpr uint8_t kFaceBits[] = {kFaceBold, kFaceItalic, kFaceUnderline, kFaceOutline, kFaceShadow, kFaceStrikethrough};
constexpr uint32_t kFaceChar[] = {kCharBold, kCharItalic, kCharUnderline, kCharOutline, kCharShadow, kCharStrike};
uint8_t* FaceField(TypeAttributes& r, int i) {
  uint8_t* fields[] = {&r.bold, &r.italic, &r.underline, &r.outline, &r.shadow, &r.strikeThrough};
  return fields[i];
}

constexpr uint32_t kFlagFontLock = 0x10;
constexpr uint32_t kFlagStyleLock = 0x20;
constexpr uint32_t kFlagSizeLock = 0x40;
constexpr uint32_t kCaseFlags = kRunSmallCaps | kRunUpperCase | kRunLowerCase | kRunTitleCase;

uint32_t CaseFlagOf(int32_t textCase) {
  switch (textCase) {
    case 2: return kRunUpperCase;
    case 3: return kRunLowerCase;
    case 4: return kRunTitleCase;
    case 5: return kRunSmallCaps;
    default: return 0;
  }
}

}  // namespace

Fixed LeadingRatioOf(double percent) { return DoubleToFixed(percent) / 100; }

double PercentOfLeadingRatio(Fixed ratio) {
  // The fraction is rounded to three decimals before it becomes a percent.
  return std::round(FixedToDouble(ratio) * 1000.0) / 10.0;
}

void ReadParagraphFields(const ParagraphFormat& f, uint32_t mask, TypeAttributes& r) {
  for (const ParaBit& bit : kParaBits) {
    if (mask & bit.host) *KnownGroup(r, bit.group) |= bit.bit;
  }
  if (mask & kParaAlignment) {
    switch (f.alignment) {
      case 0: r.justification = 1; break;
      case 1: r.justification = 2; break;
      case -1: r.justification = 3; break;
      case 4: r.justification = 4; break;
      default: break;  // a code this module has no name for leaves the field
    }
  }
  if (mask & kParaLeading) {
    if (f.leadingRatio > 0) {
      r.leadingMode = 1;
      r.leading = PercentOfLeadingRatio(f.leadingRatio);
      r.fixedLeading = 0;
    } else {
      r.leadingMode = 2;
      r.leading = FixedToDouble(f.leading);
      r.fixedLeading = r.leading;
      r.leadingRatio = FixedToDouble(f.leadingRatio);
    }
  }
  if (mask & kParaLeftMargin) r.leftMargin = FixedToDouble(f.leftMargin);
  if (mask & kParaRightMargin) r.rightMargin = FixedToDouble(f.rightMargin);
  if (mask & kParaFirstLine) r.firstLineIndent = FixedToDouble(f.firstLine - f.leftMargin);
  if (mask & kParaSpaceBefore) r.spaceBefore = FixedToDouble(f.spaceBefore);
  if (mask & kParaSpaceAfter) r.spaceAfter = FixedToDouble(f.spaceAfter);
  if (mask & kParaMinLineWidth) r.minLineWidth = PercentFromHundredLess(f.minLineWidth);
  if (mask & kParaLastLine) r.lastLineJustify = PercentFromHundredLess(f.lastLine);
  if (mask & kParaWrapMargin) r.wrapMargin = FixedToDouble(f.wrapMargin);
  if (mask & kParaDropCap) {
    r.dropCapLines = f.dropCap != 0 ? f.dropCapLines : 0;
    r.dropCapChars = f.dropCap != 0 ? f.dropCapChars : 0;
  }
  if (mask & kParaHyphenate) r.hyphenate = (f.flags & kParagraphHyphenate) ? 1 : 0;
  if (mask & kParaSkipCaps) r.hyphenSkipCaps = (f.flags & kParagraphSkipCaps) ? 1 : 0;
  if (mask & kParaKeepTogether) r.keepTogether = (f.flags & kParagraphKeepTogether) ? 1 : 0;
  if (mask & kParaKeepWithNext) r.keepWithNext = (f.flags & kParagraphKeepWithNext) ? 1 : 0;
  if (mask & kParaHyphenAfterStart) r.hyphenMinAfterStart = f.hyphenation[0];
  if (mask & kParaHyphenBeforeEnd) r.hyphenMinBeforeEnd = f.hyphenation[1];
  if (mask & kParaHyphenMinWord) r.hyphenMinWord = f.hyphenation[2];
  if (mask & kParaHyphenMaxLines) r.hyphenMaxLines = f.hyphenation[3];
  double* word[] = {&r.wordSpaceMin, &r.wordSpaceDesired, &r.wordSpaceMax};
  double* letter[] = {&r.letterSpaceMin, &r.letterSpaceDesired, &r.letterSpaceMax};
  for (int i = 0; i < 3; ++i) {
    if (mask & (kParaWordSpacingMin << i)) *word[i] = PercentOfSpacing(f.wordSpacing[i]);
    if (mask & (kParaLetterSpacingMin << i)) *letter[i] = PercentOfSpacing(f.letterSpacing[i]);
  }
  if (mask & kParaWidows) {
    r.widowControl = f.widows > 0 ? 1 : 0;
    r.widowLines = f.widows > 0 ? f.widows : 0;
  }
  if (mask & kParaOrphans) {
    r.orphanControl = f.orphans > 0 ? 1 : 0;
    r.orphanLines = f.orphans > 0 ? f.orphans : 0;
  }
}

void ReadCharFields(const TextStyle& s, uint32_t mask, uint8_t faceUnion, uint32_t flagUnion, TypeAttributes& r) {
  if (mask & kSelectFont) {
    uint8_t name[kFontNameSize] = {};
    Host().GetFontDisplayName(s.font, name);
    Host().ToNulTerminatedString(name);
    name[kFontNameSize - 1] = 0;
    std::memcpy(r.fontName, name, kFontNameSize);
    r.charKnown |= kCharFont;
  }
  if (mask & kSelectSize) {
    r.size = FixedToDouble(Fixed((uint32_t(uint16_t(s.size)) << 16) | s.sizeFraction));
    r.charKnown |= kCharSize;
  }
  // Faces, case and locks are the same throughout where the union (OR) over
  // the text agrees with the style (AND); the host clears the mask's face and
  // flag bits as soon as any of them differs.
  if (mask != 0) {
    for (int i = 0; i < 6; ++i) {
      *FaceField(r, i) = (s.face & kFaceBits[i]) ? 1 : 0;
      if ((faceUnion & kFaceBits[i]) == (s.face & kFaceBits[i])) r.charKnown |= kFaceChar[i];
    }
  }
  if (mask != 0) {
    const auto agrees = [&](uint32_t flag) { return (flagUnion & flag) == (s.flags & flag); };
    r.textCase = 1;
    struct Case {
      uint32_t flag;
      int32_t value;
    };
    constexpr Case kCases[] = {{kRunSmallCaps, 5}, {kRunUpperCase, 2}, {kRunLowerCase, 3}, {kRunTitleCase, 4}};
    for (const Case& c : kCases) {
      if ((s.flags & c.flag) && agrees(c.flag)) r.textCase = c.value;
    }
    if (agrees(kCaseFlags)) r.charKnown |= kCharCase;
    struct Lock {
      uint32_t flag;
      uint8_t* field;
      uint32_t bit;
    };
    const Lock locks[] = {{kFlagFontLock, &r.fontLocked, kCharFontLock},
                          {kFlagStyleLock, &r.styleLocked, kCharStyleLock},
                          {kFlagSizeLock, &r.sizeLocked, kCharSizeLock}};
    for (const Lock& lock : locks) {
      if (!agrees(lock.flag)) continue;
      *lock.field = (s.flags & lock.flag) ? 1 : 0;
      r.charKnown |= lock.bit;
    }
  }
  if (mask & kSelectShift) r.baselineShift = FixedToDouble(s.shift), r.charKnown |= kCharShift;
  if (mask & kSelectKerning) r.kerning = FixedToDouble(s.kerning), r.charKnown |= kCharKerning;
  if (mask & kSelectScaling) {
    r.scaleX = ScaleOf(s.scaleNum[0], s.scaleDen[0]);
    r.scaleY = ScaleOf(s.scaleNum[1], s.scaleDen[1]);
    r.charKnown |= kCharScale;
  }
  if (mask & kSelectInk) r.fillInk = s.ink, r.charKnown |= kCharFill;
  if (mask & kSelectFrameInk) r.frameInk = s.frameInk;
  if (mask & kSelectFrameStroke) r.frameStroke = s.frameStroke;
  if (mask & (kSelectFrameInk | kSelectFrameStroke)) r.charKnown |= kCharFrame;
}

HostChange BuildHostChange(TypeAttributes& r, bool all, bool forSample) {
  HostProcs& host = Host();
  HostGlobals& globals = *ModuleHostGlobals;
  HostChange c;
  const bool paraStyle = (r.styleChanged & kStylePara) && r.paraStyleId != 0;
  const bool charStyle = (r.styleChanged & kStyleChar) && r.charStyleId != 0;
  const ParagraphStyleEntry* paraEntry = paraStyle ? host.GetTypeStyle(r.paraStyleId) : nullptr;
  const CharacterStyleEntry* charEntry = charStyle ? host.GetStyleEntry(r.charStyleId) : nullptr;
  if (paraEntry != nullptr) c.format = paraEntry->format;
  c.format.flags = paraEntry != nullptr ? c.format.flags : 0;
  if (charEntry != nullptr) {
    c.style = charEntry->style;
  } else {
    c.style.face = 0;
    c.style.ownStyle = 1;
  }

  // --- paragraph fields
  const auto para = [&](int group, uint32_t bit) { return all || (ChangedGroup(r, group) & bit) != 0; };
  uint32_t& pm = c.paragraphMask;
  ParagraphFormat& f = c.format;
  const auto flag = [&](bool on, uint32_t bit) { f.flags = on ? (f.flags | bit) : (f.flags & ~bit); };
  if (para(0, kParaAJustify)) {
    const int32_t j = r.justification;
    f.alignment = j == 2 ? 1 : j == 3 ? -1 : j == 4 ? 4 : 0;
    pm |= kParaAlignment;
  }
  if (para(0, kParaALeading)) {
    if (r.leadingMode == 2) {
      f.leading = DoubleToFixed(r.leading);
      f.leadingRatio = DoubleToFixed(r.leadingRatio);
    } else {
      f.leadingRatio = LeadingRatioOf(r.leading);
      f.leading = 0;
    }
    pm |= kParaLeading;
  }
  if (para(1, kParaBLeft)) f.leftMargin = DoubleToFixed(r.leftMargin), pm |= kParaLeftMargin;
  if (para(1, kParaBRight)) f.rightMargin = DoubleToFixed(r.rightMargin), pm |= kParaRightMargin;
  if (para(1, kParaBLeft) || para(1, kParaBIndent)) {
    const Fixed first = DoubleToFixed(r.firstLineIndent) + DoubleToFixed(r.leftMargin);
    f.firstLine = first < 0 ? 0 : first;
    pm |= kParaFirstLine;
  }
  if (para(0, kParaASpaceBefore)) f.spaceBefore = DoubleToFixed(r.spaceBefore), pm |= kParaSpaceBefore;
  if (para(0, kParaASpaceAfter)) f.spaceAfter = DoubleToFixed(r.spaceAfter), pm |= kParaSpaceAfter;
  if (para(0, kParaAMinLine)) f.minLineWidth = HundredLess(r.minLineWidth), pm |= kParaMinLineWidth;
  if (para(0, kParaALastLine)) f.lastLine = HundredLess(r.lastLineJustify), pm |= kParaLastLine;
  if (para(1, kParaBWrap)) f.wrapMargin = DoubleToFixed(r.wrapMargin), pm |= kParaWrapMargin;
  if (para(1, kParaBDropCap)) {
    // Lines without characters (or characters without lines) are no drop cap.
    const bool on = r.dropCapLines != 0 && r.dropCapChars != 0;
    f.dropCap = on ? -1 : 0;
    f.dropCapLines = on ? r.dropCapLines : 0;
    f.dropCapChars = on ? r.dropCapChars : 0;
    pm |= kParaDropCap;
  }
  if (para(2, kParaCHyphenate)) flag(r.hyphenate != 0, kParagraphHyphenate), pm |= kParaHyphenate;
  if (para(2, kParaCSkipCaps)) flag(r.hyphenSkipCaps != 0, kParagraphSkipCaps), pm |= kParaSkipCaps;
  if (para(3, kParaDKeepTogether)) flag(r.keepTogether != 0, kParagraphKeepTogether), pm |= kParaKeepTogether;
  if (para(3, kParaDKeepWithNext)) flag(r.keepWithNext != 0, kParagraphKeepWithNext), pm |= kParaKeepWithNext;
  const int16_t hyphen[] = {r.hyphenMinAfterStart, r.hyphenMinBeforeEnd, r.hyphenMinWord, r.hyphenMaxLines};
  const uint32_t hyphenBits[] = {kParaCAfterStart, kParaCBeforeEnd, kParaCMinWord, kParaCMaxLines};
  for (int i = 0; i < 4; ++i) {
    if (para(2, hyphenBits[i])) f.hyphenation[i] = hyphen[i], pm |= kParaHyphenAfterStart << i;
  }
  const double letter[] = {r.letterSpaceMin, r.letterSpaceDesired, r.letterSpaceMax};
  const double word[] = {r.wordSpaceMin, r.wordSpaceDesired, r.wordSpaceMax};
  for (int i = 0; i < 3; ++i) {
    if (para(3, 0x1u << i)) f.letterSpacing[i] = SpacingOf(letter[i]), pm |= kParaLetterSpacingMin << i;
    if (para(3, 0x8u << i)) f.wordSpacing[i] = SpacingOf(word[i]), pm |= kParaWordSpacingMin << i;
  }
  if (para(3, kParaDWidows)) f.widows = r.widowControl ? r.widowLines : 0, pm |= kParaWidows;
  if (para(3, kParaDOrphans)) f.orphans = r.orphanControl ? r.orphanLines : 0, pm |= kParaOrphans;

  // --- character fields
  const auto chr = [&](uint32_t bit) { return all || (r.charChanged & bit) != 0; };
  uint32_t& rm = c.runMask;
  TextStyle& s = c.style;
  if (chr(kCharFont)) {
    // The host looks fonts up by length-prefixed name; the record keeps its
    // NUL-terminated form.
    uint8_t name[kFontNameSize] = {};
    std::memcpy(name, r.fontName, kFontNameSize - 1);
    host.ToLengthPrefixedString(name);
    int16_t number = s.font;
    if (host.GetFontNumber(name, &number) != 0) s.font = number;
    rm |= kSelectFont;
  }
  if (chr(kCharSize)) {
    const Fixed size = DoubleToFixed(r.size);
    s.size = int16_t(uint32_t(size) >> 16);
    s.sizeFraction = uint16_t(size & 0xFFFF);
    rm |= kSelectSize;
  }
  if (all || (r.charChanged & kCharFaces)) {
    uint8_t keep = 0xFF;
    for (int i = 0; i < 6; ++i) {
      if (!chr(kFaceChar[i])) continue;
      s.face = *FaceField(r, i) ? uint8_t(s.face | kFaceBits[i]) : uint8_t(s.face & ~kFaceBits[i]);
      keep = uint8_t(keep & ~kFaceBits[i]);
    }
    globals.faceKeepMask = keep;
    rm |= forSample ? uint32_t(uint8_t(~keep)) << 24 : kSelectFace | kSelectOr | kSelectAnd;
  }
  globals.runFlagKeepMask = 0;
  if (r.charChanged & kCharCase) {
    s.flags = CaseFlagOf(r.textCase);
    globals.runFlagKeepMask = ~kCaseFlags;
    rm |= forSample ? 0x100 : kSelectFlags | kSelectReplace | kSelectOr | kSelectAnd;
  }
  if (r.charChanged & (kCharFontLock | kCharSizeLock | kCharStyleLock)) {
    if (!forSample) rm |= kSelectFlags | kSelectReplace | kSelectOr | kSelectAnd;
    if (globals.runFlagKeepMask == 0) s.flags = 0, globals.runFlagKeepMask = ~0u;
    struct Lock {
      uint32_t bit;
      uint8_t on;
      uint32_t flag;
    };
    const Lock locks[] = {{kCharFontLock, r.fontLocked, kFlagFontLock},
                          {kCharSizeLock, r.sizeLocked, kFlagSizeLock},
                          {kCharStyleLock, r.styleLocked, kFlagStyleLock}};
    for (const Lock& lock : locks) {
      if (!(r.charChanged & lock.bit)) continue;
      if (lock.on) s.flags |= lock.flag;
      globals.runFlagKeepMask &= ~lock.flag;
    }
  }
  if (r.charChanged & kCharRaise) {
    rm |= kSelectRaise;
    s.shift = -1;
    if (!chr(kCharSize)) s.size = 0, s.sizeFraction = 0, rm |= kSelectSize;
  }
  if (chr(kCharShift) && !(r.charChanged & kCharRaise)) s.shift = DoubleToFixed(r.baselineShift), rm |= kSelectShift;
  if (chr(kCharKerning)) s.kerning = DoubleToFixed(r.kerning), rm |= kSelectKerning;
  if (chr(kCharScale)) {
    FixedToFraction(DoubleToFixed(r.scaleX / 100.0), s.scaleNum[0], s.scaleDen[0]);
    FixedToFraction(DoubleToFixed(r.scaleY / 100.0), s.scaleNum[1], s.scaleDen[1]);
    rm |= kSelectScaling;
  }
  if (chr(kCharFill) && r.fillInk != 0) s.ink = r.fillInk, rm |= kSelectInk;
  if (chr(kCharFrame) && r.frameInk != 0 && r.frameStroke != 0) {
    s.frameInk = r.frameInk;
    s.frameStroke = r.frameStroke;
    rm |= kSelectFrameInk | kSelectFrameStroke;
  }

  // --- style sheet entries
  if (r.styleChanged & kStylePara) {
    if (r.paraStyleId != 0) {
      // A field given the style's own value goes on following the style.
      f.ownMask = paraEntry != nullptr ? ~host.CompareParagraphFields(&f, &paraEntry->format, pm) : ~pm;
      f.styleId = r.paraStyleId;
      pm = 0xFFFFFFFE;
    } else {
      f.ownMask = 0;
      f.styleId = 0;
      pm |= kParaStyleId;
    }
  }
  if (r.styleChanged & kStyleChar) {
    if (r.charStyleId != 0) {
      // Fields given the style's own values go on following the style.
      const uint32_t differing = charEntry != nullptr ? host.CompareTextStyleFields(&s, &charEntry->style, rm) : rm;
      uint32_t own = ~(rm & (differing | ~uint32_t(0x7F00FD))) | 0xFF00FF00;
      if (rm & kSelectFace) own = (own & ((uint32_t(globals.faceKeepMask) << 24) | 0xFFFFFF)) | kSelectFace;
      if (rm & (kSelectFlags | kSelectReplace)) {
        own = (own & (((globals.runFlagKeepMask << 8) & 0xFF00) | 0xFFFF00FF)) | kSelectFlags | kSelectReplace;
      }
      s.ownMask = own;
      s.charStyleId = r.charStyleId;
      rm = 0xF151800F;
      if (charEntry != nullptr && (charEntry->flags & kStyleSetsFill)) {
        s.ink = charEntry->style.ink;
      } else {
        rm &= ~uint32_t(kSelectInk);
      }
      if (charEntry != nullptr && (charEntry->flags & kStyleSetsFrame)) {
        s.frameInk = charEntry->style.frameInk;
        s.frameStroke = charEntry->style.frameStroke;
      } else {
        rm &= ~uint32_t(kSelectFrameInk | kSelectFrameStroke);
      }
      s.ownStyle = 0;
    } else {
      s.charStyleId = 0;
      s.ownMask = 0;
      rm |= kSelectCharStyleId;
    }
  }
  return c;
}

}  // namespace lm::fontstyler
