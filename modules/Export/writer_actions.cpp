// The writer's side of recorded kit exports: which step an action id names,
// the data a perform must carry, and the step recorded after an export.
#include <cstring>

#include "checks.h"
#include "export_actions.h"
#include "format_table.h"
#include "insofilt.h"
#include "options.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "shell/module_globals.h"

namespace lm::exporter {

int32_t CExInsoFilt::OnActionPlay(ActionPlayRecord* request) {
  // The filter's message table checked the record.
  auto& play = *request;
  const int32_t formatId = ActionIdToFormat(play.actionId);
  if (formatId == 0) {
    EXPORT_REPORT("0");
    return 0;
  }
  play.result = ReplayFormatExport(formatId, this, play.descriptor, play.context);
  return 0;
}

int32_t CExInsoFilt::OnActionPerform(const ActionPerformRecord* request) {
  // As above: the record was checked at the door.
  const auto& perform = *request;
  const int32_t formatId = ActionIdToFormat(perform.actionId);
  if (formatId == 0) {
    EXPORT_REPORT("0");
    return kResultRefused;
  }
  // Data that is not the step's (no data, or a size other than the
  // format's) exports nothing and says so.
  const uint32_t expected = formatId == kFormatIllustrator ? kPerformIllustratorSize : kPerformRecordSize;
  if (perform.data == nullptr || perform.size != expected) {
    EXPORT_REPORT("size == expected");
    return kResultRefused;
  }
  FileRecord record{};
  uint8_t block[kOptionBlockSize] = {};
  std::memcpy(&record, perform.data, sizeof record);
  if (formatId == kFormatIllustrator)
    std::memcpy(block, static_cast<const uint8_t*>(perform.data) + sizeof record, sizeof block);
  const int32_t status =
      PerformFormatExport(formatId, record, formatId == kFormatIllustrator ? block : nullptr, perform.context, this);
  return status == 0 ? 1 : kResultRefused;
}

void CExInsoFilt::RecordExport(const FileRecord& record) {
  if (RunningStep() || Services().action->IsRecording() == 0 || FormatToActionId(int32_t(record.formatRow)) == 0)
    return;
  FileRecord copy = record;
  uint8_t block[kOptionBlockSize] = {};
  if (int32_t(record.formatRow) == kFormatIllustrator) {
    BlockFromOptions(options, block);
    copy.flag29 = options.preview != 0 ? 1 : 0;
  }
  PerformFormatExport(int32_t(record.formatRow), copy, block, kActionContextRecordOnly);
}

}  // namespace lm::exporter
