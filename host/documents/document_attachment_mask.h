// The attachment mask suite (sdk/services/attachment_mask_suite.h).
#pragma once

namespace lm::host {

class Host;
void PublishAttachmentMaskSuite(Host& host);

}  // namespace lm::host
