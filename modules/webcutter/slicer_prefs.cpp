#include "slicer_prefs.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "slice_record.h"
#include "slicer_ids.h"

namespace lm::webcutter {
namespace {

bool SoundCheck(const uint8_t* bytes, uint32_t size) {
  const uint8_t check = bytes[size - 1];
  if (check == kNoCheckByte) return true;
  uint8_t s = 0;
  for (uint32_t i = 5; i + 1 < size; ++i) {
    if (bytes[i] != 0) s = uint8_t(s << 1);
    s ^= bytes[i];
  }
  return s == check;
}

}  // namespace

bool ParseSlicerPrefs(const uint8_t* bytes, uint32_t size, SlicerPrefs& out) {
  if (bytes == nullptr || size != kSlicerPrefsSize) return false;
  if (bytes[0] != 0 || bytes[1] != kSlicerPrefsSize || bytes[2] != 1 || bytes[3] != 1) return false;
  const uint32_t mark = LoadUnsigned<uint32_t>(bytes + 4, kNativeOrder);
  if (mark != 0 && mark != kByteOrderMark && mark != kForeignByteOrderMark) return false;
  if (!SoundCheck(bytes, size)) return false;
  // Every value is a byte: a foreign record needs no conversion.
  out.imageFormat = bytes[8];
  out.jpegQuality = bytes[9];
  out.antiAliasing = bytes[10];
  out.splitPreference = bytes[11];
  std::memcpy(out.nameTemplate, bytes + 12, sizeof out.nameTemplate);
  out.nameTemplate[sizeof out.nameTemplate - 1] = '\0';
  return true;
}

SlicerPrefs LoadSlicerPrefs() {
  SlicerPrefs prefs;
  if (DocBlock block = Host().FindDocBlock(kSlicerCode, kSlicerPrefsBlockId)) {
    const int32_t size = Host().GetDocBlockSize(block);
    if (size > 0 && ParseSlicerPrefs(static_cast<const uint8_t*>(Host().GetDocBlockData(block)), uint32_t(size), prefs))
      return prefs;
  }
  if (PrefBlock block = Host().FindPrefBlock(kSlicerCode, kSlicerPrefsBlockId, kAnyPrefBlockSize)) {
    const int32_t size = Host().GetPrefBlockSize(block);
    if (size > 0 &&
        ParseSlicerPrefs(static_cast<const uint8_t*>(Host().GetPrefBlockData(block)), uint32_t(size), prefs))
      return prefs;
  }
  return SlicerPrefs{};
}

int32_t SplitPreference() {
  const uint8_t stored = LoadSlicerPrefs().splitPreference;
  return stored == 2 || stored == 3 ? stored : 1;
}

void GetNameTemplate(char* buffer, uint32_t size) {
  const SlicerPrefs prefs = LoadSlicerPrefs();
  CopyFixedText(buffer, size, prefs.nameTemplate[0] != '\0' ? prefs.nameTemplate : SlicerPrefs{}.nameTemplate);
}

}  // namespace lm::webcutter
