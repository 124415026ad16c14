#include "document_attachment_mask.h"

#include "document_ops.h"
#include "host/attachments.h"
#include "host/broker.h"
#include "host/host.h"
#include "sdk/services/attachment_mask_suite.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

int32_t SetEventMask(AttachmentRef ref, uint32_t eventMask) {
  Attachment* attachment = Docs().attachments().Find(ref);
  if (attachment == nullptr || (eventMask & ~kAttachmentEventBits) != kAttachmentEventClass) return kResultRefused;
  attachment->eventMask = eventMask;
  return kResultOk;
}

AttachmentMaskSuite gAttachmentMasks{&SetEventMask};

}  // namespace

void PublishAttachmentMaskSuite(Host& host) {
  host.broker().PublishHostSuite(kAttachmentMaskSuiteName, kAttachmentMaskSuiteVersion, &gAttachmentMasks,
                                 sizeof gAttachmentMasks / sizeof(SuiteProc));
}

}  // namespace lm::host
