// An answer read as the number the wizards act on.
#include "answer_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lm::guidedsteps {

int32_t AnswerValue(const WizardAnswer& answer) {
  switch (answer.kind) {
    case AnswerKind::kInteger: return answer.integer;
    case AnswerKind::kByte: return answer.byte;
    case AnswerKind::kText: break;
  }
  errno = 0;
  const long value = std::strtol(answer.text.c_str(), nullptr, 10);
  if (errno != 0 || value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
    return 0;
  return int32_t(value);
}

std::optional<double> PositiveNumber(const WizardAnswer& answer) {
  if (answer.kind != AnswerKind::kText || answer.text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(answer.text.c_str(), &end);
  if (end == answer.text.c_str() || !std::isfinite(value) || value <= 0 || value >= kLargestLength) return std::nullopt;
  return value;
}

}  // namespace lm::guidedsteps
