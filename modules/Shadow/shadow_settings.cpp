#include "shadow_settings.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::shadow {

void ResetShadowParams(ShadowParams& params) {
  params.offsetX = 18.0;
  params.offsetY = 18.0;
  params.shadowType = kShadowObject;
  const RGBColor16 black{0, 0, 0};
  Host().SetColorRGB(&black, &params.color);
  params.blurRadius = 4;
  params.resolutionPpi = 72;
  params.resolutionPpcm = PpcmFromPpi(params.resolutionPpi);
  params.imageMode = kShadowRgb;
  params.resolutionUnit = 1;
  params.antiAlias = 1;
  params.imageOption = 1;
}

ShadowSettings DefaultShadowSettings() {
  ShadowSettings settings{};
  settings.params.distance = 25.0;
  settings.params.angle = 135.0;
  ResetShadowParams(settings.params);
  return settings;
}

int32_t PpcmFromPpi(int32_t ppi) { return int32_t(ppi / 2.54); }
int32_t PpiFromPpcm(int32_t ppcm) { return int32_t(ppcm * 2.54); }

bool InitShadowPrefs() {
  if (ShadowSettings* stored = ShadowPrefs()) {
    // A resolution entered in pixels/cm already agrees with its pixels per
    // inch (28 and 71); recomputing it from them would lose one (27).
    ShadowParams& p = stored->params;
    if (p.resolutionUnit != 2 || PpiFromPpcm(p.resolutionPpcm) != p.resolutionPpi) {
      p.resolutionPpcm = PpcmFromPpi(p.resolutionPpi);
    }
    return true;
  }
  const PrefBlock block = Host().NewPrefBlock(kShadowOwner, 0);
  if (block == 0) return false;
  const bool sized = Host().SetPrefBlockSize(block, sizeof(ShadowSettings)) != 0;
  if (void* data = Host().GetPrefBlockData(block); sized && data != nullptr) {
    const ShadowSettings fresh = DefaultShadowSettings();
    Host().MoveBytes(&fresh, data, sizeof fresh);
  }
  return sized;
}

ShadowSettings* ShadowPrefs() {
  const PrefBlock block = Host().FindPrefBlock(kShadowOwner, 0, sizeof(ShadowSettings));
  return block != 0 ? static_cast<ShadowSettings*>(Host().GetPrefBlockData(block)) : nullptr;
}

void SaveSettingsToPrefs(const ShadowSettings& settings) {
  if (ShadowSettings* stored = ShadowPrefs()) Host().MoveBytes(&settings, stored, sizeof settings);
}

}  // namespace lm::shadow
