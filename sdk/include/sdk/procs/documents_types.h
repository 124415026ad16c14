// Types of the document model as modules see it: references to documents,
// pages, layers, drawing objects, inks and strokes; object kinds, flags and
// field selectors; the fixed records the object operations exchange; and the
// messages the host sends to the owners of plug-in objects.
//
// Every reference is a 32-bit number that the host resolves. Documents,
// pages, layers and objects share one number space, so a reference of one
// sort is never mistaken for another; -1 is "none" for all of them. Where an
// object is expected, 1 stands for the current selection.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

#include "sdk/document_settings.h"
#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/records.h"

namespace lm {

using DocumentRef = int32_t;
using PageRef = int32_t;
using LayerRef = int32_t;
using ObjectRef = int32_t;
// Inks and strokes are counted references; 0 is none.
using InkRef = int32_t;
using StrokeRef = int32_t;

inline constexpr int32_t kNoRef = -1;
inline constexpr ObjectRef kNoObject = -1;
inline constexpr ObjectRef kSelectionObject = 1;
inline constexpr InkRef kNoInk = 0;
inline constexpr StrokeRef kNoStroke = 0;

// --- documents

enum DocumentKind : int32_t {
  kDocumentIllustration = 1,
  kDocumentPresentation = 3,
};

enum LayoutType : int32_t {
  kLayoutSheets = 1,
  kLayoutPages = 2,
  kLayoutSlides = 3,
};

// Units of a document's setup.
enum DocumentUnits : int32_t {
  kUnitsPoints = 0,
  kUnitsInches = 1,
  kUnitsMillimetres = 2,
  kUnitsCentimetres = 3,
  kUnitsPicas = 4,
  kUnitsPixels = 5,
};

// The setup of a document (GetDocumentSetup / SetDocumentSetup). The colour
// record comes first: its model word says the document's colour space
// ('rgb ', 'cmyk', 'gray').
struct DocumentSetup {
  ColorRecord color;
  int32_t units;        // DocumentUnits
  Fixed pageWidth;      // points, 16.16
  Fixed pageHeight;     // points, 16.16
  int32_t layoutType;   // LayoutType
  int32_t facingPages;  // 0 or 2
  FixedRect margins;    // top, left, bottom, right insets
  int32_t animation;    // nonzero for an animation document
  int32_t reserved[4];
};
static_assert(sizeof(DocumentSetup) == 80);

inline constexpr Fixed kDefaultPageWidth = 612 << 16;
inline constexpr Fixed kDefaultPageHeight = 792 << 16;

// --- pages and layers

inline constexpr int32_t kPageNameSize = 128;  // bytes, with the terminating zero
inline constexpr int32_t kLayerNameSize = 256;
// One object of a walk (ForEachDocumentObject); nonzero stops the walk.
using ForEachObjectProc = int32_t (*)(ObjectRef object, void* data);

inline constexpr int32_t kObjectNameSize = 40;

// Where an object sits: its layer, its index there (from 1) and, inside a
// collected group, its ordinal (0 elsewhere).
struct ObjectPosition {
  LayerRef layer;
  int32_t index;
  int32_t extra;
};
static_assert(sizeof(ObjectPosition) == 12);
// A layer of a page that dragged objects are let go on.
struct LayerDropTarget {
  PageRef page;
  LayerRef layer;
};
static_assert(sizeof(LayerDropTarget) == 8);

// Layer state bits (GetLayerFlags; every Get/SetLayer<State> reads one bit).
enum LayerFlag : uint32_t {
  kLayerVisible = 0x1,
  kLayerPrintable = 0x2,
  kLayerLocked = 0x4,
  kLayerGrayed = 0x8,
  kLayerHasColor = 0x10,
  kLayerWhiteFill = 0x20,
  kLayerProtected = 0x40,
  kLayerRestricted = 0x80,
  kLayerSpecial = 0x100,
  kLayerShared = 0x200,
  kLayerNotEditable = 0x400,
  kLayerNotExportable = 0x800,
};
inline constexpr uint32_t kNewLayerFlags = kLayerVisible | kLayerPrintable;

// --- drawing objects

enum ObjectKind : int8_t {
  kObjectNone = 0,  // made by NewObject, not yet given a kind
  kObjectText = 2,
  kObjectLine = 3,
  kObjectRect = 4,
  kObjectRoundRect = 5,
  kObjectOval = 6,
  kObjectArc = 7,
  kObjectPolygon = 9,
  kObjectBezier = 10,
  kObjectComposite = 20,
  kObjectPlugin = 52,  // '4'
  kObjectPaint = 55,
  kObjectGroup = 99,  // 'c'
  // A text frame the text flow took out of its chain into the undo history:
  // it stays alive for undo, is neither drawn nor written to files.
  kObjectRemovedText = 102,
};

// Bits of the header's flag word.
enum ObjectFlag : uint32_t {
  kObjectLocked = 0x1,
  kObjectNoPrint = 0x4,
  kObjectExcluded = 0x8,    // left out of drawing and of walks
  kObjectClipGroup = 0x10,  // a group whose first member clips the others
  kObjectEvenOdd = 0x20,    // a closed path filled by the even-odd rule (else nonzero winding)
  kObjectClosed = 0x40,
  kObjectSkip = 0x80,
  kObjectSpread = 0x200,
  kObjectOverprintFill = 0x400,
  kObjectChoke = 0x800,
  kObjectLeftAlone = 0x2000,
  kObjectOverprintPen = 0x4000,
  kObjectBusy = 0x8000,
  kObjectHidden = 0x10000,
};

// The header every object has; GetObjectHeader answers the host's own copy,
// which modules may read and write in place.
struct ObjectHeader {
  FixedRect bounds;  // +0: what the object covers, pen included
  FixedRect frame;   // +16: the shape's own rectangle
  uint32_t word32;   // +32
  int8_t kind;       // +36: ObjectKind
  uint8_t pad37[3];
  uint32_t flags;    // +40: ObjectFlag bits
  uint32_t word44;   // +44
  InkRef fillInk;    // +48
  InkRef penInk;     // +52
  StrokeRef stroke;  // +56
};
static_assert(sizeof(ObjectHeader) == 60);

// Selectors of Get/SetObjectField. The owner code and the tag are one field.
enum ObjectField : uint32_t {
  kFieldDataSize = 1,  // bytes of the object's record (read only)
  kFieldTagAlt = 8,
  kFieldOwner = 0x20,       // the owner's tool code of a plug-in object, or a tag
  kFieldLink = 128,         // the object linked to this one
  kFieldTextFollows = 512,  // text: the frame follows the text; arc: the sweep
  kFieldArcSweep = 512,
  kFieldArcStart = 1024,  // degrees << 16, clockwise from 12 o'clock
  kFieldGroup = 0x10000,  // GetLinkedObject: the group that holds the object
  kFieldStyleA = 0x200000,
  kFieldStyleB = 0x400000,
  kFieldLegacyUrl = 0x1000000,
  // Marks of special objects, nonzero when set (HasLiveEffect and the rest).
  kFieldLayeredObject = 0x2000000,  // an object of the layered-object feature
  kFieldLiveEffect = 0x4000000,     // carries a live effect
  kFieldLensObject = 0x8000000,     // a lens
  kFieldLensEffect = 0x10000000,    // a lens's effect value, 0 none
};

// The owner code of a placeholder: a plug-in object kept for a stored object
// that no module of this system makes. No module owns it; the document file
// keeps the object's own data for it.
inline constexpr uint32_t kPlaceholderOwner = 0x756E6B6E;  // 'unkn'

// The path form of GetObjectPoints: a header and `count` points. A Bezier
// path holds four points per cubic segment (start, two controls, end).
struct PointBlockHeader {
  uint32_t word0;
  int32_t count;
};
static_assert(sizeof(PointBlockHeader) == 8);

// A tagged block of object data (NewObjectData / FindObjectData).
struct ObjectDataRef {
  ObjectRef object;
  uint32_t tag;
  int32_t kind;
};
static_assert(sizeof(ObjectDataRef) == 12);

// --- inks and strokes

enum InkType : uint32_t {
  kInkSolid = 1,  // a ColorRecord
  kInkObjectFill = FourCC("ObFl"),
  kInkHatch = FourCC("htch"),
  kInkTextureRender = FourCC("TXUR"),
  kInkTexture = FourCC("TXTR"),
  kInkVectorFill = FourCC("vkfl"),
  kInkPattern = FourCC("PATS"),
  kInkParallelLines = FourCC("plin"),
};

inline constexpr int32_t kInkNameSize = 64;

// The kinds of a stroke (GetStrokeType): none, a plain pen whose data is a
// StrokeRecord, parallel lines ('plin', data kept as the owner gives it), or
// the tool code of a module that draws the stroke as an effect.
enum StrokeKind : uint32_t {
  kStrokeNone = 0,
  kStrokePlain = 1,
  kStrokeParallelLines = FourCC("plin"),
};

// The 32-byte data of a plain stroke.
struct StrokeRecord {
  Fixed width;       // +0: horizontal pen size, 16.16 points
  Fixed height;      // +4: vertical pen size
  int32_t word8;     // +8
  int32_t word12;    // +12
  Fixed miterLimit;  // +16: a ratio; below 1.0 the smallest angle (radians) still mitred
  int32_t cap;       // +20: StrokeCap
  int32_t join;      // +24: StrokeJoin
  int32_t word28;    // +28
};
static_assert(sizeof(StrokeRecord) == 32);

enum StrokeCap : int32_t { kCapButt = 0, kCapRound = 1, kCapSquare = 2 };
enum StrokeJoin : int32_t { kJoinMiter = 0, kJoinRound = 1, kJoinBevel = 2 };

// The drawing port numbers caps and joins its own way (DrawState::penCap,
// penJoin: 0 round, 1 square or bevel, 2 butt or miter).
inline int32_t PortCapOf(int32_t cap) { return cap == kCapRound ? 0 : cap == kCapSquare ? 1 : 2; }
inline int32_t PortJoinOf(int32_t join) { return join == kJoinRound ? 0 : join == kJoinBevel ? 1 : 2; }

// --- paint attributes of objects

// An 8 x 8 pattern as an ink of type 'PATS' keeps it: one byte a row (top
// row first, the high bit leftmost), the colours of the 1 and the 0 bits, the
// transfer mode (8 copy, 9 or, 10 xor, 11 bic; 12 to 15 the same with the
// pattern inverted) and the size of one bit in points.
struct PatternInk {
  uint8_t rows[8];   // +0
  RGBColor16 fore;   // +8
  RGBColor16 back;   // +14
  int16_t mode;      // +20
  int16_t columns;   // +22: 8
  int16_t rowCount;  // +24: 8
  int16_t scaleH;    // +26: points a bit is wide
  int16_t scaleV;    // +28: points a bit is high
  int16_t reserved;  // +30
};
static_assert(sizeof(PatternInk) == 32);

// SetObject{Fill,Pen}Pattern answer this when the tool 'PATS' is missing.
inline constexpr int32_t kPatternToolMissing = 1;

// How an ink of a type lies on its object (GetInkGeometryKind).
enum InkGeometryKind : int32_t {
  kInkGeometryNone = 0,       // solid colours
  kInkGeometryPage = 1,       // patterns, fixed to the page
  kInkGeometryPlacement = 2,  // textures and other owners' inks, placed by their owner
  kInkGeometryBox = 3,        // gradients: a FillGeometry in the object's box
};

// The arrowheads of a stroke: for each end that is on, a block that holds
// an ArrowheadPicture. One block may serve both ends; the caller keeps it.
struct ArrowheadAttributes {
  uint8_t startOn;
  MemBlock start;
  uint32_t startSize;
  uint8_t endOn;
  MemBlock end;
  uint32_t endSize;
  int32_t mode;
};

// An arrowhead block: this header, then `pictureSize` bytes of a recorded
// drawing (PictureShape records) in a frame whose +h axis points out of the
// path's end. The host draws the picture with its bounds' top left at
// (acrossOffset, alongOffset) from the end and shortens the path by
// `axisOffset` (0 or below leaves the path whole). Read and written field by
// field with sdk/arrowhead_picture.h.
struct ArrowheadPicture {
  uint32_t pictureSize;      // +0
  Fixed acrossOffset;        // +4
  Fixed alongOffset;         // +8
  Fixed axisOffset;          // +12
  uint8_t usePenSize;        // +16: 1 scales with the path's pen size
  uint8_t usePenInk;         // +17: 1 filled in the pen's ink, 0 outlined by the pen
  uint16_t reserved;         // +18
  uint32_t placeOnSegments;  // +20: 1 at each anchor point
};
static_assert(sizeof(ArrowheadPicture) == 24);

// One shape of a recorded drawing: paint flags (PathFlag: 1 stroke, 2 fill,
// 0x10 curves of four points a segment), the point count, then the points
// (v, h, 16.16), little-endian.
struct PictureShape {
  int32_t flags;
  int32_t count;
};
static_assert(sizeof(PictureShape) == 8);
inline constexpr int32_t kPictureCurves = 0x10;

// A drawing scale of a document (AddDrawingScale).
struct DrawingScale {
  char name[128];  // +0: terminated
  Fixed scaleA;    // +128
  Fixed scaleB;    // +132
  Fixed originH;   // +136
  Fixed originV;   // +140
};
static_assert(sizeof(DrawingScale) == 144);

// --- the ink palette

// Targets of the ink palette (GetInkPaletteTarget, ApplyInkToTarget).
enum InkTarget : int32_t { kInkTargetFill = 0, kInkTargetPen = 1 };

// A panel a module adds to the ink palette (RegisterInkPanel).
struct InkPanelRecord {
  uint32_t owner;  // +0
  int16_t kind;    // +4
  int16_t pad6;
  int32_t word8;   // +8
  int32_t word12;  // +12
  int32_t word16;  // +16
  int16_t toolId;  // +20
  char name[20];   // +22
  char title[22];  // +42
  void* instance;  // +64
};

// An ink dropped from a palette onto the document (DropInkOnDocument).
struct InkDropPayload {
  uint32_t type;
  const void* data;
  uint32_t size;
  char name[32];
};
struct InkDropRecord {
  uint32_t event;  // 0x06000001
  uint32_t word4;
  void* window;
  uint32_t word12, word16;
  const InkDropPayload* payload;
  uint32_t word24, word28, word32, word36, word40;
};
inline constexpr uint32_t kInkDropEvent = 0x06000001;

// Sent to the listeners when the current fill (target 0) or pen changed;
// the data is the 32-bit target.
inline constexpr uint32_t TM_NOTIFY_CURRENT_INK_CHANGED = 0x2A000002;

// --- messages of plug-in objects (sent to the owner tool)

inline constexpr uint32_t TM_OBJECT_DRAW = 0;
struct ObjectDrawRecord;
template <>
struct MessageRecord<TM_OBJECT_DRAW> {
  using type = ObjectDrawRecord;
};
inline constexpr uint32_t TM_OBJECT_DRAW_CONTENT = 1;
template <>
struct MessageRecord<TM_OBJECT_DRAW_CONTENT> {
  using type = ObjectDrawRecord;
};
// The owner draws the object again at once, in a view drawing of its own.
inline constexpr uint32_t TM_OBJECT_REFRESH = 11;
template <>
struct MessageRecord<TM_OBJECT_REFRESH> {
  using type = ObjectDrawRecord;
};
inline constexpr uint32_t TM_OBJECT_SET_FRAME = 3;
struct ObjectNewFrameRecord;
template <>
struct MessageRecord<TM_OBJECT_SET_FRAME> {
  using type = ObjectNewFrameRecord;
};
inline constexpr uint32_t TM_OBJECT_GET_OUTLINE = 64;
struct ObjectOutlineRecord;
template <>
struct MessageRecord<TM_OBJECT_GET_OUTLINE> {
  using type = ObjectOutlineRecord;
};
inline constexpr uint32_t TM_OBJECT_HIT_TEST = 0x1D000001;
struct ObjectHitTestRecord;
template <>
struct MessageRecord<TM_OBJECT_HIT_TEST> {
  using type = ObjectHitTestRecord;
};
inline constexpr uint32_t TM_OBJECT_WRITE = 0x1D000002;
struct ObjectWriteRecord;
template <>
struct MessageRecord<TM_OBJECT_WRITE> {
  using type = ObjectWriteRecord;
};
inline constexpr uint32_t TM_OBJECT_READ = 0x1D000003;
struct ObjectReadRecord;
template <>
struct MessageRecord<TM_OBJECT_READ> {
  using type = ObjectReadRecord;
};
inline constexpr uint32_t TM_OBJECT_DRAW_FROM_STREAM = 0x1D000004;
struct ObjectStreamDrawRecord;
template <>
struct MessageRecord<TM_OBJECT_DRAW_FROM_STREAM> {
  using type = ObjectStreamDrawRecord;
};
inline constexpr uint32_t TM_OBJECT_COPIED = 0x1D000005;
inline constexpr uint32_t TM_OBJECT_DATA_DUPLICATED = 0x1D000006;
template <>
struct MessageRecord<TM_OBJECT_DATA_DUPLICATED> {
  using type = ObjectRef;
};
// One message under both names: the object references of a copy were remapped.
inline constexpr uint32_t TM_OBJECTS_DUPLICATED = 0x1D000007;
struct ObjectsDuplicatedRecord;
template <>
struct MessageRecord<TM_OBJECTS_DUPLICATED> {
  using type = ObjectsDuplicatedRecord;
};
inline constexpr uint32_t TM_REMAP_OBJECT_REFS = TM_OBJECTS_DUPLICATED;
// Sent with kRemapAfterRead to the owner of every attachment read from a
// document file, also one without data of its own.
inline constexpr uint32_t TM_OBJECT_ATTACHMENT_READ = TM_OBJECTS_DUPLICATED;
inline constexpr uint32_t TM_OBJECT_GET_BOUNDS = 0x1D000009;
struct ObjectBoundsRecord;
template <>
struct MessageRecord<TM_OBJECT_GET_BOUNDS> {
  using type = ObjectBoundsRecord;
};
inline constexpr uint32_t TM_OBJECT_KIND_NAME = 0x1D00000B;
struct ObjectKindNameRecord;
template <>
struct MessageRecord<TM_OBJECT_KIND_NAME> {
  using type = ObjectKindNameRecord;
};
inline constexpr uint32_t TM_OBJECT_SWAP_BLOCK = 0x1D000010;
struct ObjectSwapBlockRecord;
template <>
struct MessageRecord<TM_OBJECT_SWAP_BLOCK> {
  using type = ObjectSwapBlockRecord;
};
// Sent before the host changes a plug-in object's frame (TM_OBJECT_SET_FRAME
// follows), so the owner can keep the bounds it had; the record is an
// ObjectRefRecord.
inline constexpr uint32_t TM_OBJECT_FRAME_WILL_CHANGE = 0x1D000020;
struct ObjectRefRecord;
template <>
struct MessageRecord<TM_OBJECT_FRAME_WILL_CHANGE> {
  using type = ObjectRefRecord;
};
// Asks the owner of a plug-in object for an ordinary object standing for it
// (ExpandPluginObject); the owner answers 1 and a new, unplaced object.
inline constexpr uint32_t TM_OBJECT_EXPAND = 0x1D000030;
struct ObjectExpandRecord;
template <>
struct MessageRecord<TM_OBJECT_EXPAND> {
  using type = ObjectExpandRecord;
};
inline constexpr uint32_t TM_OBJECT_INIT_DATA = 0x1D000024;
struct ObjectInitDataRecord;
template <>
struct MessageRecord<TM_OBJECT_INIT_DATA> {
  using type = ObjectInitDataRecord;
};
// The user gave a selected plug-in object a pen ink (200), a fill ink (201)
// or a stroke (202): sent to its owner after the host changed the object's
// header; the data is the ObjectRef itself (not a record). Owners that keep
// such attributes in their flags set 0x02, 0x01 and 0x70 for them.
inline constexpr uint32_t TM_OBJECT_APPLY_PEN_INK = 200;
template <>
struct MessageRecord<TM_OBJECT_APPLY_PEN_INK> {
  using value = ObjectRef;
};
inline constexpr uint32_t TM_OBJECT_APPLY_FILL_INK = 201;
template <>
struct MessageRecord<TM_OBJECT_APPLY_FILL_INK> {
  using value = ObjectRef;
};
inline constexpr uint32_t TM_OBJECT_APPLY_STROKE = 202;
template <>
struct MessageRecord<TM_OBJECT_APPLY_STROKE> {
  using value = ObjectRef;
};
inline constexpr uint32_t TM_SET_OBJECT_FLAG_02 = TM_OBJECT_APPLY_PEN_INK;
inline constexpr uint32_t TM_SET_OBJECT_FLAG_01 = TM_OBJECT_APPLY_FILL_INK;
inline constexpr uint32_t TM_SET_OBJECT_FLAGS_70 = TM_OBJECT_APPLY_STROKE;
// The text-on-a-path module's path flag of a plug-in object set or cleared;
// the data points to the object.
inline constexpr uint32_t TM_OBJECT_PATH_FLAG_ON = 254;
template <>
struct MessageRecord<TM_OBJECT_PATH_FLAG_ON> {
  using type = ObjectRef;
};
inline constexpr uint32_t TM_OBJECT_PATH_FLAG_OFF = 255;
template <>
struct MessageRecord<TM_OBJECT_PATH_FLAG_OFF> {
  using type = ObjectRef;
};
// The host asks the owner to edit the object's settings (its edit command).
inline constexpr uint32_t TM_EDIT_OBJECT = 0x0300000B;
struct EditObjectRecord;
template <>
struct MessageRecord<TM_EDIT_OBJECT> {
  using type = EditObjectRecord;
};

// Byte swapping of module-owned data read from a file of the other byte
// order: the owner of an ink, a stroke effect or a plug-in object swaps it in
// place (for an ink: messageData is the data, messageData2 its size; the
// answer is 0).
inline constexpr uint32_t TM_SWAP_FILL_DATA = 225;
inline constexpr uint32_t TM_SWAP_EFFECT_DATA = 226;
inline constexpr uint32_t TM_SWAP_OBJECT_DATA = 227;
template <>
struct MessageRecord<TM_SWAP_OBJECT_DATA> {
  using value = ObjectRef;
};

// Selection messages: the module message and the listeners' notification
// (TM_NOTIFY_SELECTION_CHANGED); the host sends both.
inline constexpr uint32_t TM_SELECTION_CHANGED = 91;
// Document notifications beside those of sdk/messages.h.
inline constexpr uint32_t TM_NOTIFY_DOCUMENT_CHANGED = 0x2C000007;
// The document whose pages or layers changed.
template <>
struct MessageRecord<TM_NOTIFY_DOCUMENT_CHANGED> {
  using type = DocumentRef;
};
template <>
struct MessageDoor<TM_NOTIFY_DOCUMENT_CHANGED> : EventDoor {};
inline constexpr uint32_t TM_NOTIFY_DOCUMENT_SETUP = 0x2C000016;
// The layout (0x2C00000D) and layer state (0x2C000031) notifications are
// in sdk/procs/layout_types.h.
// The document's margins changed: MarginsChangedRecord.
inline constexpr uint32_t TM_NOTIFY_MARGINS_CHANGED = 0x2C000038;
// A document file is being read: TM_OBJECT_READ_BEGIN before its first
// object is made, TM_OBJECT_READ_END once its objects and attachments are
// all made (data: the document's reference). Owners keep what their
// objects' stored forms carry for the attachments in between.
inline constexpr uint32_t TM_OBJECT_READ_BEGIN = 0x2C000046;
inline constexpr uint32_t TM_OBJECT_READ_END = 0x2C000047;
// The ink palette: an ink was picked from the drawing.
inline constexpr uint32_t TM_NOTIFY_INK_PICKED = 0x2A000003;

// The insets before and after, each as top, bottom, left, right.
struct MarginsChangedRecord {
  Fixed oldTop, oldBottom, oldLeft, oldRight;
  Fixed newTop, newBottom, newLeft, newRight;
};
static_assert(sizeof(MarginsChangedRecord) == 32);

// TM_OBJECT_DRAW and TM_OBJECT_DRAW_CONTENT: the area being drawn and the
// object (the drawing theme adds its context in the reserved words).
struct ObjectDrawRecord {
  FixedRect area;
  uint32_t reserved[15];
  ObjectRef object;  // word 19
};

// TM_OBJECT_FRAME_WILL_CHANGE: the object, or -1 to forget.
struct ObjectRefRecord {
  ObjectRef object;
};

// TM_OBJECT_SET_FRAME: the object and its new frame; an owner that answers
// more than 0 may have changed the frame it was given.
struct ObjectNewFrameRecord {
  ObjectRef object;
  FixedRect* frame;
};

// TM_OBJECT_HIT_TEST: a document point (the owner may map it in place
// through the object's own transformation), the object, and the two bytes
// the owner sets to 1 on a hit; a miss leaves them as they are.
struct ObjectHitTestRecord {
  FixedPoint point;
  ObjectRef object;
  uint8_t hit;
  uint8_t hitAlso;
};

// TM_OBJECT_GET_BOUNDS: the owner writes the object's bounds and answers 1.
struct ObjectBoundsRecord {
  ObjectRef object;
  FixedRect bounds;
};

// TM_OBJECT_COPIED: source and copy; the owner may put a status in `result`.
struct ObjectCopiedRecord {
  ObjectRef source;
  ObjectRef copy;
  int32_t result;
};

// One pair of the copy map of TM_OBJECTS_DUPLICATED.
struct ObjectRefPair {
  ObjectRef source;
  ObjectRef copy;
};
struct ObjectRefMap {
  int32_t count;
  const ObjectRefPair* pairs;
};
struct ObjectsDuplicatedRecord {
  ObjectRef object;  // the copy whose owner is told
  uint32_t word;
  const ObjectRefMap* map;
};

// TM_OBJECT_WRITE: the owner writes its object's data to the output stream
// and answers 1; `status` nonzero reports a failure.
struct ObjectWriteRecord {
  ObjectRef object;
  uint32_t word;
  void* output;  // the stream the host's document file provides
  int16_t status;
};

// TM_OBJECT_READ: the owner reads `size` bytes of its data from the input
// stream back into the object and answers 1.
struct ObjectReadRecord {
  ObjectRef object;
  uint32_t size;
  const void* storedData;  // the bytes, when the host has them at hand
  void* input;
  void* readContext;
  int16_t status;
};

// TM_OBJECT_KIND_NAME: a name for the object's kind, and the byte that says
// the owner gave one.
struct ObjectKindNameRecord {
  ObjectRef object;
  char name[255];
  uint8_t given;
};

// TM_OBJECT_DRAW_FROM_STREAM: the owner reads `size` bytes of stored data
// from the input stream and draws them into `area` without a live object;
// it answers 1 when the data was read. The host sends it for an object it
// holds only in its stored form (a document file read for its preview).
struct ObjectStreamDrawRecord {
  uint32_t size;
  FixedRect area;
  const void* storedData;  // the bytes, when the host has them at hand
  void* input;
  // Where the drawing goes, for SetStreamDrawTarget: a device context or
  // the host's current drawing.
  void* drawTarget = nullptr;
};

// TM_OBJECT_INIT_DATA: the owner gives a new object its default data.
struct ObjectInitDataRecord {
  ObjectRef object;
  int16_t result;
};

// TM_OBJECT_EXPAND: the plug-in object, and the owner's new object (-1 when
// it makes none).
struct ObjectExpandRecord {
  ObjectRef object;
  ObjectRef replacement;
};
static_assert(sizeof(ObjectExpandRecord) == 8);

// TM_EDIT_OBJECT: the object whose settings the user asked to edit.
struct EditObjectRecord {
  uint32_t reserved[3];
  ObjectRef object;  // +12
};

// TM_OBJECT_SWAP_BLOCK: the owner converts the byte order of a stored block.
struct ObjectSwapBlockRecord {
  void* block;
  uint32_t size;
};

// --- the pointer over plug-in objects: hits, handles, cursors, menus

// Owner messages the host sends while the user points at, clicks and drags
// plug-in objects (with the host's selection tool) and edits them.
inline constexpr uint32_t TM_OBJECT_SET_CURSOR = 5;     // ObjectPointRecord; the owner sets the cursor, answers 1
inline constexpr uint32_t TM_OBJECT_HANDLE_AT = 56;     // ObjectPointRecord; answers the handle code, -1 none
inline constexpr uint32_t TM_OBJECT_DRAG_HANDLE = 57;   // ObjectHandleDragRecord; the owner tracks the drag
inline constexpr uint32_t TM_OBJECT_DRAW_HANDLES = 76;  // ObjectHandlesRecord; drawn in mode 10
// ToolParams: messageData the object itself, messageData2 a Rect16* of the
// click in window points; 1 when the owner took the click.
inline constexpr uint32_t TM_OBJECT_CLICK_MARK = 153;
// Listeners hear it after an edit of an object ended; the data points to it.
inline constexpr uint32_t TM_OBJECT_EDITED = 0x1D00000E;
template <>
struct MessageRecord<TM_OBJECT_EDITED> {
  using type = ObjectRef;
};
// ObjectQueryFlagRecord: the owner sets the byte when it handles the
// object's selection itself (the host's selection tool leaves it alone).
inline constexpr uint32_t TM_OBJECT_QUERY_FLAG = 0x1D00001C;
// ObjectMenuRecord: the owner adds its items to the object's context menu.
inline constexpr uint32_t TM_OBJECT_MENU = 0x1D000023;
struct ObjectMenuRecord;
template <>
struct MessageRecord<TM_OBJECT_MENU> {
  using type = ObjectMenuRecord;
};
// ObjectIconRequest, sent by modules (SendObjectMessage) for a row icon.
inline constexpr uint32_t TM_OBJECT_GET_ROW_ICON = 0x1D000027;
// Broadcast when the user chose an owner's item of an object menu.
inline constexpr uint32_t TM_OBJECT_COMMAND = 0x0B00002E;
struct ObjectCommandRecord;
template <>
struct MessageRecord<TM_OBJECT_COMMAND> {
  using type = ObjectCommandRecord;
};

// TM_OBJECT_HIT_TEST: the document point and the object; the owner sets
// `answered` when it tested the point and `hit` when the point hits.
struct ObjectHitRecord {
  FixedPoint point;  // +0
  ObjectRef object;  // +8
  uint8_t answered;  // +12
  uint8_t hit;       // +13
};

// TM_OBJECT_SET_CURSOR and TM_OBJECT_HANDLE_AT.
struct ObjectPointRecord {
  ObjectRef object;  // +0
  FixedPoint point;  // +4
};

struct ObjectHandleDragRecord {
  int16_t handle;    // +0: what TM_OBJECT_HANDLE_AT answered
  ObjectRef object;  // +4
};

// TM_OBJECT_DRAW_HANDLES: the handles go on (`shown` 1) or off (0).
struct ObjectHandlesRecord {
  ObjectRef object;  // +0
  ObjectRef target;  // +4: the same object
  int32_t shown;     // +8
};

struct ObjectQueryFlagRecord {
  uint8_t flag;
};

struct MenuNode;
using MenuHandle = MenuNode*;
struct ObjectMenuRecord {
  MenuHandle menu;   // +0
  ObjectRef object;  // +4
};

// TM_OBJECT_COMMAND: `handled` is set by the listener that ran the command,
// 1, or kObjectCommandNotDone when it took the command but could not carry
// it out (what it showed the user says why).
inline constexpr int32_t kObjectCommandNotDone = -1;
struct ObjectCommandRecord {
  uint32_t owner;   // +0
  int32_t command;  // +4
  int32_t handled;  // +8
};

struct ObjectIconRequest {
  ObjectRef object;
  int32_t size;  // 32
  FixedRect frame;
  int32_t mode;        // out
  uint8_t shape[256];  // out
};

// TM_OBJECT_GET_OUTLINE: the owner's outline of a plug-in object, a point
// block (PointBlockHeader {0, n}, then the points) that the host frees, or
// null with a nonzero status. `given` is the owner's word about the block
// (1, or the kind of outline it holds); owners that do not set it leave 0.
struct ObjectOutlineRecord {
  ObjectRef object;  // +0
  int32_t given;     // +4
  MemBlock outline;  // +8
  int16_t status;    // +12: 0 given, -1 none, or an error
};

}  // namespace lm
