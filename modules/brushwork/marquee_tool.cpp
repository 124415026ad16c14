#include "marquee_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "marquee_feedback.h"
#include "paint_module_record.h"
#include "paint_tool_events.h"
#include "popup_menus.h"
#include "sdk/fixed.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_tool_ui_suite.h"
#include "sdk/services/undo_service.h"
#include "selection_building.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr uint16_t kMarqueeAddKey = kPaintKeyShift;
constexpr const char* kProgressText = "Marquee";
constexpr PressTexts kTexts{"Undo marquee selection", "Redo marquee selection", "use the marquee"};
constexpr ModeFeedback kFeedback{{5290, 5291, 5292, 5293},
                                 {"", "Marquee Add.", "Marquee Subtract.", "Marquee Intersect."}};
constexpr const char* kHintDrag = "Shift-drag to add;\nCtrl-drag to subtract;\nShift+Ctrl-drag to intersect.";
constexpr const char* kHintClick = "Shift-click to add;\nCtrl-click to subtract;\nShift+Ctrl-click to intersect.";
constexpr const char* kMarqueeToolName = "Painting: Marquee tool";

// Descriptor keys.
constexpr uint32_t kKeyTop = 35816, kKeyLeft = 35817, kKeyBottom = 35818, kKeyRight = 35819;
constexpr uint32_t kKeyShape = 35820, kKeyMode = 35825;
constexpr uint32_t kShapeEnums[] = {35821, 35822, 35823, 35824};
constexpr int16_t kShapes[] = {kMarqueeRect, kMarqueeOval, kMarqueeRow, kMarqueeColumn};

// An image pixel, rows first.
struct Pixel {
  int32_t v, h;
};

bool Empty(const Rect32& r) { return r.left >= r.right || r.top >= r.bottom; }
int32_t Round16(Fixed value) { return (value + 0x8000) >> 16; }

const char* NameText(int16_t shape) {
  switch (shape) {
    case kMarqueeOval: return "Oval Marquee tool[M]";
    case kMarqueeRow: return "Row Selection tool[M]";
    case kMarqueeColumn: return "Column Selection tool[M]";
    default: return "Marquee tool[M]";
  }
}

// Rows and columns of the edited image, and the point of a window point.
struct ImageFrame {
  int32_t rows, columns;
  Rect32 bounds;
};
Pixel ImagePoint(const SelectionTarget& target, const Point16& window) {
  FixedPoint point{};
  target.session->WindowPointToImage(target.image, &window, &point);
  return {Round16(point.v), Round16(point.h)};
}

Rect32 Spanned(Pixel a, Pixel b) {
  return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// A fixed-size rectangle at a point: an image less high (or wide) than the
// rectangle gets its full height (or width) at the point.
Rect32 FixedRectAt(const ImageFrame& image, Pixel at, const MarqueeOptions& o) {
  if (image.rows < o.height) return {image.bounds.top, at.h, image.bounds.bottom, at.h + o.width};
  if (image.columns < o.width) return {at.v, image.bounds.left, at.v + o.height, image.bounds.right};
  return {at.v, at.h, at.v + o.height, at.h + o.width};
}

Rect32 Clamp(Rect32 r, const Rect32& bounds) {
  r.top = std::max(r.top, bounds.top);
  r.left = std::max(r.left, bounds.left);
  r.bottom = std::min(r.bottom, bounds.bottom);
  r.right = std::min(r.right, bounds.right);
  return r;
}

// The shape the pointer at `cur` draws with constraint keys `c`.
Rect32 DraggedShape(int16_t shape, const ImageFrame& image, Pixel anchor, Pixel cur, uint16_t c,
                    const MarqueeOptions& o) {
  if (shape == kMarqueeRow) return {cur.v, image.bounds.left, cur.v + 1, image.bounds.right};
  if (shape == kMarqueeColumn) return {image.bounds.top, cur.h, image.bounds.bottom, cur.h + 1};
  if (o.fixedSize != 0) {
    if (shape == kMarqueeOval) return {cur.v, cur.h, cur.v + o.ovalHeight, cur.h + o.ovalWidth};
    return FixedRectAt(image, cur, o);
  }
  const int32_t dv = cur.v - anchor.v, dh = cur.h - anchor.h;
  const auto mirror = [&](Pixel p) { return Pixel{2 * anchor.v - p.v, 2 * anchor.h - p.h}; };
  switch (c) {
    case kPaintKeyControl: return Spanned(cur, mirror(cur));
    case kPaintKeyShift: {
      // A square from the anchor towards the pointer, no larger than the
      // room the image leaves in that direction.
      const int32_t roomV = dv < 0 ? anchor.v : image.rows - anchor.v;
      const int32_t roomH = dh < 0 ? anchor.h : image.columns - anchor.h;
      const int32_t side = std::min({std::max(std::abs(dv), std::abs(dh)), roomV, roomH});
      const Pixel corner{anchor.v + (dv < 0 ? -side : side), anchor.h + (dh < 0 ? -side : side)};
      return Spanned(anchor, corner);
    }
    case kPaintKeyShift | kPaintKeyControl: {
      const Pixel p = std::abs(dv) < std::abs(dh) ? Pixel{anchor.v + dh, cur.h} : Pixel{cur.v, anchor.h + dv};
      return Spanned(p, mirror(p));
    }
    default: return Spanned(anchor, cur);
  }
}

int32_t FeedbackKind(int16_t shape) {
  switch (shape) {
    case kMarqueeOval: return 1;
    case kMarqueeRow: return 2;
    case kMarqueeColumn: return 3;
    default: return 0;
  }
}

// The rectangle the host keeps for a click at the window point (in image
// pixels), if it keeps one there.
std::optional<Rect32> ClickRectangle(const SelectionTarget& target, const Point16& click) {
  HeldSuite<PaintToolUiSuite> ui(kPaintToolUiSuiteName, 1);
  if (!ui || ui->HasClickRectangles(kClickRectangleKinds) == 0) return std::nullopt;
  FixedPoint doc{};
  Host().WindowToDocPoint(&click, &doc);
  ClickRectangleQuery query{};
  query.active = 1;
  query.count = 1;
  query.h = FixedToDouble(doc.h);
  query.v = FixedToDouble(doc.v);
  FixedRect frame{};
  if (ui->QueryClickRectangle(&query, kClickObjectFrames) == 0 || ui->GetClickRectangle(&query, &frame) == 0)
    return std::nullopt;
  const auto corner = [&](Fixed v, Fixed h) {
    const FixedPoint point{v, h};
    Point16 window{};
    Host().DocToWindowPoint(&point, &window);
    return ImagePoint(target, window);
  };
  return Spanned(corner(frame.top, frame.left), corner(frame.bottom, frame.right));
}

// Lets the user drag the shape, shown in XOR as it goes; the drawn shape
// clamped to the image.
Rect32 TrackMarquee(const SelectionTarget& target, const PaintMouseEvent& event, int16_t shape,
                    const MarqueeOptions& options) {
  const ImageRecord& record = *Host().GetImageRecord(target.image);
  const ImageFrame image{record.rows, record.columns, {0, 0, record.rows, record.columns}};
  const Pixel anchor = ImagePoint(target, event.windowPoint);
  Rect32 drawn{anchor.v, anchor.h, anchor.v, anchor.h};
  if (shape == kMarqueeRow) drawn = {anchor.v, image.bounds.left, anchor.v + 1, image.bounds.right};
  if (shape == kMarqueeColumn) drawn = {image.bounds.top, anchor.h, image.bounds.bottom, anchor.h + 1};
  MarqueeFeedback feedback(record, FeedbackKind(shape));
  feedback.Draw(drawn);
  bool heldSincePress = true;
  Pixel last = anchor;
  uint16_t lastKeys = 0;
  bool first = true;
  Point16 window = event.windowPoint;
  while (target.session->TrackPoint(target.image, &window, nullptr) != 0) {
    int32_t dv = 0, dh = 0;
    if (target.session->GetAutoScroll(target.image, &window, &dv, &dh) != 0) {
      feedback.Draw(drawn);
      target.session->ScrollView(target.image, dv, dh);
      feedback.Draw(drawn);
    }
    const Pixel cur = ImagePoint(target, window);
    uint16_t c = PaintKeysHeld() & (kPaintKeyShift | kPaintKeyControl);
    // The keys that chose the mode constrain the shape only once they have
    // been let go.
    if (event.hasSelection != 0 && heldSincePress) {
      if (c != 0) {
        c = 0;
      } else {
        heldSincePress = false;
      }
    }
    if (first || cur.v != last.v || cur.h != last.h || c != lastKeys) {
      const Rect32 next = Clamp(DraggedShape(shape, image, anchor, cur, c, options), image.bounds);
      feedback.Draw(next);
      feedback.Draw(drawn);
      drawn = next;
    }
    first = false;
    last = cur;
    lastKeys = c;
  }
  feedback.Draw(drawn);
  const Pixel end = ImagePoint(target, event.clickPoint);
  const bool click = end.v == anchor.v && end.h == anchor.h;
  if (click && options.fixedSize == 0 && shape == kMarqueeRect) {
    if (const std::optional<Rect32> picked = ClickRectangle(target, event.clickPoint)) drawn = *picked;
  } else if (click && options.fixedSize != 0 && (shape == kMarqueeRect || shape == kMarqueeOval)) {
    // A click places a fixed-size shape: centred on it with Alt.
    const int32_t height = shape == kMarqueeOval ? options.ovalHeight : options.height;
    const int32_t width = shape == kMarqueeOval ? options.ovalWidth : options.width;
    HeldSuite<PaintToolUiSuite> ui(kPaintToolUiSuiteName, 1);
    const bool centred = ui && ui->IsClickQueryKeyDown(2) != 0;
    const Pixel at = centred ? Pixel{anchor.v - height / 2, anchor.h - width / 2} : anchor;
    drawn = shape == kMarqueeOval ? Rect32{at.v, at.h, at.v + height, at.h + width}
            : centred             ? Rect32{at.v, at.h, at.v + height, at.h + width}
                                  : FixedRectAt(image, at, options);
  }
  return Clamp(drawn, image.bounds);
}

int32_t RecordMarqueeAction(const MarqueeState& state) {
  ActionService& actions = *Services().action;
  int32_t status = 0;
  ActionWriter* writer = NewStepWriter(&status);
  if (writer == nullptr) return status;
  const std::pair<uint32_t, int32_t> sides[] = {{kKeyTop, state.rect.top},
                                                {kKeyLeft, state.rect.left},
                                                {kKeyBottom, state.rect.bottom},
                                                {kKeyRight, state.rect.right}};
  for (const auto& [key, value] : sides) {
    if (status == 0) status = actions.PutInteger(writer, key, value);
  }
  const auto* shape = std::find(std::begin(kShapes), std::end(kShapes), state.shape);
  const uint32_t shapeEnum = shape == std::end(kShapes) ? kShapeEnums[0] : kShapeEnums[shape - std::begin(kShapes)];
  if (status == 0) status = actions.PutEnumerated(writer, kKeyShape, shapeEnum);
  if (status == 0) status = actions.PutEnumerated(writer, kKeyMode, ModeToEnum(state.mode));
  return RecordStep(status, writer, kMarqueeAction);
}

int32_t MarqueeMouseDown(PaintToolInstance& instance, const PaintMouseEvent& event) {
  if (event.utils == nullptr || event.session == nullptr || event.image == nullptr) return 0;
  MarqueeState state{{event.image, event.utils, event.session},
                     instance.toolMenuId,
                     {},
                     ModeFromPress(event.keys, event.hasSelection, kMarqueeAddKey)};
  const MarqueeOptions options = MarqueeOptionsOf(instance.settings);
  PressSteps steps;
  steps.track = [&] {
    state.rect = TrackMarquee(state.target, event, state.shape, options);
    return 0;
  };
  steps.build = [&](PaintUndoItem** item) { return BuildMarqueeSelection(state, item); };
  steps.record = [&] { return RecordMarqueeAction(state); };
  return RunSelectionPress(state.target, state.mode, event.hasSelection, event.inSelection, kTexts, steps);
}

void ShowStatus(const char* first, const char* second, int32_t secondField) {
  Host().SetStatusText(first, secondField, 1);
  Host().SetStatusText(second, secondField == 2 ? 1 : 2, 1);
}

}  // namespace

MarqueeOptions MarqueeOptionsOf(const std::vector<uint8_t>& settings) {
  MarqueeOptions options = kDefaultMarqueeOptions;
  if (settings.size() >= sizeof options) std::memcpy(&options, settings.data(), sizeof options);
  return options;
}

void StoreMarqueeOptions(std::vector<uint8_t>& settings, const MarqueeOptions& options) {
  settings.resize(sizeof options);
  std::memcpy(settings.data(), &options, sizeof options);
}

int32_t RenderOval(Channel* mask, const Rect32& rect) {
  ChannelService& channels = *Services().channel;
  const int32_t h = rect.bottom - rect.top, w = rect.right - rect.left;
  const int32_t boxTop = -(h / 2), boxLeft = -(w / 2), boxBottom = boxTop + h, boxRight = boxLeft + w;
  const int32_t centreV = rect.top + h / 2, centreH = rect.left + w / 2;
  // The soft edge of the ellipse: full inside t, falling off fast beyond.
  const double s = 95 / 100.0;
  const double halfW = (boxRight - boxLeft) / 2.0;
  const double q = std::pow(double(boxRight - boxLeft) / double(boxBottom - boxTop), 2.0);
  const double t = 2 * s - std::pow(s, 1.56);
  const double k = std::pow(10.0, 1.35 * s + std::pow(1.2 * s, 7.0));
  const int32_t tiles = channels.GetTileCount(mask);
  for (int32_t tile = 1; tile <= tiles; ++tile) {
    Rect32 r{};
    if (const int32_t status = channels.GetTileRect(mask, tile, &r); status != 0) return status;
    const int32_t top = std::max(r.top - centreV, boxTop), bottom = std::min(r.bottom - centreV, boxBottom);
    const int32_t left = std::max(r.left - centreH, boxLeft), right = std::min(r.right - centreH, boxRight);
    if (top >= bottom || left >= right) continue;
    TileData data{};
    if (const int32_t status = channels.LockTile(mask, tile, kTileReadWrite, &data); status != 0) return status;
    for (int32_t y = top; y < bottom; ++y) {
      uint8_t* row = data.data + size_t(y + centreV - r.top) * size_t(data.rowBytes);
      for (int32_t x = left; x < right; ++x) {
        const double d = std::sqrt(double(x) * x + q * double(y) * y) / halfW;
        row[x + centreH - r.left] = d <= t ? 255 : uint8_t(std::trunc(std::exp(-2.25 * k * (d - t) * (d - t)) * 255.0));
      }
    }
    channels.UnlockTile(mask, tile);
  }
  return 0;
}

int32_t BuildMarqueeSelection(const MarqueeState& state, PaintUndoItem** item) {
  *item = nullptr;
  const SelectionTarget& target = state.target;
  const Rect32 rect = state.rect;
  if (!Empty(rect) && state.mode == kSelectionReplace && state.shape == kMarqueeRect) {
    PaintUndoItem* undo = nullptr;
    int32_t status = target.utils->NewUndoItem(target.utils->selectionUndoProc, kSelectionUndoItemSize, &undo);
    if (status != 0) return status;
    const Rect16 r16{int16_t(rect.top), int16_t(rect.left), int16_t(rect.bottom), int16_t(rect.right)};
    status = target.session->SelectRect(target.image, undo, &r16);
    if (status != 0) {
      target.utils->DisposeUndoItem(undo);
      return status;
    }
    *item = undo;
    return 0;
  }
  if (state.shape == kMarqueeOval)
    return BuildMaskSelection(
        target, state.mode, rect, [&](Channel* mask) { return RenderOval(mask, rect); }, kProgressText, item);
  const ImageRecord& record = *Host().GetImageRecord(target.image);
  if (!Empty(rect) && (rect.right < 0 || rect.left > record.columns || rect.bottom < 0 || rect.top > record.rows))
    return kResultCancelled;
  return BuildMaskSelection(
      target, state.mode, rect, [&](Channel* mask) { return Services().channel->FillChannelRect(mask, &rect, 255); },
      kProgressText, item);
}

namespace {

struct ReadMarquee {
  Rect32 rect{};
  int16_t shape = kMarqueeRect;
  int16_t mode = 0;
};

// Every item present once, of its type: else -1.
int32_t ReadMarqueeDescriptor(ActionDescriptor* descriptor, ReadMarquee& out) {
  ActionService& actions = *Services().action;
  int32_t status = 0;
  ActionReader* reader = OpenStepReader(descriptor, &status);
  if (reader == nullptr) return status;
  uint32_t key = 0, type = 0;
  uint32_t seen = 0;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    int32_t* side = key == kKeyTop      ? &out.rect.top
                    : key == kKeyLeft   ? &out.rect.left
                    : key == kKeyBottom ? &out.rect.bottom
                    : key == kKeyRight  ? &out.rect.right
                                        : nullptr;
    const uint32_t bit = key >= kKeyTop && key <= kKeyMode ? 1u << (key - kKeyTop) : 0;
    if (bit == 0 || (seen & bit) != 0) {
      status = kDescriptorError;
    } else if (side != nullptr) {
      status = type == kTypeInteger ? actions.ReadInteger(reader, side) : kDescriptorError;
    } else if (key == kKeyShape || key == kKeyMode) {
      uint32_t value = 0;
      status = type == kTypeEnumerated ? actions.ReadEnumerated(reader, &value) : kDescriptorError;
      if (status == 0 && key == kKeyShape) {
        const auto* found = std::find(std::begin(kShapeEnums), std::end(kShapeEnums), value);
        out.shape = found == std::end(kShapeEnums) ? kMarqueeRect : kShapes[found - std::begin(kShapeEnums)];
      }
      if (status == 0 && key == kKeyMode) out.mode = ModeFromEnum(value);
    } else {
      status = kDescriptorError;
    }
    seen |= bit;
  }
  constexpr uint32_t kAll = 0xF | (1u << (kKeyShape - kKeyTop)) | (1u << (kKeyMode - kKeyTop));
  if (status == 0 && seen != kAll) status = kDescriptorError;
  return actions.CloseReader(status, reader);
}

}  // namespace

int32_t ReplayMarquee(ActionDescriptor* descriptor) {
  UndoService& undo = *Services().undo;
  if (const int32_t status = undo.BeginUndoGroup(); status != 0) return status;
  ReadMarquee read;
  int32_t status = ReadMarqueeDescriptor(descriptor, read);
  ImageDoc* image = GetPaintEditSession();
  const ImageRecord* record = image != nullptr ? Host().GetImageRecord(image) : nullptr;
  const Rect32& r = read.rect;
  // A step recorded on a larger image is refused, not cut to this one.
  const bool outside =
      record != nullptr && (r.top < 0 || r.left < 0 || r.bottom < 0 || r.right < 0 || r.top > record->rows ||
                            r.bottom > record->rows || r.left > record->columns || r.right > record->columns);
  const bool badLine = !Empty(r) && ((read.shape == kMarqueeRow && r.bottom - r.top != 1) ||
                                     (read.shape == kMarqueeColumn && r.right - r.left != 1));
  if (status != 0 || read.mode == 0 || outside || badLine || (!Empty(r) && record == nullptr)) {
    status = RefuseReplayedStep();
  } else if (!Empty(r)) {
    status = ReplaySelectionChange(image, read.mode, kTexts, [&](const SelectionTarget& target, PaintUndoItem** item) {
      return BuildMarqueeSelection(MarqueeState{target, read.shape, read.rect, read.mode}, item);
    });
  }
  return undo.EndUndoGroup(status);
}

namespace {

int32_t AnswerMarqueeName(PaletteTool*, PaintToolInstance&, ToolNameRecord& record) {
  return GiveToolName(kMarqueeToolName, record);
}

int32_t AnswerMarqueeKey(PaletteTool*, PaintToolInstance&, const PaintKeyEvent& event) {
  return AnswerSelectionKey(event, kFeedback);
}

const PaintToolEvents kMarqueeEvents =
    PaintToolEvents{}
        .On<TM_PAINT_MOUSE_DOWN>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return MarqueeMouseDown(instance, event);
        })
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) {
          const int16_t shape = instance.toolMenuId;
          return shape == kMarqueeRect || shape == kMarqueeOval ? RunMarqueeOptions(instance) : 1;
        })
        .On<TM_TOOL_SELECTED>([](PaletteTool* tool, PaintToolInstance&) {
          ClearBrushControls();
          Host().ShowToolInGroup(tool);
          return 0;
        })
        .On<TM_TOOL_GET_PLUGIN>([](PaletteTool*, PaintToolInstance& instance, PaintFilterRecord& record) {
          return GivePlugInRecord(instance, record);
        })
        .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
              return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
            })
        .On<TM_TOOL_SHOW_TIP>([](PaletteTool*, PaintToolInstance& instance) {
          const int16_t shape = instance.toolMenuId;
          ShowStatus(shape == kMarqueeRow || shape == kMarqueeColumn ? kHintClick : kHintDrag, NameText(shape), 2);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteTool*, PaintToolInstance& instance) {
          ShowStatus(NameText(instance.toolMenuId), "", 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>(&AnswerMarqueeName)
        .On<TM_PAINT_SET_CURSOR>([](PaletteTool*, PaintToolInstance&, const PaintCursorEvent& event) {
          return AnswerSelectionCursor(event, kFeedback);
        })
        .On<TM_PAINT_KEY_EVENT_1>(&AnswerMarqueeKey)
        .On<TM_PAINT_KEY_EVENT_2>(&AnswerMarqueeKey);

}  // namespace

int32_t MarqueeToolCallback(PaletteTool* tool, uint32_t code, void* data) {
  PaintToolInstance* instance = FindToolInstance(tool);
  if (instance == nullptr) return 0;
  return kMarqueeEvents.Dispatch(code, data, 0, tool, *instance);
}

}  // namespace lm::brushwork
