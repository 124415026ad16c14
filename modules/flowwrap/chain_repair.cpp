#include "chain_repair.h"

#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {

void CheckAllChains(int16_t /*firstLayer*/) {}
void CheckChainsOf(ObjectRef /*object*/) {}
int32_t CreateNextFlowFrame(const FixedPoint* /*point*/, ObjectRef /*previous*/) { return 0; }
void CutChainFromEnd(ObjectRef /*last*/, int32_t /*amount*/) {}
void DistributeText(int32_t /*target*/, int32_t /*newLength*/, int32_t /*oldLength*/) {}
void RepairChainMembers(const void* /*event*/) {}

void InvalidateTextRect(const Rect16* rect) {
  const Rect16 grown{int16_t(rect->top - 1), int16_t(rect->left - 1), int16_t(rect->bottom + 1),
                     int16_t(rect->right + 1)};
  FixedRect area{};
  Host().ShortRectToFixedRect(&grown, &area);
  Services().document->InvalidateDocumentRect(&area);
}

}  // namespace lm::flowwrap
