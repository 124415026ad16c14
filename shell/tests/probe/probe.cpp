// A test-only module that shows the shell's behaviour through messages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "probe_messages.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "shell/file_request.h"
#include "shell/module_action.h"
#include "shell/module_globals.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {100, "probe text"},
    {101, "module wins"},
    {10004, "Module OK"},  // shadows the host's text of the same id
    {102, ""},             // empty here: the host's text is used
    {103,
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"},
};

class BareAction : public lm::ModuleAction {
 public:
  BareAction() : ModuleAction(probe::kCode, 1234, 1, 0) {}
  ~BareAction() override = default;
  int32_t OnRun() override { return 0; }
};

class ScriptedAction : public lm::ModuleAction {
 public:
  explicit ScriptedAction(probe::ReplayRequest& request) : ModuleAction(probe::kCode, 1235, 1, 0), request_(request) {}
  int32_t OnReplay(lm::ActionDescriptor** holder, int32_t mode) override { return ReplayInModule(holder, mode); }
  int32_t OnCanRun() override { return request_.canRun; }
  int32_t OnReadParameters(lm::ActionDescriptor*) override { return request_.readResult; }
  void OnResetParameters() override { ++request_.calledReset; }
  int32_t OnRunDialog() override {
    ++request_.calledDialog;
    return request_.dialogResult;
  }
  int32_t OnRun() override {
    ++request_.calledRun;
    return request_.runResult;
  }
  int32_t OnWriteParameters(lm::ActionDescriptor**) override {
    ++request_.calledWrite;
    return 0;
  }

 private:
  probe::ReplayRequest& request_;
};

probe::ParamLog gParamLog{};

lm::ActionService& Service() { return *lm::ModuleHostGlobals->hostServices->action; }

class ParamAction : public lm::ModuleAction {
 public:
  ParamAction(uint32_t ownerCode, int32_t value)
      : ModuleAction(ownerCode, probe::kParamActionId, 1, 0), value_(value) {}
  int32_t OnWriteParameters(lm::ActionDescriptor** holder) override {
    lm::ActionWriter* writer = Service().NewWriter();
    if (writer == nullptr) return -1;
    return Service().CloseWriter(Service().PutInteger(writer, probe::kParamKey, value_), writer, holder);
  }
  int32_t OnReadParameters(lm::ActionDescriptor* descriptor) override {
    uint32_t required[] = {probe::kParamKey, 0};
    lm::ActionReader* reader = Service().OpenReader(descriptor, required);
    if (reader == nullptr) return -1;
    int32_t status = 0;
    uint32_t key = 0, type = 0;
    while (status == 0 && Service().GetNextKey(reader, &key, &type)) {
      status = key == probe::kParamKey ? Service().ReadInteger(reader, &value_) : -1;
    }
    return Service().CloseReader(status, reader);
  }
  void OnResetParameters() override {
    ++gParamLog.resets;
    value_ = probe::kParamDefault;
  }
  int32_t OnRun() override {
    ++gParamLog.runs;
    gParamLog.lastValue = value_;
    return 0;
  }
  int32_t OnRunDialog() override {
    ++gParamLog.dialogs;
    value_ = gParamLog.lastValue = gParamLog.dialogValue;
    return 0;
  }

 private:
  int32_t value_;
};

int32_t PlayParamStep(lm::ActionPlayRecord& record) {
  if (record.actionId != probe::kParamActionId) {
    record.result = -1;
    return 1;
  }
  ParamAction action(probe::kCode, probe::kParamDefault);
  record.result = action.Replay(record.descriptor, record.context);
  return 1;
}

int32_t PerformParamStep(const lm::ActionPerformRecord& record) {
  if (record.actionId == probe::kParamActionId && record.data != nullptr && record.size == sizeof(int32_t)) {
    int32_t value;
    std::memcpy(&value, record.data, sizeof value);
    ParamAction(probe::kCode, value).Perform(record.context);
  }
  return 1;
}

int32_t Nested() {
  lm::ToolParams* mine = lm::CurrentToolParams;
  const int32_t inner = lm::ModuleHostProcs->SendToolMessage(lm::ModuleToolId, 0, probe::kEcho, nullptr);
  return inner == 0 && lm::CurrentToolParams == mine ? 1 : 0;
}

void LoadStrings(probe::StringLoads& loads) {
  for (int i = 0; i < loads.count; ++i) loads.texts[i] = lm::ToolString().FromResource(loads.ids[i]).Text();
}

void AssignEps(probe::EpsAssign& r) {
  r.returnedTarget = &(r.target = r.source) == &r.target;
  lm::EPSExportOptions before;
  before = r.target;
  lm::EPSExportOptions& self = r.target;
  r.target = self;
  r.selfUnchanged = true;
  for (int i = 0; i < 10; ++i) r.selfUnchanged = r.selfUnchanged && before.words[i] == r.target.words[i];
}

void ActionDefaults(probe::ActionAnswers& a) {
  BareAction action;
  a.readParameters = action.ReadParameters(nullptr);
  a.reservedQuery = action.ReservedQuery();
  a.canRun = action.CanRun();
  a.run = action.Run();
  a.wantsDialog = action.WantsDialog();
  a.runDialog = action.RunDialog();
  lm::ActionDescriptor* holder = nullptr;
  a.perform = action.Perform(77);
  a.replay = action.Replay(&holder, lm::kReplayNoDialogs);
  a.writeParameters = action.WriteParameters(&holder);
  a.ownerCode = action.ownerCode;
  a.actionId = action.actionId;
  a.flagA = action.flagA;
  a.flagB = action.flagB;
  a.firstStringId = action.FirstStringId();
  a.secondStringId = action.SecondStringId();
}

// What the probe made through the host, released on TM_QUIT unless told not to.
struct Holdings {
  std::vector<lm::Listener*> listeners;
  std::vector<lm::ProcRecord*> tasks;
  lm::ProcHandle listenerProc = nullptr;
  lm::ProcHandle taskProc = nullptr;
  bool keepOnQuit = false;
};
Holdings gHeld;
probe::ProbeLog gLog{};

void Forget(std::vector<lm::ProcRecord*>& list, const lm::ProcRecord* record) { std::erase(list, record); }

void Log(uint32_t code, lm::ProcRecord* record, void* data, uint32_t firstWord) {
  if (gLog.count >= int32_t(std::size(gLog.events))) return;
  const uint32_t size = lm::ModuleHostProcs->GetProcRecordDataSize(record);
  gLog.events[gLog.count++] = {code, record, data, size, firstWord};
}

int32_t ListenerProc(lm::ProcRecord* self, int32_t, uint32_t code, void* data) {
  auto* counter = static_cast<uint32_t*>(lm::ModuleHostProcs->GetProcRecordData(self));
  if (counter && lm::ModuleHostProcs->GetProcRecordDataSize(self) >= 4) ++*counter;
  Log(code, self, data, counter ? *counter : 0);
  if (code == lm::TM_TOOL_DISPOSE) Forget(gHeld.listeners, self);
  return 1;
}

int32_t DisposingListenerProc(lm::ProcRecord* self, int32_t word, uint32_t code, void* data) {
  ListenerProc(self, word, code, data);
  if (code != lm::TM_TOOL_DISPOSE) lm::ModuleHostProcs->DisposeProcRecord(self);
  return 1;
}

int32_t TaskProc(lm::ProcRecord* self, int32_t, uint32_t code, void* data) {
  uint32_t first = 0;
  if (data && lm::ModuleHostProcs->GetProcRecordDataSize(self) >= 4) std::memcpy(&first, data, 4);
  Log(code, self, data, first);
  Forget(gHeld.tasks, self);
  return 1;
}

void Listen(probe::ListenRequest& request) {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  lm::Listener* listener = nullptr;
  if (request.form == probe::kWithProcHandle) {
    if (gHeld.listenerProc == nullptr) gHeld.listenerProc = host.NewProcHandle(&ListenerProc);
    listener = host.NewListener();
    if (listener && host.SetListenerProc(listener, gHeld.listenerProc) != 0) {
      host.DisposeProcRecord(listener);
      listener = nullptr;
    }
  } else {
    listener =
        host.NewListenerWithHandler(request.form == probe::kDisposeOnFirst ? &DisposingListenerProc : &ListenerProc, 4);
  }
  if (listener && !host.ListenForMessage(request.code, listener)) {
    host.DisposeProcRecord(listener);
    listener = nullptr;
  }
  if (listener) gHeld.listeners.push_back(listener);
  request.listener = listener;
}

void Defer(probe::DeferRequest& request) {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  // One handle serves every task, as modules that cache theirs do.
  if (gHeld.taskProc == nullptr) gHeld.taskProc = host.NewProcHandle(&TaskProc);
  request.task = host.NewDeferredTask(gHeld.taskProc, &request.word, 4, request.delay);
  if (request.task && request.appendWord) host.AppendTaskData(request.task, &request.appendWord, 4);
  if (request.task) gHeld.tasks.push_back(request.task);
}

int32_t Quit() {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  if (!gHeld.keepOnQuit) {
    const std::vector<lm::Listener*> listeners = gHeld.listeners;
    for (lm::Listener* listener : listeners) host.DisposeProcRecord(listener);
    for (lm::ProcRecord* task : gHeld.tasks) host.DisposeProcRecord(task);
    if (gHeld.listenerProc) host.DisposeProcHandle(gHeld.listenerProc);
    if (gHeld.taskProc) host.DisposeProcHandle(gHeld.taskProc);
  }
  gHeld = {};
  gLog = {};
  return 0;
}

int32_t SizeToolData(uint32_t size) {
  const uint8_t done = lm::ModuleHostProcs->SetToolDataSize(lm::ModuleToolId, size);
  if (done && size > 0)
    std::memset(lm::ModuleHostProcs->GetToolDataBlock(lm::ModuleToolId), probe::kToolDataFill, size);
  return done;
}

int32_t Add(int32_t a, int32_t b) { return a + b; }
int32_t Negate(int32_t a) { return -a; }

int32_t SwapSuite(bool real) {
  probe::ProbeSuite table{&Add, &Negate};
  if (!real) {
    lm::SuiteBroker* broker = nullptr;
    const int32_t status = lm::ModuleHostProcs->GetSuiteBroker(&broker);
    if (status != 0) return status;
    lm::FillWithPlaceholder(*broker, &table, lm::SuiteSlotCount(probe::kSuiteBytes));
  }
  return lm::ModuleHostProcs->ReplaceSuiteFunctions(probe::kCode, probe::kSuiteName, probe::kSuiteVersion, 1, &table,
                                                    probe::kSuiteBytes);
}

int32_t PublishProbeSuite() {
  const probe::ProbeSuite table{&Add, &Negate};
  void* reference = nullptr;
  return lm::ModuleHostProcs->PublishSuite(probe::kCode, probe::kSuiteName, probe::kSuiteVersion, 1, &table,
                                           probe::kSuiteBytes, &reference);
}

// What the probe still holds; released on TM_QUIT, as modules do.
std::vector<std::pair<std::string, int32_t>> gHeldSuites;

void SuiteCall(probe::SuiteRequest& request, bool acquire) {
  lm::SuiteBroker* broker = nullptr;
  request.status = lm::ModuleHostProcs->GetSuiteBroker(&broker);
  if (request.status != 0) return;
  const std::pair<std::string, int32_t> suite{request.name, request.version};
  if (acquire) {
    request.status = broker->AcquireSuite(request.name, request.version, &request.table);
    if (request.status == 0) gHeldSuites.push_back(suite);
    return;
  }
  request.status = broker->ReleaseSuite(request.name, request.version);
  auto held = std::find(gHeldSuites.begin(), gHeldSuites.end(), suite);
  if (request.status == 0 && held != gHeldSuites.end()) gHeldSuites.erase(held);
}

int32_t ReleaseHeld() {
  lm::SuiteBroker* broker = nullptr;
  if (lm::ModuleHostProcs->GetSuiteBroker(&broker) != 0) return -1;
  for (const auto& [name, version] : gHeldSuites) broker->ReleaseSuite(name.c_str(), version);
  gHeldSuites.clear();
  return 0;
}

// --- files: types, import and export through pipes, a preference stream

lm::FileTypeRecord FileType(const char* extension, uint32_t format) {
  lm::FileTypeRecord record{};
  record.owner = probe::kCode;
  record.version = 1;
  std::snprintf(record.pattern, sizeof record.pattern, "*.%s", extension);
  record.formatId = format;
  std::snprintf(record.name, sizeof record.name, "Probe (*.%s)", extension);
  std::snprintf(record.extension, sizeof record.extension, "%s", extension);
  record.count = 1;
  record.hasOptionText = 1;
  std::snprintf(record.optionText, sizeof record.optionText, "%s", probe::kFileOptions);
  return record;
}

int32_t RegisterFileTypes() {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  const lm::FileTypeRecord type = FileType(probe::kFileTypeExtension, probe::kFileFormat);
  const lm::FileTypeRecord failing = FileType(probe::kFailingExtension, probe::kFailingFormat);
  return host.RegisterImportFileType(&type) * host.RegisterExportFileType(&type) *
         host.RegisterExportFileType(&failing);
}

int32_t ExportFile(lm::FileRecord& record) {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  lm::OutputPipe* pipe = nullptr;
  int16_t status = host.OpenFileOutputPipe(record.fileSpec, &pipe, record.keepContents);
  if (status == 0) {
    host.SetOutputPipeByteOrder(pipe, lm::kPipeBigEndian);
    const uint32_t words[] = {probe::kFileMagic, record.formatRow, record.kind};
    for (const uint32_t& word : words)
      if (status == 0) status = host.WritePipeLong(pipe, &word);
    if (status == 0 && record.formatRow == probe::kFailingFormat) status = -3;
    status = host.FinishOutputPipe(pipe, status);
    host.CloseOutputPipe(pipe);
  }
  if (status != 0) {
    lm::FailFileRequest(record, lm::kFileFailed, {}, status);
  } else {
    record.status = lm::kFileDone;
    record.errorWord = 0;
  }
  return 0;
}

int32_t ImportFile(lm::FileRecord& record) {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  if (record.formatRow == probe::kUnrecognisedFormat) {
    lm::FailFileRequest(record, lm::kFileNotMine);
    return 0;
  }
  lm::InputPipe* pipe = nullptr;
  int16_t error = host.OpenFileInputPipe(record.fileSpec, &pipe);
  uint32_t magic = 0;
  if (error == 0) {
    host.SetInputPipeByteOrder(pipe, lm::kPipeBigEndian);
    error = host.ReadPipeLong(pipe, &magic);
    if (error == 0 && magic != probe::kFileMagic) error = probe::kImportBadMagic;
    host.CloseInputPipe(pipe);
  }
  if (error != 0)
    lm::FailFileRequest(record, lm::kFileFailed, "not a probe file", error);
  else
    record.status = lm::kFileDone;
  return 0;
}

uint32_t gStreamValue = 0;

void PrefsStream(uint32_t code, lm::SettingsStreamRecord& record) {
  const lm::HostProcs& host = *lm::ModuleHostProcs;
  if (record.id != probe::kStreamId) return;
  if (code == lm::TM_PREFS_SIZE) {
    record.size = 8 + host.HostPartPrefsSize();
    return;
  }
  record.handled = 1;
  int16_t status = 0;
  if (code == lm::TM_PREFS_WRITE) {
    status = host.WriteStreamMarker(record.output, &lm::kHostPartMarker);
    if (status == 0) status = host.WriteHostPartPrefs(record.output);
    if (status == 0) status = host.WritePipeLong(record.output, &probe::kStreamWord);
  } else {
    uint32_t marker = 0;
    status = host.ReadStreamMarker(record.input, &marker);
    if (status == 0 && marker == lm::kHostPartMarker) status = host.ReadHostPartPrefs(record.input);
    if (status == 0) status = host.ReadPipeLong(record.input, &gStreamValue);
  }
  record.ok = status == 0 ? 1 : 0;
}

}  // namespace

// --- plug-in objects owned by the probe

probe::PluginLog gPluginLog{};

void MakePluginObject(probe::PluginRequest& request) {
  lm::HostServices& services = *lm::ModuleHostGlobals->hostServices;
  request.object = -1;
  lm::ObjectRef object = -1;
  if (services.object->NewPluginObject(&object, lm::kObjectPlugin, &request.frame, probe::kCode, &request.value,
                                       sizeof request.value) != 0) {
    return;
  }
  if (services.page->PlaceObjectAt(nullptr, object) != 0) {
    services.object->DisposeObject(object);
    return;
  }
  request.object = object;
}

int32_t PluginBounds(lm::ObjectBoundsRecord& record) {
  ++gPluginLog.bounds;
  lm::FixedRect frame{};
  if (lm::ModuleHostProcs->GetObjectFrame(record.object, &frame) != 0) return 0;
  record.bounds = {frame.top - probe::kPluginMargin, frame.left - probe::kPluginMargin,
                   frame.bottom + probe::kPluginMargin, frame.right + probe::kPluginMargin};
  return 1;
}

// The stored form of a probe object is its record, byte for byte.
int32_t PluginWrite(lm::ObjectWriteRecord& record) {
  ++gPluginLog.writes;
  const int32_t size = lm::ModuleHostProcs->GetObjectField(record.object, lm::kFieldDataSize);
  const void* data = lm::ModuleHostProcs->GetObjectRecord(record.object);
  if (size < 0 ||
      lm::ModuleHostProcs->WritePipeBytes(static_cast<lm::OutputPipe*>(record.output), data, uint32_t(size)) != 0) {
    record.status = -108;
  }
  return 1;
}

bool gRefuseRead = false;

int32_t PluginRead(lm::ObjectReadRecord& record) {
  ++gPluginLog.reads;
  if (gRefuseRead) return 0;
  std::vector<uint8_t> bytes(record.size);
  if (lm::ModuleHostProcs->ReadPipeBytes(static_cast<lm::InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    return 0;
  }
  return lm::ModuleHostProcs->SetObjectData(record.object, bytes.data(), record.size) == 0 ? 1 : 0;
}

// --- paint owned by the probe

probe::PaintLog gPaintLog{};
bool gDeclineStrokes = false;

lm::ColorRecord ProbeColor(const uint16_t (&rgb)[3]) {
  return lm::ColorRecord{0, {}, 65535, {rgb[0], rgb[1], rgb[2], 0}, lm::FourCC("rgb ")};
}

int32_t DrawFill(const lm::DrawFillRecord& record) {
  ++gPaintLog.fills;
  gPaintLog.lastInk = record.ink;
  gPaintLog.lastArea = record.area;
  gPaintLog.lastSubpaths = record.subpaths;
  gPaintLog.lastPoints = 0;
  for (int16_t s = 0; s < record.subpaths; ++s) gPaintLog.lastPoints += record.counts[s];
  lm::DrawPortProcs& port = *lm::ModuleHostGlobals->hostContext->drawPort;
  const lm::ColorRecord green = ProbeColor(probe::kPaintFill);
  port.SetPortFill(lm::kInkSolid, &green, "probe");
  return port.DrawPolygonPaths(lm::kPathFill, record.points, record.counts, record.subpaths);
}

int32_t DrawStroke(const lm::StrokeEffectRecord& record, bool curves) {
  ++gPaintLog.strokes;
  ++(curves ? gPaintLog.curveStrokes : gPaintLog.polygonStrokes);
  gPaintLog.lastStroke = record.stroke;
  gPaintLog.lastCount = record.count;
  lm::HostContext& context = *lm::ModuleHostGlobals->hostContext;
  gPaintLog.effectByteSeen = context.drawState->effectByte;
  if (gDeclineStrokes) return 0;
  lm::DrawPortProcs& port = *context.drawPort;
  const lm::ColorRecord pen = ProbeColor(probe::kPaintPen);
  port.SetPortPen(lm::kInkSolid, &pen, "probe");
  port.SetPenSize(probe::kEffectWidth, probe::kEffectWidth);
  // Back through the path procedures: the host must not hand this to the probe again.
  (curves ? port.DrawCurvePath : port.DrawPolyPath)(lm::kPathStroke, record.points, &record.count, 1);
  return 1;
}

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case probe::kEcho: return int32_t(params.messageData2);
    case probe::kNested: return Nested();
    case probe::kLoadStrings: LoadStrings(*static_cast<probe::StringLoads*>(params.messageData)); return 0;
    case probe::kThrowBadAlloc: throw std::bad_alloc();
    case probe::kThrowOther: throw std::runtime_error("probe");
    case probe::kToolData: {
      auto& query = *static_cast<probe::ToolDataQuery*>(params.messageData);
      query.data = lm::GetToolDataByCode(query.code);
      return 0;
    }
    case probe::kStoreToolData: params.toolData = params.messageData2; return 0;
    case probe::kAssignEps: AssignEps(*static_cast<probe::EpsAssign*>(params.messageData)); return 0;
    case probe::kActionDefaults: ActionDefaults(*static_cast<probe::ActionAnswers*>(params.messageData)); return 0;
    case probe::kActionReplay: {
      auto& request = *static_cast<probe::ReplayRequest*>(params.messageData);
      ScriptedAction action(request);
      lm::ActionDescriptor* holder = nullptr;
      request.result = action.Replay(&holder, request.mode);
      return 0;
    }
    case lm::TM_PUBLISH_SUITES: return PublishProbeSuite();
    case lm::TM_WITHDRAW_SUITES: return SwapSuite(false);
    case lm::TM_RESTORE_SUITES: return SwapSuite(true);
    case probe::kAcquireSuite: SuiteCall(*static_cast<probe::SuiteRequest*>(params.messageData), true); return 0;
    case probe::kReleaseSuite: SuiteCall(*static_cast<probe::SuiteRequest*>(params.messageData), false); return 0;
    case lm::TM_QUIT: return ReleaseHeld() | Quit();
    case probe::kListen: Listen(*static_cast<probe::ListenRequest*>(params.messageData)); return 0;
    case probe::kDisposeListener: {
      auto* listener = static_cast<lm::Listener*>(params.messageData);
      lm::ModuleHostProcs->DisposeProcRecord(listener);
      Forget(gHeld.listeners, listener);
      return 0;
    }
    case probe::kDefer: Defer(*static_cast<probe::DeferRequest*>(params.messageData)); return 0;
    case probe::kTakeLog:
      *static_cast<probe::ProbeLog*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    case probe::kSizeToolData: return SizeToolData(uint32_t(params.messageData2));
    case probe::kRegisterCode: return lm::ModuleHostProcs->RegisterToolCode(uint32_t(params.messageData2));
    case probe::kKeepOnQuit: gHeld.keepOnQuit = params.messageData2 != 0; return 0;
    case probe::kParamPerform: {
      auto& request = *static_cast<probe::ParamPerform*>(params.messageData);
      request.result = ParamAction(request.ownerCode, request.value).Perform(request.context);
      return 0;
    }
    case probe::kParamRecordData: {
      auto& request = *static_cast<probe::ParamRecordData*>(params.messageData);
      request.result =
          Service().RecordActionData(request.ownerCode, probe::kParamActionId, &request.value, sizeof request.value, 0);
      return 0;
    }
    case probe::kRegisterFileTypes: return RegisterFileTypes();
    case probe::kTakeStreamValue: return int32_t(gStreamValue);
    case lm::TM_FILE_EXPORT: return ExportFile(*static_cast<lm::FileRecord*>(params.messageData));
    case lm::TM_FILE_IMPORT: return ImportFile(*static_cast<lm::FileRecord*>(params.messageData));
    case lm::TM_PREFS_SIZE:
    case lm::TM_PREFS_WRITE:
    case lm::TM_PREFS_READ:
      PrefsStream(params.messageCode, *static_cast<lm::SettingsStreamRecord*>(params.messageData));
      return 0;
    case probe::kParamLog: *static_cast<probe::ParamLog**>(params.messageData) = &gParamLog; return 0;
    case probe::kMakePluginObject: MakePluginObject(*static_cast<probe::PluginRequest*>(params.messageData)); return 0;
    case probe::kPluginLog: *static_cast<probe::PluginLog**>(params.messageData) = &gPluginLog; return 0;
    case lm::TM_OBJECT_WRITE: return PluginWrite(*static_cast<lm::ObjectWriteRecord*>(params.messageData));
    case lm::TM_OBJECT_READ: return PluginRead(*static_cast<lm::ObjectReadRecord*>(params.messageData));
    case probe::kPluginRefuseRead: gRefuseRead = params.messageData2 != 0; return 0;
    case probe::kPaintLog: *static_cast<probe::PaintLog**>(params.messageData) = &gPaintLog; return 0;
    case probe::kDeclineStrokes: gDeclineStrokes = params.messageData2 != 0; return 0;
    case lm::TM_DRAW_FILL: return DrawFill(*static_cast<const lm::DrawFillRecord*>(params.messageData));
    case lm::TM_STROKE_EFFECT_DRAW:
    case lm::TM_STROKE_EFFECT_DRAW_ALT:
      return DrawStroke(*static_cast<const lm::StrokeEffectRecord*>(params.messageData),
                        params.messageCode == lm::TM_STROKE_EFFECT_DRAW_ALT);
    case lm::TM_OBJECT_GET_BOUNDS: return PluginBounds(*static_cast<lm::ObjectBoundsRecord*>(params.messageData));
    case lm::TM_OBJECT_COPIED: {
      const auto& copied = *static_cast<lm::ObjectCopiedRecord*>(params.messageData);
      ++gPluginLog.copied;
      gPluginLog.lastSource = copied.source;
      gPluginLog.lastCopy = copied.copy;
      return 0;
    }
    case lm::TM_OBJECTS_DUPLICATED:
      ++gPluginLog.duplicated;
      gPluginLog.mapCount = static_cast<lm::ObjectsDuplicatedRecord*>(params.messageData)->map->count;
      return 0;
    case lm::TM_ACTION_PLAY: return PlayParamStep(*static_cast<lm::ActionPlayRecord*>(params.messageData));
    case lm::TM_ACTION_PERFORM: return PerformParamStep(*static_cast<lm::ActionPerformRecord*>(params.messageData));
    default: return 0;
  }
}

// For the one test that must look before any message arrives.
extern "C" LM_EXPORT const lm::ToolParams* ProbeCurrentParams() { return lm::CurrentToolParams; }

LM_MODULE_RESOURCES({
    .name = "shellprobe",
    .toolList = lm::ModuleTool(probe::kCode),
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
