// What the files of the text operations share: the theme, the checks every
// operation makes of what it is given, and the installers of each group.
#pragma once

#include <cstddef>

#include "host/host.h"
#include "host/text.h"

namespace lm::host {

struct DrawingObject;

namespace textprocs {

inline Text& T() { return CurrentHost().text(); }

// The record a handle names, or null for no record.
TextRecord* RecordOf(TextRecord** handle);
// The text object `ref` means (1: the only selected object), or null.
DrawingObject* TextObject(ObjectRef ref);
// True when `data` may be read or written as `size` bytes: not null, and not
// a host memory block smaller than that.
bool Fits(const void* data, size_t size);
// True for a live host memory block.
bool IsBlock(const void* data);
template <typename Record>
bool Fits(const Record* record) {
  return Fits(record, sizeof(Record));
}
// The keep masks SetTextStyle takes from the host globals.
text::StyleKeep KeepOf(const HostGlobals& globals);
// The fields `mode` selects, applied to the selection or, at a caret, to the
// typing style; 0 when done.
int32_t ApplyStyleToSelection(TextRecord** handle, uint32_t mode, const TextStyle& given);

void InstallEditProcs(HostProcs& procs);
// The host suite that shows a text selection in the view.
void PublishTextRevealSuite(Host& host);
void InstallStyleProcs(HostProcs& procs);
void InstallRulerProcs(HostProcs& procs);
void InstallDefaultProcs(HostProcs& procs);
void InstallBoxFrameProcs(HostProcs& procs);
void InstallObjectTableProcs(HostProcs& procs);
void InstallTextCommandProcs(Host& host);
void InstallStyleSheetProcs(HostProcs& procs);
void InstallDoubleByteProcs(HostProcs& procs);
void InstallFrameProcs(HostProcs& procs);
void InstallFlowProcs(HostProcs& procs);
void InstallFollowUpProcs(HostProcs& procs);
void InstallDrawStateProcs(HostProcs& procs);

}  // namespace textprocs
}  // namespace lm::host
