// The Acquire TIFF command: several TIFF files chosen at once, each placed
// centred on the page as an image object or as a proxy object, in one undo
// group; its recorded step and the replay of that step. Files the filter kit
// cannot read go to the raster module with the same parameters.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/action_service.h"

namespace lm::import {

inline constexpr int32_t kAcquireTiffCommand = 100;
inline constexpr uint32_t kAcquireTiffAction = 26099;

// One command run's parameters, kept by its caller.
struct AcquireRecord {
  FileList* files = nullptr;
  int32_t command = kAcquireTiffCommand;
  uint8_t proxy = 0;
  uint32_t option = 64;
  uint8_t collect = 0;  // the host asks for the step's parameters back
  ActionDescriptor* descriptor = nullptr;
};

// The menu messages of the command (the record's command id is 100).
void AcquireMenuHelp(const MenuCommandRecord& record);
void AcquireMenuEnable(const MenuCommandRecord& record);
void AcquireMenuCommand(const MenuCommandRecord& record);

// The whole command; with a record whose files are set and that collects
// nothing, its files are acquired without asking.
int32_t AcquireTiffFiles(int32_t row, AcquireRecord* record);
// One file of a run (number `index` of `count`).
int32_t AcquireTiffFile(FileSpec file, int32_t formatNumber, uint8_t proxy, uint32_t* option, int32_t index,
                        int32_t count);
// The raster module's answer for the file, -1 when it is not loaded.
int32_t AcquireTiffThroughRaster(FileSpec file, uint8_t proxy, uint32_t* option, int32_t index, int32_t count);
// `rect` moved so that it is centred in `frame` (halves toward minus
// infinity); both 16.16.
FixedRect CenterRect(const FixedRect& rect, const FixedRect& frame);

// The step's descriptor from the record, and back.
int32_t WriteAcquireDescriptor(const AcquireRecord& record, ActionDescriptor** out);
int32_t ReadAcquireDescriptor(ActionDescriptor* descriptor, AcquireRecord& record);
void RecordAcquireAction(AcquireRecord& record);
// The recorded step played again; mode 1 lets the user choose the files
// again and hands back the new step at `holder`.
int32_t ReplayAcquireAction(ActionDescriptor** holder, int32_t mode);

}  // namespace lm::import
