// Whether an object may be extruded with an extrusion type: raster images,
// locked and special objects, some plug-in objects, text and groups for the
// revolutions and linked text are refused with one message, the first in a
// fixed order; flow text is asked about.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/services/paint_suites.h"

namespace lm::extrude {

struct EligibilityFlags {
  uint8_t image = 0;
  uint8_t locked = 0;
  uint8_t special = 0;
  uint8_t flagged = 0;
  uint8_t refusedKind = 0;
  uint8_t groupInRevolution = 0;
  uint8_t linkedText = 0;
  uint8_t flowText = 0;
};

inline constexpr int32_t kStrImageRefused = 22011;
inline constexpr int32_t kStrCannotExtrude = 22012;
inline constexpr int32_t kStrLinkedText = 22027;
inline constexpr int32_t kStrFlowText = 22028;
inline constexpr int32_t kHostStrOk = 10004;
inline constexpr int32_t kHostStrYes = 10001;
inline constexpr int32_t kHostStrNo = 10002;
inline constexpr int32_t kHostStrLocked = 10040;

// 1 when the object may be extruded.
uint8_t CanExtrude(ObjectRef object, int16_t type, bool showMessages);
// 0 go on, -1 a flag was set, else the suite's error.
int16_t CheckObjectForExtrusion(ObjectRef object, EligibilityFlags* flags);
bool IsRefusedObjectKind(ObjectRef object, int16_t type);
bool IsChainedLinkedText(ObjectRef text);
// Header bit 0x2000, or an owner whose objects are never extruded.
bool IsLeftAlone(ObjectRef object);

// ShowAlert with the text and the host's "OK".
void ShowAlertText(const char* text);

// The Paint Object suite, held for one check or one apply.
class PaintSuiteHold {
 public:
  PaintSuiteHold();
  ~PaintSuiteHold();
  PaintSuiteHold(const PaintSuiteHold&) = delete;
  PaintSuiteHold& operator=(const PaintSuiteHold&) = delete;
  int32_t error() const { return error_; }
  const PaintObjectSuite* suite() const { return suite_; }

 private:
  const PaintObjectSuite* suite_ = nullptr;
  int32_t error_ = 0;
};

}  // namespace lm::extrude
