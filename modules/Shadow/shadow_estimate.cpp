#include "shadow_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "sdk/document_settings.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

constexpr int32_t kStrMegabytes = 14135, kStrKilobytes = 14136, kStrBytes = 14137, kStrByte = 14138;
constexpr uint32_t kSelectionObject = 1;
// The most one shadow image may take: past it the host cannot allocate the
// raster, so the dialog refuses rather than trying.
constexpr double kLargestImageBytes = 1.0e9;
// 30,000 pixels per side at 72 points per inch.
constexpr double kLargestSideTimesPpi = 2160000.0;

int32_t ChannelsOfMode(int32_t imageMode) {
  switch (imageMode) {
    case kShadowGrayscale: return 1;
    case kShadowCmyk: return 4;
    default: return 3;
  }
}

std::string Formatted(const char* format, double value, int32_t unit) {
  char text[64];
  std::snprintf(text, sizeof text, format, value, ToolString().FromResource(unit).Text());
  return text;
}

}  // namespace

Polar OffsetToPolar(double x, double y, bool mathematical) {
  double a = std::atan2(-y, x);
  if (!mathematical) a = std::numbers::pi / 2 - a;
  if (a < 0) a += 2 * std::numbers::pi;
  return {std::sqrt(x * x + y * y), a * 180.0 / std::numbers::pi};
}

void PolarToOffset(double distance, double angle, bool mathematical, double& x, double& y) {
  const double r = (mathematical ? angle : 90.0 - angle) * std::numbers::pi / 180.0;
  x = distance * std::cos(r);
  y = -distance * std::sin(r);
}

bool DocumentUsesMathematicalAngles() {
  DocumentSettings settings{};
  DocumentService* documents = Services().document;
  return documents != nullptr && documents->GetDocumentSettings(&settings) == 0 && settings.angleMode != 0;
}

int32_t BlurMargin(int32_t blurRadius) { return blurRadius > 0 ? 3 * blurRadius : 0; }

double ShadowImageBytes(double width, double height, const ShadowParams& params) {
  const int32_t margin = BlurMargin(params.blurRadius);
  const double ppi = params.resolutionPpi;
  const double wp = std::floor(std::fabs(width * ppi / 72.0)) + 2 * margin;
  const double hp = std::floor(std::fabs(height * ppi / 72.0)) + 2 * margin;
  return hp * wp * ChannelsOfMode(params.imageMode) + 40.0;
}

ShadowEstimate EstimateShadowImage(const ShadowParams& params) {
  ShadowEstimate estimate;
  const int32_t margin = BlurMargin(params.blurRadius);
  const int32_t count = Host().CountSelectedObjects();
  double widest = 0, tallest = 0;
  for (int32_t i = 0; i < count; ++i) {
    const ObjectRef object = Host().GetMemberObject(ObjectRef(kSelectionObject), i);
    FixedRect bounds{};
    Host().GetTextObjectBounds(object, &bounds);
    const double width = (bounds.right - bounds.left) / 65536.0, height = (bounds.bottom - bounds.top) / 65536.0;
    widest = std::max(widest, std::fabs(std::ceil(width) + 2 * margin));
    tallest = std::max(tallest, std::fabs(std::ceil(height) + 2 * margin));
    const double bytes = ShadowImageBytes(width, height, params);
    estimate.bytes += bytes;
    estimate.overImageLimit = estimate.overImageLimit || bytes > kLargestImageBytes;
  }
  const double side = std::max(widest, tallest);
  estimate.largestPpi = side > 0 ? int32_t(kLargestSideTimesPpi / side) : int32_t(kLargestSideTimesPpi);
  return estimate;
}

std::string FormatByteSize(double bytes) {
  if (bytes >= 1000000) return Formatted("%5.1f %s", bytes / 1000000, kStrMegabytes);
  if (bytes >= 1000) return Formatted("%5.1f %s", bytes / 1000, kStrKilobytes);
  if (bytes != 1) return Formatted("%5.0f %s", bytes, kStrBytes);
  return std::string("1 ") + ToolString().FromResource(kStrByte).Text();
}

}  // namespace lm::shadow
