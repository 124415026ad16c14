#include "stray_picture_styles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

// The host waits this long after the drawing before the task runs.
constexpr uint32_t kStrayCleanupDelay = 20000;
constexpr char kPlaceholder = 0x02;

ProcHandle gStrayCleanupProc = nullptr;
ProcRecord* gStrayCleanupTask = nullptr;

std::vector<ObjectRef> QueuedStrayObjects(ProcRecord* task) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  const void* data = Host().GetProcRecordData(task);
  std::vector<ObjectRef> objects(data != nullptr ? size / sizeof(ObjectRef) : 0);
  if (!objects.empty()) std::memcpy(objects.data(), data, objects.size() * sizeof(ObjectRef));
  return objects;
}

int32_t RunStrayPictureCleanup(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  const std::vector<ObjectRef> objects = QueuedStrayObjects(task);
  // A drawing made while these run queues a task of its own.
  if (task == gStrayCleanupTask) gStrayCleanupTask = nullptr;
  for (ObjectRef object : objects) CleanStrayPictureStyles(object);
  return 1;
}

// The first stretch [*from, *to) of characters that carry the picture flag
// but are no picture character; false when there is none.
bool FindStrayStretch(TextRecord** text, int32_t* from, int32_t* to) {
  const TextRecord* record = *text;
  const int32_t runs = Host().CountTextRuns(text);
  for (int32_t i = 0; i < runs; ++i) {
    TextRun run{};
    TextStyle style{};
    if (Host().GetTextRun(text, i, &run, &style) != 0) return false;
    TextRun next{};
    TextStyle nextStyle{};
    const int32_t end = Host().GetTextRun(text, i + 1, &next, &nextStyle) == 0 ? next.first : record->length;
    if ((style.flags & kRunInlinePicture) == 0) continue;
    // Pictures side by side share one run: only the other characters go.
    int32_t at = std::max(run.first, 0);
    while (at < end && record->chars[at] == kPlaceholder) ++at;
    if (at >= std::min(end, record->length)) continue;
    int32_t stop = at;
    while (stop < end && stop < record->length && record->chars[stop] != kPlaceholder) ++stop;
    *from = at;
    *to = stop;
    return true;
  }
  return false;
}

}  // namespace

void ScheduleStrayPictureCleanup(ObjectRef object) {
  if (object == -1) return;
  if (gStrayCleanupTask != nullptr) {
    const std::vector<ObjectRef> queued = QueuedStrayObjects(gStrayCleanupTask);
    if (std::find(queued.begin(), queued.end(), object) == queued.end()) {
      Host().AppendTaskData(gStrayCleanupTask, &object, sizeof object);
    }
    return;
  }
  if (gStrayCleanupProc == nullptr) gStrayCleanupProc = Host().NewProcHandle(Guarded<&RunStrayPictureCleanup>);
  if (gStrayCleanupProc != nullptr) {
    gStrayCleanupTask = Host().NewDeferredTask(gStrayCleanupProc, &object, sizeof object, kStrayCleanupDelay);
  }
}

void CleanStrayPictureStyles(ObjectRef object) {
  if (Host().GetObjectKind(object) != kObjectText) return;
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr) return;
  Host().SaveEditContext();
  if (context->editObject != object && Host().SetEditObject(object) != 0) {
    Host().RestoreEditContext();
    return;
  }
  TextRecord** text = &context->activeText;
  bool changed = false;
  int32_t from = 0;
  int32_t to = 0;
  // Each change may merge or split runs: the walk starts again after it.
  while (*text != nullptr && FindStrayStretch(text, &from, &to)) {
    Host().SetTextSelectionRange(text, from, to, nullptr, 2);
    TextStyle keep{};
    keep.flags = ~uint32_t(kRunInlinePicture);
    Host().SetTextStyle(kSelectFlags | kSelectAnd, &keep, 0, text);
    changed = true;
  }
  // The object takes its text again, and is drawn anew with it.
  if (changed) Host().UpdateTextObject();
  Host().RestoreEditContext();
}

void ForgetStrayPictureCleanup() {
  if (gStrayCleanupTask != nullptr) Host().DisposeProcRecord(gStrayCleanupTask);
  gStrayCleanupTask = nullptr;
  if (gStrayCleanupProc != nullptr) Host().DisposeProcHandle(gStrayCleanupProc);
  gStrayCleanupProc = nullptr;
}

}  // namespace lm::linkmarks
