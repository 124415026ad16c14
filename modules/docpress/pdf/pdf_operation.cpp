#include <cmath>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_operation.h"

namespace lm::docpress {

PdfOperandValues PdfReals(std::initializer_list<float> values) {
  PdfOperandValues record;
  record.kind = 2;
  size_t i = 0;
  for (float value : values)
    if (i < 6) record.reals[i++] = value;
  return record;
}

PdfOperandValues PdfIntegers(std::initializer_list<int32_t> values) {
  PdfOperandValues record;
  record.kind = 1;
  size_t i = 0;
  for (int32_t value : values)
    if (i < 6) record.integers[i++] = value;
  return record;
}

namespace {

int32_t RoundHalfUp(float value) { return static_cast<int32_t>(std::floor(value + 0.5f)); }

int32_t IntegerAt(const PdfOperandValues& v, size_t i) {
  switch (v.kind) {
    case 1: return v.integers[i];
    case 2: return RoundHalfUp(v.reals[i]);
    case 6: return i == 0 ? v.integers[0] : RoundHalfUp(v.reals[i]);
    default: return 0;
  }
}

float RealAt(const PdfOperandValues& v, size_t i) {
  switch (v.kind) {
    case 1: return static_cast<float>(v.integers[i]);
    case 2: return v.reals[i];
    case 6: return i == 0 ? static_cast<float>(v.integers[0]) : v.reals[i];
    default: return 0;
  }
}

}  // namespace

void PdfOperation::Clear() {
  operands_.clear();
  id_ = 0;
}

bool PdfOperation::SetOperation(uint32_t id, const PdfOperandValues* values) {
  const PdfOperatorEntry* entry = PdfFindOperator(id);
  if (entry == nullptr) return false;
  if (!BuildOperands(entry->format, values)) return false;
  id_ = id;
  return true;
}

bool PdfOperation::BuildOperands(const char* format, const PdfOperandValues* values) {
  Clear();
  if (format == nullptr) return true;
  if (values == nullptr) {
    exportkit::PushError(kPdfErrBadOperands);
    return false;
  }
  size_t i = 0;
  for (const char* letter = format; *letter != 0; ++letter) {
    std::unique_ptr<PdfObject> operand;
    switch (*letter) {
      case 'I': operand = PdfNumber::Integer(IntegerAt(*values, i++)); break;
      case 'F': operand = PdfNumber::Real(RealAt(*values, i++)); break;
      case 'N': operand = std::make_unique<PdfName>(static_cast<uint32_t>(IntegerAt(*values, i++))); break;
      case 'S':
        if (values->kind == 4)
          operand = std::make_unique<PdfString>(std::u16string(values->wideText != nullptr ? values->wideText : u""));
        else
          operand = std::make_unique<PdfString>(values->text);
        break;
      case 'A':
      case 'O': operand.reset(values->object); break;
      default: break;
    }
    if (operand == nullptr) {
      exportkit::PushError(kPdfErrBadOperands);
      return false;
    }
    operands_.push_back(std::move(operand));
  }
  return true;
}

bool PdfOperation::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  const PdfOperatorEntry* entry = PdfFindOperator(id_);
  if (entry == nullptr) return false;
  for (const auto& operand : operands_) {
    if (!operand->WriteBody(out)) return false;
    if (out.Column() != 0 && !out.WriteText(" ")) return false;
  }
  return out.WriteText(entry->text);
}

std::unique_ptr<PdfOperation> PdfMakeOperation(uint32_t id, const PdfOperandValues* values) {
  auto operation = std::make_unique<PdfOperation>();
  if (!operation->SetOperation(id, values)) return nullptr;
  return operation;
}

}  // namespace lm::docpress
