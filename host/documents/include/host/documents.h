// The Documents theme: the registry of documents, pages, layers, drawing
// objects, inks and strokes (host/document_model.h), and the operations on
// them that the host's tables (documents.def and the Document, Page, Object,
// Group, Selection and Transform services) call.
//
// What later themes rely on:
// - Find*() resolve a reference to the live record, or null; references of
//   another sort, stale ones and -1 resolve to null.
// - Targets(object) turns an object argument into the objects it stands for
//   (1: the selected objects), so every operation treats 1 alike.
// - Changes that users can take back go through ObjectChange: capture the
//   objects before, Commit() after; the step swaps the saved and the live
//   states on undo and redo (creation and deletion included).
// - SendToOwner() delivers a plug-in object's message to its owner tool.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/attachments.h"
#include "host/document_model.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/guide_service.h"

namespace lm {
struct PropertySetId;
// A list of object references (items from 1), made by the selection and
// object-list operations.
struct ObjectList {
  std::vector<ObjectRef> items;
};
}  // namespace lm

namespace lm::host {

class Host;
class Tools;
class ObjectSnapshot;
class UndoState;
class DocumentFileTables;

// The ink palette: what it applies to, the panels modules added to it, and
// its colour pop-up, headless: the user picks the colours queued here in
// turn, and where the pop-up was shown is kept.
struct InkPalette {
  int32_t target = kInkTargetFill;
  std::vector<InkPanelRecord> panels;
  std::deque<ColorRecord> colorPicks;
  std::vector<Point16> popupsShown;
};

// One undoable change of objects: construct it before the change with every
// object it touches, then Commit() after. Objects made by the change are
// added with Add() once they exist (their saved state is "absent").
// What a change keeps of a group: the group with all its members (a change
// that may reach them), or the group's own record and member list only (a
// member joining or leaving it, which leaves the others as they are).
enum class SnapshotDepth { kDeep, kShallow };

class ObjectChange {
 public:
  ObjectChange(Host& host, const std::vector<ObjectRef>& objects, SnapshotDepth depth = SnapshotDepth::kDeep);
  ~ObjectChange();
  ObjectChange(const ObjectChange&) = delete;
  ObjectChange& operator=(const ObjectChange&) = delete;
  void AddCreated(ObjectRef object);
  // Puts the step into the undo history (nothing while undo replays).
  void Commit();

 private:
  Host& host_;
  std::unique_ptr<ObjectSnapshot> before_;
};

class Documents {
 public:
  explicit Documents(Host& host);
  ~Documents();
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;

  // --- lookup
  Document* FindDocument(DocumentRef ref);
  Page* FindPage(PageRef ref);
  // Layers taken off their last page by an undoable change are not found.
  Layer* FindLayer(LayerRef ref);
  Layer* FindRemovedLayer(LayerRef ref);
  DrawingObject* FindObject(ObjectRef ref);
  // Calls fn(ObjectRef) for the top-level objects of each layer of each page
  // of the document, in order; each layer's list is taken before its objects
  // are visited, so fn may change them.
  template <typename Fn>
  void ForEachLayerObject(const Document& document, Fn&& fn);
  Ink* FindInk(InkRef ref);
  Stroke* FindStroke(StrokeRef ref);
  ObjectList* FindList(ObjectList* list);
  const std::vector<DocumentRef>& documentOrder() const { return order_; }
  Document* current() { return FindDocument(current_); }
  DocumentRef currentRef() const { return current_; }
  // How often a tool asked for a page other than the current one (by its
  // number, or by making it current): an exporter that did wrote more than
  // the current page.
  uint64_t otherPageLookUps() const { return otherPageLookUps_; }
  void CountOtherPageLookUp() { ++otherPageLookUps_; }
  // 1 stands for the selected objects; any other live object for itself.
  std::vector<ObjectRef> Targets(ObjectRef object);
  // The one object a query means: the object, or the only selected one.
  DrawingObject* Single(ObjectRef object);

  // --- documents, pages and layers
  // Listeners hear of the new document at once, or, with `announce`
  // false, when AnnounceOpened is called: a document read from its file is
  // announced once its contents and the modules' stored settings are in it.
  DocumentRef NewDocument(int32_t kind, bool announce = true);
  void AnnounceOpened(DocumentRef ref);
  // The history is dropped, since its steps may refer to the document's
  // objects; `keepHistory` is for a document the host opened for a moment
  // that no step has touched.
  int32_t CloseDocument(DocumentRef ref, bool keepHistory = false);
  bool SetCurrent(DocumentRef ref);
  // While quiet, no module hears of what the documents do: the host reads a
  // file for a moment into a document that is never the user's (a preview).
  // Nor do owners get the stored forms of a quiet read's plug-in objects:
  // the objects keep them, and the owners draw from them
  // (TM_OBJECT_DRAW_FROM_STREAM).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }
  // A page with one layer at `index` (0-based) of the document's pages.
  PageRef InsertPage(Document& document, size_t index);
  int32_t PageIndex(PageRef ref);  // from 1, 0 when absent
  LayerRef NewLayer(Document& document, std::string name);
  // Another instance of the layer, on a page that does not hold it yet;
  // position from 1; 0 or past the end: on top. On a master page the layer
  // becomes shared.
  int32_t AddLayerToPage(PageRef page, LayerRef layer, int32_t position);
  // Takes the page's instance away; the layer stays, on no page when it was the last.
  int32_t TakeLayerOff(PageRef page, LayerRef layer);
  // Takes the instance away and frees the layer with its objects when no
  // page holds it any more; undo is the caller's.
  int32_t RemoveLayer(PageRef page, LayerRef layer);
  // Frees a layer and its objects; the history is the caller's: nothing in
  // it may still reach them.
  void FreeLayer(LayerRef layer);
  // Moves the page's instance to `index` of `target` (0: the same page).
  int32_t MoveLayer(PageRef page, LayerRef layer, PageRef target, int32_t index);
  // The layer new objects go to: the current one, else the current page's top.
  Layer* TargetLayer();

  // --- objects
  ObjectRef NewObject();
  int32_t MakeKind(DrawingObject& object, int32_t kind);
  // Puts an unplaced object on a layer at `index` (from 1; past the end: top).
  int32_t Place(ObjectRef object, LayerRef layer, int32_t index);
  // Takes a placed object off its layer or group; it stays alive.
  void Unplace(DrawingObject& object);
  // Unplaces and frees the object and its members; undo is the caller's.
  void Dispose(ObjectRef object);
  ObjectRef Duplicate(ObjectRef object);
  // Copies of several objects made as one copy: the attachments of the
  // originals hear every pair at once (a copy of two bound objects is
  // bound to itself). kNoObject stands for an object not copied.
  std::vector<ObjectRef> DuplicateAll(const std::vector<ObjectRef>& objects);
  // The container's list the object sits in, and its index there (0-based).
  std::vector<ObjectRef>* Container(const DrawingObject& object, size_t* index = nullptr);
  // Groups: insert at `index` (0-based; past the end: last), remove, dissolve.
  int32_t InsertMember(ObjectRef group, ObjectRef object, size_t index);
  // Appends the objects in order, each as InsertMember would at the end, up
  // to the first it refuses; the number that joined. Linear in the objects.
  size_t AppendMembers(ObjectRef group, const std::vector<ObjectRef>& objects);
  int32_t RemoveMember(ObjectRef group, ObjectRef object);
  int32_t Dissolve(ObjectRef group);
  void SyncGroupRecord(DrawingObject& group);
  // The object's layer, going up through its groups; null when unplaced.
  Layer* LayerOf(const DrawingObject& object);
  // The object's top-level group (or itself).
  DrawingObject& Outermost(DrawingObject& object);
  // Recomputes bounds from the shape (members for groups; the owner for plug-ins).
  void RecalcBounds(DrawingObject& object);

  // --- inks and strokes. Two counts keep one alive: the host's users
  // (objects, undo steps, texts, the current attributes) and the modules'
  // references. Neither goes below zero, so a module releasing too often
  // never frees what an object still uses. Make* answers one host count.
  InkRef AddInk(Document& document, uint32_t type, const void* data, uint32_t size, const char* name);
  InkRef FindEqualInk(const Document& document, uint32_t type, const void* data, uint32_t size, const char* name) const;
  void RefInk(InkRef ink);
  void UnrefInk(InkRef ink);
  // A module's reference: taken, and dropped.
  void ModuleRefInk(InkRef ink, int delta);
  // The document's inks in the order they were made.
  std::vector<const Ink*> InksOf(const Document& document) const;
  // The document's strokes in the order they were made.
  std::vector<const Stroke*> StrokesOf(const Document& document) const;
  // A plain stroke of the record, or a stroke of any kind with its data.
  StrokeRef AddStroke(Document& document, const StrokeRecord& record);
  StrokeRef AddStroke(Document& document, uint32_t kind, std::vector<std::byte> data, int32_t dash,
                      Arrowheads arrowheads);
  void RefStroke(StrokeRef stroke);
  void UnrefStroke(StrokeRef stroke);
  void ModuleRefStroke(StrokeRef stroke, int delta);
  // The index (from 1) of the dash in the document's table, added when new;
  // 0 for a dash of no lengths.
  int32_t DashIndex(Document& document, const DashRecord& dash);
  // Makes `ink` the current fill (kInkTargetFill) or pen of the document and
  // tells the listeners.
  void SetCurrentInk(Document& document, int32_t target, InkRef ink);
  InkPalette& inkPalette() { return inkPalette_; }
  // Sets one of the header's counted references, taking and dropping counts.
  void SetFillInk(DrawingObject& object, InkRef ink);
  void SetPenInk(DrawingObject& object, InkRef ink);
  void SetStroke(DrawingObject& object, StrokeRef stroke);
  // Takes (delta 1) or drops (delta -1) the counts the object's header holds.
  void CountHeaderRefs(const ObjectHeader& header, int delta);

  // --- selection of the current document
  // An attachment of the document selected or deselected stands for its
  // members: its owner hears TM_ATTACHMENT_MEMBERS_SELECTED and selects or
  // deselects those that go with it.
  int32_t Select(ObjectRef object);
  int32_t Deselect(ObjectRef object);
  int32_t ClearSelection();
  int32_t SelectOnly(ObjectRef object);
  bool IsSelected(ObjectRef object);
  // Takes the layer's objects out of its document's selection.
  void DeselectObjectsOf(const Layer& layer);
  int32_t hiddenSelection() const { return selectionHidden_; }
  void SetSelectionHidden(bool hidden) { selectionHidden_ += hidden ? 1 : -1; }
  ObjectList* NewList();
  void DisposeList(ObjectList* list);

  // --- the application's macro set, kept in the settings folder (a
  // preference block of the host's own); read when first asked for.
  MacroSet& applicationMacros();
  // Stores the set after a change; false when the block could not be made.
  bool StoreApplicationMacros();

  // --- messages
  // Sends `code` to the owner tool of a plug-in object; -1 when it has none.
  int32_t SendToOwner(const DrawingObject& object, uint32_t code, void* record);
  // Tells both the tools (91) and the listeners (0x2C000003).
  void NotifySelectionChanged();
  void Broadcast(uint32_t code, void* record);

  // --- attachments and the pointer over objects
  Attachments& attachments() { return *attachments_; }
  // A tool quits: its attachments go.
  void ReleaseOwner(uint32_t owner) { attachments_->ReleaseOwner(owner); }
  // Told the objects of a closing document before they go, so that the
  // themes holding things for them (paint images) let those go too.
  using ClosingHook = std::function<void(const std::vector<ObjectRef>& objects)>;
  void SetClosingHook(ClosingHook hook) { closingHook_ = std::move(hook); }
  // Whether the tool running now may change the object: objects on a layer
  // that another tool protected are that tool's (the host may change them).
  bool MayEdit(const DrawingObject& object);
  bool MayEditLayer(const Layer& layer);
  // What SelectObject was last told (the position or layer it gave is checked).
  int32_t lastSelectFlag() const { return lastSelectFlag_; }
  void SetLastSelectFlag(int32_t flag) { lastSelectFlag_ = flag; }
  // The handles the view was asked to draw again (InvalidateHandleAt), in order.
  std::vector<FixedPoint>& invalidatedHandles() { return invalidatedHandles_; }
  // The handles drawn highlighted (HighlightHandleAt), in order.
  std::vector<FixedPoint>& highlightedHandles() { return highlightedHandles_; }
  // The edges a tool showed while dragging them (DragOutline), in order.
  std::vector<std::pair<FixedPoint, FixedPoint>>& draggedEdges() { return draggedEdges_; }
  // The areas the view was asked to draw again (InvalidateDocumentRect), in order.
  std::vector<FixedRect>& invalidatedRects() { return invalidatedRects_; }
  // Sends TM_OBJECT_DRAW_HANDLES to the owners of the plug-in objects that
  // joined (shown) or left the selection since the last call.
  void ShowSelectionHandles();
  // The plug-in objects whose handles are shown, and their handles drawn
  // once more over a picture of the view.
  const std::vector<ObjectRef>& handlesShown() const { return handlesShown_; }
  void DrawShownHandles();
  // The context menu of an object: the owner of a plug-in object adds its
  // items (TM_OBJECT_MENU); the caller disposes of it.
  MenuHandle ObjectMenu(ObjectRef object);
  // The user chose the menu's item `index` (from 1): its owner's listeners
  // hear TM_OBJECT_COMMAND; true when one ran it.
  bool ChooseObjectMenuItem(ObjectRef object, MenuHandle menu, int32_t index);
  // Answers the object's owner TM_OBJECT_HIT_TEST at the document point; an
  // owner that does not answer leaves it to the bounds (grown by `slop`).
  bool HitsObject(const DrawingObject& object, const FixedPoint& point, Fixed slop);

  // --- the tables of the document file being written or read, if any
  DocumentFileTables* fileTables() const { return fileTables_; }
  void SetFileTables(DocumentFileTables* tables) { fileTables_ = tables; }

  // --- for the undo snapshots (document_undo.cpp)
  std::unordered_map<ObjectRef, std::unique_ptr<DrawingObject>>& objects() { return objects_; }
  int32_t NextRef();
  // Expires with the theme: undo steps that outlive it leave the counts alone.
  std::weak_ptr<int> aliveToken() const { return alive_; }

 private:
  uint64_t otherPageLookUps_ = 0;
  void FreeObjectTree(ObjectRef ref);
  // Whether the object may become a member of the group.
  bool MayJoin(const DrawingObject* group, ObjectRef ref);
  ObjectRef DuplicateTree(ObjectRef ref, std::vector<ObjectRefPair>& pairs);
  void InstallOwnerHook();

  Host& host_;
  int32_t nextRef_ = 0x100;  // above 1 (the selection) and small sentinels
  std::unordered_map<DocumentRef, std::unique_ptr<Document>> documents_;
  std::vector<DocumentRef> order_;
  std::unordered_map<PageRef, std::unique_ptr<Page>> pages_;
  std::unordered_map<LayerRef, std::unique_ptr<Layer>> layers_;
  std::unordered_map<ObjectRef, std::unique_ptr<DrawingObject>> objects_;
  std::unordered_map<InkRef, std::unique_ptr<Ink>> inks_;
  std::unordered_map<StrokeRef, std::unique_ptr<Stroke>> strokes_;
  std::unordered_map<ObjectList*, std::unique_ptr<ObjectList>> lists_;
  DocumentRef current_ = kNoRef;
  bool quiet_ = false;
  InkPalette inkPalette_;
  int32_t selectionHidden_ = 0;
  bool ownerHookInstalled_ = false;
  ClosingHook closingHook_;
  std::optional<MacroSet> applicationMacros_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<Attachments> attachments_;
  int32_t lastSelectFlag_ = 0;
  std::vector<FixedPoint> invalidatedHandles_;
  std::vector<FixedPoint> highlightedHandles_;
  std::vector<std::pair<FixedPoint, FixedPoint>> draggedEdges_;
  std::vector<FixedRect> invalidatedRects_;
  std::vector<ObjectRef> handlesShown_;
  DocumentFileTables* fileTables_ = nullptr;
};

// One of the objects of a page's guide store (sdk/services/guide_service.h),
// owned by the host rather than by a module.
bool IsGuideStoreObject(const DrawingObject& object);
bool IsGuideStoreOwner(uint32_t owner);
// The grid a grid object keeps (the default grid for an empty record), and
// whether a grid is one GuideService takes.
PageGrid GridOf(const DrawingObject& object);
void SetGrid(DrawingObject& object, const PageGrid& grid);
bool IsValidGrid(const PageGrid& grid);
// The guides a guides object keeps: its two switches and the guides in the
// order they were added (GuideService::AddGuide).
struct PageGuide {
  int32_t orientation;  // kGuideHorizontal or kGuideVertical
  Fixed position;
};
struct PageGuides {
  int32_t flagA = 0;
  int32_t flagB = 0;
  std::vector<PageGuide> list;
};
PageGuides GuidesOf(const DrawingObject& object);
void SetGuides(DrawingObject& object, const PageGuides& guides);
// The column sections a sections object keeps, and whether their column
// guides are shown. Column edges are offsets from the section's starting
// edge (kSectionNameSize and the limits in sdk/services/guide_service.h).
struct SectionColumn {
  Fixed start = 0;
  Fixed end = 0;
  int32_t mark = 0;
};
struct PageSection {
  std::string name;
  FixedRect rect{};
  int32_t textFlow = 1;
  int32_t option = 0;
  int32_t fixedWidths = 0;
  int32_t fixedGutters = 0;
  int32_t vertical = 0;
  std::vector<SectionColumn> columns;
};
struct PageSections {
  int32_t shown = 1;
  std::vector<PageSection> list;
};
PageSections SectionsOf(const DrawingObject& object);
void SetSections(DrawingObject& object, const PageSections& sections);

// The undo state of SaveUndoState: the objects as they are now, swapped
// with the live ones on undo and redo.
std::unique_ptr<UndoState> MakeObjectUndoState(Host& host, const std::vector<ObjectRef>& objects);

// Fill the host's tables (one per file).
void InstallDocumentProcs(HostProcs& procs);
// ApplyPageSetup, UpdateDocumentDisplay, the file's "settings" section and
// the "QZX LMDocInternals Suite"; after the services are in.
void InstallDocumentSettings(Host& host);
// The document file's "objectStyles" section (document_object_styles_file.cpp).
void InstallObjectStyleSection();
// The "QZX LM Object Style Suite" over the current document's object styles.
void PublishObjectStyleSuite(Host& host);
// The "QZX LM Document Properties Suite" over the current document's properties.
void PublishDocumentPropertiesSuite(Host& host);
// The document file's "properties" section (document_properties_file.cpp).
void RegisterDocumentPropertiesSection();
// From now on the suite refuses (-1) to set the property `id` of `set`, as a
// document that cannot hold it would; a null set refuses none again.
void RefuseDocumentProperty(const PropertySetId* set, uint32_t id);
// The "QZX LM Link Table Suite" (document_link_tables.cpp).
void PublishLinkTableSuite(Host& host);
void InstallObjectProcs(HostProcs& procs);
// BeginStateChange and EndStateChange (document_state_change.cpp).
void InstallStateChangeProcs(HostProcs& procs);
// HasClippingPath, GetClippingPath, SetClippingPath, CopyPathObject over clip groups.
void InstallClippingPathProcs(HostProcs& procs);
// Inks and strokes by their place in the document file being written or read.
void InstallDocumentFileTableProcs(HostProcs& procs);
// HasLiveEffect, IsLensObject and the other marks of special objects.
void InstallObjectMarkProcs(HostProcs& procs);
// IsDirectSelectActive (document_direct_select.cpp).
void InstallDirectSelectProcs(HostProcs& procs);
void InstallInkProcs(HostProcs& procs);
// Pens, fills and patterns by data, strokes, gradient placement (document_paint*.cpp).
void InstallPaintProcs(HostProcs& procs);
// The current attributes, the ink palette, the document's colours, dashes and scales.
void InstallInkPaletteProcs(HostProcs& procs);
// The host tool 'PATS': it owns the pattern inks the raster port paints.
void RegisterPatternTool(Tools& tools);
// The header and footer tool (sdk/wizard_records.h).
void RegisterHeaderTool(Tools& tools);
void InstallMacroProcs(HostProcs& procs);
void InstallPictureObjectProcs(HostProcs& procs);
// ImportFileToObject (document_import_object.cpp).
template <typename Fn>
void Documents::ForEachLayerObject(const Document& document, Fn&& fn) {
  for (PageRef pageRef : document.pages) {
    const Page* page = FindPage(pageRef);
    if (page == nullptr) continue;
    for (LayerRef layerRef : page->layers) {
      const Layer* layer = FindLayer(layerRef);
      if (layer == nullptr) continue;
      for (ObjectRef object : std::vector<ObjectRef>(layer->objects)) fn(object);
    }
  }
}

void InstallImportObjectProcs(HostProcs& procs);
void InstallDocumentServices(HostServices& services);
// DocumentService::RegisterScaleUnit and SelectScaleUnit.
void InstallScaleUnitServices(HostServices& services);
void InstallAttachmentProcs(HostProcs& procs);
void InstallHitProcs(HostProcs& procs);
// The host's own selection tool: hit tests, handles and moves of the
// selection with the pointer. The toolbox sends it the tool events while no
// palette tool is current.
PaletteToolProc ArrowToolProc();

}  // namespace lm::host
