// The current document's rulers, grid, guides and page setups as the host
// keeps them (DocumentService::GetDocumentSettings and SetDocumentSettings,
// ApplyPageSetup). Modules that bring documents in from other formats write
// them; exporters read them back. The host saves them in its document file.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

// One page setup (44 bytes): a rectangle in whole points, four 16.16 values
// (the second the page's base unit) and 20 bytes the host passes through.
struct PageSetupRecord {
  int16_t rect[4];
  Fixed values[4];
  uint8_t extra[20];
};
static_assert(sizeof(PageSetupRecord) == 44);

inline constexpr int32_t kPageSetupCount = 6;
// The document's guide list: 32 vertical guides (orientation 2), then 32
// horizontal ones (orientation 1); each half ends at its first 0.
inline constexpr int32_t kDocumentGuideCount = 64;

struct DocumentSettings {
  Fixed rulerUnitLength;      // points of one ruler step
  int16_t rulerSubdivisions;  // units in that step
  int16_t angleMode;          // how angles of fills are measured
  double gridSpacing;         // points between grid lines
  double gridFactor;          // the grid's divisions, halved
  double gridSnap;            // nonzero: the page grids are active
  uint8_t gridSetting;        // the kind of grid the pages show
  uint8_t setting23;          // values the host keeps for its rulers
  uint8_t setting24;
  uint8_t setting25;
  int16_t setting30;
  int16_t gridFlags;    // bit 0: objects snap to the grid; bit 1: the grid is shown
  int16_t setting2038;  // a value the host keeps for its views
  int16_t guidesFlagA;  // the guides' switches
  int16_t guidesFlagB;
  Fixed guides[kDocumentGuideCount];
  char unitName[20];       // the ruler unit's name, terminated
  uint8_t unitText[20];    // its short text: a length byte, at most 19 characters
  int16_t pageSetupIndex;  // which of the page setups is current (from 0)
  PageSetupRecord currentPageSetup;
  PageSetupRecord pageSetups[kPageSetupCount];
};

}  // namespace lm
