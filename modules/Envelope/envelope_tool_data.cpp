#include "envelope_tool_data.h"

#include "shell/module_globals.h"

namespace lm::envelope {

EnvelopeToolData* ToolData() {
  // Palette events come outside the module's dispatcher: the word is found by
  // the module's code.
  const uintptr_t* word = GetToolDataByCode(kEnvelopeOwner);
  return word != nullptr ? reinterpret_cast<EnvelopeToolData*>(*word) : nullptr;
}

}  // namespace lm::envelope
