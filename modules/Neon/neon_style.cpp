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
#include "shell/message_table.h"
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

namespace {

// What every question about the style needs: the suite, the style's handle and
// the host's record of it.
struct StyleQuestion {
  StyleSuite& styles;
  int32_t handle;
  StrokeStyleRecord* record;
};

int32_t Describe(StyleQuestion& question, StrokeStyleRecord&) {
  if (question.record == nullptr) return 0;
  StrokeStyleRecord filled{};
  filled.kind = 1;
  filled.toolId = CurrentNeonState().toolId;
  LoadStyleName(filled.name);
  filled.instance = ModuleInstance;
  filled.word52 = 1;
  filled.owner = kNeonOwner;
  filled.word60 = 1;
  filled.index = question.styles->StrokeStyleIndex(kNeonOwner, question.handle);
  *question.record = filled;
  return 1;
}

const ContextMessageTable<StyleQuestion&> kStyleQuestions =
    ContextMessageTable<StyleQuestion&>{}
        .On<TM_STROKE_STYLE_DIALOG>([](StyleQuestion&, StrokeStyleDialogRecord& dialog) {
          dialog = {ModuleInstance, kStyleDialog, Guarded<&NeonStyleDialogProc>};
          return 1;
        })
        .On<TM_STROKE_STYLE_METRICS>([](StyleQuestion& question, StrokeStyleMetrics& metrics) {
          const int16_t last = question.record != nullptr ? int16_t(question.record->index) : 0;
          metrics = {{int16_t(uint16_t(35893)), last, 150, 22}};
          return 1;
        })
        .On<TM_STROKE_STYLE_DESCRIBE>(&Describe)
        .On<TM_STROKE_STYLE_NAME>([](StyleQuestion&, char& name) {
          LoadStyleName(&name);
          return 1;
        });

}  // namespace

int32_t NeonStyleProc(ProcRecord* procRecord, int32_t, uint32_t code, void* data) {
  if (data == nullptr) return 0;
  int32_t handle = 0;
  if (const void* stored = Host().GetProcRecordData(procRecord)) std::memcpy(&handle, stored, sizeof handle);
  StyleSuite styles(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion);
  if (!styles) return 0;
  StyleQuestion question{styles, handle, styles->GetStrokeStyleRecord(handle, 0)};
  return kStyleQuestions.Dispatch(code, data, 0, question);
}

}  // namespace lm::neon
