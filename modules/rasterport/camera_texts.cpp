#include "camera_texts.h"

#include <cstdio>
#include <cstring>

namespace lm::rasterport {
namespace {

using namespace exif_field;

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

template <typename Number>
std::string Formatted(Number numerator, Number denominator, char style) {
  if (style == '/') return std::to_string(numerator) + "/" + std::to_string(denominator);
  // A zero denominator shows 0 in every style that divides.
  const float quotient = denominator == 0 ? 0.0f : float(numerator) / float(denominator);
  return Printed(style == '.' ? "%.2f" : "%.0f", quotient);
}

bool Present(const ExifRecord& record, uint16_t presence) { return record.fixed[presence] != 0; }

// One entry of a value's table; kOther ends it with the id of any other value.
struct Named {
  int32_t value;
  int32_t textId;
};
constexpr int32_t kOther = -1;

int32_t Lookup(int32_t value, std::initializer_list<Named> table) {
  int32_t other = 0;
  for (const Named& entry : table) {
    if (entry.value == kOther) other = entry.textId;
    if (entry.value == value) return entry.textId;
  }
  return other;
}

}  // namespace

std::string FormatRational(uint32_t numerator, uint32_t denominator, char style) {
  return Formatted(numerator, denominator, style);
}

std::string FormatSRational(int32_t numerator, int32_t denominator, char style) {
  return Formatted(numerator, denominator, style);
}

std::string ComponentsText(const uint8_t components[4]) {
  static constexpr const char* kNames[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = components[i];
    if (c == 0) continue;
    if (i > 0) text += "-";
    text += c < std::size(kNames) ? kNames[c] : "?";
  }
  return text;
}

int32_t ColourSpaceTextId(const ExifRecord& record) {
  if (!Present(record, 12)) return 26033;
  const uint16_t space = record.U16(kColorSpace);
  return space == 1 ? 26034 : space == 65535 ? 26035 : 26036;
}

std::vector<CameraTextRow> ConditionRows(const ExifRecord& record) {
  std::vector<CameraTextRow> rows;
  const auto text = [&](int32_t name, std::string value) { rows.push_back({name, 0, std::move(value)}); };
  const auto named = [&](int32_t name, int32_t valueId) { rows.push_back({name, valueId, {}}); };
  const auto rational = [&](int32_t name, uint16_t field, uint16_t presence, char style) {
    if (Present(record, presence))
      text(name, FormatRational(record.U32(field), record.U32(uint16_t(field + 4)), style));
  };
  const auto signedRational = [&](int32_t name, uint16_t field, uint16_t presence, char style) {
    if (Present(record, presence))
      text(name, FormatSRational(record.S32(field), record.S32(uint16_t(field + 4)), style));
  };
  const auto table = [&](int32_t name, uint16_t field, uint16_t presence, std::initializer_list<Named> values) {
    if (Present(record, presence)) named(name, Lookup(record.U16(field), values));
  };
  rational(26037, kExposureTime, 156, '/');
  rational(26038, kFNumber, 168, '/');
  table(26039, kExposureProgram, 172,
        {{0, 26066},
         {1, 26067},
         {2, 26068},
         {3, 26069},
         {4, 26070},
         {5, 26071},
         {6, 26072},
         {7, 26073},
         {8, 26074},
         {kOther, 26075}});
  const std::vector<uint8_t>& iso = record.Part(kExifIsoSpeedRatings);
  if (iso.size() >= 2) text(26041, "ISO " + std::to_string(int16_t(uint16_t(iso[0] | iso[1] << 8))));
  signedRational(26043, kShutterSpeed, 208, '.');
  rational(26044, kAperture, 220, '.');
  signedRational(26045, kBrightness, 232, '.');
  signedRational(26046, kExposureBias, 244, '/');
  rational(26047, kMaxAperture, 256, '.');
  rational(26048, kSubjectDistance, 268, '.');
  table(26049, kMeteringMode, 272,
        {{0, 26076},
         {1, 26077},
         {2, 26078},
         {3, 26079},
         {4, 26080},
         {5, 26081},
         {6, 26082},
         {255, 26084},
         {kOther, 26083}});
  table(26050, kLightSource, 276,
        {{0, 26085},
         {1, 26086},
         {2, 26087},
         {3, 26088},
         {17, 26089},
         {18, 26090},
         {19, 26091},
         {20, 26092},
         {21, 26093},
         {22, 26094},
         {255, 26096},
         {kOther, 26095}});
  table(26051, kFlash, 280, {{0, 26097}, {1, 26098}, {5, 26100}, {7, 26099}, {kOther, 26101}});
  rational(26052, kFocalLength, 292, '.');
  rational(26053, kFlashEnergy, 304, '.');
  if (Present(record, 324) && Present(record, 336)) {
    text(26102, FormatRational(record.U32(kFocalPlaneX), record.U32(kFocalPlaneX + 4), '.') + "x" +
                    FormatRational(record.U32(kFocalPlaneY), record.U32(kFocalPlaneY + 4), '.'));
  }
  if (Present(record, 346)) {
    text(26057, std::to_string(int16_t(record.U16(kSubjectLocation))) + "x" +
                    std::to_string(int16_t(record.U16(kSubjectLocation + 2))));
  }
  rational(26058, kExposureIndex, 356, '/');
  table(26059, kSensingMethod, 360,
        {{1, 26103}, {2, 26104}, {3, 26105}, {4, 26106}, {5, 26107}, {7, 26108}, {8, 26109}, {kOther, 26110}});
  if (Present(record, 362)) named(26060, record.fixed[kFileSource] == 3 ? 26111 : 26112);
  if (Present(record, 364)) named(26061, record.fixed[kSceneType] == 1 ? 26113 : 26114);
  return rows;
}

std::string SoundFileName(const ExifRecord& record) {
  const char* field = reinterpret_cast<const char*>(record.fixed.data() + kRelatedSoundFile);
  // The field holds 13 bytes; a name that fills them has no end of its own.
  return std::string(field, strnlen(field, kSoundFileSize - 1));
}

bool IsPlayableSoundName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace lm::rasterport
