// The export walk. Shapes the file has a record for (rectangles, ovals,
// rounded rectangles, arcs, lines, polygons and curves), texts and paint
// objects are written from their own data; other kinds as what the host
// draws for them, through the drawing hooks.
#include "export/export_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "export/drawing_hooks.h"
#include "export/export_arrowheads.h"
#include "export/record_inks.h"
#include "objects/pens_fills.h"
#include "sdk/byte_order.h"
#include "sdk/dimension_records.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kDataSegmentLimit = 65536;
constexpr int16_t kFirstSegmentPad = 10;

int16_t Whole(Fixed value) { return int16_t(std::clamp<int32_t>(value >> 16, -32768, 32767)); }

// The guide layer is the host's own, and a slide's view of its master's
// layers is written with the master.
bool IsWrittenLayer(PageRef page, LayerRef layer) {
  PageService& pages = *Services().page;
  if (pages.IsLayerSpecial(layer) == 1) return false;
  return pages.GetPageFlag(page) != 0 || (pages.GetLayerFlags(layer) & kLayerShared) == 0;
}

}  // namespace

ProgressPlan PlanExportProgress(int32_t objects) {
  if (objects <= 0) return {0, 0.9};
  if (objects / 90 == 0) return {1, 90.0 / objects};
  return {objects / 90, 1.0};
}

void WholeRect(const FixedRect& r, int16_t out[4]) {
  out[0] = Whole(r.top);
  out[1] = Whole(r.left);
  out[2] = Whole(r.bottom);
  out[3] = Whole(r.right);
}

ObjectRecord NewExportRecord(const int16_t rect[4], uint8_t kind, int16_t layerNumber) {
  ObjectRecord r{};
  // Stored in the Windows order: left, top, right, bottom.
  r.boundsWhole[0] = rect[1];
  r.boundsWhole[1] = rect[0];
  r.boundsWhole[2] = rect[3];
  r.boundsWhole[3] = rect[2];
  r.kind = kind;
  r.layerNumber = layerNumber;
  r.mode = 8;
  r.penWidth = r.penHeight = 1;
  r.penPattern = 1;
  r.fillPattern = 20;
  r.foreColor = {0, 0, 0};
  r.backColor = {65535, 65535, 65535};
  if (kind == kStoredGroup) {
    r.fillPattern = 1;
    r.penWidth = r.penHeight = 0;
  } else if (kind == kStoredText) {
    r.fillPattern = 0;
    r.mode = 1;
    r.penWidth = r.penHeight = 0;
  }
  return r;
}

void ExportPenAndColors(ObjectRef object, ObjectRecord& r) {
  ApplyInkLooks(LookOfInk(Host().GetObjectPenInk(object)), LookOfInk(Host().GetObjectFillInk(object)), r);
  FixedPoint size{};
  int32_t kind = 0;
  if (Host().GetObjectPenSize(object, &size, &kind) == 0) {
    // A size of exactly 1/65536 counts as the smallest stored step.
    const auto split = [](Fixed v, uint8_t& whole, uint8_t& frac) {
      if (v == 1) v = 1 << 8;
      whole = uint8_t(std::clamp<int32_t>(v >> 16, 0, 255));
      frac = uint8_t((v >> 8) & 0xFF);
    };
    split(size.h, r.penWidth, r.penWidthFrac);
    split(size.v, r.penHeight, r.penHeightFrac);
  }
}

int16_t ExportWalk::AddDash(int32_t count, const Fixed* lengths) {
  uint8_t record[60] = {};
  count = std::clamp(count, 0, 14);
  StoreLE16(record, uint16_t(count));
  for (int32_t i = 0; i < count; ++i) StoreLE32(record + 2 + 4 * i, uint32_t(lengths[i]));
  for (size_t at = 0; at < dashes_.size(); at += 60) {
    const uint8_t* stored = dashes_.data() + at;
    if (LoadLE16(stored) == count && std::memcmp(stored + 2, record + 2, size_t(4 * count)) == 0)
      return int16_t(at / 60 + 1);
  }
  dashes_.insert(dashes_.end(), record, record + 60);
  return int16_t(dashes_.size() / 60);
}

bool PlaceRecordData(DocumentReader& reader, ObjectRecord& r, const void* data, uint32_t size) {
  CDualArray& segments = reader.Segments();
  int32_t chosen = 0;
  for (int32_t s = 1; s <= segments.Count(); ++s) {
    if (uint64_t(segments.GetSize(s)) + size < kDataSegmentLimit) {
      chosen = s;
      break;
    }
  }
  if (chosen == 0) {
    const uint8_t entry[16] = {};
    if (segments.Add(chosen) != kStatusOk) return false;
    std::memcpy(segments.GetPtr(chosen), entry, sizeof entry);
  }
  const int32_t at = segments.GetSize(chosen);
  r.dataOffset = uint32_t(chosen - 1) << 16 | uint32_t(at);
  r.dataSize = size;
  if (segments.SetSize(chosen, at + int32_t(size)) != kStatusOk) return false;
  std::memcpy(static_cast<uint8_t*>(segments.GetDataPtr(chosen)) + at, data, size);
  uint8_t* entry = static_cast<uint8_t*>(segments.GetPtr(chosen));
  StoreLE32(entry + 4, LoadLE32(entry + 4) + 1);
  StoreLE32(entry + 8, uint32_t(at) + size);
  return true;
}

bool StartDataSegments(DocumentReader& reader) {
  CDualArray& segments = reader.Segments();
  int32_t first = 0;
  const uint8_t entry[16] = {};
  if (segments.Add(first) != kStatusOk) return false;
  std::memcpy(segments.GetPtr(first), entry, sizeof entry);
  if (segments.SetSize(first, kFirstSegmentPad) != kStatusOk) return false;
  std::memset(segments.GetDataPtr(first), 0, kFirstSegmentPad);
  StoreLE32(static_cast<uint8_t*>(segments.GetPtr(first)) + 8, kFirstSegmentPad);
  return true;
}

bool ExportWalk::PlaceData(ObjectRecord& r, const void* data, uint32_t size) {
  return PlaceRecordData(reader_, r, data, size);
}

bool ExportWalk::AppendObjectRecord(ObjectRecord& r, const void* data, uint32_t size) {
  if (recordCount_ >= 32767) {
    error_ = kExportOutOfMemory;
    return false;
  }
  if (data != nullptr && size > 0 && !PlaceData(r, data, size)) {
    error_ = kExportOutOfMemory;
    return false;
  }
  CStorage& table = reader_.ObjectTable();
  const uint32_t at = TableOffset(recordCount_);
  if (!GrowTable(at)) return false;
  if (!groups_.empty()) {
    GroupFrame& frame = groups_.back();
    ++frame.count;
    const int16_t b[4] = {r.boundsWhole[1], r.boundsWhole[0], r.boundsWhole[3], r.boundsWhole[2]};
    // The frame starts from its first member, so groups at negative
    // coordinates keep their true frame.
    if (frame.empty) {
      std::copy(b, b + 4, frame.bounds);
      frame.empty = false;
    } else {
      frame.bounds[0] = std::min(frame.bounds[0], b[0]);
      frame.bounds[1] = std::min(frame.bounds[1], b[1]);
      frame.bounds[2] = std::max(frame.bounds[2], b[2]);
      frame.bounds[3] = std::max(frame.bounds[3], b[3]);
    }
  }
  if (locked_ && groups_.empty()) r.flags |= kStoredLocked;
  EncodeObjectRecord(r, static_cast<uint8_t*>(table.GetPtr()) + at);
  return FinishRecord(at);
}

bool ExportWalk::GrowTable(uint32_t at) {
  CStorage& table = reader_.ObjectTable();
  if (uint32_t(table.GetSize()) >= at + kObjectRecordSize) return true;
  const int32_t old = table.GetSize();
  if (table.SetSize(int32_t(at + kObjectRecordSize)) != kStatusOk) {
    error_ = kExportOutOfMemory;
    return false;
  }
  std::memset(static_cast<uint8_t*>(table.GetPtr()) + old, 0, size_t(int32_t(at + kObjectRecordSize) - old));
  return true;
}

bool ExportWalk::AppendRecordCopy(const uint8_t* record) {
  if (recordCount_ >= 32767) {
    error_ = kExportOutOfMemory;
    return false;
  }
  const uint32_t at = TableOffset(recordCount_);
  if (!GrowTable(at)) return false;
  std::memcpy(static_cast<uint8_t*>(reader_.ObjectTable().GetPtr()) + at, record, kObjectRecordSize);
  ++recordCount_;
  return true;
}

bool ExportWalk::FinishRecord(uint32_t) {
  ++ordinal_;
  if (!groups_.empty())
    members_.push_back(int16_t(recordCount_));
  else
    layerList_.push_back(int16_t(recordCount_));
  ++recordCount_;
  return true;
}

void ExportWalk::CountForProgress() {
  ++counted_;
  if (progress_.every <= 0 || counted_ % progress_.every != 0) return;
  progressDone_ += progress_.step;
  const int32_t whole = int32_t(progressDone_);
  if (Host().UpdateProgress(whole - progressShown_) != 0) error_ = kExportStopped;
  progressShown_ = whole;
}

bool ExportWalk::ExportShape(ObjectRef object, int32_t kind) {
  // A record of these kinds holds an upright frame only: a turned, scaled or
  // slanted one is written as the outline the host draws for it.
  const bool framed = kind == kObjectRect || kind == kObjectOval || kind == kObjectRoundRect || kind == kObjectArc;
  if (framed && Services().transform != nullptr && Services().transform->HasObjectTransform(object) != 0) return false;
  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  int16_t rect[4];
  WholeRect(frame, rect);
  std::vector<uint8_t> data;
  ObjectRecord r{};
  switch (kind) {
    case kObjectRect:
    case kObjectOval:
    case kObjectRoundRect:
    case kObjectArc: {
      r = NewExportRecord(rect, uint8_t(kind), layerNumber_);
      if (kind == kObjectRoundRect) {
        FixedPoint radii{};
        Host().GetObjectCornerRadii(object, &radii);
        r.param1 = Whole(radii.h * 2);
        r.param2 = Whole(radii.v * 2);
      } else if (kind == kObjectArc) {
        r.param1 = Whole(Host().GetObjectField(object, kFieldArcStart));
        r.param2 = Whole(Host().GetObjectField(object, kFieldArcSweep));
      }
      break;
    }
    case kObjectLine:
    case kObjectPolygon:
    case kObjectBezier: {
      const MemBlock block = Host().GetObjectPoints(object, 0);
      if (block == nullptr) return false;
      PointBlockHeader header{};
      std::memcpy(&header, block, sizeof header);
      std::vector<FixedPoint> points(size_t(std::max(header.count, 0)));
      if (!points.empty())
        std::memcpy(points.data(), static_cast<uint8_t*>(block) + sizeof header, points.size() * sizeof(FixedPoint));
      Host().FreeMemBlock(block);
      if (points.empty()) return false;
      FixedRect box{points[0].v, points[0].h, points[0].v, points[0].h};
      for (const FixedPoint& p : points) {
        box.top = std::min(box.top, p.v);
        box.left = std::min(box.left, p.h);
        box.bottom = std::max(box.bottom, p.v);
        box.right = std::max(box.right, p.h);
      }
      WholeRect(box, rect);
      r = NewExportRecord(rect, uint8_t(kind), layerNumber_);
      if (kind == kObjectLine) {
        if (points.size() != 2) return false;
        data.assign(46, 0);
        const Fixed ends[4] = {points[0].h, points[0].v, points[1].h, points[1].v};
        for (int i = 0; i < 4; ++i) {
          StoreLE16(data.data() + 2 * i, uint16_t(ends[i] >> 16));
          StoreLE16(data.data() + 8 + 2 * i, uint16_t(ends[i] & 0xFFFF));
        }
      } else {
        data.assign(8 + 8 * points.size(), 0);
        StoreLE32(data.data() + 4, uint32_t(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
          StoreLE32(data.data() + 8 + 8 * i, uint32_t(points[i].h));
          StoreLE32(data.data() + 12 + 8 * i, uint32_t(points[i].v));
        }
        if (Host().GetObjectFlags(object) & kObjectClosed) r.flags |= kStoredClosed;
      }
      break;
    }
    default: return false;
  }
  ExportPenAndColors(object, r);
  // Lines and arcs keep an arrowhead in their data, the standard one when
  // they have none; polygons and polylines name theirs in the file's table.
  ArrowheadParams arrowhead;
  const bool hasArrowheads = HostArrowheads(object, r, &arrowhead);
  if (kind == kObjectLine) {
    EncodeArrowhead(arrowhead, data.data() + 16);
    r.param2 = int16_t(r.param2 | (arrowhead.ends & (kArrowAtStart | kArrowAtEnd | kArrowModeOne)));
  } else if (kind == kObjectArc) {
    data.assign(48, 0);
    EncodeArrowhead(arrowhead, data.data());
    uint16_t ends = arrowhead.ends;
    // A reader turns the ends of an arc drawn the other way round.
    if (r.param2 >= 1)
      ends = uint16_t((ends & kArrowModeOne) | ((ends & kArrowAtStart) ? kArrowAtEnd : 0) |
                      ((ends & kArrowAtEnd) ? kArrowAtStart : 0));
    StoreLE16(data.data() + 30, ends);
    const Fixed sides[4] = {frame.left, frame.top, frame.right, frame.bottom};
    for (int i = 0; i < 4; ++i) {
      StoreLE16(data.data() + 32 + 2 * i, uint16_t(sides[i] >> 16));
      StoreLE16(data.data() + 40 + 2 * i, uint16_t(sides[i] & 0xFFFF));
    }
  } else if (hasArrowheads && (kind == kObjectPolygon || kind == kObjectBezier)) {
    uint8_t entry[kArrowheadTableEntrySize] = {};
    EncodeArrowhead(arrowhead, entry);
    StoreLE16(entry + 30, arrowhead.ends);
    const uint32_t number = uint32_t(arrowheads_.size() / kArrowheadTableEntrySize);
    arrowheads_.insert(arrowheads_.end(), entry, entry + sizeof entry);
    r.flags |= kStoredArrowheads;
    // The entry's number in the code's first two characters.
    r.code = number << 16;
  }
  // A dashed pen: a line keeps its dash in its data, the other kinds name
  // theirs in the file's dash table.
  DashRecord dash{};
  if (r.penPattern != 0 && Host().GetObjectDash(object, &dash) == 0 && dash.count > 0) {
    if (kind == kObjectLine) {
      r.param2 = int16_t(r.param2 | kStoredLineDashed);
      const size_t at = data.size();
      data.resize(at + 2 + 4 * size_t(dash.count));
      StoreLE16(data.data() + at, uint16_t(dash.count));
      for (int32_t i = 0; i < dash.count; ++i)
        StoreLE32(data.data() + at + 2 + 4 * size_t(i), uint32_t(dash.lengths[i]));
    } else {
      r.dashNumber = AddDash(dash.count, dash.lengths);
      if (r.dashNumber != 0) r.flags |= kStoredDashed;
    }
  }
  if (!AppendObjectRecord(r, data.empty() ? nullptr : data.data(), uint32_t(data.size()))) return false;
  return ExportFill(object, recordCount_ - 1);
}

bool ExportWalk::ExportGroup(ObjectRef group) {
  std::vector<ObjectRef> members;
  const int32_t count = Host().CountMemberObjects(group);
  for (int32_t i = 0; i < count; ++i) members.push_back(Host().GetMemberObject(group, i));
  return ExportMembers(members, group);
}

bool ExportWalk::ExportMembers(const std::vector<ObjectRef>& members, ObjectRef group) {
  groups_.push_back({0, ordinal_, {0, 0, 0, 0}, true});
  for (size_t i = 0; i < members.size() && error_ == kExportRunning; ++i) ExportObject(members[i]);
  const GroupFrame frame = groups_.back();
  groups_.pop_back();
  if (error_ != kExportRunning) return false;
  size_t first = members_.size() - size_t(frame.count);
  ObjectRecord r = NewExportRecord(frame.bounds, kStoredGroup, layerNumber_);
  // A clip group is stored clipped: ahead of its clip path, a copy of that
  // path whose fill pattern every member takes when it is read, the first
  // clipped member's.
  const bool clipped = group != kNoObject && (Host().GetObjectFlags(group) & kObjectClipGroup) != 0 && frame.count >= 2;
  if (clipped) {
    uint8_t* table = static_cast<uint8_t*>(reader_.ObjectTable().GetPtr());
    uint8_t holder[kObjectRecordSize];
    std::memcpy(holder, table + TableOffset(members_[first]), sizeof holder);
    holder[15] = table[TableOffset(members_[first + 1]) + 15];
    if (!AppendRecordCopy(holder)) return false;
    members_.insert(members_.begin() + std::ptrdiff_t(first), int16_t(recordCount_ - 1));
    r.flags |= kStoredClipGroup;
  }
  const int16_t listed = int16_t(frame.count + (clipped ? 1 : 0));
  first = members_.size() - size_t(listed);
  std::vector<uint8_t> data(12 + 2 * size_t(listed), 0);
  StoreLE16(data.data(), uint16_t(listed));
  for (int16_t i = 0; i < listed; ++i) StoreLE16(data.data() + 2 + 2 * i, uint16_t(members_[first + size_t(i)]));
  // Every member names its group.
  CStorage& table = reader_.ObjectTable();
  for (int16_t i = 0; i < listed; ++i)
    StoreLE16(static_cast<uint8_t*>(table.GetPtr()) + TableOffset(members_[first + size_t(i)]) + 32,
              uint16_t(recordCount_));
  members_.resize(first);
  if (frame.count == 0) return true;
  if (!AppendObjectRecord(r, data.data(), uint32_t(data.size()))) return false;
  CountForProgress();
  return error_ == kExportRunning;
}

bool ExportWalk::ExportObject(ObjectRef object) {
  if (groups_.empty()) locked_ = (Host().GetObjectFlags(object) & kObjectLocked) != 0;
  const int32_t kind = Host().GetObjectKind(object);
  // A record has no name: the names of the objects written are lost.
  char name[kObjectNameSize] = {};
  Host().GetObjectName(object, name, int32_t(sizeof name));
  if (kind == kObjectGroup) {
    if (name[0] != 0) ++namesLeft_;
    return ExportGroup(object);
  }
  const uint32_t owner = kind == kObjectPlugin ? uint32_t(Host().GetObjectField(object, kFieldOwner)) : 0;
  const bool macro = kind == kObjectPlugin && IsMacroObject(object);
  const bool written = kind == kObjectText        ? ExportText(object)
                       : kind == kObjectPaint     ? ExportPaint(object)
                       : owner == kDimensionOwner ? ExportDimension(object)
                       : owner == kGridOwner      ? ExportTwoValues(object, kCodeGrid)
                       : owner == kCodeCircle     ? ExportTwoValues(object, kCodeCircle)
                       : macro                    ? ExportMacroObject(object)
                                                  : ExportShape(object, kind);
  // Other kinds are written as what the host draws for them; a compound
  // path so drawn comes back as loose polygons, no longer one shape.
  const int32_t drawn = written || error_ != kExportRunning ? -1 : DrawThroughHooks(object);
  if (drawn == 0) {
    ++leftForDrawing_;
    if (kind == kObjectText) ++textsLeft_;
  } else if (error_ != kExportRunning) {
    return false;
  } else {
    if (name[0] != 0) ++namesLeft_;
    if (drawn > 0 && kind == kObjectComposite) ++compoundsLeft_;
  }
  CountForProgress();
  return error_ == kExportRunning;
}

int32_t ExportWalk::CountTree(ObjectRef object) {
  if (Host().GetObjectKind(object) != kObjectGroup) return 1;
  int32_t total = 1;
  for (int32_t i = 0; i < Host().CountMemberObjects(object); ++i) total += CountTree(Host().GetMemberObject(object, i));
  return total;
}

int32_t ExportWalk::CountObjects(int32_t mode) {
  PageService& pages = *Services().page;
  int32_t total = 0;
  if (mode == kExportSelection) {
    SelectionService& selection = *Services().selection;
    for (int32_t i = 1; i <= selection.GetSelectionCount(); ++i) total += CountTree(selection.GetSelectedObject(i));
    return total;
  }
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (!IsWrittenLayer(page, layer)) continue;
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) total += CountTree(pages.GetObjectByIndex(layer, o));
    }
  }
  return total;
}

bool ExportWalk::LayerRecord(PageRef page, LayerRef layer, int32_t mode) {
  PageService& pages = *Services().page;
  uint8_t record[kLayerRecordSize] = {};
  const int32_t entries = int32_t(layerList_.size()) + 1;
  std::vector<uint8_t> list(size_t(entries) * 2, 0);
  for (size_t i = 0; i < layerList_.size(); ++i) StoreLE16(list.data() + 2 + 2 * i, uint16_t(layerList_[i]));
  StoreLE32(record, uint32_t(list.size()));
  StoreLE16(record + 4, uint16_t(entries));
  record[8] = 1;
  char name[kLayerNameSize] = {};
  if (mode == kExportSelection) {
    record[7] = 1;
    std::snprintf(name, sizeof name, "%s", ToolString().FromResource(kTextSelection).Text());
  } else {
    record[7] = pages.GetLayerVisible(page, layer) != 0 ? 1 : 0;
    record[9] = pages.GetLayerGrayed(page, layer) != 0 ? 1 : 0;
    int32_t present = 0;
    ColorRecord color{};
    if (pages.GetLayerColor(layer, &present, &color) == 0 && present != 0) {
      RGBColor16 rgb{};
      Host().GetColorRGB(&color, &rgb);
      StoreLE16(record + 10, 1);
      StoreLE16(record + 16, rgb.red);
      StoreLE16(record + 18, rgb.green);
      StoreLE16(record + 20, rgb.blue);
    }
    // The layer's own name: a sheet's name on every layer would lose them.
    pages.GetLayerName(layer, name, int32_t(sizeof name));
    if (pages.GetLayerLocked(layer) != 0 || (pages.GetLayerPrintable(page, layer) != 0) != (record[7] != 0))
      layersLosingSettings_.emplace_back(name);
  }
  const size_t length = std::min<size_t>(std::strlen(name), 19);
  record[22] = uint8_t(length);
  std::memcpy(record + 23, name, length);
  CDualArray& layers = reader_.Layers();
  int32_t n = 0;
  if (layers.Add(n) != kStatusOk) return false;
  std::memcpy(layers.GetPtr(n), record, sizeof record);
  if (layers.SetSize(n, int32_t(list.size())) != kStatusOk) return false;
  std::memcpy(layers.GetDataPtr(n), list.data(), list.size());
  layerList_.clear();
  ordinal_ = 1;
  ++layerCount_;
  return true;
}

bool ExportWalk::Sheets(int32_t mode) {
  progress_ = PlanExportProgress(CountObjects(mode));
  if (progress_.every == 0) {
    Host().UpdateProgress(int32_t(progress_.step));
  }
  PageService& pages = *Services().page;
  if (mode == kExportSelection) {
    SelectionService& selection = *Services().selection;
    for (int32_t i = 1; i <= selection.GetSelectionCount() && error_ == kExportRunning; ++i) {
      ExportObject(selection.GetSelectedObject(i));
      members_.clear();
    }
    return error_ == kExportRunning && LayerRecord(pages.GetCurrentPage(), pages.GetCurrentLayer(), mode);
  }
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    char name[kPageNameSize] = {};
    pages.GetPageName(page, name, int32_t(sizeof name));
    pages_.push_back({name, 0});
    // Its layers are written as an ordinary page's: no page is a master.
    if (pages.GetPageFlag(page) != 0) mastersLeft_.emplace_back(name);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (!IsWrittenLayer(page, layer)) continue;
      ++pages_.back().layerCount;
      for (int32_t o = 1; o <= pages.GetObjectCount(layer) && error_ == kExportRunning; ++o) {
        ExportObject(pages.GetObjectByIndex(layer, o));
        members_.clear();
      }
      if (error_ != kExportRunning) return false;
      layerNumber_ = int16_t(layerCount_ + 2);
      if (!LayerRecord(page, layer, mode)) {
        error_ = kExportOutOfMemory;
        return false;
      }
    }
  }
  return true;
}

bool ExportWalk::Build(int32_t mode) {
  if (Host().IsShiftKeyDown() != 0) {
    Host().BeginProgress(ToolString().FromResource(kTextInitializing));
    Host().EndProgress();
  }
  std::memset(reader_.MutableRecord(), 0, kDocumentRecordSize);
  reader_.MutableHeader() = FileHeader{};
  // The table grows a segment at a time, not a record at a time.
  if (reader_.ObjectTable().IStorage(int32_t(kTableSegmentSize), 1) != kStatusOk) return false;
  // Records 0, 1 and 2: a rectangle, a group and a guide-layer object.
  const int16_t box[4] = {5, 5, 100, 100};
  for (uint8_t kind : {uint8_t(kStoredRect), uint8_t(kStoredGroup), uint8_t(kStoredGuideLayer)}) {
    ObjectRecord r = NewExportRecord(box, kind, 1);
    r.penWidth = r.penHeight = r.penWidthFrac = r.penHeightFrac = 1;
    r.fillPattern = 20;
    if (kind == kStoredGroup) r.dataSize = 10;
    CStorage& table = reader_.ObjectTable();
    const uint32_t at = TableOffset(kind == kStoredRect ? 0 : kind == kStoredGroup ? 1 : 2);
    if (table.SetSize(int32_t(at + kObjectRecordSize)) != kStatusOk) return false;
    EncodeObjectRecord(r, static_cast<uint8_t*>(table.GetPtr()) + at);
  }
  if (!StartDataSegments(reader_)) return false;
  layerNumber_ = 2;
  const bool hooked = InstallExportHooks(*this);
  // A selection is written without the document's macros.
  const bool built = Sheets(mode) && (mode == kExportSelection || ExportMacros());
  if (hooked) RemoveExportHooks();
  if (built) NameLinkedFrames();
  return built;
}

}  // namespace lm::legacydoc
