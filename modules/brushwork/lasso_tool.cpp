#include "lasso_tool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "marquee_feedback.h"
#include "paint_module_record.h"
#include "paint_tool_events.h"
#include "platform/messages.h"
#include "popup_menus.h"
#include "sdk/services/undo_service.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr PressTexts kLassoTexts{"Undo lasso selection", "Redo lasso selection", "use the lasso"};
constexpr ModeFeedback kFreehandFeedback{{5270, 5271, 5272, 5273},
                                         {"", "Lasso Add", "Lasso Subtract", "Lasso Intersect"}};
constexpr ModeFeedback kPolygonFeedback{{15270, 15271, 15272, 15273},
                                        {"", "Lasso Add", "Lasso Subtract", "Lasso Intersect"}};
constexpr const char* kLassoTip = "Lasso tool[L]";
constexpr const char* kLassoName = "Painting: Lasso tool";
constexpr int32_t kLassoFirstBytes = 4096;
constexpr int32_t kOutlineFeedbackKind = 4;
// A click this close to the start (in both directions) closes a polygon.
constexpr int32_t kCloseDistance = 5;
// A rubber band this long snaps to the horizontal or the vertical with Shift.
constexpr int32_t kSnapLength = 4;

bool IsPolygon(const PaintToolInstance& instance) { return instance.toolMenuId == kPolygonLassoMenu; }
const ModeFeedback& FeedbackOf(const PaintToolInstance& instance) {
  return IsPolygon(instance) ? kPolygonFeedback : kFreehandFeedback;
}

bool operator!=(PolygonPoint a, PolygonPoint b) { return a.h != b.h || a.v != b.v; }

PolygonPoint ImageOf(const SelectionTarget& target, const Point16& window) {
  FixedPoint point{};
  target.session->WindowPointToImage(target.image, &window, &point);
  return {point.h >> 16, point.v >> 16};
}

// Follows the pointer from `start` until the outline ends, then closes it.
class OutlineTracker {
 public:
  OutlineTracker(LassoState& s, const PaintMouseEvent& event)
      : s_(s), feedback_(*Host().GetImageRecord(s.target.image), kOutlineFeedbackKind), window_(event.windowPoint) {}

  int32_t Track(PolygonPoint start) {
    s_.points.clear();
    s_.capacity = kLassoFirstBytes;
    int32_t status = AddLassoPoint(s_, start);
    PolygonPoint prev = start, anchor = start;
    bool segment = false, goOn = true;
    while (status == 0 && goOn) {
      PaintMouseEvent sample{};
      PolygonPoint cur = prev;
      if (s_.target.utils->GetMouseEvent(&sample) != 0) {
        if (!segment) {
          cur = {sample.h >> 16, sample.v >> 16};
          if (cur != prev) status = Add(prev, cur);
        }
      } else {
        const uint16_t keys = PaintKeysHeld() | (s_.variant == 2 ? kPaintKeyAlt : 0);
        if (!segment && s_.target.utils->IsTrackingButtonDown() != 0) {
          cur = Pointer();
          if (cur != prev) status = Add(prev, cur);
        } else if (!segment) {
          // The button is up: the pointer's place is no point of the outline
          // (after a Shift-snapped click it is not the vertex just fixed).
          if ((keys & kPaintKeyAlt) != 0) {
            anchor = prev;
            segment = true;
          } else {
            goOn = false;
          }
        } else if ((keys & kPaintKeyAlt) != 0) {
          const PolygonPoint at = Pointer();
          // The keys held as the pointer got there.
          cur = Snapped(PaintKeysHeld(), anchor, at);
          if (cur != prev) {
            Band(anchor, prev);
            Band(anchor, cur);
          }
          platform::MSG message{};
          if (platform::PeekMessageA(&message, nullptr, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDOWN,
                                     platform::PM_REMOVE)) {
            status = AddLassoPoint(s_, cur);
            segment = false;
            if (s_.variant == 2 && std::abs(cur.h - start.h) < kCloseDistance &&
                std::abs(cur.v - start.v) < kCloseDistance)
              goOn = false;
          }
          if (status == 0 && goOn && s_.variant == 2 &&
              platform::PeekMessageA(&message, nullptr, platform::WM_KEYDOWN, platform::WM_KEYDOWN,
                                     platform::PM_REMOVE) &&
              message.wParam == platform::VK_ESCAPE) {
            status = AddLassoPoint(s_, cur);
            segment = false;
            goOn = false;
          }
        } else if (s_.target.utils->IsTrackingButtonDown() != 0) {
          cur = Pointer();
          status = AddLassoPoint(s_, cur);
          segment = false;
        } else {
          // Alt let go with the button up: the outline ends at the last vertex.
          Band(anchor, prev);
          cur = anchor;
          goOn = false;
        }
      }
      prev = cur;
    }
    for (size_t i = 0; i + 1 < s_.points.size(); ++i) Band(s_.points[i], s_.points[i + 1]);
    if (status == 0 && s_.points.back() != start) status = AddLassoPoint(s_, start);
    if (status != 0) s_.points.clear();
    return status;
  }

 private:
  int32_t Add(PolygonPoint prev, PolygonPoint cur) {
    const int32_t status = AddLassoPoint(s_, cur);
    if (status == 0) Band(prev, cur);
    return status;
  }
  void Band(PolygonPoint a, PolygonPoint b) { feedback_.DrawSegment(a.h, a.v, b.h, b.v); }
  PolygonPoint Pointer() {
    s_.target.session->TrackPoint(s_.target.image, &window_, nullptr);
    return ImageOf(s_.target, window_);
  }
  // With Shift, a band long enough runs level or upright (upright on a tie).
  static PolygonPoint Snapped(uint16_t keys, PolygonPoint anchor, PolygonPoint cur) {
    const int32_t dh = std::abs(cur.h - anchor.h), dv = std::abs(cur.v - anchor.v);
    if ((keys & kPaintKeyShift) == 0 || (dh < kSnapLength && dv < kSnapLength)) return cur;
    if (dh > dv) return {cur.h, anchor.v};
    return {anchor.h, cur.v};
  }

  LassoState& s_;
  MarqueeFeedback feedback_;
  Point16 window_;
};

// Descriptor keys.
constexpr uint32_t kLassoTop = 35840, kLassoLeft = 35841, kLassoBottom = 35842, kLassoRight = 35843,
                   kLassoPointCount = 35844, kLassoCapacity = 35845, kLassoAntiAliased = 35846, kLassoFeather = 35847,
                   kLassoColourFlags = 35848, kLassoPoints = 35849, kLassoWork = 35850, kLassoKernel = 35851,
                   kLassoKernelEntry = 35852, kLassoSpare = 35853, kLassoSpareEntry = 35854, kLassoKernelCount = 35855,
                   kLassoOutline = 35856, kLassoOutlineValue = 35857, kLassoMode = 35858;
constexpr uint32_t kLassoWorkBytes = 65536;

int32_t RecordLassoAction(const LassoState& s) {
  ActionService& actions = *Services().action;
  int32_t status = 0;
  ActionWriter* writer = NewStepWriter(&status);
  if (writer == nullptr) return status;
  const std::pair<uint32_t, int16_t> bounds[] = {{kLassoTop, s.outlineBounds.top},
                                                 {kLassoLeft, s.outlineBounds.left},
                                                 {kLassoBottom, s.outlineBounds.bottom},
                                                 {kLassoRight, s.outlineBounds.right}};
  for (const auto& [key, value] : bounds) {
    if (status == 0) status = actions.PutShort(writer, key, value);
  }
  if (status == 0) status = actions.PutInteger(writer, kLassoPointCount, int32_t(s.points.size()));
  if (status == 0) status = actions.PutInteger(writer, kLassoCapacity, s.capacity);
  if (status == 0) status = actions.PutBoolean(writer, kLassoAntiAliased, s.antiAliased ? 1 : 0);
  if (status == 0) status = actions.PutShort(writer, kLassoFeather, s.featherRadius);
  if (status == 0) status = actions.PutByte(writer, kLassoColourFlags, s.colourFlags);
  // The point block as the tool holds it: the points, then room for more.
  std::vector<uint8_t> block;
  if (status == 0) {
    try {
      block.assign(std::max<size_t>(size_t(s.capacity), s.points.size() * sizeof(PolygonPoint)), 0);
      std::memcpy(block.data(), s.points.data(), s.points.size() * sizeof(PolygonPoint));
    } catch (const std::bad_alloc&) {
      status = kResultOutOfMemory;
    }
  }
  if (status == 0) status = actions.PutDataBlock(writer, kLassoPoints, uint32_t(block.size()), block.data());
  if (status == 0) {
    // The work block's bytes mean nothing; its size is kept.
    block.assign(kLassoWorkBytes, 0);
    status = actions.PutDataBlock(writer, kLassoWork, kLassoWorkBytes, block.data());
  }
  if (status == 0) status = actions.PutArray(writer, kLassoKernel, kTypeDouble, kLassoKernelEntry, 256, s.kernel);
  if (status == 0) {
    std::vector<uint8_t> spare(2048, 0);
    std::memcpy(spare.data(), s.spare, sizeof s.spare);
    status = actions.PutArray(writer, kLassoSpare, kTypeDouble, kLassoSpareEntry, 256, spare.data());
  }
  if (status == 0) status = actions.PutInteger(writer, kLassoKernelCount, s.kernelCount);
  if (status == 0) status = actions.PutEnumerated(writer, kLassoOutline, kLassoOutlineValue);
  if (status == 0) status = actions.PutEnumerated(writer, kLassoMode, ModeToEnum(s.mode));
  return RecordStep(status, writer, kLassoAction);
}

int32_t LassoPress(PaintToolInstance& instance, const PaintMouseEvent& event) {
  if (event.utils == nullptr || event.session == nullptr || event.image == nullptr) return 0;
  HeldSuite<ImageMapPolygonRenderSuite> renderer(kPolygonRenderSuiteName, 1);
  if (!renderer) {
    // Said, not swallowed: the user learns why the tool did nothing.
    event.session->ReportError(event.image, int16_t(renderer.status() != 0 ? renderer.status() : -1),
                               kLassoTexts.action);
    return 1;
  }
  const LassoOptions options = LassoOptionsOf(instance.settings);
  auto state = std::make_unique<LassoState>();
  LassoState& s = *state;
  s.target = {event.image, event.utils, event.session};
  s.mode = ModeFromPress(event.keys, event.hasSelection, kPaintKeyLassoAdd);
  s.antiAliased = options.antiAliased != 0;
  s.featherRadius = options.featherRadius;
  s.colourFlags = options.colourFlags;
  s.variant = IsPolygon(instance) ? 2 : 1;
  PressSteps steps;
  steps.track = [&] {
    s.target.utils->SetTracking(1);
    OutlineTracker tracker(s, event);
    const int32_t status = tracker.Track({event.h >> 16, event.v >> 16});
    s.target.utils->SetTracking(0);
    if (status == 0 && s.featherRadius != 0) BuildFeatherKernel(double(s.featherRadius), s.kernel, &s.kernelCount);
    return status;
  };
  steps.build = [&](PaintUndoItem** item) { return BuildLassoSelection(s, *renderer, item); };
  steps.record = [&] { return RecordLassoAction(s); };
  return RunSelectionPress(s.target, s.mode, event.hasSelection, event.inSelection, kLassoTexts, steps);
}

// The replayed outline and its options; every item present once, of its
// type and in range: else -1.
class LassoReader {
 public:
  explicit LassoReader(LassoState& out) : out_(out) {}

  int32_t Read(ActionDescriptor* descriptor) {
    ActionService& actions = *Services().action;
    int32_t status = 0;
    ActionReader* reader = OpenStepReader(descriptor, &status);
    if (reader == nullptr) return status;
    uint32_t key = 0, type = 0;
    while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) status = Item(actions, reader, key, type);
    constexpr uint32_t kAll = (1u << (kLassoMode - kLassoTop + 1)) - 1;
    constexpr uint32_t kEntries = (1u << (kLassoKernelEntry - kLassoTop)) | (1u << (kLassoSpareEntry - kLassoTop)) |
                                  (1u << (kLassoOutlineValue - kLassoTop));
    if (status == 0 && seen_ != (kAll & ~kEntries)) status = kDescriptorError;
    if (status == 0) status = Outline();
    return actions.CloseReader(status, reader);
  }

 private:
  int32_t Item(ActionService& actions, ActionReader* reader, uint32_t key, uint32_t type) {
    const uint32_t bit = key >= kLassoTop && key <= kLassoMode ? 1u << (key - kLassoTop) : 0;
    if (bit == 0 || (seen_ & bit) != 0) return kDescriptorError;
    seen_ |= bit;
    const auto expect = [&](uint32_t wanted) { return type == wanted ? 0 : kDescriptorError; };
    int32_t status = 0;
    switch (key) {
      case kLassoTop:
      case kLassoLeft:
      case kLassoBottom:
      case kLassoRight:
      case kLassoFeather: {
        int16_t value = 0;
        status = expect(kTypeShort);
        if (status == 0) status = actions.ReadShort(reader, &value);
        int16_t* fields[] = {&out_.outlineBounds.top, &out_.outlineBounds.left, &out_.outlineBounds.bottom,
                             &out_.outlineBounds.right};
        if (key == kLassoFeather) {
          out_.featherRadius = value;
          if (value < 0 || value > kMaxLassoFeather) status = kDescriptorError;
        } else {
          *fields[key - kLassoTop] = value;
        }
        return status;
      }
      case kLassoPointCount:
      case kLassoCapacity:
      case kLassoKernelCount: {
        int32_t value = 0;
        status = expect(kTypeInteger);
        if (status == 0) status = actions.ReadInteger(reader, &value);
        if (key == kLassoPointCount) pointCount_ = value;
        if (key == kLassoCapacity) out_.capacity = value;
        if (key == kLassoKernelCount) out_.kernelCount = value;
        if (value < 0 || (key == kLassoKernelCount && value > kMaxLassoReach)) status = kDescriptorError;
        return status;
      }
      case kLassoAntiAliased: {
        uint8_t value = 0;
        status = expect(kTypeBoolean);
        if (status == 0) status = actions.ReadBoolean(reader, &value);
        out_.antiAliased = value != 0;
        return status;
      }
      case kLassoColourFlags: {
        uint8_t value = 0;
        status = expect(kTypeByte);
        if (status == 0) status = actions.ReadByte(reader, &value);
        out_.colourFlags = value;
        return status;
      }
      case kLassoPoints:
      case kLassoWork: {
        MemBlock block = nullptr;
        status = expect(kTypeDataBlock);
        if (status == 0) status = actions.ReadDataBlock(reader, &block);
        if (status == 0 && key == kLassoPoints) {
          const uint32_t size = Host().GetBlockSize(block);
          const auto* bytes = static_cast<const uint8_t*>(block);
          pointBlock_.assign(bytes, bytes + size);
        }
        if (block != nullptr) Host().FreeMemBlock(block);
        return status;
      }
      case kLassoKernel:
      case kLassoSpare: {
        uint32_t elementType = 0, elementKey = 0, count = 0;
        MemBlock block = nullptr;
        status = expect(kTypeArray);
        if (status == 0) status = actions.ReadArray(reader, &elementType, &elementKey, &count, &block);
        if (status == 0 && elementType != kTypeDouble) status = kDescriptorError;
        if (status == 0 && block != nullptr) {
          const uint32_t held = std::min<uint32_t>({count, 256, Host().GetBlockSize(block) / 8});
          if (key == kLassoKernel) std::memcpy(out_.kernel, block, held * sizeof(double));
          if (key == kLassoSpare) std::memcpy(out_.spare, block, std::min<uint32_t>(held * 8, sizeof out_.spare));
        }
        if (block != nullptr) Host().FreeMemBlock(block);
        return status;
      }
      case kLassoOutline: {
        uint32_t value = 0;
        status = expect(kTypeEnumerated);
        return status == 0 ? actions.ReadEnumerated(reader, &value) : status;
      }
      case kLassoMode: {
        uint32_t value = 0;
        status = expect(kTypeEnumerated);
        if (status == 0) status = actions.ReadEnumerated(reader, &value);
        out_.mode = ModeFromEnum(value);
        return status == 0 && out_.mode == 0 ? kDescriptorError : status;
      }
      default: return kDescriptorError;
    }
  }

  // The points the count names, all within the block that holds them and
  // small enough to take at a sixteenth of a pixel.
  int32_t Outline() {
    if (uint64_t(pointCount_) > pointBlock_.size() / sizeof(PolygonPoint)) return kDescriptorError;
    if (out_.featherRadius != 0 && out_.kernelCount < 1) return kDescriptorError;
    out_.points.resize(size_t(pointCount_));
    std::memcpy(out_.points.data(), pointBlock_.data(), out_.points.size() * sizeof(PolygonPoint));
    constexpr int32_t kLimit = 1 << 26;
    for (const PolygonPoint& p : out_.points) {
      if (std::abs(int64_t(p.h)) >= kLimit || std::abs(int64_t(p.v)) >= kLimit) return kDescriptorError;
    }
    return 0;
  }

  LassoState& out_;
  uint32_t seen_ = 0;
  int32_t pointCount_ = 0;
  std::vector<uint8_t> pointBlock_;
};

int32_t AnswerLassoKey(PaletteTool*, PaintToolInstance& instance, const PaintKeyEvent& event) {
  return AnswerSelectionKey(event, FeedbackOf(instance));
}

const PaintToolEvents kLassoEvents =
    PaintToolEvents{}
        .On<TM_PAINT_MOUSE_DOWN>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return LassoPress(instance, event);
        })
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) { return RunLassoOptions(instance); })
        .On<TM_TOOL_SELECTED>([](PaletteTool*, PaintToolInstance&) {
          ClearBrushControls();
          return 0;
        })
        .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
              return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
            })
        .On<TM_TOOL_SHOW_TIP>([] {
          Host().SetStatusText(kLassoTip, 3, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>(
            [](PaletteTool*, PaintToolInstance&, ToolNameRecord& record) { return GiveToolName(kLassoName, record); })
        .On<TM_PAINT_SET_CURSOR>([](PaletteTool*, PaintToolInstance& instance, const PaintCursorEvent& event) {
          return AnswerSelectionCursor(event, FeedbackOf(instance));
        })
        .On<TM_PAINT_KEY_EVENT_1>(&AnswerLassoKey)
        .On<TM_PAINT_KEY_EVENT_2>(&AnswerLassoKey)
        .On<TM_TOOL_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          const LassoOptions options = LassoOptionsOf(instance.settings);
          SaveToolSettings(kLassoPipl, kLassoSettingsVersion, &options, sizeof options);
          return 1;
        })
        .On<TM_TOOL_GET_PLUGIN>([](PaletteTool*, PaintToolInstance& instance, PaintFilterRecord& record) {
          return GivePlugInRecord(instance, record);
        });

}  // namespace

LassoOptions LassoOptionsOf(const std::vector<uint8_t>& settings) { return SettingsAs(settings, kDefaultLassoOptions); }

void StoreLassoOptions(std::vector<uint8_t>& settings, const LassoOptions& options) {
  StoreSettings(settings, options);
}

int32_t LassoToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  return kLassoEvents.Dispatch(code, data, 0, tool, instance);
}

int32_t ReplayLasso(ActionDescriptor* descriptor) {
  UndoService& undo = *Services().undo;
  if (const int32_t status = undo.BeginUndoGroup(); status != 0) return status;
  auto read = std::make_unique<LassoState>();
  int32_t status = LassoReader(*read).Read(descriptor);
  ImageDoc* image = GetPaintEditSession();
  HeldSuite<ImageMapPolygonRenderSuite> renderer(kPolygonRenderSuiteName, 1);
  const Rect16& b = read->outlineBounds;
  if (status != 0 || image == nullptr || !renderer) {
    status = RefuseReplayedStep();
  } else if (b.left >= b.right || b.top >= b.bottom) {
    status = 0;  // an outline of no area replays to nothing
  } else {
    status =
        ReplaySelectionChange(image, read->mode, kLassoTexts, [&](const SelectionTarget& target, PaintUndoItem** item) {
          read->target = target;
          return BuildLassoSelection(*read, *renderer, item);
        });
  }
  return undo.EndUndoGroup(status);
}

}  // namespace lm::brushwork
