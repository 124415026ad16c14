// "QZX LM Attachment Mask Suite" version 1: changes which events an
// attachment's owner hears, for an owner whose attachment changes its kind
// (a record kept in it now needs other events than when it was made).
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"

namespace lm {

inline constexpr const char* kAttachmentMaskSuiteName = "QZX LM Attachment Mask Suite";
inline constexpr int32_t kAttachmentMaskSuiteVersion = 1;

struct AttachmentMaskSuite {
  // The event bits of the attachment (class byte 0x06, as NewAttachment
  // takes them): 0; -1 for no attachment or a mask of another class.
  int32_t (*SetEventMask)(AttachmentRef attachment, uint32_t eventMask);
};

}  // namespace lm
