// The knife module's dispatcher: start-up registers the tool; the host's
// request cuts the selection along an object's outline.
#include <cstdint>

#include "knife_tool.h"
#include "knife_walk.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "shell/module_globals.h"

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT: return lm::knife::KnifeInit();
    case lm::TM_KNIFE_CUT_ALONG:
      if (auto* request = static_cast<lm::KnifeCutAlongRecord*>(params.messageData)) {
        request->status = lm::knife::CutAlongObject(request->object);
      }
      return 0;
    default: return 0;
  }
}
