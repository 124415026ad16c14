#include "char_scale.h"

#include <algorithm>
#include <cmath>

#include "curve_text_make.h"
#include "curve_text_object.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

double Fraction(int16_t num, int16_t den) { return num <= 0 || den <= 0 ? 1.0 : double(num) / double(den); }

// The largest denominator that keeps the numerator within 16 bits.
void StoreFraction(double ratio, int16_t& num, int16_t& den) {
  ratio = std::clamp(ratio, 1.0 / 32767.0, 32767.0);
  const double most = std::floor(32767.0 / std::max(ratio, 1.0));
  den = int16_t(most);
  num = int16_t(std::clamp(std::lround(ratio * most), 1L, 32767L));
}

}  // namespace

CharScale CharScaleOf(const CurveTextStyleElement& element) {
  return {Fraction(element.style.scaleNum[0], element.style.scaleDen[0]),
          Fraction(element.style.scaleNum[1], element.style.scaleDen[1])};
}

void MultiplyCharScale(CurveTextStyleElement& element, double h, double v) {
  const CharScale now = CharScaleOf(element);
  StoreFraction(now.h * h, element.style.scaleNum[0], element.style.scaleDen[0]);
  StoreFraction(now.v * v, element.style.scaleNum[1], element.style.scaleDen[1]);
}

Matrix ScaleMatrixAbout(const FixedPoint& origin, CharScale scale) {
  const double oh = FixedToDouble(origin.h), ov = FixedToDouble(origin.v);
  Matrix m = kIdentityMatrix;
  m.m[0] = scale.h, m.m[4] = scale.v;
  m.m[6] = oh - scale.h * oh;
  m.m[7] = ov - scale.v * ov;
  return m;
}

bool RescaleCurveText(ObjectRef object, const FixedRect& from, const FixedRect& to) {
  CurveTextRecord* record = IsCurveTextObject(object) ? CurveTextRecordOf(object) : nullptr;
  const Fixed oldWidth = from.right - from.left, oldHeight = from.bottom - from.top;
  if (record == nullptr || oldWidth <= 0 || oldHeight <= 0) return false;
  const double h = FixedToDouble(to.right - to.left) / FixedToDouble(oldWidth);
  const double v = FixedToDouble(to.bottom - to.top) / FixedToDouble(oldHeight);
  if (h <= 0 || v <= 0) return false;
  CurveTextStyleElement* styles = StyleTable(record);
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    if (styles[i].nextDeletedStyle == -1) MultiplyCharScale(styles[i], h, v);
  }
  CurveTextChar* chars = CharTable(record);
  for (int32_t i = 0; i < record->numOfCharacters; ++i)
    chars[i].charLen = DoubleToFixed(FixedToDouble(chars[i].charLen) * h);
  RelayoutObject(object);
  return true;
}

}  // namespace lm::pathglyph
