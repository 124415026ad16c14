// Drawings recorded as pictures: while a capture is begun, the live port's
// path shape procedures write PictureShape records into it, so that a module
// can draw a small figure (an arrowhead) with the ordinary port calls and
// hand the result back to the host as a picture. Text runs drawn meanwhile
// are noted beside the picture, for the objects made from a capture.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "host/broker.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/images.h"
#include "host/paint_records.h"
#include "host/picture_format.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/matrix.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/drawing_objects_suite.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_records.h"

namespace lm::host {
namespace {

Drawing::Capture* Find(DrawingCapture handle) {
  for (const auto& capture : CurrentDrawing().captures()) {
    if (reinterpret_cast<DrawingCapture>(capture.get()) == handle) return capture.get();
  }
  return nullptr;
}

void Append32(std::vector<std::byte>& out, uint32_t value) {
  uint8_t bytes[4];
  StoreLE32(bytes, value);
  const auto* first = reinterpret_cast<const std::byte*>(bytes);
  out.insert(out.end(), first, first + 4);
}

// The port's pen or fill as a capture keeps it. Setting a pattern ink
// leaves the port's colour as the last solid ink set it, so a pattern is
// kept as the pattern the port paints with, never as that colour.
Drawing::CapturedInk PortInk(int32_t kind, const ColorRecord& color, const std::optional<PatternInk>& pattern) {
  if (uint32_t(kind) == kInkPattern && pattern) return {color, pattern};
  return {color, std::nullopt};
}

// The type and data of the ink an object takes for a captured one.
struct InkBytes {
  uint32_t type;
  const void* data;
  uint32_t size;
};
InkBytes BytesOf(const Drawing::CapturedInk& ink) {
  if (ink.pattern) return {kInkPattern, &*ink.pattern, uint32_t(sizeof *ink.pattern)};
  return {kInkSolid, &ink.color, uint32_t(sizeof ink.color)};
}

// Every subpath becomes one shape of the innermost capture; only the paint
// flags that a picture keeps are noted.
int32_t Record(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves) {
  if (CurrentDrawing().capturing().empty() || points == nullptr || counts == nullptr) return 0;
  Drawing::Capture& capture = *CurrentDrawing().capturing().back();
  std::vector<std::byte>& picture = capture.picture;
  const DrawState& state = CurrentDrawing().state();
  const int32_t kept = (flags & (kPathStroke | kPathFill)) | (curves ? kPictureCurves : 0);
  for (int16_t i = 0; i < subpaths; ++i) {
    const int32_t count = counts[i];
    if (count > 0) {
      DashRecord dash{kFixedOne, 0, {}};
      if (state.dashOn && state.dash.count > 0 && state.dash.count <= 14) dash = state.dash;
      const PortPatterns& patterns = CurrentDrawing().patterns();
      capture.paints.push_back({PortInk(state.penInkKind, state.penColor, patterns.pen),
                                PortInk(state.fillInkKind, state.fillColor, patterns.fill), state.penWidth, dash});
      Append32(picture, uint32_t(kept));
      Append32(picture, uint32_t(count));
      for (int32_t k = 0; k < count; ++k) {
        Append32(picture, uint32_t(DoubleToFixed(points[k].v)));
        Append32(picture, uint32_t(DoubleToFixed(points[k].h)));
      }
    }
    points += std::max(count, 0);
  }
  return 0;
}

int32_t CapturePolygons(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return Record(flags, points, counts, subpaths, false);
}
int32_t CaptureCurves(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return Record(flags, points, counts, subpaths, true);
}

// A filled text run is noted with where it stands among the shapes, its
// font, size and colour; other runs (clip outlines) are not drawings.
int32_t CaptureTextRun(void*, int16_t h, int16_t v, const char* text, int32_t length, Fixed, int32_t, int32_t flags) {
  if (CurrentDrawing().capturing().empty() || text == nullptr || length <= 0 || !(flags & kPathFill)) return 0;
  Drawing::Capture& capture = *CurrentDrawing().capturing().back();
  DrawState& state = CurrentDrawing().state();
  if (h != 0 || v != 0) state.penLocation = {Fixed(h) << 16, Fixed(v) << 16};
  capture.texts.push_back({capture.paints.size(), std::string(text, size_t(length)), state.penLocation, state.font,
                           state.fontSize,
                           PortInk(state.fillInkKind, state.fillColor, CurrentDrawing().patterns().fill)});
  return 0;
}

// The pixels of an image drawn into a capture, in a mode a paint object
// keeps: grey, RGB and CMYK images as they are, one-bit images as grey,
// indexed ones converted to RGB through their colour table. False for any
// other mode (and an indexed image without its table): it is not captured.
bool CapturedPixels(const PixelMapRecord& map, const uint8_t* colorTable, Drawing::CapturedImage& image) {
  const auto at = [&map](int32_t r, int32_t c, int32_t k) {
    return map.baseAddr[ptrdiff_t(r) * map.rowBytes + ptrdiff_t(c) * map.pixelStep + ptrdiff_t(k) * map.planeStep];
  };
  switch (map.mode) {
    case kModeGray: image.mode = kModeGray, image.channels = 1; break;
    case kModeBitmap: image.mode = kModeGray, image.channels = 1; break;
    case kModeRGB: image.mode = kModeRGB, image.channels = 3; break;
    case kModeIndexed:
      if (colorTable == nullptr) return false;
      image.mode = kModeRGB, image.channels = 3;
      break;
    case kModeCMYK: image.mode = kModeCMYK, image.channels = 4; break;
    default: return false;
  }
  const size_t channels = size_t(image.channels);
  image.pixels.resize(size_t(image.rows) * size_t(image.columns) * channels);
  for (int32_t r = 0; r < image.rows; ++r) {
    uint8_t* out = image.pixels.data() + size_t(r) * size_t(image.columns) * channels;
    for (int32_t c = 0; c < image.columns; ++c, out += channels) {
      if (map.mode == kModeBitmap) {
        // Eight pixels a byte, the first in the high bit; a set bit is black.
        const uint8_t bits = map.baseAddr[ptrdiff_t(r) * map.rowBytes + c / 8];
        out[0] = (bits >> (7 - c % 8)) & 1 ? 0 : 255;
      } else if (map.mode == kModeIndexed) {
        const uint8_t index = at(r, c, 0);
        // The table holds the reds, then the greens, then the blues.
        for (int k = 0; k < 3; ++k) out[k] = colorTable[256 * k + index];
      } else {
        for (size_t k = 0; k < channels; ++k) out[k] = at(r, c, int32_t(k));
      }
    }
  }
  return true;
}

// An image is noted with its pixels and where the port's matrix puts them:
// the box it stretches them onto, or, when it also turns, slants or
// mirrors them, their own rectangle and the matrix itself.
int32_t CapturePixmap(const PixelMapRecord* map, int32_t, int32_t v, int32_t h, const uint8_t* colorTable,
                      const PixelMapRecord* mask, int16_t) {
  if (CurrentDrawing().capturing().empty() || map == nullptr || map->baseAddr == nullptr) return 0;
  const int32_t rows = map->bottom - map->top, columns = map->right - map->left;
  if (rows <= 0 || columns <= 0 || int64_t(rows) * columns > (int64_t(1) << 26)) return 0;
  Drawing::Capture& capture = *CurrentDrawing().capturing().back();
  Drawing::CapturedImage image{capture.paints.size(), capture.texts.size(), rows, columns, {}, {}, {}};
  if (!CapturedPixels(*map, colorTable, image)) return 0;
  // A grey mask of the image's size is its coverage (0 clear, 255 opaque).
  if (mask != nullptr && mask->baseAddr != nullptr && mask->mode == kModeGray && mask->bottom - mask->top == rows &&
      mask->right - mask->left == columns) {
    image.alpha.resize(size_t(rows) * size_t(columns));
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c)
        image.alpha[size_t(r) * size_t(columns) + size_t(c)] =
            mask->baseAddr[ptrdiff_t(r) * mask->rowBytes + ptrdiff_t(c) * mask->pixelStep];
    }
  }
  const DrawState& state = CurrentDrawing().state();
  const Matrix place = state.transformed ? state.objectMatrix : kIdentityMatrix;
  const double* m = place.m;
  if (m[1] != 0 || m[3] != 0 || m[0] < 0 || m[4] < 0) {
    if (std::fabs(m[0] * m[4] - m[1] * m[3]) < 1e-12) return 0;
    image.turned = true;
    image.place = place;
    image.box = {Fixed(v) << 16, Fixed(h) << 16, Fixed(v + rows) << 16, Fixed(h + columns) << 16};
  } else {
    const auto to = [m](double x, double y) { return DoublePoint{m[0] * x + m[6], m[4] * y + m[7]}; };
    const DoublePoint a = to(h, v), b = to(h + columns, v + rows);
    image.box = {DoubleToFixed(a.v), DoubleToFixed(a.h), DoubleToFixed(b.v), DoubleToFixed(b.h)};
    if (image.box.right <= image.box.left || image.box.bottom <= image.box.top) return 0;
  }
  capture.images.push_back(std::move(image));
  return 0;
}

DrawingCapture NewDrawingCapture(int32_t, int32_t) {
  auto& captures = CurrentDrawing().captures();
  captures.push_back(std::make_unique<Drawing::Capture>());
  return reinterpret_cast<DrawingCapture>(captures.back().get());
}

int32_t BeginDrawingCapture(DrawingCapture handle, int32_t /*mode*/) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr || capture->begun) return kResultRefused;
  capture->begun = true;
  CurrentDrawing().capturing().push_back(capture);
  DrawPortProcs* port = CurrentDrawing().BeginPortHooks();
  port->DrawPolygonPaths = &CapturePolygons;
  port->DrawBezierPaths = &CaptureCurves;
  port->DrawTextRun = &CaptureTextRun;
  port->DrawPixmap = &CapturePixmap;
  return kResultOk;
}

int32_t EndDrawingCapture(int32_t keep) {
  auto& capturing = CurrentDrawing().capturing();
  if (capturing.empty()) return kResultRefused;
  Drawing::Capture* capture = capturing.back();
  capturing.pop_back();
  capture->begun = false;
  if (keep == 0) capture->picture.clear(), capture->paints.clear(), capture->texts.clear(), capture->images.clear();
  CurrentDrawing().RestoreDrawProcs();
  return kResultOk;
}

std::optional<std::vector<ObjectRef>> CapturedObjects(Drawing::Capture& capture);

// The picture a capture hands over: its shapes alone, or, when an image was
// drawn into it, the host's picture of the objects it makes (shapes, texts
// and images in the order drawn), which keeps the pixels whole.
std::vector<std::byte> PictureOfCapture(Drawing::Capture& capture) {
  if (capture.images.empty()) return std::move(capture.picture);
  const std::optional<std::vector<ObjectRef>> objects = CapturedObjects(capture);
  if (!objects) return {};
  std::optional<std::vector<std::byte>> picture = PictureOfObjects(CurrentHost(), *objects);
  for (ObjectRef object : *objects) CurrentHost().procs().DisposeObject(object);
  return picture ? std::move(*picture) : std::vector<std::byte>{};
}

MemBlock GetCapturedDrawing(DrawingCapture handle) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr) return nullptr;
  // A capture still begun ends here, and the ones begun inside it with it.
  while (capture->begun) EndDrawingCapture(1);
  const std::vector<std::byte> picture = PictureOfCapture(*capture);
  MemBlock block = nullptr;
  if (!picture.empty()) {
    block = CurrentHost().procs().AllocMemBlock(uint32_t(picture.size()), 0);
    if (block != nullptr) std::memcpy(block, picture.data(), picture.size());
  }
  std::erase_if(CurrentDrawing().captures(), [capture](const auto& owned) { return owned.get() == capture; });
  return block;
}

// Objects are recorded as the host's picture of them, which keeps them whole
// (text included) so that they can be made again.
int32_t DrawObjectsIntoCapture(DrawingCapture handle, int32_t, const ObjectRef* objects, int32_t count, int32_t,
                               int32_t, int32_t) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr || objects == nullptr || count <= 0) return kResultRefused;
  const auto picture = PictureOfObjects(CurrentHost(), std::span<const ObjectRef>(objects, size_t(count)));
  if (!picture) return kResultRefused;
  capture->picture = *picture;
  capture->paints.clear();
  capture->texts.clear();
  capture->images.clear();
  return kResultOk;
}

// The object made, its bounds brought up to date; when a step of making it
// failed it is disposed and nothing is answered.
ObjectRef ObjectIfMade(HostProcs& procs, ObjectRef object, bool made) {
  if (!made) {
    procs.DisposeObject(object);
    return kNoObject;
  }
  procs.RecalcObjectBounds(object, 0);
  return object;
}

// A captured shape as an object: a polygon (a closed one without its
// repeated first point) or a curve of whole cubic segments.
ObjectRef ObjectOfShape(const PictureShapeData& shape, const Drawing::CapturedPaint& paint) {
  HostProcs& procs = CurrentHost().procs();
  std::vector<FixedPoint> points = shape.points;
  const bool curves = (shape.flags & kPictureCurves) != 0;
  const bool closed = points.size() > 2 && points.front().h == points.back().h && points.front().v == points.back().v;
  if (closed && !curves) points.pop_back();
  if (curves) points.resize(points.size() / 4 * 4);
  if (points.size() < 2) return kNoObject;
  const ObjectRef object = procs.NewObject();
  if (object == kNoObject) return kNoObject;
  bool made = procs.MakeObjectOfKind(curves ? kObjectBezier : kObjectPolygon, object) == kResultOk &&
              procs.SetObjectPoints(object, points.data(), int32_t(points.size())) == kResultOk;
  if (made && closed) procs.SetObjectFlags(object, kObjectClosed, 1);
  const bool stroked = (shape.flags & kPathStroke) != 0, filled = (shape.flags & kPathFill) != 0;
  const InkBytes none{0, nullptr, 0}, pen = stroked ? BytesOf(paint.pen) : none,
                                      fill = filled ? BytesOf(paint.fill) : none;
  made = made && procs.SetObjectPenInkData(object, pen.type, pen.data, pen.size, "") == kResultOk &&
         procs.SetObjectFillInkData(object, fill.type, fill.data, fill.size, "") == kResultOk;
  if (made && stroked) {
    StrokeRecord stroke{};
    stroke.width = stroke.height = paint.penWidth;
    stroke.cap = kCapButt;
    stroke.join = kJoinMiter;
    made = procs.SetObjectStrokeData(object, kStrokePlain, &stroke, sizeof stroke) == kResultOk;
    if (made && paint.dash.count > 0) made = procs.SetObjectDash(object, &paint.dash) == kResultOk;
  }
  return ObjectIfMade(procs, object, made);
}

// A captured text run as a text object of one style, standing where the run
// stood (its frame's top a line's ascent above the baseline), its frame
// following the text.
ObjectRef ObjectOfText(const Drawing::CapturedText& text) {
  Host& host = CurrentHost();
  HostProcs& procs = host.procs();
  const ObjectRef object = procs.NewObject();
  if (object == kNoObject) return kNoObject;
  const Fixed size = text.size > 0 ? text.size : 12 << 16;
  const Fixed top = text.at.v - size / 5 * 4;
  const FixedRect frame{top, text.at.h, top + size / 4 * 5,
                        text.at.h + size * int32_t(std::max<size_t>(text.chars.size(), 1))};
  HostGlobals& globals = host.globals();
  TextRecord** record = &globals.hostContext->activeText;
  bool made = procs.MakeObjectOfKind(kObjectText, object) == kResultOk;
  if (made) {
    procs.SetObjectBounds(&frame, object);
    procs.SetObjectField(object, 1, kFieldTextFollows);
  }
  made = made && procs.SetEditObject(object) != -1 && *record != nullptr;
  if (made) {
    globals.inTextUpdate = 1, globals.objectBuildFlag = 1, globals.textEditMode = 1;
    procs.ActivateTextRecord(record);
    procs.SetTextSelection(0, 0, record);
    TextStyle style{};
    style.font = text.font > 0 ? text.font : 1;
    style.size = int16_t(std::clamp<int32_t>((size + kFixedOne / 2) >> 16, 1, 32767));
    style.scaleNum[0] = style.scaleNum[1] = style.scaleDen[0] = style.scaleDen[1] = 1;
    const InkBytes ink = BytesOf(text.ink);
    style.ink = procs.AddInk(ink.type, ink.data, ink.size, "");
    procs.SetTextStyle(kSelectFont | kSelectSize | kSelectInk | kSelectScaling, &style, 0, record);
    procs.InsertText(text.chars.data(), int32_t(text.chars.size()), record);
    procs.RecalcText(record);
    made = procs.UpdateTextObject() == 0;
    procs.EndTextEdit();
    procs.UnrefInk(style.ink);
    globals.inTextUpdate = 0, globals.objectBuildFlag = 0, globals.textEditMode = 0;
  }
  return ObjectIfMade(procs, object, made);
}

// A captured image as a paint object of its pixels in its box.
ObjectRef ObjectOfImage(const Drawing::CapturedImage& captured) {
  Host& host = CurrentHost();
  HostServices& services = host.services();
  ImageDoc* image = nullptr;
  if (services.imageDoc->NewImageDoc(captured.mode, captured.rows, captured.columns, &image) != 0 || image == nullptr)
    return kNoObject;
  const Rect32 all{0, 0, captured.rows, captured.columns};
  int32_t status = 0;
  const int16_t channels = captured.channels;
  for (int16_t k = 0; k < channels && status == 0; ++k) {
    Channel* channel = nullptr;
    status = services.imageDoc->GetImageChannel(image, k, &channel);
    if (status == 0)
      status = services.channel->WriteChannelRect(channel, &all, captured.pixels.data() + k,
                                                  captured.columns * channels, channels);
  }
  ObjectRef object = kNoObject;
  void* table = nullptr;
  if (status == 0) status = host.broker().Acquire(kPaintObjectSuiteName, 1, &table);
  if (status == 0 && table != nullptr) {
    status = static_cast<PaintObjectSuite*>(table)->NewPaintObjectFromImage(&object, &captured.box, image);
    host.broker().Release(kPaintObjectSuiteName, 1);
  }
  if (status != 0 || object == kNoObject) {
    services.imageDoc->DisposeImageDoc(image);
    return kNoObject;
  }
  if (captured.turned && services.transform->SetObjectTransform(object, &captured.place) != 0) {
    host.procs().DisposeObject(object);
    return kNoObject;
  }
  if (std::any_of(captured.alpha.begin(), captured.alpha.end(), [](uint8_t a) { return a != 255; })) {
    // The coverage becomes the object's transparency mask, a grey image.
    ImageDoc* mask = nullptr;
    Channel* grey = nullptr;
    const bool made = services.imageDoc->NewImageDoc(kModeGray, captured.rows, captured.columns, &mask) == 0 &&
                      mask != nullptr && services.imageDoc->GetImageChannel(mask, 0, &grey) == 0 &&
                      services.channel->WriteChannelRect(grey, &all, captured.alpha.data(), captured.columns, 1) == 0;
    if (!made) {
      if (mask != nullptr) services.imageDoc->DisposeImageDoc(mask);
      host.procs().DisposeObject(object);
      return kNoObject;
    }
    host.images().SetObjectMask(object, mask);
  }
  // The paint suite places the object on the current layer; the list's
  // taker places it.
  PageService& pages = *services.page;
  ObjectPosition position{};
  if (pages.GetObjectPosition(object, &position) == 0) pages.RemoveObjectAt(&position);
  return object;
}

// The objects of what a capture recorded: shapes, texts and images in the
// order they were drawn; none when it recorded nothing or holds no picture
// of shapes.
std::optional<std::vector<ObjectRef>> CapturedObjects(Drawing::Capture& captured) {
  Drawing::Capture* capture = &captured;
  const auto shapes = ReadPictureShapes(capture->picture.data(), capture->picture.size());
  if (!shapes || shapes->size() != capture->paints.size() ||
      (shapes->empty() && capture->texts.empty() && capture->images.empty()))
    return std::nullopt;
  std::vector<ObjectRef> objects;
  size_t nextText = 0, nextImage = 0;
  const auto keep = [&objects](ObjectRef object) {
    if (object != kNoObject) objects.push_back(object);
  };
  // The texts and images drawn before shape number `shapes`.
  const auto othersUpTo = [&](size_t shapes) {
    const auto& texts = capture->texts;
    const auto& images = capture->images;
    for (;;) {
      const bool image = nextImage < images.size() && images[nextImage].shapesBefore <= shapes &&
                         images[nextImage].textsBefore <= nextText;
      if (image) {
        keep(ObjectOfImage(images[nextImage++]));
      } else if (nextText < texts.size() && texts[nextText].shapesBefore <= shapes) {
        keep(ObjectOfText(texts[nextText++]));
      } else {
        break;
      }
    }
  };
  for (size_t i = 0; i < shapes->size(); ++i) {
    othersUpTo(i);
    keep(ObjectOfShape((*shapes)[i], capture->paints[i]));
  }
  othersUpTo(SIZE_MAX);
  return objects;
}

MemBlock ObjectsFromDrawing(DrawingCapture handle, int32_t) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr) return nullptr;
  while (capture->begun) EndDrawingCapture(1);
  const std::optional<std::vector<ObjectRef>> made = CapturedObjects(*capture);
  if (!made) return nullptr;
  const std::vector<ObjectRef>& objects = *made;
  HostProcs& procs = CurrentHost().procs();
  const size_t bytes = offsetof(DrawnObjectList, objects) + sizeof(ObjectRef) * std::max<size_t>(objects.size(), 1);
  auto* list = objects.empty() ? nullptr : static_cast<DrawnObjectList*>(procs.AllocMemBlock(uint32_t(bytes), 0));
  if (list == nullptr) {
    for (ObjectRef object : objects) procs.DisposeObject(object);
    return nullptr;
  }
  list->count = int32_t(objects.size());
  std::memcpy(list->objects, objects.data(), sizeof(ObjectRef) * objects.size());
  return list;
}

int32_t FitObjectToRect(ObjectRef object, const FixedRect* frame) {
  if (frame == nullptr || frame->right <= frame->left || frame->bottom <= frame->top) return kResultRefused;
  HostProcs& procs = CurrentHost().procs();
  procs.RecalcObjectBounds(object, 0);
  FixedRect bounds{};
  if (procs.GetObjectBounds(object, &bounds) != kResultOk) return kResultRefused;
  if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
    const FixedPoint origin{bounds.top, bounds.left};
    if (procs.ScaleObject(object, procs.FixedDiv(frame->right - frame->left, bounds.right - bounds.left),
                          procs.FixedDiv(frame->bottom - frame->top, bounds.bottom - bounds.top), &origin) != kResultOk)
      return kResultRefused;
    procs.GetObjectBounds(object, &bounds);
  }
  if (procs.OffsetObject(object, frame->left - bounds.left, frame->top - bounds.top) != kResultOk)
    return kResultRefused;
  procs.RecalcObjectBounds(object, 0);
  return kResultOk;
}

ObjectRef UnflattenObjectToRect(const void* picture, const FixedRect* frame) {
  if (frame == nullptr || frame->right <= frame->left || frame->bottom <= frame->top) return kNoObject;
  HostProcs& procs = CurrentHost().procs();
  const ObjectRef object = procs.UnflattenObject(picture, nullptr);
  if (object == kNoObject) return kNoObject;
  if (FitObjectToRect(object, frame) != kResultOk) {
    procs.DisposeObject(object);
    return kNoObject;
  }
  return object;
}

DrawingObjectsSuite gDrawingObjects = {&ObjectsFromDrawing, &UnflattenObjectToRect, &FitObjectToRect};

}  // namespace

void PublishDrawingObjectsSuite(Host& host) {
  host.broker().PublishHostSuite(kDrawingObjectsSuiteName, kDrawingObjectsSuiteVersion, &gDrawingObjects,
                                 sizeof gDrawingObjects / sizeof(void*));
}

void InstallCaptureProcs(HostProcs& procs) {
  procs.DrawObjectsIntoCapture = &DrawObjectsIntoCapture;
  procs.NewDrawingCapture = &NewDrawingCapture;
  procs.BeginDrawingCapture = &BeginDrawingCapture;
  procs.EndDrawingCapture = &EndDrawingCapture;
  procs.GetCapturedDrawing = &GetCapturedDrawing;
}

}  // namespace lm::host
