#include "epsf_export_action.h"

#include <cstring>

#include "epsf_frame.h"
#include "epsf_ids.h"
#include "sdk/file_status.h"
#include "sdk/host_services.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr uint32_t kKeyFlagA = 36603, kKeyFlagG = 36604, kKeyFlagB = 36605, kKeyFlagC = 36606, kKeyFlagD = 36607,
                   kKeyFlagF = 36608, kKeyFlagE = 36609, kKeyValueC = 36610, kKeyChoiceD = 36611, kKeyChoiceB = 36612,
                   kKeyChoiceC = 36613, kKeyChoiceA = 36614, kKeyValueA = 36615, kKeyValueB = 36616;
// The writer's modes: hand the settings back (recording), use these (replay).
constexpr uint16_t kRequestRecord = 1, kRequestReplay = 0xFFFF;
constexpr int32_t kWriterExport = 7, kWriterReplay = 10;

ActionService& Actions() { return *Services().action; }

// A request for the writer from the export's file record.
EpsExportRequest RequestFor(const FileRecord& record, uint16_t mode) {
  EpsExportRequest request{};
  request.mode = mode;
  request.file = record.fileSpec;
  request.fileKind = uint16_t(record.kind);
  request.dataBlock = record.dataBlock;
  request.previewByte = record.flag29;
  request.recordByte292 = record.flag292;
  request.zero26 = 0;
  return request;
}

}  // namespace

EpsfExportOptions ResetEpsfExportOptions() {
  EpsfExportOptions o;
  o.flagB = 0;
  o.flagC = 0;
  o.choiceB = 3;
  o.choiceC = 3;
  o.choiceD = 0;
  o.valueC = 72;
  o.flagG = 0;
  return o;
}

uint32_t CodeOfMap1(int32_t value) {
  switch (value) {
    case 0: return 36624;
    case 1: return 36623;
    case 2: return 36622;
    case 3: return 36621;
    case 4: return 36625;
    default: return 36626;
  }
}
int32_t ValueOfMap1(uint32_t code) {
  switch (code) {
    case 36624: return 0;
    case 36623: return 1;
    case 36622: return 2;
    case 36621: return 3;
    case 36625: return 4;
    default: return 5;
  }
}
uint32_t CodeOfMap2(int32_t value) {
  switch (value) {
    case 2: return 36630;
    case 4: return 36629;
    case 5: return 36628;
    case 6: return 36631;
    default: return 36627;
  }
}
int32_t ValueOfMap2(uint32_t code) {
  switch (code) {
    case 36630: return 2;
    case 36629: return 4;
    case 36628: return 5;
    case 36631: return 6;
    default: return 3;
  }
}
uint32_t CodeOfMap3(int32_t value) { return value >= 1 && value <= 3 ? uint32_t(36617 + value) : 36617; }
int32_t ValueOfMap3(uint32_t code) { return code >= 36618 && code <= 36620 ? int32_t(code - 36617) : 0; }

void OptionsToRequest(const EpsfExportOptions& o, EpsExportRequest& r) {
  r.flagG = o.flagG;
  r.flagA = o.flagA != 0 ? 2 : 1;
  switch (o.choiceB) {
    case 2: r.choiceB = 5; break;
    case 4: r.choiceB = 2; break;
    case 5: r.choiceB = 3; break;
    case 6: r.choiceB = 4; break;
    default: r.choiceB = 1;
  }
  r.choiceC = o.choiceC == 0 ? 2 : o.choiceC == 1 ? 3 : o.choiceC == 4 ? 4 : 1;
  r.choiceA = o.choiceA >= 0 && o.choiceA <= 3 ? 5 - o.choiceA : 1;
  r.choiceD = o.choiceD >= 1 && o.choiceD <= 3 ? o.choiceD : 4;
  r.flagE = o.flagE;
  r.hasChoiceB = o.choiceB != 0 ? 1 : 0;
  r.flagF = o.flagF;
  r.flagD = o.flagD;
  r.valueC = o.valueC;
  r.valueA = o.valueA;
  r.valueB = o.valueB;
  r.flagB = o.flagB != 0 ? 1 : 2;
}

EpsfExportOptions OptionsFromRequest(const EpsExportRequest& r) {
  EpsfExportOptions o;
  switch (r.choiceA) {
    case 2: o.choiceA = 3; break;
    case 3: o.choiceA = 2; break;
    case 4: o.choiceA = 1; break;
    case 5: o.choiceA = 0; break;
    default: o.choiceA = 5;
  }
  switch (r.choiceB) {
    case 1: o.choiceB = 3; break;
    case 2: o.choiceB = 4; break;
    case 3: o.choiceB = 5; break;
    case 4: o.choiceB = 6; break;
    case 5: o.choiceB = 2; break;
    default: o.choiceB = 0;
  }
  o.choiceC = r.choiceC == 2 ? 0 : r.choiceC == 3 ? 1 : r.choiceC == 4 ? 4 : 3;
  o.choiceD = r.choiceD >= 1 && r.choiceD <= 3 ? r.choiceD : 0;
  o.flagA = r.flagA == 2 ? 1 : 0;
  o.flagB = r.flagB == 1 ? 1 : 0;
  o.valueA = int16_t(r.valueA);
  o.valueB = int16_t(r.valueB);
  o.valueC = r.valueC;
  o.flagD = r.flagD;
  o.flagE = r.flagE;
  o.flagF = r.flagF;
  o.flagG = r.flagG;
  return o;
}

EpsfExportAction::EpsfExportAction() { ResetParameters(); }

EpsfExportAction::EpsfExportAction(const FileRecord& record, const EpsfExportOptions& given) : options(given) {
  SetFileRecord(record);
}

int32_t EpsfExportAction::WriteItems(ActionService& a, ActionWriter* w) {
  const EpsfExportOptions& o = options;
  int32_t status = a.PutBoolean(w, kKeyFlagA, o.flagA);
  if (o.flagB == 0) {
    if (status == 0) status = a.PutShort(w, kKeyValueA, o.valueA);
    if (status == 0) status = a.PutShort(w, kKeyValueB, o.valueB);
  } else if (status == 0) {
    status = a.PutBoolean(w, kKeyFlagB, o.flagB);
  }
  if (status == 0) status = a.PutEnumerated(w, kKeyChoiceA, CodeOfMap1(o.choiceA));
  if (status == 0) status = a.PutBoolean(w, kKeyFlagC, o.flagC);
  if (status == 0) status = a.PutEnumerated(w, kKeyChoiceB, CodeOfMap2(o.choiceB));
  if (status == 0) status = a.PutEnumerated(w, kKeyChoiceC, CodeOfMap1(o.choiceC));
  if (status == 0) status = a.PutEnumerated(w, kKeyChoiceD, CodeOfMap3(o.choiceD));
  if (status == 0) status = a.PutBoolean(w, kKeyFlagD, o.flagD);
  if (status == 0) status = a.PutShort(w, kKeyValueC, o.valueC);
  if (status == 0) status = a.PutBoolean(w, kKeyFlagE, o.flagE);
  if (status == 0) status = a.PutBoolean(w, kKeyFlagF, o.flagF);
  if (status == 0) status = a.PutBoolean(w, kKeyFlagG, o.flagG);
  return status;
}

int32_t EpsfExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  EpsfExportOptions& o = options;
  uint32_t code = 0;
  int32_t status = 0;
  switch (key) {
    case kKeyFlagA: return a.ReadBoolean(r, &o.flagA);
    case kKeyFlagB: return a.ReadBoolean(r, &o.flagB);
    case kKeyFlagC: return a.ReadBoolean(r, &o.flagC);
    case kKeyFlagD: return a.ReadBoolean(r, &o.flagD);
    case kKeyFlagF: return a.ReadBoolean(r, &o.flagF);
    case kKeyFlagE: return a.ReadBoolean(r, &o.flagE);
    case kKeyFlagG: return a.ReadBoolean(r, &o.flagG);
    case kKeyValueC: return a.ReadShort(r, &o.valueC);
    case kKeyValueA: return a.ReadShort(r, &o.valueA);
    case kKeyValueB: return a.ReadShort(r, &o.valueB);
    case kKeyChoiceA:
      if ((status = a.ReadEnumerated(r, &code)) == 0) o.choiceA = ValueOfMap1(code);
      return status;
    case kKeyChoiceC:
      if ((status = a.ReadEnumerated(r, &code)) == 0) o.choiceC = ValueOfMap1(code);
      return status;
    case kKeyChoiceB:
      if ((status = a.ReadEnumerated(r, &code)) == 0) o.choiceB = ValueOfMap2(code);
      return status;
    case kKeyChoiceD:
      if ((status = a.ReadEnumerated(r, &code)) == 0) o.choiceD = ValueOfMap3(code);
      return status;
    default: return -1;
  }
}

const uint32_t* EpsfExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {fileaction::kKeyHead,
                                       fileaction::kKeyActionId,
                                       fileaction::kKeyFile,
                                       kKeyFlagA,
                                       kKeyChoiceA,
                                       kKeyFlagC,
                                       kKeyChoiceB,
                                       kKeyChoiceC,
                                       kKeyChoiceD,
                                       kKeyFlagD,
                                       kKeyValueC,
                                       kKeyFlagE,
                                       kKeyFlagF,
                                       kKeyFlagG,
                                       0};
  return kKeys;
}

int32_t EpsfExportAction::OnRun() {
  EpsExportRequest request = RequestFor(record_, kRequestReplay);
  request.result = 0;
  OptionsToRequest(options, request);
  Host().ExportDocumentAsEps(0, kWriterReplay, 0, &request, 0);
  return request.result;
}

int32_t ExportEpsThroughHost(FileRecord& record) {
  const bool recording = Actions().IsRecording() != 0;
  EpsExportRequest request = RequestFor(record, recording ? kRequestRecord : 0);
  const int32_t written = Host().ExportDocumentAsEps(0, kWriterExport, 0, &request, 0);
  if (written != 0) {
    FailFileRequest(record, kFileFailed, "", int16_t(written));
    return 0;
  }
  // The settings the writer used, handed back, become the recorded step.
  if (recording) {
    EpsfExportAction action(record, OptionsFromRequest(request));
    Actions().PerformAction(&action, 0);
  }
  record.status = kFileDone;
  return 0;
}

int32_t PlayEpsfExportAction(ActionPlayRecord& request) {
  if (request.actionId != kEpsfExportActionId) return 1;
  EpsfExportAction action;
  request.result = Actions().ReplayAction(&action, request.descriptor, request.context);
  return 1;
}

int32_t PerformEpsfExportAction(const ActionPerformRecord& request) {
  if (request.actionId != kEpsfExportActionId) return 0;
  if (request.data == nullptr || request.size != kEpsfPerformDataSize) return -1;
  FileRecord record{};
  EpsfExportOptions options;
  std::memcpy(&record, request.data, sizeof record);
  std::memcpy(&options, static_cast<const uint8_t*>(request.data) + sizeof record, sizeof options);
  EpsfExportAction action(record, options);
  Actions().PerformAction(&action, request.context);
  return 1;
}

}  // namespace lm::postframe
