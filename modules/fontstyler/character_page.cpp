// The Character page.
#include "character_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "palette_view.h"
#include "shell/item_pictures.h"
#include "type_changes.h"
#include "type_dialog_items.h"

namespace lm::fontstyler {
namespace {

constexpr int32_t kFont = 200, kSize = 201, kPlain = 202, kFirstFace = 203, kLastFace = 208;
constexpr int32_t kFontLock = 216, kStyleLock = 217, kSizeLock = 218, kVertical = 219;
constexpr int32_t kCase = 209, kBaseline = 210, kShift = 211, kKerningKind = 212, kKerning = 213;
constexpr int32_t kScaleX = 214, kScaleY = 215;
constexpr int32_t kNormal = 1, kUp = 2, kDown = 3;  // Superscript / Tighten, Subscript / Loosen
constexpr double kMaxScaleShown = 32767;
constexpr int32_t kStrFirstSize = 1037;  // "6" to "72"

bool Known(const TypeAttributes& record, uint32_t bit) { return (record.charKnown & bit) != 0; }

// A third of the size, or 4 points when that is not above 0 and at most 200.
double ThirdOfSize(const TypeAttributes& record) {
  const double third = record.size / 3;
  return third > 0 && third <= 200 ? third : 4.0;
}

// The face bit of the boxes 203 to 208.
constexpr Face kFaces[] = {Face::kBold,    Face::kItalic, Face::kUnderline,
                           Face::kOutline, Face::kShadow, Face::kStrikeThrough};
uint8_t FaceValue(const TypeAttributes& r, int32_t item) {
  const uint8_t values[] = {r.bold, r.italic, r.underline, r.outline, r.shadow, r.strikeThrough};
  return values[item - kFirstFace];
}

void InitCombos(DialogWindow* page) {
  ItemSource fonts = EntriesSource(kFont, PaletteFontNames());
  Host().InitComboItem(page, kFont, &fonts);
  ItemSource sizes = EntriesSource(kSize, StringEntries(kStrFirstSize, 11));
  sizes.numeric = 1;
  sizes.minimum = 1.0;
  sizes.maximum = 10000.0;
  Host().InitComboItem(page, kSize, &sizes);
}

}  // namespace

void InitCharacterPage(DialogWindow* page) {
  InitCombos(page);
  for (int32_t box : {kFontLock, kSizeLock, kStyleLock, kPlain, 203, 204, 205, 206, 207, 208, kVertical})
    Host().InitCheckBoxItem(page, box);
  for (int32_t lock : {kFontLock, kSizeLock, kStyleLock}) SetItemPictures(page, lock, 1229, 1228, 1235);
  // The arrows beside the horizontal and vertical scaling fields.
  Host().InitPictureButtonItem(page, 2070, 1227);
  Host().InitPictureButtonItem(page, 2071, 1226);
  for (int32_t box = kPlain; box <= kLastFace; ++box) {
    const int32_t off = 1204 + 2 * (box - kPlain);
    SetItemPictures(page, box, off, off + 1, 1236 + (box - kPlain));
  }
  InitStringPopup(page, kCase, 1057, 5);
  InitStringPopup(page, kBaseline, 1062, 3);
  InitStringPopup(page, kKerningKind, 1065, 3);
  InitNumberItem(page, kShift, 0, 9999, 2);
  InitNumberItem(page, kKerning, 0, 9999, 2);
  InitNumberItem(page, kScaleX, 1, 32767, 2);
  InitNumberItem(page, kScaleY, 1, 32767, 2);
  if (ModuleHostGlobals->doubleByteText == 0) SetItemShown(kVertical, false);
}

void FillCharacterPane(const TypeAttributes& r) {
  if (!Known(r, kCharFont)) {
    SetItemText(kFont, "");
  } else {
    SetItemText(kFont, r.fontName);
  }
  ShowState(kFontLock, r.fontLocked, Known(r, kCharFontLock));
  ShowState(kSizeLock, r.sizeLocked, Known(r, kCharSizeLock));
  ShowState(kStyleLock, r.styleLocked, Known(r, kCharStyleLock));
  for (int32_t item = kFirstFace; item <= kLastFace; ++item)
    ShowState(item, FaceValue(r, item), Known(r, kCharBold << (item - kFirstFace)));
  SetItemValue(kPlain, IsPlain(r) ? 1 : 0);
  SetItemText(kSize, Known(r, kCharSize) ? SizeText(r.size) : std::string());
  if (Known(r, kCharCase)) {
    SetItemValue(kCase, r.textCase);
  } else {
    SetItemText(kCase, "");
  }
  if (Known(r, kCharShift)) {
    SetItemValue(kShift, std::fabs(r.baselineShift));
    SetItemValue(kBaseline, r.baselineShift > 0 ? kDown : r.baselineShift < 0 ? kUp : kNormal);
    SetItemEnabled(kShift, r.baselineShift != 0);
  } else {
    SetItemText(kShift, "");
    SetItemText(kBaseline, "");
  }
  if (Known(r, kCharKerning)) {
    SetItemValue(kKerning, std::fabs(r.kerning));
    SetItemValue(kKerningKind, r.kerning > 0 ? kDown : r.kerning < 0 ? kUp : kNormal);
    if (r.kerning > 0) SetItemMaximum(kKerning, 10000.0);
    if (r.kerning < 0) SetItemMaximum(kKerning, r.size / 2);
    SetItemEnabled(kKerning, r.kerning != 0);
  } else {
    SetItemText(kKerning, "");
    SetItemText(kKerningKind, "");
  }
  // Scales above what the field takes show its largest; the record keeps
  // its value until the user edits the field.
  ShowNumber(kScaleX, std::min(r.scaleX, kMaxScaleShown), Known(r, kCharScaleX));
  ShowNumber(kScaleY, std::min(r.scaleY, kMaxScaleShown), Known(r, kCharScaleY));
  if (ModuleHostGlobals->doubleByteText != 0) ShowState(kVertical, r.verticalText, Known(r, kCharVertical));
}

bool CharacterItemChanged(TypeAttributes& r, int32_t item, double v) {
  switch (item) {
    case kFont: {
      const std::string text = ItemText(kFont);
      std::strncpy(r.fontName, text.c_str(), kFontNameSize - 1);
      r.fontName[kFontNameSize - 1] = '\0';
      r.charChanged |= kCharFont;
      return true;
    }
    case kSize: {
      const std::string text = ItemText(kSize).substr(0, 20);
      r.size = Host().StringToDouble(text.c_str());
      r.charChanged |= kCharSize;
      return true;
    }
    case kPlain:
      if (v != 1) return true;
      SetPlain(r);
      for (int32_t face = kFirstFace; face <= kLastFace; ++face) SetItemValue(face, 0);
      return true;
    case kFontLock: SetCheckField(r.fontLocked, r.charChanged, kCharFontLock, v); return true;
    case kSizeLock: SetCheckField(r.sizeLocked, r.charChanged, kCharSizeLock, v); return true;
    case kStyleLock: SetCheckField(r.styleLocked, r.charChanged, kCharStyleLock, v); return true;
    case kVertical: SetCheckField(r.verticalText, r.charChanged, kCharVertical, v); return true;
    case kCase:
      r.textCase = int32_t(v);
      r.charChanged |= kCharCase;
      return true;
    case kBaseline:
      r.charChanged |= kCharShift;
      if (v == kNormal) {
        r.baselineShift = 0;
        SetItemValue(kShift, 0);
        SetItemEnabled(kShift, false);
        return true;
      }
      r.baselineShift = std::fabs(r.baselineShift);
      if (r.baselineShift == 0) r.baselineShift = ThirdOfSize(r);
      SetItemValue(kShift, r.baselineShift);
      if (v == kUp) r.baselineShift = -r.baselineShift;
      SetItemEnabled(kShift, true);
      return true;
    case kShift:
      r.baselineShift = ItemValue(kBaseline) == kUp ? -v : v;
      r.charChanged |= kCharShift;
      return true;
    case kKerningKind:
      r.charChanged |= kCharKerning;
      if (v == kNormal) {
        r.kerning = 0;
        SetItemValue(kKerning, 0);
        SetItemEnabled(kKerning, false);
        return true;
      }
      r.kerning = std::fabs(r.kerning);
      if (r.kerning == 0) {
        r.kerning = 0.5;
        SetItemValue(kKerning, 0.5);
      }
      if (v == kUp) {
        r.kerning = -r.kerning;
        SetItemMaximum(kKerning, r.size / 2);
      } else {
        SetItemMaximum(kKerning, 10000.0);
      }
      SetItemEnabled(kKerning, true);
      return true;
    case kKerning:
      r.charChanged |= kCharKerning;
      if (ItemValue(kKerningKind) == kUp) {
        r.kerning = -v;
        SetItemMaximum(kKerning, r.size / 2);
      } else {
        r.kerning = v;
        if (ItemValue(kKerningKind) == kDown) SetItemMaximum(kKerning, 10000.0);
      }
      return true;
    case kScaleX:
      r.scaleX = v;
      r.charChanged |= kCharScaleX;
      return true;
    case kScaleY:
      r.scaleY = v;
      r.charChanged |= kCharScaleY;
      return true;
    default:
      if (item < kFirstFace || item > kLastFace) return false;
      SetFace(r, kFaces[item - kFirstFace], int32_t(v));
      SetItemValue(kPlain, 0);
      return true;
  }
}

}  // namespace lm::fontstyler
