#include "selection_commands.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "channel_mask.h"
#include "paint_module_record.h"
#include "region_grow.h"
#include "sdk/messages.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "selection_building.h"
#include "selection_modify.h"
#include "session_commands.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"
#include "tool_records.h"
#include "wand_tool.h"

namespace lm::brushwork {
namespace {

constexpr uint32_t kRadiusKey = 26810;
constexpr int32_t kRadiusItem = 10;
constexpr int32_t kModifySubmenu = 8100;
constexpr uint8_t kSeedThreshold = 128;

struct ModifyCommand {
  int32_t command;
  int16_t mode;
  uint32_t action;
  int16_t dialog;
  const char* title;
  int16_t menuMaximum;
  const char* phrase;
  const char* undo;
  const char* redo;
};
constexpr ModifyCommand kModifyCommands[] = {
    {111, kModifyBorder, kBorderAction, 8200, "Select Border", 64, "select border", "Undo Select Border",
     "Redo Select Border"},
    {112, kModifySmooth, kSmoothAction, 8201, "Smooth Selection", 16, "smooth selection", "Undo Smooth Selection",
     "Redo Smooth Selection"},
    {113, kModifyExpand, kExpandAction, 8202, "Expand Selection", 16, "expand selection", "Undo Expand Selection",
     "Redo Expand Selection"},
    {114, kModifyContract, kContractAction, 8203, "Contract Selection", 16, "contract selection",
     "Undo Contract Selection", "Redo Contract Selection"},
};
const ModifyCommand* ModifyOfCommand(int32_t command) {
  for (const ModifyCommand& c : kModifyCommands) {
    if (c.command == command) return &c;
  }
  return nullptr;
}
const ModifyCommand* ModifyOfMode(int16_t mode) {
  for (const ModifyCommand& c : kModifyCommands) {
    if (c.mode == mode) return &c;
  }
  return nullptr;
}
const ModifyCommand* ModifyOfAction(uint32_t action) {
  for (const ModifyCommand& c : kModifyCommands) {
    if (c.action == action) return &c;
  }
  return nullptr;
}

struct RadiusDialogData {
  int16_t maximum;
  int16_t value;
};

int32_t RadiusDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* data = static_cast<RadiusDialogData*>(Host().GetDialogUserData(window));
  if (data == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    const EditItemSetup setup = WholeNumberField(kRadiusItem, 1, data->maximum);
    Host().InitEditItem(window, &setup);
    Host().SetDialogItemRange(window, kRadiusItem, 1.0, double(data->maximum));
    Host().SetDialogItemValue(window, kRadiusItem, data->value);
    return 1;
  }
  if ((code == TM_DIALOG_ITEM_CHANGED || code == TM_DIALOG_ITEM_HIT) && item == kRadiusItem) {
    const double value = Host().GetDialogItemValue(window, item);
    data->value = int16_t(std::clamp(value, 1.0, double(data->maximum)));
    return 1;
  }
  return 0;
}

// 0 with the radius entered, or -128 when the user cancels. The field
// starts at 1 every time.
int16_t RunRadiusDialog(const ModifyCommand& c, int16_t maximum, int16_t* radius) {
  RadiusDialogData data{maximum, 1};
  DialogRecord record = ToolOptionsDialog(c.dialog, Guarded<&RadiusDialogProc>, &data, c.title);
  if (Host().RunModalDialog(&record) != 1) return int16_t(kResultCancelled);
  *radius = data.value;
  return 0;
}

// The suites a command holds while it runs.
struct CommandSuites {
  HeldSuite<PESessionSuite> session{kPESessionSuiteName, 1};
  HeldSuite<PaintUtilsSuite> utils{kPaintUtilsSuiteName, 1};
  explicit operator bool() const { return session && utils; }
  int32_t status() const {
    return session.status() != 0 ? session.status() : utils.status() != 0 ? utils.status() : -1;
  }
};

// A floating selection is put down first, in an undo list of its own.
int32_t PutDownFloat(const CommandSuites& s, ImageDoc* image) {
  if (s.session->IsSelectionFloating(image) == 0) return 0;
  PaintUndoList* list = nullptr;
  int32_t status = s.utils->NewUndoList(&list);
  if (status != 0) return status;
  PaintUndoItem* item = nullptr;
  status = s.session->DefloatSelection(image, &item);
  if (status == 0) status = s.utils->AddUndoItem(list, item);
  if (status != 0) s.utils->DisposeUndoList(list);
  return status;
}

// A host memory block freed with its scope.
class WorkBlock {
 public:
  int32_t Allocate(size_t bytes) { return Host().NewMemBlock(&block_, uint32_t(std::max<size_t>(bytes, 1))); }
  ~WorkBlock() {
    if (block_ != nullptr) Host().FreeMemBlock(block_);
  }
  WorkBlock() = default;
  WorkBlock(const WorkBlock&) = delete;
  WorkBlock& operator=(const WorkBlock&) = delete;
  uint8_t* bytes() const { return static_cast<uint8_t*>(block_); }

 private:
  MemBlock block_ = nullptr;
};

// The new mask: the old one with the kernel's result written over the
// selection bounds grown by r; nullptr and the status on failure.
int32_t ModifiedMask(int16_t r, int16_t mode, const ImageRecord& record, Rect32* work, Channel** out) {
  *out = nullptr;
  const Rect16& s = record.selectionBounds;
  const Rect32 image{0, 0, record.rows, record.columns};
  const Rect32 grown{s.top - r, s.left - r, s.bottom + r, s.right + r};
  Rect32 w{0, 0, 0, 0};
  if (grown.left < image.right && grown.top < image.bottom)
    w = {std::max(grown.top, image.top), std::max(grown.left, image.left), std::min(grown.bottom, image.bottom),
         std::min(grown.right, image.right)};
  const int32_t wRows = std::max(0, w.bottom - w.top), wColumns = std::max(0, w.right - w.left);
  const int32_t bRows = wRows + 2 * r, bColumns = wColumns + 2 * r;
  WorkBlock buffer, result;
  int32_t status = buffer.Allocate(size_t(bRows) * size_t(bColumns));
  if (status == 0) status = result.Allocate(size_t(wRows) * size_t(wColumns));
  if (status != 0) return status;
  std::fill_n(buffer.bytes(), size_t(bRows) * size_t(bColumns), uint8_t(0));
  ChannelService& channels = *Services().channel;
  const Rect32 bounds{s.top, s.left, s.bottom, s.right};
  const int32_t bTop = w.top - r, bLeft = w.left - r;
  if (bounds.top < bounds.bottom && bounds.left < bounds.right) {
    status =
        channels.ReadChannelRect(record.selectionMask, &bounds,
                                 buffer.bytes() + int64_t(bColumns) * (s.top - bTop) + (s.left - bLeft), bColumns, 1);
  }
  if (status != 0) return status;
  if (wRows > 0 && wColumns > 0) {
    uint8_t* source = buffer.bytes() + int64_t(bColumns) * r + r;
    switch (mode) {
      case kModifyBorder: BorderMask(r, wRows, wColumns, source, result.bytes(), bColumns); break;
      case kModifySmooth: SmoothMask(r, wRows, wColumns, source, result.bytes(), bColumns); break;
      case kModifyExpand: ExpandMask(r, wRows, wColumns, source, result.bytes(), bColumns); break;
      default: ContractMask(r, wRows, wColumns, source, result.bytes(), bColumns); break;
    }
  }
  Channel* mask = nullptr;
  status = channels.NewChannel(record.rows, record.columns, 8, &mask);
  if (status != 0) return status;
  status = channels.CopyRect(record.selectionMask, &image, mask, &image);
  if (status == 0 && wRows > 0 && wColumns > 0)
    status = channels.WriteChannelRect(mask, &w, result.bytes(), wColumns, 1);
  if (status != 0) {
    channels.DisposeChannel(mask);
    return status;
  }
  *work = w;
  *out = mask;
  return 0;
}

// Writes the version item and, for the modify commands, the radius.
int32_t RecordCommand(uint32_t action, const int16_t* radius) {
  int32_t status = 0;
  ActionWriter* writer = NewStepWriter(&status);
  if (writer == nullptr) return status;
  if (status == 0 && radius != nullptr) status = Services().action->PutShort(writer, kRadiusKey, *radius);
  return RecordStep(status, writer, action);
}

// The replayed radius (when `radius` is given): the version item first,
// then only radius items, the last one counting, within 1..64.
int32_t ReadCommand(ActionDescriptor* descriptor, int16_t* radius) {
  ActionService& actions = *Services().action;
  int32_t status = 0;
  ActionReader* reader = OpenStepReader(descriptor, &status);
  if (reader == nullptr) return status;
  uint32_t key = 0, type = 0;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    if (radius == nullptr || key != kRadiusKey || type != kTypeShort) {
      status = kDescriptorError;
      break;
    }
    status = actions.ReadShort(reader, radius);
  }
  if (status == 0 && radius != nullptr && (*radius < 1 || *radius > kMaxReplayedRadius)) status = kDescriptorError;
  return actions.CloseReader(status, reader);
}

// The Wand's tolerance now: the first Wand tool's, or its default.
int16_t WandTolerance() {
  const PaintToolInstance* wand = FindToolInstance(Host().FindPaletteTool(FourCC("wand")));
  const WandSettings settings = wand != nullptr ? WandSettingsOf(wand->settings) : kDefaultWandSettings;
  return int16_t(std::min<uint16_t>(settings.tolerance, 255));
}

bool CommandsEnabled() {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session || Host().HasActiveDocument() == 0) return false;
  ImageDoc* image = GetPaintEditSession();
  if (image == nullptr || session->IsSelectionAvailable(image) == 0) return false;
  // One-bit images have no grey levels to modify.
  return Host().GetImageRecord(image)->mode != kModeBitmap;
}

void Enable(MenuHandle item, bool on) {
  if (on) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

}  // namespace

namespace {

// The frame of a command: its suites, one undo group, the undo list that
// takes its step (a floating selection put down first); on failure nothing
// of it stays.
int32_t RunCommandStep(ImageDoc* image, const std::function<int32_t(CommandSuites&, PaintUndoList*)>& body) {
  CommandSuites suites;
  if (!suites) return suites.status();
  UndoService& undo = *Services().undo;
  if (const int32_t status = undo.BeginUndoGroup(); status != 0) return status;
  PaintUndoList* list = nullptr;
  int32_t status = suites.utils->NewUndoList(&list);
  if (status == 0) status = PutDownFloat(suites, image);
  if (status == 0) status = body(suites, list);
  if (status != 0 && list != nullptr) suites.utils->DisposeUndoList(list);
  return undo.EndUndoGroup(status);
}

int16_t Modify(int16_t r, int16_t mode, bool recordStep) {
  const ModifyCommand* command = ModifyOfMode(mode);
  ImageDoc* image = GetPaintEditSession();
  if (command == nullptr || image == nullptr || r < 1 || r > kMaxReplayedRadius) return int16_t(kImageBadArgument);
  int32_t status = RunCommandStep(image, [&](CommandSuites& suites, PaintUndoList* list) {
    ImageRecord& record = *Host().GetImageRecord(image);
    if (record.selectionMask == nullptr) return kImageBadArgument;
    PaintUndoItem* item = nullptr;
    int32_t done = suites.utils->NewUndoItem(suites.utils->selectionUndoProc, kSelectionUndoItemSize, &item);
    if (done != 0) return done;
    Channel* mask = nullptr;
    Rect32 work{};
    done = ModifiedMask(r, mode, record, &work, &mask);
    if (done == 0) {
      Services().undo->SetUndoText(command->undo, command->redo);
      done = suites.session->SetSelectionMask(image, item, mask, nullptr, 1, 1);
      if (done != 0) Services().channel->DisposeChannel(mask);
    }
    // The session keeps the bounds of the mask it installed: also those of
    // the border's ramp beyond the old ones.
    if (done == 0) record.selectionChanged = 1;
    if (done == 0) done = suites.utils->AddUndoItem(list, item);
    if (done != 0) {
      // An installed mask goes back through its own item.
      if (mask != nullptr && record.selectionMask == mask)
        suites.utils->selectionUndoProc(item, nullptr, kPaintUndoUndo);
      suites.utils->DisposeUndoItem(item);
    }
    return done;
  });
  if (recordStep && status == 0 && Services().action->IsRecording() != 0) status = RecordCommand(command->action, &r);
  return int16_t(status);
}

int16_t Grow(int16_t mode, bool recordStep) {
  ImageDoc* image = GetPaintEditSession();
  if (image == nullptr) return int16_t(kImageBadArgument);
  int32_t status = RunCommandStep(image, [&](CommandSuites& suites, PaintUndoList* list) {
    RegionGrowRequest request{};
    request.target = {image, suites.utils.get(), suites.session.get()};
    request.threshold = kSeedThreshold;
    request.tolerance = WandTolerance();
    request.similar = mode == kSimilarMode;
    int32_t done = SampleSelectionRanges(request.target, request.threshold, request.ranges);
    if (done != 0) return done;
    Services().undo->SetUndoText(mode == kSimilarMode ? "Undo Similar" : "Undo Grow",
                                 mode == kSimilarMode ? "Redo Similar" : "Redo Grow");
    PaintUndoItem* item = nullptr;
    done = GrowOrSelectSimilar(request, &item);
    if (done != 0) return done;
    done = suites.utils->AddUndoItem(list, item);
    if (done != 0) {
      suites.utils->selectionUndoProc(item, nullptr, kPaintUndoUndo);
      suites.utils->DisposeUndoItem(item);
    }
    return done;
  });
  if (recordStep && status == 0 && Services().action->IsRecording() != 0)
    status = RecordCommand(mode == kSimilarMode ? kSimilarAction : kGrowAction, nullptr);
  return int16_t(status);
}

}  // namespace

int16_t ModifySelectionMask(int16_t r, int16_t mode) { return Modify(r, mode, true); }
int16_t GrowOrSimilar(int16_t mode) { return Grow(mode, true); }

void HandleSelectionMenuCommand(MenuHandle, int32_t command) {
  if (const ModifyCommand* c = ModifyOfCommand(command); c != nullptr) {
    {
      CommandSuites suites;
      if (!suites) return;
    }
    int16_t radius = 1;
    int16_t status = RunRadiusDialog(*c, c->menuMaximum, &radius);
    if (status == 0) status = ModifySelectionMask(radius, c->mode);
    if (status != 0) Host().ShowErrorAlert(status, c->phrase, nullptr);
    return;
  }
  // A failing Grow or Similar leaves the selection as it was, unannounced.
  if (command == 115) GrowOrSimilar(kGrowMode);
  if (command == 116) GrowOrSimilar(kSimilarMode);
  if (command == kSaveSelectionCommand) SaveSelectionAsChannel();
}

void UpdateSelectionMenuItem(MenuHandle item, int32_t command) {
  if (command == kSaveSelectionCommand) UpdateSaveSelectionItem(item);
  if ((command >= 111 && command <= 116) || command == kModifySubmenu) Enable(item, CommandsEnabled());
}

int32_t ReplaySelectionCommand(uint32_t actionId, ActionDescriptor* descriptor) {
  const ModifyCommand* c = ModifyOfAction(actionId);
  if (c == nullptr && actionId != kGrowAction && actionId != kSimilarAction) return -1;
  int16_t radius = 1;
  if (ReadCommand(descriptor, c != nullptr ? &radius : nullptr) != 0 || GetPaintEditSession() == nullptr)
    return RefuseReplayedStep();
  // A replay uses the Wand's tolerance of now.
  if (c != nullptr) return Modify(radius, c->mode, false);
  return Grow(actionId == kSimilarAction ? kSimilarMode : kGrowMode, false);
}

}  // namespace lm::brushwork
