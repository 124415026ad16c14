#include "macro_object_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "macro_object_data.h"
#include "macro_sets.h"
#include "palette_globals.h"
#include "sdk/draw_port.h"
#include "sdk/object_resources.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// The macros whose pictures are playing: a picture that holds an instance of
// its own macro (a damaged or hostile document) stops there instead of
// recursing without end.
std::vector<MacroEntry>& EntriesBeingDrawn() {
  static std::vector<MacroEntry> entries;
  return entries;
}

}  // namespace

int16_t PlayEveryPicture() { return 1; }

bool ReadInstanceData(ObjectRef object, MacroObjectData* data) {
  HostProcs& host = Host();
  const void* kept = host.GetObjectRecord(object);
  if (kept == nullptr || host.GetPluginObjectDataSize(object) < sizeof *data) return false;
  std::memcpy(data, kept, sizeof *data);
  return true;
}

int32_t DrawMacroPicture(const MacroEntry& entry, const void* picture, const FixedRect& destination, int16_t option) {
  std::vector<MacroEntry>& drawing = EntriesBeingDrawn();
  if (std::any_of(drawing.begin(), drawing.end(), [&](const MacroEntry& e) { return SameEntry(e, entry); })) return -1;
  drawing.push_back(entry);
  const int32_t status = Host().DrawPicture(picture, &destination, option);
  drawing.pop_back();
  return status;
}

void FitPictureToFrame(const void* picture, const FixedRect& f, FixedRect* bounds) {
  HostProcs& host = Host();
  FixedRect p{};
  if (host.GetPictureFrame(picture, &p) != 0) return;
  // A frame without width or height scales nothing.
  if (f.right == f.left || f.bottom == f.top) return;
  FixedRect& b = *bounds;
  const Fixed sx = host.FixedDiv(b.right - b.left, f.right - f.left);
  const Fixed sy = host.FixedDiv(b.bottom - b.top, f.bottom - f.top);
  b.left -= host.FixedMul(f.left - p.left, sx);
  b.top -= host.FixedMul(f.top - p.top, sy);
  b.right = b.left + host.FixedMul(sx, p.right - p.left);
  b.bottom = b.top + host.FixedMul(sy, p.bottom - p.top);
}

void DrawMacroObject(ObjectRef object) {
  HostProcs& host = Host();
  MacroObjectData data{};
  if (!ReadInstanceData(object, &data)) return;
  // The frame, not the bounds: a turned instance's bounds are its turned
  // box, and the port turns what is drawn in the frame already.
  FixedRect bounds{};
  host.GetObjectFrame(object, &bounds);
  const void* picture = host.GetMacroPicture(data.macro);
  if (gMacroGuard != nullptr && SameEntry(*gMacroGuard, data.macro)) gMacroGuard = nullptr;
  if (picture == nullptr) return;
  host.LockMacroPicture(data.macro);
  MacroRecord record{};
  host.GetMacroInfo(data.macro, &record);
  FitPictureToFrame(picture, record.pictureFrame, &bounds);
  PaletteGlobals* globals = ModuleGlobals();
  const bool measuring = globals != nullptr && globals->measuringMacro == 1;
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const auto saved = port.PictureHook;
  if (measuring) port.PictureHook = &PlayEveryPicture;
  DrawMacroPicture(data.macro, picture, bounds, int16_t(data.drawOption & 0xFFFF));
  if (measuring) port.PictureHook = saved;
  host.UnlockMacroPicture(data.macro);
}

int32_t ListInstancePicture(const ObjectResourcesRecord& request) {
  MacroObjectData data{};
  if (request.procs == nullptr || !ReadInstanceData(request.object, &data)) return 0;
  HostProcs& host = Host();
  const void* picture = host.GetMacroPicture(data.macro);
  // An instance whose macro the document lacks shows nothing, so needs nothing.
  if (picture == nullptr || request.procs->picture == nullptr) return 1;
  host.LockMacroPicture(data.macro);
  const int32_t refused = request.procs->picture(request.context, picture);
  host.UnlockMacroPicture(data.macro);
  return refused == 0 ? 1 : 0;
}

}  // namespace lm::macros
