// The gradient suite, "QZX LM Gradient Suite" version 1: its slots, its
// publication, withdrawal and restoration, and the notification listener
// registered with it.
#pragma once

#include <cstdint>

#include "sdk/suites/gradient.h"

namespace lm::gradient {

// The real table, in slot order.
GradientSuite RealGradientSuite();

// TM_PUBLISH_SUITES: the listener's registration result (0, or -108 when a
// subscription failed); the suite is published in every case.
int32_t PublishGradientSuite();
int32_t WithdrawGradientSuite();
int32_t RestoreGradientSuite();

// The slots the module's own code calls as well.
uint32_t KindToToolCode(int32_t kind);
int32_t InitFromSource(const void* data, GradientRecord* record);
int32_t RecordToInkData(GradientRecord* record, void** out, uint32_t* outSize);
InkRef NewGradientInk(const GradientStop* stops, int32_t count, int32_t kind, const Fixed* geometry, uint32_t flags);
uint8_t ClearEditorPoints(void* data);
int32_t CheckRecord(void* data);

}  // namespace lm::gradient
