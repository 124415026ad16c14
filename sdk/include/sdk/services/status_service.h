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
  // document points, written in the current document's unit as the status
  // line shows them.
  void (*ShowStatusRect)(const FixedRect* rect);
  void (*ShowStatusPoint)(Fixed v, Fixed h);
  // A distance in document points as the current document measures it: in
  // its unit, with the unit's decimals and short name ("2.54 cm"; points
  // without a document). 0, or -1 (and `out` empty) when the text and its
  // terminator do not fit `size` bytes.
  int32_t (*FormatDistance)(Fixed value, char* out, int32_t size);
  // A point (v, h) as "H, V", each a distance as FormatDistance writes it.
  int32_t (*FormatPoint)(Fixed v, Fixed h, char* out, int32_t size);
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
