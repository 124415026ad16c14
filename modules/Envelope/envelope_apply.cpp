#include "envelope_apply.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "arrowhead_warning.h"
#include "envelope_alerts.h"
#include "envelope_data.h"
#include "envelope_edit.h"
#include "envelope_ids.h"
#include "envelope_mapping.h"
#include "envelope_mesh.h"
#include "envelope_mode_steps.h"
#include "envelope_palette.h"
#include "envelope_record_io.h"
#include "envelope_templates.h"
#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/services/effect_record_suite.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "template_store.h"

namespace lm::envelope {
namespace {

constexpr int32_t kStrImageInGroup = 21011;
constexpr int32_t kStrCannotEnvelope = 21012;
constexpr int32_t kStrNeedsPaths = 21013;
constexpr int32_t kStrDirectSelect = 21014;
constexpr int32_t kStrNoTemplates = 21015;
constexpr int32_t kStrNoTemplateSelected = 21016;
constexpr int32_t kStrNotCreated = 21017;
constexpr int32_t kStrNoSelection = 21018;
constexpr int32_t kStrClippingPath = 21032;
constexpr int32_t kStrExtruded = 21033;
constexpr int32_t kHostStrLocked = 10040;
constexpr uint32_t kFlagDrawsItself = 0x2000;

using EffectSuite = HeldSuite<EffectRecordSuite>;
EffectSuite Effects() { return EffectSuite(kEffectRecordSuiteName, kEffectRecordSuiteVersion); }

Listener* gPathListener = nullptr;
// The kind of the object being enveloped: text subdivides less.
int32_t gEnvelopedKind = 0;

enum class Finding { kNone, kImage, kLocked, kUnsupported, kNeedsPaths, kDirectSelect, kClipping, kExtruded };

Finding Inspect(ObjectRef object, const PaintObjectSuite* paint) {
  int32_t isPaint = 0;
  if (paint != nullptr) paint->IsPaintObject(object, &isPaint);
  if (isPaint != 0) return Finding::kImage;
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header != nullptr && (header->flags & kObjectLocked) != 0) return Finding::kLocked;
  const uint32_t owner = uint32_t(Host().GetObjectField(object, kFieldOwner));
  if ((header != nullptr && (header->flags & kFlagDrawsItself) != 0) || owner == FourCC("OLE2") ||
      owner == FourCC("Edit") || owner == FourCC("QD3D"))
    return Finding::kUnsupported;
  if (owner == FourCC("LmTe") || owner == FourCC("MACO")) return Finding::kNeedsPaths;
  // A member chosen inside its group cannot be taken out of it to be enveloped.
  if (Host().IsDirectSelectActive() != 0) return Finding::kDirectSelect;
  if (header != nullptr && (header->flags & kObjectClipGroup) != 0) return Finding::kClipping;
  if (owner == FourCC("Extr")) return Finding::kExtruded;
  return Finding::kNone;
}

Finding InspectTree(ObjectRef object, const PaintObjectSuite* paint) {
  if (Host().GetObjectKind(object) != kObjectGroup) return Inspect(object, paint);
  const int32_t members = Host().CountMemberObjects(object);
  for (int32_t i = 0; i < members; ++i) {
    if (const Finding found = InspectTree(Host().GetMemberObject(object, i), paint); found != Finding::kNone)
      return found;
  }
  return Finding::kNone;
}

// A new path block's points, subdivided and with curved straight segments.
int32_t SubdivideBuiltPath(EffectPathBuiltRecord& record) {
  MemBlock block = record.path;
  if (block == nullptr || Host().GetBlockSize(block) < sizeof(PointBlockHeader)) return 0;
  const auto* header = static_cast<const PointBlockHeader*>(block);
  const uint64_t count = uint64_t(std::max(header->count, 0));
  if (sizeof(PointBlockHeader) + 8 * count > Host().GetBlockSize(block)) return 0;
  const auto* first = reinterpret_cast<const FixedPoint*>(header + 1);
  std::vector<FixedPoint> points(first, first + count);
  const int32_t passes = SubdivisionPasses(int32_t(count), gEnvelopedKind == kObjectText);
  for (int32_t i = 0; i < passes; ++i) SubdivideSegments(points);
  StraightSegmentsToCurves(points.data(), int32_t(points.size()));
  if (Host().ResizeMemBlock(&block, uint32_t(sizeof(PointBlockHeader) + 8 * points.size())) != 0) return 1;
  auto* grown = static_cast<PointBlockHeader*>(block);
  grown->count = int32_t(points.size());
  std::memcpy(grown + 1, points.data(), 8 * points.size());
  record.path = block;
  return 1;
}

const MessageTable kPathListenerEvents = MessageTable{}.On<TM_EFFECT_PATH_BUILT>(&SubdivideBuiltPath);

int32_t PathBuilt(ProcRecord*, int32_t, uint32_t code, void* data) { return kPathListenerEvents.Dispatch(code, data); }

void StartPathListener() {
  gPathListener = Host().NewListenerWithHandler(Guarded<&PathBuilt>, 0);
  if (gPathListener != nullptr && Host().ListenForMessage(TM_EFFECT_PATH_BUILT, gPathListener) == 0) {
    Host().DisposeProcRecord(gPathListener);
    gPathListener = nullptr;
  }
}

void StopPathListener() {
  if (gPathListener == nullptr) return;
  Host().StopListeningForMessage(TM_EFFECT_PATH_BUILT, gPathListener);
  Host().DisposeProcRecord(gPathListener);
  gPathListener = nullptr;
}

}  // namespace

bool IsEnvelopedObject(ObjectRef object) {
  EffectSuite effects = Effects();
  return effects && effects->IsEffectObject(object) != 0 && effects->GetObjectEffectOwner(object) == kEnvelopeOwner;
}

FixedRect EnvelopeObjectRect(ObjectRef object) {
  FixedRect rect{};
  TransformService* transform = Services().transform;
  if (transform != nullptr && transform->HasObjectTransform(object) != 0)
    Host().GetObjectFrame(object, &rect);
  else
    Host().GetObjectBounds(object, &rect);
  return rect;
}

std::optional<FixedRect> EnvelopeDrawnBounds(ObjectRef object) {
  EffectSuite effects = Effects();
  FixedRect drawn{};
  if (!effects || effects->GetEffectObjectBounds(object, &drawn) != 0) return std::nullopt;
  if (drawn.right <= drawn.left || drawn.bottom <= drawn.top) return std::nullopt;
  return drawn;
}

ObjectRef MakeEnvelope(ObjectRef object, const EnvelopeRequest& request) {
  EffectSuite effects = Effects();
  if (!effects || request.style < 1 || request.style > 7) return -1;
  // The new path is subdivided by the listener before the host stores it.
  if (effects->IsEffectObject(object) == 0) {
    WarnAboutArrowheads(object);
    StartPathListener();
    object = effects->MakeEffectObject(object);
    StopPathListener();
  }
  if (object == -1) return -1;
  const FixedRect frame = EnvelopeObjectRect(object);
  const std::vector<FixedPoint> base = BuildBoundaryMesh(request.style, frame, request.rows, request.columns);
  if (base.empty()) return -1;
  std::vector<FixedPoint> shape = request.shape.empty() ? base : request.shape;
  if (shape.size() != base.size()) return -1;
  FixedRect laidOut = frame;
  if (!request.shape.empty()) {
    laidOut = PointsBounds(shape);
    MapPointsBetweenRects(shape.data(), int32_t(shape.size()), laidOut, frame);
  }
  const std::vector<uint8_t> record =
      BuildEnvelopeData(request.style, base, shape, request.rows, request.columns, laidOut);
  if (effects->AttachEffectData(object, kEnvelopeOwner, record.data(), uint32_t(record.size())) == 0 &&
      IsEnvelopedObject(object)) {
    const FixedRect bounds = EnvelopeObjectRect(object);
    auto* stored = static_cast<uint8_t*>(effects->GetEffectRecordData(effects->GetObjectEffect(object)));
    if (stored != nullptr) {
      std::memcpy(stored + offsetof(EnvelopeDataHeader, objectRect), &bounds, sizeof bounds);
    }
  }
  return object;
}

int32_t CheckEnvelopeTarget(ObjectRef object, const EnvelopeSettings& settings, bool showAlerts) {
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  Finding found = paint ? InspectTree(object, paint.get()) : Finding::kNone;
  int32_t refusal = 0;
  switch (found) {
    case Finding::kImage: refusal = kStrImageInGroup; break;
    case Finding::kLocked:
      if (showAlerts) {
        ToolString text, ok;
        text.FromResource(kHostStrLocked);
        ok.FromResource(kHostStrOk);
        Host().ShowAlert(text, ok, "", "");
      }
      return 0;
    case Finding::kUnsupported: refusal = kStrCannotEnvelope; break;
    case Finding::kNeedsPaths: refusal = kStrNeedsPaths; break;
    case Finding::kDirectSelect: refusal = kStrDirectSelect; break;
    case Finding::kClipping: refusal = kStrClippingPath; break;
    case Finding::kExtruded: refusal = kStrExtruded; break;
    case Finding::kNone: break;
  }
  if (refusal == 0 && settings.style == kEnvelopeTemplate) {
    const int16_t count = TemplateCount();
    if (count <= 0)
      refusal = kStrNoTemplates;
    else if (settings.templateNumber <= 0 || settings.templateNumber > count)
      refusal = kStrNoTemplateSelected;
  }
  if (refusal == 0) return 1;
  if (showAlerts) Alert(ModuleString(refusal));
  return 0;
}

void ApplyEnvelope(EnvelopeSettings& settings) {
  if (Host().CountSelectedObjects() != 1) return Alert(ModuleString(kStrNoSelection));
  const ObjectRef object = Host().GetMemberObject(1, 0);
  if (CheckEnvelopeTarget(object, settings, true) == 0) return;
  UndoService& undo = *Services().undo;
  // The conversion and the record make one step; a failure takes both back.
  if (undo.BeginUndoGroup() != 0) return;
  Host().BeginObjectChanges();
  settings.rows = std::clamp(settings.rows, 1, kLargestGrid);
  settings.columns = std::clamp(settings.columns, 1, kLargestGrid);
  UpdateEnvelopePalette(settings);
  Host().RecalcObjectBounds(object, 1);
  gEnvelopedKind = Host().GetObjectKind(object);
  EnvelopeRequest request{settings.style, settings.rows, settings.columns, {}, {}};
  if (settings.style == kEnvelopeDistort) request.rows = request.columns = 1;
  if (settings.style >= kEnvelopeStraightLine) request.rows = request.columns = 2;
  const bool fromTemplate = settings.style == kEnvelopeTemplate;
  if (fromTemplate) Host().InvalidateObject(object, 1);
  const ObjectRef result =
      fromTemplate ? RetrieveTemplate(settings.templateNumber, object) : MakeEnvelope(object, request);
  gEnvelopedKind = 0;
  if (result == -1) {
    Host().EndObjectChanges();
    undo.EndUndoGroup(-1);
    return Alert(ModuleString(kStrNotCreated));
  }
  // The host's frame of an object carries its path: setting it to the bounds
  // as drawn would move the path under the envelope and bend it twice.
  if (fromTemplate) Host().InvalidateObject(result, 1);
  Host().RecalcObjectBounds(result, 1);
  Host().AddToSelection(result);
  // The step's own record comes last in the group: Undo leaves the edit mode
  // before the envelope is taken back, Redo enters it once it is back.
  if (const std::optional<EnvelopeRecordCopy> made = ReadEnvelopeRecord(result))
    RecordEnvelopeStep(result, *made, !fromTemplate);
  Host().EndObjectChanges();
  undo.SetUndoText(ModuleString(kStrUndoEnvelope).c_str(), ModuleString(kStrRedoEnvelope).c_str());
  undo.EndUndoGroup(0);
  // Every style but Template goes on into the edit mode.
  if (!fromTemplate) EnterEnvelopeEdit(result);
}

EnvelopeSettings SettingsFromStep(const void* data) {
  int32_t values[4] = {};
  // A recorded step is raw bytes of its stored layout, read field by field.
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (int i = 0; i < 4; ++i) values[i] = int32_t(LoadLE32(bytes + 4 * i));
  return {values[0], values[3], values[1], values[2]};
}

void MapEffectPath(EffectMapPathRecord& record) {
  if (record.effect == 0 || record.points == nullptr || record.segmentCount <= 0) return;
  EffectSuite effects = Effects();
  if (!effects || effects->GetEffectOwner(record.effect) != kEnvelopeOwner) return;
  effects->BeginEffectMapping(record.effect);
  const auto view =
      ReadEnvelopeData(effects->GetEffectRecordData(record.effect), effects->GetEffectRecordSize(record.effect));
  if (view) {
    const EnvelopeDataHeader& h = view->header;
    const int32_t count = 4 * record.segmentCount;
    if (h.style != kEnvelopeDistort && h.style != kEnvelopeStraightLine) {
      StraightSegmentsToCurves(record.points, count);
    }
    const EnvelopeMapRequest map{record.points, count,  view->shape, h.shapeCount,    view->base,
                                 h.baseCount,   h.rows, h.columns,   int16_t(h.style)};
    MapPointsThroughEnvelope(&map);
    record.mapped = 1;
  }
  effects->EndEffectMapping(record.effect);
}

void SwapEffectBlock(EffectSwapRecord& record) { record.turned = SwapEnvelopeData(record.data, record.size) ? 1 : 0; }

}  // namespace lm::envelope
