// A test-only module that shows the shell's behaviour through messages.
#include <cstring>
#include <new>
#include <stdexcept>

#include "probe_messages.h"
#include "shell/action.h"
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

class BareAction : public lm::Action {
 public:
  BareAction() : Action(probe::kCode, 1234, 1, 0) {}
  ~BareAction() override = default;
  int32_t Run() override { return 0; }
};

class ScriptedAction : public lm::Action {
 public:
  explicit ScriptedAction(probe::ReplayRequest& request) : Action(probe::kCode, 1235, 1, 0), request_(request) {}
  int32_t Replay(lm::ActionDescriptor** holder, int32_t mode) override { return ReplayInModule(holder, mode); }
  int32_t CanRun() override { return request_.canRun; }
  int32_t ReadParameters(lm::ActionDescriptor*) override { return request_.readResult; }
  void ResetParameters() override { ++request_.calledReset; }
  int32_t RunDialog() override {
    ++request_.calledDialog;
    return request_.dialogResult;
  }
  int32_t Run() override {
    ++request_.calledRun;
    return request_.runResult;
  }
  int32_t WriteParameters(lm::ActionDescriptor**) override {
    ++request_.calledWrite;
    return 0;
  }

 private:
  probe::ReplayRequest& request_;
};

probe::ParamLog gParamLog{};

lm::ActionService& Service() { return *lm::ModuleHostGlobals->hostServices->action; }

class ParamAction : public lm::Action {
 public:
  ParamAction(uint32_t ownerCode, int32_t value) : Action(ownerCode, probe::kParamActionId, 1, 0), value_(value) {}
  int32_t WriteParameters(lm::ActionDescriptor** holder) override {
    lm::ActionWriter* writer = Service().NewWriter();
    if (writer == nullptr) return -1;
    return Service().CloseWriter(Service().PutInteger(writer, probe::kParamKey, value_), writer, holder);
  }
  int32_t ReadParameters(lm::ActionDescriptor* descriptor) override {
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
  void ResetParameters() override {
    ++gParamLog.resets;
    value_ = probe::kParamDefault;
  }
  int32_t Run() override {
    ++gParamLog.runs;
    gParamLog.lastValue = value_;
    return 0;
  }
  int32_t RunDialog() override {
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

}  // namespace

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
    case probe::kParamLog: *static_cast<probe::ParamLog**>(params.messageData) = &gParamLog; return 0;
    case lm::TM_ACTION_PLAY: return PlayParamStep(*static_cast<lm::ActionPlayRecord*>(params.messageData));
    case lm::TM_ACTION_PERFORM: return PerformParamStep(*static_cast<lm::ActionPerformRecord*>(params.messageData));
    default: return 0;
  }
}

// For the one test that must look before any message arrives.
extern "C" LM_EXPORT const lm::ToolParams* ProbeCurrentParams() { return lm::CurrentToolParams; }

LM_MODULE_RESOURCES({
    .name = "shellprobe",
    .toolList = {probe::kCode, {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
