#include "dxf_export_entities.h"

#include "dxf_colors.h"
#include "dxf_export.h"
#include "dxf_export_blocks.h"
#include "dxf_export_groups.h"
#include "dxf_export_shapes.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_export_text.h"
#include "dxf_geometry.h"
#include "dxf_services.h"
#include "dxf_state.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/paint_suites.h"
#include "shell/held_suite.h"

namespace lm::cadbridge {
namespace {

constexpr char kNotCaptured[] = "The drawing could not be captured for DXF export.";

// 0 (draw it in one piece, as the hooks take it) while the state is plain:
// the plain mode, a solid or no pen of one width in both directions, no
// pattern and nothing handed back to the host.
int32_t QueryPlainDrawing(int32_t, int32_t) {
  const DrawState& s = *ModuleHostGlobals->hostContext->drawState;
  const bool plain = s.mode == 1 && (s.penInkKind == kInkSolid || s.penInkOn == 0) && s.penWidth == s.penHeight &&
                     s.pattern == 0 && s.passThrough == 0;
  return plain ? 0 : 1;
}

int32_t AnswerNoPortQuery(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

// Nonzero when the object carries the attributes a tool gives it; such an
// object (and a group's members) is drawn by the host, never as a CIRCLE.
bool HasAttributes(ObjectRef object) {
  const ObjectAttributeService* attributes = Services().objectAttribute;
  return attributes != nullptr && attributes->HasAttributeLevel(object) != 0;
}

bool SolidFillColor(ObjectRef object, RGBColor16* rgb) {
  const InkRef ink = Host().GetObjectFillInk(object);
  if (Host().GetInkType(ink) != kInkSolid) return false;
  const auto* color = static_cast<const ColorRecord*>(Host().GetInkData(ink));
  if (color == nullptr) return false;
  Host().GetColorRGB(color, rgb);
  return true;
}

int16_t WriteLayerObjects(LayerRef layer) {
  int16_t s = kStatusOk;
  const int32_t count = Pages().GetObjectCount(layer);
  for (int32_t j = 1; j <= count && s == kStatusOk; ++j) s = WriteObjectEntities(Pages().GetObjectByIndex(layer, j));
  return s;
}

int32_t LayerIndexOf(LayerRef layer) {
  const PageRef page = Pages().GetCurrentPage();
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i)
    if (Pages().GetLayerByIndex(page, i) == layer) return i;
  return 1;
}

}  // namespace

bool InstallPortHooks() {
  DxfExportState& e = ExportState();
  if (e.livePort != nullptr) return true;
  DrawPortProcs* port = Host().BeginPortHooks();
  if (port == nullptr) return false;
  e.savedPort = std::make_unique<DrawPortProcs>(*port);
  e.livePort = port;
  port->DrawLine = &HookDrawLine;
  port->DrawPolygonPaths = &HookDrawPolygonPaths;
  port->DrawBezierPaths = &HookDrawBezierPaths;
  port->DrawTextRun = &HookDrawTextRun;
  port->QueryDrawing = &QueryPlainDrawing;
  port->PortQuery = &AnswerNoPortQuery;
  return true;
}

void RemovePortHooks() {
  DxfExportState& e = ExportState();
  if (e.livePort == nullptr) return;
  Host().RestoreDrawProcs();
  e.livePort = nullptr;
  e.savedPort.reset();
}

int16_t HasSolidFill(ObjectRef object) {
  RGBColor16 rgb{};
  if (!SolidFillColor(object, &rgb)) return 0;
  return rgb.red == 65535 && rgb.green == 65535 && rgb.blue == 65535 ? 0 : 1;
}

int16_t WriteCircle(ObjectRef oval) {
  FixedRect frame{};
  Host().GetObjectFrame(oval, &frame);
  const Fixed r = (frame.bottom - frame.top) / 2;
  int16_t s = WriteTextGroup(0, "CIRCLE");
  if (s == kStatusOk) s = WriteTextGroup(8, ExportState().layerName);
  if (s == kStatusOk) s = WriteDocPointGroups({frame.top + r, frame.left + r}, 0);
  if (s == kStatusOk) s = WriteFixedGroup(40, FixedToUnits(r));
  return s;
}

// A disc as DXF draws one: a closed polyline of two half-circle arcs
// (bulge 1) along the horizontal diameter, a quarter of it in from either
// side, as wide as the radius, so that its band covers the whole disc.
int16_t WriteFilledCircle(ObjectRef oval) {
  FixedRect frame{};
  Host().GetObjectFrame(oval, &frame);
  const Fixed d = frame.right - frame.left;
  const Fixed middle = frame.top + (frame.bottom - frame.top) / 2;
  RGBColor16 rgb{};
  SolidFillColor(oval, &rgb);
  int16_t s = WriteTextGroup(0, "POLYLINE");
  if (s == kStatusOk) s = WriteTextGroup(8, ExportState().layerName);
  if (s == kStatusOk) s = WriteShortGroup(66, 1);
  if (s == kStatusOk) s = WriteShortGroup(62, ColorToDxfColor(rgb));
  if (s == kStatusOk) s = WriteShortGroup(70, 1);
  if (s == kStatusOk) s = WriteFixedGroup(40, FixedToUnits(d / 2));
  if (s == kStatusOk) s = WriteFixedGroup(41, FixedToUnits(d / 2));
  if (s == kStatusOk) s = WriteVertex({middle, frame.left + d / 4}, IntToFixed(1), 0);
  if (s == kStatusOk) s = WriteVertex({middle, frame.right - d / 4}, IntToFixed(1), 0);
  return s == kStatusOk ? WriteTextGroup(0, "SEQEND") : s;
}

int16_t WriteObjectEntities(ObjectRef object) {
  DxfExportState& e = ExportState();
  e.objectClosed = false;
  const int32_t kind = Host().GetObjectKind(object);
  const bool filled = kind != kObjectText && kind != kObjectComposite && HasSolidFill(object) != 0;
  int16_t s = kStatusOk;
  bool done = false;
  if (kind == kObjectOval) {
    // An ellipse or a circle drawn as a polyline is a closed one.
    e.objectClosed = true;
    if (!HasAttributes(object)) {
      FixedRect frame{};
      Host().GetObjectFrame(object, &frame);
      if (frame.right - frame.left == frame.bottom - frame.top) {
        if (filled) {
          s = WriteFilledCircle(object);
          done = true;
        } else if (State().options.circlesAsCircles == 1) {
          s = WriteCircle(object);
          done = true;
        }
      }
    }
  } else if (kind == kObjectRoundRect || kind == kObjectRect) {
    e.objectClosed = true;
  } else if (kind != kObjectArc) {
    // A polygon or path is written closed when the shape is; the only
    // outline a text draws is its frame's border, a closed one.
    e.objectClosed = kind == kObjectText || ((kind == kObjectPolygon || kind == kObjectBezier) &&
                                             (Host().GetObjectFlags(object) & kObjectClosed));
    HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
    if (!paint) {
      s = kStatusRefusedObject;
    } else {
      int32_t isPaint = 0;
      paint->IsPaintObject(object, &isPaint);
      if (isPaint != 0) {
        State().paintObjectsSkipped = 1;
        done = true;
      }
    }
  }
  if (!done && s == kStatusOk) {
    if (kind == kObjectGroup) {
      s = WriteGroupInsert(object);
    } else {
      Host().DrawObjectInPort(3, object);
      if (Stream().lastError != kStatusOk) s = Stream().lastError;
    }
  }
  e.objectClosed = false;
  return KeepExportError(s);
}

int16_t WriteEntitiesSection() {
  ViewProcs* view = ModuleHostGlobals->hostContext->viewProcs;
  if (view != nullptr) view->BeginViewDrawing();
  int16_t s = InstallPortHooks() ? WriteSectionStart(4) : FailExport(kStatusNotCaptured, kNotCaptured);
  if (s == kStatusOk) {
    const FileRecord& record = *State().currentExportRecord;
    if (record.kind == kFileExportSelection) {
      const LayerRef layer = Pages().GetCurrentLayer();
      SelectExportLayer(layer, LayerIndexOf(layer));
      s = WriteObjectEntities(kSelectionObject);
    } else {
      const int32_t count = ExportLayerCount(record);
      for (int32_t i = 1; i <= count && s == kStatusOk; ++i) {
        const LayerRef layer = ExportLayerAt(record, i);
        if (!LayerTakesPart(layer)) continue;
        SelectExportLayer(layer, i);
        s = WriteLayerObjects(layer);
      }
    }
  }
  RemovePortHooks();
  if (s == kStatusOk) s = WriteSectionEnd();
  if (view != nullptr) view->EndViewDrawing();
  return KeepExportError(s);
}

}  // namespace lm::cadbridge
