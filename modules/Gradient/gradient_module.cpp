// The gradient module's dispatcher: every host message it answers, handed
// to the fill drawing, the ink data, the fill questions and the suite.
#include <cstdint>

#include "fill_messages.h"
#include "gradient_fill.h"
#include "gradient_suite.h"
#include "gradient_tools.h"
#include "ink_swap.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: StartGradientModule(params.toolId); return 0;
    case TM_QUIT: QuitGradientModule(); return 0;
    case TM_GET_PANEL_DIALOG: {
      if (data == nullptr) return 0;
      auto& record = *static_cast<PanelDialogRecord*>(data);
      record.dialogProc = nullptr;  // the panel comes with the editor
      record.dialogId = 100;
      record.instance = ModuleInstance;
      return 0;
    }
    case TM_DRAW_FILL: return data ? HandleDrawFill(*static_cast<const DrawFillRecord*>(data)) : 0;
    case TM_SWAP_FILL_DATA: return SwapGradientInkData(data, params.messageData2);
    case TM_PUBLISH_SUITES: return PublishGradientSuite();
    case TM_GET_FILL_OPACITY: return AnswerFillOpacity(data, params.messageData2);
    case TM_GET_FILL_SPOT_COLORS: return data ? CollectSpotColors(*static_cast<FillSpotColorsRecord*>(data)) : 0;
    case TM_CONVERT_FILL_DATA: return data ? ConvertFillData(*static_cast<FillDataConversionRecord*>(data)) : 0;
    case TM_EXPORT_OLD_FILL_DATA: return data ? ExportOldFillData(*static_cast<FillDataConversionRecord*>(data)) : 0;
    case TM_ENUM_FILL_COLORS: return data ? EnumerateFillColors(*static_cast<EnumFillColorsRecord*>(data)) : 0;
    case TM_QUERY_FILL_TRANSPARENCY:
      return data ? QueryFillTransparency(*static_cast<FillTransparencyQuery*>(data)) : 0;
    case TM_RESTORE_SUITES: return RestoreGradientSuite();
    case TM_WITHDRAW_SUITES: return WithdrawGradientSuite();
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::gradient

int32_t ToolDispatch() { return lm::gradient::Dispatch(); }
