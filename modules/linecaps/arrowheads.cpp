#include "arrowheads.h"

#include <cstring>
#include <utility>

#include "arrowhead_record.h"
#include "edit_box.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {

bool MakeArrowheadFromObject(ObjectRef object, MemBlock& well) {
  ArrowPaletteState& state = State();
  FreeBlock(state.currentPicture);
  MemBlock picture = nullptr;
  if (Host().MakePictureOfObjects(&picture, 1, &object, 1, 1, 1, 0) != 0 || picture == nullptr) return false;
  state.currentPicture = picture;
  FreeBlock(well);
  well = NewArrowheadRecord(Host().GetBlockSize(picture));
  state.useInk = state.useSize = state.onSegments = 0;
  if (well == nullptr || !SetRecordPicture(well, picture)) {
    FreeBlock(well);
    return false;
  }
  FitArrowheadInBox();
  return true;
}

bool CopyArrowheadIfNew(MemBlock source, MemBlock& well) {
  if (source == nullptr || source == well) return false;
  FreeBlock(well);
  well = CopyBlock(source);
  return well != nullptr;
}

void MirrorArrowhead() {
  ArrowPaletteState& state = State();
  MemBlock source = SelectedRecord(state);
  MemBlock& target = OtherRecord(state);
  FreeBlock(target);
  if (source == nullptr) return;
  target = CopyBlock(source);
  if (target == nullptr) return;
  ArrowheadPicture header = LoadArrowheadPicture(target);
  MemBlock picture = CopyArrowheadPicture(target);
  FixedRect frame{};
  if (picture == nullptr || Host().GetPictureFrame(picture, &frame) != 0) {
    FreeBlock(picture);
    return;
  }
  const Fixed h = (frame.bottom - frame.top) / 2;
  header.acrossOffset = -h - h - header.acrossOffset;
  StoreArrowheadPicture(target, header);
  Host().FlipPictureVertical(picture);
  SetRecordPicture(target, picture);
  FreeBlock(picture);
}

bool MakeArrowPairDragData(ArrowheadPairRecord& out) {
  std::memset(&out, 0, sizeof out);
  ArrowPaletteState& state = State();
  if (state.startArrowhead == nullptr && state.endArrowhead == nullptr) return false;
  if (state.panelMode != kModeBoth) {
    MirrorArrowhead();
  } else if (state.startArrowhead == nullptr || state.endArrowhead == nullptr) {
    // The empty end is the mirror of the full one.
    const uint16_t selected = state.selectedWell;
    SelectWell(state, state.startArrowhead != nullptr ? kStartWell : kEndWell);
    MirrorArrowhead();
    state.selectedWell = selected;
  }
  if (state.startArrowhead == nullptr || state.endArrowhead == nullptr) return false;
  out.first = 3;
  out.second = 3;
  out.start = state.startArrowhead;
  out.end = state.endArrowhead;
  return true;
}

bool TakeArrowheadRecord(MemBlock record, MemBlock& well) {
  FreeBlock(well);
  if (record == nullptr) return false;
  if (!IsSoundArrowhead(record)) {
    Host().FreeMemBlock(record);
    return false;
  }
  well = record;
  return true;
}

bool TakeArrowheadPair(const ArrowheadPairRecord& pair) {
  ArrowPaletteState& state = State();
  bool copied = false;
  for (auto [given, well] : {std::pair{pair.start, &state.startArrowhead}, std::pair{pair.end, &state.endArrowhead}}) {
    if (given == nullptr || given == *well || !IsSoundArrowhead(given)) continue;
    copied = CopyArrowheadIfNew(given, *well) || copied;
  }
  return copied;
}

}  // namespace lm::linecaps
