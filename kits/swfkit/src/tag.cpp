#include "swfkit/tag.h"

namespace lm::swf {
namespace {
uint16_t characterIdCounter = 0;
}

uint16_t NextCharacterId() { return ++characterIdCounter; }
uint16_t GetCharacterIdCounter() { return characterIdCounter; }
void SetCharacterIdCounter(uint16_t value) { characterIdCounter = value; }

}  // namespace lm::swf
