// The 'tprb' probe (type_probe_messages.h).
#include <cstring>
#include <vector>

#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "type_probe_messages.h"

namespace {

using namespace typeprobe;

std::vector<Applied> gLog;

void Make(MakeObject& request) {
  lm::PageService& pages = *lm::Services().page;
  request.object = -1;
  const lm::LayerRef layer = pages.NewLayer("Probe Layer");
  if (pages.AddLayerToPage(pages.GetCurrentPage(), layer, 0) != 0) return;
  const uint32_t record[2] = {kCode, 0};
  lm::ObjectRef object = -1;
  if (lm::Services().object->NewPluginObject(&object, lm::kObjectPlugin, &request.frame, kCode, record,
                                             sizeof record) != 0) {
    return;
  }
  const lm::ObjectPosition top{layer, 0, 0};
  if (pages.InsertObjectAt(&top, object) == 0) request.object = object;
}

void Answer(lm::TextStyleQuery& query) {
  query.answered = 1;
  query.runMask = lm::kSelectSize | lm::kSelectFace;
  query.style = lm::TextStyle{};
  query.style.size = kProbeSize;
  query.style.face = lm::kFaceBold;
  query.paragraphMask = 0;
}

int32_t TakeApplied(const lm::ApplyTextStyleMessage& message) {
  typeprobe::Applied entry{};
  entry.kind = message.kind;
  if (message.kind == lm::kApplyJustification) {
    std::memcpy(&entry.justification, reinterpret_cast<const uint8_t*>(&message) + lm::kApplyJustificationOffset, 2);
  } else {
    entry.mask = lm::ModuleHostGlobals->pendingStyleMask;
    entry.style = lm::ModuleHostGlobals->pendingTextStyle;
  }
  gLog.push_back(entry);
  return 1;
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case lm::TM_INIT: gLog.clear(); return 0;
    // The probe's own messages carry the test's records.
    case kMakeObject: Make(*static_cast<MakeObject*>(data)); return 0;
    case kTakeLog:
      // The probe's own messages carry the test's records.
      static_cast<std::vector<typeprobe::Applied>*>(data)->swap(gLog);
      gLog.clear();
      return 0;
    // The probe answers as a peer does, from the raw record.
    case lm::TM_OBJECT_GET_TEXT_STYLE: Answer(*static_cast<lm::TextStyleQuery*>(data)); return 1;
    // The probe answers as a peer does, from the raw record.
    case lm::TM_APPLY_TEXT_STYLE: return TakeApplied(*static_cast<const lm::ApplyTextStyleMessage*>(data));
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "typeprobe",
    .toolList = lm::ModuleTool(typeprobe::kCode),
    .strings = {},
    .blobs = {},
});
