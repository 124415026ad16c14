#include "neon_style.h"

#include <cstring>

#include "neon_palette.h"
#include "neon_record.h"
#include "neon_state.h"
#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/services/stroke_style_suite.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

constexpr int32_t kStrStyleName = 300;
constexpr size_t kStyleNameRoom = 40;

using StyleSuite = HeldSuite<StrokeStyleSuite>;

int32_t NeonStyleDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  StyleSuite styles(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion);
  return styles ? styles->StrokeStyleDialogDefault(window, item, code, extra) : 0;
}

void LoadStyleName(char* out) {
  std::memset(out, 0, kStyleNameRoom);
  platform::LoadStringA(ModuleInstance, kStrStyleName, out, int32_t(kStyleNameRoom));
}

}  // namespace

int32_t RegisterNeonStyle() {
  StyleSuite styles(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion);
  return styles ? styles->RegisterStrokeStyle(Guarded<&NeonStyleProc>, kNeonOwner) : 0;
}

int32_t NeonStyleProc(ProcRecord* procRecord, int32_t, uint32_t code, void* data) {
  if (data == nullptr) return 0;
  int32_t handle = 0;
  if (const void* stored = Host().GetProcRecordData(procRecord)) std::memcpy(&handle, stored, sizeof handle);
  StyleSuite styles(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion);
  if (!styles) return 0;
  StrokeStyleRecord* record = styles->GetStrokeStyleRecord(handle, 0);
  switch (code) {
    case TM_STROKE_STYLE_DIALOG: {
      auto& dialog = *static_cast<StrokeStyleDialogRecord*>(data);
      dialog = {ModuleInstance, kStyleDialog, Guarded<&NeonStyleDialogProc>};
      return 1;
    }
    case TM_STROKE_STYLE_METRICS: {
      const int16_t last = record != nullptr ? int16_t(record->index) : 0;
      *static_cast<StrokeStyleMetrics*>(data) = {{int16_t(uint16_t(35893)), last, 150, 22}};
      return 1;
    }
    case TM_STROKE_STYLE_DESCRIBE: {
      if (record == nullptr) return 0;
      StrokeStyleRecord filled{};
      filled.kind = 1;
      filled.toolId = CurrentNeonState().toolId;
      LoadStyleName(filled.name);
      filled.instance = ModuleInstance;
      filled.word52 = 1;
      filled.owner = kNeonOwner;
      filled.word60 = 1;
      filled.index = styles->StrokeStyleIndex(kNeonOwner, handle);
      *record = filled;
      return 1;
    }
    case TM_STROKE_STYLE_NAME: LoadStyleName(static_cast<char*>(data)); return 1;
    default: return 0;
  }
}

}  // namespace lm::neon
