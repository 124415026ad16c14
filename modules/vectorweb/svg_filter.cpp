#include "svg_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "exportkit/errors.h"
#include "exportkit/even_opacity.h"
#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "exportkit/image_cache.h"
#include "exportkit/link_areas.h"
#include "exportkit/url_request.h"
#include "htmlkit/web_buttons.h"
#include "sdk/color_rgb.h"
#include "sdk/fourcc.h"
#include "sdk/path_records.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/view_draw_service.h"
#include "sdk/suites/curve_flow.h"
#include "shell/module_globals.h"
#include "svg_document.h"
#include "svg_links.h"
#include "svg_markup.h"
#include "svg_options_dialog.h"
#include "svg_web_objects.h"

namespace lm::vectorweb {
namespace {

using namespace lm::exportkit;

lm::DrawState& FilterState() { return *lm::ModuleHostGlobals->hostContext->drawState; }

}  // namespace

uint32_t CSvgFilt::clipCounter = 0x07071963;
uint32_t CSvgFilt::glyphCounter = 0;

ExportTypeInfo CSvgFilt::TypeInfo() const { return {kSvgCode, "*.svg", "SVG (*.SVG)", "svg"}; }

int32_t CSvgFilt::Export(lm::FileRecord& record, const void* optionData) {
  // Known before the options dialog, which then offers no folders.
  noFolders_ = TargetHasNoFolder(record) ? 1 : 0;
  return SvgExFilter::Export(record, optionData);
}

ExportDocument* CSvgFilt::CreateOutput(lm::FileRecord& record) {
  pictureRefs_.clear();
  FreeImageCache();
  return new SvgDocFile(*this, record);
}

void CSvgFilt::ApplyImageSettings() {
  options_.images.Apply(options_.record[kImageQuality], options_.record[kImageFormat]);
  options_.pageNameFlag = 1;
}

int32_t CSvgFilt::WritePixels(LmImage& image, std::string* href, const lm::htmlkit::SlicePicture* slice) {
  auto* file = dynamic_cast<SvgDocFile*>(output());
  if (file == nullptr) return 0;
  // The same pixels as a picture the run wrote already are that file again;
  // a slice's picture is written under its own name.
  if (slice == nullptr && IsCachedImage(image) != 0 && image.ownerTag() >= 1 &&
      image.ownerTag() <= pictureRefs_.size()) {
    *href = pictureRefs_[image.ownerTag() - 1];
    return 1;
  }
  // Automatic: few colours (flat drawings) make a GIF, a photograph a JPEG.
  const uint8_t format = options_.record[kImageFormat];
  bool gif = format == 3 || (format == 1 && image.FitsIn256Colors() != 0);
  const int32_t* settings = gif ? options_.images.gif.data() : options_.images.jpeg.data();
  int32_t sliceSettings[kImageSettingWords];
  if (slice != nullptr) {
    gif = slice->options.words[0] == lm::htmlkit::kSliceOptionsGif;
    for (size_t i = 0; i < size_t(kImageSettingWords); ++i) sliceSettings[i] = int32_t(slice->options.words[2 + i]);
    settings = sliceSettings;
  }
  std::vector<uint8_t> bytes;
  if (image.EncodeFile(gif ? kImageFormatGif : kImageFormatJpeg, settings, &bytes) == 0) {
    PushError(kErrorFileCannotWrite, "a picture of the page could not be encoded");
    return 0;
  }
  const std::string name = slice != nullptr && lm::htmlkit::IsPlainFileName(slice->name) ? slice->name : "";
  if (file->WritePicture(bytes, gif ? "gif" : "jpg", href, name) == 0) return 0;
  if (slice != nullptr) return 1;
  image.CacheImage();
  pictureRefs_.push_back(*href);
  image.SetOwner(static_cast<uint32_t>(pictureRefs_.size()));
  return 1;
}

bool CSvgFilt::AskSliceOf(const lm::PixelMapRecord& image, const lm::Rect32& place,
                          lm::htmlkit::SlicePicture* out) const {
  const lm::FixedRect points{place.top << 16, place.left << 16, place.bottom << 16, place.right << 16};
  const auto slice = std::find_if(slices_.begin(), slices_.end(), [&](const lm::htmlkit::PageSlice& s) {
    return s.bounds.top == points.top && s.bounds.left == points.left && s.bounds.bottom == points.bottom &&
           s.bounds.right == points.right;
  });
  // The slicer reads interleaved RGB: other kinds of pixels keep the run's settings.
  const int32_t w = image.right - image.left, h = image.bottom - image.top;
  if (slice == slices_.end() || image.mode != lm::kModeRGB || image.baseAddr == nullptr || w <= 0 || h <= 0)
    return false;
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < 3; ++c)
        rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] =
            image.baseAddr[ptrdiff_t(y) * image.rowBytes + ptrdiff_t(x) * image.pixelStep +
                           ptrdiff_t(c) * image.planeStep];
  return lm::htmlkit::AskSlicePicture(*slice, rgb, w, h, out);
}

namespace {

// The linked outlines as map areas, moved by (-left, -top).
std::vector<SvgMapArea> MapAreas(BlockArray& paths, BlockArray& texts, double left, double top) {
  std::vector<SvgMapArea> areas;
  for (uint32_t i = 0; i < paths.count(); ++i) {
    const lm::MemBlock path = paths.GetValueAt(i);
    const auto* text = static_cast<const char*>(texts.GetValueAt(i));
    if (path == nullptr || text == nullptr || *text == '\0') continue;
    SvgMapArea area;
    area.link = text;
    // Each cubic segment is four points; its start is the outline's corner.
    const lm::FixedPoint* p = lm::PointBlockPoints(path);
    for (int32_t k = 0; k + 3 < lm::PointBlockCount(path); k += 4)
      area.outline.push_back({FixedToDouble(p[k].h) - left, FixedToDouble(p[k].v) - top});
    if (area.outline.size() >= 3) areas.push_back(std::move(area));
  }
  return areas;
}

}  // namespace

std::vector<SvgMapArea> CSvgFilt::AreasOver(const lm::Rect32& place) {
  std::vector<SvgMapArea> areas;
  if (areaPaths_.count() == 0) return areas;
  const lm::FixedRect rect{place.top << 16, place.left << 16, place.bottom << 16, place.right << 16};
  BlockArray outPaths(10, 10), outTexts(10, 10);
  ClipAnchorsToRect(rect, areaPaths_, areaTexts_, outPaths, outTexts, nullptr);
  areas = MapAreas(outPaths, outTexts, place.left, place.top);
  outPaths.RemoveAll();
  outTexts.FreeStorage();  // the page list's own texts
  return areas;
}

int32_t CSvgFilt::CreateView() {
  if (SvgExFilter::CreateView() == 0) return 0;
  const lm::ViewObjectClassifier textAsPicture = [](lm::ObjectRef object, void* filter) -> int32_t {
    const auto& run = *static_cast<const CSvgFilt*>(filter);
    return Host().GetObjectKind(object) == lm::kObjectText && TextNeedsImage(object, &run.pageRect_) != 0
               ? lm::kViewObjectAsPixels
               : lm::kViewObjectAsDrawing;
  };
  Services().viewDraw->SetViewObjectClassifier(view_, textAsPicture, this);
  return 1;
}

int32_t CSvgFilt::DrawImage(const lm::PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable,
                            const lm::PixelMapRecord* mask, int16_t mode) {
  if (root_ == nullptr || capturing_ || image == nullptr) return 1;
  LmImage picture;
  if (picture.InitFromRecord(*image, h, v, mode, colorTable, nullptr) == 0) return 1;  // no pixels
  // Placed by the drawing's transformation: whole pixels when it only
  // scales and moves, else the pixels' own frame under its matrix.
  lm::TransformRecord t{};
  const double* m = t.matrix.m;
  const bool transformed = GetCurrentTransform(&t) != 0;
  const double w = picture.width(), ht = picture.height();
  lm::Rect32 place{v, h, v + picture.height(), h + picture.width()};
  std::string transform;
  if (transformed && m[1] == 0 && m[3] == 0 && m[0] > 0 && m[4] > 0) {
    place = {Whole(m[4] * v + m[7]), Whole(m[0] * h + m[6]), Whole(m[4] * (v + ht) + m[7]),
             Whole(m[0] * (h + w) + m[6])};
  } else if (transformed) {
    char text[200];
    std::snprintf(text, sizeof text, "matrix(%.3f,%.3f,%.3f,%.3f,%.3f,%.3f)", m[0], m[1], m[3], m[4], m[6], m[7]);
    transform = text;
  }
  lm::htmlkit::SlicePicture slice;
  const bool sliced = transform.empty() && AskSliceOf(*image, place, &slice);
  std::string href;
  if (WritePixels(picture, &href, sliced ? &slice : nullptr) == 0) {
    // The page fails rather than go out without the picture.
    objectFailed_ = true;
    return 0;
  }
  if (areaPaths_.count() == 0 && !areasCollected_) {
    areasCollected_ = true;
    CollectPageAnchors(page_, nullptr, nullptr, areaPaths_, areaTexts_, nullptr);
  }
  // A map is laid in the page's pixels; the link of a linked picture is
  // around it already.
  std::vector<SvgMapArea> areas;
  if (transform.empty()) areas = AreasOver(place);
  if (!linkDepths_.empty() && areas.size() == 1) areas.clear();
  const auto* file = dynamic_cast<const SvgDocFile*>(output());
  const int32_t masked = WriteCoverageMask(mask, picture.width(), picture.height(), h, v, place, transform);
  if (masked == 0) {
    objectFailed_ = true;
    return 0;
  }
  // Pixels scaled more one way than the other: a page box of a picture's
  // own proportions a pixel or more off them.
  const double placeWidth = place.right - place.left, placeHeight = place.bottom - place.top;
  const bool stretched = transform.empty() && w > 0 && std::abs(placeHeight - placeWidth * ht / w) >= 1;
  const int32_t written =
      WriteImage(*root_, place, transform, href, sliced ? slice.title : "", nullptr, areas, file, stretched);
  if (masked == 2) root_->AddChild(kNameG, kMarkupClose, 1);
  return written;
}

namespace {

bool Opaque(const lm::PixelMapRecord& mask, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (mask.baseAddr[ptrdiff_t(y) * mask.rowBytes + ptrdiff_t(x) * mask.pixelStep] != 255) return false;
  return true;
}

}  // namespace

int32_t CSvgFilt::WriteCoverageMask(const lm::PixelMapRecord* mask, int32_t w, int32_t h, int32_t x, int32_t y,
                                    const lm::Rect32& place, const std::string& transform) {
  if (mask == nullptr || mask->baseAddr == nullptr || mask->right - mask->left != w || mask->bottom - mask->top != h ||
      mask->pixelStep < 1 || Opaque(*mask, w, h))
    return 1;
  // The coverage is a grey picture of its own; its luminance is the
  // picture's opacity, as a mask's is in SVG.
  lm::PixelMapRecord grey = *mask;
  grey.mode = lm::kModeGray;
  grey.planeStep = 1;
  LmImage cover;
  std::string href;
  if (cover.InitFromRecord(grey, x, y, 1, nullptr, nullptr) == 0 || WritePixels(cover, &href) == 0) return 0;
  char id[16], url[24];
  const uint32_t number = maskCounter_++;
  std::snprintf(id, sizeof id, "mk%06X", number & 0xFFFFFF);
  std::snprintf(url, sizeof url, "url(#%s)", id);
  const auto* file = dynamic_cast<const SvgDocFile*>(output());
  const bool ok = root_->AddChild(kNameMask, kMarkupOpen, 1) && root_->AddAttribute(kNameId, id, 0) &&
                  root_->AddAttribute(kNameMaskUnits, "userSpaceOnUse", 0) &&
                  WriteImage(*root_, place, transform, href, "", nullptr, {}, file) &&
                  root_->AddChild(kNameMask, kMarkupClose, 1) && root_->AddChild(kNameG, kMarkupOpen, 1) &&
                  root_->AddAttribute(kNameMask, url, 0);
  return ok ? 2 : 0;
}

int32_t CSvgFilt::WriteStoredGif(lm::ObjectRef object) {
  auto* file = dynamic_cast<SvgDocFile*>(output());
  lm::FixedRect frame{};
  if (file == nullptr || Host().GetObjectFrame(object, &frame) != 0) return -1;
  const StoredGif stored(object);
  if (stored.gif().empty()) return -1;  // the host draws what its owner shows
  std::string href;
  if (file->WritePicture(stored.gif(), "gif", &href) == 0) return 0;
  const lm::Rect32 place{Whole(FixedToDouble(frame.top)), Whole(FixedToDouble(frame.left)),
                         Whole(FixedToDouble(frame.bottom)), Whole(FixedToDouble(frame.right))};
  return WriteImage(*root_, place, "", href, "", nullptr, {}, file);
}

int32_t CSvgFilt::WriteWebButtons() {
  auto* file = dynamic_cast<SvgDocFile*>(output());
  int32_t ok = 1;
  for (size_t i = 0; ok != 0 && root_ != nullptr && file != nullptr && i < webButtons_.size(); ++i) {
    const lm::ObjectRef object = webButtons_[i];
    lm::FixedRect bounds{};
    if (Host().GetObjectBounds(object, &bounds) != 0) continue;
    const lm::Rect32 area{static_cast<int32_t>(std::floor(FixedToDouble(bounds.top))),
                          static_cast<int32_t>(std::floor(FixedToDouble(bounds.left))),
                          static_cast<int32_t>(std::ceil(FixedToDouble(bounds.bottom))),
                          static_cast<int32_t>(std::ceil(FixedToDouble(bounds.right)))};
    lm::htmlkit::WebObjectLooks looks(object);
    SvgRollover rollover;
    // A look that cannot be drawn is left out; a file that fails fails the page.
    auto look = [&](lm::htmlkit::WebLook which, std::string* href) -> int32_t {
      looks.Show(which);
      const int32_t w = area.right - area.left, h = area.bottom - area.top;
      std::vector<uint8_t> rgb(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 3, 255);
      if (rgb.empty() || lm::htmlkit::DrawObjectPixels(object, area, rgb.data(), w * 3) != 0) return -1;
      lm::PixelMapRecord map{0, 0, 0, h, w, 3, w * 3, 3, 1, rgb.data(), {}};
      LmImage image;
      if (image.InitFromRecord(map, area.left, area.top, 1, nullptr, nullptr) == 0) return -1;
      return WritePixels(image, href);
    };
    if (looks.HasRollover() && look(lm::htmlkit::kWebLookRollover, &rollover.over) == 0) return 0;
    if (looks.HasPressed() && look(lm::htmlkit::kWebLookPressed, &rollover.down) == 0) return 0;
    const int32_t normal = look(lm::htmlkit::kWebLookNormal, &rollover.normal);
    if (normal == 0) return 0;
    if (normal < 0) continue;
    const bool swaps = !rollover.over.empty() || !rollover.down.empty();
    // A button keeps its link around its picture.
    char link[320];
    const bool linked = lm::exportkit::GetAnchorText(object, link, sizeof link) == 1 &&
                        root_->AddChild(kNameA, kMarkupOpen, 1) != 0 && WriteLinkAttributes(*root_, link, file) != 0;
    ok = WriteImage(*root_, area, "", rollover.normal, "", swaps ? &rollover : nullptr, {}, file);
    if (linked) root_->AddChild(kNameA, kMarkupClose, 1);
  }
  webButtons_.clear();
  return ok;
}

int32_t CSvgFilt::BeginExport() {
  lm::HostContext& context = *lm::ModuleHostGlobals->hostContext;
  savedResolution_ = context.resolution;
  context.resolution = 72;
  options_.header.resolution = 72;
  text_.Clear();
  LmGate::Enable(1);
  return SvgExFilter::BeginExport();
}

int32_t CSvgFilt::EndExport() {
  lm::ModuleHostGlobals->hostContext->resolution = savedResolution_;
  LmGate::Enable(0);
  // Every export writes its pictures anew.
  FreeImageCache();
  pictureRefs_.clear();
  return SvgExFilter::EndExport();
}

int32_t CSvgFilt::InstallHooks(RestoreList& list) {
  lm::DrawPortProcs& port = LmGate::HostPort();
  lm::ViewProcs& view = LmGate::HostViewProcs();
  list.Hook<&LmGate::Pixmap>(&port.DrawPixmap);
  list.Hook<&LmGate::TextLine>(&port.DrawTextLine);
  list.Hook<&LmGate::TextRun>(&port.DrawTextRun);
  list.Hook<&LmGate::TextSetup>(&port.TextSetup);
  // The shape procedures hold a fill for the stroke of the same path, so
  // that one element carries both (LmGate::Enable in BeginExport).
  list.Hook<&LmGate::CurveShapePassOn>(&port.DrawCurveShape);
  list.Hook<&LmGate::PolyShapePassOn>(&port.DrawPolyShape);
  list.Hook<&LmGate::CurvePath>(&port.DrawCurvePath);
  list.Hook<&LmGate::PolyPath>(&port.DrawPolyPath);
  list.Hook<&LmGate::StateQuery>(&port.StateQuery);
  list.Hook<&LmGate::StrokeQuery>(&port.StrokeQuery);
  list.Hook<&LmGate::SaveState>(&port.SavePortState);
  list.Hook<&LmGate::ClipState>(&port.ClipPortState);
  list.Hook<&LmGate::RestoreState>(&port.RestorePortState);
  list.Hook<&LmGate::TransparencyStep>(&port.TransparencyStep);
  list.Hook<&LmGate::Spare>(&port.DrawExtra);
  list.Hook<&LmGate::BeginObject>(&view.BeginObjectDraw);
  list.Hook<&LmGate::EndObject>(&view.EndObjectDraw);
  return 1;
}

int32_t CSvgFilt::RunOptionsDialog(const void* optionData) {
  // The keys of the host's option text for this file type (the command
  // line's settings) give the record without a dialog; otherwise a record
  // the caller handed over, else the user's choice in the options dialog.
  options_.record = DefaultSvgRecord();
  const char* text = nullptr;
  lm::FileTypeKey key{};
  key.kind = lm::kFileTypeKeyByExtension;
  std::snprintf(key.extension, sizeof key.extension, "svg");
  if (const uint32_t type = Host().LookUpFileType(lm::kFileTypeExport, &key); type != 0) {
    const lm::FileTypeOptions* typeOptions = Host().GetFileTypeOptions(lm::kFileTypeExport, type);
    if (typeOptions != nullptr) text = typeOptions->optionText;
  }
  const bool currentPage = options_.header.singlePage != 0;
  if (!ApplySvgOptionText(options_.record, text) &&
      RunSvgOptionsDialog(options_.record, static_cast<const uint8_t*>(optionData), currentPage, noFolders_ != 0) == 0)
    return 0;
  if (currentPage) options_.record[kSeparatePages] = 0;
  ApplyImageSettings();
  return 1;
}

int32_t CSvgFilt::AnswerStateQuery() { return FilterState().flags != 0 ? 1 : 0; }

int32_t CSvgFilt::AnswerStrokeQuery(int32_t closeFlag) {
  strokeClose_ = 0;
  const lm::DrawState& s = FilterState();
  if (s.penInkKind == 1 && s.penWidth == s.penHeight && s.dashOn == 0 && s.mode == 1) {
    strokeClose_ = closeFlag;
    return 0;
  }
  return 1;
}

int32_t CSvgFilt::DrawPath(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts,
                           int16_t subpaths) {
  paint_ = PaintRecord{};
  return SvgExFilter::DrawPath(curved, flags, points, counts, subpaths);
}

int32_t CSvgFilt::SetColor(int16_t /*kind*/, const lm::ColorRecord& color, int32_t stroke) {
  (stroke != 0 ? paint_.strokeColor : paint_.fillColor) = ColorText(lm::PackedRgbOf(color));
  return 1;
}

int32_t CSvgFilt::SetPen(const PenRecord* pen) {
  const PaintRecord defaults;
  if (pen == nullptr) {
    paint_.strokeWidth = defaults.strokeWidth;
    paint_.lineCap = defaults.lineCap;
    paint_.lineJoin = defaults.lineJoin;
    paint_.miterLimit = defaults.miterLimit;
    return 1;
  }
  paint_.strokeWidth = pen->width > 0 ? pen->width : 0.001;
  // The host's codes: join 0 round, 1 bevel, 2 miter; cap 0 round, 1 square, 2 butt.
  paint_.lineJoin = pen->join == 0 ? kNameRound : pen->join == 1 ? kNameBevel : kNameMiter;
  paint_.lineCap = pen->cap == 0 ? kNameRound : pen->cap == 1 ? kNameSquare : kNameButt;
  paint_.miterLimit = paint_.lineJoin == kNameMiter && pen->miterLimit >= 1.0 ? pen->miterLimit : 4.0;
  return 1;
}

int32_t CSvgFilt::WritePaintAttribute(bool stroke) {
  const std::string& color = stroke ? paint_.strokeColor : paint_.fillColor;
  return root_->AddAttribute(stroke ? kNameStroke : kNameFill, color.empty() ? "none" : color.c_str(), 0);
}

int32_t CSvgFilt::WriteStrokeAttributes() {
  const PaintRecord defaults;
  if (paint_.strokeWidth != defaults.strokeWidth &&
      AddRealAttribute(*root_, kNameStrokeWidth, paint_.strokeWidth, "px") == 0)
    return 0;
  if (paint_.lineCap != defaults.lineCap && AddKeywordAttribute(*root_, kNameStrokeLinecap, paint_.lineCap) == 0)
    return 0;
  if (paint_.lineJoin != defaults.lineJoin && AddKeywordAttribute(*root_, kNameStrokeLinejoin, paint_.lineJoin) == 0)
    return 0;
  if (paint_.lineJoin == kNameMiter && paint_.miterLimit != defaults.miterLimit &&
      AddRealAttribute(*root_, kNameStrokeMiterlimit, paint_.miterLimit, nullptr) == 0)
    return 0;
  return 1;
}

int32_t CSvgFilt::MoveTo(const lm::DoublePoint& p) {
  char text[80];
  std::snprintf(text, sizeof text, "M %.3f %.3f ", p.h, p.v);
  AppendPathData(text);
  return 1;
}

int32_t CSvgFilt::LineTo(const lm::DoublePoint& p) {
  char text[80];
  std::snprintf(text, sizeof text, "L %.3f %.3f ", p.h, p.v);
  AppendPathData(text);
  return 1;
}

int32_t CSvgFilt::CurveTo(const lm::DoublePoint& a, const lm::DoublePoint& b, const lm::DoublePoint& e) {
  char text[200];
  std::snprintf(text, sizeof text, "C %.3f %.3f %.3f %.3f %.3f %.3f ", a.h, a.v, b.h, b.v, e.h, e.v);
  AppendPathData(text);
  return 1;
}

int32_t CSvgFilt::PaintPath(int32_t bits) {
  if (capturing_) {
    // The glyph's outline; its paint is the one of each place it is used at.
    if ((bits & kPaintBitNoPaint) == 0 && pathData_.size() > 1)
      glyphPath_ += pathData_ + ((bits & kPaintBitClose) ? "Z " : "");
    pathData_.clear();
    return 1;
  }
  int32_t ok = root_ != nullptr ? 1 : 0;
  if (ok && pathData_.size() > 1) {
    if (bits & kPaintBitClose) pathData_ += "Z";
    ok = root_->AddChild(kNamePath, kMarkupEmpty, 1) && root_->AddAttribute(kNameD, pathData_.c_str(), 0);
    if (ok && !nibTransform_.empty()) ok = root_->AddAttribute(kNameTransform, nibTransform_.c_str(), 0);
  }
  const bool fill = (bits & (kPaintBitFillWinding | kPaintBitFillEvenOdd)) != 0;
  const bool stroke = (bits & kPaintBitStroke) != 0;
  if (ok && fill) {
    ok = WritePaintAttribute(false);
    if (ok && !stroke) ok = root_->AddAttribute(kNameStroke, "none", 0);
  }
  if (ok && stroke) {
    if (!fill) ok = root_->AddAttribute(kNameFill, "none", 0);
    ok = ok && WritePaintAttribute(true) && WriteStrokeAttributes();
  }
  pathData_.clear();
  return ok;
}

int32_t CSvgFilt::ShapeRect(double x0, double y0, double x1, double y1, double angle, int32_t flags) {
  if (root_ == nullptr || root_->AddChild(kNameRect, kMarkupEmpty, 1) == 0) return 0;
  int32_t ok = AddIntAttribute(*root_, kNameX, Whole(x0), "px") && AddIntAttribute(*root_, kNameY, Whole(y0), "px") &&
               AddRealAttribute(*root_, kNameWidth, x1 - x0, "px") &&
               AddRealAttribute(*root_, kNameHeight, y1 - y0, "px");
  if (ok && angle != 0) {
    char text[120];
    std::snprintf(text, sizeof text, "rotate(%.3f %.3f %.3f)", angle, x0, y0);
    ok = root_->AddAttribute(kNameTransform, text, 0);
  }
  return ok && PaintWithFlags(flags, pathClose_) ? 1 : 0;
}

int32_t CSvgFilt::ShapeCircle(const Point& c, double r, int32_t flags) {
  if (root_ == nullptr || root_->AddChild(kNameCircle, kMarkupEmpty, 1) == 0) return 0;
  const int32_t ok = AddIntAttribute(*root_, kNameCx, Whole(c.h), "px") &&
                     AddIntAttribute(*root_, kNameCy, Whole(c.v), "px") && AddRealAttribute(*root_, kNameR, r, "px");
  return ok && PaintWithFlags(flags, pathClose_) ? 1 : 0;
}

int32_t CSvgFilt::ShapeEllipse(const Point& c, double rx, double ry, double angle, int32_t flags) {
  if (root_ == nullptr || root_->AddChild(kNameEllipse, kMarkupEmpty, 1) == 0) return 0;
  int32_t ok = AddIntAttribute(*root_, kNameCx, Whole(c.h), "px") &&
               AddIntAttribute(*root_, kNameCy, Whole(c.v), "px") && AddRealAttribute(*root_, kNameRx, rx, "px") &&
               AddRealAttribute(*root_, kNameRy, ry, "px");
  if (ok && angle != 0) {
    char text[120];
    std::snprintf(text, sizeof text, "rotate(%.3f %.3f %.3f)", angle, c.h, c.v);
    ok = root_->AddAttribute(kNameTransform, text, 0);
  }
  return ok && PaintWithFlags(flags, pathClose_) ? 1 : 0;
}

int32_t CSvgFilt::ShapeLine(const Point& a, const Point& b, int32_t flags) {
  if (root_ == nullptr || root_->AddChild(kNameLine, kMarkupEmpty, 1) == 0) return 0;
  const int32_t ok =
      AddIntAttribute(*root_, kNameX1, Whole(a.h), "px") && AddIntAttribute(*root_, kNameY1, Whole(a.v), "px") &&
      AddIntAttribute(*root_, kNameX2, Whole(b.h), "px") && AddIntAttribute(*root_, kNameY2, Whole(b.v), "px");
  return ok && PaintWithFlags(flags, pathClose_) ? 1 : 0;
}

int32_t CSvgFilt::ShapePolygon(const Point* points, int32_t count, int32_t flags) {
  return WritePointList(points, count, flags, kNamePolygon);
}

int32_t CSvgFilt::ShapePolyline(const Point* points, int32_t count, int32_t flags) {
  return WritePointList(points, count, flags, kNamePolyline);
}

int32_t CSvgFilt::WritePointList(const Point* points, int32_t count, int32_t flags, uint32_t tag) {
  pathData_.clear();
  if (root_ == nullptr || root_->AddChild(tag, kMarkupEmpty, 1) == 0) return 0;
  const int32_t ok = root_->AddAttribute(kNamePoints, PointListText(points, count).c_str(), 0);
  return ok && PaintWithFlags(flags, 0) ? 1 : 0;
}

int32_t CSvgFilt::TakeSinglePath(int32_t mode, int32_t curved, int32_t flags, const lm::DoublePoint* points,
                                 int32_t count, const lm::Matrix* matrix) {
  // A glyph's outline stays a path, whatever shape it has; so does a path
  // drawn with a nib, whose element carries the nib's transform.
  if (capturing_ || !nibTransform_.empty()) return 0;
  return SvgExFilter::TakeSinglePath(mode, curved, flags, points, count, matrix);
}

int32_t CSvgFilt::BeginGlyph(const GlyphKey& /*key*/) {
  capturing_ = true;
  glyphPath_.clear();
  pathData_.clear();
  return static_cast<int32_t>(++glyphCounter & 0x7FFFFFFF);
}

void CSvgFilt::EndGlyph() {
  capturing_ = false;
  const auto glyph = static_cast<uint32_t>(glyphCounter & 0x7FFFFFFF);
  if (glyphPath_.empty() || root_ == nullptr) {
    emptyGlyphs_.push_back(glyph);
    return;
  }
  char id[16];
  std::snprintf(id, sizeof id, "gl%X", glyph);
  if (root_->AddChild(kNameDefs, kMarkupOpen, 1) != 0) {
    root_->AddChild(kNamePath, kMarkupEmpty, 1) && root_->AddAttribute(kNameId, id, 0) &&
        root_->AddAttribute(kNameD, glyphPath_.c_str(), 0);
    root_->AddChild(kNameDefs, kMarkupClose, 1);
  }
  glyphPath_.clear();
}

int32_t CSvgFilt::PlaceGlyph(int32_t glyph, double dx, double dy) {
  if (root_ == nullptr) return 0;
  if (std::find(emptyGlyphs_.begin(), emptyGlyphs_.end(), static_cast<uint32_t>(glyph)) != emptyGlyphs_.end()) return 1;
  char href[16], x[32], y[32];
  std::snprintf(href, sizeof href, "#gl%X", static_cast<uint32_t>(glyph));
  std::snprintf(x, sizeof x, "%.3f", dx);
  std::snprintf(y, sizeof y, "%.3f", dy);
  return root_->AddChild(kNameUse, kMarkupEmpty, 1) && root_->AddAttribute(kNameXlinkHref, href, 0) &&
                 root_->AddAttribute(kNameX, x, 0) && root_->AddAttribute(kNameY, y, 0) && WritePaintAttribute(false)
             ? 1
             : 0;
}

int32_t CSvgFilt::BeginPageObjects(lm::PageRef page) {
  linkDepths_.clear();
  emptyGlyphs_.clear();
  objectFailed_ = false;
  webButtons_.clear();
  areasCollected_ = false;
  slices_ = lm::htmlkit::PageSlices(page);
  return SvgExFilter::BeginPageObjects(page);
}

int32_t CSvgFilt::EndPageObjects(lm::PageRef page) {
  const bool failed = objectFailed_;
  objectFailed_ = false;
  areaPaths_.RemoveAll();
  areaTexts_.RemoveAllUnique();
  slices_.clear();
  return !failed && SvgExFilter::EndPageObjects(page) != 0 ? 1 : 0;
}

int32_t CSvgFilt::OnObjectBegin(const ObjectMarkRecord& record, uintptr_t /*word*/) {
  if (root_ == nullptr) return 0;
  char link[320];
  if (record.kind == lm::kObjectText) {
    // The view has the host draw it as a picture.
    if (TextNeedsImage(record.object, &pageRect_) != 0) return 0;
    // Text seen through a transparency object is set in a group of its
    // opacity where that is even (characters kept unseen are in the file
    // at 0); else the host draws it through its mask.
    const std::optional<double> opacity = lm::exportkit::EvenOpacityOf(record.object);
    if (!opacity) return 0;
    const bool seeThrough = *opacity < 1;
    if (seeThrough &&
        (root_->AddChild(kNameG, kMarkupOpen, 1) == 0 ||
         root_->AddAttribute(lm::exportkit::kMarkupStyle, ("opacity: " + FormatReal(*opacity) + ";").c_str(), 0) == 0))
      return 0;
    const lm::ObjectRef object = record.object;
    const int32_t written = text_.Write(
        object, *root_, pageRect_, [this, object](uint32_t key) { return TextRunsForObject(object, key); },
        dynamic_cast<const SvgDocFile*>(output()));
    if (seeThrough) root_->AddChild(kNameG, kMarkupClose, 1);
    if (written == 0) objectFailed_ = true;
    return written != -1 ? 1 : 0;
  }
  if (record.kind == lm::kObjectPlugin) {
    const int32_t owner = Host().GetObjectField(record.object, lm::kFieldOwner);
    // Web buttons come last, above every other object, so that nothing
    // covers the pictures that answer the pointer.
    if (owner == int32_t(lm::FourCC("CWEB"))) {
      webButtons_.push_back(record.object);
      return 1;
    }
    if (owner == int32_t(lm::FourCC("AnGf"))) {
      const int32_t written = WriteStoredGif(record.object);
      if (written == 0) objectFailed_ = true;
      if (written >= 0) return 1;
    }
    if (uint32_t(owner) == lm::kCurveTextOwner) {
      characterLinkTexts_.emplace_back(record.depth, record.object);
      return 0;  // the host draws it; its links follow
    }
  }
  if (lm::exportkit::GetAnchorText(record.object, link, sizeof link) == 1 &&
      root_->AddChild(kNameA, kMarkupOpen, 1) != 0) {
    linkDepths_.push_back(record.depth);
    WriteLinkAttributes(*root_, link, dynamic_cast<const SvgDocFile*>(output()));
  }
  return 0;  // the host draws the object
}

int32_t CSvgFilt::OnObjectEnd(const ObjectMarkRecord& record, int32_t /*word*/) {
  // The end report carries the depth outside the object that ends.
  if (!characterLinkTexts_.empty() && characterLinkTexts_.back().first == record.depth + 1) {
    const lm::ObjectRef object = characterLinkTexts_.back().second;
    characterLinkTexts_.pop_back();
    if (WriteCharacterLinks(object) == 0) objectFailed_ = true;
  }
  if (!linkDepths_.empty() && linkDepths_.back() == record.depth + 1) {
    if (root_ != nullptr) root_->AddChild(kNameA, kMarkupClose, 1);
    linkDepths_.pop_back();
  }
  return 0;
}

int32_t CSvgFilt::WriteCharacterLinks(lm::ObjectRef object) {
  if (root_ == nullptr) return 1;
  BlockArray paths(10, 10), texts(10, 10);
  AddObjectUrlAreas(object, paths, texts);
  ScaleAnchorPaths(paths, 1);
  const std::vector<SvgMapArea> areas = MapAreas(paths, texts, 0, 0);
  paths.RemoveAll();
  texts.RemoveAllUnique();
  return WriteImageMap(*root_, 0, 0, areas, dynamic_cast<const SvgDocFile*>(output()));
}

int32_t CSvgFilt::BeginClip(int32_t* state) {
  const uint32_t number = clipCounter++;
  int32_t word = static_cast<int32_t>(number);
  SvgExFilter::BeginClip(&word);
  if (state != nullptr) *state = word;
  if (root_ == nullptr || root_->AddChild(kNameClipPath, kMarkupOpen, 1) == 0) return 0;
  char id[16];
  std::snprintf(id, sizeof id, "cp%06X", number & 0xFFFFFF);
  return root_->AddAttribute(kNameId, id, 0);
}

int32_t CSvgFilt::FlushClip() {
  if (SvgExFilter::FlushClip() == 0 || root_ == nullptr) return 0;
  root_->AddChild(kNameClipPath, kMarkupClose, 1);
  if (root_->AddChild(kNameG, kMarkupOpen, 1) == 0) return 0;
  char url[24];
  std::snprintf(url, sizeof url, "url(#cp%06X)", static_cast<uint32_t>(clipNumber_) & 0xFFFFFF);
  return root_->AddAttribute(kNameClipPathRef, url, 0);
}

int32_t CSvgFilt::EndClip(int32_t state) {
  SvgExFilter::EndClip(state);
  if (root_ == nullptr) return 0;
  root_->AddChild(kNameG, kMarkupClose, 1);
  return 1;
}

// The transparency object goes into a mask, whose luminance is the opacity
// of the group that holds the object; the mask spans the whole view, as the
// object's stroke may reach past its box.
int32_t CSvgFilt::TransparencyStep(int32_t step) {
  if (root_ == nullptr) return 0;
  char id[16];
  switch (step) {
    case 0: {
      const uint32_t number = maskCounter_++;
      maskNumbers_.push_back(number);
      std::snprintf(id, sizeof id, "mk%06X", number & 0xFFFFFF);
      if (root_->AddChild(kNameMask, kMarkupOpen, 1) == 0) return 0;
      root_->AddAttribute(kNameId, id, 0);
      root_->AddAttribute(kNameMaskUnits, "userSpaceOnUse", 0);
      root_->AddAttribute(kNameX, "-100%", 0);
      root_->AddAttribute(kNameY, "-100%", 0);
      root_->AddAttribute(kNameWidth, "300%", 0);
      return root_->AddAttribute(kNameHeight, "300%", 0);
    }
    case 1: {
      if (maskNumbers_.empty()) return 0;
      root_->AddChild(kNameMask, kMarkupClose, 1);
      if (root_->AddChild(kNameG, kMarkupOpen, 1) == 0) return 0;
      char url[24];
      std::snprintf(url, sizeof url, "url(#mk%06X)", maskNumbers_.back() & 0xFFFFFF);
      return root_->AddAttribute(kNameMask, url, 0);
    }
    case 2:
      if (maskNumbers_.empty()) return 0;
      maskNumbers_.pop_back();
      return root_->AddChild(kNameG, kMarkupClose, 1);
    default: return 0;
  }
}

int32_t CSvgFilt::BeginNibTransform(const lm::Matrix& nib) {
  if (capturing_ || root_ == nullptr) return 0;
  char text[200];
  std::snprintf(text, sizeof text, "matrix(%.6f %.6f %.6f %.6f %.6f %.6f)", nib.m[0], nib.m[1], nib.m[3], nib.m[4],
                nib.m[6], nib.m[7]);
  nibTransform_ = text;
  return 1;
}

int32_t CSvgFilt::EndNibTransform() {
  nibTransform_.clear();
  return 1;
}

}  // namespace lm::vectorweb
