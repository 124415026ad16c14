#include "exportkit/gate.h"

#include "exportkit/export_driver.h"
#include "shell/module_globals.h"

namespace lm::exportkit::LmGate {

ExFilter* filter = nullptr;
RestoreList* restoreList = nullptr;

namespace {

// The procedure that `hook` replaced, or null when the gate has none.
template <typename Proc>
Proc Host(Proc hook) {
  return restoreList != nullptr ? restoreList->Previous(hook) : nullptr;
}

}  // namespace

void Open(ExFilter& owner) {
  filter = &owner;
  restoreList = &owner.restoreList();
}

void Close() {
  if (restoreList != nullptr) restoreList->RestoreAll();
  filter = nullptr;
  restoreList = nullptr;
}

DrawPortProcs& HostPort() { return *ModuleHostGlobals->hostContext->drawPort; }
ViewProcs& HostViewProcs() { return *ModuleHostGlobals->hostContext->viewProcs; }

int16_t EnterContainer(PageRef page, LayerRef layer) {
  if (filter != nullptr) filter->EnterContainer(page, layer);
  auto host = Host(&EnterContainer);
  return host != nullptr ? host(page, layer) : int16_t{-1};
}

int16_t LeaveContainer(PageRef page, LayerRef layer) {
  if (filter != nullptr) filter->LeaveContainer(page, layer);
  auto host = Host(&LeaveContainer);
  return host != nullptr ? host(page, layer) : int16_t{-1};
}

int32_t BeginObject(ObjectRef object, void* word) {
  // A writer that took the object's beginning keeps the host's own from running.
  if (filter != nullptr && filter->BeginObject(object, reinterpret_cast<uintptr_t>(word)) == 0) return 0;
  auto host = Host(&BeginObject);
  return host != nullptr ? host(object, word) : -1;
}

int32_t EndObject(int32_t word1, ObjectRef object, int32_t word2) {
  if (filter != nullptr) {
    const int32_t r = filter->EndObject(word1, object, word2);
    if (r != 0) return r;
  }
  auto host = Host(&EndObject);
  return host != nullptr ? host(word1, object, word2) : 0;
}

int32_t TextQuery(int32_t a, int32_t b) {
  return filter != nullptr ? filter->AnswerTextQuery(static_cast<uint32_t>(a), b) : 1;
}
int32_t StateQuery() { return filter != nullptr ? filter->AnswerStateQuery() : 1; }
int32_t StrokeQuery(int32_t closeFlag) { return filter != nullptr ? filter->AnswerStrokeQuery(closeFlag) : 1; }
int32_t ModeQuery(int32_t word) { return filter != nullptr ? filter->AnswerModeQuery(word) : 1; }

int32_t CurvePath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return filter != nullptr && filter->DrawPath(1, flags, points, counts, subpaths) != 0 ? 0 : -1;
}

int32_t PolyPath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return filter != nullptr && filter->DrawPath(0, flags, points, counts, subpaths) != 0 ? 0 : -1;
}

int32_t SaveState() {
  int32_t state = 0;
  if (filter != nullptr) filter->BeginClip(&state);
  return state;
}
int32_t ClipState() { return filter != nullptr ? filter->FlushClip() : 0; }
int32_t RestoreState(int32_t state) { return filter != nullptr ? filter->EndClip(state) : 0; }

int32_t Pixmap(const PixelMapRecord* image, int32_t /*reserved*/, int32_t v, int32_t h, const uint8_t* colorTable,
               const PixelMapRecord* mask, int16_t mode) {
  return filter != nullptr && filter->DrawImage(image, v, h, colorTable, mask, mode) != 0 ? 0 : -1;
}

int32_t TextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t word,
                int32_t flags) {
  if (filter == nullptr) return -1;
  // The writer decides whether the host draws the run (as glyph paths) or it takes the characters.
  if ((filter->AnswerTextQuery(reinterpret_cast<uintptr_t>(text), length) & 0xFFFF) != 0) {
    auto host = Host(&TextRun);
    return host != nullptr ? host(context, h, v, text, length, advance, word, flags) : -1;
  }
  return filter->DrawTextRun(context, h, v, text, length, advance, word, flags) != 0 ? 0 : -1;
}

int32_t TextSetup(int32_t font, int16_t size, uint8_t style, int32_t resolution) {
  if (filter != nullptr && filter->SaveResolution(font, size, style, resolution) != 0) return 0;
  auto host = Host(&TextSetup);
  return host != nullptr ? host(font, size, style, resolution) : -1;
}

int32_t TextLine(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t c) {
  if (filter != nullptr && filter->TextLine(word, a, b, line, c) != 0) return 0;
  auto host = Host(&TextLine);
  return host != nullptr ? host(word, a, b, line, c) : -1;
}

int32_t Spare(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  if (filter != nullptr && filter->SpareDrawHook(a, b, c, d, e) != 0) return 0;
  auto host = Host(&Spare);
  return host != nullptr ? host(a, b, c, d, e) : -1;
}

int32_t PassOnShort(int16_t a, int32_t b, int32_t c) {
  auto host = Host(&PassOnShort);
  return host != nullptr ? host(a, b, c) : -1;
}

int32_t PassOnLong(int32_t a, int32_t b, int16_t c, int32_t d, int32_t e, int32_t f) {
  auto host = Host(&PassOnLong);
  return host != nullptr ? host(a, b, c, d, e, f) : -1;
}

}  // namespace lm::exportkit::LmGate
