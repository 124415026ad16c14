// The type attributes record: defaults, masks and the stored form.
#include "type_attributes.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/text_records.h"

namespace lm::fontstyler {
namespace {

// Every field of the stored form in order, reserved bytes included, so that
// the writer and the reader cannot disagree on the layout.
template <typename Record, typename Visitor>
void VisitFields(Record& r, Visitor&& v) {
  v.Text(r.fontName);
  v(r.fontLocked), v.Gap(r.reserved257);
  v(r.size);
  v(r.sizeLocked), v(r.bold), v(r.italic), v(r.underline), v(r.outline), v(r.shadow), v(r.strikeThrough);
  v(r.styleLocked), v(r.textCase), v.Gap(r.reserved284);
  v(r.baselineShift), v(r.kerning), v(r.scaleX), v(r.scaleY);
  v(r.verticalText), v.Gap(r.reserved321);
  v(r.justification), v(r.minLineWidth), v(r.lastLineJustify), v(r.leadingMode), v.Gap(r.reserved348);
  v(r.leading), v(r.fixedLeading), v(r.spaceBefore), v(r.spaceAfter), v(r.leftMargin), v(r.rightMargin);
  v(r.firstLineIndent), v(r.wrapMargin), v(r.dropCapLines), v(r.dropCapChars);
  v(r.hyphenate), v(r.reserved421), v(r.hyphenMinAfterStart), v(r.hyphenMinBeforeEnd), v(r.hyphenMinWord);
  v(r.hyphenMaxLines), v(r.hyphenSkipCaps), v(r.reserved431);
  v(r.letterSpaceMin), v(r.letterSpaceDesired), v(r.letterSpaceMax);
  v(r.wordSpaceMin), v(r.wordSpaceDesired), v(r.wordSpaceMax), v(r.leadingRatio);
  v(r.widowControl), v(r.reserved489), v(r.widowLines), v(r.orphanControl), v(r.reserved493), v(r.orphanLines);
  v(r.keepTogether), v(r.keepWithNext), v.Gap(r.reserved498);
  v(r.charKnown), v(r.paraKnownA), v(r.paraKnownB), v(r.paraKnownC), v(r.paraKnownD);
  v(r.styleKnown), v(r.styleChanged), v(r.charStyleId), v(r.paraStyleId), v(r.charStyleMask), v(r.paraStyleMask);
  v(r.fillInk), v(r.frameInk), v(r.frameStroke), v(r.hasTabs), v(r.tabsKnown), v.Gap(r.reserved554);
  v(r.firstRunSize), v(r.secondRunSize), v(r.dialogPane), v.Gap(r.reserved578), v(r.styleListIndex);
  v(r.isCharStyle), v.Gap(r.reserved586);
  v(r.charChanged), v(r.paraChangedA), v(r.paraChangedB), v(r.paraChangedC), v(r.paraChangedD);
  v(r.unnamed608), v(r.unnamed610), v(r.linkInk), v(r.visitedLinkInk), v.Gap(r.reserved620);
}

class Writer {
 public:
  void Text(const char (&text)[kFontNameSize]) { out_.Bytes(text, kFontNameSize); }
  // Reserved bytes are written as zeros whatever the record holds.
  template <size_t N>
  void Gap(const uint8_t (&)[N]) {
    out_.Zeros(N);
  }
  void operator()(uint8_t v) { out_.U8(v); }
  void operator()(int16_t v) { out_.I16(v); }
  void operator()(int32_t v) { out_.I32(v); }
  void operator()(uint32_t v) { out_.U32(v); }
  void operator()(double v) { out_.F64(v); }
  ByteWriter& out() { return out_; }

 private:
  ByteWriter out_{ByteOrder::Little};
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : in_(bytes, ByteOrder::Little) {}
  void Text(char (&text)[kFontNameSize]) { in_.Bytes(text, kFontNameSize); }
  template <size_t N>
  void Gap(uint8_t (&gap)[N]) {
    in_.Skip(N);
    std::memset(gap, 0, N);
  }
  void operator()(uint8_t& v) { v = in_.U8(); }
  void operator()(int16_t& v) { v = in_.I16(); }
  void operator()(int32_t& v) { v = in_.I32(); }
  void operator()(uint32_t& v) { v = in_.U32(); }
  void operator()(double& v) { v = in_.F64(); }

 private:
  ByteReader in_;
};

}  // namespace

TypeAttributes DefaultTypeAttributes() {
  TypeAttributes r{};
  r.size = 12.0;
  r.textCase = 1;
  r.scaleX = r.scaleY = 100.0;
  r.justification = 1;
  r.lastLineJustify = 75.0;
  r.leadingMode = 1;
  r.leading = 100.0;
  r.hyphenate = 1;
  r.hyphenMinAfterStart = 3;
  r.hyphenMinBeforeEnd = 2;
  r.hyphenMinWord = 6;
  r.hyphenMaxLines = 3;
  r.hyphenSkipCaps = 1;
  r.letterSpaceMin = r.letterSpaceDesired = 100.0;
  r.letterSpaceMax = 110.0;
  r.wordSpaceMin = r.wordSpaceDesired = 100.0;
  r.wordSpaceMax = 150.0;
  r.widowLines = r.orphanLines = 2;
  r.charKnown = r.paraKnownA = r.paraKnownB = r.paraKnownC = r.paraKnownD = 15;
  r.dialogPane = 1;
  r.styleListIndex = 1;
  r.unnamed608 = r.unnamed610 = 64;
  return r;
}

void ClearKnown(TypeAttributes& r) { r.charKnown = r.paraKnownA = r.paraKnownB = r.paraKnownC = r.paraKnownD = 0; }

void ClearChanged(TypeAttributes& r) {
  r.charChanged = r.paraChangedA = r.paraChangedB = r.paraChangedC = r.paraChangedD = 0;
  r.styleChanged = 0;
}

void MarkKnownChanged(TypeAttributes& r) {
  r.charChanged |= r.charKnown;
  r.paraChangedA |= r.paraKnownA;
  r.paraChangedB |= r.paraKnownB;
  r.paraChangedC |= r.paraKnownC;
  r.paraChangedD |= r.paraKnownD;
}

bool NothingChanged(const TypeAttributes& r) {
  return (r.charChanged | r.paraChangedA | r.paraChangedB | r.paraChangedC | r.paraChangedD) == 0 &&
         r.styleChanged == 0;
}

void MergeCharMask(TypeAttributes& r, uint32_t runMask, bool useKnown) {
  struct Pair {
    uint32_t run;
    uint32_t changed;
  };
  static constexpr Pair kPairs[] = {
      {kSelectFont, kCharFont},    {kSelectSize, kCharSize},
      {0x1000000, kCharBold},      {0x2000000, kCharItalic},
      {0x4000000, kCharUnderline}, {0x8000000, kCharOutline},
      {0x10000000, kCharShadow},   {0x80000000, kCharStrike},
      {0x100, kCharCase},          {kSelectKerning, kCharKerning},
      {kSelectShift, kCharShift},  {kSelectInk, kCharFill},
      {0x200, kCharFrame},         {0x1000, kCharFontLock},
      {0x4000, kCharSizeLock},     {0x2000, kCharStyleLock},
  };
  const uint32_t allowed = useKnown ? r.charKnown : ~0u;
  for (const Pair& pair : kPairs) {
    if ((runMask & pair.run) && (allowed & pair.changed)) r.charChanged |= pair.changed;
  }
  if ((runMask & kSelectScaling) && (allowed & kCharScale) == kCharScale) r.charChanged |= kCharScale;
}

void MergeParaMask(TypeAttributes& r, uint32_t mask) {
  struct Pair {
    uint32_t host;
    uint32_t* group;
    uint32_t bit;
  };
  const Pair pairs[] = {
      {kParaAlignment, &r.paraChangedA, kParaAJustify},
      {kParaLeading, &r.paraChangedA, kParaALeading},
      {kParaSpaceBefore, &r.paraChangedA, kParaASpaceBefore},
      {kParaSpaceAfter, &r.paraChangedA, kParaASpaceAfter},
      {kParaMinLineWidth, &r.paraChangedA, kParaAMinLine},
      {kParaLastLine, &r.paraChangedA, kParaALastLine},
      {kParaDropCap, &r.paraChangedB, kParaBDropCap},
      {kParaLeftMargin, &r.paraChangedB, kParaBLeft},
      {kParaRightMargin, &r.paraChangedB, kParaBRight},
      {kParaFirstLine, &r.paraChangedB, kParaBIndent},
      {kParaWrapMargin, &r.paraChangedB, kParaBWrap},
      {kParaHyphenate, &r.paraChangedC, kParaCHyphenate},
      {kParaSkipCaps, &r.paraChangedC, kParaCSkipCaps},
      {kParaHyphenAfterStart, &r.paraChangedC, kParaCAfterStart},
      {kParaHyphenBeforeEnd, &r.paraChangedC, kParaCBeforeEnd},
      {kParaHyphenMinWord, &r.paraChangedC, kParaCMinWord},
      {kParaHyphenMaxLines, &r.paraChangedC, kParaCMaxLines},
      {kParaLetterSpacingMin, &r.paraChangedD, 0x1},
      {kParaLetterSpacingDesired, &r.paraChangedD, 0x2},
      {kParaLetterSpacingMax, &r.paraChangedD, 0x4},
      {kParaWordSpacingMin, &r.paraChangedD, 0x8},
      {kParaWordSpacingDesired, &r.paraChangedD, 0x10},
      {kParaWordSpacingMax, &r.paraChangedD, 0x20},
      {kParaWidows, &r.paraChangedD, kParaDWidows},
      {kParaOrphans, &r.paraChangedD, kParaDOrphans},
      {kParaKeepTogether, &r.paraChangedD, kParaDKeepTogether},
      {kParaKeepWithNext, &r.paraChangedD, kParaDKeepWithNext},
  };
  for (const Pair& pair : pairs) {
    if (mask & pair.host) *pair.group |= pair.bit;
  }
}

std::array<uint8_t, kTypeAttributesSize> EncodeTypeAttributes(const TypeAttributes& record) {
  Writer writer;
  VisitFields(record, writer);
  std::array<uint8_t, kTypeAttributesSize> bytes{};
  std::memcpy(bytes.data(), writer.out().bytes().data(), bytes.size());
  return bytes;
}

std::optional<TypeAttributes> DecodeTypeAttributes(std::span<const uint8_t> bytes) {
  if (bytes.size() != kTypeAttributesSize) return std::nullopt;
  if (std::memchr(bytes.data(), 0, kFontNameSize) == nullptr) return std::nullopt;
  TypeAttributes record{};
  Reader reader(bytes);
  VisitFields(record, reader);
  return record;
}

}  // namespace lm::fontstyler
