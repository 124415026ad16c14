// The stroke styles modules register (sdk/services/stroke_style_suite.h):
// each keeps its procedure's proc record, whose data is the style handle.
#include <cstring>
#include <memory>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/stroke_styles.h"
#include "sdk/services/stroke_style_suite.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

struct StrokeStyle {
  uint32_t code;
  HostProc proc;
  ProcRecord* record;
  StrokeStyleRecord described{};
};

// The styles of the host's one run, in the order registered.
std::vector<StrokeStyle>& Styles() {
  static std::vector<StrokeStyle> styles;
  return styles;
}

StrokeStyle* Find(int32_t handle) {
  std::vector<StrokeStyle>& styles = Styles();
  return handle >= 1 && size_t(handle) <= styles.size() ? &styles[size_t(handle - 1)] : nullptr;
}

int32_t RegisterStrokeStyle(HostProc proc, uint32_t code) {
  if (proc == nullptr || code == 0) return 0;
  std::vector<StrokeStyle>& styles = Styles();
  for (size_t i = 0; i < styles.size(); ++i) {
    if (styles[i].code == code) return int32_t(i + 1);
  }
  const int32_t handle = int32_t(styles.size() + 1);
  ProcRecord* record = CurrentHost().messages().NewListener(proc, sizeof handle);
  if (record == nullptr) return 0;
  std::memcpy(CurrentHost().procs().GetProcRecordData(record), &handle, sizeof handle);
  styles.push_back({code, proc, record});
  return handle;
}

StrokeStyleRecord* GetStrokeStyleRecord(int32_t handle, int32_t which) {
  StrokeStyle* style = Find(handle);
  return style != nullptr && which == 0 ? &style->described : nullptr;
}

int32_t StrokeStyleIndex(uint32_t code, int32_t handle) {
  const StrokeStyle* style = Find(handle);
  return style != nullptr && style->code == code ? handle : 0;
}

int32_t StrokeStyleDialogDefault(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return CurrentHost().procs().DefaultDialogProc(window, item, code, extra);
}

int32_t CountStrokeStyles() { return int32_t(Styles().size()); }

const StrokeStyleRecord* DescribeStrokeStyle(int32_t index) {
  StrokeStyle* style = Find(index);
  if (style == nullptr || CurrentHost().messages().Live(style->record) == nullptr) return nullptr;
  style->described = {};
  if (style->proc(style->record, 0, TM_STROKE_STYLE_DESCRIBE, &style->described) == 0) return nullptr;
  return &style->described;
}

StrokeStyleSuite gStrokeStyles{&RegisterStrokeStyle,      &GetStrokeStyleRecord, &StrokeStyleIndex,
                               &StrokeStyleDialogDefault, &CountStrokeStyles,    &DescribeStrokeStyle};

}  // namespace

int32_t StrokeStyleCount() { return CountStrokeStyles(); }

int32_t AskStrokeStyle(int32_t index, uint32_t code, void* data) {
  StrokeStyle* style = Find(index);
  if (style == nullptr || CurrentHost().messages().Live(style->record) == nullptr) return 0;
  return style->proc(style->record, 0, code, data);
}

void PublishStrokeStyleSuite(Host& host) {
  Styles().clear();
  host.broker().PublishHostSuite(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion, &gStrokeStyles,
                                 sizeof gStrokeStyles / sizeof(SuiteProc));
}

}  // namespace lm::host
