// Content-stream operators (id, text, operand format) and the operation
// object that holds one operator with its operands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/pdf_object.h"

namespace lm::docpress {

struct PdfOperatorEntry {
  uint32_t id;
  const char* text;
  const char* format;  // one letter per operand: F I N S A O; null for none
};

const PdfOperatorEntry* PdfFindOperator(uint32_t id);

// The caller's operand values: kind 1 integers, 2 floats, 4 UTF-16 text,
// 6 value 0 an integer and the rest floats.
struct PdfOperandValues {
  uint32_t kind = 0;
  int32_t integers[6]{};
  float reals[6]{};
  const char* text = nullptr;
  const char16_t* wideText = nullptr;
  PdfObject* object = nullptr;  // taken over by an A or O operand
};

PdfOperandValues PdfReals(std::initializer_list<float> values);
PdfOperandValues PdfIntegers(std::initializer_list<int32_t> values);

class PdfOperation : public PdfObject {
 public:
  ~PdfOperation() override { Clear(); }
  PdfKind GetType() const override { return PdfKind::kOperation; }
  bool WriteBody(PdfOutput& out) override;
  // False for an id without an operator.
  bool SetOperation(uint32_t id, const PdfOperandValues* values);
  uint32_t id() const { return id_; }
  size_t operandCount() const { return operands_.size(); }
  PdfObject* Operand(size_t index) const { return index < operands_.size() ? operands_[index].get() : nullptr; }
  void Clear();

 private:
  bool BuildOperands(const char* format, const PdfOperandValues* values);

  uint32_t id_ = 0;
  std::vector<std::unique_ptr<PdfObject>> operands_;
};

// Builds an operation; null when the id or the operands are refused.
std::unique_ptr<PdfOperation> PdfMakeOperation(uint32_t id, const PdfOperandValues* values = nullptr);

}  // namespace lm::docpress
