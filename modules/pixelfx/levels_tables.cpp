// Levels' tables, its records' defaults and checks, and its channel entries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "filter_settings.h"
#include "levels.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void BuildLevelsTable(ChannelLevels& levels) {
  const double inRange = int32_t(levels.inputWhite) - int32_t(levels.inputBlack);
  const int32_t outRange = int32_t(levels.outputWhite) - int32_t(levels.outputBlack);
  const double e = 1.0 / levels.gamma;
  for (int32_t v = 0; v < 256; ++v) {
    double x = (v - levels.inputBlack) / inRange;
    // Equal points make a step: below or at black 0, above it 1.
    if (!(x >= 0.0)) x = 0.0;
    if (x > 1.0) x = 1.0;
    levels.levelsTable[v] = uint8_t(levels.outputBlack + int32_t(std::trunc(outRange * std::pow(x, e))));
  }
}

void ResetChannelLevels(ChannelLevels& levels) {
  levels.gamma = 1.0;
  levels.inputBlack = levels.outputBlack = 0;
  levels.inputWhite = levels.outputWhite = 255;
  for (int32_t v = 0; v < 256; ++v) levels.levelsTable[v] = levels.combinedTable[v] = uint8_t(v);
}

void ResetLevels(LevelsSettings& s) {
  s.currentChannel = 0;
  for (ChannelLevels& levels : s.channels) ResetChannelLevels(levels);
  s.previewOn = 1;
}

namespace {

void CombineWithComposite(LevelsSettings& s, int32_t k) {
  const uint8_t* composite = s.channels[0].levelsTable;
  ChannelLevels& levels = s.channels[k];
  for (int32_t v = 0; v < 256; ++v) levels.combinedTable[v] = composite[levels.levelsTable[v]];
}

}  // namespace

void RebuildChannelTables(LevelsSettings& s) {
  const int32_t current = s.currentChannel < kLevelsRecords ? s.currentChannel : 0;
  BuildLevelsTable(s.channels[current]);
  if (current == 0) {
    for (int32_t k = 1; k <= 4; ++k) CombineWithComposite(s, k);
  } else if (current <= 4) {
    CombineWithComposite(s, current);
  }
}

void RebuildAllLevelsTables(LevelsSettings& s) {
  const uint16_t current = s.currentChannel;
  for (int32_t k = 0; k < kLevelsRecords; ++k) {
    s.currentChannel = uint16_t(k);
    RebuildChannelTables(s);
  }
  s.currentChannel = current;
}

LevelsValues ValuesOf(const ChannelLevels& levels) {
  return {levels.inputBlack, levels.inputWhite, levels.outputBlack, levels.outputWhite, levels.gamma};
}

bool LevelsValuesValid(const LevelsValues& v, double gammaLow, double gammaHigh) {
  return v.inputBlack >= 0 && v.inputBlack <= 253 && v.inputWhite >= 2 && v.inputWhite <= 255 &&
         v.inputWhite >= v.inputBlack + 2 && v.outputBlack >= 0 && v.outputBlack <= 255 && v.outputWhite >= 0 &&
         v.outputWhite <= 255 && v.gamma >= gammaLow && v.gamma <= gammaHigh;
}

void ListLevelsChannels(FilterRecord& record, LevelsChannelEntries& entries) {
  entries = {};
  const int32_t planes = std::min<int32_t>(record.planes, kLevelsRecords);
  const int16_t* planeChannels = record.hostProc->planeChannels;
  if (planes < 2) {
    entries.count = 1;
    GetChannelName(record, planeChannels[0], entries.names[0], 64);
    return;
  }
  const ImageRecord* image = Host().GetImageRecord(record.hostProc->image);
  const int32_t colours = image != nullptr ? image->colorChannels : 0;
  const int16_t mode = FilterImageMode(record);
  if ((mode == kModeRGB || mode == kModeCMYK) && colours >= 1) {
    char composite[64] = {};
    size_t length = 0;
    for (int32_t i = 0; i < planes && i < colours && length + 1 < sizeof composite; ++i) {
      if (planeChannels[i] >= (mode == kModeRGB ? 3 : 4)) continue;
      char name[64];
      GetChannelName(record, planeChannels[i], name, sizeof name);
      // The host's short forms of the colour names (R for Red ...).
      for (int32_t id = 14115; id <= 14127; id += 2) {
        if (std::strcmp(name, ToolString().FromResource(id).Text()) == 0) {
          std::snprintf(name, sizeof name, "%s", ToolString().FromResource(id + 1).Text());
          break;
        }
      }
      if (name[0] != '\0') composite[length++] = name[0];
    }
    if (length > 1) {
      entries.composite = true;
      std::snprintf(entries.names[entries.count++], 64, "%s", composite);
    }
  }
  const bool transparency = GetTargetChannelWord(record.hostProc->image) != nullptr;
  for (int32_t i = 0; i < planes && entries.count < kLevelsRecords; ++i) {
    if (transparency && i == colours) continue;
    GetChannelName(record, planeChannels[i], entries.names[entries.count++], 64);
  }
}

CompositePlanes CompositePlanesOf(FilterRecord& record) {
  LevelsChannelEntries entries;
  ListLevelsChannels(record, entries);
  const ImageRecord* image = Host().GetImageRecord(record.hostProc->image);
  return {entries.composite, image != nullptr ? image->colorChannels : 0};
}

}  // namespace lm::pixelfx
