#include "fill_settings.h"

#include "sdk/byte_order.h"

namespace lm::brushwork {

BucketSettings BucketSettingsFrom(const std::vector<uint8_t>& bytes) {
  BucketSettings s;
  if (bytes.size() < kBucketSettingsSize) return s;
  const uint8_t* p = bytes.data();
  s.tolerance = LoadLE16(p);
  s.antiAlias = LoadLE32(p + 4);
  s.modeCommand = int16_t(LoadLE16(p + 8));
  s.opacity = p[10];
  return s;
}

void StoreBucketSettings(std::vector<uint8_t>& bytes, const BucketSettings& s) {
  bytes.assign(kBucketSettingsSize, 0);
  uint8_t* p = bytes.data();
  StoreLE16(p, s.tolerance);
  StoreLE32(p + 4, s.antiAlias);
  StoreLE16(p + 8, uint16_t(s.modeCommand));
  p[10] = s.opacity;
}

BlendSettings BlendSettingsFrom(const std::vector<uint8_t>& bytes) {
  BlendSettings s;
  if (bytes.size() < kBlendSettingsSize) return s;
  const uint8_t* p = bytes.data();
  s.colorModel = LoadLE16(p);
  s.radial = p[2];
  s.foregroundFirst = p[3];
  s.toTransparent = p[4];
  s.skew = LoadLE16(p + 6);
  s.radialOffset = LoadLE16(p + 8);
  s.modeCommand = int16_t(LoadLE16(p + 10));
  s.opacity = p[12];
  return s;
}

void StoreBlendSettings(std::vector<uint8_t>& bytes, const BlendSettings& s) {
  bytes.assign(kBlendSettingsSize, 0);
  uint8_t* p = bytes.data();
  StoreLE16(p, s.colorModel);
  p[2] = s.radial;
  p[3] = s.foregroundFirst;
  p[4] = s.toTransparent;
  StoreLE16(p + 6, s.skew);
  StoreLE16(p + 8, s.radialOffset);
  StoreLE16(p + 10, uint16_t(s.modeCommand));
  p[12] = s.opacity;
}

std::optional<bool> FillSettingsHold(int32_t piplId, const uint8_t* bytes, uint32_t size) {
  const auto command = [](int16_t c) { return c >= 1 && c <= 17; };
  if (piplId == kBucketPiplId) {
    if (size < kBucketSettingsSize) return false;
    return command(BucketSettingsFrom({bytes, bytes + kBucketSettingsSize}).modeCommand);
  }
  if (piplId == kBlendPiplId) {
    if (size < kBlendSettingsSize) return false;
    const BlendSettings s = BlendSettingsFrom({bytes, bytes + kBlendSettingsSize});
    return command(s.modeCommand) && s.colorModel >= 1 && s.colorModel <= 3 && s.skew >= 13 && s.skew <= 87;
  }
  return std::nullopt;
}

bool PrepareFillToolSettings(int32_t piplId, std::vector<uint8_t>& bytes, bool loaded) {
  if (piplId == kBucketPiplId) {
    StoreBucketSettings(bytes, loaded ? BucketSettingsFrom(bytes) : BucketSettings{});
    return true;
  }
  if (piplId == kBlendPiplId) {
    StoreBlendSettings(bytes, loaded ? BlendSettingsFrom(bytes) : BlendSettings{});
    return true;
  }
  return false;
}

}  // namespace lm::brushwork
