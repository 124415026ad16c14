// The text settings of a drawing state, kept in the caller's save area
// around a measurement: SetDrawingFont changes them (and the font of the
// device context the state draws into), RestoreTextDrawState puts back what
// the save found.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/fonts.h"
#include "platform/gdi.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/text_layout_records.h"
#include "text_procs_internal.h"

namespace lm::host::textprocs {
namespace {

constexpr uint32_t kSavedTag = 0x54445331;  // marks an area a save filled

struct SavedTextSettings {
  uint32_t tag;
  int32_t serial;
  DrawState* state;
  int16_t font;
  int16_t reserved;
  Fixed fontSize;
  int32_t textStyle;
  int32_t metrics[3];
  platform::HGDIOBJ contextFont;  // the device context's font before the save
  platform::HFONT madeFont;       // the font SetDrawingFont made, deleted on restore
  void* outer;                    // the save this one nests in
};
static_assert(sizeof(SavedTextSettings) <= kTextDrawStateSize);

// The save SetDrawingFont works in: the innermost one not yet restored.
// Saves nest, and only the innermost may be restored. The caller's area may
// lie at any address: it is read and written whole.
void* openSave = nullptr;

SavedTextSettings Read(const void* area) {
  SavedTextSettings s;
  std::memcpy(&s, area, sizeof s);
  return s;
}
int32_t lastSerial = 0;

DrawState* StateOr(DrawState* state) {
  if (state != nullptr) return state;
  HostContext* context = CurrentHost().globals().hostContext;
  return context != nullptr ? context->drawState : nullptr;
}

platform::HDC TargetOf(const DrawState& state) { return static_cast<platform::HDC>(state.drawTarget); }

int32_t SaveTextDrawState(void* area, int32_t* saved, DrawState* given) {
  DrawState* state = StateOr(given);
  if (area == nullptr || saved == nullptr || state == nullptr || !Fits(area, kTextDrawStateSize)) {
    return kResultRefused;
  }
  SavedTextSettings s{};
  s.tag = kSavedTag;
  s.serial = ++lastSerial;
  s.state = state;
  s.font = state->font;
  s.fontSize = state->fontSize;
  s.textStyle = state->textStyle;
  std::memcpy(s.metrics, state->metrics, sizeof s.metrics);
  s.outer = openSave;
  if (state->drawTarget != nullptr) s.contextFont = platform::GetCurrentObject(TargetOf(*state), platform::OBJ_FONT);
  std::memset(area, 0, kTextDrawStateSize);
  std::memcpy(area, &s, sizeof s);
  *saved = s.serial;
  openSave = area;
  return kResultOk;
}

int32_t SetDrawingFont(const Fixed* size, int16_t font, int16_t face) {
  DrawState* state = openSave != nullptr ? Read(openSave).state : StateOr(nullptr);
  Fonts& fonts = CurrentHost().fonts();
  const FontEntry* entry = fonts.Find(font);
  if (state == nullptr || size == nullptr || *size <= 0 || entry == nullptr) return kResultRefused;
  const double points = FixedToDouble(*size);
  const int16_t style = int16_t(face & (kFaceBold | kFaceItalic));
  state->font = font;
  state->fontSize = *size;
  state->textStyle = face;
  const double ascent = fonts.Ascent(font, style, points), height = fonts.LineHeight(font, style, points);
  state->metrics[0] = int32_t(std::lround(ascent));
  state->metrics[1] = int32_t(std::lround(height - ascent));
  state->metrics[2] = int32_t(std::lround(points));
  if (state->drawTarget == nullptr) return kResultOk;
  // The device context measures with a font of the same face and size.
  platform::LOGFONTA request{};
  request.lfHeight = -int32_t(std::lround(points));
  request.lfWeight = (face & kFaceBold) != 0 ? 700 : 400;
  request.lfItalic = (face & kFaceItalic) != 0 ? 1 : 0;
  std::snprintf(request.lfFaceName, sizeof request.lfFaceName, "%s", entry->name.c_str());
  platform::HFONT made = platform::CreateFontIndirectA(&request);
  if (made == nullptr) return kResultRefused;
  if (platform::SelectObject(TargetOf(*state), made) == nullptr) {
    platform::DeleteObject(made);
    return kResultRefused;
  }
  if (openSave != nullptr) {
    SavedTextSettings open = Read(openSave);
    if (open.madeFont != nullptr) platform::DeleteObject(open.madeFont);
    open.madeFont = made;
    std::memcpy(openSave, &open, sizeof open);
  }
  return kResultOk;
}

int32_t RestoreTextDrawState(const void* area, int32_t saved, DrawState* given) {
  if (area == nullptr || area != openSave) return kResultRefused;
  const SavedTextSettings s = Read(area);
  DrawState* state = StateOr(given);
  if (s.tag != kSavedTag || s.serial != saved || state != s.state) return kResultRefused;
  state->font = s.font;
  state->fontSize = s.fontSize;
  state->textStyle = s.textStyle;
  std::memcpy(state->metrics, s.metrics, sizeof s.metrics);
  if (state->drawTarget != nullptr && s.contextFont != nullptr) platform::SelectObject(TargetOf(*state), s.contextFont);
  if (s.madeFont != nullptr) platform::DeleteObject(s.madeFont);
  openSave = s.outer;
  return kResultOk;
}

}  // namespace

void InstallDrawStateProcs(HostProcs& procs) {
  procs.SaveTextDrawState = &SaveTextDrawState;
  procs.SetDrawingFont = &SetDrawingFont;
  procs.RestoreTextDrawState = &RestoreTextDrawState;
}

}  // namespace lm::host::textprocs
