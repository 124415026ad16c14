// The private messages of the shell's probe module, shared with its tests.
#pragma once

#include <cstdint>

#include "sdk/records.h"

namespace probe {

inline constexpr uint32_t kCode = lm::FourCC("PRBE");

// Each answers as described; the record is the message data.
enum Message : uint32_t {
  kEcho = 0x7E000001,             // answers messageData2 as a number
  kNested = 0x7E000002,           // sends kEcho to itself; answers 1 when its own block is back after
  kLoadStrings = 0x7E000003,      // StringLoads: loads every id in order
  kThrowBadAlloc = 0x7E000004,    // throws std::bad_alloc
  kThrowOther = 0x7E000005,       // throws a plain exception
  kToolData = 0x7E000006,         // ToolDataQuery
  kAssignEps = 0x7E000007,        // EpsAssign
  kActionDefaults = 0x7E000008,   // ActionAnswers: the answers of a bare action
  kActionReplay = 0x7E000009,     // ReplayRequest: replay carried out in the module
  kStoreToolData = 0x7E00000A,    // stores messageData2 in toolData
  kParamPerform = 0x7E00000B,     // ParamPerform: performs a ParamAction through the host
  kParamRecordData = 0x7E00000C,  // ParamRecordData: records a ParamAction step as data
  kParamLog = 0x7E00000D,         // ParamLog**: out, the module's log of ParamAction calls
};

// ParamAction: one integer parameter under kParamKey. The probe also answers
// TM_ACTION_PLAY (replay from the descriptor) and TM_ACTION_PERFORM (4 bytes:
// the value) for kParamActionId.
inline constexpr uint32_t kParamActionId = 1240;
inline constexpr uint32_t kParamKey = 31001;
inline constexpr int32_t kParamDefault = 7;

struct ParamPerform {
  uint32_t ownerCode;
  int32_t context;
  int32_t value;
  int32_t result;  // out
};

struct ParamRecordData {
  uint32_t ownerCode;
  int32_t value;
  int32_t result;  // out
};

// What the module's ParamActions did; the test may set dialogValue, the value
// the settings dialog "chooses".
struct ParamLog {
  int32_t runs, dialogs, resets, lastValue, dialogValue;
};

struct StringLoads {
  int32_t count;
  int32_t ids[12];
  const char* texts[12];  // out: the loaded texts (pointers into the ring)
};

struct ToolDataQuery {
  uint32_t code;
  uintptr_t* data;  // out
};

struct EpsAssign {
  lm::EPSExportOptions target;
  lm::EPSExportOptions source;
  bool returnedTarget;  // out
  bool selfUnchanged;   // out
};

struct ActionAnswers {
  int32_t readParameters, reservedQuery, canRun, run, wantsDialog, runDialog;
  int32_t perform, replay, writeParameters;  // what the host's service answered
  uint32_t ownerCode, actionId, flagA, flagB, firstStringId, secondStringId;
};

struct ReplayRequest {
  int32_t mode;
  int32_t canRun;                                             // what CanRun answers
  int32_t readResult;                                         // what ReadParameters answers
  int32_t dialogResult;                                       // what RunDialog answers
  int32_t runResult;                                          // what Run answers
  int32_t result;                                             // out
  int32_t calledRun, calledDialog, calledReset, calledWrite;  // out
};

}  // namespace probe
