#include "pdf/pdf_content.h"

#include <cmath>
#include <limits>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"

namespace lm::docpress {
namespace {

enum Op : uint32_t {
  kB = 501,
  kBigB = 502,
  kC = 507,
  kCm = 508,
  kF = 515,
  kG = 517,
  kBigG = 518,
  kH = 519,
  kI = 520,
  kJ = 522,
  kBigJ = 523,
  kK = 524,
  kBigK = 525,
  kL = 526,
  kM = 527,
  kBigM = 528,
  kN = 529,
  kQ = 530,
  kBigQ = 531,
  kRg = 533,
  kBigRg = 534,
  kS = 535,
  kBigS = 536,
  kV = 550,
  kW = 551,
  kBigW = 552,
  kY = 554,
  kBStar = 555,
  kBigBStar = 556,
  kFStar = 557,
  kBigWStar = 559,
  kMp = 566,
  kDp = 567,
  kBdc = 568,
  kBmc = 569,
  kEmc = 570,
};

constexpr double kTiny = 0.00001;
// A point that no drawing reaches, so that the first move is always written.
constexpr PdfPoint kNowhere{2.8356862219877405e37, 2.0016608625795815e37};
constexpr double kInvalidReal = 1193046.0;

double Snap(double v) { return std::fabs(v) < kTiny ? 0.0 : v; }
float Channel(uint32_t value, int shift) { return static_cast<float>(((value >> shift) & 0xFF) / 255.0); }

}  // namespace

void PdfContentWriter::SetStream(PdfStream* stream) {
  stream_ = stream;
  last_ = nullptr;
  ++restoredStates_;
  ResetGraphicsState();
}

void PdfContentWriter::BeginPages() {
  SetStream(nullptr);
  matrixDepth_ = clipDepth_ = 0;
  slope_ = 77.1963;
  clipMark_ = false;
}

void PdfContentWriter::ResetGraphicsState() {
  fillModel_ = strokeModel_ = kPdfModelGray;
  fillValue_ = strokeValue_ = 0;
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  std::copy(identity, identity + 6, matrix_);
  lineWidth_ = 1.0;
  cap_ = join_ = 0;
  flatness_ = 0.0;
  miterLimit_ = 10.0;
  current_ = kNowhere;
}

void PdfContentWriter::InvalidateGraphicsState() {
  fillModel_ = strokeModel_ = static_cast<int32_t>(kInvalid);
  fillValue_ = strokeValue_ = kInvalid;
  lineWidth_ = flatness_ = miterLimit_ = kInvalidReal;
  cap_ = join_ = static_cast<int32_t>(kInvalid);
  current_ = kNowhere;
}

int32_t PdfContentWriter::Write(uint32_t op, const PdfOperandValues* values) {
  if (stream_ == nullptr) {
    exportkit::PushError(kPdfErrCannotCreateObject, "no page content");
    return 0;
  }
  std::unique_ptr<PdfOperation> made = PdfMakeOperation(op, values);
  if (made == nullptr) return 0;
  PdfOperation* operation = made.get();
  if (!stream_->PushItem(std::move(made))) return 0;
  if (op == kBigQ) ++restoredStates_;
  if (op != kMp && op != kDp && op != kBdc && op != kBmc && op != kEmc) last_ = operation;
  return 1;
}

bool PdfContentWriter::TakeBackLast() {
  // Only when nothing (a marked-content operator) came after it.
  if (stream_ == nullptr || last_ == nullptr || stream_->lastItem() != last_) return false;
  PdfObject* now = stream_->PopItem();
  last_ = now != nullptr && now->GetType() == PdfKind::kOperation ? static_cast<PdfOperation*>(now) : nullptr;
  return true;
}

int32_t PdfContentWriter::SaveGraphicsState() {
  ++clipDepth_;
  return Write(kQ);
}

int32_t PdfContentWriter::RestoreGraphicsState() {
  int32_t r = 1;
  if (clipDepth_ > 0) {
    --clipDepth_;
    r = Write(kBigQ);
  }
  InvalidateGraphicsState();
  return r;
}

int32_t PdfContentWriter::PushMatrix(double a, double b, double c, double d, double e, double f) {
  ++matrixDepth_;
  const double m[6] = {a, b, c, d, e, f};
  std::copy(m, m + 6, matrix_);
  const PdfOperandValues v = PdfReals({float(a), float(b), float(c), float(d), float(e), float(f)});
  return Write(kQ) && Write(kCm, &v) ? 1 : 0;
}

int32_t PdfContentWriter::PopMatrix() {
  if (matrixDepth_ <= 0) return 1;  // nothing of ours to close
  --matrixDepth_;
  const int32_t r = Write(kBigQ);
  InvalidateGraphicsState();
  return r;
}

int32_t PdfContentWriter::MoveTo(PdfPoint p) {
  const PdfOperandValues v = PdfReals({float(p.x), float(p.y)});
  int32_t r = 1;
  if (last_ != nullptr && last_->id() == kM)
    r = last_->SetOperation(kM, &v) ? 1 : 0;
  else
    r = Write(kM, &v);
  current_ = p;
  return r;
}

int32_t PdfContentWriter::LineTo(PdfPoint p) {
  const double dx = Snap(p.x - current_.x), dy = Snap(p.y - current_.y);
  const double slope = dx == 0 ? 3.4028234663852886e38 : dy / dx;
  const PdfOperandValues v = PdfReals({float(p.x), float(p.y)});
  int32_t r = 0;
  if (clipMark_) {
    r = Write(kL, &v);
    segmentStart_ = current_;
  } else if (dx == 0 && dy == 0) {
    r = 0;
  } else if (slope == slope_ && last_ != nullptr && last_->id() == kL) {
    // Only a segment that goes on in the direction of the last one extends
    // it; one that turns back keeps both, or the excursion would be lost.
    const double ex = current_.x - segmentStart_.x, ey = current_.y - segmentStart_.y;
    if (ex * dx + ey * dy > 0) {
      r = last_->SetOperation(kL, &v) ? 0 : -2;
    } else {
      segmentStart_ = current_;
      r = Write(kL, &v);
    }
    if (r == -2) return 0;
  } else {
    slope_ = slope;
    segmentStart_ = current_;
    r = Write(kL, &v);
  }
  current_ = p;
  return r;
}

int32_t PdfContentWriter::CurveTo(PdfPoint c1, PdfPoint c2, PdfPoint end) {
  if (end == current_) return 0;
  int32_t r = 0;
  if (c2 == end) {
    if (c1 == current_) {
      const PdfOperandValues v = PdfReals({float(end.x), float(end.y)});
      r = Write(kL, &v);
    } else {
      const PdfOperandValues v = PdfReals({float(c1.x), float(c1.y), float(end.x), float(end.y)});
      r = Write(kY, &v);
    }
  } else if (c1 == current_) {
    const PdfOperandValues v = PdfReals({float(c2.x), float(c2.y), float(end.x), float(end.y)});
    r = Write(kV, &v);
  } else {
    const PdfOperandValues v =
        PdfReals({float(c1.x), float(c1.y), float(c2.x), float(c2.y), float(end.x), float(end.y)});
    r = Write(kC, &v);
  }
  // A curve breaks any run of collinear lines.
  slope_ = 77.1963;
  current_ = end;
  return r;
}

int32_t PdfContentWriter::PaintPath(int32_t bits) {
  const bool stroke = bits & kPdfPaintStroke, close = bits & kPdfPaintClose;
  if (bits & kPdfPaintFill) return stroke ? Write(close ? kB : kBigB) : (!close || Write(kH)) && Write(kF);
  if (bits & kPdfPaintFillEvenOdd)
    return stroke ? Write(close ? kBStar : kBigBStar) : (!close || Write(kH)) && Write(kFStar);
  if (stroke) return Write(close ? kS : kBigS);
  if (bits == kPdfPaintClose) return Write(kH);
  return Write(kN);
}

int32_t PdfContentWriter::Clip(bool evenOdd) { return Write(evenOdd ? kBigWStar : kBigW); }

int32_t PdfContentWriter::SetColor(int32_t model, uint32_t value, bool stroke) {
  if (model != kPdfModelRgb && model != kPdfModelCmyk && model != kPdfModelGray) {
    exportkit::PushError(kPdfErrBadOperands, "colour model");
    return 0;
  }
  if (model != kPdfModelGray && target_ != 0 && target_ != model && converter_) {
    uint32_t converted = 0;
    if (!converter_(value, model, target_, &converted)) {
      exportkit::PushError(kPdfErrBadOperands, "colour conversion");
      return 0;
    }
    value = converted;
    model = target_;
  }
  int32_t& cachedModel = stroke ? strokeModel_ : fillModel_;
  uint32_t& cachedValue = stroke ? strokeValue_ : fillValue_;
  if (cachedModel == model && cachedValue == value) return 1;
  cachedModel = model;
  cachedValue = value;
  if (model == kPdfModelCmyk) {
    const PdfOperandValues v = PdfReals({Channel(value, 24), Channel(value, 16), Channel(value, 8), Channel(value, 0)});
    return Write(stroke ? kBigK : kK, &v);
  }
  if (model == kPdfModelGray) {
    const PdfOperandValues v = PdfReals({Channel(value, 0)});
    return Write(stroke ? kBigG : kG, &v);
  }
  const float r = Channel(value, 16), g = Channel(value, 8), b = Channel(value, 0);
  if (r == g && g == b) {
    const PdfOperandValues v = PdfReals({r});
    return Write(stroke ? kBigG : kG, &v);
  }
  const PdfOperandValues v = PdfReals({r, g, b});
  return Write(stroke ? kBigRg : kRg, &v);
}

int32_t PdfContentWriter::SetReal(uint32_t op, double value, double& cache) {
  if (static_cast<float>(value) == static_cast<float>(cache)) return 1;
  cache = value;
  const PdfOperandValues v = PdfReals({float(value)});
  return Write(op, &v);
}

int32_t PdfContentWriter::SetInt(uint32_t op, int32_t value, int32_t& cache) {
  if (value < 0 || value > 2) {
    exportkit::PushError(kPdfErrBadOperands, "line join or cap");
    return 0;
  }
  if (value == cache) return 1;
  cache = value;
  const PdfOperandValues v = PdfIntegers({value});
  return Write(op, &v);
}

int32_t PdfContentWriter::SetPen(const PdfPen* pen) {
  if (pen == nullptr) {
    return SetReal(kW, 0, lineWidth_) && SetInt(kJ, 0, join_) && SetInt(kBigJ, 0, cap_) && SetReal(kI, 0, flatness_) &&
                   SetReal(kBigM, 10, miterLimit_)
               ? 1
               : 0;
  }
  int32_t ok = SetReal(kW, pen->width, lineWidth_);
  if (ok && pen->join != -1) ok = SetInt(kJ, pen->join, join_);
  if (ok && pen->cap != -1) ok = SetInt(kBigJ, pen->cap, cap_);
  // A miter limit below 1 means nothing to a reader.
  if (ok && pen->join == 0 && pen->width > 0)
    ok = SetReal(kBigM, pen->miterLimit >= 1 ? pen->miterLimit : 10, miterLimit_);
  if (ok) ok = SetReal(kI, pen->flatness, flatness_);
  return ok;
}

bool PdfContentWriter::Flush(const std::function<bool(PdfStream&)>& flush, bool keepLast) {
  if (stream_ == nullptr || last_ == nullptr) return true;
  if (!keepLast) last_ = nullptr;
  return flush(*stream_);
}

}  // namespace lm::docpress
