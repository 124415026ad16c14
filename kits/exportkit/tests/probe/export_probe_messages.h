// What the export probe module and its tests exchange.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace exportprobe {

inline constexpr uint32_t kCode = lm::FourCC("EXPR");
// Data: a Script that the module keeps using until the next kScript.
inline constexpr uint32_t kScript = 0x7E000001;
// Data: a FileChecks; the module runs its file sequence and fills it.
inline constexpr uint32_t kFileChecks = 0x7E000002;
// The module opens its gate with its hooks in the host's port and returns.
inline constexpr uint32_t kOpenGate = 0x7E000003;
// Data: a BufferedWrites; the module writes its numbered pieces and fills it.
inline constexpr uint32_t kBufferedWrites = 0x7E000004;

struct Script {
  int32_t askBeforeReplacing = 1;
  int32_t failAtPage = 0;  // the page whose BeginPage fails (pushing 4098)
  int32_t nestAtPage = 0;  // the page during which the module sends itself an export
  int32_t structureMarks = 1;
  int32_t silentFailure = 0;  // fail without recording an error
  int32_t takeText = 1;       // the writer takes text runs as characters
  int32_t failAtPath = 0;     // the path call (from 1) that the writer fails, ending the page
  int32_t shapeMerge = 0;     // the writer holds a shape's fill for its stroke
  // Filled by the module: its hooks while the gate was open.
  uintptr_t hookedPolyPath = 0;
  uintptr_t hookedBeginObject = 0;
  // Filled by the module.
  int32_t nestedAnswer = 0;
  int32_t pagesBegun = 0;
  char log[4096] = {};
  // Every drawing call the writer received, one per ';'.
  char calls[16384] = {};
};

struct FileChecks {
  char path[260] = {};
  // Filled by the module.
  uint32_t positionAfterWrites = 0;
  uint32_t lineLengthAfterWrites = 0;
  int32_t readResult = 0;
  uint32_t readCount = 0;
  uint32_t errorAfterRead = 0;
  int32_t seekClosedResult = 0;
  uint32_t errorAfterSeekClosed = 0;
  int32_t closeClosedResult = 0;
  int32_t openNoAskResult = 0;
  uint32_t errorAfterOpenNoAsk = 0;
  char doubles[64] = {};
  char folder[260] = {};
  char folderWithSeparator[260] = {};
};

// Pieces "0," "1," ... written one by one, then "<<" over the first bytes
// and a last line "end" at the end, and committed.
struct BufferedWrites {
  char path[260] = {};
  uint32_t pieces = 0;
  // Filled by the module.
  int32_t writesResult = 0;  // 1 when every write answered 1
  uint32_t positionAtEnd = 0;
  int32_t commitResult = 0;
};

}  // namespace exportprobe
