#include "brush_list.h"

#include <cstring>
#include <vector>

#include "brushes_palette.h"
#include "sdk/messages.h"
#include "sdk/services/channel_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr int16_t kListRefused = -1;

using Brushes = HeldSuite<BrushSuite>;

int32_t HandleCount(MemBlock block) {
  return block == nullptr ? 0 : int32_t(Host().GetBlockSize(block) / sizeof(Brush*));
}
Brush** Handles(MemBlock block) { return static_cast<Brush**>(block); }

void DisposeHandles(const BrushSuite& suite, MemBlock block) {
  for (int32_t i = 0; i < HandleCount(block); ++i) {
    if (Handles(block)[i] != nullptr) suite.DisposeBrush(Handles(block)[i]);
  }
}

// Runs `change` with the suite held. The block is freed whatever happens,
// and its handles are disposed when they were not taken.
template <typename Change>
int16_t TakeBlock(MemBlock block, Change change) {
  Brushes suite(kBrushSuiteName, 1);
  const int16_t error = suite ? change(*suite) : int16_t(suite.status());
  if (suite && error != 0) DisposeHandles(*suite, block);
  Host().FreeMemBlock(block);
  return error;
}

bool SizeRecord(int16_t toolId, uint64_t count) {
  const uint32_t size = RecordSizeFor(count);
  return size != 0 && Host().SetToolDataSize(toolId, size) != 0;
}

int16_t MakeComputed(const BrushSuite& suite, int16_t diameter, int16_t hardness, int16_t angle, int16_t roundness,
                     Brush** out) {
  BrushInfo info{};
  info.kind = 1;
  info.spacing = 25;
  info.angle = angle;
  info.diameter = diameter;
  info.hardness = hardness;
  info.roundness = roundness;
  return suite.NewComputedBrush(out, &info);
}

// A 24 x 24 full square, spaced at every pixel.
int16_t MakeSampled(const BrushSuite& suite, Brush** out) {
  ChannelService& channels = *Services().channel;
  Channel* channel = nullptr;
  int16_t error = int16_t(channels.NewChannel(24, 24, 8, &channel));
  if (error == 0) error = int16_t(channels.FillChannel(channel, 255));
  if (error == 0) error = suite.NewSampledBrush(out, channel);
  if (error != 0) {
    if (channel != nullptr) channels.DisposeChannel(channel);
    return error;
  }
  BrushInfo info{};
  suite.GetBrushInfo(*out, &info);
  info.spacing = 1;
  suite.SetBrushInfo(*out, info);
  return 0;
}

}  // namespace

int16_t MakeDefaultBrushes(MemBlock* out) {
  *out = nullptr;
  Brushes suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(suite.status());
  MemBlock block = nullptr;
  if (const int16_t error = Host().NewMemBlock(&block, kDefaultBrushCount * sizeof(Brush*)); error != 0) return error;
  Brush** slots = Handles(block);
  std::memset(slots, 0, kDefaultBrushCount * sizeof(Brush*));
  int16_t error = 0;
  for (int32_t n = 1; n <= kDefaultBrushCount && error == 0; ++n) {
    Brush** slot = &slots[n - 1];
    if (n <= 5)
      error = MakeComputed(*suite, int16_t(6 * (n - 1) + 1), 100, 0, 100, slot);
    else if (n <= 10)
      error = MakeComputed(*suite, int16_t(6 * (n - 5) + 1), 0, 0, 100, slot);
    else if (n <= 13)
      error = MakeComputed(*suite, 18, 0, 0, int16_t(20 * (n - 10)), slot);
    else if (n == 14)
      error = MakeComputed(*suite, 18, 85, 45, 35, slot);
    else
      error = MakeSampled(*suite, slot);
  }
  if (error != 0) {
    DisposeHandles(*suite, block);
    Host().FreeMemBlock(block);
    return error;
  }
  *out = block;
  return 0;
}

int16_t ValidateBrushList(int16_t toolId) {
  Brushes suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(suite.status());
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr) return kListRefused;
  for (int32_t i = 1; i <= record->brushCount; ++i) {
    Brush* brush = BrushSlots(record)[i - 1];
    if (brush == nullptr) return kListRefused;
    BrushInfo info{};
    suite->GetBrushInfo(brush, &info);
    if (info.kind != 0 && (info.diameter < 0 || info.diameter > 999)) return kListRefused;
  }
  return 0;
}

int16_t ReplaceBrushList(int16_t toolId, MemBlock block) {
  return TakeBlock(block, [&](const BrushSuite& suite) {
    const int32_t n = HandleCount(block);
    PaintModuleRecord* record = GetToolRecordByIndex(toolId);
    if (record == nullptr) return kListRefused;
    const int32_t m = record->brushCount;
    if (n > m && !SizeRecord(toolId, uint64_t(n))) return kListRefused;
    record = GetToolRecordByIndex(toolId);
    for (int32_t i = 1; i <= m; ++i) {
      if (Brush* old = BrushSlots(record)[i - 1]; old != nullptr) suite.DisposeBrush(old);
    }
    std::memcpy(BrushSlots(record), Handles(block), size_t(n) * sizeof(Brush*));
    if (n < m) SizeRecord(toolId, uint64_t(n));  // a record that keeps its room is still right
    record = GetToolRecordByIndex(toolId);
    record->brushCount = n;
    if (DialogWindow* palette = record->brushPalette; palette != nullptr) {
      Host().SetListRowCount(palette, kBrushGridItem, n);
      Host().InvalidateDialogItem(palette, kBrushGridItem);
    }
    if (record->currentBrush > n) record->currentBrush = int16_t(n);
    return int16_t(0);
  });
}

int16_t AppendBrushList(int16_t toolId, MemBlock block) {
  return TakeBlock(block, [&](const BrushSuite&) {
    const int32_t n = HandleCount(block);
    PaintModuleRecord* record = GetToolRecordByIndex(toolId);
    if (record == nullptr) return kListRefused;
    const int32_t m = record->brushCount;
    if (!SizeRecord(toolId, uint64_t(m) + uint64_t(n))) return kListRefused;
    record = GetToolRecordByIndex(toolId);
    std::memcpy(BrushSlots(record) + m, Handles(block), size_t(n) * sizeof(Brush*));
    record->brushCount = m + n;
    if (DialogWindow* palette = record->brushPalette; palette != nullptr) {
      Host().SetListRowCount(palette, kBrushGridItem, m + n);
      for (int32_t row = m + 1; row <= m + n; ++row) Host().InvalidateListRow(palette, kBrushGridItem, row);
    }
    return int16_t(0);
  });
}

int16_t RemoveBrushAt(int16_t toolId, int32_t index) {
  Brushes suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(suite.status());
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || record->brushCount <= 1 || index < 1 || index > record->brushCount) return kListRefused;
  Brush** slots = BrushSlots(record);
  if (slots[index - 1] != nullptr) suite->DisposeBrush(slots[index - 1]);
  const int32_t n = record->brushCount - 1;
  std::memmove(slots + index - 1, slots + index, size_t(n - (index - 1)) * sizeof(Brush*));
  record->brushCount = n;
  // A record that keeps its room for one more is still right.
  SizeRecord(toolId, uint64_t(n));
  record = GetToolRecordByIndex(toolId);
  if (DialogWindow* palette = record->brushPalette; palette != nullptr) {
    Host().SetListRowCount(palette, kBrushGridItem, n);
    Host().InvalidateDialogItem(palette, kBrushGridItem);
  }
  return 0;
}

void DisposeBrushList(int16_t toolId) {
  Brushes suite(kBrushSuiteName, 1);
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (!suite || record == nullptr) return;
  for (int32_t i = 1; i <= record->brushCount; ++i) {
    Brush*& brush = BrushSlots(record)[i - 1];
    if (brush != nullptr) suite->DisposeBrush(brush);
    brush = nullptr;
  }
}

int16_t ResetPaintModuleRecord(int16_t toolId) {
  if (!SizeRecord(toolId, 0)) return int16_t(kResultOutOfMemory);
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  record->prefsFlags = 0;
  record->prefsValueA = record->prefsValueB = 0;
  record->brushCount = 0;
  record->prefsBlock = 0;
  record->brushPalette = nullptr;
  record->currentBrush = 0;
  record->modePopupSource = nullptr;
  record->modePopupValue = 0;
  std::memset(record->sliderName, 0, sizeof record->sliderName);
  record->sliderValue = 0;
  Host().RegisterToolCode(kPaintCode);
  return 0;
}

int16_t SetBrushDefaults(int16_t toolId) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr) return int16_t(kResultOutOfMemory);
  record->prefsFlags = 0;
  record->prefsValueA = record->prefsValueB = 64;
  MemBlock block = nullptr;
  if (const int16_t error = MakeDefaultBrushes(&block); error != 0) return error;
  return ReplaceBrushList(toolId, block);
}

int16_t InitBrushModule(int16_t toolId) {
  const HostProcs& host = Host();
  const PrefBlock found = host.FindPrefBlock(kPaintCode, 1, kAnyPrefBlockSize);
  if (found == 0) {
    const PrefBlock block = host.NewPrefBlock(kPaintCode, 1);
    if (block == 0) return int16_t(kResultOutOfMemory);
    int16_t error = ResetPaintModuleRecord(toolId);
    if (error == 0) {
      GetToolRecordByIndex(toolId)->prefsBlock = block;
      error = SetBrushDefaults(toolId);
    }
    if (error != 0) host.DeletePrefBlock(block);
    return error;
  }
  if (CurrentToolParams->toolData == 0 || GetToolRecordByIndex(toolId) == nullptr) {
    if (const int16_t error = ResetPaintModuleRecord(toolId); error != 0) return error;
  }
  GetToolRecordByIndex(toolId)->prefsBlock = found;
  return 0;
}

uint32_t GetBrushPrefsSize(int16_t toolId) {
  Brushes suite(kBrushSuiteName, 1);
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (!suite || record == nullptr) return 0;
  uint32_t size = 16;
  for (int32_t i = 1; i <= record->brushCount; ++i)
    size += uint32_t(suite->GetBrushDataSize(BrushSlots(record)[i - 1]));
  return size;
}

void WriteBrushPrefs(int16_t toolId, SettingsStreamRecord& stream) {
  const HostProcs& host = Host();
  Brushes suite(kBrushSuiteName, 1);
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  int16_t error = !suite ? int16_t(suite.status()) : record == nullptr ? kListRefused : 0;
  OutputPipe* pipe = stream.output;
  if (error == 0) {
    const uint16_t flags = record->prefsFlags;
    const uint32_t a = record->prefsValueA, b = record->prefsValueB, n = uint32_t(record->brushCount);
    const uint16_t mode = uint16_t(GetPaintToolMode());
    error = host.WritePipeShort(pipe, &flags);
    if (error == 0) error = host.WritePipeLong(pipe, &a);
    if (error == 0) error = host.WritePipeLong(pipe, &b);
    if (error == 0) error = host.WritePipeLong(pipe, &n);
    if (error == 0) error = host.WritePipeShort(pipe, &mode);
    for (int32_t i = 1; error == 0 && i <= record->brushCount; ++i)
      error = suite->WriteBrush(pipe, BrushSlots(record)[i - 1]);
  }
  stream.handled = 1;
  stream.ok = error == 0 ? 1 : 0;
}

void ReadBrushPrefs(int16_t toolId, SettingsStreamRecord& stream) {
  const HostProcs& host = Host();
  InputPipe* pipe = stream.input;
  int16_t error = ResetPaintModuleRecord(toolId);
  uint16_t flags = 0, mode = 0;
  uint32_t a = 0, b = 0, n = 0;
  if (error == 0) error = host.ReadPipeShort(pipe, &flags);
  if (error == 0) error = host.ReadPipeLong(pipe, &a);
  if (error == 0) error = host.ReadPipeLong(pipe, &b);
  if (error == 0) error = host.ReadPipeLong(pipe, &n);
  if (error == 0) error = host.ReadPipeShort(pipe, &mode);
  if (error == 0) {
    // Every brush record takes at least its 6-byte head: a count the stream
    // cannot hold is refused before the record grows for it.
    const uint64_t room = host.GetInputPipeRemaining(pipe) / 6;
    if (uint64_t(n) > room || !SizeRecord(toolId, n)) error = kListRefused;
    StoreBrushPointerMode(0, int16_t(mode));
  }
  Brushes suite(kBrushSuiteName, 1);
  if (error == 0 && !suite) error = int16_t(suite.status());
  if (error == 0) {
    PaintModuleRecord* record = GetToolRecordByIndex(toolId);
    record->prefsFlags = flags;
    record->prefsValueA = a;
    record->prefsValueB = b;
    record->brushCount = int32_t(n);
    for (uint32_t k = 1; k <= n; ++k) {
      Brush* brush = nullptr;
      error = suite->ReadBrush(pipe, &brush);
      if (error != 0) {
        record->brushCount = int32_t(k - 1);
        SizeRecord(toolId, k - 1);
        break;
      }
      BrushSlots(record)[k - 1] = brush;
    }
  }
  stream.handled = 1;
  stream.ok = error == 0 ? 1 : 0;
}

}  // namespace lm::brushwork
