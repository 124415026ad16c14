// The status line's numbers in the current document's unit: the pointer
// and rectangle of field 3, and the distances and points tools write into
// their own texts.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::host {

void ServiceShowStatusRect(const FixedRect* rect);
void ServiceShowStatusPoint(Fixed v, Fixed h);
int32_t ServiceFormatDistance(Fixed value, char* out, int32_t size);
int32_t ServiceFormatPoint(Fixed v, Fixed h, char* out, int32_t size);

}  // namespace lm::host
