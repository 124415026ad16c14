// The Find module's stored records: the preference block ('fndt', 1), the
// text search block ('fndt', 2) and the object criteria list ('fndt', 4) of
// each document. All are kept by the host in its own byte order and used in
// place.
#pragma once

#include <cstdint>

namespace lm::find {

inline constexpr uint32_t kFindCode = 0x666E6474;  // 'fndt'
inline constexpr int32_t kPrefsBlock = 1;
inline constexpr int32_t kTextSpecBlock = 2;
inline constexpr int32_t kOldListBlock = 3;
inline constexpr int32_t kObjectListBlock = 4;
inline constexpr int32_t kMaxCriteria = 25;

struct FindPrefs {
  uint16_t version;  // 2
  uint8_t reserved2[2];
  uint32_t paletteWindow;  // 0 while the palette is closed
  int16_t objectMode;      // 0 Text, 1 Objects
  uint8_t reserved10[4];
  uint8_t paletteOpen;
  uint8_t expandedAtClose;
  uint8_t expanded;
  uint8_t reserved17[7];
  uint8_t allLayers;
  uint8_t addToSelection;
  uint8_t useSelectedAttributes;
  uint8_t restartSearch;          // the next Find starts a new pass
  uint8_t ignoreSelectionChange;  // the next selection notice was caused here
  uint8_t reserved29[3];
};
static_assert(sizeof(FindPrefs) == 32);

struct FindTextSpec {
  uint8_t matchCase;
  uint8_t wholeWord;
  char findText[256];
  char changeText[256];
  int16_t findFont;  // 0: any font
  int16_t changeFont;
  uint8_t reserved518[2];
  double findSize;  // points, 0: any size
  double changeSize;
  uint32_t findStyle;  // style bits, low byte only
  uint32_t changeStyle;
};
static_assert(sizeof(FindTextSpec) == 544);

struct FindObjectCriteria {
  uint8_t kind;
  uint8_t reserved1[3];
  uint32_t penInk;
  uint32_t fillInk;
  uint32_t stroke;
  uint32_t flags;
  char name[40];
  uint32_t objectNumber;
  uint32_t layerState;
  uint32_t effectState;
  uint32_t lensState;
};
static_assert(sizeof(FindObjectCriteria) == 76);

struct FindObjectListHeader {
  uint32_t version;  // 2
  int32_t currentCell;
  int32_t current;
  int32_t count;  // 1 to 25
  FindObjectCriteria reserved;
};
static_assert(sizeof(FindObjectListHeader) == 92);

inline constexpr uint32_t kFindObjectListVersion = 2;
inline constexpr uint32_t kDefaultCriteriaKind = 10;  // free path, chooser cell 3

// A find text, find font, size or style is set (the change side likewise).
bool HasFindCriteria(const FindTextSpec& spec);
bool HasChangeCriteria(const FindTextSpec& spec);
bool HasChangeAttributes(const FindTextSpec& spec);

FindPrefs* GetFindPrefs();
// The next Find starts a new search pass.
void MarkSearchRestart();
FindTextSpec* GetFindTextSpec();
// 1 when the block exists or was made with its defaults.
bool EnsureFindPrefs(bool resetWindow);
bool EnsureFindTextSpec();
// False when the document's FindTextSpec held a text without its end within
// its 256 bytes; the record is then reset to its defaults.
bool CheckFindTextSpec();
// The document's criteria list; a block left under ('fndt', 3) is deleted.
bool HasFindObjectList();
bool CreateFindObjectList();
// Swaps a list written in the other byte order (TM_SETTINGS_SWAP, block 4);
// false when its count or size does not fit.
bool SwapFindObjectList();

}  // namespace lm::find
