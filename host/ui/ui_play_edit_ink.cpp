// An ink palette entry opened twice while a script plays: the colour picker
// a module registered for the host's colour editing edits a copy of the
// entry's colour; the colour the user accepts is applied to the palette's
// target as a chosen colour is, and a cancel changes nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/color_records.h"
#include "sdk/host_procs.h"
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

}  // namespace lm::host
