#include "area_dimension.h"

#include <cmath>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_snap.h"
#include "dim_tools.h"
#include "dimension_families.h"
#include "sdk/document_settings.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "value_text.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr int32_t kStrAreaLabel = 1995, kStrPerimeterLabel = 1996, kStrNotAvailable = 1997, kStrSquare = 1998;
constexpr int16_t kDecimalTextScale = 10000;
constexpr double kLabelWidth = 128, kLabelHeight = 64;

// The document's ruler: units per step over points per step, and the unit
// text read by its length byte within its field.
struct DocumentUnit {
  double unitsPerPoint = 0;
  std::string text;
};

// A document whose file set no ruler measures in the unit the linear tools
// show, with its name.
DocumentUnit HostDocumentUnit() {
  DocumentUnit unit;
  Fixed unitLength = kFixedOne;
  int16_t factor = 1;
  if (Host().GetDocumentUnitScale(&unitLength, &factor) != 0 || unitLength <= 0 || factor <= 0) return unit;
  unit.unitsPerPoint = factor / FixedToDouble(unitLength);
  uint8_t name[32] = {};
  Host().GetDocumentUnitName(name);
  unit.text.assign(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], sizeof name - 1));
  return unit;
}

DocumentUnit CurrentDocumentUnit() {
  DocumentSettings settings{};
  DocumentUnit unit;
  if (Services().document->GetDocumentSettings(&settings) != 0) return unit;
  const double points = FixedToDouble(settings.rulerUnitLength);
  if (points == 0 && settings.rulerSubdivisions == 0) return HostDocumentUnit();
  if (points > 0 && settings.rulerSubdivisions > 0) unit.unitsPerPoint = settings.rulerSubdivisions / points;
  const size_t length = std::min<size_t>(settings.unitText[0], sizeof settings.unitText - 1);
  unit.text.assign(reinterpret_cast<const char*>(settings.unitText + 1), length);
  return unit;
}

// The host's decimal form of the value, with a blank on each side.
std::string SpacedDecimalText(double value) {
  uint8_t text[256] = {};
  Host().FixedToDecimalText(DoubleToFixed(value), text, kDecimalTextScale);
  return " " + std::string(reinterpret_cast<const char*>(text + 1), text[0]) + " ";
}

void AddBlankUnlessThere(std::string& text) {
  if (text.empty() || text.back() != ' ') text += ' ';
}

// Asked with the document's redrawing off, as measuring may lay the object out.
double MeasuredValue(ObjectRef measured, MeasureKind kind) {
  DocumentService& documents = *Services().document;
  const int32_t redraw = documents.SetRedrawEnabled(0);
  const double value =
      kind == kMeasureArea ? Host().GetObjectArea(measured) : FixedToDouble(Host().GetObjectPerimeter(measured));
  documents.SetRedrawEnabled(redraw);
  return value;
}

}  // namespace

std::string BuildMeasureText(const DimToolData& data, ObjectRef measured, MeasureKind kind) {
  std::string text = ModuleString(kind == kMeasureArea ? kStrAreaLabel : kStrPerimeterLabel);
  const double measure = MeasuredValue(measured, kind);
  const DocumentUnit unit = CurrentDocumentUnit();
  if (!std::isfinite(measure) || !(measure > 0) || unit.unitsPerPoint <= 0)
    return text + ModuleString(kStrNotAvailable);
  const double scale = kind == kMeasureArea ? unit.unitsPerPoint * unit.unitsPerPoint : unit.unitsPerPoint;
  const double value = measure * scale;
  const int32_t multiplier = PrecisionMultiplier(int16_t(data.formats[kFamilyObjectInfo].precision));
  text += multiplier != 0 ? FormatDecimal(value, multiplier) : SpacedDecimalText(value);
  if (kind == kMeasureArea) return text + ModuleString(kStrSquare) + unit.text;
  AddBlankUnlessThere(text);
  text += unit.text;
  AddBlankUnlessThere(text);
  return text;
}

ObjectRef MakeMeasureLabel(const DimToolData& data, int16_t tool, const FixedPoint& at, ObjectRef measured) {
  const HostProcs& host = Host();
  host.DeselectAllObjects();
  host.SelectOnly(measured);
  if (tool != kDimArea && tool != kDimPerimeter) {
    host.MessageBeep(-1);
    return 0;
  }
  const std::string text = BuildMeasureText(data, measured, tool == kDimArea ? kMeasureArea : kMeasurePerimeter);
  host.DeselectAllObjects();
  const ObjectRef label = host.NewObject();
  if (label == -1) return 0;
  const FixedRect frame{at.v, at.h, at.v + DoubleToFixed(kLabelHeight), at.h + DoubleToFixed(kLabelWidth)};
  if (host.MakeObjectOfKind(kObjectText, label) != 0 || host.SetObjectFrame(label, &frame) != 0) {
    host.DisposeObject(label);
    return 0;
  }
  HostGlobals& globals = *ModuleHostGlobals;
  globals.inTextUpdate = 1;
  TextRecord** record = &globals.hostContext->activeText;
  const bool editing = host.SetEditObject(label) == 0 && *record != nullptr;
  if (editing) {
    host.PrepareTextRecord(*record);
    host.InsertText(text.data(), int32_t(text.size()), record);
    host.UpdateTextObject();
    host.EndTextEdit();
  }
  globals.inTextUpdate = 0;
  if (!editing) {
    host.DisposeObject(label);
    return 0;
  }
  return label;
}

int32_t AreaDimensionClick(DimToolData* data, Fixed v, Fixed h, int16_t tool) {
  DimToolState* state = GetDimToolState();
  DimClickState* click = GetDimClickState();
  if (data == nullptr || state == nullptr || click == nullptr) return kClickFailed;
  FixedPoint point{v, h};
  WindowPoint window{};
  Host().DocToWindowPoint(&point, &window);
  SnapResult snap;
  const ObjectRef measured = FindSnapObject(point, window, tool, snap);
  if (measured == 0) {
    Host().MessageBeep(-1);
    return kClickNoDimension;
  }
  click->promptEnabled = 0;
  const ObjectRef label = MakeMeasureLabel(*data, tool, point, measured);
  click->promptEnabled = 1;
  if (label == 0) return kClickNoDimension;
  // The host put the text on the layer while it was typed into; off it
  // again, the finishing step places it as one undoable step.
  PageService& pages = *Services().page;
  ObjectPosition where{};
  if (pages.GetObjectPosition(label, &where) == 0 && where.layer != 0) pages.RemoveObjectAt(&where);
  // The label, not the plug-in object made for the press, is what the tool made.
  Host().DisposeObject(state->penSource);
  state->penSource = label;
  return 0;
}

}  // namespace lm::calipers
