// The host's document model: what a document holds, in plain structs that the
// Documents theme (host/documents.h) owns and every later theme reads.
//
//   Document ── pages (in order) ── layers (bottom first) ── objects (back first)
//            └─ inks, strokes (counted), the selection, the macro set
//
// A layer may sit on several pages (a master page's layers sit on every page
// linked to it): it is one layer with one instance per page, and its
// visibility, printing and graying are kept per instance.
//
// Objects are owned by the Documents registry, not by their layer: an object
// exists from NewObject until it is disposed, whether it sits on a layer, in
// a group, or nowhere yet. `layer` and `parent` say where it sits; a placed
// object is in exactly one of its layer's `objects` or its group's `members`.
// Every reference (documents, pages, layers, objects) comes from one counter,
// so a stale or foreign reference resolves to nothing rather than to a
// different thing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/keyed_blocks_store.h"
#include "host/macro_set.h"
#include "host/rare_value.h"
#include "host/text_content.h"
#include "sdk/draw_port.h"
#include "sdk/matrix.h"
#include "sdk/object_style_records.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/layout_types.h"
#include "sdk/unit_records.h"

namespace lm::host {

// A block of object data under a (tag, kind) key, e.g. ('#AXP', 10).
struct TaggedBlock {
  uint32_t tag = 0;
  int32_t kind = 0;
  std::vector<std::byte> bytes;
};

// Where a box-placed fill or pen lies: its geometry and the box it was laid in.
struct InkLayout {
  FillGeometry geometry{};
  FixedRect box{};
};

struct DrawingObject {
  // The stored form of a plug-in object whose owner was not loaded when the
  // document was read: kept as it came, drawn as the frame, written back as
  // it is.
  struct Opaque {
    std::vector<std::byte> bytes;
    bool bigEndian = false;
  };
  // The attribute level and option a tool gave it (ObjectAttributeService).
  struct Attributes {
    int32_t level = 0;
    int32_t option = 0;
  };
  // The fields most objects leave at their defaults, kept apart so that a
  // plain shape (a drawing may hold a million) stays small: read through
  // extras(), changed through editExtras() (which makes them on first use).
  struct Extras {
    std::string name;  // at most 39 bytes
    TextContent text;  // text objects (kind 2)
    std::vector<TaggedBlock> tagged;
    std::map<uint32_t, int32_t> fields;  // selectors without a member of their own
    std::optional<Matrix> transform;
    // What its drawing covers in its own space where that is not its frame
    // (SetObjectBaseBounds: an effect object's mapped path); its bounds are
    // measured by it.
    std::optional<FixedRect> baseBounds;
    std::optional<Matrix> fillMatrix;
    std::optional<Matrix> penMatrix;
    std::optional<InkLayout> fillLayout;  // SetObjectFillGradient
    std::optional<InkLayout> penLayout;
    std::optional<Opaque> opaque;
    std::optional<Attributes> attributes;
  };

  ObjectRef ref = kNoObject;
  DocumentRef document = kNoRef;
  ObjectHeader header{};
  uint32_t owner = 0;            // field 0x20: owner code of a plug-in object, or a tag
  ObjectRef linked = kNoObject;  // field 128
  // How far outside its path the outline is drawn (inside when negative);
  // 0 on the path. The drawing state carries it while the object is drawn.
  Fixed penOffset = 0;
  // Where it sits: a layer (top level) or a group; neither when unplaced.
  LayerRef layer = kNoRef;
  ObjectRef parent = kNoObject;
  int32_t locks = 0;
  // Its transparency object (ObjectAttributeService::SetAttributeObject):
  // an unplaced object that only this one reaches, copied with it, written
  // inside it in the document file and drawn as its opacity.
  ObjectRef transparency = kNoObject;
  FixedPoint cornerRadii{};  // round rectangles
  // The object's record: the owner's data of a plug-in object, the member
  // list of a group (count, then references), the points of a path.
  std::vector<std::byte> record;
  std::vector<FixedPoint> points;  // lines, polygons, Bezier paths (4 per segment)
  std::vector<ObjectRef> members;  // groups and composites
  // Where it was last seen in its layer's or group's list: looked at first,
  // so that finding a placed object's position (which every undoable change
  // does) does not scan a long layer each time. Only a hint, checked.
  mutable size_t stackHint = 0;
  RareValue<Extras> rare;

  int8_t kind() const { return header.kind; }
  bool placed() const { return layer != kNoRef || parent != kNoObject; }
  const Extras& extras() const { return rare.get(); }
  Extras& editExtras() { return rare.Edit(); }
};

// The LayerFlag bits that belong to a layer's instance on one page.
inline constexpr uint32_t kInstanceFlags = kLayerVisible | kLayerPrintable | kLayerGrayed;

struct LayerInstance {
  PageRef page = kNoRef;
  uint32_t flags = kNewLayerFlags & kInstanceFlags;  // kInstanceFlags bits
};

struct Layer {
  LayerRef ref = kNoRef;
  DocumentRef document = kNoRef;
  // The pages that hold it, the first placed first; none while on no page.
  std::vector<LayerInstance> instances;
  std::string name;
  // The crypt string (salted hash) of its password; empty: none.
  std::string passwordHash;
  // LayerFlag bits; the kInstanceFlags bits are what a new instance starts with.
  uint32_t flags = kNewLayerFlags;
  uint32_t protector = 0;          // the tool that protected it (kLayerProtected)
  ColorRecord color{};             // meaningful with kLayerHasColor
  std::vector<ObjectRef> objects;  // back to front
  // Taken off its last page by an undoable change: kept, with its objects,
  // for the undo step only; lookups do not find it.
  bool removed = false;

  PageRef home() const { return instances.empty() ? kNoRef : instances.front().page; }
  const LayerInstance* InstanceOn(PageRef page) const {
    for (const LayerInstance& instance : instances) {
      if (instance.page == page) return &instance;
    }
    return nullptr;
  }
  LayerInstance* InstanceOn(PageRef page) {
    return const_cast<LayerInstance*>(static_cast<const Layer*>(this)->InstanceOn(page));
  }
  // The flags as they are on `page` (page 0 or one that does not hold it:
  // the first instance, or the layer's own when it has none).
  uint32_t FlagsOn(PageRef page) const {
    const LayerInstance* instance = InstanceOn(page);
    if (instance == nullptr && !instances.empty()) instance = &instances.front();
    return instance ? (flags & ~kInstanceFlags) | instance->flags : flags;
  }
};

// Objects tied together for the tool that owns the attachment
// (sdk/procs/attachments_types.h). Members are references; one that is
// deleted stays listed, so that undo finds it in its attachments again.
struct Attachment {
  AttachmentRef ref = kNoRef;
  DocumentRef document = kNoRef;
  uint32_t owner = 0;
  uint32_t eventMask = 0;
  int16_t key = 0;
  std::vector<ObjectRef> members;
  std::vector<std::byte> data;
  int32_t suspended = 0;
  bool detached = false;
  bool delivering = false;  // an event of it is with its owner
  // The record GetAttachmentRecord hands out, made again on each call.
  std::vector<std::byte> record;
  // The members sorted, for the look-ups of every object edit; whoever
  // changes `members` says so (one member added or removed, or any change),
  // so that a look-up does not cost the whole list.
  std::vector<ObjectRef> sortedMembers;
  bool sortedMembersStale = true;
  bool HasMember(ObjectRef object);
  void MemberAdded(ObjectRef object);
  void MemberRemoved(ObjectRef object);
  void MembersChanged() { sortedMembersStale = true; }
};

struct Page {
  PageRef ref = kNoRef;
  DocumentRef document = kNoRef;
  std::string name;
  int32_t master = 0;  // the page flag
  int32_t type = 0;
  int32_t value = 0;
  int32_t masterLink = 0;  // GetLinkedItem (page, kLinkMaster)
  FixedRect rect{};
  PageTransition transition = kDefaultPageTransition;
  int16_t frameDuration = kDefaultFrameDuration;  // hundredths of a second
  std::vector<LayerRef> layers;                   // bottom to top
};

// A counted ink: its type, data bytes (a ColorRecord for type 1) and name.
struct Ink {
  InkRef ref = kNoInk;
  DocumentRef document = kNoRef;
  uint32_t type = 0;
  std::vector<std::byte> data;
  std::string name;
  int32_t refs = 0;        // the host's users
  int32_t moduleRefs = 0;  // modules' references
  int32_t locks = 0;
};

// The arrowheads of a stroke: an ArrowheadPicture block for each end that
// has one (empty: none).
struct Arrowheads {
  std::vector<std::byte> start, end;
  int32_t mode = 0;
  bool empty() const { return start.empty() && end.empty(); }
  bool operator==(const Arrowheads&) const = default;
};

// A counted stroke: its kind, its data (a StrokeRecord for plain strokes),
// the document dash it names and its arrowheads.
struct Stroke {
  StrokeRef ref = kNoStroke;
  DocumentRef document = kNoRef;
  uint32_t kind = kStrokePlain;
  std::vector<std::byte> data;
  int32_t dash = 0;  // index from 1 into the document's dashes; 0 solid
  Arrowheads arrowheads;
  int32_t refs = 0;
  int32_t moduleRefs = 0;
  // The record of a plain stroke, null for other kinds.
  const StrokeRecord* plain() const {
    return kind == kStrokePlain && data.size() == sizeof(StrokeRecord)
               ? reinterpret_cast<const StrokeRecord*>(data.data())
               : nullptr;
  }
};

struct OnionSkinRange {
  int32_t mode = 0;
  int16_t before = 0;
  int16_t after = 0;
};

struct Document {
  DocumentRef ref = kNoRef;
  int32_t kind = kDocumentIllustration;
  DocumentSetup setup{};
  std::optional<Matrix> transform;
  std::vector<PageRef> pages;
  PageRef currentPage = kNoRef;
  LayerRef currentLayer = kNoRef;
  std::vector<ObjectRef> selection;        // in the order selected
  std::vector<AttachmentRef> attachments;  // oldest first
  int32_t redrawEnabled = 1;
  bool changed = false;
  FixedRect extent{};  // set explicitly; empty: the pages' union
  // The document's keyed blocks; the active store while it is current.
  DocumentBlocks blocks;
  // Its defaults for new text and its style sheets (the Text theme's).
  DocumentText text;
  // The dash table strokes name, and the drawing scales (those that
  // AddDrawingScale sent since the last EndDrawingScales wait in `newScales`).
  std::vector<DashRecord> dashes;
  // Summary properties as text, keyed by the property set's 16 bytes and
  // the property's number (document_properties.cpp).
  std::map<std::pair<std::string, uint32_t>, std::string> properties;
  std::vector<DrawingScale> scales, newScales;
  // The unit it measures in, once one was set; until then the host's record
  // of the setup's units (document_units.cpp).
  std::optional<DocumentUnitRecord> unitRecord;
  // The current fill and pen of the ink palette (counted; 0 none).
  InkRef currentFill = kNoInk, currentPen = kNoInk;
  // The arrowheads of the current stroke settings (SetStartArrowhead and
  // SetEndArrowhead of no object), kept while the document is open.
  Arrowheads currentArrowheads;
  // The stroke of the objects the drawing tools make (SetDefaultStrokeData),
  // kept while the document is open; none leaves them the plain pen.
  struct DefaultStroke {
    uint32_t kind = 0;
    std::vector<std::byte> data;
  };
  std::optional<DefaultStroke> defaultStroke;
  MacroSet macros;
  // The frames an animation shows as onion skin around the current one.
  OnionSkinRange onionSkin{};
  // Full page 0, tent card 1, greeting card 2 or 3 (SetPageLayout).
  int32_t pageLayout = 0;
  // Drawn on the device grid as the PDF's own readers draw it (the PDF
  // import sets it): pictures of its pages are fitted to whole pixels
  // (RasterTarget::SetDeviceFitting).
  bool deviceFitting = false;
  // The origin of the rulers, in points from the top left corner.
  FixedPoint zeroPoint{};
  // Its rulers, grid, guides and page setups (GetDocumentSettings).
  DocumentSettings settings{};
  // What modules that converted it told the host ("QZX LMDocInternals
  // Suite"): each call's member (1 or 2), format and word, in order.
  struct ConversionNote {
    int32_t call;
    int32_t format;
    int32_t word;
  };
  std::vector<ConversionNote> conversionNotes;
  // The file it was opened from, as an absolute path; empty for a document
  // made new or by an import.
  std::string path;
  // Its object styles, deleted ones kept for undo; a style's reference is
  // its place in the list from 1. The inks and strokes they name hold a
  // host count each (document_object_styles_file.cpp).
  std::vector<ObjectStyleRecord> objectStyles;
  // Its window shows its own rulers (View > Rulers); a state of the window,
  // not kept in its file.
  bool rulersShown = false;
};

}  // namespace lm::host
