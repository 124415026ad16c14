// EPSF objects: the record made from an opened EPS file, its checks, its
// byte swap, and the object-type messages the host sends its owner (store
// and load, kind name, bounds, the colours and fonts it needs).
#pragma once

#include <cstdint>
#include <functional>

#include "eps_file.h"
#include "eps_header.h"
#include "sdk/epsf_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::postframe {

// Makes the EPSF object of an opened file (standing anywhere) from what its
// header and comments said, and places it on the current layer. The object,
// or -1 (nothing made) with the host's status in `error`.
ObjectRef CreateEpsfObject(const EpsFile& file, const EpsInfo* info, EpsHeaderInfo& header, FileSpec spec,
                           int16_t& error);

// The object's record, or null when it has none or it is not a sound EPSF
// record (`notEpsf`, when given, is 1 for a record of another tag). A record
// the import module tagged is taken for an embedded one and retagged.
EpsfRecord* CheckEpsfObject(ObjectRef object, uint8_t* notEpsf = nullptr);

// The preview block inside the object's record and the bytes from it to
// the record's end, or null (`notEpsf` as CheckEpsfObject gives it).
const void* GetEpsfPreviewBlock(ObjectRef object, uint64_t& size, uint8_t* notEpsf = nullptr);

// Calls `font` with each of a sound record's fonts the host has (its name,
// the name's length with its NUL, the host's font number and style 0-3)
// until it answers false; false when it stopped or the host's font table
// could not be made.
bool ForEachKnownEpsfFont(const EpsfRecord& record,
                          const std::function<bool(const char*, uint32_t, int16_t, int16_t)>& font);

// Tells the host, while it gathers a PostScript page's fonts, each font of
// the record it has: the record's PostScript needs them and does not carry
// them.
void RegisterEpsfFonts(const EpsfRecord& record);

// Whether `size` bytes hold a sound record: every offset and count inside.
bool IsSoundEpsfRecord(const EpsfRecord& record, uint32_t size);

// Turns a record stored in the other byte order into the native one; false
// (the fixed part swapped, the rest left) when it does not read as a sound
// record then.
bool SwapEpsfRecord(void* record, uint32_t size);

// The object messages (write, read, swap, kind name, bounds, resources,
// drawing); the answer the host expects.
int32_t EpsfObjectMessage(uint32_t code, void* data, uintptr_t data2);

}  // namespace lm::postframe
