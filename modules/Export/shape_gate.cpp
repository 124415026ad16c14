#include "shape_gate.h"

#include <cstring>
#include <utility>
#include <vector>

#include "checks.h"
#include "drawn_image.h"
#include "export_records.h"
#include "message_filter.h"
#include "options.h"
#include "sdk/fixed.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/view_draw_service.h"
#include "shell/listed_layers.h"
#include "shell/module_globals.h"

namespace lm::exporter::ShapeGate {
namespace {

constexpr int32_t kFrameVerb = 1;
constexpr int32_t kFillBits = 0xA;
constexpr int32_t kFurtherFrameVerb = 0x80;
constexpr int32_t kExportCaptureKind = 3;
constexpr int32_t kMaxWriterDashes = 6;

struct GateState {
  ShapeFilter* filter = nullptr;
  InsoExportOptions* options = nullptr;
  View* view = nullptr;
  PageService* pages = nullptr;
  ViewDrawService* draw = nullptr;
  PageRef page = kInvalidPageId;
  int32_t portAccess = 1;
  bool portHeld = false;  // scale, origin and capture kind are the gate's
  Fixed scaleX = 0x10000;
  Fixed scaleY = 0x10000;
  FixedPoint origin{};
  int32_t captureKind = 0;
  double outputScale = 1.0;
  bool textObject = false;
};
GateState gGate;

exportkit::RestoreList& Bypass() {
  static exportkit::RestoreList list;
  return list;
}

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }
ViewProcs& Views() { return *ModuleHostGlobals->hostContext->viewProcs; }
const DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }

template <auto Proc>
decltype(Proc) Saved() {
  return Bypass().Replaced<Proc>();
}

// The saved procedure's answer, or `missing` when the gate replaced none.
template <auto Proc, typename Result, typename... Args>
Result CallSaved(Result missing, Args... args) {
  auto saved = Saved<Proc>();
  return saved != nullptr ? saved(args...) : missing;
}

void RestorePort() {
  DrawPortProcs& port = Port();
  port.SetPortOrigin(&gGate.origin);
  port.SetPortScale(gGate.scaleX, gGate.scaleY);
  if (gGate.portAccess != 0) Services().document->EndPortAccess();
  gGate.portAccess = 0;
  port.SetCaptureKind(gGate.captureKind);
  gGate.portHeld = false;
}

size_t PointTotal(const int32_t* counts, int16_t count) {
  size_t total = 0;
  for (int16_t run = 0; run < count; ++run) total += counts[run] > 0 ? size_t(counts[run]) : 0;
  return total;
}

// The writer gets the points after the drawing's matrices; the caller's
// array is the host's and stays as it was.
template <typename Write>
int32_t LowDraw(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count, Write write) {
  if (gGate.filter == nullptr || points == nullptr || counts == nullptr) return -1;
  std::vector<DoublePoint> copy(points, points + PointTotal(counts, count));
  TransformByDrawingMatrix(copy.data(), copy.size());
  write(verb, copy.data(), counts, count);
  return 0;
}

}  // namespace

ShapeFilter* Filter() { return gGate.filter; }
void DrawAsHost(void (*draw)(void* data), void* data) {
  ShapeFilter* writer = std::exchange(gGate.filter, nullptr);
  if (writer == nullptr || !gGate.portHeld) {
    draw(data);
    gGate.filter = writer;
    return;
  }
  // The host's own procedures and the port as the export found it, then the
  // export's again.
  Bypass().RestoreAll();
  DrawPortProcs& port = Port();
  Fixed scaleX = 0, scaleY = 0;
  FixedPoint origin{};
  port.GetPortScale(&scaleX, &scaleY);
  port.GetPortOrigin(&origin);
  const int32_t kind = port.SetCaptureKind(gGate.captureKind);
  port.SetPortScale(gGate.scaleX, gGate.scaleY);
  port.SetPortOrigin(&gGate.origin);
  draw(data);
  port.SetPortOrigin(&origin);
  port.SetPortScale(scaleX, scaleY);
  port.SetCaptureKind(kind);
  writer->InstallHooks(&Bypass());
  gGate.filter = writer;
}
View* ViewBuffer() { return gGate.view; }
double OutputScale() { return gGate.outputScale; }
PageRef CurrentPage() { return gGate.page; }
exportkit::RestoreList& BypassTable() { return Bypass(); }

int32_t Begin(ShapeFilter* filter, InsoExportOptions* options) {
  EXPORT_CHECK(filter != nullptr, "pExportFilter");
  EXPORT_CHECK(options != nullptr, "pExportOptions");
  EXPORT_CHECK(gGate.filter == nullptr, "NULL == m_pExportFilter");
  if (filter == nullptr || options == nullptr) return 0;
  gGate.options = options;
  gGate.pages = Services().page;
  gGate.draw = Services().viewDraw;
  gGate.page = kInvalidPageId;
  gGate.textObject = false;

  gGate.portAccess = Services().document->BeginPortAccess();
  DrawPortProcs& port = Port();
  gGate.captureKind = port.SetCaptureKind(kExportCaptureKind);
  const int32_t dpi = ResolutionToDpi(options->resolution);
  EXPORT_CHECK(dpi != 0, "m_pExportOptions->OutputPrecisionDPI()");
  gGate.outputScale = double(dpi) * 0.013888888888888888;
  port.GetPortScale(&gGate.scaleX, &gGate.scaleY);
  port.SetPortScale(DoubleToFixed(gGate.outputScale), DoubleToFixed(gGate.outputScale));
  port.GetPortOrigin(&gGate.origin);
  const FixedPoint zero{};
  port.SetPortOrigin(&zero);
  gGate.portHeld = true;

  if (filter->CreateViewBuffer(&gGate.view) == 1) {
    filter->InstallHooks(&Bypass());
    gGate.filter = filter;
    return 1;
  }
  gGate.view = nullptr;
  gGate.options = nullptr;
  gGate.pages = nullptr;
  gGate.draw = nullptr;
  RestorePort();
  return 0;
}

void End() {
  gGate.filter = nullptr;
  gGate.options = nullptr;
  Bypass().RestoreAll();
  if (gGate.view != nullptr && gGate.draw != nullptr) gGate.draw->DisposeView(gGate.view);
  gGate.view = nullptr;
  gGate.pages = nullptr;
  gGate.draw = nullptr;
  gGate.textObject = false;
  // A failed Begin already put the port back.
  if (gGate.portHeld) RestorePort();
  gGate.page = kInvalidPageId;
}

void RestoreAtUnload() { Bypass().RestoreAll(); }

int32_t GetPageCount() { return Services().page->GetPageCount(); }

void SelectPage(int32_t index) {
  PageService* pages = Services().page;
  gGate.page = index >= 1 ? pages->GetPageByIndex(index) : pages->GetCurrentPage();
}

void FillPageRecord(PageRef page, PageRecord* record) {
  PageService* pages = Services().page;
  std::memset(record, 0, sizeof *record);
  pages->GetPageName(page, record->name, int32_t(sizeof record->name));
  FixedRect rect{};
  pages->GetPageRect(page, &rect);
  record->width = rect.right - rect.left;
  record->height = rect.bottom - rect.top;
  record->value = pages->GetPageValue(page);
  record->flag = pages->GetPageFlag(page);
  record->sideClass = pages->GetPageSide(page) != 0 ? 3 : pages->IsOtherSidePage(page) != 0 ? 2 : 1;
}

void FillLayerInfo(PageRef page, LayerRef layer, LayerInfo* info) {
  PageService* pages = Services().page;
  std::memset(info, 0, sizeof *info);
  pages->GetLayerName(layer, info->name, int32_t(sizeof info->name));
  int32_t hasPassword = 0;
  pages->GetLayerPassword(layer, &hasPassword, info->password, int32_t(sizeof info->password));
  info->grayed = pages->GetLayerGrayed(page, layer);
  info->visible = pages->GetLayerVisible(page, layer);
  info->editable = pages->GetLayerLocked(layer) == 0 ? 1 : 0;
  info->printable = pages->GetLayerPrintable(page, layer);
  info->shared = pages->IsLayerShared(layer);
  info->restricted = pages->IsLayerRestricted(layer);
  info->special = pages->IsLayerSpecial(layer);
  pages->GetLayerColor(layer, &info->colorOverride, &info->color);
}

namespace {

// Draws the selected objects; false when the drawing failed.
bool DrawSelection(PageRef page, const FixedRect& rect) {
  SelectionService* selection = Services().selection;
  const int32_t count = selection->GetSelectionCount();
  if (count <= 0) return true;
  ObjectList* list = selection->NewObjectList();
  if (list == nullptr) return true;
  for (int32_t i = 1; i <= count; ++i) selection->AddToSelectionList(list, selection->GetSelectedObject(i));
  EnterContainer(page, Services().page->GetCurrentLayer());
  const bool drawn = gGate.draw->DrawObjectList(gGate.view, list, &rect) == 0;
  selection->DisposeObjectList(list);
  return drawn;
}

}  // namespace

int32_t ExportPage() {
  EXPORT_CHECK(gGate.page != kInvalidPageId, "m_iCurrentPageId != INVALIDPAGEID");
  ShapeFilter* filter = gGate.filter;
  if (filter == nullptr || gGate.page == kInvalidPageId) return 0;
  const PageRef page = gGate.page;
  FixedRect rect{};
  gGate.pages->GetPageRect(page, &rect);
  const double s = gGate.outputScale;
  filter->SetPageMatrix(s, 0, 0, -s, 0, 0);
  filter->SetPen(nullptr);
  PageRecord record;
  FillPageRecord(page, &record);
  filter->BeginPage(&record, 0);
  Views().BeginViewDrawing();

  const int32_t wanted = filter->IsPageWanted(page);
  filter->BeginGroupStack();
  int32_t written = 0;
  if (wanted != 0) {
    bool drawn = true;
    if (gGate.options->selectionOnly != 0) {
      drawn = DrawSelection(page, rect);
    } else if (gGate.options->objectList != 0) {
      const std::vector<LayerRef> layers = ListedExportLayers(gGate.options->objectList);
      drawn = gGate.draw->DrawLayers(gGate.view, page, layers.data(), int32_t(layers.size()), &rect) == 0;
    } else {
      drawn = gGate.draw->DrawView(gGate.view, page, &rect, 0, 0) == 0;
    }
    if (drawn) written = filter->PageDrawn(page) != 0 ? 1 : 0;
  }
  filter->EndGroupStack();
  Views().EndViewDrawing();
  if (written != 0) filter->EndPage();
  return written;
}

bool CanWriterDraw(const int32_t* verb, bool floatingPoint) {
  const DrawState& state = State();
  const int32_t basicStrokeOnly = gGate.options != nullptr ? gGate.options->basicStrokeOnly : 0;
  if (verb != nullptr) {
    if (*verb == 0 || *verb == kFurtherFrameVerb) return true;
    if ((*verb & kFillBits) != 0 && state.fillInkKind > 1) return false;
    if ((*verb & kFrameVerb) != 0 && basicStrokeOnly == 0 && state.penInkKind > 1) return false;
  }
  if (state.lineStyleKind > 1 && basicStrokeOnly == 0) return false;
  if (state.transformed != 0 && !floatingPoint) return false;
  if (state.passThrough != 0) return false;
  if (state.dashOn != 0 && state.dash.count > kMaxWriterDashes) return false;
  return true;
}

int16_t NeedsHostRendering() {
  const DrawState& state = State();
  if (state.lineStyleKind != 0 && state.lineStyleKind != 1) return 1;
  if (state.fillInkOn != 0 && state.fillInkKind != 0 && state.fillInkKind != 1) return 1;
  if (state.penInkOn != 0 &&
      ((state.penWidth > 1 && state.penHeight != 0) || (state.penHeight > 1 && state.penWidth != 0)))
    return 1;
  if (state.effectByte != 0) return 1;
  return 0;
}

bool GetDrawingMatrix(Matrix* out) {
  const DrawState& state = State();
  Matrix matrix;
  if (state.viewTransformed != 0) {
    matrix = state.viewMatrix;
    if (state.transformed != 0) Host().ConcatMatrix(&matrix, &state.objectMatrix);
  } else if (state.transformed != 0) {
    matrix = state.objectMatrix;
  } else {
    return false;
  }
  if (out != nullptr) *out = matrix;
  return true;
}

bool TransformByDrawingMatrix(DoublePoint* points, size_t count) {
  Matrix matrix;
  if (!GetDrawingMatrix(&matrix)) return false;
  TransformRecord record{};
  Host().BuildMatrixWithInverse(&matrix, &record);
  const double* m = record.matrix.m;
  for (size_t i = 0; i < count; ++i) {
    const DoublePoint p = points[i];
    points[i] = {m[0] * p.h + m[3] * p.v + m[6], m[1] * p.h + m[4] * p.v + m[7]};
  }
  return true;
}

int32_t DrawLine(const FixedPoint* from, const FixedPoint* to) {
  if (gGate.filter != nullptr && CanWriterDraw(nullptr, false)) return gGate.filter->ExDrawLine(from, to) != 0 ? 0 : -1;
  return CallSaved<&DrawLine>(-1, from, to);
}

int32_t DrawRect(int32_t verb, const FixedRect* rect) {
  if (gGate.filter != nullptr && CanWriterDraw(&verb, false)) return gGate.filter->ExDrawRect(verb, rect) != 0 ? 0 : -1;
  return CallSaved<&DrawRect>(-1, verb, rect);
}

int32_t DrawRoundRect(int32_t verb, const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight) {
  if (gGate.filter != nullptr && CanWriterDraw(&verb, false))
    return gGate.filter->ExDrawRoundRect(verb, rect, cornerWidth, cornerHeight) != 0 ? 0 : -1;
  return CallSaved<&DrawRoundRect>(-1, verb, rect, cornerWidth, cornerHeight);
}

int32_t DrawOval(int32_t verb, const FixedRect* rect) {
  if (gGate.filter != nullptr && CanWriterDraw(&verb, false)) return gGate.filter->ExDrawOval(verb, rect) != 0 ? 0 : -1;
  return CallSaved<&DrawOval>(-1, verb, rect);
}

int32_t FPDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) {
  if (gGate.filter != nullptr && CanWriterDraw(&verb, true))
    return gGate.filter->FPDrawPolygon(verb, points, counts, count) != 0 ? 0 : -1;
  return CallSaved<&FPDrawPolygon>(-1, verb, points, counts, count);
}

// The fill and the outline go their own ways when only one of them is simple.
int32_t FPDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) {
  ShapeFilter* filter = gGate.filter;
  if (filter == nullptr) return CallSaved<&FPDrawBezier>(-1, verb, points, counts, count);
  if (CanWriterDraw(&verb, true)) return filter->FPDrawBezier(verb, points, counts, count) != 0 ? 0 : -1;
  int32_t result = 0;
  const int32_t fill = verb & ~kFrameVerb;
  if (CanWriterDraw(&fill, true))
    filter->FPDrawBezier(fill, points, counts, count);
  else
    result = CallSaved<&FPDrawBezier>(-1, fill, points, counts, count);
  if ((verb & kFrameVerb) != 0) {
    const int32_t frame = kFrameVerb;
    if (CanWriterDraw(&frame, true))
      filter->FPDrawBezier(frame, points, counts, count);
    else
      result = CallSaved<&FPDrawBezier>(-1, frame, points, counts, count);
  }
  return result;
}

int32_t FPLowDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) {
  return LowDraw(verb, points, counts, count, [](int32_t v, const DoublePoint* p, const int32_t* c, int16_t n) {
    gGate.filter->FPLowDrawPolygon(v, p, c, n);
  });
}

int32_t FPLowDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count) {
  return LowDraw(verb, points, counts, count, [](int32_t v, const DoublePoint* p, const int32_t* c, int16_t n) {
    gGate.filter->FPLowDrawBezier(v, p, c, n);
  });
}

int32_t DrawPixelMapAt(const PixelMapRecord* map, int32_t, int32_t v, int32_t h, const uint8_t* colorTable,
                       const PixelMapRecord* mask, int16_t mode) {
  EXPORT_CHECK(mask == nullptr, "pMask == NULL");
  EXPORT_CHECK(mode == kModeNormal, "iMode == kModeNormal");
  EXPORT_CHECK(map != nullptr, "pData");
  if (gGate.filter == nullptr || map == nullptr) return -1;
  DrawnImage image;
  image.InitFromPixelMap(map, h, v, uint16_t(mode), colorTable, mask);
  const int32_t taken = gGate.filter->DrawImage(&image);
  image.FreePixels();
  return taken == 0 ? 1 : 0;
}

int32_t SavePortState() {
  if (gGate.filter != nullptr) gGate.filter->OnSavePortState();
  return 0;
}

int32_t MarkPortState() {
  if (gGate.filter != nullptr) gGate.filter->OnMarkPortState();
  return 1;
}

int32_t RestorePortState(int32_t) { return gGate.filter != nullptr ? gGate.filter->OnRestorePortState() : 0; }

int32_t BeginTextObject() {
  if (gGate.filter != nullptr && NeedsHostRendering() == 0) {
    gGate.filter->BeginText();
    return 0;
  }
  gGate.textObject = true;
  return CallSaved<&BeginTextObject>(-1);
}

int32_t EndTextObject() {
  if (gGate.filter != nullptr && NeedsHostRendering() == 0) {
    gGate.filter->EndText();
    return 0;
  }
  gGate.textObject = false;
  return CallSaved<&EndTextObject>(-1);
}

int32_t SetTextStyle(const void* run, const void* layout) {
  if (gGate.filter != nullptr && NeedsHostRendering() == 0) {
    gGate.filter->SetTextStyle(run, layout);
    return 0;
  }
  return CallSaved<&SetTextStyle>(-1, run, layout);
}

int32_t TextSetup(int32_t font, int16_t size, uint8_t style, int32_t resolution) {
  return CallSaved<&TextSetup>(-1, font, size, style, resolution);
}

int32_t DrawTextBlock(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t e) {
  EXPORT_CHECK(line != nullptr, "pWiz");
  EXPORT_CHECK(line == nullptr || (line->scale != nullptr && *line->scale != 0), "pWiz->lHeight");
  if (gGate.filter != nullptr && !gGate.textObject && !(e == 0 && NeedsHostRendering() != 0) &&
      gGate.filter->DrawTextBlock(word, a, b, line, e) != 0)
    return 0;
  return CallSaved<&DrawTextBlock>(-1, word, a, b, line, e);
}

int32_t DrawTextLine(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t verb,
                     int32_t flags) {
  if (gGate.filter == nullptr || Port().QueryDrawing(0, length) != 0)
    return CallSaved<&DrawTextLine>(-1, context, h, v, text, length, advance, verb, flags);
  return gGate.filter->DrawTextLine(context, h, v, text, length, advance, verb, flags);
}

int32_t NeedsHostRenderingProc(int32_t, int32_t) { return NeedsHostRendering(); }

int32_t QueryPortOption() { return 0; }

int16_t EnterContainer(PageRef page, LayerRef layer) {
  if (gGate.filter != nullptr) {
    LayerInfo info;
    FillLayerInfo(page, layer, &info);
    EXPORT_CHECK(gGate.filter->SetLayer(&info, 0) != 0, "Cannot save a LayerInfo");
  }
  return CallSaved<&EnterContainer>(int16_t(-1), page, layer);
}

int16_t LeaveContainer(PageRef page, LayerRef layer) {
  if (gGate.filter != nullptr) EXPORT_CHECK(gGate.filter->SetLayer(nullptr, 1) != 0, "Cannot save a LayerInfo");
  return CallSaved<&LeaveContainer>(int16_t(-1), page, layer);
}

int32_t BeginObjectDraw(ObjectRef object, void* value) {
  if (gGate.filter != nullptr && gGate.filter->BeginObject(object, value) != 0) return 0;
  return CallSaved<&BeginObjectDraw>(0, object, value);
}

int32_t EndObjectDraw(int32_t value, ObjectRef object, int32_t value2) {
  if (gGate.filter != nullptr) {
    if (const int32_t r = gGate.filter->EndObject(object, value2); r != 0) return r;
  }
  return CallSaved<&EndObjectDraw>(0, value, object, value2);
}

}  // namespace lm::exporter::ShapeGate
