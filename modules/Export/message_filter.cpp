#include "message_filter.h"

#include <algorithm>
#include <vector>

#include "checks.h"
#include "exportkit/suites.h"
#include "framework.h"
#include "options.h"
#include "sdk/services/document_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/view_draw_service.h"
#include "shell/file_request.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

// Innermost last: a nested message's filter goes away without taking the
// outer message's filter with it.
std::vector<MessageFilter*>& CurrentFilters() {
  static std::vector<MessageFilter*> filters;
  return filters;
}

}  // namespace

MessageFilter* MessageFilterStack::CurrentFilter() {
  return CurrentFilters().empty() ? nullptr : CurrentFilters().back();
}

void MessageFilterStack::MakeCurrent(MessageFilter* filter) {
  if (CurrentFilter() != filter) CurrentFilters().push_back(filter);
}

void MessageFilterStack::Forget(MessageFilter* filter) { std::erase(CurrentFilters(), filter); }

MessageFilter::~MessageFilter() {
  exportkit::ReleaseAllSuites();
  MessageFilterStack::Forget(this);
}

int32_t MessageFilter::OnProgress(int32_t event, int32_t steps, int32_t) {
  if (event != kProgressStepsEvent) return 1;
  const int32_t before = progressTotal > 0 ? (progressTotal - progressRemaining) * 100 / progressTotal : 0;
  progressRemaining -= steps;
  if (progressRemaining >= 0 && progressRemaining <= progressTotal && progressTotal > 0) {
    const int32_t done = progressTotal - progressRemaining;
    if (done * 100 / progressTotal != before)
      ProgressSet(int32_t(progressBase + progressRange * float(done) / float(progressTotal)));
  }
  return 1;
}

int32_t MessageFilter::OnActionPlay(ActionPlayRecord*) { return 0; }
int32_t MessageFilter::OnActionPerform(const ActionPerformRecord*) { return 1; }
int32_t MessageFilter::OnInit() { return 0; }

int32_t MessageFilter::RegisterFileType(FileDialogRecord* record) {
  ClearDialogName(record);
  return Host().RegisterExportFileType(record) != 0 ? 1 : 0;
}

void MessageFilter::ReleaseSuites() { exportkit::ReleaseAllSuites(); }
int32_t MessageFilter::Export(FileRecord*, const uint8_t*) { return 0; }

namespace {

const ContextMessageTable<MessageFilter&> kFilterMessages =
    ContextMessageTable<MessageFilter&>{}
        .On<TM_INIT>([](MessageFilter& filter) { return filter.OnInit(); })
        .On<TM_ACTION_PLAY>([](MessageFilter& filter, ActionPlayRecord& play) {
          filter.OnActionPlay(&play);
          return 1;
        })
        .On<TM_ACTION_PERFORM>(
            [](MessageFilter& filter, ActionPerformRecord& perform) { return filter.OnActionPerform(&perform); })
        .On<TM_FILE_EXPORT>(
            [](MessageFilter& filter, FileRecord& record) { return filter.RunExport(&record, nullptr); })
        // The host offers the writer's types for opening too (their dialog
        // flags carry kFileTypeAlsoOpens): the file goes on to an importer.
        .On<TM_FILE_IMPORT>([](MessageFilter&, FileRecord& record) {
          FailFileRequest(record, kFileNotMine);
          return 0;
        });

}  // namespace

int32_t MessageFilter::HandleMessage(ToolParams* params) {
  MessageFilterStack::MakeCurrent(this);
  return kFilterMessages.Dispatch(*params, *this);
}

int32_t MessageFilter::RunExport(FileRecord* record, const uint8_t* block) {
  EXPORT_CHECK(record != nullptr, "pMsgData");
  StatusService* status = Services().status;
  EXPORT_CHECK(status != nullptr, "sLMStatus");
  if (record == nullptr || status == nullptr) return -2;
  DocumentRef document = 0;
  Services().document->GetCurrentDocument(&document);

  record->status = -1;
  exportkit::ClearSuiteTable();
  ProgressRecord progress{};
  progress.total = 100.0;
  progress.current = 0.0;
  status->BeginProgress(&progress);

  if (Export(record, block) != 0) record->status = 0;
  ProgressSet(100);
  int32_t result = 0;
  if (record->status != 0) {
    FailFileRequest(*record, kFileFailed);
    result = -2;
  }
  status->EndProgress();
  exportkit::ReleaseAllSuites();

  DocumentRef now = 0;
  Services().document->GetCurrentDocument(&now);
  if (now != document) {
    EXPORT_REPORT("Current document has been changed during the export!!");
    Services().document->SetCurrentDocument(document);
  }
  return result;
}

ShapeFilter::~ShapeFilter() {
  delete ownedHelper;
  if (groupStackH_ != nullptr) Host().FreeMemBlock(groupStackH_);
}

int32_t ShapeFilter::InstallHooks(exportkit::RestoreList*) { return 1; }

int32_t ShapeFilter::CreateViewBuffer(View** out) {
  const InsoExportOptions* options = GetExportOptions();
  const int32_t dpi = ResolutionToDpi(options->resolution);
  const int32_t kind = options->ignoreTransparency != 0 ? 4 : 0;
  ViewDrawService* views = Services().viewDraw;
  if (views->NewView(out, kind, dpi) != 0) return 0;
  views->SetViewFlags(*out, 0);
  views->SetViewMode(*out, 3);
  return 1;
}

int32_t ShapeFilter::SetPageMatrix(double, double, double, double, double, double) { return 1; }
int32_t ShapeFilter::EndPage() { return 1; }
int32_t ShapeFilter::DrawImage(DrawnImage*) { return 1; }
int32_t ShapeFilter::SetPen(const void*) { return 1; }
int32_t ShapeFilter::BeginPage(PageRecord*, int32_t) { return 1; }
int32_t ShapeFilter::SetLayer(LayerInfo*, int32_t) { return 1; }
int32_t ShapeFilter::BeginObject(ObjectRef, void*) { return 0; }
int32_t ShapeFilter::EndObject(ObjectRef, int32_t) { return 0; }
int32_t ShapeFilter::IsPageWanted(PageRef) { return 1; }
int32_t ShapeFilter::PageDrawn(PageRef) { return 1; }
int32_t ShapeFilter::BeginGroup(int32_t) { return 1; }
int32_t ShapeFilter::EndGroup(int32_t) { return 1; }
int32_t ShapeFilter::ExDrawRoundRect(int32_t, const FixedRect*, Fixed, Fixed) { return 0; }
int32_t ShapeFilter::ExDrawOval(int32_t, const FixedRect*) { return 0; }
int32_t ShapeFilter::ExDrawRect(int32_t, const FixedRect*) { return 0; }
int32_t ShapeFilter::ExDrawLine(const FixedPoint*, const FixedPoint*) { return 0; }
int32_t ShapeFilter::FPDrawBezier(int32_t, const DoublePoint*, const int32_t*, int16_t) { return 0; }
int32_t ShapeFilter::FPDrawPolygon(int32_t, const DoublePoint*, const int32_t*, int16_t) { return 0; }
int32_t ShapeFilter::FPLowDrawPolygon(int32_t, const DoublePoint*, const int32_t*, int16_t) { return 0; }
int32_t ShapeFilter::FPLowDrawBezier(int32_t, const DoublePoint*, const int32_t*, int16_t) { return 0; }
int32_t ShapeFilter::OnSavePortState() { return 0; }
int32_t ShapeFilter::OnRestorePortState() { return 0; }
int32_t ShapeFilter::OnMarkPortState() { return 0; }
int32_t ShapeFilter::SetTextStyle(const void*, const void*) { return 0; }
int32_t ShapeFilter::DrawTextAt(const char*, int32_t, const FixedPoint*) { return 0; }
int32_t ShapeFilter::DrawTextBlock(int16_t, int32_t, int32_t, const TextLineRecord*, int32_t) { return 0; }
int32_t ShapeFilter::DrawTextLine(void*, int16_t, int16_t, const char*, int32_t, Fixed, int32_t, int32_t) { return 0; }
int32_t ShapeFilter::BeginText() { return 0; }
int32_t ShapeFilter::EndText() { return 0; }

void MessageFilter::ClearDialogName(FileDialogRecord* record) {
  record->hasOptionText = 0;
  record->optionText[0] = '\0';
}

void ShapeFilter::BeginGroupStack() {
  if (groupStackH_ != nullptr) Host().FreeMemBlock(groupStackH_);
  groupStackH_ = nullptr;
  const int16_t status = Host().NewMemBlock(&groupStackH_, kGroupStackSize * sizeof(ObjectRef));
  Host().CheckAllocResult(status, 0, &groupStackH_, 1, __LINE__, __FILE_NAME__);
  groupDepth_ = 0;
}

void ShapeFilter::EndGroupStack() {
  for (; groupDepth_ > 0; --groupDepth_) EndGroup(0);
  if (groupStackH_ != nullptr) Host().FreeMemBlock(groupStackH_);
  groupStackH_ = nullptr;
}

void ShapeFilter::SyncGroupStack(ObjectRef object) {
  const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup);
  if (group == kNoObject || group == 0) {
    for (; groupDepth_ > 0; --groupDepth_) EndGroup(0);
    return;
  }
  for (int32_t at = groupDepth_ - 1; at >= 0; --at) {
    if (groupStack()[at] != group) continue;
    for (; groupDepth_ > at + 1; --groupDepth_) EndGroup(0);
    return;
  }
  SyncGroupStack(group);
  if (groupStack() == nullptr || groupDepth_ >= kGroupStackSize) return;
  groupStack()[groupDepth_++] = group;
  BeginGroup(0);
}

int32_t ResolutionToDpi(int32_t index) {
  constexpr int32_t kDpi[] = {72, 150, 300, 600};
  return index >= 1 && index <= 4 ? kDpi[index - 1] : 0;
}

uint16_t DpiToResolution(int32_t dpi) {
  switch (dpi) {
    case 150: return 2;
    case 300: return 3;
    case 600: return 4;
    default: return 1;
  }
}

}  // namespace lm::exporter
