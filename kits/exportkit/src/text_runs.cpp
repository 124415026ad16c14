#include "exportkit/text_runs.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "exportkit/suites.h"
#include "sdk/fixed.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"

namespace lm::exportkit {
namespace {

constexpr Fixed kOne = 0x10000;
constexpr int32_t kVerticalScript = 0x10;

DrawState& RunState() { return *ModuleHostGlobals->hostContext->drawState; }

double ScaleOrOne(Fixed scale) { return scale == 0 ? 1.0 : FixedToDouble(scale); }

struct RunLinkEntry {
  uint32_t key;
  uint32_t offset;
};

void FreeBlock(lm::MemBlock block) {
  if (block != nullptr) Host().FreeMemBlock(block);
}

}  // namespace

RunLinkTable::RunLinkTable(ObjectRef object, lm::MemBlock texts)
    : RecordArray(sizeof(RunLinkEntry), 10, 10), object_(object), texts_(texts) {}

RunLinkTable::~RunLinkTable() { FreeBlock(texts_); }

void* RunLinkTable::AddEntry(uint32_t key, uint32_t offset) {
  const RunLinkEntry entry{key, offset};
  return Add(&entry);
}

const char* RunLinkTable::Lookup(uint32_t key) {
  if (texts_ == nullptr) return nullptr;
  for (uint32_t i = 0; i < count(); ++i) {
    const auto* entry = static_cast<const RunLinkEntry*>(GetAt(i));
    if (entry->key == key) return static_cast<const char*>(texts_) + entry->offset;
  }
  return nullptr;
}

bool LinkStyleNeedsPicture(uint32_t runFlags, int32_t linkKey) {
  if ((runFlags & kRunLinkStyle) == 0) return false;
  auto* suite = static_cast<PictUrlEngSuite*>(GetSuite(kSuiteUrlEngine));
  if (suite == nullptr || suite->GetLinkRecord == nullptr) return false;
  uint8_t record[200] = {};
  if (suite->GetLinkRecord(linkKey, record, sizeof record, nullptr, nullptr) != 0) return false;
  int32_t highlight = 0, box = 0;
  std::memcpy(&highlight, record + 12, sizeof highlight);
  std::memcpy(&box, record + 20, sizeof box);
  const auto drawn = [](int32_t kind) { return kind != 0 && kind != 1; };
  return drawn(highlight) || drawn(box);
}

int32_t BuildRunLinkTable(ObjectRef object, RunLinkTable** out) {
  *out = nullptr;
  const int16_t tool = Host().FindToolByCode(kUrlEngineToolCode);
  if (tool < 0) return -1;
  ObjectUrlRequest record{};
  record.object = object;
  record.areaMode = kUrlAreasNone;
  if (Host().SendToolMessage(tool, 0, TM_GET_OBJECT_URL, &record) == -1) return -1;
  int32_t result = record.error != 0 ? -1 : 0;
  lm::MemBlock texts = record.text;
  const int32_t count = record.kindOrCount;
  if (result == 0 && texts != nullptr && record.runData != nullptr && count > 0) {
    // The keys and texts are read only inside their blocks: an answer that
    // counts more than they hold is taken as no link texts.
    const uint32_t keyRoom = Host().GetBlockSize(record.runData) / sizeof(uint32_t);
    const uint32_t textSize = Host().GetBlockSize(texts);
    const auto* bytes = static_cast<const char*>(texts);
    std::vector<uint32_t> offsets;
    for (uint32_t at = 0; offsets.size() < size_t(count) && at < textSize;) {
      const size_t length = strnlen(bytes + at, textSize - at);
      if (length == textSize - at) break;
      offsets.push_back(at);
      at += uint32_t(length) + 1;
    }
    if (uint32_t(count) <= keyRoom && offsets.size() == size_t(count)) {
      auto* table = new (std::nothrow) RunLinkTable(object, texts);
      if (table != nullptr) {
        texts = nullptr;  // the table's now
        const auto* keys = static_cast<const uint32_t*>(record.runData);
        for (int32_t i = 0; i < count; ++i) table->AddEntry(keys[i], offsets[size_t(i)]);
        *out = table;
        result = count;
      }
    }
  }
  FreeBlock(texts);
  FreeBlock(record.runData);
  FreeBlock(record.areas);
  return result;
}

void ExFilter::ForgetRunLinks() {
  delete runLinkTable_;
  runLinkTable_ = nullptr;
}

const char* ExFilter::TextRunsForObject(ObjectRef object, uint32_t key) {
  if (runLinkTable_ != nullptr && runLinkTable_->object() != object) ForgetRunLinks();
  if (runLinkTable_ == nullptr) {
    // A table is kept also when the object has no link texts, so that the
    // same object is not asked again.
    RunLinkTable* built = nullptr;
    const int32_t entries = BuildRunLinkTable(object, &built);
    if (entries < 1) {
      delete built;
      built = entries == 0 ? new (std::nothrow) RunLinkTable(object, nullptr) : nullptr;
    }
    runLinkTable_ = built;
  }
  return runLinkTable_ != nullptr ? runLinkTable_->Lookup(key) : nullptr;
}

int32_t ExFilter::SaveResolution(int32_t /*font*/, int16_t /*size*/, uint8_t /*style*/, int32_t /*resolution*/) {
  lineValueA_ = ModuleHostGlobals->textLineTop;
  lineValueB_ = ModuleHostGlobals->textLineNextTop;
  return 0;
}

int32_t ExFilter::TextLine(int16_t /*word*/, int32_t /*a*/, int32_t /*b*/, const TextLineRecord* line, int32_t /*c*/) {
  if (line == nullptr || line->scale == nullptr) return 0;
  Fixed v = *line->scale;
  const Fixed factor = RunState().textFactor;
  if (factor > 0 && factor != kOne) v = Host().FixedMul(v, factor);
  textScale_ = float(FixedToDouble(v));
  return 0;
}

void ExFilter::PlaceVerticalText(void* /*context*/, const char* text, int32_t length, double size, double* x, double* y,
                                 double* hs, double* vs, TransformRecord* transform) {
  const DrawState& s = RunState();
  if (length < 2) {
    const TextRunStyle style{s.font, int16_t(s.textStyle), s.fontSize};
    const double width = length > 0 ? FixedToDouble(Host().MeasureTextRun(text, 1, &style)) : 0.0;
    *x += s.metrics[1];
    *y += width * 0.5;
    double* m = transform->matrix.m;
    m[6] += *x * m[0] + *y * m[3];
    m[7] += *x * m[1] + *y * m[4];
    *x = 0;
    *y = 0;
    // A quarter turn: the run's baseline runs down the column.
    const double m0 = m[0], m1 = m[1];
    m[0] = m[3];
    m[1] = m[4];
    m[3] = -m0;
    m[4] = -m1;
    return;
  }
  *x += size * *vs / 2 - s.metrics[2];
  *y -= s.metrics[0] - size * *vs;
  std::swap(*hs, *vs);
}

int32_t ExFilter::DrawTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                              int32_t /*word*/, int32_t flags) {
  const int32_t mode = PaintModeFromFlags(flags, clipActive_);
  if (mode == kPaintNone) return 1;
  DrawState& s = RunState();
  const int32_t savedStyle = s.textStyle;
  s.textStyle &= ~0x18;
  LmGate::HostPort().ApplyTextColors(&s.penColor, &s.fillColor);
  if (h != 0 || v != 0) Host().MovePenTo(h, v);
  double hs = ScaleOrOne(s.textScaleH), vs = ScaleOrOne(s.textScaleV);
  TextRunRecord record{};
  GetCurrentTransform(&record.transform);
  double* m = record.transform.matrix.m;
  m[2] = 0;
  m[5] = 0;
  m[8] = 1.0;
  if (outputScale_ != 1.0) {
    m[6] *= outputScale_;
    m[7] *= outputScale_;
  }
  FixedPoint pen{};
  Host().GetPenPosition(&pen);
  double x = FixedToDouble(pen.h), y = FixedToDouble(pen.v);
  double size = FixedToDouble(s.fontSize);
  if (s.sizeFactor > 0) size *= FixedToDouble(s.sizeFactor);
  const bool verticalScript = (s.scriptWord & kVerticalScript) != 0;
  if (verticalScript && Host().IsDoubleByteFont(s.font) != 0)
    PlaceVerticalText(context, text, length, size, &x, &y, &hs, &vs, &record.transform);
  double widthPercent = 100.0 * hs;
  if (vs != 1.0) {
    size *= vs;
    widthPercent /= vs;
  }
  m[3] = -m[3];
  m[4] = -m[4];
  if (!verticalScript) {
    // The pen moves past the run in page units, untouched by the object's transformation.
    const uint8_t transformed = s.transformed;
    s.transformed = 0;
    record.advance = FixedToDouble(advance);
    Host().MovePenToFixed(pen.h + advance, pen.v);
    s.transformed = transformed;
  }
  SetPaintForMode(mode);
  PenRecord penRecord{};
  GetPenAttributes(&penRecord, outputScale_);
  record.font = s.font;
  record.style = int16_t(savedStyle);
  record.size = size;
  record.textScale = textScale_;
  // The host's values while it draws the run, else those of the setup.
  const Fixed lineA = ModuleHostGlobals->textLineTop != 0 ? ModuleHostGlobals->textLineTop : lineValueA_;
  const Fixed lineB = ModuleHostGlobals->textLineNextTop != 0 ? ModuleHostGlobals->textLineNextTop : lineValueB_;
  record.lineA = FixedToDouble(lineA);
  record.lineSpan = FixedToDouble(lineB) - FixedToDouble(lineA);
  record.widthPercent = widthPercent;
  record.x = x;
  record.y = y;
  // The writer gets a terminated copy; the host's run buffer is never written.
  const std::string copy(text != nullptr && length > 0 ? std::string(text, size_t(length)) : std::string());
  const ExportOptionsHeader* options = GetOptions();
  DrawText(copy.c_str(), record, penRecord, options != nullptr ? options->textOption : 0);
  s.textStyle = savedStyle;
  return 1;
}

}  // namespace lm::exportkit
