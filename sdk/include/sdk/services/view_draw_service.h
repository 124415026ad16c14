// ViewDrawService (the "QZX LM View Draw Suite"): off-screen views into which
// the host draws pages, layers and object lists through the current drawing
// port (HostContext::drawPort). A module that patched the port receives the
// drawing; with the standard port the drawing lands in the view's raster.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm {

struct View;
struct ObjectList;
struct TextRecord;

// Asked for every object the view is about to draw: nonzero draws it.
using ViewDrawFilter = int32_t (*)(ObjectRef object, void* data);

// A filter of the other kind: asked for every object the view is about to
// draw (after its draw filter let the object through), it answers how the
// object is drawn.
enum ViewObjectDrawing : int32_t {
  kViewObjectAsDrawing = 0,  // through the port as always
  kViewObjectAsPixels = 1,   // drawn into pixels at the view's resolution,
                             // handed to the port as one picture (DrawPixmap)
                             // over the object's bounds, its coverage as mask
  kViewObjectLeftOut = 2,    // not drawn
};
using ViewObjectClassifier = int32_t (*)(ObjectRef object, void* data);

struct ViewDrawService {
  // 0 and *view on success; kind 0 screen-like, dpi the view's resolution.
  int32_t (*NewView)(View** view, int32_t kind, int32_t dpi);
  void (*DisposeView)(View* view);
  int32_t (*SetViewFlags)(View* view, uint32_t flags);
  int32_t (*SetViewExtraFlags)(View* view, uint32_t flags);
  int32_t (*SetViewMode)(View* view, int32_t mode);
  int32_t (*SetViewSetup)(View* view, const DocumentSetup* setup);
  // a: -1 keeps the current setting; b nonzero on; c quality 1..3.
  int32_t (*SetViewAntialiasing)(View* view, int32_t a, int32_t b, int32_t c);
  int32_t (*SetViewDrawProc)(View* view, ViewDrawFilter filter, void* data);
  // Draws the page's area `rect` (null: the whole page); 0 on success.
  int32_t (*DrawView)(View* view, PageRef page, const FixedRect* rect, int32_t word, int32_t flag);
  int32_t (*DrawViewVariant)(View* view, PageRef page, const FixedRect* rect, int32_t word, int32_t flag);
  // Only the listed layers of the page, in list order (an export of listed
  // layers); layers that are not the page's are passed over.
  int32_t (*DrawLayers)(View* view, PageRef page, const LayerRef* layers, int32_t count, const FixedRect* rect);
  int32_t (*DrawObjectList)(View* view, const ObjectList* list, const FixedRect* rect);
  // Draws an open text record as its text object would be drawn, laid out
  // in the record's own rectangle (a record that sizes itself grows to its
  // text), through the current port, without a view; runs without an ink of
  // their own take the default text ink (black without one). With `area`
  // the drawing stays inside it. The words are unused (0, 0, 2). 0, or -1
  // for no record.
  int32_t (*DrawTextRecord)(const Rect16* area, TextRecord* record, int32_t word1, int32_t word2, int32_t word3);
  // The view's classifier (null: every object as drawing); 0, or -50 for an
  // unknown view.
  int32_t (*SetViewObjectClassifier)(View* view, ViewObjectClassifier classify, void* data);
};

}  // namespace lm
