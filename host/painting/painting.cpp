// The paint editing session: entering and leaving it on a paint object, the
// colours and brush it hands paint entries, the scripted press, and the
// installation of the suites and operations.
#include "host/painting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/broker.h"
#include "host/draw_raster.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_color.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/keyboard.h"
#include "platform/windows_types.h"

namespace lm::host {

PaintBrush PaintBrush::Round(int16_t diameter) {
  PaintBrush brush;
  brush.rows = brush.columns = diameter;
  brush.mask.assign(size_t(diameter) * size_t(diameter), 0);
  const double r = diameter / 2.0;
  for (int16_t y = 0; y < diameter; ++y) {
    for (int16_t x = 0; x < diameter; ++x) {
      const double dy = y + 0.5 - r, dx = x + 0.5 - r;
      if (dx * dx + dy * dy <= r * r) brush.mask[size_t(y) * size_t(diameter) + size_t(x)] = 255;
    }
  }
  brush.hotspot = {int16_t(diameter / 2), int16_t(diameter / 2)};
  brush.spacing = std::max(1, diameter / 4);
  return brush;
}

Painting::Painting(Host& host) : host_(host) {
  FillSessionSuite(session_);
  FillUtilsSuite(utils_);
  FillChanPalSuite(channelPalette_);
  FillChangeProcs(changeProcs_);
  InstallPaintEditProcs(host.procs());
  host.broker().PublishHostSuite(kPESessionSuiteName, 1, &session_, sizeof(session_) / sizeof(void*));
  host.broker().PublishHostSuite(kPaintUtilsSuiteName, 1, &utils_, sizeof(utils_) / sizeof(void*));
  host.broker().PublishHostSuite(kChanPalSuiteName, 1, &channelPalette_, sizeof(channelPalette_) / sizeof(void*));
  PublishBrushSuite(host);
  host.ui().SetPaintPlayer([this](const UserAction& action) { return Play(action); });
}

Painting::~Painting() {
  host_.ui().SetPaintPlayer(nullptr);
  activeTool_ = nullptr;  // the modules are gone by now
  if (change_) Free(change_->before);
  change_.reset();
  Leave();
  DisposeBrushes();
  // What is left was never handed to the history: free it without calling
  // modules, which are gone by now.
  lists_.clear();
  for (auto& [data, item] : items_) {
    Free(item->before);
    Free(item->after);
  }
  items_.clear();
}

ImageDoc* Painting::Enter(ObjectRef object) {
  Leave();
  ImageDoc* image = host_.images().PaintImage(object);
  if (image == nullptr) return nullptr;
  ImageRecord* record = host_.procs().GetImageRecord(image);
  if (record == nullptr) return nullptr;
  current_ = Session{image, object};
  record->rows = image->height;
  record->columns = image->width;
  record->edgesShown = record->selectionMask != nullptr ? 1 : 0;
  // The view shows the image at its size from the window's origin.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) record->viewMatrix[i][j] = record->windowToImage[i][j] = i == j ? 1.0 : 0.0;
  }
  if (record->fillModel == 0) {
    // Paint starts in the document's current fill when it is a plain
    // colour, else in black, over white.
    uint8_t fore[4] = {0, 0, 0, 0};
    const uint8_t white[4] = {255, 255, 255, 255};
    const HostProcs& procs = host_.procs();
    if (procs.GetCurrentFillKind() == kInkSolid && procs.GetCurrentFillDataSize() >= sizeof(ColorRecord)) {
      ColorRecord color{};
      std::memcpy(&color, procs.GetCurrentFillColor(), sizeof color);
      const RgbPixel rgb = ColorRecordToRgb(color);
      fore[0] = rgb.r, fore[1] = rgb.g, fore[2] = rgb.b;
    }
    SetColors(2, fore, 2, white);
  }
  return image;
}

void Painting::Leave() {
  if (!current_) return;
  ActivateTool(nullptr);
  if (ImageRecord* record = Record(current_->image); record && record->floating) Defloat(nullptr);
  if (ImageRecord* record = Record(current_->image); record && record->selectionMask) {
    host_.images().DisposeChannel(record->selectionMask);
    record->selectionMask = nullptr;
    record->selectionBounds = {};
  }
  current_.reset();
  pointer_.reset();
  hoverModifiers_ = 0;
  scriptPress_.reset();
  pending_.clear();
  nextSample_ = 0;
}

ImageRecord* Painting::Record(const ImageDoc* image) const {
  return Live(image) ? host_.procs().GetImageRecord(image) : nullptr;
}

uint16_t PaintKeysOf(uint32_t modifiers) {
  // Shift also sets the Lasso's add bit.
  return uint16_t(((modifiers & kModifierShift) ? kPaintKeyShift | kPaintKeyLassoAdd : 0) |
                  ((modifiers & kModifierControl) ? kPaintKeyControl : 0) |
                  ((modifiers & kModifierAlt) ? kPaintKeyAlt : 0));
}

namespace {

// View > Brush Pointer > NAME is the host's own choice of the paint tools' pointer.
constexpr char kBrushPointerItem[] = "Brush Pointer/";

// The bytes of a colour as an image of `mode` holds it: CMYK bytes are
// 255 - ink (an RGB colour converted to ink first), Lab bytes the RGB
// colour's Lab, grey from RGB by luminance, and a bitmap's byte is the grey
// made black (0, which sets the pixel's bit) or white (255, which clears it).
void ColorBytes(int16_t model, const uint8_t in[4], int16_t imageMode, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = in[i];
  if (imageMode == kModeCMYK && model == 3) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(255 - in[i]);
  } else if (imageMode == kModeCMYK && model == 2) {
    RgbToCmyk(in, out);
  } else if (imageMode == kModeLab && model == 2) {
    RgbToLab(in, out);
  } else if (imageMode == kModeGray || imageMode == kModeBitmap) {
    const uint8_t grey = model == 2 ? uint8_t((77 * in[0] + 150 * in[1] + 29 * in[2]) >> 8) : in[0];
    out[0] = imageMode == kModeBitmap ? uint8_t(grey < 128 ? 0 : 255) : grey;
  }
}

}  // namespace

void Painting::SetColors(int16_t fillModel, const uint8_t fill[4], int16_t penModel, const uint8_t pen[4]) {
  if (!current_) return;
  ImageRecord* record = Record(current_->image);
  record->fillModel = fillModel;
  record->penModel = penModel;
  ColorBytes(fillModel, fill, current_->image->mode, record->fillColor);
  ColorBytes(penModel, pen, current_->image->mode, record->penColor);
}

void Painting::ActivateTool(PaletteTool* tool) {
  if (tool == activeTool_) return;
  const auto known = [&](PaletteTool* t) {
    for (const auto& own : host_.ui().tools()) {
      if (own.get() == t) return true;
    }
    return false;
  };
  if (activeTool_ != nullptr && known(activeTool_)) {
    host_.procs().DeliverMessage(activeTool_, TM_PAINT_TOOL_DEACTIVATED, nullptr);
    TellPointer(activeTool_, TM_END_BRUSH_POINTER, nullptr);
  }
  activeTool_ = tool;
  if (tool != nullptr && current_) {
    TellPointer(tool, TM_BEGIN_BRUSH_POINTER, nullptr);
    PaintImageModeRecord mode{0, current_->image->mode};
    host_.procs().DeliverMessage(tool, TM_PAINT_TOOL_ACTIVATED, &mode);
  }
}

void Painting::TellPointer(PaletteTool* tool, uint32_t code, void* record) {
  if (tool != nullptr) host_.tools().Send(tool->data.ownerTool, code, record);
}

PaintCursorEvent Painting::CursorEventAt(const PointerSample& sample, uint32_t modifiers) const {
  const ImageRecord* record = Record(current_->image);
  PaintCursorEvent cursor{};
  cursor.v = DoubleToFixed(sample.v);
  cursor.h = DoubleToFixed(sample.h);
  cursor.image = current_->image;
  cursor.modifiers = PaintKeysOf(modifiers);
  cursor.hasSelection = record->selectionMask != nullptr ? 1 : 0;
  const int32_t row = int32_t(std::floor(sample.v)), column = int32_t(std::floor(sample.h));
  cursor.inSelection = record->selectionMask != nullptr && row >= 0 && column >= 0 && row < record->rows &&
                       column < record->columns && record->selectionMask->Get(row, column) >= 128;
  return cursor;
}

void Painting::Hover(const UserAction& action, const PointerSample& sample) {
  PaletteTool* tool = host_.ui().currentTool();
  ActivateTool(tool);
  if (!current_ || tool == nullptr) return;
  const uint32_t modifiers = action.modifiers | host_.ui().modifiers();
  PaintCursorEvent cursor = CursorEventAt(sample, modifiers);
  const ImageRecord* record = Record(current_->image);
  if (sample.h >= 0 && sample.v >= 0 && sample.h < record->columns && sample.v < record->rows)
    TellKeyChanges(modifiers, cursor);
  host_.procs().DeliverMessage(tool, TM_PAINT_SET_CURSOR, &cursor);
  BrushPointerRequest request{cursor.v, cursor.h, current_->image, 0};
  TellPointer(tool, TM_SHOW_BRUSH_POINTER, &request);
  // A tool whose outline follows the pointer gets the point on the page.
  FixedPoint at{DoubleToFixed(action.point[1]), DoubleToFixed(action.point[0])};
  host_.ui().SendToolEvent(TM_PAINT_POINTER_AT, &at);
}

int32_t Painting::Press(const std::vector<PointerSample>& samples, uint16_t keys) {
  if (!current_ || samples.empty()) return 0;
  // The tool that paints now shows its options on the option bar first.
  ActivateTool(host_.ui().currentTool());
  if (!current_) return 0;
  // A tool whose paint entry does not take the image's mode is not handed
  // the press.
  if (std::string refusal = ModeRefusal(host_.ui().currentTool()); !refusal.empty()) {
    Report(std::move(refusal));
    return 0;
  }
  ImageRecord* record = Record(current_->image);
  pending_ = samples;
  nextSample_ = 1;
  releaseSeen_ = false;
  endPosted_ = false;
  pressModifiers_ = host_.ui().modifiers();
  pointer_ = samples[0];
  PaintMouseEvent event{};
  event.v = DoubleToFixed(samples[0].v);
  event.h = DoubleToFixed(samples[0].h);
  // The press and the release in the view's window pixels: a release where
  // the press was is a click.
  const auto window = [&](const PointerSample& sample) {
    double h = 0, v = 0;
    ApplyViewMatrix(record->viewMatrix, sample.h, sample.v, &h, &v);
    return Point16{int16_t(std::clamp(std::floor(v), -32768.0, 32767.0)),
                   int16_t(std::clamp(std::floor(h), -32768.0, 32767.0))};
  };
  event.windowPoint = window(samples.front());
  event.clickPoint = window(samples.back());
  event.image = current_->image;
  event.keys = keys;
  event.hasSelection = record->selectionMask != nullptr ? 1 : 0;
  const int32_t row = int32_t(std::floor(samples[0].v)), column = int32_t(std::floor(samples[0].h));
  event.inSelection = record->selectionMask != nullptr && row >= 0 && column >= 0 && row < record->rows &&
                      column < record->columns && record->selectionMask->Get(row, column) >= 128;
  event.imageMode = current_->image->mode;
  event.utils = &utils_;
  event.session = &session_;
  event.changeProcs = &changeProcs_;
  if (samples[0].time) host_.messages().PinClock(samples[0].time);
  // The outline leaves the screen while the pixels under it change.
  TellPointer(activeTool_, TM_HIDE_BRUSH_POINTER, nullptr);
  const int32_t answer = host_.ui().SendToolEvent(TM_PAINT_MOUSE_DOWN, &event);
  pending_.clear();
  nextSample_ = 0;
  EndPressInput();
  host_.messages().PinClock(std::nullopt);
  if (answer == 0) MoveSelectionByDrag(samples);
  return answer;
}

void ApplyViewMatrix(const double m[3][3], double h, double v, double* outH, double* outV) {
  const double x = m[0][0] * h + m[1][0] * v + m[2][0];
  const double y = m[0][1] * h + m[1][1] * v + m[2][1];
  const double w = m[0][2] * h + m[1][2] * v + m[2][2];
  *outH = w != 0.0 ? x / w : x;
  *outV = w != 0.0 ? y / w : y;
}

// A pointer that travels from the last sample to the next passes every pixel
// between them, and the pointer's road reports each position it passes (a
// script step is one move of the hand, not one report of the pointer): the
// positions one pixel apart along the straight way, with the clock and the
// pen pressure taken along with them. The keys stay as they were until the
// sample the step gave.
void AddTravelledSamples(std::vector<PointerSample>& samples, const PointerSample& next) {
  if (samples.empty()) return;
  const PointerSample from = samples.back();
  const double dh = next.h - from.h, dv = next.v - from.v;
  const double longest = std::ceil(std::max(std::fabs(dh), std::fabs(dv)));
  if (!(longest > 1.0) || longest > 65536.0) return;
  const int32_t steps = int32_t(longest);
  for (int32_t k = 1; k < steps; ++k) {
    PointerSample between(from.h + (next.h - from.h) * k / steps, from.v + (next.v - from.v) * k / steps,
                          from.pressure + (next.pressure - from.pressure) * k / steps);
    if (from.time && next.time && *next.time >= *from.time)
      between.time = *from.time + (*next.time - *from.time) * uint64_t(k) / uint64_t(steps);
    else
      between.time = next.time;
    samples.push_back(between);
  }
}

std::optional<std::string> Painting::Play(const UserAction& action) {
  using Kind = UserAction::Kind;
  if (action.kind == Kind::kEditText) {
    const ObjectRef object = action.objects.size() == 1 ? action.objects[0] : kNoObject;
    if (object == kNoObject || host_.images().PaintImage(object) == nullptr) {
      Leave();
      return std::nullopt;
    }
    if (Enter(object) == nullptr) return "the paint object's image cannot be edited";
    return "";
  }
  // The tool chosen in the session shows its options on the option bar
  // before the user's next step, so what that step sets there (a brush
  // picked in the Brushes palette) is what the tool paints with.
  if (current_ && action.kind != Kind::kChooseTool && host_.ui().currentTool() != activeTool_ &&
      host_.ui().currentTool() != nullptr)
    ActivateTool(host_.ui().currentTool());
  if (action.kind == Kind::kChooseMenu && action.menu == kViewMenuId && action.text.starts_with(kBrushPointerItem))
    return ChooseBrushPointer(action.text.substr(std::strlen(kBrushPointerItem)));
  if (action.kind == Kind::kChooseMenu && action.menu == kImageMenuId && IsImageModeItem(action.text))
    return ChooseImageMode(action.text);
  if (action.kind == Kind::kPressKey && action.key == kKeyCapsLock && current_) {
    platform::keybd_event(platform::VK_CAPITAL, 0, platform::KEYEVENTF_EXTENDEDKEY, 0);
    platform::keybd_event(platform::VK_CAPITAL, 0, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP, 0);
    CapsLockToggled();
    return "";
  }
  // Delete and Backspace clear the selected pixels to the pen colour.
  if (action.kind == Kind::kPressKey && current_ && (action.key == kKeyDelete || action.key == kKeyBackspace)) {
    const ImageRecord* record = Record(current_->image);
    if (record->selectionMask == nullptr && !record->floating) return "";
    const int32_t status = CopyPixels(true, false);
    return status == 0 ? "" : "the selection could not be cleared: " + std::to_string(status);
  }
  if (action.kind == Kind::kContextClick && current_ && host_.ui().currentTool() != nullptr)
    return ContextClick(action);
  // A character key goes to the chosen tool first (a paint tool's digits
  // set its amount).
  if (action.kind == Kind::kPressKey && current_ && host_.ui().currentTool() != nullptr && action.key == 0 &&
      action.text.size() == 1) {
    ActivateTool(host_.ui().currentTool());
    const Fixed h = pointer_ ? DoubleToFixed(pointer_->h) : 0, v = pointer_ ? DoubleToFixed(pointer_->v) : 0;
    PaintToolKeyEvent event{PaintKeysOf(action.modifiers | host_.ui().modifiers()), uint8_t(action.text[0]),
                            uint16_t(VirtualKeyOf(action.key, action.text)), h, v};
    if (host_.procs().DeliverMessage(host_.ui().currentTool(), TM_TOOL_KEY_DOWN, &event) != 0) return "";
  }
  const bool pointer =
      action.kind == Kind::kPointerDown || action.kind == Kind::kPointerMove || action.kind == Kind::kPointerUp;
  if (!pointer || !current_ || host_.ui().currentTool() == nullptr) return std::nullopt;
  const ImageRecord* record = Record(current_->image);
  PointerSample sample;
  ApplyViewMatrix(record->windowToImage, action.point[0], action.point[1], &sample.h, &sample.v);
  sample.time = host_.messages().Now();
  // A pen sample without a pressure of its own keeps the press's last one.
  if (action.kind == Kind::kPointerDown) scriptPressure_ = 0;
  if (action.pressure >= 0) scriptPressure_ = action.pressure / 65536.0;
  sample.pressure = scriptPressure_;
  pointer_ = sample;
  if (action.kind == Kind::kPointerDown) {
    if (scriptPress_) return "the pointer is down already";
    scriptBaseModifiers_ = host_.ui().modifiers();
    scriptPress_.emplace(1, sample);
    const uint32_t modifiers = action.modifiers | host_.ui().modifiers();
    scriptKeys_ = PaintKeysOf(modifiers);
    return "";
  }
  if (!scriptPress_ && action.kind == Kind::kPointerMove) {
    Hover(action, sample);
    return "";
  }
  if (!scriptPress_) return "the pointer is not down";
  // The keys a move or the release holds go with its sample.
  sample.modifiers = action.modifiers | scriptBaseModifiers_;
  AddTravelledSamples(*scriptPress_, sample);
  scriptPress_->push_back(sample);
  if (action.kind == Kind::kPointerMove) return "";
  const std::vector<PointerSample> samples = std::move(*scriptPress_);
  scriptPress_.reset();
  const size_t reported = reports_.size();
  Press(samples, scriptKeys_);
  return reports_.size() > reported ? reports_[reported] : "";
}

// A right click: the chosen tool, made the active one, shows its popup at
// the click, and the script's item, queued first, is what the user picks.
std::string Painting::ContextClick(const UserAction& action) {
  ActivateTool(host_.ui().currentTool());
  if (!current_) return "the paint object's image is no longer edited";
  const ImageRecord* record = Record(current_->image);
  double h = 0, v = 0, windowH = 0, windowV = 0;
  ApplyViewMatrix(record->windowToImage, action.point[0], action.point[1], &h, &v);
  ApplyViewMatrix(record->viewMatrix, h, v, &windowH, &windowV);
  pointer_ = PointerSample(h, v);
  PaintToolContextEvent event{DoubleToFixed(h),
                              DoubleToFixed(v),
                              {int16_t(std::clamp(std::floor(windowV), -32768.0, 32767.0)),
                               int16_t(std::clamp(std::floor(windowH), -32768.0, 32767.0))},
                              PaintKeysOf(host_.ui().modifiers())};
  std::string said = host_.ui().ContextPopup(
      action.text,
      [&] {
        host_.procs().DeliverMessage(host_.ui().currentTool(), TM_TOOL_CONTEXT_MENU, &event);
        return true;
      },
      "the tool shows no popup there");
  // The popup has closed: the pointer over the image is the tool's again.
  if (current_) RefreshToolCursor();
  return said;
}

std::optional<PointerSample> Painting::NextSample() {
  if (nextSample_ >= pending_.size()) return std::nullopt;
  const PointerSample& sample = pending_[nextSample_++];
  pointer_ = sample;
  if (sample.modifiers) host_.ui().SetModifiers(*sample.modifiers);
  if (sample.time) host_.messages().PinClock(sample.time);
  return sample;
}

std::optional<Point16> Painting::PointerWindowPoint() const {
  if (!current_ || !pointer_) return std::nullopt;
  const ImageRecord* record = Record(current_->image);
  double h = 0, v = 0;
  ApplyViewMatrix(record->viewMatrix, pointer_->h, pointer_->v, &h, &v);
  return Point16{int16_t(std::clamp(std::floor(v), -32768.0, 32767.0)),
                 int16_t(std::clamp(std::floor(h), -32768.0, 32767.0))};
}

PaletteTool* Painting::ToolForKey(char key) const {
  auto it = shortcuts_.find(key);
  return it == shortcuts_.end() ? nullptr : it->second;
}

}  // namespace lm::host
