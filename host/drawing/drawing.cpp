// The Drawing theme: the host context, the drawing state, the live and the
// standard port, and the drawing of pages, layers and objects through them.
#include "host/drawing.h"
#include "host/draw_postscript.h"
#include "host/effects.h"
#include "sdk/ink_placement.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "host/broker.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/draw_text.h"
#include "host/files.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/image_color.h"
#include "host/images.h"
#include "host/pipes.h"
#include "host/render.h"
#include "host/text.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"

namespace lm::host {
namespace {

// Set while a clip group's outline member draws.
bool gClipping = false;

Matrix Concat(const Matrix& inner, const Matrix& outer) {
  // Row vectors: p · inner · outer.
  Matrix out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out.m[r * 3 + c] =
          inner.m[r * 3] * outer.m[c] + inner.m[r * 3 + 1] * outer.m[3 + c] + inner.m[r * 3 + 2] * outer.m[6 + c];
  return out;
}

// Saves the parts of the drawing state one object changes.
struct ObjectStateSave {
  explicit ObjectStateSave(DrawState& s)
      : state(s),
        transformed(s.transformed),
        matrix(s.objectMatrix),
        object(s.currentObject),
        penInk(s.penInk),
        fillInk(s.fillInk),
        stroke(s.stroke),
        penOffset(s.penOffset),
        penMode(s.penMode) {}
  ~ObjectStateSave() {
    state.transformed = transformed;
    state.objectMatrix = matrix;
    state.currentObject = object;
    state.penInk = penInk;
    state.fillInk = fillInk;
    state.stroke = stroke;
    state.penOffset = penOffset;
    state.penMode = penMode;
  }
  DrawState& state;
  uint8_t transformed;
  Matrix matrix;
  ObjectRef object;
  InkRef penInk, fillInk;
  StrokeRef stroke;
  Fixed penOffset;
  int32_t penMode;
};

// The owner's picture of an object the host holds only in its stored form
// (TM_OBJECT_DRAW_FROM_STREAM): its answer, 1 when it read the form. A form
// of the other byte order is turned first, when the owner can.
int32_t DrawFromStoredForm(Host& host, DrawState& state, const DrawingObject& object) {
  const DrawingObject::Opaque& stored = *object.extras().opaque;
  std::vector<std::byte> bytes = stored.bytes;
  if (stored.bigEndian != (std::endian::native == std::endian::big)) {
    ObjectSwapBlockRecord swap{bytes.data(), uint32_t(bytes.size())};
    if (host.documents().SendToOwner(object, TM_OBJECT_SWAP_BLOCK, &swap) != 1) return 0;
  }
  Files& files = host.files();
  InputPipe* pipe = files.AdoptPipe(MakeMemoryInputPipe(bytes.data(), uint32_t(bytes.size())));
  // The drawing goes on where it goes now.
  void* const target = state.drawTarget != nullptr ? state.drawTarget : static_cast<void*>(&state);
  ObjectStreamDrawRecord record{uint32_t(bytes.size()), object.header.bounds, bytes.data(), pipe, target};
  const int32_t answer = host.documents().SendToOwner(object, TM_OBJECT_DRAW_FROM_STREAM, &record);
  if (files.IsLive(pipe)) files.ClosePipe(pipe);
  return answer;
}

}  // namespace

std::vector<DoublePoint> ToDoubles(const std::vector<FixedPoint>& points) {
  std::vector<DoublePoint> out;
  out.reserve(points.size());
  for (const FixedPoint& p : points) out.push_back({FixedToDouble(p.h), FixedToDouble(p.v)});
  return out;
}

int32_t ObjectPaintFlags(const DrawingObject& object) {
  Documents& documents = CurrentHost().documents();
  int32_t flags = 0;
  if (object.header.fillInk != kNoInk && documents.FindInk(object.header.fillInk) != nullptr) flags |= kPathFill;
  const Stroke* stroke = documents.FindStroke(object.header.stroke);
  const bool noStroke = stroke != nullptr && stroke->kind == kStrokeNone;
  if (object.header.penInk != kNoInk && documents.FindInk(object.header.penInk) != nullptr && !noStroke)
    flags |= kPathStroke;
  return flags;
}

Drawing::Drawing(Host& host) : host_(host) {
  FillStandardDrawPort(standard_);
  FillStandardViewProcs(standardView_);
  FillViewDrawService(viewDraw_);
  FillRenderService(render_);
  InstallDrawingProcs(host.procs());
  InstallRenderProcs(host.procs());
  PublishSeparationSuite(host);
  PublishDrawingObjectsSuite(host);
  InstallEpsWriter(host.procs());
  InstallPreviewProcs(host.procs());
  InstallFilePreviewProcs(host.procs());
  InstallPictureProcs(host.procs());
  InstallFeedbackProcs(host.procs());
  InstallPreviewDataProcs(host.procs());
  InstallShapePictureProcs(host.procs());
  live_ = standard_;
  liveView_ = standardView_;
  context_.drawState = &state_;
  context_.drawPort = &live_;
  context_.viewProcs = &liveView_;
  context_.resolution = host.globals().screenResolution;
  ResetState();
  host.globals().hostContext = &context_;
  host.globals().standardDrawPort = &standard_;
  host.services().viewDraw = &viewDraw_;
  host.services().render = &render_;
  host.broker().PublishHostSuite("QZX LM View Draw Suite", 1, &viewDraw_, sizeof(viewDraw_) / sizeof(void*));
  // Text objects are laid out and drawn in the host's fonts.
  textRuns_ = [&host](const DrawingObject& object) {
    const FixedRect& f = object.header.frame;
    const Rect16 rect{int16_t(FixedRound(f.top)), int16_t(FixedRound(f.left)), int16_t(FixedRound(f.bottom)),
                      int16_t(FixedRound(f.right))};
    const std::span<const std::byte> block = object.extras().text.shapeBlock;
    return LayOutTextObject(host.fonts(), object,
                            host.text().SlantOf(block, block.empty() ? nullptr : block.data(), rect,
                                                (object.extras().text.data.flags & kTextVertical) != 0));
  };
  glyphs_ = [&host](const TextRun& run, GlyphOutlines& out) { return OutlineTextRun(host.fonts(), run, out); };
  // A paint object's image is the one the host keeps for it; an object whose
  // record holds an image pointer instead draws that image while it lives.
  paintImages_ = [&host](const DrawingObject& object) -> const ImageDoc* {
    if (const ImageDoc* image = host.images().PaintImage(object.ref)) return image;
    if (object.record.size() != sizeof(ImageDoc*)) return nullptr;
    ImageDoc* image = nullptr;
    std::memcpy(&image, object.record.data(), sizeof image);
    Images::Document* document = host.images().FindImage(image);
    return document ? &document->record : nullptr;
  };
}

Drawing::~Drawing() {
  if (host_.globals().hostContext == &context_) host_.globals().hostContext = nullptr;
  if (host_.globals().standardDrawPort == &standard_) host_.globals().standardDrawPort = nullptr;
}

void Drawing::RestoreStandardPort() {
  live_ = standard_;
  liveView_ = standardView_;
  context_.drawPort = &live_;
  context_.viewProcs = &liveView_;
}

void Drawing::ResetState() {
  state_ = DrawState{};
  state_.viewMatrix = kIdentityMatrix;
  state_.objectMatrix = kIdentityMatrix;
  state_.penWidth = state_.penHeight = 0x10000;
  state_.penJoin = 2;
  state_.penCap = 2;
  state_.miterLimit = 10 << 16;
  state_.mode = 1;
  // Pens are stroked as pens; a writer that takes some strokes as the
  // outlines of their area clears it while such a stroke is drawn.
  state_.accurateStrokes = 1;
  state_.fillRule = 1;
  state_.penInkKind = state_.fillInkKind = kInkSolid;
  state_.penColor = host_.globals().defaultColor;
  state_.fillColor = host_.globals().paperColor;
  state_.fontSize = 12 << 16;
  state_.penMode = kPenCopy;
  state_.currentObject = kNoObject;
  state_.gradientObject = kNoObject;
}

bool Drawing::DrawsForOutput() const { return forOutput_ || host_.tools().exporting(); }

int32_t Drawing::DrawPage(PageRef pageRef, const FixedRect* /*area*/) {
  const Page* page = host_.documents().FindPage(pageRef);
  if (page == nullptr) return -1;
  if (!DrawsForOutput()) return DrawPageLayers(pageRef, page->layers);
  // Modules leave out what only the screen shows while this word is set.
  const int32_t exportWas = std::exchange(host_.globals().exportRendering, 1);
  std::vector<LayerRef> printed;
  for (LayerRef layer : page->layers) {
    const Layer* record = host_.documents().FindLayer(layer);
    if (record != nullptr && (record->FlagsOn(pageRef) & kLayerPrintable)) printed.push_back(layer);
  }
  const int32_t result = DrawPageLayers(pageRef, printed);
  host_.globals().exportRendering = exportWas;
  return result;
}

int32_t Drawing::DrawPageLayers(PageRef pageRef, const std::vector<LayerRef>& listed) {
  const Page* drawn = host_.documents().FindPage(pageRef);
  if (drawn == nullptr) return -1;
  const std::vector<LayerRef> layers = listed;  // a module may change the page while it draws
  // Every picture of a page drawn on the device grid is fitted to it, on
  // whichever road it is drawn (render, export, print). The picture may go
  // while the page draws (a printer's piece), so nothing is set back after.
  const Document* document = host_.documents().FindDocument(drawn->document);
  if (raster_ != nullptr) raster_->SetDeviceFitting(document != nullptr && document->deviceFitting);
  page_ = pageRef;
  viewProcs().BeginViewDrawing();
  for (LayerRef layer : layers) {
    const Page* page = host_.documents().FindPage(pageRef);
    if (page != nullptr && std::find(page->layers.begin(), page->layers.end(), layer) != page->layers.end())
      DrawLayer(pageRef, layer);
  }
  viewProcs().EndViewDrawing();
  page_ = kNoRef;
  return 0;
}

int32_t Drawing::DrawLayer(PageRef page, LayerRef layerRef) {
  Layer* layer = host_.documents().FindLayer(layerRef);
  if (layer == nullptr) return -1;
  if (!(layer->FlagsOn(page) & kLayerVisible)) return 0;
  viewProcs().EnterContainer(page, layerRef);
  const std::vector<ObjectRef> objects = layer->objects;
  DrawObjects(objects);
  viewProcs().LeaveContainer(page, layerRef);
  return 0;
}

int32_t Drawing::DrawObjects(const std::vector<ObjectRef>& objects) {
  int32_t result = 0;
  for (ObjectRef object : objects) {
    if (DrawObject(object) != 0) result = -1;
  }
  return result;
}

void Drawing::ApplyObjectStyle(const DrawingObject& object) {
  Documents& documents = host_.documents();
  DrawPortProcs& p = port();
  state_.penInk = object.header.penInk;
  state_.fillInk = object.header.fillInk;
  state_.stroke = object.header.stroke;
  state_.penOffset = object.penOffset;
  context_.currentPenInk = object.header.penInk;
  context_.currentFillInk = object.header.fillInk;
  if (const Ink* ink = documents.FindInk(object.header.fillInk)) {
    p.SetPortFill(ink->type, ink->data.size() >= sizeof(ColorRecord) ? ink->data.data() : nullptr, ink->name.c_str());
  } else {
    state_.fillInkOn = 0;
  }
  if (const Ink* ink = documents.FindInk(object.header.penInk)) {
    p.SetPortPen(ink->type, ink->data.size() >= sizeof(ColorRecord) ? ink->data.data() : nullptr, ink->name.c_str());
  } else {
    state_.penInkOn = 0;
  }
  // An object without a plain pen of its own draws with the default one.
  const Stroke* stroke = documents.FindStroke(object.header.stroke);
  const StrokeRecord* pen = stroke ? stroke->plain() : nullptr;
  state_.lineStyleKind = stroke == nullptr ? 0 : pen != nullptr ? 1 : 2;
  p.SetPenSize(pen ? pen->width : 0x10000, pen ? pen->height : 0x10000);
  state_.penAngle = 0;  // a stroke effect turns its own nib
  p.SetPenJoin(PortJoinOf(pen ? pen->join : kJoinMiter));
  p.SetPenCap(PortCapOf(pen ? pen->cap : kCapButt));
  state_.miterLimit = pen ? pen->miterLimit : 10 << 16;
  const Document* document = stroke ? documents.FindDocument(stroke->document) : nullptr;
  const bool dashed = document && stroke->dash > 0 && size_t(stroke->dash) <= document->dashes.size();
  p.SetPenDash(dashed ? &document->dashes[size_t(stroke->dash) - 1] : nullptr);
}

int32_t Drawing::DrawObject(ObjectRef ref) {
  DrawingObject* object = host_.documents().FindObject(ref);
  if (object == nullptr) return -1;
  // Hidden objects are left out of the drawing altogether, brackets included.
  if (object->header.flags & (kObjectExcluded | kObjectHidden)) return 0;
  if (viewProcs().IsObjectDrawable(ref) == 0) return 0;
  if (filter_ != nullptr && filter_(ref, filterData_) == 0) return 0;
  const int32_t how = classifier_ != nullptr ? classifier_(ref, classifierData_) : kViewObjectAsDrawing;
  if (how == kViewObjectLeftOut) return 0;
  if (how == kViewObjectAsPixels) return DrawObjectAsPixels(*object);
  ObjectStateSave saved(state_);
  state_.currentObject = ref;
  // An object is painted with the copy pen, whatever a tool's feedback left.
  state_.penMode = kPenCopy;
  if (object->extras().transform) {
    state_.objectMatrix =
        state_.transformed ? Concat(*object->extras().transform, state_.objectMatrix) : *object->extras().transform;
    state_.transformed = 1;
  }
  ApplyObjectStyle(*object);
  // Patterns start where the object's placements put them.
  const PortPatterns savedPatterns = patterns_;
  const auto origin = [&](const std::optional<InkLayout>& layout) {
    const std::optional<DoublePoint> at =
        layout ? PlacementPoint(object->header.frame, layout->geometry) : std::nullopt;
    return at.value_or(DoublePoint{});
  };
  patterns_.fillOrigin = origin(object->extras().fillLayout);
  patterns_.penOrigin = origin(object->extras().penLayout);
  uint8_t savedView[16] = {};
  const int32_t begin = viewProcs().BeginObjectDraw(ref, savedView);
  int32_t result = 0;
  if (begin != 0) result = DrawContentThroughTransparency(*object);
  viewProcs().EndObjectDraw(0, ref, result);
  patterns_.fillOrigin = savedPatterns.fillOrigin;
  patterns_.penOrigin = savedPatterns.penOrigin;
  return result;
}

int32_t Drawing::DrawLooseText(const DrawingObject& object) {
  ObjectStateSave saved(state_);
  state_.penMode = kPenCopy;
  ApplyObjectStyle(object);
  if (state_.fillInkOn == 0) {
    constexpr ColorRecord kBlack{0, {}, 65535, {0, 0, 0, 0}, FourCC("rgb ")};
    port().SetPortFill(kInkSolid, &kBlack, "");
  }
  return DrawTextObject(object, kPathFill);
}

int32_t Drawing::DrawObjectContent(DrawingObject& object) {
  DrawPortProcs& p = port();
  // A clip outline is drawn once, with the clip flag in place of its paint.
  const int32_t flags = gClipping ? kPathClip : ObjectPaintFlags(object);
  const FixedRect& frame = object.header.frame;
  switch (object.kind()) {
    case kObjectGroup:
    case kObjectComposite: {
      const std::vector<ObjectRef> members = object.members;
      if (!(object.header.flags & kObjectClipGroup) || members.empty()) return DrawObjects(members);
      // The first member's outline clips the others, bracketed by the port state.
      const int32_t saved = p.SavePortState();
      gClipping = true;
      DrawObject(members[0]);
      gClipping = false;
      p.ClipPortState();
      const int32_t result = DrawObjects(std::vector<ObjectRef>(members.begin() + 1, members.end()));
      p.RestorePortState(saved);
      return result;
    }
    case kObjectRect: return flags ? p.DrawRect(flags, &frame) : 0;
    case kObjectRoundRect:
      return flags ? p.DrawRoundRect(flags, &frame, object.cornerRadii.h * 2, object.cornerRadii.v * 2) : 0;
    case kObjectOval: return flags ? p.DrawOval(flags, &frame) : 0;
    case kObjectArc: {
      const auto start = object.extras().fields.find(kFieldArcStart);
      const auto sweep = object.extras().fields.find(kFieldArcSweep);
      const Fixed from = start == object.extras().fields.end() ? 0 : start->second;
      const Fixed angle = sweep == object.extras().fields.end() ? 90 << 16 : sweep->second;
      if (flags == 0) return 0;
      const int32_t result = p.DrawArc(flags, &frame, from, angle);
      DrawArcArrowheads(object, flags, from, angle);
      return result;
    }
    case kObjectLine:
      if (object.points.size() < 2 || !(flags & kPathStroke)) return 0;
      return DrawOpenPath(object, flags);
    case kObjectPolygon:
    case kObjectBezier: {
      if (object.points.empty() || flags == 0) return 0;
      // An open path is not filled.
      if (!(object.header.flags & kObjectClosed)) return (flags & kPathStroke) ? DrawOpenPath(object, flags) : 0;
      // An effect object is drawn along the path its effect's owner maps;
      // one whose record the owner refuses is not drawn at all.
      std::vector<FixedPoint> path = object.points;
      if (IsEffectMapped(host_, object) && !MapEffectPath(host_, object, path)) return -1;
      // A closed polygon goes back to its first point, as a rectangle's
      // outline does, so that its closing edge is stroked too.
      if (object.kind() == kObjectPolygon && path.size() > 2 && path.back() != path.front())
        path.push_back(path.front());
      const std::vector<DoublePoint> points = ToDoubles(path);
      const int32_t count = static_cast<int32_t>(points.size());
      // A path that crosses itself or holds others fills by its own rule.
      const int32_t rule = state_.fillRule;
      state_.fillRule = (object.header.flags & kObjectEvenOdd) ? 0 : 1;
      const int32_t result = object.kind() == kObjectPolygon ? p.DrawPolygonPaths(flags, points.data(), &count, 1)
                                                             : DrawCurvePoints(flags, points);
      state_.fillRule = rule;
      return result;
    }
    case kObjectText: return DrawTextObject(object, flags == 0 ? kPathFill : flags);
    case kObjectPaint: return DrawPaintObject(object);
    case kObjectPlugin: {
      // The guide store's objects are aids on screen, not part of the page.
      if (IsGuideStoreObject(object)) return 0;
      // The owner draws its object through the port, from its stored form
      // when the host holds only that; without an owner, or with one that
      // cannot read that form, the object is its frame, outlined in the pen
      // (black when it has none).
      const bool owned = host_.tools().Find(object.owner) >= 0;
      if (!owned || (object.extras().opaque && DrawFromStoredForm(host_, state_, object) != 1)) {
        if (!(flags & kPathStroke)) {
          const ColorRecord black{0, {}, 65535, {0, 0, 0, 0}, FourCC("rgb ")};
          p.SetPortPen(kInkSolid, &black, "");
          p.SetPenSize(1 << 16, 1 << 16);
        }
        return p.DrawRect(kPathStroke, &frame);
      }
      if (object.extras().opaque) return 0;
      ObjectDrawRecord record{};
      record.area = object.header.bounds;
      record.object = object.ref;
      // The lines it draws take the arrowheads of its stroke.
      const void* const startHead = state_.startArrowhead;
      const void* const endHead = state_.endArrowhead;
      const Stroke* stroke = host_.documents().FindStroke(object.header.stroke);
      state_.startArrowhead =
          stroke != nullptr && !stroke->arrowheads.start.empty() ? stroke->arrowheads.start.data() : nullptr;
      state_.endArrowhead =
          stroke != nullptr && !stroke->arrowheads.end.empty() ? stroke->arrowheads.end.data() : nullptr;
      // The frame first, then the content: an owner answers the one it draws.
      int32_t sent = host_.documents().SendToOwner(object, TM_OBJECT_DRAW, &record);
      if (sent != -1) sent = host_.documents().SendToOwner(object, TM_OBJECT_DRAW_CONTENT, &record);
      state_.startArrowhead = startHead;
      state_.endArrowhead = endHead;
      return sent == -1 ? -1 : 0;
    }
    default: return 0;
  }
}

namespace {
constexpr ColorRecord kMisspelledRed{0, {}, 65535, {65535, 0, 0, 0}, FourCC("rgb ")};
}  // namespace

// A red bar a point thick, a point under the run's baseline.
void Drawing::DrawMisspelledUnderline(const TextRun& run) {
  DrawPortProcs& p = port();
  p.SetPortFill(kInkSolid, &kMisspelledRed, "");
  const Fixed top = run.pen.v + DoubleToFixed(1.0);
  const FixedRect bar{top, run.pen.h, top + DoubleToFixed(1.0), run.pen.h + run.misspelledWidth};
  p.DrawRect(kVerbFill, &bar);
}

int32_t Drawing::DrawTextObject(const DrawingObject& object, int32_t flags) {
  std::vector<TextRun> runs;
  if (textRuns_) {
    runs = textRuns_(object);
  } else if (!object.record.empty()) {
    TextRun run;
    run.text.assign(reinterpret_cast<const char*>(object.record.data()), object.record.size());
    if (const size_t nul = run.text.find('\0'); nul != std::string::npos) run.text.resize(nul);
    // The baseline sits one size below the frame's top.
    run.pen = {object.header.frame.top + run.size, object.header.frame.left};
    runs.push_back(std::move(run));
  }
  DrawPortProcs& p = port();
  // A text box given a frame (a stroke of its own, drawn in its pen) is
  // outlined beneath its text.
  if (flags & kPathStroke) {
    const Stroke* stroke = host_.documents().FindStroke(object.header.stroke);
    if (stroke != nullptr && stroke->plain() != nullptr && stroke->plain()->width > 0)
      p.DrawRect(kPathStroke, &object.header.frame);
  }
  p.BeginTextObject();
  // Text takes its colour from the fill (the pen colour when there is no
  // fill); a run with an ink of its own is filled with that.
  const int32_t textFlags = (flags & (kPathFill | kPathPenFill)) ? (flags & ~kPathStroke) : kPathPenFill;
  const int16_t fillOn = state_.fillInkOn;
  const int32_t fillKind = state_.fillInkKind;
  const ColorRecord fillColor = state_.fillColor;
  bool ownInk = false;
  for (const TextRun& run : runs) {
    if (run.text.empty()) continue;
    if ((run.pictureStyle.flags & kRunInlinePicture) != 0) {
      TextHookDrawEvent event{&run.pictureStyle, run.pen, run.text.data(), int32_t(run.text.size()), object.ref};
      host_.text().CallHook(kHookDraw, &event);
      if (run.inlinePicture) continue;
    }
    int32_t runFlags = textFlags;
    if (const Ink* ink = host_.documents().FindInk(run.ink)) {
      p.SetPortFill(ink->type, ink->data.size() >= sizeof(ColorRecord) ? ink->data.data() : nullptr, ink->name.c_str());
      runFlags = kPathFill;
      ownInk = true;
    } else if (ownInk) {
      state_.fillInkOn = fillOn;
      state_.fillInkKind = fillKind;
      state_.fillColor = fillColor;
      ownInk = false;
    }
    currentRun_ = &run;
    TextRunStyleRecord style{};
    style.recordSize = sizeof style;
    style.font = run.font;
    style.styleBits = uint8_t(run.style);
    style.size = int16_t(run.size >> 16);
    style.sizeFraction = uint16_t(run.size & 0xFFFF);
    style.ink = run.ink;
    style.scaleNumerator[0] = style.scaleNumerator[1] = style.scaleDenominator[0] = style.scaleDenominator[1] = 1;
    p.SetTextRunStyle(&style, nullptr);
    // The run's line, for the port's text setup and the run's drawing.
    host_.globals().textLineTop = run.lineTop;
    host_.globals().textLineNextTop = run.lineNextTop;
    p.TextSetup(run.font, static_cast<int16_t>(run.size >> 16), static_cast<uint8_t>(run.style), context_.resolution);
    // The size's fraction does not fit TextSetup's whole points.
    state_.fontSize = run.size;
    p.SetPenLocation(run.pen.h, run.pen.v);
    p.DrawTextRun(nullptr, 0, 0, run.text.data(), static_cast<int32_t>(run.text.size()), 0, 0, runFlags);
    currentRun_ = nullptr;
    if (run.misspelledWidth > 0) {
      DrawMisspelledUnderline(run);
      // The red stays the fill only for the bar: the next run gets the
      // object's fill back.
      ownInk = true;
    }
  }
  host_.globals().textLineTop = host_.globals().textLineNextTop = 0;
  // The next object finds the fill as this one's style left it.
  state_.fillInkOn = fillOn;
  state_.fillInkKind = fillKind;
  state_.fillColor = fillColor;
  p.EndTextObject();
  return 0;
}

int32_t Drawing::DrawPaintObject(const DrawingObject& object) {
  const ImageDoc* image = paintImages_ ? paintImages_(object) : nullptr;
  return DrawImageInFrame(image, object.header.frame, host_.images().ObjectMask(object.ref),
                          host_.images().PaintBlendOf(object.ref).opacity);
}

int32_t Drawing::DrawImageInFrame(const ImageDoc* image, const FixedRect& frame, const ImageDoc* mask,
                                  int32_t opacity) {
  if (image == nullptr || image->width <= 0 || image->height <= 0) return -1;
  const bool bits = image->mode == kModeBitmap;
  // Every colour channel of the mode (Lab's three, a two-channel image's
  // two): the pixel map says the mode, and its readers take that many planes.
  const int32_t planes = ModeChannelCount(image->mode);
  if (planes == 0 || image->channelCount < planes) return -1;
  // Planar pixels of the colour channels (a bitmap's rows packed, a set bit
  // black), and the transparency when there is one.
  const size_t rowBytes = bits ? size_t(image->width + 7) / 8 : size_t(image->width);
  const size_t plane = rowBytes * size_t(image->height);
  std::vector<uint8_t> pixels;
  try {
    pixels.assign(plane * size_t(planes), 0);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  ChannelService& channels = host_.images().channelService();
  const Rect32 all{0, 0, image->height, image->width};
  for (int32_t c = 0; c < planes; ++c) {
    Channel* channel = image->channels[c].channel;
    uint8_t* target = pixels.data() + size_t(c) * plane;
    const int32_t status = bits ? channels.GetChannelArea(channel, &all, target, int32_t(rowBytes), 0)
                                : channels.ReadChannelRect(channel, &all, target, image->width, 1);
    if (status != 0) return -1;
  }
  // The coverage: the image's own transparency (the first channel after its
  // colours, as every reader and writer keeps it) and the object's
  // transparency mask (a grey image of its size); with both, their product.
  std::vector<uint8_t> alpha;
  Channel* covers[2] = {};
  if (!bits && image->lastIsTransparency != 0 && image->channelCount > planes)
    covers[0] = image->channels[planes].channel;
  if (mask != nullptr && mask->width == image->width && mask->height == image->height && mask->channelCount > 0)
    covers[1] = mask->channels[0].channel;
  Channel* maskChannel = covers[0] != nullptr ? covers[0] : covers[1];
  // The object's opacity lies over both.
  PixelMapRecord maskRecord{};
  if (maskChannel == nullptr && opacity < 255 && !bits) {
    alpha.assign(size_t(image->width) * size_t(image->height), uint8_t(opacity));
    maskRecord = {0, 0, 0, image->height, image->width, kModeGray, image->width, 1, 1, alpha.data(), {}};
  }
  if (maskChannel != nullptr) {
    alpha.resize(size_t(image->width) * size_t(image->height));
    if (channels.ReadChannelRect(maskChannel, &all, alpha.data(), image->width, 1) != 0) return -1;
    // Colours are kept composed over white by the image's transparency: they
    // are drawn as they were before that, or the white would show twice.
    if (covers[0] != nullptr && !bits) {
      for (int32_t c = 0; c < planes; ++c) {
        uint8_t* colour = pixels.data() + size_t(c) * plane;
        for (size_t i = 0; i < alpha.size(); ++i) {
          const int32_t a = alpha[i];
          colour[i] = a == 0 ? 0 : uint8_t(std::clamp((colour[i] + a - 255) * 255 / a, 0, 255));
        }
      }
    }
    if (covers[0] != nullptr && covers[1] != nullptr) {
      std::vector<uint8_t> second(alpha.size());
      if (channels.ReadChannelRect(covers[1], &all, second.data(), image->width, 1) != 0) return -1;
      for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t((alpha[i] * second[i] + 127) / 255);
    }
    if (opacity < 255) {
      for (uint8_t& a : alpha) a = uint8_t((a * opacity + 127) / 255);
    }
    maskRecord = {0, 0, 0, image->height, image->width, kModeGray, image->width, 1, 1, alpha.data(), {}};
  }
  const PixelMapRecord record{0,
                              0,
                              0,
                              image->height,
                              image->width,
                              image->mode,
                              int32_t(rowBytes),
                              1,
                              static_cast<int32_t>(plane),
                              pixels.data(),
                              {}};
  // The pixels fill the frame.
  Matrix place = kIdentityMatrix;
  place.m[0] = FixedToDouble(frame.right - frame.left) / image->width;
  place.m[4] = FixedToDouble(frame.bottom - frame.top) / image->height;
  place.m[6] = FixedToDouble(frame.left);
  place.m[7] = FixedToDouble(frame.top);
  DrawPortProcs& p = port();
  p.PushPortMatrix(&place);
  const int32_t result = p.DrawPixmap(&record, 0, 0, 0, image->colorTable, alpha.empty() ? nullptr : &maskRecord, 1);
  p.PopPortMatrix();
  return result;
}

}  // namespace lm::host
