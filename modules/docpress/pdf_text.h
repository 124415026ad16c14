// Text objects of a page's content: the text state written only when it
// changes, runs placed relative to the one before (Td, T*, TJ offsets,
// blanks, merged strings) and consecutive text objects joined.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "pdf/pdf_content.h"

namespace lm::docpress {

// One run of one style, as the filter hands it on (y grows down the page).
struct PdfTextRun {
  int16_t font = 0;
  uint16_t style = 0;  // PdfRunStyle bits
  double size = 12, leading = 0, charSpacing = 0, wordSpacing = 0, scaling = 100;
  double x = 0, y = 0, advance = 0;
  double matrix[6] = {1, 0, 0, -1, 0, 0};  // a, b, c, d, e, f
};
enum PdfRunStyle : uint16_t {
  kRunBold = 1,
  kRunItalic = 2,
  kRunUnderline = 4,
  kRunOutline = 8,
  kRunShadow = 16,
};

// Operator ids of the text operators.
enum PdfTextOp : uint32_t {
  kOpBT = 506,
  kOpET = 514,
  kOpTc = 537,
  kOpTd = 538,
  kOpTf = 540,
  kOpTj = 541,
  kOpTJ = 542,
  kOpTL = 543,
  kOpTm = 544,
  kOpTr = 545,
  kOpTw = 547,
  kOpTz = 548,
  kOpTStar = 558,
  kOpQuote = 560,
  kOpDoubleQuote = 561,
};

class PdfTextWriter {
 public:
  explicit PdfTextWriter(PdfContentWriter& content) : content_(content) {}

  // "Optimize text output": Tc and Tw are written, runs on one line merge.
  void SetOptimize(bool on) { optimize_ = on; }
  // The advance of a blank in the current font, in points.
  void SetSpaceWidth(std::function<double()> width) { spaceWidth_ = std::move(width); }
  // Told of every text shown with the resource of the current font.
  void SetUsedCodes(std::function<void(uint32_t resource, std::string_view text)> mark) { mark_ = std::move(mark); }
  // The code of a blank in the current font: " " in a single-byte font, the
  // two bytes of its glyph in a font of two-byte codes.
  void SetBlankCode(std::string code) { blank_ = std::move(code); }

  void ResetTextState();
  // Right after an ET the text object before goes on: the ET is taken back,
  // and the runs are placed from where that object's last line started.
  int32_t BeginText();
  int32_t EndText();
  int32_t SetTextMatrix(const double m[6]);
  int32_t SetFont(uint32_t resource, double size);
  int32_t SetRenderMode(int32_t mode);
  int32_t SetCharSpacing(double value);
  int32_t SetWordSpacing(double value);
  int32_t SetLeading(double value);
  int32_t SetHorizontalScaling(double value);
  int32_t PlaceRun(double x, double y, double width);
  int32_t MoveText(double dx, double dy);
  int32_t AddTextOffset(double dx);
  int32_t ShowText(std::string_view text);

  bool insideText() const { return inside_; }
  uint32_t fontResource() const { return fontResource_; }

 private:
  int32_t SetSpacing(uint32_t op, double value, float& cache);
  void ResetTextMatrix();

  PdfContentWriter& content_;
  bool optimize_ = false;
  bool inside_ = false;
  std::function<double()> spaceWidth_;
  std::string blank_ = " ";
  std::function<void(uint32_t, std::string_view)> mark_;
  float wordSpacing_ = 0, charSpacing_ = 0, leading_ = 0, scaling_ = 0;
  float matrix_[6] = {};
  int32_t renderMode_ = 0;
  float fontSize_ = 0;
  uint32_t fontResource_ = 0;
  uint64_t restoredStates_ = ~uint64_t{0};  // the content's count when the state above was known
  // Where the next run of the line starts, the last baseline, the line start.
  double nextX_ = 0, baseline_ = 0, lineX_ = 0, lineY_ = 0;
};

// The packed colour of a shadow copy of text in `value`; an unknown model
// becomes grey 160.
uint32_t PdfShadowColor(uint32_t value, int32_t* model);

}  // namespace lm::docpress
