// DocumentService ("QZX LM Document Suite"): the documents, the current one,
// its layout and setup, and the redraw requests modules make after changes.
#pragma once

#include <cstdint>

#include "sdk/document_settings.h"
#include "sdk/procs/documents_types.h"
#include "sdk/unit_records.h"

namespace lm {

struct DocumentService {
  // 0 and the current document (-1 when none).
  int32_t (*GetCurrentDocument)(DocumentRef* document);
  int32_t (*SetCurrentDocument)(DocumentRef document);
  int32_t (*CountDocuments)();
  // From 1; -1 when out of range.
  DocumentRef (*GetNthDocument)(int32_t index);
  // LayoutType of the current document (1 sheets, 2 pages, 3 slides); 0 without one.
  int32_t (*GetLayoutType)();
  int32_t (*IsAnimationDocument)();
  // 0 or 2.
  int32_t (*GetFacingPages)();
  int32_t (*SetFacingPages)(int32_t facing);
  int32_t (*GetDocumentSetup)(DocumentSetup* setup);
  int32_t (*SetDocumentSetup)(const DocumentSetup* setup);
  int32_t (*SetPageSize)(Fixed width, Fixed height);
  int32_t (*GetMargins)(FixedRect* margins);
  int32_t (*SetMargins)(const FixedRect* margins);
  // The union of the pages' rectangles.
  int32_t (*GetDocumentExtent)(FixedRect* extent);
  int32_t (*SetDocumentExtent)(const FixedRect* extent);
  // Nonzero with the matrix when the document has a transformation.
  int32_t (*HasDocumentTransform)();
  int32_t (*GetDocumentTransform)(Matrix* matrix);
  // Answers the previous value.
  int32_t (*SetRedrawEnabled)(int32_t enabled);
  int32_t (*IsRedrawInterrupted)();
  void (*RedrawDocument)();
  void (*RefreshAllViews)();
  void (*UpdateObject)(ObjectRef object, int32_t redraw);
  void (*RefreshObject)(ObjectRef object);
  void (*InvalidateDocumentRect)(const FixedRect* rect);
  void (*MarkDocumentChanged)();
  // Brackets a module's own use of the current drawing port outside the
  // host's drawing (an off-screen page pass): Begin answers a nonzero token
  // (the nesting depth), End closes the innermost bracket.
  int32_t (*BeginPortAccess)();
  void (*EndPortAccess)();
  // The onion skin of an animation document: a mode word and how many frames
  // before and after the current one show. Get: 0, -1 without a document.
  // Set: 0; -1 without a document or for a negative count.
  int32_t (*GetOnionSkinRange)(int32_t* mode, int16_t* before, int16_t* after);
  int32_t (*SetOnionSkinRange)(int32_t mode, int16_t before, int16_t after);
  // The current document's zero point (the origin of its rulers), in points
  // from the top left corner of its area. 0, -1 without a document.
  int32_t (*GetZeroPoint)(FixedPoint* point);
  int32_t (*SetZeroPoint)(const FixedPoint* point);
  // The current document's rulers, grid, guides and page setups (kept in
  // its document file). 0; -1 without a document, and Set refuses reals
  // that are not finite and a page setup index outside 0..5.
  int32_t (*GetDocumentSettings)(DocumentSettings* settings);
  int32_t (*SetDocumentSettings)(const DocumentSettings* settings);
  // The path text of the file the current document was opened from, copied
  // with its terminator: 0; -1 (an empty text) when the document has no
  // file or there is no document; -37 (an empty text) when `size` cannot
  // hold it.
  int32_t (*GetDocumentPathText)(char* buffer, int32_t size);
  // The unit the current document measures in (kept in its document file);
  // until one is set, the host's record of the setup's units. Set also makes
  // the setup's units the record's. 0; -1 without a document, and Set
  // refuses a unit code the host has no record of or a scale not above 0.
  int32_t (*GetDocumentUnitRecord)(DocumentUnitRecord* record);
  int32_t (*SetDocumentUnitRecord)(const DocumentUnitRecord* record);
  // Nonzero while a tool-event hook (InstallToolEventHook) runs: the edit
  // it belongs to takes the align requests (sdk/align_records.h).
  int32_t (*IsToolHookActive)();
  // The current document's drawing scales as units it measures in; the
  // first scale is the current one. Register adds `unit` (its name, its two
  // sides and origin) after the others unless an equal one (name and sides)
  // is there, and gives the scale's number (from 1) in `index`, changing
  // none of the others; `unitFactor` is the points of one unit of the page
  // side and must be above 0. Select makes scale `index` the first, the
  // others keeping their order. 0; -1 without a document, for a record
  // AddDrawingScale refuses or a number of no scale.
  int32_t (*RegisterScaleUnit)(Fixed unitFactor, const DrawingScale* unit, int32_t* index);
  int32_t (*SelectScaleUnit)(int32_t index);
  // How the current document's pages fold out of its sheets: 0 full page,
  // 1 tent card, 2 greeting card (3 as 2). Set: 0, or -1 without a
  // document or for another value. Inside an undo group the setters of the
  // page size, facing pages, margins, setup and layout are undoable.
  int32_t (*GetPageLayout)();
  int32_t (*SetPageLayout)(int32_t layout);
};

}  // namespace lm
