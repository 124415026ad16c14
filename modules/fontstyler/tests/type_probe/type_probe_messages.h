// The 'tprb' probe: the owner of plug-in objects that carry text. It answers
// TM_OBJECT_GET_TEXT_STYLE with a style of its own and logs every
// TM_APPLY_TEXT_STYLE it is sent, with the staged style.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/text_records.h"

namespace typeprobe {

inline constexpr uint32_t kCode = lm::FourCC("tprb");
// {in out MakeObject}: a plug-in object of this owner on a layer of its own.
inline constexpr uint32_t kMakeObject = 0x7E000001;
// {out std::vector<Applied>}: what was applied so far; the log starts again.
inline constexpr uint32_t kTakeLog = 0x7E000002;

struct MakeObject {
  lm::FixedRect frame;
  lm::ObjectRef object;
};

// The style the probe's objects answer with: 18 points, bold.
inline constexpr int16_t kProbeSize = 18;

struct Applied {
  int16_t kind;
  int16_t justification;  // kind 11
  uint32_t mask;          // the staged run mask (kind 64)
  lm::TextStyle style;    // the staged style (kind 64)
};

}  // namespace typeprobe
