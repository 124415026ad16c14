// The 'TXUR' probe: a texture tool that answers the texture message (230)
// with the picture of one tile of the ink it is handed (texture_tile.h).
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "texture_tile.h"

namespace {

constexpr uint32_t kProbeCode = lm::FourCC("TXUR");
constexpr uint32_t kRenderTexture = 230;

struct RenderRequest {
  const void* data;
  lm::MemBlock picture;
};

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  if (params.messageCode != kRenderTexture || params.messageData == nullptr) return 0;
  auto& request = *static_cast<RenderRequest*>(params.messageData);
  request.picture = lm::textureprobe::PictureOfTile(*lm::ModuleHostProcs,
                                                    static_cast<const lm::textureprobe::TileInk*>(request.data));
  return 0;
}

LM_MODULE_RESOURCES({
    .name = "textureprobe",
    .toolList = lm::ModuleTool(kProbeCode),
    .strings = {},
    .blobs = {},
});
