#include "channel_mask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_session.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr const char* kSavePhrase = "save the selection";

// The undo item's data: where the channel is, and while it is taken out,
// its entry and its editing state.
struct ChannelUndoData {
  uint32_t unused;
  ImageDoc* image;
  int16_t index;
  ChannelEntry saved;  // saved.channel is null while the channel is in the image
  ImageChannelState savedState;
};
// The data block holds the entry with this host's pointers.
constexpr uint32_t kChannelUndoSize = sizeof(ChannelUndoData);

void TakeOut(ChannelUndoData& d, ImageDoc& doc, ImageRecord& record, ChanPalSuite& palette) {
  d.saved = doc.channels[d.index];
  d.savedState = record.channels[d.index];
  for (int16_t i = d.index; i + 1 < doc.channelCount; ++i) {
    doc.channels[i] = doc.channels[i + 1];
    record.channels[i] = record.channels[i + 1];
  }
  --doc.channelCount;
  doc.channels[doc.channelCount] = ChannelEntry{};
  palette.ChannelRemoved(palette.GetPalette(), d.index);
  // With none shown any more, all are.
  const bool anyShown = std::any_of(record.channels, record.channels + doc.channelCount,
                                    [](const ImageChannelState& s) { return s.target != 0 || s.shown != 0; });
  if (anyShown) return;
  for (int16_t i = 0; i < doc.channelCount; ++i) {
    record.channels[i].target = record.channels[i].shown = 1;
    palette.ShowChannel(palette.GetPalette(), i);
  }
}

void PutBack(ChannelUndoData& d, ImageDoc& doc, ImageRecord& record, ChanPalSuite& palette) {
  for (int16_t i = doc.channelCount; i > d.index; --i) {
    doc.channels[i] = doc.channels[i - 1];
    record.channels[i] = record.channels[i - 1];
  }
  doc.channels[d.index] = d.saved;
  record.channels[d.index] = ImageChannelState{};
  ++doc.channelCount;
  d.saved = ChannelEntry{};
  palette.ChannelAdded(palette.GetPalette(), d.index);
}

uint8_t SaveSelectionUndoProc(PaintUndoItem* item, void*, uint32_t code) {
  auto& d = *static_cast<ChannelUndoData*>(item);
  if (code == kPaintUndoFreeDone || code == kPaintUndoFreeUndone) {
    if (d.saved.channel != nullptr) Services().channel->DisposeChannel(d.saved.channel);
    d.saved.channel = nullptr;
    return 1;
  }
  if (code != kPaintUndoUndo && code != kPaintUndoRedo) return 0;
  HeldSuite<ChanPalSuite> palette(kChanPalSuiteName, 1);
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  ImageRecord* record = Host().GetImageRecord(d.image);
  if (!palette || !session || record == nullptr || record->document == nullptr) return 0;
  ImageDoc& doc = *record->document;
  if (d.saved.channel == nullptr) {
    if (d.index >= doc.channelCount) return 0;
    TakeOut(d, doc, *record, *palette);
  } else {
    if (doc.channelCount >= kMaxImageChannels || d.index > doc.channelCount) return 0;
    PutBack(d, doc, *record, *palette);
  }
  session->RefreshView(d.image);
  return 1;
}

// The selection's pixels into the channel, through a block of the host's
// memory.
int32_t CopySelection(const ImageRecord& record, Channel* channel) {
  ChannelService& channels = *Services().channel;
  const Rect32 all{0, 0, record.rows, record.columns};
  MemBlock block = nullptr;
  int32_t status = Host().NewMemBlock(&block, uint32_t(record.rows) * uint32_t(record.columns));
  if (status != 0) return status;
  auto* pixels = static_cast<uint8_t*>(block);
  status = channels.ReadChannelRect(record.selectionMask, &all, pixels, record.columns, 1);
  if (status == 0) status = channels.WriteChannelRect(channel, &all, pixels, record.columns, 1);
  Host().FreeMemBlock(block);
  return status;
}

}  // namespace

void SaveSelectionAsChannel() {
  ImageDoc* image = GetPaintEditSession();
  ImageRecord* record = image != nullptr ? Host().GetImageRecord(image) : nullptr;
  if (record == nullptr || record->document == nullptr || record->selectionMask == nullptr) return;
  ImageDoc& doc = *record->document;
  // Said, not passed over in silence: why no channel was made.
  if (doc.mode == kModeBitmap) {
    Host().ShowErrorAlert(int16_t(kImageBadArgument), kSavePhrase, "A bitmap image holds no channel masks.");
    return;
  }
  if (doc.channelCount >= kMaxSavedChannels) {
    Host().ShowErrorAlert(int16_t(kImageBadArgument), kSavePhrase, "The image holds 24 channels already.");
    return;
  }
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  HeldSuite<ChanPalSuite> palette(kChanPalSuiteName, 1);
  if (!utils || !session || !palette) return;
  PaintUndoItem* item = nullptr;
  PaintUndoList* list = nullptr;
  int32_t status = utils->NewUndoItem(&SaveSelectionUndoProc, kChannelUndoSize, &item);
  if (status == 0) status = utils->NewUndoList(&list);
  Channel* channel = nullptr;
  const int16_t index = doc.channelCount;
  if (status == 0) status = Services().imageDoc->AddChannel(&doc, &channel);
  if (status == 0) status = CopySelection(*record, channel);
  if (status == 0) {
    ChannelEntry& entry = doc.channels[index];
    entry.showsMaskedAreas = 1;
    std::snprintf(entry.name, sizeof entry.name, "#%d", index + 1);
    entry.overlayRed = 255, entry.overlayGreen = 0, entry.overlayBlue = 0, entry.overlayOpacity = 128;
    record->channels[index] = ImageChannelState{};
    auto& data = *static_cast<ChannelUndoData*>(item);
    data.image = image;
    data.index = index;
    palette->Refresh(palette->GetPalette());
    status = utils->AddUndoItem(list, item);
  }
  if (status == 0) return;
  // Nothing of it stays: the channel added last goes again.
  if (channel != nullptr) {
    Services().channel->DisposeChannel(channel);
    --doc.channelCount;
    doc.channels[doc.channelCount] = ChannelEntry{};
    --doc.nextChannelNumber;
  }
  if (item != nullptr) utils->DisposeUndoItem(item);
  if (list != nullptr) utils->DisposeUndoList(list);
  if (status != kResultCancelled) Host().ShowErrorAlert(int16_t(status), kSavePhrase, nullptr);
}

void UpdateSaveSelectionItem(MenuHandle item) {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  ImageDoc* image = session && Host().HasActiveDocument() != 0 ? GetPaintEditSession() : nullptr;
  if (image != nullptr && session->IsSelectionAvailable(image) != 0) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

}  // namespace lm::brushwork
