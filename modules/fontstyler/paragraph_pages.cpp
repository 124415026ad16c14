// The Paragraph, Indent, Hyphens and Spacing pages.
#include "paragraph_pages.h"

#include "sdk/tool_string.h"
#include "shell/item_pictures.h"
#include "shell/module_globals.h"
#include "type_changes.h"

namespace lm::fontstyler {
namespace {

constexpr int32_t kFirstAlign = 300, kLastAlign = 303, kMinLine = 304, kLastLine = 305;
constexpr int32_t kLeadingMode = 306, kLeadingValue = 307, kLeadingUnit = 2075, kBefore = 308, kAfter = 309;
constexpr int32_t kLeft = 402, kRight = 403, kFirstLine = 404, kWrap = 405, kDropLines = 406, kDropChars = 407;
constexpr int32_t kHyphenate = 500, kSkipCaps = 505;
constexpr int32_t kWidow = 606, kWidowLines = 607, kOrphan = 608, kOrphanLines = 609, kKeep = 610, kKeepNext = 611;
constexpr int32_t kStrPercent = 1070, kStrPoints = 1071;
constexpr double kOpenEnd = 32767;

void ShowJustification(const TypeAttributes& r) {
  SetItemEnabled(kMinLine, r.justification != 4);
  SetItemEnabled(kLastLine, r.justification == 4);
}

void ShowLeadingUnit(const TypeAttributes& r) {
  SetItemText(kLeadingUnit, ToolString().FromResource(r.leadingMode == 2 ? kStrPoints : kStrPercent).Text());
}

// The widow or orphan box: on, it enables its line count (2 when there
// were none) and selects it; off, the count shows 0 and keeps its value.
void SetLinesBox(uint8_t& field, int16_t& lines, uint32_t& changed, uint32_t bit, int32_t linesItem, double v) {
  field = uint8_t(v);
  if (v == 2) {
    changed &= ~bit;
    return;
  }
  changed |= bit;
  if (v == 1) {
    SetItemEnabled(linesItem, true);
    if (lines == 0) lines = 2;
    SetItemValue(linesItem, lines);
  } else {
    SetItemValue(linesItem, 0);
    SetItemEnabled(linesItem, false);
  }
}

// Minimum, desired and maximum of the letter (first 600) or word (603)
// spacing: the limits of the three fields follow the values, and the
// desired one stays between the others.
struct Spacing {
  double& minimum;
  double& desired;
  double& maximum;
  int32_t first;
  uint32_t firstBit;
};
Spacing LetterSpacing(TypeAttributes& r) {
  return {r.letterSpaceMin, r.letterSpaceDesired, r.letterSpaceMax, 600, 0x1};
}
Spacing WordSpacing(TypeAttributes& r) { return {r.wordSpaceMin, r.wordSpaceDesired, r.wordSpaceMax, 603, 0x8}; }

void ShowSpacingLimits(const Spacing& s) {
  SetItemRange(s.first, 0, s.maximum);
  SetItemRange(s.first + 1, s.minimum, s.maximum);
  SetItemRange(s.first + 2, s.minimum, kOpenEnd);
}

void SpacingChanged(TypeAttributes& r, const Spacing& s, int32_t which, double v) {
  const uint32_t desiredBit = s.firstBit << 1;
  if (which == 0) {
    s.minimum = v;
    r.paraChangedD |= s.firstBit;
    if (s.desired < s.minimum) {
      s.desired = s.minimum;
      r.paraChangedD |= desiredBit;
      SetItemValue(s.first + 1, s.desired);
    }
  } else if (which == 1) {
    s.desired = v;
    r.paraChangedD |= desiredBit;
    if (s.desired < s.minimum) s.desired = s.minimum;
    if (s.desired > s.maximum) s.desired = s.maximum;
  } else {
    s.maximum = v;
    r.paraChangedD |= s.firstBit << 2;
    if (s.desired > s.maximum) {
      s.desired = s.maximum;
      r.paraChangedD |= desiredBit;
      SetItemValue(s.first + 1, s.desired);
    }
  }
  ShowSpacingLimits(s);
}

void DropLinesChanged(TypeAttributes& r, double v) {
  const double shownChars = ItemValue(kDropChars);
  int32_t lines = int32_t(v);
  if (lines == 0) {
    r.dropCapChars = 0;
    r.paraChangedB |= 0x20;
    SetItemValue(kDropChars, 0);
  } else if (lines == 1) {
    // A one-line drop cap never stays: up to two lines from none, down to
    // none from a drop cap.
    lines = shownChars == 0 ? 2 : 0;
    r.dropCapChars = shownChars == 0 ? 1 : 0;
    r.paraChangedB |= 0x20;
    SetItemValue(kDropLines, lines);
    SetItemValue(kDropChars, r.dropCapChars);
  }
  if (shownChars == 0 && lines != 0) {
    r.dropCapChars = 1;
    r.paraChangedB |= 0x20;
    SetItemValue(kDropChars, 1);
  }
  r.dropCapLines = int16_t(lines);
  r.paraChangedB |= 0x10;
}

void DropCharsChanged(TypeAttributes& r, double v) {
  if (v == 0) {
    r.dropCapLines = 0;
    r.paraChangedB |= 0x10;
    SetItemValue(kDropLines, 0);
  } else if (ItemValue(kDropLines) < 2) {
    r.dropCapLines = 2;
    r.paraChangedB |= 0x10;
    SetItemValue(kDropLines, 2);
  }
  r.dropCapChars = int16_t(v);
  r.paraChangedB |= 0x20;
}

}  // namespace

void InitParagraphPage(DialogWindow* page, TypePane pane) {
  HostProcs& host = Host();
  switch (pane) {
    case kPaneParagraph:
      for (int32_t item = kFirstAlign; item <= kLastAlign; ++item) {
        host.InitRadioButtonItem(page, item);
        SetItemPictures(page, item, 1218 + 2 * (item - kFirstAlign), 1219 + 2 * (item - kFirstAlign),
                        1246 + (item - kFirstAlign));
      }
      InitNumberItem(page, kMinLine, 0, 100, 2);
      InitNumberItem(page, kLastLine, 0, 100, 2);
      InitStringPopup(page, kLeadingMode, 1068, 2);
      InitNumberItem(page, kLeadingValue, 1, 1000, 2);
      InitNumberItem(page, kBefore, 0, 100, 2);
      InitNumberItem(page, kAfter, 0, 100, 2);
      return;
    case kPaneIndent:
      InitNumberItem(page, kLeft, 0, 720, -1);
      InitNumberItem(page, kRight, 0, 720, -1);
      InitNumberItem(page, kFirstLine, -720, 720, -1);
      InitNumberItem(page, kWrap, -1000, 1000, -1);
      InitNumberItem(page, kDropLines, 0, 10, 0);
      InitNumberItem(page, kDropChars, 0, 10, 0);
      return;
    case kPaneHyphens:
      host.InitCheckBoxItem(page, kHyphenate);
      host.InitCheckBoxItem(page, kSkipCaps);
      for (int16_t item = 501; item <= 504; ++item) InitNumberItem(page, item, 0, 99, 0);
      host.SetDialogItemMinValue(page, 501, 2);
      host.SetDialogItemMinValue(page, 502, 2);
      host.SetDialogItemMinValue(page, 504, 1);
      return;
    case kPaneSpacing:
      for (int16_t item = 600; item <= 605; ++item) InitNumberItem(page, item, 0, kOpenEnd, 2);
      for (int32_t box : {kWidow, kOrphan, kKeep, kKeepNext}) host.InitCheckBoxItem(page, box);
      InitNumberItem(page, kWidowLines, 0, 9999, 2);
      InitNumberItem(page, kOrphanLines, 0, 9999, 2);
      return;
    default: return;
  }
}

void FillParagraphPane(const TypeAttributes& r, TypePane pane) {
  const auto a = [&](uint32_t bit) { return (r.paraKnownA & bit) != 0; };
  const auto b = [&](uint32_t bit) { return (r.paraKnownB & bit) != 0; };
  const auto c = [&](uint32_t bit) { return (r.paraKnownC & bit) != 0; };
  const auto d = [&](uint32_t bit) { return (r.paraKnownD & bit) != 0; };
  switch (pane) {
    case kPaneParagraph:
      for (int32_t item = kFirstAlign; item <= kLastAlign; ++item)
        SetItemValue(item, a(kParaAJustify) && r.justification == item - kFirstAlign + 1 ? 1 : 0);
      ShowJustification(r);
      ShowNumber(kMinLine, r.minLineWidth, a(kParaAMinLine));
      ShowNumber(kLastLine, r.lastLineJustify, a(kParaALastLine));
      if (a(kParaALeading)) {
        SetItemValue(kLeadingMode, r.leadingMode);
      } else {
        SetItemText(kLeadingMode, "");
      }
      ShowNumber(kLeadingValue, r.leading, a(kParaALeading));
      ShowLeadingUnit(r);
      ShowNumber(kBefore, r.spaceBefore, a(kParaASpaceBefore));
      ShowNumber(kAfter, r.spaceAfter, a(kParaASpaceAfter));
      return;
    case kPaneIndent:
      ShowNumber(kLeft, r.leftMargin, b(kParaBLeft));
      ShowNumber(kRight, r.rightMargin, b(kParaBRight));
      ShowNumber(kFirstLine, r.firstLineIndent, b(kParaBIndent));
      ShowNumber(kWrap, r.wrapMargin, b(kParaBWrap));
      ShowNumber(kDropLines, r.dropCapLines, b(0x10));
      ShowNumber(kDropChars, r.dropCapChars, b(0x20));
      return;
    case kPaneHyphens:
      ShowState(kHyphenate, r.hyphenate, c(kParaCHyphenate));
      ShowNumber(501, r.hyphenMinAfterStart, c(kParaCAfterStart));
      ShowNumber(502, r.hyphenMinBeforeEnd, c(kParaCBeforeEnd));
      ShowNumber(503, r.hyphenMinWord, c(kParaCMinWord));
      ShowNumber(504, r.hyphenMaxLines, c(kParaCMaxLines));
      ShowState(kSkipCaps, r.hyphenSkipCaps, c(kParaCSkipCaps));
      return;
    case kPaneSpacing: {
      TypeAttributes copy = r;
      ShowSpacingLimits(LetterSpacing(copy));
      ShowSpacingLimits(WordSpacing(copy));
      const double values[] = {r.letterSpaceMin, r.letterSpaceDesired, r.letterSpaceMax,
                               r.wordSpaceMin,   r.wordSpaceDesired,   r.wordSpaceMax};
      for (int32_t i = 0; i < 6; ++i) ShowNumber(600 + i, values[i], d(1u << i));
      ShowState(kWidow, r.widowControl, d(kParaDWidows));
      ShowState(kOrphan, r.orphanControl, d(kParaDOrphans));
      const bool widows = d(kParaDWidows) && r.widowControl != 0;
      const bool orphans = d(kParaDOrphans) && r.orphanControl != 0;
      SetItemEnabled(kWidowLines, widows);
      SetItemEnabled(kOrphanLines, orphans);
      if (widows) SetItemValue(kWidowLines, r.widowLines);
      if (orphans) SetItemValue(kOrphanLines, r.orphanLines);
      ShowState(kKeep, r.keepTogether, d(kParaDKeepTogether));
      ShowState(kKeepNext, r.keepWithNext, d(kParaDKeepWithNext));
      return;
    }
    default: return;
  }
}

bool ParagraphItemChanged(TypeAttributes& r, int32_t item, double v) {
  switch (item) {
    case 300:
    case 301:
    case 302:
    case 303:
      if (v != 0) {
        r.justification = item - kFirstAlign + 1;
        r.paraChangedA |= kParaAJustify;
        for (int32_t other = kFirstAlign; other <= kLastAlign; ++other) SetItemValue(other, other == item ? 1 : 0);
      }
      ShowJustification(r);
      return true;
    case kMinLine: r.minLineWidth = v, r.paraChangedA |= kParaAMinLine; return true;
    case kLastLine: r.lastLineJustify = v, r.paraChangedA |= kParaALastLine; return true;
    case kBefore: r.spaceBefore = v, r.paraChangedA |= kParaASpaceBefore; return true;
    case kAfter: r.spaceAfter = v, r.paraChangedA |= kParaASpaceAfter; return true;
    case kLeadingMode: {
      const int32_t before = r.leadingMode;
      r.leadingMode = int32_t(v);
      r.paraChangedA |= kParaALeading;
      ShowLeadingUnit(r);
      if (r.leadingMode != before) {
        r.leading = r.leadingMode == 2 ? ComputeAutoLeading(r) : 100.0;
        SetItemValue(kLeadingValue, r.leading);
      }
      return true;
    }
    case kLeadingValue: r.leading = v, r.paraChangedA |= kParaALeading; return true;
    case kLeft: r.leftMargin = v, r.paraChangedB |= kParaBLeft; return true;
    case kRight: r.rightMargin = v, r.paraChangedB |= kParaBRight; return true;
    case kFirstLine: r.firstLineIndent = v, r.paraChangedB |= kParaBIndent; return true;
    case kWrap: r.wrapMargin = v, r.paraChangedB |= kParaBWrap; return true;
    case kDropLines: DropLinesChanged(r, v); return true;
    case kDropChars: DropCharsChanged(r, v); return true;
    case kHyphenate: SetCheckField(r.hyphenate, r.paraChangedC, kParaCHyphenate, v); return true;
    case kSkipCaps: SetCheckField(r.hyphenSkipCaps, r.paraChangedC, kParaCSkipCaps, v); return true;
    case 501: r.hyphenMinAfterStart = int16_t(v), r.paraChangedC |= kParaCAfterStart; return true;
    case 502: r.hyphenMinBeforeEnd = int16_t(v), r.paraChangedC |= kParaCBeforeEnd; return true;
    case 503: r.hyphenMinWord = int16_t(v), r.paraChangedC |= kParaCMinWord; return true;
    case 504: r.hyphenMaxLines = int16_t(v), r.paraChangedC |= kParaCMaxLines; return true;
    case 600:
    case 601:
    case 602: SpacingChanged(r, LetterSpacing(r), item - 600, v); return true;
    case 603:
    case 604:
    case 605: SpacingChanged(r, WordSpacing(r), item - 603, v); return true;
    case kWidow: SetLinesBox(r.widowControl, r.widowLines, r.paraChangedD, kParaDWidows, kWidowLines, v); return true;
    case kWidowLines: r.widowLines = int16_t(v), r.paraChangedD |= kParaDWidows; return true;
    case kOrphan:
      SetLinesBox(r.orphanControl, r.orphanLines, r.paraChangedD, kParaDOrphans, kOrphanLines, v);
      return true;
    case kOrphanLines: r.orphanLines = int16_t(v), r.paraChangedD |= kParaDOrphans; return true;
    case kKeep: SetCheckField(r.keepTogether, r.paraChangedD, kParaDKeepTogether, v); return true;
    case kKeepNext: SetCheckField(r.keepWithNext, r.paraChangedD, kParaDKeepWithNext, v); return true;
    default: return false;
  }
}

}  // namespace lm::fontstyler
