// New Grid Layer and New Guide Layer: a page's grid layer just above its
// shared layers (at most one of its own), and guide layers on top (a new
// one the only visible one when the page has guides), each named and shown
// or printed as its small dialog says.
#pragma once

#include <cstdint>

#include "layout_ids.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kGridLayerDialogId = 5014;

struct GridLayerRecord {
  char name[kLayoutLayerNameSize];  // empty: the host's name
  int32_t visible;
  int32_t printable;
  uint8_t changed;
};
GridLayerRecord DefaultGridLayerRecord();
GridLayerRecord DefaultGuideLayerRecord();

// On the current page, one undo step each; 0 or the host's status. A page
// that has a grid layer of its own gets none and answers 0.
int32_t NewGridLayer(const GridLayerRecord& record);
int32_t NewGuideLayer(const GridLayerRecord& record);
// Nonzero when the dialog closed with OK.
uint8_t ShowNewGridLayerDialog(GridLayerRecord* record);
uint8_t ShowNewGuideLayerDialog(GridLayerRecord* record);
// The palette menu's commands; the grid layer's only with one row selected.
void NewGridLayerCommand(DialogWindow* palette);
void NewGuideLayerCommand(DialogWindow* palette);

}  // namespace lm::sheetdeck
