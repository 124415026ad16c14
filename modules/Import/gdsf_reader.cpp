#include "gdsf_reader.h"

#include <algorithm>
#include <cstring>

#include "import_errors.h"
#include "import_ids.h"
#include "sdk/fourcc.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr uint32_t kSegmentBits = kSegmentInMetafile | kSegmentInPicture | kSegmentInBody;
PageSuite& Pages() {
  PageSuite* pages = Suites().page;
  if (pages == nullptr) throw CToolErrException(-1, kMessageNoMemory);
  return *pages;
}

}  // namespace

TextRecord** ActiveText() { return &ModuleHostGlobals->hostContext->activeText; }

void ReleaseSegment(SegmentEntry& segment) { segment.builder.Release(true); }

CGdsf::~CGdsf() {
  for (auto& [id, segment] : segmentMap) ReleaseSegment(segment);
}

CFigure* CGdsf::BackRegionFigure() const {
  CPicture* p = picture();
  if (p == nullptr || p->clipRegionStack.empty()) return nullptr;
  const auto region = p->clipRegions.find(p->clipRegionStack.back());
  return region == p->clipRegions.end() ? nullptr : &region->second->figure;
}

void CGdsf::AddObject(obj::CObjBase& builder, int32_t attributeKind) {
  if (builder.object == -1) return;
  CPicture* p = picture();
  if (p == nullptr) return;
  const uint32_t flags = state.flags;
  const bool ownCurve = attributeKind == kApplyFill || attributeKind == kApplyEdgeAndFill;
  if ((flags & kInFigure) != 0) {
    // A filled object inside a figure forms a curve of its own.
    if (ownCurve) NewRegion();
    p->ApplyAttributes(builder, kApplyEdge);
    p->figure.Add(builder);
    if (ownCurve) NewRegion();
  } else if ((flags & kInProtectionRegion) != 0) {
    if (CFigure* region = BackRegionFigure()) region->Add(builder);
  } else if ((flags & kInCompound) != 0) {
    if (p->textDef.pathFigure.open) p->textDef.pathFigure.Add(builder);
  } else if ((flags & kInTextBlock) != 0) {
    // Text blocks take only their frames.
  } else {
    p->ApplyAttributes(builder, attributeKind);
    if ((flags & kSegmentBits) != 0) {
      AddToSegment(builder);
    } else {
      p->AddObject(builder);
    }
  }
}

void CGdsf::AddFillAndEdge(obj::CObjBase& fill, obj::CObjBase& edge) {
  if ((state.flags & (kInFigure | kInProtectionRegion | kInCompound | kInTextBlock)) != 0) return;
  CPicture* p = picture();
  if (p == nullptr) return;
  if (fill.object != -1) {
    p->ApplyAttributes(fill, kApplyFill);
    fill.ResolveGroup();
    AddObject(fill, kApplyNone);
  }
  if (edge.object != -1) {
    p->ApplyAttributes(edge, kApplyEdge);
    AddObject(edge, kApplyNone);
  }
}

void CGdsf::AddToSegment(obj::CObjBase& builder) {
  const auto segment = segmentMap.find(currentSegment);
  CPicture* p = picture();
  if (segment == segmentMap.end() || p == nullptr) return;
  builder.RecalcBounds(true);
  uint8_t flag = 0;
  obj::CObjBase clipped = p->ClipToRegions(builder, flag);
  segment->second.builder.AddChild(clipped, -1);
}

void CGdsf::BeginPage(const char* name, bool makePicture) {
  if (makePicture) currentPicture = std::make_unique<CPicture>(&segmentMap);
  PageSuite& pages = Pages();
  const int32_t n = pageCount++;
  PageRef page = 0;
  int32_t status = 0;
  if (n == 0) {
    page = pages.GetCurrentPage();
  } else {
    const int32_t count = pages.GetPageCount();
    status = pages.InsertPages(count, 1, 1, 1, &page);
    if (status == 0) status = pages.SetCurrentPage(page);
  }
  if (ModuleHostGlobals->doubleByteText == 0 && name != nullptr && name[0] != '\0' && page != 0)
    pages.SetPageName(page, name);
  if (status != 0) throw CToolErrException(-1, kMessageNoMemory);
}

void CGdsf::EndPage() {
  for (auto it = segmentMap.begin(); it != segmentMap.end();) {
    if (it->second.nested == 1) {
      ReleaseSegment(it->second);
      it = segmentMap.erase(it);
    } else {
      ++it;
    }
  }
}

void CGdsf::BeginSegment(int32_t id, const char* name, const double bounds[4]) {
  if (segmentMap.contains(id)) return;
  int32_t nested = 0;
  if ((state.flags & (kSegmentInPicture | kSegmentInBody)) != 0 && currentPicture != nullptr) {
    outerPicture = std::move(currentPicture);
    currentPicture = std::make_unique<CPicture>(*outerPicture);
    nested = 1;
  } else {
    currentPicture = std::make_unique<CPicture>(&segmentMap);
  }
  SegmentEntry& segment = segmentMap[id];
  segment.nested = nested;
  segment.name = name != nullptr ? name : "";
  segment.rect.left = bounds[0];
  segment.rect.top = bounds[1];
  segment.rect.right = bounds[2];
  segment.rect.bottom = bounds[3];
  currentSegment = id;
  segmentBegun_ = true;
}

void CGdsf::EndSegment() {
  if (segmentBegun_) {
    const auto segment = segmentMap.find(currentSegment);
    const bool nested = segment != segmentMap.end() && segment->second.nested == 1;
    currentPicture.reset();
    if (nested) currentPicture = std::move(outerPicture);
  }
  segmentBegun_ = false;
  currentSegment = 0;
}

bool CGdsf::BeginFigure() {
  CPicture* p = picture();
  return p != nullptr && p->figure.Begin();
}

void CGdsf::EndFigure() {
  CPicture* p = picture();
  if (p == nullptr) return;
  p->figure.End();
  if (p->figure.result.object == -1) return;
  obj::CObjBase group;
  p->AddFigure(group, true);
  AddObject(group, kApplyNone);
}

void CGdsf::NewRegion() {
  CPicture* p = picture();
  if (p == nullptr) return;
  if ((state.flags & kInFigure) != 0) {
    p->figure.Flush();
  } else if ((state.flags & kInProtectionRegion) != 0) {
    if (CFigure* region = BackRegionFigure()) region->Flush();
  } else if ((state.flags & kInTextBlock) != 0) {
    p->textDef.textFrames.emplace_back();
  }
}

bool CGdsf::BeginProtectionRegion(int32_t id) {
  CPicture* p = picture();
  if (p == nullptr) return false;
  auto found = p->clipRegions.find(id);
  if (found == p->clipRegions.end()) {
    auto region = std::make_unique<ClipRegion>();
    region->mode = 1;
    found = p->clipRegions.emplace(id, std::move(region)).first;
  } else {
    found->second->figure.Reset(found->second->keep == 0);
  }
  p->clipRegionStack.push_back(id);
  return found->second->figure.Begin();
}

void CGdsf::EndProtectionRegion() {
  if (CFigure* region = BackRegionFigure()) region->End();
}

void CGdsf::SetRegionIndicator(int32_t id, int32_t value) {
  CPicture* p = picture();
  if (p == nullptr) return;
  if (const auto region = p->clipRegions.find(id); region != p->clipRegions.end()) region->second->mode = value;
}

void CGdsf::BeginText(const DPoint& anchor, double boxWidth, double boxHeight) {
  CPicture* p = picture();
  if (p == nullptr) return;
  CTextDef& text = p->textDef;
  text.anchor = anchor;
  if (text.textOnPath != 0 && text.textOnPath != -1 && text.pathFigure.result.object != -1) {
    const PointList points = text.pathFigure.result.GetPoints();
    if (points.count() > 0) text.anchor = DPoint(points.front());
  }
  text.insertionPosition = 0;
  text.boxWidth = boxWidth;
  text.boxHeight = boxHeight;
  text.textObject.CreateObject();
}

void CGdsf::RestartText() {
  CPicture* p = picture();
  if (p == nullptr) return;
  CTextDef& text = p->textDef;
  text.insertionPosition = 0;
  if (!text.textFrames.empty()) text.textObject.object = text.textFrames.front().object;
}

CPicture* CGdsf::TextPicture() const {
  CPicture* p = picture();
  return p != nullptr && p->textDef.textObject.object != -1 ? p : nullptr;
}

bool CGdsf::InsertPointText(CTextDef& text, const TextStyle& style, char* bytes, int32_t count, bool vertical) {
  obj::CTextObj& object = text.textObject;
  if (Host().GetObjectField(object.object, obj::kTextKindField) == 0) return false;
  if (text.textPath == 1 || text.textPath == 2) std::reverse(bytes, bytes + count);
  object.InsertTextRun(text.insertionPosition, bytes, count, &style, kTextRunMode, text.runScale, vertical);
  text.insertionPosition += count;
  return true;
}

void CGdsf::AddText(char* bytes, int32_t count) {
  if (count < 0) count = 0;
  std::replace(bytes, bytes + count, '\n', '\r');
  CPicture* p = TextPicture();
  if (p == nullptr) return;
  CTextDef& text = p->textDef;
  obj::CTextObj& object = text.textObject;
  HostProcs& host = Host();
  object.BeginTextEdit();
  TextBundle bundle;
  p->GetTextBundle(bundle);
  const TextStyle style = p->MakeTextStyle(bundle, text);
  const bool vertical = text.textFont.vertical != 0;
  if (!InsertPointText(text, style, bytes, count, vertical)) {
    // Framed text goes in paragraph by paragraph, each with its format.
    for (int32_t start = 0; start <= count;) {
      const char* end = static_cast<const char*>(std::memchr(bytes + start, '\r', size_t(count - start)));
      const int32_t length = end != nullptr ? int32_t(end - (bytes + start)) + 1 : count - start;
      if (end != nullptr) p->InsertBullet(object, bundle, text);
      object.InsertTextRun(text.insertionPosition, bytes + start, length, &style, kTextRunMode, text.runScale,
                           vertical);
      const ParagraphFormat paragraph = p->MakeParagraphRecord(text);
      host.SetParagraphFormat(ActiveText(), kParagraphFieldsMask, &paragraph);
      text.insertionPosition += length;
      start += length;
      if (end == nullptr) break;
    }
  }
  object.EndTextEdit();
}

void CGdsf::EndText() {
  CPicture* p = picture();
  if (p == nullptr) return;
  CTextDef& text = p->textDef;
  obj::CTextObj& object = text.textObject;
  if (text.textFont.vertical != 0 && object.object != -1) {
    FixedRect r{};
    object.GetBounds(&r);
    const int32_t d = (r.bottom - r.top) - (r.right - r.left) / 2;
    r.left -= d;
    r.right -= d;
    object.SetBounds(&r);
  }
  if (text.textOnPath == 0) {
    if (object.object != -1) AddObject(object, kApplyText);
  } else if (text.textOnPath == 1 || text.textOnPath == 2) {
    CSuite& suites = Suites();
    UndoSuite* undo = suites.undo;
    SelectionSuite* selection = suites.selection;
    const int32_t begun = undo != nullptr ? undo->BeginUndoGroup() : 1;
    int32_t status = begun;
    if (begun == 0 && selection != nullptr && suites.page != nullptr) {
      selection->ClearSelection();
      obj::CObjBase& path = text.pathFigure.result;
      ObjectPosition textAt{}, pathAt{};
      status = 1;
      if (suites.page->FindObjectLayer(0, object.object, &textAt) != 0 &&
          suites.page->FindObjectLayer(0, path.object, &pathAt) != 0) {
        selection->SelectObject(object.object, &textAt, 0, 0);
        selection->SelectObject(path.object, &pathAt, 0, 0);
        BindTextToPathRequest request{object.object, path.object, -1};
        if (CToolGate().Send(FourCC("LmTe"), TM_BIND_TEXT_TO_PATH, &request) != -1) {
          object.object = request.result;
          object.AddChild(path, -1);
          AddObject(object, kApplyNone);
          status = 0;
        }
      }
      selection->ClearSelection();
    }
    if (undo != nullptr && begun == 0) undo->EndUndoGroup(status);
  }
  object.object = -1;
}

DPoint MapByPicture(const double m[6], double x, double y) {
  const double px = (m[2] > 0.0 ? x - m[4] : m[4] - x) * m[0];
  const double py = (m[3] >= 0.0 ? m[5] - y : y - m[5]) * m[1];
  return {px, py};
}

DPoint CGdsf::MapPoint(double x, double y) const {
  static const double identity[6] = {1.0, 1.0, 1.0, 1.0, 0.0, 32767.0};
  return MapByPicture(currentPicture != nullptr ? currentPicture->mapping : identity, x, y);
}

DRect CGdsf::MapRect(double x1, double y1, double x2, double y2) const {
  const DPoint a = MapPoint(x1, y1), b = MapPoint(x2, y2);
  DRect r;
  r.left = a.x;
  r.top = a.y;
  r.right = b.x;
  r.bottom = b.y;
  return r;
}

DPoint CGdsf::ScaleVector(double x, double y) const {
  const double sx = currentPicture != nullptr ? currentPicture->mapping[0] : 1.0;
  const double sy = currentPicture != nullptr ? currentPicture->mapping[1] : 1.0;
  return {x * sx, y * sy};
}

double CGdsf::ScaleLength(double value) const {
  if (currentPicture == nullptr) return value;
  return value * std::min(currentPicture->mapping[0], currentPicture->mapping[1]);
}

}  // namespace lm::import
