// The host's record of shared state, as modules read it.
#pragma once

#include <cstdint>

#include "sdk/module_resources.h"
#include "sdk/records.h"

namespace lm {

struct HostContext;
struct DrawPortProcs;
struct HostServices;

struct HostGlobals {
  HostContext* hostContext;
  InstanceHandle appInstance;  // the host's instance: its string table
  uint8_t hostVersionOk;       // nonzero when the host is new enough
  uint8_t reserved[3];
  HostServices* hostServices;
  ColorRecord defaultColor;  // black
  ColorRecord paperColor;    // white
  char decimalSeparator;     // '.'
  int32_t hostFeatureLevel;
  int32_t screenResolution;  // dots per inch of the screen, 72 unless set
  int32_t exportRendering;   // +2216: nonzero while a page is drawn for an export
  // +3692: the host's own port procedures, never patched; hooks hand calls
  // back through it and restore patched fields from it.
  const DrawPortProcs* standardDrawPort;
  uint32_t useHostAccelerator;  // kept 0
  // +4024: nonzero while changes are not recorded for undo. The host sets it
  // while it undoes or redoes; a module may set it around changes it makes
  // on the host's behalf.
  int16_t undoRecordingOff;
  uint32_t renderFlags;  // +4844: 0x1 while the drawing in progress is antialiased
  // Nonzero when the host runs a double-byte script (Japanese, Chinese,
  // Korean): formats and names that need a single-byte one are left out.
  uint8_t doubleByteText;
};

}  // namespace lm
