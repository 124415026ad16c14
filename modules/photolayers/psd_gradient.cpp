#include "psd_gradient.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "psd_descriptor.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Stop locations and the smoothness are kept in 4096ths.
constexpr double kStopScale = 4096.0;
constexpr double kGamma = 2.2;

bool ReadStops(const PsdItem* list, bool colours, std::vector<PsdGradientStop>& out) {
  if (list == nullptr || list->type != "VlLs") return false;
  for (const PsdItem& item : list->items) {
    PsdGradientStop stop;
    stop.location = std::clamp(item.Number("Lctn", 0) / kStopScale, 0.0, 1.0);
    stop.midpoint = std::clamp(item.Number("Mdpn", 50) / 100.0, 0.0, 1.0);
    if (colours) {
      // A stop of the foreground or background colour keeps the colour it
      // had when saved.
      const PsdItem* colour = item.Find("Clr ");
      if (colour == nullptr || !ReadSolidFillColour(colour->begin, colour->size, stop.colour)) return false;
    } else {
      stop.opacity = std::clamp(item.Number("Opct", 100) / 100.0, 0.0, 1.0);
    }
    out.push_back(stop);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const PsdGradientStop& a, const PsdGradientStop& b) { return a.location < b.location; });
  return !out.empty();
}

// The weight of the stop after `t` between two stops, `t` their span's
// share: half at the midpoint, eased toward both stops by the smoothness.
double Between(double t, double midpoint, double smoothness) {
  double u = t;
  if (midpoint <= 0)
    u = 1;
  else if (midpoint >= 1)
    u = 0;
  else
    u = t < midpoint ? 0.5 * t / midpoint : 0.5 + 0.5 * (t - midpoint) / (1 - midpoint);
  // Full smoothness lies halfway between a straight ramp and an eased one,
  // as the writer draws it.
  const double eased = u * u * (3 - 2 * u);
  return u + 0.5 * smoothness * (eased - u);
}

// Where `position` falls among `stops`: the stop before it, the one after
// and the weight of the one after.
void Locate(const std::vector<PsdGradientStop>& stops, double position, double smoothness, size_t& before,
            size_t& after, double& weight) {
  before = after = 0;
  weight = 0;
  if (position <= stops.front().location) return;
  before = after = stops.size() - 1;
  if (position >= stops.back().location) return;
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    if (position < stops[i + 1].location) {
      before = i, after = i + 1;
      const double span = stops[i + 1].location - stops[i].location;
      // A stop keeps the midpoint between it and the stop before it.
      weight = span > 0 ? Between((position - stops[i].location) / span, stops[i + 1].midpoint, smoothness) : 1;
      return;
    }
  }
}

}  // namespace

bool ReadGradientFill(const uint8_t* data, uint64_t size, PsdGradient& gradient) {
  if (size < 4) return false;
  PsdItem root;
  if (!ReadPsdDescriptor(data + 4, size - 4, root)) return false;
  gradient = PsdGradient{};
  const PsdItem* style = root.Find("Type");
  const std::string kind = style != nullptr ? style->text : "Lnr ";
  if (kind == "Lnr ")
    gradient.style = GradientStyle::kLinear;
  else if (kind == "Rdl ")
    gradient.style = GradientStyle::kRadial;
  else if (kind == "Angl")
    gradient.style = GradientStyle::kAngle;
  else if (kind == "Rflc")
    gradient.style = GradientStyle::kReflected;
  else if (kind == "Dmnd")
    gradient.style = GradientStyle::kDiamond;
  else
    return false;
  gradient.angle = root.Number("Angl", 90);
  gradient.scale = root.Number("Scl ", 100);
  gradient.reversed = root.Number("Rvrs", 0) != 0;
  gradient.aligned = root.Number("Algn", 1) != 0;
  if (const PsdItem* offset = root.Find("Ofst")) {
    gradient.offsetX = offset->Number("Hrzn", 0);
    gradient.offsetY = offset->Number("Vrtc", 0);
  }
  const PsdItem* grad = root.Find("Grad");
  if (grad == nullptr) return false;
  // Only gradients of stops: a noise gradient is drawn from a seed.
  const PsdItem* form = grad->Find("GrdF");
  if (form != nullptr && form->text != "CstS") return false;
  gradient.smoothness = std::clamp(grad->Number("Intr", kStopScale) / kStopScale, 0.0, 1.0);
  // Later writers blend the colours by their light (perceptually or
  // linearly) rather than by their values; older ones name no method.
  if (const PsdItem* method = root.Find("gradientsInterpolationMethod"))
    gradient.byLight = method->text == "Perc" || method->text == "Lnr ";
  const bool finite = std::isfinite(gradient.angle) && std::isfinite(gradient.scale) &&
                      std::isfinite(gradient.offsetX) && std::isfinite(gradient.offsetY) && gradient.scale > 0;
  return finite && ReadStops(grad->Find("Clrs"), true, gradient.colours) &&
         ReadStops(grad->Find("Trns"), false, gradient.opacities);
}

bool GradientColoursFit(const PsdGradient& gradient, int16_t mode) {
  uint8_t values[4];
  return !gradient.colours.empty() &&
         std::all_of(gradient.colours.begin(), gradient.colours.end(),
                     [&](const PsdGradientStop& stop) { return ColourChannelValues(stop.colour, mode, values); });
}

double GradientPosition(const PsdGradient& gradient, const Rect32& box, double x, double y) {
  const double width = double(box.right) - box.left, height = double(box.bottom) - box.top;
  const double cx = box.left + width / 2 + gradient.offsetX / 100 * width;
  const double cy = box.top + height / 2 + gradient.offsetY / 100 * height;
  const double radians = gradient.angle * kPi / 180;
  const double dx = std::cos(radians), dy = -std::sin(radians);
  // Half the gradient's length: from the centre along its direction to the
  // box's edge.
  const double toSide = std::abs(dx) > 1e-12 ? width / 2 / std::abs(dx) : 1e300;
  const double toTop = std::abs(dy) > 1e-12 ? height / 2 / std::abs(dy) : 1e300;
  const double half = std::max(std::min(toSide, toTop) * gradient.scale / 100, 1e-9);
  const double px = x - cx, py = y - cy;
  const double along = px * dx + py * dy, across = py * dx - px * dy;
  double t = 0;
  switch (gradient.style) {
    case GradientStyle::kLinear: t = along / half / 2 + 0.5; break;
    case GradientStyle::kRadial: t = std::hypot(px, py) / half; break;
    case GradientStyle::kReflected: t = std::abs(along) / half; break;
    case GradientStyle::kDiamond: t = (std::abs(along) + std::abs(across)) / half; break;
    case GradientStyle::kAngle: {
      // Clockwise from the gradient's direction round to it again.
      const double turn = std::atan2(across, along) / (2 * kPi);
      t = turn - std::floor(turn);
      break;
    }
  }
  return std::clamp(t, 0.0, 1.0);
}

void GradientSample(const PsdGradient& gradient, int16_t mode, int16_t colours, double position, double out[4],
                    double& opacity) {
  const double t = gradient.reversed ? 1 - position : position;
  size_t before = 0, after = 0;
  double weight = 0;
  Locate(gradient.colours, t, gradient.smoothness, before, after, weight);
  uint8_t a[4] = {}, b[4] = {};
  ColourChannelValues(gradient.colours[before].colour, mode, a);
  ColourChannelValues(gradient.colours[after].colour, mode, b);
  // By light: the values as the display's gamma of 2.2 gives them.
  const bool byLight = gradient.byLight && (mode == kModeRGB || mode == kModeGray);
  for (int16_t c = 0; c < colours && c < 4; ++c) {
    if (byLight) {
      const double from = std::pow(a[c] / 255.0, kGamma), to = std::pow(b[c] / 255.0, kGamma);
      out[c] = 255.0 * std::pow(from + (to - from) * weight, 1 / kGamma);
    } else {
      out[c] = a[c] + (b[c] - a[c]) * weight;
    }
  }
  Locate(gradient.opacities, t, gradient.smoothness, before, after, weight);
  opacity = gradient.opacities[before].opacity +
            (gradient.opacities[after].opacity - gradient.opacities[before].opacity) * weight;
}

int16_t GradientPixels(const PsdGradient& gradient, int16_t mode, const Rect32& area, const Rect32& box,
                       PsdFillPixels& pixels) {
  const int32_t width = std::max(area.right - area.left, 0), height = std::max(area.bottom - area.top, 0);
  const size_t count = size_t(width) * size_t(height);
  const int16_t colours = std::min<int16_t>(Host().GetModeChannelCount(mode), 4);
  if (!GradientColoursFit(gradient, mode) || gradient.opacities.empty()) return -1;
  try {
    for (int16_t c = 0; c < colours; ++c) pixels.planes[c].assign(count, 0);
    pixels.opacity.assign(count, 0);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t col = 0; col < width; ++col) {
      const size_t p = size_t(r) * size_t(width) + size_t(col);
      double values[4] = {}, opacity = 0;
      GradientSample(gradient, mode, colours, GradientPosition(gradient, box, area.left + col, area.top + r), values,
                     opacity);
      for (int16_t c = 0; c < colours; ++c)
        pixels.planes[c][p] = uint8_t(std::lround(std::clamp(values[c], 0.0, 255.0)));
      pixels.opacity[p] = uint8_t(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    }
  }
  return 0;
}

}  // namespace lm::photolayers
