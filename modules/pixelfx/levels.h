// Levels: per channel an input black and white point and a gamma that
// stretch the input range, and an output black and white point that
// compress the result, applied through one lookup table per plane; the
// composite's adjustment of RGB and CMYK follows each colour channel's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_protocol.h"
#include "image_histograms.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

inline constexpr int32_t kLevelsRecords = 27;
// The range of a gamma: dragging and Auto reach 0.01, the field 0.10.
inline constexpr double kLowestGamma = 0.01, kHighestGamma = 9.99;

struct ChannelLevels {
  double gamma;  // 1.0 neutral
  uint8_t inputBlack;
  uint8_t inputWhite;  // at least inputBlack + 2
  uint8_t outputBlack;
  uint8_t outputWhite;  // below outputBlack inverts
  uint8_t levelsTable[256];
  uint8_t combinedTable[256];  // records 1..4: the composite's table after this one's
  uint8_t unused[4];
};
static_assert(sizeof(ChannelLevels) == 528);

// The settings block, kept whole under the filter's id.
struct LevelsSettings {
  uint16_t currentChannel;  // the dialog's channel entry
  uint8_t unused2[6];
  ChannelLevels channels[kLevelsRecords];
  uint8_t showDialog;
  uint8_t unused14265[7];
  HistogramRecord histograms[kLevelsRecords];  // counted at every Start
  uint32_t scratchWord;                        // unused: the tile buffer lives only while counting
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(LevelsSettings) == 43232);
static_assert(offsetof(LevelsSettings, showDialog) == 14264);
static_assert(offsetof(LevelsSettings, histograms) == 14272);
static_assert(offsetof(LevelsSettings, progress) == 43220);

// The five values of one record as the settings file and the checks see them.
struct LevelsValues {
  int32_t inputBlack, inputWhite, outputBlack, outputWhite;
  double gamma;
};

// x = (v - black) / (white - black) limited to 0..1, raised to 1 / gamma,
// and outputBlack + trunc((outputWhite - outputBlack) x that), low 8 bits.
void BuildLevelsTable(ChannelLevels& levels);
// Gamma 1.0, points 0, 255, 0, 255, identity tables.
void ResetChannelLevels(ChannelLevels& levels);
void ResetLevels(LevelsSettings& s);
// The current record's table, then the combined tables it touches.
void RebuildChannelTables(LevelsSettings& s);
// Every record's tables, the current channel kept.
void RebuildAllLevelsTables(LevelsSettings& s);
// The ranges a record must keep (white at least black + 2, gamma as given).
bool LevelsValuesValid(const LevelsValues& v, double gammaLow, double gammaHigh);
LevelsValues ValuesOf(const ChannelLevels& levels);

// The ".ALV" settings file: 292 bytes of big-endian 16-bit values. Reading
// is refused whole (the pipe's status, or -1 for a value out of its range
// or a white point closer than 2 to its black) and changes nothing.
inline constexpr uint32_t kLevelsFileBytes = 292;
int16_t ReadLevelsFile(FileSpec file, LevelsSettings& s);
int16_t WriteLevelsFile(FileSpec file, const LevelsSettings& s);

// The channel entries of the dialog's pop-up: the composite first where
// there is one (RGB and CMYK), then the planes but the transparency one.
struct LevelsChannelEntries {
  int32_t count = 0;
  bool composite = false;
  char names[kLevelsRecords][64] = {};
};
void ListLevelsChannels(FilterRecord& record, LevelsChannelEntries& entries);
// Which table each plane goes through: with a composite entry, the planes
// below `colours` take their record's combined table.
struct CompositePlanes {
  bool composite = false;
  int32_t colours = 0;
};
CompositePlanes CompositePlanesOf(FilterRecord& record);
// The entries in the pop-up `popup` (titled "Channels"), or with a single
// plane its name in `nameItem` and no pop-up.
void ShowChannelEntries(DialogWindow* window, const FilterRecord& record, const LevelsChannelEntries& entries,
                        int32_t popup, int32_t nameItem);

LevelsSettings& LevelsOf(FilterRecord& record);
// Starts the filter's run (and its preview) again, the counters cleared.
int16_t RerunLevels(FilterRecord& record);
// The dialog (levels_dialog.cpp): 0 OK, -128 Cancel or the error that ended it.
int16_t RunLevelsDialog(FilterRecord& record);

}  // namespace lm::pixelfx
