// The graphics state of one page's content stream: paths, colours, pens,
// matrices and clips written as content operations, leaving out operators
// whose value the stream already has.
#pragma once

#include <cstdint>
#include <functional>

#include "pdf/pdf_operation.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {

struct PdfPoint {
  double x = 0, y = 0;
  bool operator==(const PdfPoint&) const = default;
};

// Packed colour models: RGB 0x00RRGGBB, CMYK 0xCCMMYYKK, grey in the low byte.
enum PdfColorModel : int32_t { kPdfModelRgb = 1, kPdfModelCmyk = 2, kPdfModelGray = 4 };

// Bits of PaintPath.
enum PdfPaintBits : int32_t {
  kPdfPaintStroke = 1,
  kPdfPaintFill = 2,
  kPdfPaintClose = 4,
  kPdfPaintNone = 8,
  kPdfPaintFillEvenOdd = 16,
};

// A pen in PDF terms: join 0 miter, 1 round, 2 bevel; cap 0 butt, 1 round,
// 2 square; -1 leaves either unchanged.
struct PdfPen {
  double width = 0;
  int32_t join = -1;
  int32_t cap = -1;
  double miterLimit = 10;
  double flatness = 0;
};

class PdfContentWriter {
 public:
  // (packed value, from model, to model) -> packed value; nullopt-like 0xFFFFFFFF when impossible.
  using Converter = std::function<bool(uint32_t value, int32_t from, int32_t to, uint32_t* out)>;
  static constexpr uint32_t kInvalid = 0x123456;

  // Makes `stream` current (null: none) and resets the cache.
  void SetStream(PdfStream* stream);
  PdfStream* stream() const { return stream_; }
  void BeginPages();
  void ResetGraphicsState();
  void InvalidateGraphicsState();
  void SetConversionTarget(int32_t model, Converter converter) {
    target_ = model;
    converter_ = std::move(converter);
  }
  // While a clip path is collected every segment is kept.
  void SetClipMark(bool on) { clipMark_ = on; }

  // 1, or 0 after an error was pushed.
  int32_t Write(uint32_t op, const PdfOperandValues* values = nullptr);
  int32_t SaveGraphicsState();
  int32_t RestoreGraphicsState();
  int32_t PushMatrix(double a, double b, double c, double d, double e, double f);
  int32_t PopMatrix();
  int32_t MoveTo(PdfPoint p);
  // 1 written, 0 nothing written or merged, -1 taken back; 0 with an error on failure.
  int32_t LineTo(PdfPoint p);
  int32_t CurveTo(PdfPoint c1, PdfPoint c2, PdfPoint end);
  int32_t PaintPath(int32_t bits);
  int32_t Clip(bool evenOdd);
  // A model other than RGB, CMYK and grey is refused (0, error pushed).
  int32_t SetColor(int32_t model, uint32_t value, bool stroke);
  // Null: the PDF defaults.
  int32_t SetPen(const PdfPen* pen);
  // Hands the stream's pending operations to `flush` when something was
  // written since the last time. `keepLast`: the last operation stays the
  // last, so that it may still be taken back (`flush` leaves it pending).
  bool Flush(const std::function<bool(PdfStream&)>& flush, bool keepLast = false);

  PdfOperation* last() const { return last_; }
  // Destroys the last operation written; the one before it becomes the last.
  bool TakeBackLast();
  int32_t matrixDepth() const { return matrixDepth_; }
  int32_t fillModel() const { return fillModel_; }
  uint32_t fillValue() const { return fillValue_; }
  double lineWidth() const { return lineWidth_; }
  int32_t clipDepth() const { return clipDepth_; }
  // Changes whenever the state a text object inherits may have changed
  // under its writer: a new stream, or a Q bringing back an older state.
  uint64_t restoredStates() const { return restoredStates_; }

 private:
  int32_t SetReal(uint32_t op, double value, double& cache);
  int32_t SetInt(uint32_t op, int32_t value, int32_t& cache);

  PdfStream* stream_ = nullptr;
  PdfOperation* last_ = nullptr;
  int32_t target_ = 0;
  Converter converter_;
  bool clipMark_ = false;
  int32_t fillModel_ = 4, strokeModel_ = 4;
  uint32_t fillValue_ = 0, strokeValue_ = 0;
  double matrix_[6] = {1, 0, 0, 1, 0, 0};
  double lineWidth_ = 1, flatness_ = 0, miterLimit_ = 10;
  int32_t cap_ = 0, join_ = 0;
  PdfPoint current_;
  double slope_ = 77.1963;
  PdfPoint segmentStart_;
  int32_t matrixDepth_ = 0, clipDepth_ = 0;
  uint64_t restoredStates_ = 0;
};

}  // namespace lm::docpress
