// The block the host passes to stdtool, and the host's record of one tool.
#pragma once

#include <cstdint>

namespace lm {

struct HostGlobals;
struct HostProcs;

// One block per call, owned by the host and valid for that call only.
struct ToolParams {
  uintptr_t toolData;      // the tool's own persistent data word
  uintptr_t messageData2;  // a second message argument, read by few messages
  char toolName[128];      // NUL-terminated, at most 127 characters
  void* messageData;       // the message's record, or a plain value
  uint32_t reserved;
  uint32_t messageCode;
  int16_t toolId;  // the host's index of this module's tool
  HostGlobals* hostGlobals;
  HostProcs* hostProcs;
};

// Flag bits of ToolRecord::flags.
inline constexpr uint32_t kToolFlagActive = 0x1;
inline constexpr uint32_t kToolFlagPalette = 0x20000;
inline constexpr uint32_t kToolFlagHidden = 0x40000;
inline constexpr uint32_t kToolFlagPlugin = 0x10000000;

// The host's record of one loaded tool (GetToolRecord).
struct ToolRecord {
  uint32_t code;
  int16_t toolId;
  uint32_t flags;
  uint32_t listFlags[6];  // the flag words of the module's tool-list entry
  uintptr_t toolData;     // the data word that stdtool sees in ToolParams
};

}  // namespace lm
