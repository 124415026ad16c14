#include "speller_stamp.h"

#include <cstring>

#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {

int32_t CurrentSpellStamp() {
  PrefBlock block = Host().FindPrefBlock(kSpellerTool, kSpellerStampBlock, 4);
  if (block == 0) {
    block = Host().NewPrefBlock(kSpellerTool, kSpellerStampBlock);
    if (block == 0 || Host().SetPrefBlockSize(block, 4) == 0) return 0;
    const int32_t now = int32_t(Host().GetTickCount());
    std::memcpy(Host().GetPrefBlockData(block), &now, 4);
    return now;
  }
  int32_t stamp = 0;
  std::memcpy(&stamp, Host().GetPrefBlockData(block), 4);
  return stamp;
}

void AsciiToFullWidth(uint8_t c, uint8_t out[2]) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
    out[0] = 0x82, out[1] = uint8_t(c + 31);
  } else if (c >= 'a' && c <= 'z') {
    out[0] = 0x82, out[1] = uint8_t(c + 32);
  } else if (c == '.') {
    out[0] = 0x81, out[1] = 0x42;
  } else if (c == ' ') {
    out[0] = 0x81, out[1] = 0x40;
  }
}

}  // namespace lm::pathglyph
