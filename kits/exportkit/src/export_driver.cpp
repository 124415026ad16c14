#include "exportkit/export_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "exportkit/gate.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "exportkit/message_text.h"
#include "exportkit/option_text.h"
#include "exportkit/record_array.h"
#include "sdk/fixed.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/view_draw_service.h"
#include "shell/scope_exit.h"

namespace lm::exportkit {
namespace {

PageService& Pages() { return *Services().page; }
ViewDrawService& Views() { return *Services().viewDraw; }
DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }

// Row vectors: p' = p · m.
Matrix Multiply(const Matrix& first, const Matrix& then) {
  Matrix out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out.m[r * 3 + c] =
          first.m[r * 3] * then.m[c] + first.m[r * 3 + 1] * then.m[3 + c] + first.m[r * 3 + 2] * then.m[6 + c];
  return out;
}

DoublePoint Apply(const DoublePoint& p, const Matrix* m) {
  if (m == nullptr) return p;
  return {m->m[0] * p.h + m->m[3] * p.v + m->m[6], m->m[1] * p.h + m->m[4] * p.v + m->m[7]};
}

// The nib of a pen whose width and height differ, in output coordinates
// (`scale` output units a point): the unit pen through it is an ellipse of
// the pen's width across and height up, turned counter-clockwise on the
// page by the pen angle, as the host's raster strokes it.
bool NibMatrix(const DrawState& s, double scale, Matrix* nib) {
  const double w = FixedToDouble(s.penWidth) * scale, h = FixedToDouble(s.penHeight) * scale;
  if (s.penWidth == s.penHeight || w <= 0 || h <= 0) return false;
  const double a = FixedToDouble(s.penAngle);
  *nib = kIdentityMatrix;
  nib->m[0] = w * std::cos(a), nib->m[1] = -w * std::sin(a);
  nib->m[3] = h * std::sin(a), nib->m[4] = h * std::cos(a);
  return true;
}

int16_t ColorKindOf(const ColorRecord& color) {
  if (color.model == FourCC("gray")) return 4;
  if (color.model == FourCC("cmyk")) return 2;
  return 1;
}

// Unselected objects of the page get flag bit 8, which keeps them out of the
// drawing and the walks; the mask remembers them for ShowHiddenObjects.
int32_t HideUnselectedObjects(PageRef page, ValueArray& mask) {
  if (Services().selection->GetSelectionCount() == 0) return 0;
  int32_t selected = 0;
  DocumentObjectIterator walk(page, 1, 1);
  ObjectRef object = kNoObject;
  ObjPosition position{};
  while (walk.Next(&object, &position) != 0) {
    if (Services().selection->IsObjectSelected(object) != 0) {
      ++selected;
    } else {
      mask.AddValue(static_cast<uint32_t>(object));
    }
  }
  // Flags are set after the walk so that it sees every object.
  for (uint32_t i = 0; i < mask.count(); ++i)
    Services().transform->SetObjectFlagBits(static_cast<ObjectRef>(mask.GetValueAt(i)), kObjectExcluded, 1);
  return selected;
}

// The page's top-level objects that the export leaves out: those on layers
// marked not to be exported, and objects excluded from drawing. The host's
// drawing of the page skips them too. Layers that do not print are still
// exported, as the host's own picture of the page shows them.
std::unordered_set<ObjectRef> ObjectsLeftOut(PageRef page) {
  std::unordered_set<ObjectRef> out;
  for (int32_t i = 1, n = Pages().GetLayerCount(page); i <= n; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    for (int32_t k = 1, m = Pages().GetObjectCount(layer); k <= m; ++k) out.insert(Pages().GetObjectByIndex(layer, k));
  }
  DocumentObjectIterator walk(page, 0, 1);
  ObjectRef object = kNoObject;
  ObjPosition position{};
  while (walk.Next(&object, &position) != 0) out.erase(object);
  return out;
}

int32_t DrawsObject(ObjectRef object, void* leftOut) {
  return static_cast<const std::unordered_set<ObjectRef>*>(leftOut)->count(object) != 0 ? 0 : 1;
}

void ShowHiddenObjects(ValueArray& mask) {
  for (uint32_t i = 0; i < mask.count(); ++i)
    if (mask.GetValueAt(i) != 0)
      Services().transform->SetObjectFlagBits(static_cast<ObjectRef>(mask.GetValueAt(i)), kObjectExcluded, 0);
}

}  // namespace

int32_t GetPageCount() {
  const int32_t count = Pages().GetPageCount();
  return count > 0 ? count : 0;
}

int32_t GetPageBounds(int32_t pageIndex, FixedRect* rect) {
  *rect = FixedRect{};
  const PageRef page = pageIndex >= 1 ? Pages().GetPageByIndex(pageIndex) : Pages().GetCurrentPage();
  return page != kNoRef && Pages().GetPageRect(page, rect) == 0 ? 1 : 0;
}

int32_t PageHasExportableLayer(int32_t pageIndex) {
  const PageRef page = Pages().GetPageByIndex(pageIndex);
  if (page == kNoRef) return 1;
  for (int32_t i = Pages().GetLayerCount(page); i >= 1; --i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (Pages().GetLayerVisible(page, layer) != 0 && Pages().GetLayerPrintable(page, layer) != 0 &&
        Pages().IsLayerProtected(layer) == 0 && Pages().IsLayerSpecial(layer) == 0 &&
        Pages().IsLayerRestricted(layer) == 0)
      return 1;
  }
  return 0;
}

int32_t PaintModeFromFlags(int32_t flags, int32_t clipActive) {
  if (flags == 0) return kPaintNone;
  if (flags & kPathClip) return clipActive != 0 ? kPaintClipCollect : kPaintClip;
  if (flags & kPathPenFill) return kPaintPenFill;
  if ((flags & kPathStroke) && (flags & kPathFill)) return kPaintFillStroke;
  if (flags & kPathFill) return kPaintFill;
  if (flags & kPathStroke) return kPaintStroke;
  return kPaintEnd;
}

int32_t GetCurrentTransform(TransformRecord* out) {
  const DrawState& s = State();
  Matrix m = kIdentityMatrix;
  bool applies = false;
  if (s.viewTransformed != 0) {
    // The object matrix applies first, the view's after it.
    m = s.transformed != 0 ? Multiply(s.objectMatrix, s.viewMatrix) : s.viewMatrix;
    applies = true;
  } else if (s.transformed != 0) {
    m = s.objectMatrix;
    applies = true;
  }
  out->matrix = kIdentityMatrix;
  out->inverse = kIdentityMatrix;
  if (!applies) return 0;
  out->matrix = m;
  if (!InvertAffineMatrix(m, out->inverse)) out->inverse = kIdentityMatrix;
  return 1;
}

void GetPenAttributes(PenRecord* record, double outputScale) {
  const DrawState& s = State();
  *record = PenRecord{};
  record->width = FixedToDouble(s.penWidth) * outputScale;
  if (record->width < 0.01) {
    record->width = 0;
    record->join = record->cap = -1;
    return;
  }
  record->join = s.penJoin;
  record->cap = s.penCap;
  record->miterLimit = FixedToDouble(s.miterLimit);
}

ExFilter::~ExFilter() {
  ForgetRunLinks();
  if (LmGate::filter == this) LmGate::Close();
  restoreList_.RestoreAll();
}

int32_t ExFilter::RegisterExportType(FileTypeRecord& record) {
  GetDefaultOptionString(record);
  return Host().RegisterExportFileType(&record) != 0 ? 1 : 0;
}

void ExFilter::GetDefaultOptionString(FileTypeRecord& record) {
  record.hasOptionText = 0;
  record.optionText[0] = '\0';
}

bool ExFilter::StructureMarks() {
  ExportOptionsHeader* options = GetOptions();
  return options != nullptr && options->structureMarks != 0;
}

double ExFilter::OutputScale() {
  ExportOptionsHeader* options = GetOptions();
  return options != nullptr && options->resolution > 0 ? options->resolution / 72.0 : 1.0;
}

bool TargetHasNoFolder(const FileRecord& record) {
  return record.fileSpec != 0 && static_cast<int8_t>(Services().fileSystem->TestFileSpec(record.fileSpec)) <= 0;
}

int32_t ExFilter::Export(FileRecord& record, const void* optionData) {
  ExportOptionsHeader* options = GetOptions();
  if (options == nullptr) return 0;
  options->selectionOnly = record.kind == kFileExportSelection ? 1 : 0;
  options->singlePage = record.kind == kFileExportCurrentPage || options->selectionOnly != 0 ? 1 : 0;
  ForgetAskedOptionKeys();
  // A value outside its option's declared range is refused by the option's
  // name before the writer takes any option.
  if (CheckOptionValues(BatchOptionText(TypeInfo().extension), OptionSpecs()) == 0) return 0;
  if (RunOptionsDialog(optionData) == 0) {
    PushError(kErrorCancelled);
    return 0;
  }
  // An option that no part of the writer reads is refused before anything
  // is written: a misspelt key would otherwise be ignored without a word.
  if (CheckOptionKeys(BatchOptionText(TypeInfo().extension)) == 0) return 0;
  BusyCursor cursor;
  cursor.SetWait();
  std::unique_ptr<ExportDocument> output(CreateOutput(record));
  if (output == nullptr) return 0;
  output_ = output.get();
  int32_t result = 0;
  bool begun = true;
  // However the run ends, a file that is not complete goes, unless it is an
  // existing one the user did not let us replace: neither when replacing was
  // not allowed nor when the user said No.
  ScopeExit finish([&] {
    const uint32_t latest = GetLatestError();
    const bool declined = latest == kErrorFileExists || (!begun && latest == kErrorCancelled);
    if (result == 0 && !declined) output->AbortDocument();
    output_ = nullptr;
  });
  ScopeExit endExport([&] { EndExport(); });
  if (BeginExport() == 0) return 0;
  BeginPages();
  int32_t count = GetPageCount();
  int32_t p = 1;
  PageRef page = kNoRef;
  if (output->ExportsAllPages() == 0) {
    count = 1;
    page = Pages().GetPageByIndex(1);
  } else if (options->singlePage != 0) {
    page = Pages().GetCurrentPage();
    if (count > 1) {
      p = Pages().GetPageIndex(page);
      if (p < 1) {
        p = 1;
        page = Pages().GetPageByIndex(1);
      }
    }
    count = 1;
  }
  options->singlePage = count == 1 ? 1 : 0;
  if (output->BeginDocument() == 0) {
    begun = false;
    return 0;
  }
  progressBase = 6.0;
  progressSpan = 92.0 / (count > 0 ? count : 1);
  int32_t ok = 1;
  {
    ScopeExit endPages([&] { EndPages(); });
    if (count == 1) {
      ValueArray mask(10, 10);
      ScopeExit show([&] { ShowHiddenObjects(mask); });
      if (options->selectionOnly != 0) HideUnselectedObjects(page, mask);
      ok = ExportPage(record, *output, p);
    } else {
      const PageRef remembered = Pages().GetCurrentPage();
      ScopeExit restore([&] {
        if (remembered != kNoRef) Pages().SetCurrentPage(remembered);
      });
      for (p = 1; p <= count; ++p) {
        page = Pages().GetPageByIndex(p);
        if (PageHasExportableLayer(p) == 0) continue;
        if (page != kNoRef) Pages().SetCurrentPage(page);
        if (ExportPage(record, *output, p) == 0) {
          ok = 0;
          break;
        }
      }
    }
  }
  endExport.Release();
  EndExport();
  if (ok == 1) result = output->EndDocument();
  return result;
}

int32_t ExFilter::BeginExport() {
  measured_.valid = false;
  DrawPortProcs& port = LmGate::HostPort();
  savedPortMode_ = port.GetPortMode();
  port.SetPortMode(3);
  savedStateBits_ = State().flags;
  outputScale_ = OutputScale();
  const FixedPoint origin = OutputOrigin();
  port.GetPortScale(&savedScaleX_, &savedScaleY_);
  port.SetPortScale(DoubleToFixed(outputScale_), DoubleToFixed(outputScale_));
  port.GetPortOrigin(&savedOrigin_);
  port.SetPortOrigin(&origin);
  portSaved_ = true;
  return CreateView();
}

int32_t ExFilter::EndExport() {
  ForgetRunLinks();
  if (view_ != nullptr) {
    Views().DisposeView(view_);
    view_ = nullptr;
  }
  if (portSaved_) {
    DrawPortProcs& port = LmGate::HostPort();
    port.SetPortOrigin(&savedOrigin_);
    port.SetPortScale(savedScaleX_, savedScaleY_);
    port.SetPortMode(savedPortMode_);
    State().flags |= savedStateBits_;
    portSaved_ = false;
  }
  return 1;
}

int32_t ExFilter::CreateView() {
  View* view = nullptr;
  if (Views().NewView(&view, 0, 72) != 0 || view == nullptr) return 0;
  view_ = view;
  Views().SetViewFlags(view, 0);
  Views().SetViewMode(view, 3);
  return 1;
}

int32_t ExFilter::ExportPage(FileRecord& record, ExportDocument& out, int32_t pageIndex) {
  MessageText converting, saving;
  converting.FormatId(kMsgPageConverting, 1, pageIndex);
  saving.FormatId(kMsgPageSaving, 1, pageIndex);
  ProgressSetText(converting.Text());
  ProgressSet(static_cast<int32_t>(progressBase));
  int32_t result = 0;
  if (ProgressCancelled() != 0) {
    // The user stopped the run from the host's progress display.
    PushError(kErrorCancelled);
  } else if (out.BeginPage(pageIndex, record, &pageContext_) != 0) {
    ProgressSetText(saving.Text());
    stepsLeft = stepTotal = out.PageProgressTotal();
    result = out.EndPage(pageIndex, pageContext_);
  }
  if (pageContext_ != 0) out.ReleasePageData(&pageContext_);
  progressBase += progressSpan;
  ProgressSet(static_cast<int32_t>(progressBase));
  if (result != 0 && ProgressCancelled() != 0) {
    PushError(kErrorCancelled);
    result = 0;
  }
  return result;
}

int32_t ExFilter::ExportObjects(int32_t pageIndex) {
  page_ = Pages().GetPageByIndex(pageIndex);
  FixedRect rect{};
  GetPageBounds(0, &rect);
  pageRect_ = rect;
  glyphs_.clear();
  pageHeight_ = (rect.bottom - rect.top) >> 16;
  double s = 1.0 / outputScale_;
  const int32_t screen = Host().GetScreenResolution();
  if (screen != 0) s = (screen / 72.0) / outputScale_;
  SetPageTransform(s, 0, 0, -s, 0, pageHeight_);
  SetPenForMode(kPaintFillStroke, 1);
  const bool marks = StructureMarks();
  if (marks) MarkPage(&page_, 0);
  ViewProcs& view = LmGate::HostViewProcs();
  view.BeginViewDrawing();
  int32_t r = BeginPageObjects(page_);
  if (r != 0) {
    LmGate::Open(*this);
    InstallHooks(restoreList_);
    r = RenderPage(view_, page_, rect);
    if (r != 0 && marks) MarkPage(nullptr, 1);
    r = r && EndPageContent();
    r = r && EndPageObjects(page_);
    // Every hook comes out, whatever the writer answered.
    LmGate::Close();
  }
  view.EndViewDrawing();
  return r;
}

int32_t ExFilter::RenderPage(View* view, PageRef page, const FixedRect& rect) {
  ExportOptionsHeader* options = GetOptions();
  if (options == nullptr) return 0;
  ViewDrawService& views = Views();
  const auto draw = options->renderVariant != 0 ? views.DrawViewVariant : views.DrawView;
  std::unordered_set<ObjectRef> leftOut = ObjectsLeftOut(page);
  if (!leftOut.empty()) views.SetViewDrawProc(view, &DrawsObject, &leftOut);
  const int32_t status = draw(view, page, &rect, options->renderWord, 1);
  if (!leftOut.empty()) views.SetViewDrawProc(view, nullptr, nullptr);
  return status == 0 ? 1 : 0;
}

int32_t ExFilter::EnterContainer(PageRef /*page*/, LayerRef layer) {
  return StructureMarks() ? MarkLayer(&layer, 0) : 1;
}

int32_t ExFilter::LeaveContainer(PageRef /*page*/, LayerRef /*layer*/) {
  return StructureMarks() ? MarkLayer(nullptr, 1) : 1;
}

int32_t ExFilter::BeginObject(ObjectRef object, uintptr_t word) {
  ++objectDepth_;
  insideObject_ = 1;
  const ObjectMarkRecord record{object, Host().GetObjectKind(object), objectDepth_};
  if (StructureMarks()) MarkObject(record, 0);
  return OnObjectBegin(record, word) != 0 ? 0 : 3;
}

int32_t ExFilter::EndObject(int32_t /*word1*/, ObjectRef object, int32_t word2) {
  if (objectDepth_ > 0) --objectDepth_;
  insideObject_ = 0;
  const ObjectMarkRecord record{object, Host().GetObjectKind(object), objectDepth_};
  if (StructureMarks()) MarkObject(record, 1);
  return OnObjectEnd(record, word2);
}

int32_t ExFilter::RunLiesOffPage(int16_t h, int16_t v, const char* text, int32_t length) {
  const DrawState& s = State();
  const double size = FixedToDouble(s.fontSize);
  if (text == nullptr || length <= 0 || size <= 0 || pageRect_.bottom <= pageRect_.top) return 0;
  const DoublePoint pen = h != 0 || v != 0
                              ? DoublePoint{double(h), double(v)}
                              : DoublePoint{FixedToDouble(s.penLocation.h), FixedToDouble(s.penLocation.v)};
  const double advance = std::fabs(FixedToDouble(MeasureRun(text, length, static_cast<int16_t>(s.textStyle))));
  // Generous room around the glyphs: accents above, descenders below.
  const DoublePoint corners[4] = {{pen.h - size, pen.v - 2 * size},
                                  {pen.h + advance + size, pen.v - 2 * size},
                                  {pen.h - size, pen.v + size},
                                  {pen.h + advance + size, pen.v + size}};
  TransformRecord t{};
  const Matrix* m = GetCurrentTransform(&t) != 0 ? &t.matrix : nullptr;
  double top = 1e300, left = 1e300, bottom = -1e300, right = -1e300;
  for (const DoublePoint& corner : corners) {
    const DoublePoint p = Apply(corner, m);
    top = std::min(top, p.v), bottom = std::max(bottom, p.v);
    left = std::min(left, p.h), right = std::max(right, p.h);
  }
  return bottom < FixedToDouble(pageRect_.top) || top > FixedToDouble(pageRect_.bottom) ||
                 right < FixedToDouble(pageRect_.left) || left > FixedToDouble(pageRect_.right)
             ? 1
             : 0;
}

Fixed ExFilter::MeasureRun(const char* text, int32_t length, int16_t style) {
  const DrawState& s = State();
  const std::string_view chars(text, size_t(std::max(length, 0)));
  MeasuredRun& m = measured_;
  if (m.valid && m.font == s.font && m.style == style && m.size == s.fontSize && m.text == chars) return m.advance;
  const TextRunStyle runStyle{s.font, style, s.fontSize};
  m.text.assign(chars);
  m.font = s.font, m.style = style, m.size = s.fontSize;
  m.advance = Host().MeasureTextRun(text, length, &runStyle);
  m.valid = true;
  return m.advance;
}

int32_t ExFilter::DrawPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts,
                           int16_t subpaths) {
  const int32_t mode = PaintModeFromFlags(flags, clipActive_);
  if (mode == kPaintNone || subpaths <= 0 || points == nullptr || counts == nullptr) return 1;
  if (asksPathPaint_ && (mode == kPaintFillStroke || mode == kPaintStroke)) AskPathPaint(points, counts, subpaths);
  SetPaintForMode(mode);
  SetPenForMode(mode, 0);
  TransformRecord t{};
  const Matrix* m = OutputMatrix(t);
  Matrix nib{}, inverse{}, throughNib{};
  const bool nibbed = (mode == kPaintFillStroke || mode == kPaintStroke) && NibMatrix(State(), outputScale_, &nib) &&
                      InvertAffineMatrix(nib, inverse) && BeginNibTransform(nib) != 0;
  ScopeExit endNib([&] {
    if (nibbed) EndNibTransform();
  });
  if (nibbed) {
    throughNib = Multiply(m != nullptr ? *m : kIdentityMatrix, inverse);
    m = &throughNib;
    const DrawState& s = State();
    PenRecord pen{};
    pen.width = 1, pen.join = s.penJoin, pen.cap = s.penCap, pen.miterLimit = FixedToDouble(s.miterLimit);
    SetPen(&pen);
  }
  if (subpaths == 1 && counts[0] > 0 && TakeSinglePath(mode, curved, flags, points, counts[0], m) != 0) return 1;
  int32_t total = 0;
  int32_t q = 0;
  for (int16_t i = 0; i < subpaths; ++i) {
    const int32_t count = counts[i];
    if (count <= 0) continue;
    MoveTo(Apply(points[q], m));
    if (curved != 0) {
      // Each segment's fourth point is the next one's start.
      for (int32_t k = 1; k + 2 < count; k += 4)
        total += CurveTo(Apply(points[q + k], m), Apply(points[q + k + 1], m), Apply(points[q + k + 2], m));
    } else {
      for (int32_t k = 1; k < count; ++k) total += LineTo(Apply(points[q + k], m));
    }
    q += count;
  }
  if (total < 1) {
    PaintPath(kPaintBitNoPaint);
    return 1;
  }
  return PaintWalkedPath(mode, strokeClose_);
}

int32_t ExFilter::AskPathPaint(const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  int32_t closed = 0;
  int64_t first = 0;
  for (int16_t i = 0; i < subpaths; ++i) {
    const int32_t count = counts[i];
    if (count <= 0) continue;
    closed = count >= 2 && points[first] == points[first + count - 1] ? 1 : 0;
    if (closed == 0) break;
    first += count;
  }
  return AnswerStrokeQuery(closed);
}

const Matrix* ExFilter::OutputMatrix(TransformRecord& t) {
  const Matrix* m = GetCurrentTransform(&t) != 0 ? &t.matrix : nullptr;
  if (outputScale_ != 1.0) {
    for (double& v : t.matrix.m) v *= outputScale_;
    for (double& v : t.inverse.m) v /= outputScale_;
    m = &t.matrix;
  }
  return m;
}

int32_t ExFilter::PaintWalkedPath(int32_t mode, int32_t closeFlag) {
  const int32_t close = closeFlag != 0 ? kPaintBitClose : 0;
  switch (mode) {
    case kPaintClip: PathClip(); break;
    case kPaintFill:
    case kPaintPenFill: PathFill(); break;
    case kPaintFillStroke:
      PaintPath(kPaintBitStroke | (State().fillRule == 0 ? kPaintBitFillEvenOdd : kPaintBitFillWinding) | close);
      break;
    case kPaintStroke: PaintPath(kPaintBitStroke | close); break;
    case kPaintEnd: PaintPath(kPaintBitNoPaint); break;
    default: break;  // a clip being collected stays open for FlushClip
  }
  return 1;
}

void ExFilter::PathClip() {
  ClipPath(State().fillRule == 0 ? 1 : 0);
  PaintPath(kPaintBitNoPaint);
}

void ExFilter::PathFill() { PaintPath(State().fillRule == 0 ? kPaintBitFillEvenOdd : kPaintBitFillWinding); }

int32_t ExFilter::RectPath(const FixedRect& rect, int32_t paintBits) {
  const double t = FixedToDouble(rect.top) * outputScale_, l = FixedToDouble(rect.left) * outputScale_,
               b = FixedToDouble(rect.bottom) * outputScale_, r = FixedToDouble(rect.right) * outputScale_;
  return MoveTo({l, t}) && LineTo({r, t}) && LineTo({r, b}) && LineTo({l, b}) && PaintPath(paintBits | kPaintBitClose)
             ? 1
             : 0;
}

int32_t ExFilter::SetPenForMode(int32_t mode, int32_t noPen) {
  if (mode != kPaintFillStroke && mode != kPaintStroke) return 1;
  if (noPen != 0) return SetPen(nullptr);
  PenRecord pen{};
  GetPenAttributes(&pen, outputScale_);
  return SetPen(&pen);
}

int32_t ExFilter::SetPaintForMode(int32_t mode) {
  if (mode < kPaintClip || mode > kPaintStroke) return 1;
  if (mode == kPaintFillStroke) SetPaintForMode(kPaintStroke);
  const DrawState& s = State();
  const ColorRecord& color = mode == kPaintPenFill || mode == kPaintStroke ? s.penColor : s.fillColor;
  return SetColor(OutputColorKind(ColorKindOf(color)), color, mode == kPaintStroke ? 1 : 0);
}

int16_t ExFilter::OutputColorKind(int16_t kind) {
  ExportOptionsHeader* options = GetOptions();
  if (options == nullptr || kind == 4) return kind;
  return options->colourModel == 2 ? 2 : 1;
}

int32_t ExFilter::BeginClip(int32_t* state) {
  SaveGraphicsState();
  clipPending_ = 1;
  clipActive_ = 1;
  if (state != nullptr) *state = 0;
  return 1;
}

int32_t ExFilter::FlushClip() {
  int32_t r = ClipPath(State().fillRule == 0 ? 1 : 0);
  if (r != 0) r = PaintPath(kPaintBitNoPaint);
  clipPending_ = 0;
  return r != 0 ? 1 : 0;
}

int32_t ExFilter::EndClip(int32_t /*state*/) {
  clipActive_ = 0;
  clipPending_ = 0;
  RestoreGraphicsState();
  return 1;
}

}  // namespace lm::exportkit
