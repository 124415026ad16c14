// The private messages of the shell's probe module, shared with its tests.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/records.h"

namespace probe {

inline constexpr uint32_t kCode = lm::FourCC("PRBE");

// Each answers as described; the record is the message data.
enum Message : uint32_t {
  kEcho = 0x7E000001,               // answers messageData2 as a number
  kNested = 0x7E000002,             // sends kEcho to itself; answers 1 when its own block is back after
  kLoadStrings = 0x7E000003,        // StringLoads: loads every id in order
  kThrowBadAlloc = 0x7E000004,      // throws std::bad_alloc
  kThrowOther = 0x7E000005,         // throws a plain exception
  kToolData = 0x7E000006,           // ToolDataQuery
  kAssignEps = 0x7E000007,          // EpsAssign
  kActionDefaults = 0x7E000008,     // ActionAnswers: the answers of a bare action
  kActionReplay = 0x7E000009,       // ReplayRequest: replay carried out in the module
  kStoreToolData = 0x7E00000A,      // stores messageData2 in toolData
  kListen = 0x7E00000B,             // ListenRequest: makes a listener of the probe's own
  kDisposeListener = 0x7E00000C,    // DisposeProcRecord of the listener in messageData
  kDefer = 0x7E00000D,              // DeferRequest: a deferred task of the probe's own
  kTakeLog = 0x7E00000E,            // ProbeLog: what the probe's procedures saw since the last take
  kSizeToolData = 0x7E00000F,       // SetToolDataSize(own id, messageData2), block filled with kToolDataFill
  kRegisterCode = 0x7E000010,       // answers RegisterToolCode(messageData2)
  kKeepOnQuit = 0x7E000011,         // messageData2 nonzero: TM_QUIT leaves what the probe made
  kAcquireSuite = 0x7E000020,       // SuiteRequest: acquires through the broker
  kReleaseSuite = 0x7E000021,       // SuiteRequest: releases through the broker
  kParamPerform = 0x7E000030,       // ParamPerform: performs a ParamAction through the host
  kParamRecordData = 0x7E000031,    // ParamRecordData: records a ParamAction step as data
  kParamLog = 0x7E000032,           // ParamLog**: out, the module's log of ParamAction calls
  kRegisterFileTypes = 0x7E000050,  // answers the product of the register calls (1 when all worked)
  kTakeStreamValue = 0x7E000051,    // answers the value the last stream read gave
  kMakePluginObject = 0x7E000040,   // PluginRequest: a probe-owned plug-in object on the current layer
  kPluginLog = 0x7E000041,          // PluginLog**: out, the owner messages the probe's objects got
  kPluginRefuseRead = 0x7E000060,   // messageData2 nonzero: TM_OBJECT_READ answers 0 from now on
  kPaintLog = 0x7E000070,           // PaintLog**: out, the fills and strokes the probe drew as an owner
  kDeclineStrokes = 0x7E000071,     // messageData2 nonzero: stroke effects answer 0 (not drawn) from now on
};

// File types the probe registers: it imports and exports kFileTypeExtension
// (format kFileFormat); exports of kFailingExtension (kFailingFormat) write
// a few bytes and then fail. An import of format kUnrecognisedFormat (in a
// type a test registers) answers that it does not recognise the file.
inline constexpr char kFileTypeExtension[] = "prb";
inline constexpr char kFailingExtension[] = "prx";
inline constexpr uint32_t kFileFormat = 7;
inline constexpr uint32_t kFailingFormat = 8;
inline constexpr uint32_t kUnrecognisedFormat = 9;
inline constexpr char kFileOptions[] = "reso=72, mode=fast";
// An exported file: kFileMagic, then the record's format and kind, big-endian.
inline constexpr uint32_t kFileMagic = 0x50524245;  // "PRBE"
inline constexpr int16_t kImportBadMagic = 42;      // the import's error for another file
// The probe's preference stream (id kStreamId): marker, host part, a word.
inline constexpr int32_t kStreamId = 77;
inline constexpr uint32_t kStreamWord = 0x12345678;

inline constexpr uint8_t kToolDataFill = 0xA5;

enum ListenerForm : int32_t {
  kWithHandler = 0,     // NewListenerWithHandler, 4 data bytes counting the calls
  kWithProcHandle = 1,  // NewListener + NewProcHandle + SetListenerProc
  kDisposeOnFirst = 2,  // as kWithHandler; disposes itself when the first message comes
};

struct ListenRequest {
  uint32_t code;
  int32_t form;
  lm::Listener* listener;  // out; null when it could not be made or subscribed
};

struct DeferRequest {
  uint32_t word;  // the task's data
  uint32_t delay;
  uint32_t appendWord;   // appended with AppendTaskData when nonzero
  lm::ProcRecord* task;  // out
};

// One call of a probe procedure.
struct ProbeEvent {
  uint32_t code;
  const lm::ProcRecord* record;
  void* data;
  uint32_t dataSize;   // GetProcRecordDataSize of the record
  uint32_t firstWord;  // the first word of the message data (tasks) or of the record data
};

struct ProbeLog {
  int32_t count;
  ProbeEvent events[32];
};

// Published on TM_PUBLISH_SUITES; the placeholder fills it on
// TM_WITHDRAW_SUITES and TM_RESTORE_SUITES puts Add back.
inline constexpr char kSuiteName[] = "QZX Probe Suite";
inline constexpr int32_t kSuiteVersion = 1;
struct ProbeSuite {
  int32_t (*Add)(int32_t a, int32_t b);
  int32_t (*Negate)(int32_t a);
};
inline constexpr uint32_t kSuiteBytes = 8;  // two entries of four bytes

struct SuiteRequest {
  const char* name;
  int32_t version;
  void* table;     // out (acquire)
  int32_t status;  // out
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

// The probe's plug-in objects keep one word of data. Their owner answers
// TM_OBJECT_GET_BOUNDS with the frame grown by kPluginMargin on each side.
inline constexpr int32_t kPluginMargin = 1 << 16;

struct PluginRequest {
  lm::FixedRect frame;
  int32_t value;   // the object's data word
  int32_t object;  // out; -1 when not made
};

struct PluginLog {
  int32_t bounds, copied, duplicated;
  int32_t lastSource, lastCopy;  // of TM_OBJECT_COPIED
  int32_t mapCount;              // pairs of the last TM_OBJECTS_DUPLICATED
  int32_t writes, reads;         // TM_OBJECT_WRITE and TM_OBJECT_READ (the data word over the pipe)
};

// The probe owns an ink type (kCode) and a stroke type (kCode). As the
// owner it fills the outline of TM_DRAW_FILL in kPaintFill, and strokes an
// effect's path kEffectWidth wide in kPaintPen, through the port.
inline constexpr uint16_t kPaintFill[3] = {0, 65535, 0};  // green
inline constexpr uint16_t kPaintPen[3] = {65535, 0, 65535};
inline constexpr lm::Fixed kEffectWidth = 6 << 16;

struct PaintLog {
  int32_t fills;
  int32_t lastInk;
  lm::FixedRect lastArea;
  int32_t lastSubpaths, lastPoints;
  int32_t strokes, polygonStrokes, curveStrokes;
  int32_t lastStroke, lastCount;
  int32_t effectByteSeen;  // the drawing state's effect byte during the last stroke
};

}  // namespace probe
