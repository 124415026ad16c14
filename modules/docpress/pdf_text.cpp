// Text operators with their cache, and run placement that keeps the content
// short: a run that continues the line joins the string before it, a gap of
// one blank becomes a blank, lines one to three leadings below become T*.
#include "pdf_text.h"

#include <cmath>
#include <memory>
#include <string>

#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {
namespace {

// The tiny vertical move of a Td that starts a run on the same baseline; its
// sign flips with each use so that the moves cancel.
double tinyOffset = 1.1920928955078125e-07;

constexpr float kResetSpacing = 0.0001f;

bool LastIs(const PdfOperation* last, uint32_t op) { return last != nullptr && last->id() == op; }

PdfString* LastString(PdfOperation* op) {
  PdfObject* s = op->Operand(op->operandCount() - 1);
  return s != nullptr && s->GetType() == PdfKind::kString ? static_cast<PdfString*>(s) : nullptr;
}

}  // namespace

void PdfTextWriter::ResetTextState() {
  wordSpacing_ = charSpacing_ = leading_ = kResetSpacing;
  scaling_ = 99.9999f;
  renderMode_ = -1;
  fontSize_ = 0;
  restoredStates_ = content_.restoredStates();
  ResetTextMatrix();
}

void PdfTextWriter::ResetTextMatrix() {
  const float reset[6] = {0.9999f, 0, 0, 0.9999f, 0, 0};
  std::copy(reset, reset + 6, matrix_);
  nextX_ = baseline_ = lineX_ = lineY_ = 0;
}

// BT starts the text matrix afresh, while the font, spacings, leading,
// scaling and render mode stay as the stream last set them: they are known
// until the stream changes or a Q brings back an older state.
int32_t PdfTextWriter::BeginText() {
  inside_ = true;
  if (LastIs(content_.last(), kOpET) && content_.TakeBackLast()) return 1;
  if (content_.restoredStates() != restoredStates_)
    ResetTextState();
  else
    ResetTextMatrix();
  return content_.Write(kOpBT);
}

int32_t PdfTextWriter::EndText() {
  inside_ = false;
  return content_.Write(kOpET);
}

int32_t PdfTextWriter::SetTextMatrix(const double m[6]) {
  bool same = true;
  for (int i = 0; i < 6; ++i) same = same && float(m[i]) == matrix_[i];
  if (same) return 1;
  for (int i = 0; i < 6; ++i) matrix_[i] = float(m[i]);
  nextX_ = baseline_ = lineX_ = lineY_ = 0;
  const PdfOperandValues v = PdfReals({matrix_[0], matrix_[1], matrix_[2], matrix_[3], matrix_[4], matrix_[5]});
  return content_.Write(kOpTm, &v);
}

int32_t PdfTextWriter::SetFont(uint32_t resource, double size) {
  if (size <= 0) return 1;
  if (resource == fontResource_ && float(size) == fontSize_) return 1;
  fontResource_ = resource;
  fontSize_ = float(size);
  PdfOperandValues v;
  v.kind = 6;
  v.integers[0] = int32_t(resource);
  v.reals[1] = fontSize_;
  return content_.Write(kOpTf, &v);
}

int32_t PdfTextWriter::SetRenderMode(int32_t mode) {
  if (mode < 0 || mode > 7 || mode == renderMode_) return 1;
  renderMode_ = mode;
  const PdfOperandValues v = PdfIntegers({mode});
  return content_.Write(kOpTr, &v);
}

int32_t PdfTextWriter::SetSpacing(uint32_t op, double value, float& cache) {
  if (std::fabs(value) < 0.005) value = 0;
  // Not optimizing, the value is not written, so the stream keeps the one
  // known before.
  if (!optimize_ || float(value) == cache) return 1;
  cache = float(value);
  const PdfOperandValues v = PdfReals({cache});
  return content_.Write(op, &v);
}

int32_t PdfTextWriter::SetCharSpacing(double value) { return SetSpacing(kOpTc, value, charSpacing_); }
int32_t PdfTextWriter::SetWordSpacing(double value) { return SetSpacing(kOpTw, value, wordSpacing_); }

int32_t PdfTextWriter::SetLeading(double value) {
  if (float(value) == leading_) return 1;
  leading_ = float(value);
  const PdfOperandValues v = PdfReals({leading_});
  return content_.Write(kOpTL, &v);
}

int32_t PdfTextWriter::SetHorizontalScaling(double value) {
  if (float(value) == scaling_) return 1;
  scaling_ = float(value);
  const PdfOperandValues v = PdfReals({scaling_});
  return content_.Write(kOpTz, &v);
}

int32_t PdfTextWriter::PlaceRun(double x, double y, double width) {
  if (float(y) != float(baseline_)) {
    const double dx = x - lineX_, dy = lineY_ - y;
    lineX_ = x, lineY_ = y, baseline_ = y;
    nextX_ = x + width;
    // Right after its Tm the run's start goes into the Tm's origin: one
    // operator instead of a Tm and a Td. The line matrix is the same, and
    // the positions kept here stay relative to the run's matrix.
    PdfOperation* last = content_.last();
    if (LastIs(last, kOpTm)) {
      const float* m = matrix_;
      const PdfOperandValues v =
          PdfReals({m[0], m[1], m[2], m[3], float(m[4] + m[0] * x - m[2] * y), float(m[5] + m[1] * x - m[3] * y)});
      return last->SetOperation(kOpTm, &v) ? 1 : 0;
    }
    return MoveText(dx, dy);
  }
  const double gap = x - nextX_;
  nextX_ = x + width;
  auto moveFromLineStart = [&] {
    const double dx = x - lineX_, dy = tinyOffset;
    tinyOffset = -tinyOffset;
    lineX_ = x;
    return MoveText(dx, dy);
  };
  if (!optimize_) return moveFromLineStart();
  if (std::fabs(gap) < 0.001) return 1;
  if (gap > 0) {
    const double blank = spaceWidth_ ? spaceWidth_() : 0;
    const double space = blank + charSpacing_;
    if (space > 0) {
      const double m = std::floor((gap - wordSpacing_) / space + 0.5);
      // Word spacing applies to the single byte 32 alone.
      const bool spaced = blank_ == " " || wordSpacing_ == 0;
      if (m == 1 && spaced && std::fabs(gap - wordSpacing_ - m * space) < 0.7) return ShowText(blank_);
    }
    if (blank > 0 && gap > 2.1 * blank) return moveFromLineStart();
  }
  return MoveText(gap, 0);
}

int32_t PdfTextWriter::MoveText(double dx, double dy) {
  if (dy == 0) return dx != 0 ? AddTextOffset(dx) : 1;
  if (leading_ != 0) {
    const double n = std::floor(0.001 - dy / leading_);
    if (n >= 1 && n <= 3) {
      const double r = dy + n * leading_;
      if (std::fabs(dx) > 0.001 || std::fabs(r) > 0.001) {
        const PdfOperandValues v = PdfReals({float(dx), float(r)});
        if (content_.Write(kOpTd, &v) == 0) return 0;
      }
      for (int i = 0; i < int(n); ++i)
        if (content_.Write(kOpTStar) == 0) return 0;
      return 1;
    }
  }
  if (std::fabs(dy) < 2.3841858e-07) dy = 0;
  const PdfOperandValues v = PdfReals({float(dx), float(dy)});
  return content_.Write(kOpTd, &v);
}

int32_t PdfTextWriter::AddTextOffset(double dx) {
  if (fontSize_ == 0) return 1;
  const auto offset = int32_t(std::trunc(-1000.0 * dx / fontSize_));
  PdfOperation* last = content_.last();
  if (LastIs(last, kOpTJ)) {
    auto* array = static_cast<PdfArray*>(last->Operand(0));
    return array->AddInteger(offset) != nullptr ? 1 : 0;
  }
  auto array = std::make_unique<PdfArray>();
  if (LastIs(last, kOpTj)) {
    PdfString* s = LastString(last);
    PdfString* copy = s != nullptr ? array->AddString("") : nullptr;
    if (copy == nullptr) return 0;
    copy->SetBytes(s->text());
  }
  if (array->AddInteger(offset) == nullptr) return 0;
  PdfOperandValues v;
  v.kind = 5;
  v.object = array.release();
  if (LastIs(last, kOpTj)) return last->SetOperation(kOpTJ, &v) ? 1 : 0;
  return content_.Write(kOpTJ, &v);
}

// The text's bytes go in as they are: a font of two-byte codes has NUL bytes.
int32_t PdfTextWriter::ShowText(std::string_view text) {
  if (mark_) mark_(fontResource_, text);
  const std::string owned(text);
  PdfOperation* last = content_.last();
  if (LastIs(last, kOpTj) || LastIs(last, kOpQuote) || LastIs(last, kOpDoubleQuote)) {
    PdfString* s = LastString(last);
    if (s == nullptr) return 0;
    s->AppendBytes(text);
    return 1;
  }
  PdfOperandValues v;
  v.text = "";
  if (LastIs(last, kOpTJ)) {
    auto* array = static_cast<PdfArray*>(last->Operand(0));
    PdfObject* end = array->At(array->size() - 1);
    if (end != nullptr && end->GetType() == PdfKind::kString) {
      static_cast<PdfString*>(end)->AppendBytes(text);
      return 1;
    }
    PdfString* added = array->AddString("");
    if (added == nullptr) return 0;
    added->SetBytes(owned);
    return 1;
  }
  PdfOperation* shown = nullptr;
  if (LastIs(last, kOpTStar)) {
    if (!last->SetOperation(kOpQuote, &v)) return 0;
    shown = last;
  } else {
    if (content_.Write(kOpTj, &v) == 0) return 0;
    shown = content_.last();
  }
  PdfString* s = shown != nullptr ? LastString(shown) : nullptr;
  if (s == nullptr) return 0;
  s->SetBytes(owned);
  return 1;
}

uint32_t PdfShadowColor(uint32_t v, int32_t* model) {
  auto lighten = [](uint32_t c) { return c / 2 + 128; };
  auto doubled = [](uint32_t c) { return (c * 2) & 0xFF; };
  auto each = [&](int channels, auto f) {
    uint32_t out = 0;
    for (int i = channels - 1; i >= 0; --i) out = out << 8 | f((v >> (8 * i)) & 0xFF);
    return out;
  };
  switch (*model) {
    case kPdfModelGray: {
      const uint32_t g = v & 0xFF;
      return 255 - g < 48 ? doubled(g) : lighten(g);
    }
    case kPdfModelRgb: {
      const bool light = ((v >> 16) & 0xFF) > 207 && ((v >> 8) & 0xFF) > 207 && (v & 0xFF) > 207;
      return light ? each(3, doubled) : each(3, lighten);
    }
    case kPdfModelCmyk: {
      const bool light =
          ((v >> 24) & 0xFF) < 48 && ((v >> 16) & 0xFF) < 48 && ((v >> 8) & 0xFF) < 48 && (v & 0xFF) < 48;
      return light ? each(4, lighten) : each(4, doubled);
    }
    default: *model = kPdfModelGray; return 160;
  }
}

}  // namespace lm::docpress
