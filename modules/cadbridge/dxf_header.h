// The HEADER section of the import: the header variables the import knows
// are kept in the import state, every other one is passed over whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "dxf_state.h"

namespace lm::cadbridge {

// Where one header variable is kept: exactly one of the four is set.
struct HeaderStorage {
  DxfPoint3* point = nullptr;
  double* real = nullptr;
  int16_t* shortValue = nullptr;
  std::string* text = nullptr;
};

// Reads the variables up to and with "ENDSEC" (the section's name is read).
int16_t ReadHeaderSection();
// The storage of a variable by its exact name; all null when the import
// does not keep it.
HeaderStorage FindHeaderVariable(std::string_view name);
// The groups of one variable up to a group code 0 or 9, whose value stays unread.
int16_t ReadHeaderVariable(const HeaderStorage& storage);
// $PDSIZE from drawing units to points, once the scale is settled.
void ConvertPointSize();

}  // namespace lm::cadbridge
