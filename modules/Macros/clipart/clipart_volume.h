// Clip-art volumes: finding one on the drives or by the user's choice, the
// files it consists of (an index, the record file clipart.dat, the pointer
// file clipart.ptr and offsets.dat), whether the loaded volume is still the
// one inserted, and the reading of single item records. Volume files are
// opened for each operation and closed after it; nothing is ever written.
#pragma once

#include <cstdint>

#include "clipart/lexicon_engine.h"
#include "palette_globals.h"

namespace lm::macros {

// A preview expanded from a record is never larger than this.
inline constexpr uint32_t kMaxExpandedPreview = 64u << 20;
// The size of the preview block the module starts with.
inline constexpr uint32_t kFirstPreviewBlock = 25600;

// The letter of the first CD-ROM drive from C: with "clipart.ndx" at its
// root; 0 when CD-ROM drives hold none; 0x80 without any CD-ROM drive.
char FindClipArtDrive();
int32_t IsCdRomDrive(int32_t drive);
int32_t VolumeHasIndex(char letter);

// 1 when the path names a .jdx index: it holds "jdx" or "JDX" anywhere.
bool IsJdxPath(const char* path);
int32_t ChooseIndexFile(char* path, int32_t size);
int16_t OpenVolumeFiles(const char* path);
void CloseVolumeFiles();
uint8_t IsSameVolume();
uint8_t ReopenVolume();
uint8_t LoadVolume(uint8_t choose, uint8_t trySavedPath);
int32_t LoadKeywordIndex(PaletteGlobals* globals);
int16_t LoadJdxIndex(void* file);
int16_t ResetJdxTables();
void FreeJdxTables();
// The view of the loaded .jdx tables the word search runs over.
JdxTables LoadedJdxTables(const PaletteGlobals& globals);
int16_t LoadPointerFile();
int32_t LoadOffsetsFile(PanelWindow window);
// The older pair of volume files, keywords.ndx and filelist.dat, each from
// the tool folder or else the drive's root ("E:\\"): 1 with both open, or 0
// with neither (one that opened alone is closed again).
int32_t OpenKeywordFiles(const char* root, void** keywords, void** fileList);
int32_t AdoptResultList();
int32_t ReadRecordName(PanelWindow window, uint32_t offset, char* name, int32_t size);
int32_t ReadClipArtRecord(PanelWindow window, uint32_t offset, uint32_t* dataSize);
uint8_t LocateClipArtFile(char* name, int32_t* usedJpeg);
// The file imported as one new object, not yet placed, at `area` (window
// points; a point rectangle places its top-left there): the host's status,
// *object the object or -1.
int16_t QueryFileRecord(const char* path, Rect16* area, ObjectRef* object);

void CutAtFirstBackslash(char* text);
void DropThroughFirstColon(char* text);
int32_t SwapPixelPreviewHeader(MemBlock block);

}  // namespace lm::macros
