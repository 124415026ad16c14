// The ink palette's own tools while a script plays. An entry opened twice:
// the colour picker a module registered for the host's colour editing edits
// a copy of the entry's colour; the colour the user accepts is applied to
// the palette's target as a chosen colour is, and a cancel changes nothing.
// The eyedropper: the ink of the object clicked becomes the current one,
// and the colour palettes are told what was picked.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/color_records.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/ink_palette_records.h"
#include "ui_internal.h"

namespace lm::host {

std::string EditInkEntry(Host& host, size_t entry) {
  Documents& documents = host.documents();
  const Document* document = documents.current();
  const std::vector<const Ink*> inks = document ? documents.InksOf(*document) : std::vector<const Ink*>{};
  if (entry < 1 || entry > inks.size()) return "the ink palette has no entry " + std::to_string(entry);
  const Ink& ink = *inks[entry - 1];
  ColorPickerRequest request{};
  if (ink.type != kInkSolid || ink.data.size() != sizeof request.color)
    return "the ink palette's entry " + std::to_string(entry) + " is no colour the picker edits";
  const auto picker = host.ui().colorPickers().find(1);
  if (picker == host.ui().colorPickers().end() || host.tools().Get(picker->second.toolId) == nullptr)
    return "no module gives the host a colour picker";
  std::memcpy(&request.color, ink.data.data(), sizeof request.color);
  std::memcpy(request.name, ink.name.data(), std::min(ink.name.size(), sizeof request.name - 1));
  request.result = 1;
  host.tools().Send<TM_RUN_COLOR_PICKER>(picker->second.toolId, request);
  if (request.result != 0) return "";
  request.name[sizeof request.name - 1] = '\0';
  const int32_t status = host.procs().ApplyInkToTarget(&request.color, sizeof request.color, kInkSolid, request.name,
                                                       documents.inkPalette().target);
  return status == kResultOk ? "" : "the edited colour could not be applied";
}

std::string PickInkAt(Host& host, double h, double v) {
  Documents& documents = host.documents();
  const DrawingObject* object = documents.FindObject(ObjectUnderPoint(documents, DoubleToFixed(h), DoubleToFixed(v)));
  if (object == nullptr) return "no object there to pick an ink from";
  const int32_t target = documents.inkPalette().target;
  const InkRef picked = target == kInkTargetPen ? object->header.penInk : object->header.fillInk;
  const Ink* ink = documents.FindInk(picked);
  if (ink == nullptr)
    return target == kInkTargetPen ? "the object there has no pen ink" : "the object there has no fill";
  // Read before the change: its listeners may make inks, which can move this one.
  InkPickedRecord record{};
  record.ink = picked;
  if (ink->type == kInkSolid && ink->data.size() == sizeof record.color)
    std::memcpy(&record.color, ink->data.data(), sizeof record.color);
  documents.SetCurrentInk(*documents.current(), target, picked);
  host.messages().Broadcast(TM_NOTIFY_INK_PICKED, &record);
  return "";
}

}  // namespace lm::host
