// Conversion of the stored kinds. Kinds without a converter here (plug-in
// objects of owners not loaded) are dropped with the unrecognisable-data
// warning.
#include "import/record_converter.h"

#include <cstdio>
#include <vector>

#include "import/curve_text.h"
#include "import/import_state.h"
#include "import/object_links.h"
#include "import/text_links.h"
#include "import/text_records.h"
#include "objects/dimension_objects.h"
#include "objects/foreign_drawings.h"
#include "objects/paint_objects.h"
#include "objects/parallel_lines.h"
#include "objects/pens_fills.h"
#include "objects/plugin_objects.h"
#include "sdk/byte_order.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kCodeMacroObject = FourCC("MACO");
constexpr uint32_t kMacroDataSize = 92;

uint16_t RecordConverterLoad16(const uint8_t* p, bool windows) { return windows ? LoadLE16(p) : LoadBE16(p); }
uint32_t Load32(const uint8_t* p, bool windows) { return windows ? LoadLE32(p) : LoadBE32(p); }

int32_t Unreadable(bool* skip) {
  Import().unrecognisedData = true;
  *skip = true;
  return 0;
}

}  // namespace

uint8_t* RecordConverter::Linked(uint32_t number) {
  if (number == 0) return nullptr;
  uint8_t* record = reader_.RecordAt(int32_t(number));
  if (record == nullptr) Import().unrecognisedData = true;
  return record;
}

int32_t RecordConverter::Advance(int32_t layer, int32_t number) {
  ImportState& s = Import();
  ++s.objectCounter;
  if (s.objectCounter % s.progressStep != 0) return 0;
  s.progressDone += s.progressScale;
  const int32_t whole = int32_t(s.progressDone);
  const int32_t steps = whole - s.progressShown;
  s.progressShown = whole;
  if (s.showStageTexts) {
    char text[128];
    std::snprintf(text, sizeof text, "L : %d / Obj#%d,    %d/%d", layer, number, s.objectCounter, s.totalObjects);
    Host().BeginProgress(ToolString(text));
    Host().EndProgress();
  }
  if (Host().UpdateProgress(steps) != 0) {
    s.stoppedByUser = true;
    return -1;
  }
  return 0;
}

int32_t RecordConverter::ConvertLayerObjects(int32_t layer) {
  uint32_t bytes = 0;
  const uint8_t* list = reader_.LayerList(layer, &bytes);
  const uint8_t* record = reader_.LayerAt(layer);
  if (record == nullptr) return -1;
  const int32_t entries = int16_t(LoadLE16(record + 4));
  for (int32_t i = 1; i < entries; ++i) {
    if (list == nullptr || uint32_t(i) * 2 + 2 > bytes) {
      Import().unrecognisedData = true;
      break;
    }
    const int32_t number = int16_t(LoadLE16(list + 2 * i));
    ObjectRef made = kNoObject;
    if (const int32_t status = ConvertEntry(number, layer, &made); status != 0) return status;
    if (made != kNoObject) NoteLinkedObject(reader_, number, made);
    if (made != kNoObject && Services().page->PlaceObjectAt(nullptr, made) != 0) {
      Host().DisposeObject(made);
      return -1;
    }
  }
  return 0;
}

int32_t RecordConverter::ConvertEntry(int32_t number, int32_t layer, ObjectRef* made) {
  *made = kNoObject;
  uint8_t* stored = Linked(uint32_t(number));
  if (stored == nullptr) {
    Import().unrecognisedData = true;
    return 0;
  }
  ObjectRecord r = DecodeObjectRecord(stored, reader_.IsWindows());
  // A record met twice (a list that names it again, a group inside itself)
  // is converted once.
  if (r.mark == kConvertedMark) {
    Import().unrecognisedData = true;
    return 0;
  }
  StoreLE16(stored + 32, uint16_t(kConvertedMark));
  if (r.kind != kStoredGroup)
    if (const int32_t status = Advance(layer, number); status != 0) return status;

  if (r.kind == kStoredPlugin && r.code == kCodeCurveText)
    return FinishMade(r, ConvertCurveText(*this, reader_, r, made), made);
  if (r.code == kCodeParallelLines) return FinishMade(r, ConvertParallelLines(reader_, number, r, made), made);
  if (r.code == kCodeRegistrationMark) return FinishMade(r, ConvertRegistrationMark(reader_, r, made), made);
  if (r.kind == kStoredPaint || (r.kind == kStoredRect && r.dataSize > 0))
    return FinishMade(r, ConvertPaint(reader_, number, r, made), made);
  if (r.kind == kStoredEmbedded) return FinishMade(r, ConvertEmbeddedObject(reader_, number, r, made), made);
  if (r.kind == kStoredMetafile) return FinishMade(r, ConvertMetafileObject(reader_, number, r, made), made);
  if (r.kind == kStoredPolygon && r.angle != 0) {
    if (const uint8_t* arc = Linked(r.link); arc != nullptr && arc[8] == kStoredArc) return ConvertRotatedArc(r, made);
  }
  // Connectors join their ends once every layer is read.
  if (r.kind == kStoredPlugin && r.code == kCodeObjectLink) return MakeConnectorPlaceholder(reader_, number, r, made);
  // Gradient and hatch records are read as the fills of the objects that name them.
  if (r.kind == kStoredPlugin && (r.code == kCodeHatch || r.code == kCodeObjectFill)) return 0;
  if (r.kind == kStoredTagged || r.kind >= kStoredGuideLayer) return 0;

  // A text frame a link named earlier is already an object.
  const bool text = r.kind == kStoredText;
  const ObjectRef object = text ? TextFrameOf(number) : Host().NewObject();
  if (object == kNoObject) return -1;
  bool skip = false;
  const int32_t status = ConvertRecord(number, r, object, &skip);
  if (text) NoteTextFrame(number, object, status == 0 && !skip);
  if (status != 0 || skip) {
    Host().DisposeObject(object);
    return status;
  }
  *made = object;
  return 0;
}

int32_t RecordConverter::ConvertRotatedArc(ObjectRecord& r, ObjectRef* made) {
  ObjectRecord arc = DecodeObjectRecord(reader_.RecordAt(r.link), reader_.IsWindows());
  arc.foreColor = r.foreColor;
  arc.backColor = r.backColor;
  arc.fillLink = r.fillLink;
  arc.penWidth = r.penWidth;
  arc.penHeight = r.penHeight;
  arc.penWidthFrac = r.penWidthFrac;
  arc.penHeightFrac = r.penHeightFrac;
  arc.mode = r.mode;
  arc.penPattern = r.penPattern;
  arc.fillPattern = r.fillPattern;
  const ObjectRef object = Host().NewObject();
  if (object == kNoObject) return -1;
  bool skip = false;
  int32_t status = ConvertRecord(r.link, arc, object, &skip);
  if (status == 0 && !skip) {
    FixedRect bounds{};
    Host().GetObjectBounds(object, &bounds);
    FixedPoint centre{};
    Host().GetFixedRectCenter(&bounds, &centre);
    status = Host().RotateObject(object, Fixed(int32_t(r.angle) << 16), &centre);
    Host().GetObjectBounds(object, &bounds);
    const FixedRect wanted = BoundsOf(r, reader_.IsWindows());
    if (status == 0) status = Host().OffsetObject(object, wanted.left - bounds.left, wanted.top - bounds.top);
    Host().RecalcObjectBounds(object, 0);
  }
  if (status != 0 || skip) {
    Host().DisposeObject(object);
    return status;
  }
  *made = object;
  return 0;
}

int32_t RecordConverter::ConvertRecord(int32_t number, ObjectRecord& r, ObjectRef object, bool* skip) {
  *skip = false;
  const bool windows = reader_.IsWindows();
  FixedRect frame = BoundsOf(r, windows);
  if (frame.bottom < frame.top || frame.right < frame.left) return Unreadable(skip);
  if (r.kind == kStoredText) {
    const int32_t status = ConvertText(reader_, number, r, object, skip);
    return status != 0 || *skip ? status : Finish(r, object);
  }
  int32_t status = 0;
  switch (r.kind) {
    case kStoredLine:
    case kStoredRect:
    case kStoredRoundRect:
    case kStoredOval:
    case kStoredArc:
    case kStoredPolygon:
    case kStoredCurve:
    case kStoredGroup:
    case kStoredPlugin: break;
    default:
      // Every kind without a rule here.
      if (r.kind < kStoredGuideLayer) Import().unrecognisedData = true;
      *skip = true;
      return 0;
  }
  if (r.kind == kStoredGroup) return ConvertGroup(number, r, object, skip);
  if (Host().MakeObjectOfKind(r.kind, object) != 0) return -1;
  if (r.kind != kStoredLine && r.kind != kStoredPolygon && r.kind != kStoredCurve) {
    if (Host().SetObjectFrame(object, &frame) != 0) return -1;
    Host().GetObjectFrame(object, &frame);
  }
  switch (r.kind) {
    case kStoredLine: status = ConvertLine(number, r, object, skip); break;
    case kStoredRect:
    case kStoredOval: status = ApplyPenAndFill(reader_, r, object); break;
    case kStoredRoundRect:
      status = ApplyPenAndFill(reader_, r, object);
      if (status == 0) {
        Host().SetObjectField(object, int32_t(uint32_t(r.param2) << 16), kFieldArcSweep);
        Host().SetObjectField(object, int32_t(uint32_t(r.param1) << 16), kFieldArcStart);
        // The stored values are the corner's width and height.
        status = Host().SetShapeParameters(object, Fixed(int32_t(r.param1) << 15), Fixed(int32_t(r.param2) << 15));
      }
      break;
    case kStoredArc:
      status = ApplyPenAndFill(reader_, r, object);
      if (status == 0) status = Host().SetObjectField(object, int32_t(uint32_t(r.param1) << 16), kFieldArcStart);
      if (status == 0) status = Host().SetObjectField(object, int32_t(uint32_t(r.param2) << 16), kFieldArcSweep);
      break;
    case kStoredPolygon:
    case kStoredCurve: {
      status = ConvertPoints(number, r, object, skip);
      if (status != 0 || *skip) return status;
      status = ApplyPenAndFill(reader_, r, object);
      break;
    }
    case kStoredPlugin: {
      if (r.code == kCodeDimension) {
        status = ApplyPenAndFill(reader_, r, object);
        if (status == 0) status = ConvertDimensionObject(reader_, number, r, object, skip);
        if (status != 0 || *skip) return status;
        uint32_t bytes = 0;
        const uint8_t* data = reader_.DataOf(number, &bytes);
        status = ApplyStroke(reader_, r, object, data, std::min(bytes, r.dataSize));
        return status != 0 ? status : Finish(r, object);
      }
      if (r.code != kCodeMacro) {
        status = ApplyPenAndFill(reader_, r, object);
        if (status == 0) status = ConvertPluginObject(reader_, number, r, object, skip);
        if (status == 0 && !*skip) status = ApplyStroke(reader_, r, object, nullptr, 0);
        return status != 0 || *skip ? status : Finish(r, object);
      }
      // A macro object: its data names the macro to draw.
      uint8_t data[kMacroDataSize] = {};
      StoreLE32(data, 2);
      StoreLE32(data + 72, uint32_t(r.param2 + 1));
      status = ApplyPenAndFill(reader_, r, object);
      if (status == 0) status = Host().SetObjectField(object, int32_t(kCodeMacroObject), kFieldOwner);
      if (status == 0) status = Host().SetObjectData(object, data, sizeof data);
      // Once the document's macros are stored it names the one of its position.
      if (status == 0 && Import().macroObjects != nullptr)
        Services().selection->AddToSelectionList(Import().macroObjects, object);
      return status != 0 ? status : Finish(r, object);
    }
    default: break;
  }
  if (status != 0 || *skip) return status;
  if (r.kind != kStoredLine) {
    uint32_t bytes = 0;
    const uint8_t* data = r.dataSize > 0 ? reader_.DataOf(number, &bytes) : nullptr;
    if ((r.kind == kStoredRect || r.kind == kStoredOval) && data != nullptr && r.dataSize <= bytes)
      if (Host().SetObjectData(object, data, r.dataSize) != 0) return -1;
    const bool arc = r.kind == kStoredArc && data != nullptr;
    if (const int32_t stroke =
            ApplyStroke(reader_, r, object, arc ? data : nullptr, arc ? std::min(bytes, r.dataSize) : 0);
        stroke != 0)
      return stroke;
  }
  return Finish(r, object);
}

int32_t RecordConverter::ConvertLine(int32_t number, ObjectRecord& r, ObjectRef object, bool* skip) {
  const bool windows = reader_.IsWindows();
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader_.DataOf(number, &bytes) : nullptr;
  if (data == nullptr || bytes < 16 || r.dataSize < 16) {
    Import().unrecognisedData = true;
    return 0;
  }
  int16_t whole[4];
  uint16_t frac[4];
  for (int i = 0; i < 4; ++i) {
    whole[i] = int16_t(RecordConverterLoad16(data + 2 * i, windows));
    frac[i] = RecordConverterLoad16(data + 8 + 2 * i, windows);
  }
  // The end points in the order of bounds: {v1, h1, v2, h2}.
  const FixedRect ends = StoredRect(whole, frac, windows);
  const FixedPoint points[2] = {{ends.top, ends.left}, {ends.bottom, ends.right}};
  if ((r.param2 & 0x0F) >= 4 && (r.param2 & 0x0F) <= 7) {
    if (Host().FindObjectTypeByCode(kCodeDimension) == 0) {
      AddMissingKind(kCodeDimension, kMissingDimension);
    } else {
      const int32_t status = ConvertDimensionLine(reader_, r, points[0], points[1],
                                                  bytes >= 46 && r.dataSize >= 46 ? data + 16 : nullptr, object);
      // A dimension its module would not lay out is dropped, not the import.
      if (status == kDimensionRefused) return Unreadable(skip);
      if (status != 0) return status;
      if (const int32_t status = ApplyPenAndFill(reader_, r, object); status != 0) return status;
      return Finish(r, object);
    }
  }
  if (Host().SetObjectPoints(object, points, 2) != 0) return -1;
  if (const int32_t status = ApplyPenAndFill(reader_, r, object); status != 0) return status;
  if (const int32_t status = ApplyStroke(reader_, r, object, data, std::min(bytes, r.dataSize)); status != 0)
    return status;
  return Finish(r, object);
}

int32_t RecordConverter::ConvertPoints(int32_t number, ObjectRecord& r, ObjectRef object, bool* skip) {
  const bool windows = reader_.IsWindows();
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader_.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  if (data == nullptr || bytes < 8) return Unreadable(skip);
  const int32_t count = int32_t(Load32(data + 4, windows));
  if (count < 1 || uint64_t(count) * 8 + 8 > bytes) return Unreadable(skip);
  std::vector<FixedPoint> points(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const Fixed a = Fixed(Load32(data + 8 + 8 * i, windows));
    const Fixed b = Fixed(Load32(data + 12 + 8 * i, windows));
    // Windows stores horizontal first, as its bounds.
    points[size_t(i)] = windows ? FixedPoint{b, a} : FixedPoint{a, b};
  }
  // A curve whose points are not whole cubic segments is drawn as a polygon.
  if (r.kind == kStoredCurve && count % 4 != 0) Host().MakeObjectOfKind(kStoredPolygon, object);
  if (Host().SetObjectPoints(object, points.data(), count) != 0) return -1;
  if (r.flags & kStoredClosed) Host().SetObjectFlags(object, kObjectClosed, 1);
  return 0;
}

int32_t RecordConverter::ConvertGroup(int32_t number, ObjectRecord& r, ObjectRef group, bool* skip) {
  ImportState& s = Import();
  if (s.groupDepth >= kMaxGroupDepth) return Unreadable(skip);
  const bool windows = reader_.IsWindows();
  uint32_t bytes = 0;
  const uint8_t* list = r.dataSize > 0 ? reader_.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  int32_t count = list != nullptr && bytes >= 2 ? int16_t(RecordConverterLoad16(list, windows)) : 0;
  if (count > 0 && uint64_t(count) * 2 + 2 > bytes) {
    s.unrecognisedData = true;
    count = int32_t(bytes / 2) - 1;
  }
  const int32_t first = (r.flags & kStoredClipGroup) ? 2 : 1;
  if (count < first) {
    // An empty group stands as a small rectangle in the default colour.
    const FixedRect small{0, 0, 10 << 16, 10 << 16};
    if (Host().MakeObjectOfKind(kStoredRect, group) != 0 || Host().SetObjectFrame(group, &small) != 0) return -1;
    const ColorRecord& color = ModuleHostGlobals->defaultColor;
    if (Host().SetObjectFillInkData(group, kInkSolid, &color, sizeof color, "") != 0) return -1;
    r.kind = kStoredRect;
    return Finish(r, group);
  }
  if (Host().MakeObjectOfKind(kStoredGroup, group) != 0) return -1;
  // A clipped group's first member holds the fill of the clip: every member
  // takes its fill pattern, and the clip path (the next member) its fill
  // records when it has none of its own.
  const uint8_t* holder = first == 2 ? Linked(uint16_t(RecordConverterLoad16(list + 2, windows))) : nullptr;
  ++s.groupDepth;
  int32_t status = 0;
  for (int32_t i = first; i <= count && status == 0; ++i) {
    ObjectRef member = kNoObject;
    const int32_t number = int16_t(RecordConverterLoad16(list + 2 * i, windows));
    if (uint8_t* stored = holder != nullptr ? reader_.RecordAt(number) : nullptr; stored != nullptr) {
      stored[15] = holder[15];
      if (i == first && LoadLE16(stored + 36) == 0) StoreLE16(stored + 36, LoadLE16(holder + 36));
    }
    status = ConvertEntry(number, -1, &member);
    if (status == 0 && member != kNoObject) NoteLinkedObject(reader_, number, member);
    if (status == 0 && member != kNoObject && Services().group->InsertChild(group, member, -1) != 0) {
      Host().DisposeObject(member);
      status = -1;
    }
  }
  --s.groupDepth;
  if (status != 0) return status;
  if (Services().group->GetChildCount(group) == 0) return Unreadable(skip);
  if (first == 2) {
    // The host's clip group: its first member clips the others.
    Host().SetObjectFlags(group, kObjectClipGroup, 1);
    Host().RecalcObjectBounds(group, 1);
  }
  return Finish(r, group);
}

int32_t RecordConverter::FinishMade(const ObjectRecord& r, int32_t status, ObjectRef* made) {
  if (status != 0 || *made == kNoObject) return status;
  if (const int32_t finished = Finish(r, *made); finished != 0) {
    Host().DisposeObject(*made);
    *made = kNoObject;
    return finished;
  }
  return 0;
}

int32_t RecordConverter::Finish(const ObjectRecord& r, ObjectRef object) {
  if (Import().scale75 && Import().groupDepth == 0) {
    const Fixed factor = Host().FixedDiv(72 << 16, 75 << 16);
    const FixedPoint origin{0, 0};
    if (Host().ScaleObject(object, factor, factor, &origin) != 0) return -1;
  }
  Host().RecalcObjectBounds(object, 0);
  if (r.flags & kStoredLocked) Host().SetObjectFlags(object, kObjectLocked, 1);
  return 0;
}

}  // namespace lm::legacydoc
