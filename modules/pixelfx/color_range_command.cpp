// The Color Range command: the run that arranges the image's channels,
// builds the mask over the edited image by the chosen rule, and makes it
// the image's selection as one undoable edit.
#include <algorithm>
#include <string>

#include "color_range_dialog.h"
#include "color_range_settings.h"
#include "color_range_state.h"
#include "filter_settings.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

namespace {

constexpr int32_t kColorRangeOperationText = 18038;
constexpr int32_t kColorRangeSuiteErrorText = 18039;
constexpr int32_t kColorRangeChannelText = 18121;

const char* ColorRangeRuleName(int32_t select) {
  static const char* const kNames[] = {"Sampled Colors", "Reds",       "Yellows",  "Greens",  "Cyans",       "Blues",
                                       "Magentas",       "Highlights", "Midtones", "Shadows", "Out of Gamut"};
  return select >= 1 && select <= 11 ? kNames[select - 1] : "this rule";
}

// The channels' flags as the run found them, put back at its end.
struct ColorRangeChannelFlags {
  uint8_t saved[kColorRangeMaxChannels] = {};
  uint8_t shown[kColorRangeMaxChannels] = {};
  uint8_t target[kColorRangeMaxChannels] = {};
  bool changed = false;
};

bool IsEditingComposite(const ImageRecord& record) {
  for (int32_t i = 0; i < record.colorChannels; ++i) {
    if (record.channels[i].target == 0) return false;
  }
  return true;
}

// Reads only what is to be worked on: all colour channels when the
// composite is edited, else the first targeted channel alone.
ColorRangeChannelFlags ArrangeColorRangeChannels(ImageRecord& record, int32_t count) {
  ColorRangeChannelFlags flags;
  count = std::min(count, kColorRangeMaxChannels);
  const bool composite = IsEditingComposite(record);
  bool kept = false;
  for (int32_t i = composite ? record.colorChannels : 0; i < count; ++i) {
    ImageChannelState& c = record.channels[i];
    flags.saved[i] = 1;
    flags.shown[i] = c.shown;
    flags.target[i] = c.target;
    if (!composite && !kept && c.target != 0) {
      kept = true;
      flags.changed = flags.changed || c.shown != 1;
      c.shown = 1;
      continue;
    }
    flags.changed = flags.changed || c.shown != 0;
    c.shown = 0;
    c.target = 0;
  }
  return flags;
}

void RestoreColorRangeChannels(ImageRecord& record, int32_t count, const ColorRangeChannelFlags& flags) {
  for (int32_t i = 0; i < std::min(count, kColorRangeMaxChannels); ++i) {
    if (flags.saved[i] == 0) continue;
    record.channels[i].shown = flags.shown[i];
    record.channels[i].target = flags.target[i];
  }
}

// The settings of the run: those stored for the image's mode, else the
// defaults; a given record overrides the rule, fuzziness and preview, and
// given ranges the empty ones the run starts from.
void TakeColorRangeSettings(ColorRangeState& state, const ColorRangeSettings* given, const ColorRanges* sampled,
                            int16_t mode) {
  StoredColorRangeSettings stored{};
  const bool found =
      LoadFilterSettings(kColorRangeSettingsId, kColorRangeSettingsVersion, &stored, int32_t(sizeof stored)) != 0 &&
      stored.imageMode == mode;
  state.imageMode = mode;
  if (found) {
    const int16_t entry = stored.previewEntry;
    state.previewMode = entry >= 2 && entry <= 5 ? int16_t(entry - 1) : 0;
    state.fuzziness = stored.fuzziness;
    state.showImage = stored.showImage;
    state.selectMode = stored.selectMode == kSelectOutOfGamut ? int16_t(kSelectSampled) : stored.selectMode;
    state.samplingOff = stored.selectMode == kSelectOutOfGamut ? 0 : stored.samplingOff;
  } else {
    state.previewMode = 1;
    state.fuzziness = 40;
    state.showImage = 1;
    state.selectMode = kSelectSampled;
    state.samplingOff = 0;
  }
  if (given != nullptr) {
    state.fuzziness = given->fuzziness;
    state.selectMode = int16_t(std::clamp<int32_t>(given->selectMode, 0, 255));
    state.previewMode = int16_t(std::clamp<int32_t>(given->preview, 0, 4));
    state.showImage = given->view == 0 ? 1 : 0;
    state.samplingOff = state.selectMode != kSelectSampled ? 1 : 0;
    if (given->tablesValid != 0) {
      std::copy(std::begin(given->falloff), std::end(given->falloff), state.falloff);
      std::copy(std::begin(given->grayTable), std::end(given->grayTable), state.grayTable);
    }
  }
  if (sampled != nullptr) std::copy(std::begin(*sampled), std::end(*sampled), state.ranges);
  // A stored or replayed fuzziness beyond the dialog's range is held to it.
  state.fuzziness = int16_t(std::clamp<int32_t>(state.fuzziness, 0, kMaxFuzziness));
}

struct ColorRangeRun {
  ColorRangeState state;
  PaintUndoList* edit = nullptr;
  PaintUndoItem* editRecord = nullptr;
  MemBlock tileBlock = nullptr;
  MemBlock previewBlock = nullptr;
};

int32_t PrepareColorRangeRun(ColorRangeRun& run, const ImageRecord& record) {
  ColorRangeState& state = run.state;
  ImageDoc& image = *state.image;
  state.palette = image.colorTable;
  state.bounds = record.selectionMask == nullptr ? Rect16{0, 0, int16_t(image.height), int16_t(image.width)}
                                                 : record.selectionBounds;
  state.tileCount = CountTiles(image.height, image.width);
  state.channelCount = std::min<int32_t>(state.peSession->GetChannelCount(state.image), kColorRangeMaxChannels);
  state.shownCount = 0;
  for (int32_t i = 0; i < state.channelCount; ++i) {
    state.savedShown[i] = record.channels[i].shown;
    state.savedTarget[i] = record.channels[i].target;
    if (record.channels[i].shown != 0) ++state.shownCount;
  }
  // The rules read every colour channel of the mode, interleaved: one
  // channel edited alone (or a colour channel hidden) has no rule here.
  if (state.shownCount != PreviewColourStep(state.imageMode)) return kFilterNotAvailable;
  state.geometry = ComputePreviewGeometry(state.bounds, kColorRangePreviewRows, kColorRangePreviewColumns);
  const uint32_t previewBytes =
      uint32_t(state.geometry.previewRows) * uint32_t(state.geometry.previewCols) * PreviewPixelBytes(state.imageMode);
  if (int32_t status = Host().NewMemBlock(&run.tileBlock, uint32_t(std::max<int16_t>(state.shownCount, 1)) * 16384);
      status != 0)
    return status;
  state.tileBuffer = static_cast<uint8_t*>(run.tileBlock);
  if (int32_t status = Host().NewMemBlock(&run.previewBlock, std::max<uint32_t>(previewBytes, 1)); status != 0)
    return status;
  state.previewBuffer = static_cast<uint8_t*>(run.previewBlock);
  if (int32_t status = Services().channel->NewChannel(image.height, image.width, 8, &state.maskChannel); status != 0)
    return status;
  return BuildPreviewBuffer(state);
}

// The full mask, tile by tile behind a progress display; the user may stop.
int32_t FinishColorRangePass(ColorRangeState& state) {
  if (state.currentTile == 0) return 0;
  PESessionSuite& session = *state.peSession;
  session.BeginProgress(state.image, "Color Range");
  const int32_t start = state.currentTile;
  int32_t status = 0;
  while (status == 0 && state.currentTile != 0) {
    status = ProcessMaskTile(state);
    if (status == 0 && state.currentTile - start > 0) {
      session.UpdateProgress(state.image, state.currentTile - start, state.tileCount - start);
      status = session.TestAbort(state.image);
    }
  }
  session.EndProgress(state.image);
  return status;
}

// The mask channel listed with the image's channels for the run, targeted
// and hidden, so that the document can show it as the preview modes ask.
void ListColorRangeMask(ColorRangeState& state, ImageRecord& record) {
  ImageDoc& image = *state.image;
  if (image.channelCount >= kMaxImageChannels) return;
  state.maskIndex = image.channelCount;
  ChannelEntry& entry = image.channels[state.maskIndex];
  entry = ChannelEntry{};
  entry.channel = state.maskChannel;
  CopyFixedText(entry.name, sizeof entry.name, ToolString().FromResource(kColorRangeChannelText).Text());
  record.channels[state.maskIndex] = ImageChannelState{1, 0, {}, 0};
  ++image.channelCount;
  state.peSession->ChannelListChanged(state.image);
}

void UnlistColorRangeMask(ColorRangeState& state, ImageRecord& record) {
  if (state.maskIndex < 0) return;
  state.image->channels[state.maskIndex] = ChannelEntry{};
  record.channels[state.maskIndex] = ImageChannelState{};
  --state.image->channelCount;
  state.maskIndex = -1;
}

// What the next run starts from, kept for the image's mode.
void StoreColorRangeSettings(const ColorRangeState& state) {
  const StoredColorRangeSettings stored{int16_t(state.previewMode == 0 ? 0 : state.previewMode + 1),
                                        state.fuzziness,
                                        state.showImage,
                                        state.selectMode,
                                        state.imageMode,
                                        0,
                                        state.samplingOff};
  SaveFilterSettings(kColorRangeSettingsId, kColorRangeSettingsVersion, &stored, int32_t(sizeof stored));
}

void FinalColorRangeSettings(const ColorRangeState& state, ColorRangeSettings& out) {
  out.preview = state.previewMode;
  out.fuzziness = state.fuzziness;
  out.view = state.showImage == 0 ? 1 : 0;
  out.selectMode = state.selectMode;
  std::copy(std::begin(state.grayTable), std::end(state.grayTable), out.grayTable);
  std::copy(std::begin(state.falloff), std::end(state.falloff), out.falloff);
  out.tablesValid = 1;
}

int32_t ExecuteColorRange(PESessionSuite& session, bool noDialog, ColorRangeSettings* given, ColorRanges* sampled) {
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!utils) return utils.status() != 0 ? utils.status() : -1;
  ColorRangeRun run;
  ColorRangeState& state = run.state;
  state.image = Host().IsPaintEditMode();
  state.peSession = &session;
  state.paintUtils = utils.get();
  ImageRecord& record = *Host().GetImageRecord(state.image);
  TakeColorRangeSettings(state, given, sampled, record.mode);
  // A rule the image's mode has none for would select nothing and so
  // replace the user's selection with an empty one: it is refused instead.
  if (!HasColorRangeRule(state.imageMode, state.selectMode)) {
    const std::string reason = std::string("the ") + ColorRangeRuleName(state.selectMode) +
                               " rule is not available for " + (state.imageMode == kRangeModeLab ? "Lab" : "these") +
                               " images";
    Host().ShowErrorAlert(int16_t(kFilterNotAvailable), ToolString().FromResource(kColorRangeOperationText),
                          reason.c_str());
    return kFilterNotAvailable;
  }
  int32_t status = utils->BeginEdit(&run.edit);
  if (status == 0) status = utils->NewEditRecord(utils->selectionUndoProc, kSelectionUndoItemSize, &run.editRecord);
  if (status == 0) status = PrepareColorRangeRun(run, record);
  for (int32_t i = 0; status == 0 && i < state.channelCount; ++i) record.channels[i].target = 0;
  if (status == 0) ListColorRangeMask(state, record);
  if (status == 0) ComputePreviewMask(state);
  ColorRangeSettings final = given != nullptr ? *given : ColorRangeSettings{};
  if (status == 0 && !noDialog) {
    status = RunColorRangeDialog(state);
    if (status == 0) {
      StoreColorRangeSettings(state);
      FinalColorRangeSettings(state, final);
      if (given != nullptr) *given = final;
      if (sampled != nullptr) std::copy(std::begin(state.ranges), std::end(state.ranges), *sampled);
    }
  } else if (status == 0) {
    RestartMaskPass(state);
    ProcessMaskTile(state);
  }
  if (status == 0) status = FinishColorRangePass(state);
  UnlistColorRangeMask(state, record);
  for (int32_t i = 0; i < state.channelCount; ++i) {
    record.channels[i].target = uint8_t(state.savedTarget[i]);
    record.channels[i].shown = uint8_t(state.savedShown[i]);
  }
  session.ChannelListChanged(state.image);
  if (status == 0) {
    status = session.SetSelectionFromChannel(state.image, run.editRecord, state.maskChannel, nullptr, 0, 0);
    // From here the selection owns the mask channel.
    if (status == 0) state.maskChannel = nullptr;
    if (status == 0) status = utils->CommitEdit(run.edit, run.editRecord);
    if (status == 0 && state.previewMode != 0) {
      const Rect16 all{0, 0, int16_t(state.image->height), int16_t(state.image->width)};
      session.InvalidateImageRect(state.image, &all);
    }
  }
  if (status != 0 && state.maskChannel != nullptr) Services().channel->DisposeChannel(state.maskChannel);
  if (run.previewBlock != nullptr) Host().FreeMemBlock(run.previewBlock);
  if (run.tileBlock != nullptr) Host().FreeMemBlock(run.tileBlock);
  if (status != 0) {
    if (run.editRecord != nullptr) utils->DisposeEditRecord(run.editRecord);
    if (run.edit != nullptr) utils->CancelEdit(run.edit);
  }
  if (status == 0 && Services().action->IsRecording() != 0) {
    FinalColorRangeSettings(state, final);
    PerformColorRangeAction(final, kActionContextRecordOnly, &state.ranges);
  }
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kColorRangeOperationText), "");
  return status;
}

}  // namespace

int32_t RunColorRange(bool noDialog, ColorRangeSettings* settings, ColorRanges* sampled) {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session) {
    Host().ShowErrorAlert(int16_t(session.status() != 0 ? session.status() : -1),
                          ToolString().FromResource(kColorRangeOperationText),
                          ToolString().FromResource(kColorRangeSuiteErrorText));
    return session.status() != 0 ? session.status() : -1;
  }
  ImageDoc* image = Host().IsPaintEditMode();
  if (image == nullptr) return 0;
  ImageRecord& record = *Host().GetImageRecord(image);
  const int32_t count = session->GetChannelCount(image);
  const ColorRangeChannelFlags flags = ArrangeColorRangeChannels(record, count);
  if (flags.changed) session->ChannelDisplayChanged(image);
  const int32_t status = ExecuteColorRange(*session, noDialog, settings, sampled);
  RestoreColorRangeChannels(record, session->GetChannelCount(image), flags);
  if (flags.changed) session->ChannelDisplayChanged(image);
  return status;
}

}  // namespace lm::pixelfx
