// StatusService: the status line and the progress display. The same table is
// the "QZX LM Status Suite". ProgressSuite ("QZ Progress Suite") is the
// suite form of the same progress display.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm {

struct StatusService {
  // 0 when the display started; the record is read, not kept (its title is copied).
  int32_t (*BeginProgress)(const ProgressRecord* record);
  int32_t (*BeginProgressText)(const char* title);
  void (*SetProgress)(double value, double total);
  void (*SetProgressText)(const char* text);
  // Nonzero once the user asked to stop; stays so until the display ends or
  // the cancel is acknowledged.
  int32_t (*IsProgressCancelled)();
  void (*AcknowledgeCancel)();
  void (*EndProgress)();
  // Fields 1-6 of the status line.
  void (*SetStatusField)(int32_t field, const char* text);
  void (*RefreshStatus)();
  // Nonzero while the status line is shown; a hidden one takes no fields.
  int32_t (*HasStatusBar)();
  // Field 3: a rectangle (top, left, bottom, right) or a point (v, h), in
  // document points, written as the status line shows them.
  void (*ShowStatusRect)(const FixedRect* rect);
  void (*ShowStatusPoint)(Fixed v, Fixed h);
};

struct ProgressSuite {
  int32_t (*Begin)();
  void (*SetText)(const char* text);
  // Both answer nonzero when the user asked to stop.
  int32_t (*Update)(double done, double total);
  int32_t (*SetProgress)(double done, double total);
  int32_t (*IsCancelled)();
  void (*End)();
};

}  // namespace lm
