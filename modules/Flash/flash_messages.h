// The Flash export's own texts, beside the framework's: the errors its
// conversions report and the note on objects a full movie left out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/message_text.h"

namespace lm::flash {

enum FlashMessage : uint32_t {
  kMsgImageExportError = 0x30001,
  kMsgUnknownImageMode = 0x30002,
  kMsgUrlToolErrorTitle = 0x30003,
  kMsgUrlToolError = 0x30004,
  kMsgBoundsOutOfPage = 0x30005,
  kMsgButtonNotExported = 0x30006,
  kMsgObjectsLeftOut = 0x30007,
};

const lm::exportkit::MessageRecord* FlashMessages(size_t* count);

}  // namespace lm::flash
