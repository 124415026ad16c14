// Global memory blocks and private heaps.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_types.h"

namespace platform {

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A fixed block's handle is its data address. A moveable block's handle is
// not: GlobalLock gives the data address and counts locks. New memory is
// always zero-filled.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
// Nonzero while the block stays locked; 0 with ERROR_SUCCESS when the last
// lock went, 0 with ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// A moveable block keeps its handle; its data may move unless it is locked. A
// fixed block moves only when `flags` has GMEM_MOVEABLE. Null on failure, the
// block as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Null on success, the block when it is not a block.
HGLOBAL GlobalFree(HGLOBAL block);
// The handle of a block from its data address.
HGLOBAL GlobalHandle(LPCVOID data);
UINT GlobalFlags(HGLOBAL block);

inline constexpr DWORD HEAP_NO_SERIALIZE = 0x1;
inline constexpr DWORD HEAP_ZERO_MEMORY = 0x8;
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);
// Frees every block still in the heap.
BOOL HeapDestroy(HANDLE heap);

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
// The machine's memory: physical from the system, the page file as swap.
void GlobalMemoryStatus(MEMORYSTATUS* status);

// The working memory one conversion may spend on what it reads and the
// copies it makes: the environment's LUMARO_WORKING_MEMORY_MB (in MiB), 1024
// MiB when it is not set or not a whole number above 0.
inline constexpr const char* kWorkingMemorySetting = "LUMARO_WORKING_MEMORY_MB";
uint64_t WorkingMemoryBound();
// How a refusal names the bound: "at most N bytes (LUMARO_WORKING_MEMORY_MB=M)".
std::string WorkingMemoryText();

}  // namespace platform
