// The module's toolbox tools: what the module fixes for each of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lm::brushwork {

// Where a tool's own code lives: the painting, retouching and fill tools
// answer their PiPL entries; the selection tools do not.
enum class ToolFamily : uint8_t { kPainting, kSelection };

// The PiPL's image-mode flags of a tool that takes every mode.
inline constexpr uint16_t kEveryImageMode = 0xFFC0;

struct ToolSpec {
  int32_t piplId;
  const char* name;  // the PiPL name, with its shortcut letter
  uint32_t code;     // the palette tool's code
  uint32_t instanceSize;
  int16_t toolMenuId;
  int32_t toolDialogId;
  bool modesMenu = true;  // the tool loads its modes menu (id toolMenuId)
  char key;               // lower case; the upper case is registered too
  int32_t undoText;
  uint16_t modes = kEveryImageMode;  // the PiPL's image-mode flags
  bool answersEntry = true;          // TM_GET_PIPL_ENTRY hands out its entry
  uint8_t paletteFlag2 = 1;          // the second flag byte of its palette data
  // Stored settings: 0 bytes for none.
  uint32_t settingsVersion = 0x101;
  uint32_t settingsSize = 0;
  ToolFamily family = ToolFamily::kPainting;
  bool keysBeforeLink = false;  // the two key calls come before AddLinkedTool
};

// The nineteen tools in PiPL id order.
std::span<const ToolSpec> ToolSpecs();
// The tool of a PiPL id; null for none.
const ToolSpec* FindToolSpec(int32_t piplId);

// The tool's name as the user reads it: its PiPL name without the shortcut letter ("Blend tool").
std::string ToolDisplayName(const ToolSpec& spec);

// The PiPL ids of the tools that TM_INIT registers, in registration order.
std::span<const int32_t> RegistrationOrder();

// The palette codes of the Marquee's three further tools.
inline constexpr uint32_t kMarqueeExtraCodes[] = {16200, 16210, 16220};

}  // namespace lm::brushwork
