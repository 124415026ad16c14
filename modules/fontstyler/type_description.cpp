// The describers of type attributes and of style chains.
#include "type_description.h"

#include <cstring>
#include <functional>

#include "read_attributes.h"
#include "shell/module_globals.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

std::string S(int32_t id) { return ToolString().FromResource(id).Text(); }

// Writes items with one "; " between them.
class Items {
 public:
  Items(DescriptionText& text, bool all) : text_(text), all_(all) {}
  // An item considered when changed, asked for all, or set by the text itself.
  bool Wanted(bool changed, uint32_t styleMask, uint32_t maskBit) const {
    return changed || all_ || !(styleMask & maskBit);
  }
  void Begin() {
    if (any_) text_.AppendPiece("; ");
    any_ = true;
  }
  void Put(const std::string& piece) { text_.AppendText(piece); }
  void Number(double value) { text_.AppendFixed(DoubleToFixed(value)); }
  void Short(int16_t value) { text_.AppendShort(value); }
  bool all() const { return all_; }
  bool any() const { return any_; }

 private:
  DescriptionText& text_;
  bool all_;
  bool any_ = false;
};

}  // namespace

bool DescribeParagraphAttributes(DescriptionText& text, const TypeAttributes& r, bool all) {
  Items items(text, all);
  const uint32_t mask = r.paraStyleMask;
  // label, value writer: the value, or " Many different" when mixed.
  const auto item = [&](bool changed, uint32_t maskBit, bool known, bool further, int32_t label,
                        const std::function<void()>& value) {
    if (!further || !items.Wanted(changed, mask, maskBit)) return;
    items.Begin();
    if (label != 0) items.Put(S(label));
    if (known || all) {
      value();
    } else {
      items.Put(S(19302));
    }
  };
  const auto onOff = [&](bool on) { items.Put(S(on ? 19316 : 19317)); };
  const auto setNone = [&](double v) { items.Put(S(v != 0.0 ? 19329 : 19328)); };
  const auto percent = [&](double v) {
    items.Number(v);
    items.Put("%");
  };
  const auto points = [&](double v) {
    items.Number(v);
    items.Put(S(19310));
  };
  item(r.paraChangedA & 0x1, 0x4, r.paraKnownA & 0x1, true, 19301, [&] {
    if (r.justification >= 1 && r.justification <= 4) {
      const int32_t names[] = {19303, 19305, 19304, 19306};
      items.Put(S(names[r.justification - 1]));
    }
  });
  item(r.paraChangedA & 0x8, 0x2, r.paraKnownA & 0x8, true, 19307, [&] {
    if (r.leadingMode == 1) {
      items.Put(S(19308));
      percent(r.leading);
    } else {
      items.Put(S(19309));
      points(r.leading);
    }
  });
  item(r.paraChangedA & 0x40, 0x80, r.paraKnownA & 0x40, true, 19311, [&] { points(r.spaceBefore); });
  item(r.paraChangedA & 0x80, 0x100, r.paraKnownA & 0x80, true, 19312, [&] { points(r.spaceAfter); });
  item(r.paraChangedA & 0x2, 0x800000, r.paraKnownA & 0x2, true, 19313, [&] { percent(r.minLineWidth); });
  item(r.paraChangedA & 0x4, 0x400, r.paraKnownA & 0x4, r.justification == 4, 19314,
       [&] { percent(r.lastLineJustify); });
  item(r.paraChangedC & 0x1, 0x20000, r.paraKnownC & 0x1, true, 19315, [&] { onOff(r.hyphenate); });
  const bool hyphenate = r.hyphenate != 0;
  item(r.paraChangedC & 0x20, 0x40000, r.paraKnownC & 0x20, hyphenate, 19318, [&] { onOff(r.hyphenSkipCaps); });
  const int16_t hyphen[] = {r.hyphenMinAfterStart, r.hyphenMinBeforeEnd, r.hyphenMinWord, r.hyphenMaxLines};
  for (int i = 0; i < 4; ++i) {
    const uint32_t bit = 0x2u << i;
    item(r.paraChangedC & bit, 0x80000u << i, r.paraKnownC & bit, hyphenate, 19319 + i,
         [&] { items.Short(hyphen[i]); });
  }
  item(r.paraChangedB & 0x30, 0x40, (r.paraKnownB & 0x30) == 0x30, true, 19323, [&] {
    if (r.dropCapLines != 0 && r.dropCapChars != 0) {
      items.Short(r.dropCapLines);
      items.Put(S(19324));
      items.Short(r.dropCapChars);
      items.Put(S(r.dropCapChars == 1 ? 19325 : 19326));
    } else {
      items.Put(S(19317));
    }
  });
  item(r.paraChangedB & 0x1, 0x8, r.paraKnownB & 0x1, true, 19327, [&] { setNone(r.leftMargin); });
  item(r.paraChangedB & 0x2, 0x10, r.paraKnownB & 0x2, true, 19330, [&] { setNone(r.rightMargin); });
  item(r.paraChangedB & 0x4, 0x20, r.paraKnownB & 0x4, true, 19331, [&] { setNone(r.firstLineIndent); });
  item(r.paraChangedB & 0x8, 0x20000000, r.paraKnownB & 0x8, true, 19332, [&] { setNone(r.wrapMargin); });
  const double letter[] = {r.letterSpaceMin, r.letterSpaceDesired, r.letterSpaceMax};
  const double word[] = {r.wordSpaceMin, r.wordSpaceDesired, r.wordSpaceMax};
  for (int i = 0; i < 3; ++i) {
    item(r.paraChangedD & (0x1u << i), 0x4000u << i, r.paraKnownD & (0x1u << i), true, 19333 + i,
         [&] { percent(letter[i]); });
  }
  for (int i = 0; i < 3; ++i) {
    item(r.paraChangedD & (0x8u << i), 0x800u << i, r.paraKnownD & (0x8u << i), true, 19336 + i,
         [&] { percent(word[i]); });
  }
  const auto lines = [&](bool on, int16_t count) {
    if (!on) return items.Put(S(19317));
    items.Short(count);
    items.Put(count < 2 ? S(19340) : S(19324));
  };
  item(r.paraChangedD & 0x40, 0x1000000, r.paraKnownD & 0x40, true, 19339,
       [&] { lines(r.widowControl, r.widowLines); });
  item(r.paraChangedD & 0x80, 0x2000000, r.paraKnownD & 0x80, true, 19341,
       [&] { lines(r.orphanControl, r.orphanLines); });
  item(r.paraChangedD & 0x100, 0x8000000, r.paraKnownD & 0x100, true, 19342, [&] { onOff(r.keepTogether); });
  item(r.paraChangedD & 0x200, 0x4000000, r.paraKnownD & 0x200, true, 19343, [&] { onOff(r.keepWithNext); });
  if (items.Wanted(r.hasTabs != 0, mask, 0x10000000)) {
    items.Begin();
    items.Put(r.tabsKnown || all ? S(r.hasTabs ? 19345 : 19346) : S(19344));
  }
  return items.any();
}

bool DescribeCharacterAttributes(DescriptionText& text, const TypeAttributes& r, bool all) {
  HostProcs& host = Host();
  Items items(text, all);
  const uint32_t mask = r.charStyleMask;
  const uint32_t changed = r.charChanged;
  const uint32_t known = r.charKnown;
  // Mixed: neither known nor asked for all.
  const auto mixed = [&](uint32_t bits) { return (known & bits) != bits && !all; };

  if (items.Wanted(changed & 0x1, mask, 0x1)) {
    items.Begin();
    items.Put(S(19347));
    if (mixed(0x1)) {
      items.Put(S(19302));
    } else {
      uint8_t name[kFontNameSize] = {};
      std::memcpy(name, r.fontName, kFontNameSize - 1);
      host.ToLengthPrefixedString(name);
      int16_t number = 0;
      host.GetFontNumber(name, &number);
      uint8_t shown[256] = {};
      if (number != 0 && host.IsFontReplaced(number, shown) != 0) {
        items.Put(r.fontName);
        items.Put("*->");
        items.Put(std::string(reinterpret_cast<const char*>(shown + 1), shown[0]));
      } else {
        const int16_t technology = number != 0 ? host.GetFontTechnology(number) : 0;
        if (technology == 1) items.Put("ATM-");
        if (technology == 2) items.Put("TT-");
        items.Put(r.fontName);
      }
    }
  }
  if (items.Wanted(changed & 0x4, mask, 0x4)) {
    items.Begin();
    items.Put(S(19348));
    if (mixed(0x4)) {
      items.Put(S(19302));
    } else {
      items.Number(r.size);
      items.Put(S(19310));
    }
  }
  // Faces.
  const uint8_t faces[] = {r.bold, r.italic, r.underline, r.outline, r.shadow, r.strikeThrough};
  const uint32_t faceMask[] = {0x1000000, 0x2000000, 0x4000000, 0x8000000, 0x10000000, 0x80000000};
  if ((changed & 0x3F0) || all || (mask & 0x9F000000) != 0x9F000000) {
    items.Begin();
    items.Put(S(19349));
    bool wrote = false;
    for (int i = 0; i < 6; ++i) {
      const uint32_t bit = 0x10u << i;
      if (!((changed & bit) || all || !(mask & faceMask[i]))) continue;
      const int32_t first = 19350 + 3 * i;
      if (mixed(bit)) {
        items.Put(S(first)), wrote = true;
      } else if (faces[i]) {
        items.Put(S(first + 1)), wrote = true;
      } else if (!all) {
        items.Put(S(first + 2)), wrote = true;
      }
    }
    if (!wrote && all) items.Put(S(19368));
  }
  if (items.Wanted(changed & 0x800, mask, 0x100)) {
    items.Begin();
    items.Put(S(19369));
    if (mixed(0x800)) {
      items.Put(S(19302));
    } else {
      items.Put(S(r.textCase >= 2 && r.textCase <= 5 ? 19370 + (r.textCase - 2) : 19374));
    }
  }
  if (items.Wanted(changed & 0x2000, mask, 0x100000)) {
    const Fixed k = DoubleToFixed(r.kerning);
    if (mixed(0x2000)) {
      items.Begin();
      items.Put(S(19375));
    } else if (k != 0 || all) {
      items.Begin();
      items.Put(S(19376));
      if (k == 0) {
        items.Put(S(19374));
      } else {
        items.Put(S(k < 0 ? 19377 : 19378));
        items.Number(k < 0 ? -r.kerning : r.kerning);
        items.Put(S(19310));
      }
    }
  }
  if (items.Wanted(changed & 0x1000, mask, 0x10000)) {
    const Fixed b = DoubleToFixed(r.baselineShift);
    if (mixed(0x1000)) {
      items.Begin();
      items.Put(S(19379));
    } else if (b != 0 || all) {
      items.Begin();
      if (b == 0) {
        items.Put(S(19380));
      } else if (b < 0) {
        items.Put(S(19382));
        items.Number(-r.baselineShift);
        items.Put(S(19310));
      } else {
        items.Put(S(19381));
        items.Number(r.baselineShift);
        items.Put(S(19383));
      }
    }
  }
  if (items.Wanted(changed & 0xC000, mask, 0x400000)) {
    items.Begin();
    if (mixed(0xC000)) {
      items.Put(S(19384));
    } else if (r.scaleX == r.scaleY) {
      if (r.scaleX != 100) {
        items.Put(S(19385));
        items.Number(r.scaleX);
        items.Put("%");
      } else {
        items.Put(S(19386));
      }
    } else {
      items.Put(S(19387));
      if (r.scaleX != 100) items.Number(r.scaleX), items.Put("% ");
      items.Put(S(19388));
      if (r.scaleY != 100) items.Number(r.scaleY), items.Put("%");
    }
  }
  struct Flag {
    uint32_t changedBit, maskBit;
    bool on;
    int32_t mixedText, onText, offText;
  };
  const Flag flags[] = {
      {0x10000, 0x8, r.fillInk != 0, 19389, 19391, 19390},
      {0x20000, 0x200, r.frameInk != 0 || r.frameStroke != 0, 19392, 19394, 19393},
      {0x2, 0x1000, r.fontLocked != 0, 19395, 19396, 19397},
      {0x8, 0x4000, r.sizeLocked != 0, 19398, 19401, 19402},
      {0x400, 0x2000, r.styleLocked != 0, 19403, 19404, 19405},
  };
  for (const Flag& flag : flags) {
    if (!items.Wanted(changed & flag.changedBit, mask, flag.maskBit)) continue;
    items.Begin();
    items.Put(S(mixed(flag.changedBit) ? flag.mixedText : flag.on ? flag.onText : flag.offText));
  }
  return items.any();
}

namespace {

// The style chain of one kind: a first line for what the record adds, then
// each style with what it adds to its parent.
std::string DescribeChain(const TypeAttributes& given, bool character) {
  HostProcs& host = Host();
  DescriptionText text;
  const int32_t id = character ? given.charStyleId : given.paraStyleId;
  const int16_t bit = character ? kStyleChar : kStylePara;
  const auto nameOf = [&](int32_t style) -> std::string {
    const char* name = nullptr;
    if (character) {
      if (const CharacterStyleEntry* e = host.GetStyleEntry(style)) name = e->name;
    } else if (const ParagraphStyleEntry* e = host.GetTypeStyle(style)) {
      name = e->name;
    }
    return name != nullptr ? std::string(name, strnlen(name, kStyleNameSize)) : std::string();
  };
  const auto parentOf = [&](int32_t style) -> int32_t {
    if (character) {
      const CharacterStyleEntry* e = host.GetStyleEntry(style);
      return e != nullptr ? e->basedOn : 0;
    }
    const ParagraphStyleEntry* e = host.GetTypeStyle(style);
    return e != nullptr ? e->basedOn : 0;
  };
  const auto describe = [&](const TypeAttributes& r, bool all) {
    character ? DescribeCharacterAttributes(text, r, all) : DescribeParagraphAttributes(text, r, all);
  };
  const auto changedAny = [&](const TypeAttributes& r) {
    return character ? r.charChanged != 0 : (r.paraChangedA | r.paraChangedB | r.paraChangedC | r.paraChangedD) != 0;
  };
  if (id != 0 && (given.styleKnown & bit)) {
    const uint32_t own = character ? given.charStyleMask : given.paraStyleMask;
    if (changedAny(given) || own != ~0u) {
      text.AppendText(nameOf(id));
      text.AppendBreak();
      text.AppendText("+ ");
      TypeAttributes onlyChanged = given;
      (character ? onlyChanged.charStyleMask : onlyChanged.paraStyleMask) = ~0u;
      describe(onlyChanged, false);
      text.AppendNewline();
    }
    // A chain longer than the sheet has entries has come round.
    int32_t limit = (character ? host.GetStyleEntryCount() : host.GetTypeStyleCount()) + 1;
    for (int32_t style = id; style != 0 && limit-- > 0; style = parentOf(style)) {
      text.AppendText(nameOf(style));
      text.AppendBreak();
      text.AppendText(S(19408));
      TypeAttributes work = DefaultTypeAttributes();
      work.styleKnown = bit;
      (character ? work.charStyleId : work.paraStyleId) = style;
      ReadTypeAttributes(work, true);
      const int32_t parent = parentOf(style);
      if (parent != 0) {
        text.AppendText(nameOf(parent));
        text.AppendText(" + ");
        uint32_t entryOwn = 0;
        if (character) {
          entryOwn = host.GetStyleEntry(style)->style.ownMask;
          MergeCharMask(work, entryOwn, false);
        } else {
          entryOwn = host.GetTypeStyle(style)->format.ownMask;
          MergeParaMask(work, entryOwn);
        }
        (character ? work.charStyleMask : work.paraStyleMask) = ~0u;
        describe(work, false);
      } else {
        describe(work, true);
      }
      text.AppendNewline();
    }
  } else if (given.styleKnown & bit || (given.styleChanged & bit)) {
    text.AppendText(S(19406));
    text.AppendPiece("; ");
    TypeAttributes all = given;
    if (character) {
      all.charChanged |= all.charKnown;
    } else {
      all.paraChangedA |= all.paraKnownA, all.paraChangedB |= all.paraKnownB;
      all.paraChangedC |= all.paraKnownC, all.paraChangedD |= all.paraKnownD;
    }
    (character ? all.charStyleMask : all.paraStyleMask) = ~0u;
    describe(all, false);
  } else {
    text.AppendText(S(19407));
  }
  text.AppendBreak();
  text.AppendBreak();
  return text.text();
}

}  // namespace

std::string DescribeTypeAttributes(const TypeAttributes& record) {
  TypeAttributes copy = record;
  if (copy.isCharStyle != 0) {
    MergeCharMask(copy, ~copy.charStyleMask, true);
    return DescribeChain(copy, true);
  }
  MergeParaMask(copy, ~copy.paraStyleMask);
  return DescribeChain(copy, false);
}

}  // namespace lm::fontstyler
