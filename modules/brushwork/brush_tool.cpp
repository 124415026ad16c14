#include "brush_tool.h"

#include <cstring>

#include "airbrush_options.h"
#include "airbrush_stroke.h"
#include "brush_options.h"
#include "brush_pointer.h"
#include "brush_strokes.h"
#include "neon_stroke.h"
#include "paint_helpers.h"
#include "paint_modes.h"
#include "paint_tool_events.h"
#include "pencil_stroke.h"
#include "popup_menus.h"
#include "retouch_modes.h"
#include "retouch_strokes.h"
#include "sdk/fourcc.h"
#include "sdk/paint_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "smudge_stroke.h"
#include "stamp_feedback.h"
#include "stamp_stroke.h"

namespace lm::brushwork {
namespace {

// What makes each brush tool its own.
struct BrushToolKind {
  int32_t piplId;
  int32_t name, action, amountLabel;  // string ids; no label: no options
  int32_t cursor;
  bool modes;             // a modes popup on the option bar
  bool suspendRecording;  // the paint run is kept out of a recording
  bool modeInBrushIndex;  // TM_PAINT_GET_BRUSH_INDEX answers the mode command too
  int32_t (*run)(PaintToolInstance& instance, const PaintMouseEvent& event);
  // The modes of the retouching tools: the kernel tools' menu by position,
  // or a range (the menu's item is the mode itself), shown as it is.
  enum class Retouch : uint8_t { kNone, kKernel, kRange, kSmudge, kStamp } retouch = Retouch::kNone;
};
using Retouch = BrushToolKind::Retouch;

int32_t RunModeStroke(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunPencilOperation(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunEraserOperation(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunNeonOperation(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunKernelOperation(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunRangeOperation(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunSmudgeOperation(PaintToolInstance& instance, const PaintMouseEvent& event);
int32_t RunStampOperation(PaintToolInstance& instance, const PaintMouseEvent& event);

constexpr BrushToolKind kBrushTools[] = {
    {kAirbrushPiplId, 18066, 18005, 18045, 5200, true, true, true, &RunModeStroke},
    {kPaintbrushPiplId, 18067, 18029, 18046, 5340, true, true, true, &RunModeStroke},
    {16120, 18071, 18027, 0, 5320, false, true, false, &RunPencilOperation},
    {16060, 18068, 18033, 18046, 5260, false, false, false, &RunEraserOperation},
    {16080, 18069, 18034, 18046, 5280, true, false, false, &RunModeStroke},
    {16110, 18070, 18035, 18047, 5310, false, true, false, &RunNeonOperation},
    {16020, 18072, 18009, 18045, 5220, false, true, true, &RunKernelOperation, Retouch::kKernel},
    {16140, 18073, 18041, 18045, 5350, false, false, true, &RunKernelOperation, Retouch::kKernel},
    {16040, 18074, 18013, 18048, 5240, false, true, false, &RunRangeOperation, Retouch::kRange},
    {16050, 18075, 18015, 18048, 5250, false, false, false, &RunRangeOperation, Retouch::kRange},
    {16160, 18076, 18043, 18045, 5370, false, false, false, &RunRangeOperation, Retouch::kRange},
    {16150, 18077, 18049, 18045, 5360, false, false, true, &RunSmudgeOperation, Retouch::kSmudge},
    {16170, 18078, 18051, 18046, 5380, true, false, true, &RunStampOperation, Retouch::kStamp},
};

KernelMenu KernelMenuOf(const BrushToolKind& kind) {
  if (kind.retouch == Retouch::kSmudge) return KernelMenu::kSmudge;
  return kind.piplId == 16020 ? KernelMenu::kBlur : KernelMenu::kSharpen;
}

const BrushToolKind& KindOf(const PaintToolInstance& instance) {
  for (const BrushToolKind& kind : kBrushTools) {
    if (instance.spec != nullptr && kind.piplId == instance.spec->piplId) return kind;
  }
  return kBrushTools[0];
}

int32_t AnswerName(const BrushToolKind& kind, ToolNameRecord& record) {
  ToolString name;
  name.FromResource(kind.name);
  return GiveToolName(name.Text(), record);
}

void ShowOnOptionBar(PaintToolInstance& instance, int16_t imageMode) {
  const BrushToolKind& kind = KindOf(instance);
  if (kind.amountLabel == 0) return;
  AirbrushOptions options = InstanceOptions(instance);
  // An opacity that would show as 0 % is full.
  if (kind.retouch == Retouch::kStamp && AmountToPercent(options.amount) == 0) {
    options.amount = 255;
    StoreInstanceOptions(instance, options);
  }
  ToolString label;
  label.FromResource(kind.amountLabel);
  SetBrushOptionLong(label.Text());
  SetBrushOption(AmountToPercent(options.amount));
  SelectBrushByIndex(int16_t(options.brushIndex));
  if (kind.retouch == Retouch::kKernel || kind.retouch == Retouch::kSmudge) {
    BuildKernelModePopup(instance.modesMenu, options.modeCommand, imageMode, KernelMenuOf(kind));
  } else if (kind.retouch == Retouch::kRange) {
    SetBrushSelection(instance.modesMenu);
    SetBrushAmount(options.modeCommand);
  } else if (kind.modes) {
    BuildModePopup(instance.modesMenu, options.modeCommand, imageMode);
  } else {
    SetBrushSelection(nullptr);
  }
}

void ClearOptionBar() {
  SetBrushOptionLong(nullptr);
  SetBrushOption(0);
  SelectBrushByIndex(0);
  SetBrushSelection(nullptr);
}

}  // namespace

namespace {

// The paint filter over the image with the tool's stroke record, and the
// failure told with the tool's action text.
int32_t RunPaintOperation(PaintToolInstance& instance, const PaintMouseEvent& event, void* stroke) {
  if (event.session == nullptr) return 1;
  const BrushToolKind& kind = KindOf(instance);
  ActionService& actions = *Services().action;
  if (kind.suspendRecording) actions.SuspendRecording();
  // The entry's data word holds the stroke's address.
  const int16_t error = event.session->RunPaintFilter(event.image, instance.plugIn, stroke, 1, 0);
  if (kind.suspendRecording) actions.ResumeRecording();
  if (error != 0) {
    ToolString action;
    action.FromResource(kind.action);
    event.session->ReportPaintError(event.image, error, action.Text());
  }
  return 1;
}

// The option bar's mode, -1 for none.
int16_t OptionBarMode(const AirbrushOptions& options) {
  uint16_t bar[3] = {0, uint16_t(options.modeCommand), 0};
  GetBrushSettings(bar);
  return int16_t(bar[1]);
}

// A stroke record filled from the options; the fade runs when `fades`.
BrushStroke StrokeFromOptions(const AirbrushOptions& options, bool fades) {
  BrushStroke stroke;
  stroke.amount = options.amount;
  stroke.fadeSteps = fades ? int16_t(options.fadeSteps) : 0;
  stroke.fadeAmount = options.fadeAmount != 0;
  stroke.fadeSize = options.fadeSize != 0;
  stroke.fadeReserved = options.fadeReserved != 0;
  stroke.pressureAmount = options.pressureAmount != 0;
  stroke.pressureSize = options.pressureSize != 0;
  stroke.pressureReserved = options.pressureReserved != 0;
  return stroke;
}

bool AnyFade(const AirbrushOptions& o) { return o.fadeAmount != 0 || o.fadeSize != 0 || o.fadeReserved != 0; }

// The Airbrush, the Paintbrush and the Marker: the blend mode of the modes
// popup, Normal when the option bar shows none.
int32_t RunModeStroke(PaintToolInstance& instance, const PaintMouseEvent& event) {
  SyncOptionsFromOptionBar(instance);
  const AirbrushOptions options = InstanceOptions(instance);
  BrushStroke stroke = StrokeFromOptions(options, AnyFade(options));
  stroke.head.blendMode = OptionBarMode(options) == kNoModeCommand
                              ? int16_t(kBlendNormal)
                              : ModeCommandToBlendMode(options.modeCommand, event.imageMode);
  return RunPaintOperation(instance, event, &stroke);
}

int32_t RunEraserOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  SyncOptionsFromOptionBar(instance);
  const AirbrushOptions options = InstanceOptions(instance);
  BrushStroke stroke =
      StrokeFromOptions(options, options.fadeSteps != 0 && (options.fadeAmount != 0 || options.fadeSize != 0));
  const ImageRecord* image = Host().GetImageRecord(event.image);
  const int16_t mode = image != nullptr ? image->mode : event.imageMode;
  stroke.head.blendMode = mode == kModeIndexed ? int16_t(kBlendNormalBlock) : int16_t(kBlendNormal);
  return RunPaintOperation(instance, event, &stroke);
}

int32_t RunNeonOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  SyncOptionsFromOptionBar(instance);
  const AirbrushOptions options = InstanceOptions(instance);
  NeonStroke stroke;
  static_cast<BrushStroke&>(stroke) = StrokeFromOptions(options, false);
  stroke.glow = options.amount;
  return RunPaintOperation(instance, event, &stroke);
}

// A retouching stroke from the options the option bar leaves, and the bar's mode.
RetouchStroke RetouchStrokeFrom(PaintToolInstance& instance, AirbrushOptions& options, int16_t& bar) {
  SyncOptionsFromOptionBar(instance);
  options = InstanceOptions(instance);
  bar = OptionBarMode(options);
  RetouchStroke stroke;
  static_cast<BrushStroke&>(stroke) = StrokeFromOptions(options, options.fadeAmount != 0 || options.fadeSize != 0);
  return stroke;
}

// The Blur and the Sharpen: the mode menu's position as a blend mode,
// Normal when the option bar shows none.
int32_t RunKernelOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  AirbrushOptions options;
  int16_t bar = 0;
  RetouchStroke stroke = RetouchStrokeFrom(instance, options, bar);
  stroke.mode =
      bar == kNoModeCommand ? int16_t(kBlendNormal) : KernelModeOfPosition(options.modeCommand, event.imageMode);
  return RunPaintOperation(instance, event, &stroke);
}

// The Burn, the Dodge and the Sponge: the option bar's range or mode, the
// first item when it shows none (an unset bar burns the shadows and
// saturates).
int32_t RunRangeOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  AirbrushOptions options;
  int16_t bar = 0;
  RetouchStroke stroke = RetouchStrokeFrom(instance, options, bar);
  const int16_t last = KindOf(instance).piplId == 16160 ? 2 : 3;
  stroke.mode = bar >= 1 && bar <= last ? bar : int16_t(1);
  return RunPaintOperation(instance, event, &stroke);
}

// The Smudge: Normal alone smears; the finger starts with the foreground
// colour when "Finger Painting" is on.
int32_t RunSmudgeOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  AirbrushOptions options;
  int16_t bar = 0;
  const RetouchStroke retouch = RetouchStrokeFrom(instance, options, bar);
  SmudgeStroke stroke;
  static_cast<RetouchStroke&>(stroke) = retouch;
  stroke.mode =
      bar == kNoModeCommand ? int16_t(kBlendNormal) : KernelModeOfPosition(options.modeCommand, event.imageMode);
  stroke.fingerPainting = options.reserved != 0 ? 1 : 0;
  return RunPaintOperation(instance, event, &stroke);
}

// The Rubber Stamp: an Alt-click sets the clone source and paints nothing;
// a clone stroke needs a source in its own image; the aligned style keeps
// the offset of the first stroke after the click.
int32_t RunStampOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  AirbrushOptions options;
  int16_t bar = 0;
  const RetouchStroke retouch = RetouchStrokeFrom(instance, options, bar);
  CloneSource& source = StampCloneSource();
  const int16_t v = int16_t(event.v >> 16), h = int16_t(event.h >> 16);
  if ((event.keys & kPaintKeyAlt) != 0) {
    const ImageRecord* image = Host().GetImageRecord(event.image);
    source = {v, h, true, 0, 0, event.image, image != nullptr ? image->rows : 0, image != nullptr ? image->columns : 0};
    return 1;
  }
  StampStroke stroke;
  static_cast<RetouchStroke&>(stroke) = retouch;
  stroke.style = int16_t(std::clamp<int32_t>(options.style, kStampAligned, kStampImpressionist));
  const CloneSource* live = LiveCloneSource();
  if ((live == nullptr || live->image != event.image) && stroke.style != kStampImpressionist) {
    ToolString action;
    action.FromResource(KindOf(instance).action);
    Host().ShowErrorAlert(-1, action.Text(),
                          "a clone start location has not been defined (Alt-click to define a clone start location)");
    return 1;
  }
  if (live != nullptr && stroke.style == kStampAligned) {
    if (source.fresh) {
      source.alignedV = int16_t(source.v - v);
      source.alignedH = int16_t(source.h - h);
      source.fresh = false;
    }
    stroke.offsetV = source.alignedV;
    stroke.offsetH = source.alignedH;
  } else if (live != nullptr) {
    stroke.offsetV = int16_t(source.v - v);
    stroke.offsetH = int16_t(source.h - h);
  }
  stroke.mode =
      bar == kNoModeCommand ? int16_t(kBlendNormal) : ModeCommandToBlendMode(options.modeCommand, event.imageMode);
  stroke.session = event.session;
  stroke.image = event.image;
  return RunPaintOperation(instance, event, &stroke);
}

int32_t RunPencilOperation(PaintToolInstance& instance, const PaintMouseEvent& event) {
  SetCursorFromResource(kPreciseCursor);
  PencilStroke stroke;
  return RunPaintOperation(instance, event, &stroke);
}

}  // namespace

int32_t RunBrushStroke(PaintToolInstance& instance, const PaintMouseEvent& event) {
  return KindOf(instance).run(instance, event);
}

PaintToolEvents PointerToolEvents() {
  return PaintToolEvents{}
      .On<TM_TOOL_SET_CURSOR, PaintToolPointEvent>(
          [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolPointEvent& event) {
            return PaintToolSetCursor(tool, instance.moduleToolId, &event);
          })
      .On<TM_TOOL_MOUSE_DOWN, PaintToolPointEvent>(
          [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolPointEvent& event) {
            return PaintToolTrackMouse(tool, instance.moduleToolId, &event, 0);
          })
      .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
          [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
            return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
          })
      // The modifier word alone, or none.
      .On<TM_TOOL_REFRESH_CURSOR, const uint16_t>(
          [](PaletteTool* tool, PaintToolInstance& instance, const uint16_t* modifiers) {
            return PaintToolRefreshCursor(tool, instance.moduleToolId, modifiers);
          });
}

bool IsBrushTool(int32_t piplId) {
  for (const BrushToolKind& kind : kBrushTools) {
    if (kind.piplId == piplId) return true;
  }
  return false;
}

namespace {

// The retouching tools but the Smudge keep their pointer events from the
// 'DROP' tool; the Dodge passes its keys on.
bool PassesPointerOn(const BrushToolKind& kind) {
  return kind.retouch == Retouch::kNone || kind.retouch == Retouch::kSmudge;
}
bool PassesKeysOn(const BrushToolKind& kind) { return PassesPointerOn(kind) || kind.piplId == 16050; }

int32_t BrushKeyDown(PaletteTool* tool, PaintToolInstance& instance, const PaintToolKeyEvent& event) {
  if (PassesKeysOn(KindOf(instance))) {
    if (const int32_t handled = PaintToolHandleDrop(tool, instance.moduleToolId, &event); handled != 0) return handled;
  }
  if (KindOf(instance).amountLabel == 0) return 0;
  return AmountFromDigitKey(instance, event);
}

int32_t BrushSetPaintCursor(PaletteTool*, PaintToolInstance& instance) {
  const int16_t mode = GetPaintToolMode();
  if (mode == kPointerStandard) {
    SetCursorFromResource(KindOf(instance).cursor);
  } else if (mode != kPointerBrushSize) {
    SetCursorFromResource(kPreciseCursor);
  }
  Host().SetStatusText("", 3, 1);
  return 1;
}

// The image mode, when the event gives one.
// These two events carry an optional record: none leaves the tool's last mode.
using ModeRecord = const PaintImageModeRecord;
int16_t ImageModeOf(ModeRecord* record) { return record != nullptr ? record->imageMode : int16_t(0); }

const PaintToolEvents kBrushToolEvents =
    PointerToolEvents()
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) {
          return KindOf(instance).amountLabel != 0 ? RunAirbrushOptions(instance) : 0;
        })
        .On<TM_TOOL_KEY_DOWN, PaintToolKeyEvent>(&BrushKeyDown)
        .On<TM_TOOL_GET_NAME>([](PaletteTool*, PaintToolInstance& instance, ToolNameRecord& record) {
          return AnswerName(KindOf(instance), record);
        })
        .On<TM_PAINT_STROKE>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return RunBrushStroke(instance, event);
        })
        // The Stamp reads the event's modifiers; the others need no record.
        .On<TM_PAINT_SET_CURSOR>([](PaletteTool* tool, PaintToolInstance& instance, const PaintCursorEvent* event) {
          if (KindOf(instance).retouch == Retouch::kStamp && event != nullptr) return StampSetCursor(*event);
          return BrushSetPaintCursor(tool, instance);
        })
        // The host is about to use the Stamp's palette record: a tool of the
        // paint toolbox gets the registration's palette data back.
        .On<TM_TOOL_PREPARE>([](PaletteTool* tool, PaintToolInstance& instance) {
          if (KindOf(instance).retouch != Retouch::kStamp || Host().QueryToolKind(tool, FourCC("pntg")) == 0) return 0;
          GiveRegisteredPaletteData(instance, instance.spec->paletteFlag2, instance.spec->toolMenuId);
          return 1;
        })
        .On<TM_PAINT_KEY_EVENT_1>([](PaletteTool*, PaintToolInstance& instance, const PaintKeyEvent& event) {
          return KindOf(instance).retouch == Retouch::kStamp ? StampKeyDown(event) : 0;
        })
        .On<TM_PAINT_KEY_EVENT_2>([](PaletteTool*, PaintToolInstance& instance, const PaintKeyEvent& event) {
          return KindOf(instance).retouch == Retouch::kStamp ? StampKeyUp(event) : 0;
        })
        .On<TM_PAINT_IMAGE_MODE_CHANGED, ModeRecord>([](PaletteTool*, PaintToolInstance& instance, ModeRecord* mode) {
          const BrushToolKind& kind = KindOf(instance);
          if (kind.retouch == Retouch::kKernel || kind.retouch == Retouch::kSmudge) {
            SyncOptionsFromOptionBar(instance);
            if (mode != nullptr)
              BuildKernelModePopup(instance.modesMenu, InstanceOptions(instance).modeCommand, ImageModeOf(mode),
                                   KernelMenuOf(kind));
            return 1;
          }
          if (!kind.modes) return 0;
          SyncOptionsFromOptionBar(instance);
          if (mode != nullptr)
            BuildModePopup(instance.modesMenu, InstanceOptions(instance).modeCommand, ImageModeOf(mode));
          return 1;
        })
        .On<TM_PAINT_TOOL_ACTIVATED, ModeRecord>([](PaletteTool*, PaintToolInstance& instance, ModeRecord* mode) {
          ShowOnOptionBar(instance, ImageModeOf(mode));
          return 1;
        })
        .On<TM_PAINT_TOOL_DEACTIVATED>([](PaletteTool*, PaintToolInstance& instance) {
          if (KindOf(instance).amountLabel == 0) return 1;
          SyncOptionsFromOptionBar(instance);
          ClearOptionBar();
          return 1;
        })
        .On<TM_PAINT_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          const ToolSpec& spec = *instance.spec;
          if (spec.settingsSize != 0)
            SaveToolSettings(spec.piplId, spec.settingsVersion, instance.settings.data(), spec.settingsSize);
          return 1;
        })
        .On<TM_PAINT_GET_BRUSH_INDEX>([](PaletteTool*, PaintToolInstance& instance, ToolBrushIndexRecord& record) {
          if (KindOf(instance).amountLabel == 0) return 0;
          const AirbrushOptions options = InstanceOptions(instance);
          record.index = options.brushIndex;
          if (KindOf(instance).modeInBrushIndex) record.value = options.modeCommand;
          return 1;
        })
        .On<TM_PAINT_SET_BRUSH_INDEX>(
            [](PaletteTool*, PaintToolInstance& instance, const ToolBrushIndexRecord& record) {
              if (KindOf(instance).amountLabel == 0) return 0;
              AirbrushOptions options = InstanceOptions(instance);
              options.brushIndex = record.index;
              StoreInstanceOptions(instance, options);
              return 1;
            })
        .On<TM_PAINT_MODE_FOR_INDEX>([](PaletteTool*, PaintToolInstance& instance, ToolBlendModeRecord& record) {
          const Retouch retouch = KindOf(instance).retouch;
          if (retouch == Retouch::kKernel || retouch == Retouch::kSmudge) {
            record.shown = KernelPositionOfMode(record.mode);
            return 1;
          }
          if (retouch == Retouch::kRange) {
            // The bar's item is the range itself.
            AirbrushOptions options = InstanceOptions(instance);
            options.modeCommand = record.mode;
            StoreInstanceOptions(instance, options);
            return 1;
          }
          if (!KindOf(instance).modes) return 0;
          record.shown = BlendModeToModeCommand(record.mode);
          return 1;
        })
        .On<TM_PAINT_POINTER_AT>([](PaletteTool*, PaintToolInstance& instance, const FixedPoint& point) {
          if (KindOf(instance).piplId != kPaintbrushPiplId) return 0;
          UpdatePaintbrushPreview(&point);
          return 1;
        })
        // The Pencil sets single pixels: it paints with no brush.
        .On<TM_PAINT_USES_BRUSH>([](PaletteTool*, PaintToolInstance& instance, PaintUsesBrushRecord& record) {
          if (KindOf(instance).run == &RunPencilOperation) return 0;
          record.usesBrush = 1;
          return 1;
        })
        .On<TM_PAINT_GET_FILTER>([](PaletteTool*, PaintToolInstance& instance, PaintFilterRecord& record) {
          record.hasFilter = 1;
          record.filter = instance.plugIn;
          return 1;
        });

}  // namespace

int32_t BrushToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  const bool pointer = code == TM_TOOL_SET_CURSOR || code == TM_TOOL_MOUSE_DOWN || code == TM_TOOL_REFRESH_CURSOR;
  if (pointer && !PassesPointerOn(KindOf(instance))) return 0;
  return kBrushToolEvents.Dispatch(code, data, 0, tool, instance);
}

}  // namespace lm::brushwork
