// An answer read as the number the wizards act on.
#pragma once

#include <cstdint>
#include <optional>

#include "wizard_records.h"

namespace lm::guidedsteps {

// The largest length in points a page or a distance on it can have: the
// host keeps lengths as 16.16 fixed-point numbers.
inline constexpr double kLargestLength = 32767.0;

// A choice or check answer as it is; a text as the whole number it starts with.
int32_t AnswerValue(const WizardAnswer& answer);

// A text answer that is a finite number above 0 and below kLargestLength;
// nothing for any other answer.
std::optional<double> PositiveNumber(const WizardAnswer& answer);

}  // namespace lm::guidedsteps
