// The slicer preferences as the other parts read them: the stored record
// (document block first, then the preference block) or the defaults. The
// dialog that edits them comes later; the record's layout is fixed here.
#pragma once

#include <cstdint>

namespace lm::webcutter {

inline constexpr int32_t kSlicerPrefsBlockId = 0x40030001;
inline constexpr uint32_t kSlicerPrefsSize = 45;

struct SlicerPrefs {
  uint8_t imageFormat = 1;      // 1 automatic, 2 JPEG, 3 GIF
  uint8_t jpegQuality = 2;      // 1 best .. 4 draft
  uint8_t antiAliasing = 2;     // 1 finest .. 5 none
  uint8_t splitPreference = 1;  // 1 none, 2 horizontal, 3 vertical
  char nameTemplate[32] = "img_[pagex]#";
};

// True when the stored bytes are a sound preferences record.
bool ParseSlicerPrefs(const uint8_t* bytes, uint32_t size, SlicerPrefs& out);
SlicerPrefs LoadSlicerPrefs();

// 1, 2 or 3: how visible pieces are cut.
int32_t SplitPreference();
// The name template, the defaults' when the stored one is empty.
void GetNameTemplate(char* buffer, uint32_t size);

}  // namespace lm::webcutter
