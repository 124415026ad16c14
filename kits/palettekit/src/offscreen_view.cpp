#include "palettekit/offscreen_view.h"

#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

constexpr int32_t kViewKind = 3;
constexpr int32_t kViewMode = 3;

}  // namespace

int32_t DrawOffscreen(const RenderRequest& request, const OffscreenViewSettings& settings,
                      const std::function<int32_t(View*)>& draw) {
  RenderService& render = *Services().render;
  ViewDrawService& views = *Services().viewDraw;
  RenderSession* session = nullptr;
  const uint8_t parameters[16] = {};
  int32_t status = render.NewRenderSession(&session, parameters);
  if (status != 0) return status;
  View* view = nullptr;
  status = views.NewView(&view, kViewKind, settings.resolution);
  if (status == 0) {
    DocumentSetup setup{};
    Services().document->GetDocumentSetup(&setup);
    views.SetViewFlags(view, 0);
    views.SetViewMode(view, kViewMode);
    views.SetViewExtraFlags(view, 0);
    views.SetViewSetup(view, &setup);
    render.SetRenderOption(session, settings.option, settings.optionValue);
    if (Host().SaveDrawingState() == 0) {
      status = render.RenderSessionDraw(session, &request);
      if (status == 0) {
        status = draw(view);
        render.EndRenderSession(session, status);
      }
      Host().RestoreDrawingState(0);
    }
    views.DisposeView(view);
  }
  render.DisposeRenderSession(session);
  return status;
}

}  // namespace lm::palettekit
