#include "selection_building.h"

#include "brush_options.h"
#include "paint_module_record.h"
#include "platform/cursors.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr uint16_t kKeyCodeShift = 2336;
constexpr uint16_t kKeyCodeControl = 2337;
constexpr uint32_t kWorkBlockSize = 65536;

int16_t ModeOf(bool add, bool subtract) {
  if (add && subtract) return kSelectionIntersect;
  if (add) return kSelectionAdd;
  if (subtract) return kSelectionSubtract;
  return kSelectionReplace;
}

void ShowMode(int16_t mode, const ModeFeedback& feedback) {
  const int index = mode >= 1 && mode <= 4 ? mode - 1 : 0;
  Host().SetStatusText(index == 0 ? "" : feedback.texts[index], 3, 1);
  if (platform::HCURSOR cursor =
          platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(feedback.cursors[index])));
      cursor != nullptr) {
    platform::SetCursor(cursor);
  }
}

}  // namespace

int16_t ModeFromPress(uint16_t keys, int32_t hasSelection, uint16_t addBit) {
  if (hasSelection == 0) return kSelectionReplace;
  return ModeOf((keys & addBit) != 0, (keys & kPressSubtractKey) != 0);
}

int16_t ModeFromModifiers(uint16_t modifiers, int32_t hasSelection) {
  if (hasSelection == 0) return kSelectionReplace;
  return ModeOf((modifiers & kPaintKeyShift) != 0, (modifiers & kPaintKeyControl) != 0);
}

int32_t AnswerSelectionCursor(const PaintCursorEvent& event, const ModeFeedback& feedback) {
  const int16_t mode = ModeFromModifiers(event.modifiers, event.hasSelection);
  if (mode == kSelectionReplace && event.inSelection != 0) return 0;
  ShowMode(mode, feedback);
  return 1;
}

int32_t AnswerSelectionKey(const PaintKeyEvent& event, const ModeFeedback& feedback) {
  if (event.keyCode != kKeyCodeShift && event.keyCode != kKeyCodeControl) return 0;
  if (event.hasSelection == 0) return 1;
  const int16_t mode = ModeFromModifiers(event.modifiers, event.hasSelection);
  if (mode == kSelectionReplace && event.inSelection != 0) return 0;
  ShowMode(mode, feedback);
  return 1;
}

void ClearBrushControls() {
  SetBrushOptionLong(nullptr);
  SetBrushOption(0);
  SelectBrushByIndex(0);
  SetBrushSelection(nullptr);
  SetBrushAmount(0);
}

int32_t BuildMaskSelection(const SelectionTarget& target, int16_t mode, const Rect32& bounds,
                           const MaskRenderer& render, const char* progressText, PaintUndoItem** item) {
  *item = nullptr;
  PaintUtilsSuite& utils = *target.utils;
  PESessionSuite& session = *target.session;
  if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) {
    if (mode == kSelectionAdd || mode == kSelectionSubtract) return kResultCancelled;
    return session.SelectNone(target.image, item);
  }
  const ImageRecord& record = *Host().GetImageRecord(target.image);
  PaintUndoItem* undo = nullptr;
  if (const int32_t status = utils.NewUndoItem(utils.selectionUndoProc, kSelectionUndoItemSize, &undo); status != 0)
    return status;
  ChannelService& channels = *Services().channel;
  Channel* mask = nullptr;
  int32_t status = channels.NewChannel(record.rows, record.columns, 8, &mask);
  if (status != 0) {
    utils.DisposeUndoItem(undo);
    return status;
  }
  MemBlock work = nullptr;
  status = Host().NewMemBlock(&work, kWorkBlockSize);
  if (status == 0) status = channels.FillChannel(mask, 0);
  if (status == 0) status = render(mask);
  if (status == 0) {
    SelectionCombineRecord combine{};
    combine.operation = int16_t(mode == kSelectionReplace ? 1 : mode == kSelectionAdd ? 3 : 2);
    combine.level = 255;
    combine.reserved12 = 1;
    combine.invert = mode == kSelectionSubtract ? 1 : 0;
    combine.source = mask;
    combine.reserved24[1] = 1;
    combine.selection = record.selectionMask;
    combine.result = mask;
    combine.oldSelection = record.selectionMask;
    combine.work = static_cast<uint8_t*>(work);
    session.BeginProgress(target.image, progressText);
    const int32_t tiles = channels.GetTileCount(mask);
    for (int32_t t = 1; t <= tiles && status == 0; ++t) {
      status = utils.CombineSelectionTile(&combine, t);
      if (status == 0) status = session.TestAbort(target.image);
    }
    session.EndProgress(target.image);
  }
  if (work != nullptr) Host().FreeMemBlock(work);
  if (status == 0) {
    const Rect16 changed = ToRect16(bounds);
    const bool areaOnly = mode == kSelectionAdd || mode == kSelectionSubtract;
    status = session.SetSelectionMask(target.image, undo, mask, areaOnly ? &changed : nullptr, 1,
                                      mode == kSelectionReplace ? 0 : 1);
    if (status == 0) {
      *item = undo;
      return 0;
    }
  }
  channels.DisposeChannel(mask);
  utils.DisposeUndoItem(undo);
  return status;
}

namespace {

// Steps 3 and 5 to 9 of a press: the edges come down before a replacing
// selection and go back when the change fails; the undo list takes the item
// or goes.
int32_t RunChange(const SelectionTarget& target, int16_t mode, int32_t hasSelection, PaintUndoList* list,
                  const PressTexts& texts, const std::function<int32_t(PaintUndoItem** item)>& build,
                  const std::function<int32_t()>& track, const std::function<int32_t()>& record) {
  ImageRecord& image = *Host().GetImageRecord(target.image);
  uint8_t keptEdges = 0;
  if (mode == kSelectionReplace && hasSelection != 0) {
    keptEdges = image.edgesShown;
    if (keptEdges != 0) {
      image.edgesShown = 0;
      target.session->HideSelectionEdges(target.image);
      target.session->UpdateSelectionDisplay(target.image);
    }
  }
  int32_t status = track ? track() : 0;
  PaintUndoItem* item = nullptr;
  if (status == 0) {
    Services().undo->SetUndoText(texts.undo, texts.redo);
    status = build(&item);
    if (status == 0 && record && Services().action->IsRecording() != 0) status = record();
    target.session->RefreshView(target.image);
  }
  if (status == 0 && item != nullptr) status = target.utils->AddUndoItem(list, item);
  if (status == 0) return 0;
  // Nothing of the change stays: the selection as it was, its edges and
  // the undo history.
  if (item != nullptr) {
    // The new selection is in place: its own item puts the old one back.
    target.utils->selectionUndoProc(item, nullptr, kPaintUndoUndo);
    target.utils->DisposeUndoItem(item);
  }
  image.edgesShown = keptEdges;
  if (mode == kSelectionReplace && hasSelection != 0 && keptEdges != 0) image.selectionChanged = 1;
  target.utils->DisposeUndoList(list);
  return status;
}

}  // namespace

int32_t RunSelectionPress(const SelectionTarget& target, int16_t mode, int32_t hasSelection, int32_t inSelection,
                          const PressTexts& texts, const PressSteps& steps) {
  if (mode == kSelectionReplace && inSelection != 0) return 0;
  PaintUndoList* list = nullptr;
  int32_t status = target.utils->NewUndoList(&list);
  if (status == 0) status = RunChange(target, mode, hasSelection, list, texts, steps.build, steps.track, steps.record);
  if (status != 0) target.session->ReportError(target.image, int16_t(status), texts.action);
  return 1;
}

int32_t ReplaySelectionChange(ImageDoc* image, int16_t mode, const PressTexts& texts,
                              const std::function<int32_t(const SelectionTarget& target, PaintUndoItem** item)>& run) {
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!utils) return utils.status() != 0 ? utils.status() : -1;
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session) return session.status() != 0 ? session.status() : -1;
  const SelectionTarget target{image, utils.get(), session.get()};
  PaintUndoList* list = nullptr;
  if (const int32_t status = utils->NewUndoList(&list); status != 0) return status;
  const int32_t hasSelection = session->IsSelectionAvailable(image);
  return RunChange(
      target, mode, hasSelection, list, texts, [&](PaintUndoItem** item) { return run(target, item); }, nullptr,
      nullptr);
}

ActionWriter* NewStepWriter(int32_t* status) {
  ActionService& actions = *Services().action;
  ActionWriter* writer = actions.NewWriter();
  *status = writer == nullptr ? kDescriptorNoMemory : actions.PutInteger(writer, kStepHeadKey, kStepHeadValue);
  return writer;
}

int32_t RecordStep(int32_t status, ActionWriter* writer, uint32_t action) {
  ActionService& actions = *Services().action;
  ActionDescriptor* descriptor = nullptr;
  status = actions.CloseWriter(status, writer, &descriptor);
  return status == 0 ? actions.RecordAction(kPaintCode, action, descriptor, 3) : status;
}

ActionReader* OpenStepReader(ActionDescriptor* descriptor, int32_t* status) {
  ActionService& actions = *Services().action;
  *status = kDescriptorError;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  if (reader == nullptr) return nullptr;
  uint32_t key = 0, type = 0;
  int32_t version = 0;
  if (actions.GetNextKey(reader, &key, &type) != 0 && key == kStepHeadKey && type == kTypeInteger)
    *status = actions.ReadInteger(reader, &version);
  return reader;
}

uint32_t ModeToEnum(int16_t mode) {
  return mode >= kSelectionReplace && mode <= kSelectionIntersect ? kModeEnumReplace + uint32_t(mode - 1)
                                                                  : kModeEnumReplace;
}

int16_t ModeFromEnum(uint32_t value) {
  return value >= kModeEnumReplace && value <= kModeEnumReplace + 3 ? int16_t(value - kModeEnumReplace + 1) : 0;
}

}  // namespace lm::brushwork
