// The standard view procedures and ViewDrawService: views are off-screen
// drawings of a page at a resolution; with the standard port they paint
// into a raster of their own, with a patched port the drawing goes wherever
// the patch sends it.
#include <memory>
#include <new>
#include <set>

#include "host/documents.h"
#include "host/draw_postscript.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/text.h"
#include "sdk/fixed.h"

namespace lm {
struct View {
  int32_t kind = 0;
  int32_t dpi = 72;
  uint32_t flags = 0;
  uint32_t extraFlags = 0;
  int32_t mode = 0;
  int32_t antialias = 1;
  ViewDrawFilter filter = nullptr;
  void* filterData = nullptr;
  ViewObjectClassifier classifier = nullptr;
  void* classifierData = nullptr;
  std::unique_ptr<host::RasterTarget> raster;
};
}  // namespace lm

namespace lm::host {
namespace {

// --- the standard view procedures: brackets that need no work of their own

int32_t BeginViewDrawing() { return 0; }
int32_t EndViewDrawing() { return 0; }
int16_t EnterContainer(PageRef, LayerRef) { return 0; }
int16_t LeaveContainer(PageRef, LayerRef) { return 0; }
int32_t IsObjectDrawable(ObjectRef object) { return CurrentHost().documents().FindObject(object) != nullptr; }
// Nonzero: the host draws the object's content.
int32_t BeginObjectDraw(ObjectRef, void*) { return 1; }
int32_t EndObjectDraw(int32_t, ObjectRef, int32_t) { return 0; }
int32_t EnterObjectContext(ObjectRef object, void*) { return object; }
int32_t LeaveObjectContext(int32_t) { return 0; }
// An object's own PostScript goes into the PostScript page being written;
// a raster has no place for it.
int32_t WritePostScriptPassthrough(const char* text, int32_t length) {
  if (PostScriptPage* page = CurrentDrawing().postScript()) page->Passthrough(text, length);
  return 0;
}
int32_t EndPostScriptObject() {
  if (PostScriptPage* page = CurrentDrawing().postScript()) page->EndObject();
  return 0;
}
void* gViewContext = nullptr;
void SetViewContext(void* context) { gViewContext = context; }
void* GetViewContext() { return gViewContext; }
int32_t BeginObjectDrawing() { return 0; }
int32_t EndObjectDrawing() { return 0; }

// --- ViewDrawService

std::set<View*>& Views() {
  static std::set<View*> views;
  return views;
}
View* Find(View* view) { return Views().count(view) ? view : nullptr; }

int32_t NewView(View** out, int32_t kind, int32_t dpi) {
  if (out == nullptr) return -50;
  View* view = new (std::nothrow) View;
  if (view == nullptr) return -108;
  view->kind = kind;
  view->dpi = dpi > 0 ? dpi : 72;
  Views().insert(view);
  *out = view;
  return 0;
}
void DisposeView(View* view) {
  if (Find(view) == nullptr) return;
  if (view->raster && CurrentDrawing().raster() == view->raster.get()) CurrentDrawing().SetRaster(nullptr);
  Views().erase(view);
  delete view;
}
int32_t SetViewFlags(View* view, uint32_t flags) {
  if (!Find(view)) return -50;
  view->flags = flags;
  return 0;
}
int32_t SetViewExtraFlags(View* view, uint32_t flags) {
  if (!Find(view)) return -50;
  view->extraFlags = flags;
  return 0;
}
int32_t SetViewMode(View* view, int32_t mode) {
  if (!Find(view)) return -50;
  view->mode = mode;
  return 0;
}
int32_t SetViewSetup(View* view, const DocumentSetup*) { return Find(view) ? 0 : -50; }
int32_t SetViewAntialiasing(View* view, int32_t, int32_t on, int32_t) {
  if (!Find(view)) return -50;
  view->antialias = on;
  return 0;
}
int32_t SetViewDrawProc(View* view, ViewDrawFilter filter, void* data) {
  if (!Find(view)) return -50;
  view->filter = filter;
  view->filterData = data;
  return 0;
}
int32_t SetViewObjectClassifier(View* view, ViewObjectClassifier classify, void* data) {
  if (!Find(view)) return -50;
  view->classifier = classify;
  view->classifierData = data;
  return 0;
}

// Draws through the live port; the standard port paints into the view's
// raster, which is made for the area at the view's resolution (its pixels
// when first painted: an export drawing through its own port needs none,
// and a lack of memory for them fails the drawing as it fails here). While a
// render session or a device context takes the drawing (BeginDrawToDC,
// RenderSessionDraw), the view draws there at that destination's resolution.
template <typename Body>
int32_t DrawInView(View* view, const FixedRect& area, Body body) {
  if (!Find(view)) return -50;
  Drawing& drawing = CurrentDrawing();
  RasterTarget* savedRaster = drawing.raster();
  const int32_t savedResolution = drawing.context().resolution;
  const bool joined = drawing.state().drawTarget != nullptr && savedRaster != nullptr;
  if (!joined) {
    try {
      view->raster = RasterTarget::Deferred(area, view->dpi);
    } catch (const std::bad_alloc&) {
      return -108;
    }
    drawing.SetRaster(view->raster.get());
    drawing.context().resolution = view->dpi;
  }
  // A view drawn while another draws (a module capturing part of the page
  // it is exporting) gives the outer view its filter back.
  const ViewDrawFilter savedFilter = drawing.objectFilter();
  void* const savedFilterData = drawing.objectFilterData();
  drawing.SetObjectFilter(view->filter, view->filterData);
  const ViewObjectClassifier savedClassifier = drawing.objectClassifier();
  void* const savedClassifierData = drawing.objectClassifierData();
  drawing.SetObjectClassifier(view->classifier, view->classifierData);
  HostGlobals& globals = CurrentHost().globals();
  const uint32_t savedFlags = globals.renderFlags;
  if (view->antialias) globals.renderFlags |= 0x1;
  int32_t result = 0;
  try {
    result = body();
  } catch (const std::bad_alloc&) {
    result = -108;  // no memory for the view's pixels (or what it drew)
  }
  drawing.context().resolution = savedResolution;
  globals.renderFlags = savedFlags;
  drawing.SetObjectFilter(savedFilter, savedFilterData);
  drawing.SetObjectClassifier(savedClassifier, savedClassifierData);
  drawing.SetRaster(savedRaster);
  return result;
}

FixedRect PageArea(PageRef page, const FixedRect* rect) {
  if (rect) return *rect;
  const Page* p = CurrentHost().documents().FindPage(page);
  return p ? p->rect : FixedRect{};
}

int32_t DrawView(View* view, PageRef page, const FixedRect* rect, int32_t, int32_t) {
  if (CurrentHost().documents().FindPage(page) == nullptr) return -50;
  return DrawInView(view, PageArea(page, rect), [&] { return CurrentDrawing().DrawPage(page, rect); });
}
int32_t DrawLayers(View* view, PageRef page, const LayerRef* layers, int32_t count, const FixedRect* rect) {
  if (CurrentHost().documents().FindPage(page) == nullptr || count < 0 || (layers == nullptr && count > 0)) return -50;
  const std::vector<LayerRef> listed(layers, layers + count);
  return DrawInView(view, PageArea(page, rect), [&] { return CurrentDrawing().DrawPageLayers(page, listed); });
}
int32_t DrawObjectList(View* view, const ObjectList* list, const FixedRect* rect) {
  if (list == nullptr || rect == nullptr) return -50;
  return DrawInView(view, *rect, [&] { return CurrentDrawing().DrawObjects(list->items); });
}

int32_t DrawTextRecord(const Rect16* area, TextRecord* record, int32_t, int32_t, int32_t) {
  Text& text = CurrentHost().text();
  DrawingObject object;
  if (record == nullptr || !text.IsRecord(record) || !text.Load(*record, object.editExtras().text)) return -1;
  object.header.kind = kObjectText;
  const LayoutFrame frame = text.FrameOf(*record);
  object.header.frame = {DoubleToFixed(frame.top), DoubleToFixed(frame.left), DoubleToFixed(frame.bottom),
                         DoubleToFixed(frame.right)};
  object.header.bounds = object.header.frame;
  if (frame.autoSize) object.editExtras().fields[kFieldTextFollows] = 1;
  Drawing& drawing = CurrentDrawing();
  object.header.fillInk = drawing.context().defaultTextInk;
  DrawPortProcs& port = drawing.port();
  int32_t state = 0;
  if (area != nullptr) {
    const FixedRect clip{IntToFixed(area->top), IntToFixed(area->left), IntToFixed(area->bottom),
                         IntToFixed(area->right)};
    state = port.SavePortState();
    port.DrawRect(kVerbClip, &clip);
    port.ClipPortState();
  }
  const int32_t result = drawing.DrawLooseText(object);
  if (area != nullptr) port.RestorePortState(state);
  return result;
}

}  // namespace

void FillStandardViewProcs(ViewProcs& view) {
#define LM_FILL(name, offset, result, args) view.name = &name;
  LM_VIEW_PROCS(LM_FILL)
#undef LM_FILL
}

void FillViewDrawService(ViewDrawService& service) {
  service.NewView = &NewView;
  service.DisposeView = &DisposeView;
  service.SetViewFlags = &SetViewFlags;
  service.SetViewExtraFlags = &SetViewExtraFlags;
  service.SetViewMode = &SetViewMode;
  service.SetViewSetup = &SetViewSetup;
  service.SetViewAntialiasing = &SetViewAntialiasing;
  service.SetViewDrawProc = &SetViewDrawProc;
  service.SetViewObjectClassifier = &SetViewObjectClassifier;
  service.DrawView = &DrawView;
  // The variant differs only in what the export's render word asks; the host draws alike.
  service.DrawViewVariant = &DrawView;
  service.DrawLayers = &DrawLayers;
  service.DrawObjectList = &DrawObjectList;
  service.DrawTextRecord = &DrawTextRecord;
}

}  // namespace lm::host
