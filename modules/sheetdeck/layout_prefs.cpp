// The module's preference blocks: the palette's columns and the layout
// settings, converted from the sizes older versions wrote.
#include <cstring>

#include "layout_ids.h"
#include "layout_tool_data.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "palettekit/tool_data.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kOldLayoutPrefsSize = 28;
constexpr int32_t kMiddleLayoutPrefsSize = 32;

void ReportDamagedPrefs() {
  ToolString message;
  Host().ShowAlertOfKind(message.FromResource(kStrBadPreferences), "OK", "", "", 475);
}

// Writes the words into the locked block, which holds at least their bytes.
void StoreWords(uint8_t* bytes, const int32_t* words, int32_t count) {
  for (int32_t i = 0; i < count; ++i) StoreLE32(bytes + 4 * i, uint32_t(words[i]));
}

}  // namespace

LayoutToolData* ToolData() { return palettekit::ToolDataOf<LayoutToolData>(ModuleToolId); }

int32_t LoadColumnPrefs(LayoutToolData& data) {
  PrefBlock block = Host().FindPrefBlock(kLayoutOwner, kColumnPrefsId, kAnyPrefBlockSize);
  if (block != 0 && Host().GetPrefBlockSize(block) != kColumnPrefsSize) {
    ReportDamagedPrefs();
    block = 0;  // replaced below by a fresh block with the defaults
  }
  if (block == 0) {
    block = Host().NewPrefBlock(kLayoutOwner, kColumnPrefsId);
    if (block == 0 || Host().SetPrefBlockSize(block, kColumnPrefsSize) == 0) return kResultOutOfMemory;
    auto* bytes = static_cast<uint8_t*>(Host().LockPrefBlock(block));
    if (bytes == nullptr) return kResultOutOfMemory;
    for (int32_t k = 0; k < kColumnCount; ++k) {
      const int32_t words[3] = {kDefaultColumns[k].itemId, kDefaultColumns[k].width, kDefaultColumns[k].shown};
      StoreWords(bytes + 12 * k, words, 3);
    }
    Host().UnlockPrefBlock(block);
  }
  // Read back only a block of the one size whose fields are known.
  block = Host().FindPrefBlock(kLayoutOwner, kColumnPrefsId, kColumnPrefsSize);
  if (block == 0) return 0;
  if (const auto* bytes = static_cast<const uint8_t*>(Host().LockPrefBlock(block))) {
    for (int32_t k = 0; k < kColumnCount; ++k) data.columns[k].shown = int32_t(LoadLE32(bytes + 12 * k + 8));
    Host().UnlockPrefBlock(block);
  }
  return 0;
}

void SavePaletteOptions(DialogWindow* dialog, int16_t owner) {
  const LayoutToolData* data = palettekit::ToolDataOf<LayoutToolData>(owner);
  // Only the shown words are the user's choice; ids and widths stay as stored.
  if (const PrefBlock block = Host().FindPrefBlock(kLayoutOwner, kColumnPrefsId, kColumnPrefsSize);
      block != 0 && data != nullptr) {
    if (auto* bytes = static_cast<uint8_t*>(Host().LockPrefBlock(block))) {
      for (int32_t k = 0; k < kColumnCount; ++k) StoreLE32(bytes + 12 * k + 8, uint32_t(data->columns[k].shown));
      Host().UnlockPrefBlock(block);
    }
  }
  if (dialog != nullptr) {
    // The list laid out again: the headers over the columns now shown, and
    // every row drawn anew with its cells.
    LayoutColumnHeaders(dialog);
    if (LayoutPaletteState* state = GetPaletteState(dialog)) state->layoutStamp += 2;
    Host().InvalidateDialogItem(dialog, kPaletteListItem);
    Host().UpdateDialogItem(dialog, kPaletteListItem);
  }
}

void DefaultLayoutPrefs(int32_t hostMode, int32_t (&words)[kLayoutPrefsWords]) {
  const bool metric = hostMode != 0;
  words[kPrefDocumentType] = 1;
  words[kPrefAnimation] = 0;
  words[kPrefPageWidth] = DoubleToFixed(metric ? 595.0 : 612.0);
  words[kPrefPageHeight] = DoubleToFixed(metric ? 842.0 : 792.0);
  words[kPrefFacingPages] = 0;
  words[kPrefDialogUnits] = metric ? 3 : 1;
  words[kPrefDocumentUnits] = metric ? 3 : 1;
  words[kPrefChooserWidth] = 268;
  words[kPrefChooserHeight] = 218;
}

int32_t LoadLayoutPrefs() {
  const int32_t hostMode = ModuleHostGlobals->hostModeValue;
  int32_t words[kLayoutPrefsWords];
  DefaultLayoutPrefs(hostMode, words);
  PrefBlock block = Host().FindPrefBlock(kLayoutOwner, kLayoutPrefsId, kAnyPrefBlockSize);
  if (block == 0) {
    block = Host().NewPrefBlock(kLayoutOwner, kLayoutPrefsId);
    if (block == 0) return kResultRefused;
  } else {
    const int32_t size = Host().GetPrefBlockSize(block);
    if (size == kLayoutPrefsSize) return 0;
    // The old words are read only within the size the block has.
    const auto* old = static_cast<const uint8_t*>(Host().GetPrefBlockData(block));
    auto word = [&](int32_t i) { return int32_t(LoadLE32(old + 4 * i)); };
    if (old != nullptr && size == kOldLayoutPrefsSize) {
      for (int32_t i = 0; i <= kPrefFacingPages; ++i) words[i] = word(i);
      words[kPrefChooserWidth] = word(5);
      words[kPrefChooserHeight] = word(6);
      words[kPrefDialogUnits] = words[kPrefDocumentUnits] = hostMode > 0 ? 3 : 1;
    } else if (old != nullptr && size == kMiddleLayoutPrefsSize) {
      for (int32_t i = 0; i <= kPrefDialogUnits; ++i) words[i] = word(i);
      words[kPrefDocumentUnits] = word(5);
      words[kPrefChooserWidth] = word(6);
      words[kPrefChooserHeight] = word(7);
    } else {
      ReportDamagedPrefs();
    }
  }
  if (Host().SetPrefBlockSize(block, kLayoutPrefsSize) == 0) return kResultRefused;
  auto* bytes = static_cast<uint8_t*>(Host().LockPrefBlock(block));
  if (bytes == nullptr) return kResultRefused;
  StoreWords(bytes, words, kLayoutPrefsWords);
  Host().UnlockPrefBlock(block);
  return 0;
}

int32_t ReadLayoutPref(int32_t word, int32_t* value) {
  PrefBlock block = Host().FindPrefBlock(kLayoutOwner, kLayoutPrefsId, kLayoutPrefsSize);
  if (block == 0 || word < 0 || word >= kLayoutPrefsWords) return kResultRefused;
  const auto* bytes = static_cast<const uint8_t*>(Host().LockPrefBlock(block));
  if (bytes == nullptr) return kResultRefused;
  *value = int32_t(LoadLE32(bytes + 4 * word));
  Host().UnlockPrefBlock(block);
  return 0;
}

int32_t WriteLayoutPref(int32_t word, int32_t value) {
  PrefBlock block = Host().FindPrefBlock(kLayoutOwner, kLayoutPrefsId, kLayoutPrefsSize);
  if (block == 0 || word < 0 || word >= kLayoutPrefsWords) return kResultRefused;
  auto* bytes = static_cast<uint8_t*>(Host().LockPrefBlock(block));
  if (bytes == nullptr) return kResultRefused;
  StoreLE32(bytes + 4 * word, uint32_t(value));
  Host().UnlockPrefBlock(block);
  return 0;
}

}  // namespace lm::sheetdeck
