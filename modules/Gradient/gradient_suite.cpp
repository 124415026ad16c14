// The gradient suite. Its users are other modules: data they hand over is
// checked for the current version and a stop count the module can make
// (2 to 256) before any stop is read.
#include "gradient_suite.h"

#include <algorithm>
#include <cstring>

#include "edit_session.h"
#include "gradient_geometry.h"
#include "gradient_mask.h"
#include "gradient_objects.h"
#include "gradient_state.h"
#include "gradient_steps.h"
#include "ink_data.h"
#include "palette_sync.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/suite_broker.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr int32_t kMostSuiteStops = 256;
constexpr uint32_t kSuiteBytes = SuiteBytes32(kGradientSuiteSlotCount);

// Ink data of the caller's whose size is what its header says.
std::optional<GradientInk> ReadCallerInk(const void* data) {
  if (data == nullptr) return std::nullopt;
  const GradientInkHeader header = ReadGradientHeader(data);
  if (header.version != kGradientInkVersion || header.stopCount < 1 || header.stopCount > kMostSuiteStops) {
    return std::nullopt;
  }
  return ReadGradientInk(data, GradientInkSize(uint64_t(header.stopCount)));
}

int32_t SelectGradientTool(ObjectRef object, const GradientRecord* record) {
  if (object == -1 || record == nullptr) return kResultRefused;
  const uint32_t code = KindToToolCode(record->kind);
  if (code == 0) return kResultRefused;
  SwitchToEditTool(code, object);
  return 0;
}

uint8_t EndGradientEditSession(uint8_t keepSelection) { return EndEditSession(keepSelection != 0) ? 1 : 0; }

void MapGradientToRectSlot(const FixedRect* target, const FillGeometry* placement, const FixedRect* reference,
                           FillGeometry* out) {
  if (target == nullptr || placement == nullptr || reference == nullptr || out == nullptr) return;
  if (const std::optional<FillGeometry> mapped = MapGradientToRect(*target, *placement, *reference)) *out = *mapped;
}

ObjectRef GetEditSessionObject() { return EditSessionObject(); }

InkRef TwoStop(const GradientStop* stops, int32_t count, uint32_t flags, FixedPoint start, FixedPoint end) {
  const Fixed geometry[4] = {start.v, start.h, end.v, end.h};
  return NewGradientInk(stops, count, kGradientDirectional, geometry, flags);
}

// Left edge to right edge; reversed, right to left.
InkRef MakeTwoStopGradient(const GradientStop* stops, int32_t count, uint8_t reverse, uint32_t flags) {
  FixedPoint start{0, 0}, end{0, 0x10000};
  if (reverse) std::swap(start.h, end.h);
  return TwoStop(stops, count, flags, start, end);
}

// Top edge to bottom edge; reversed, bottom to top.
InkRef MakeTwoStopGradient2(const GradientStop* stops, int32_t count, uint8_t reverse, uint32_t flags) {
  FixedPoint start{0, 0}, end{0x10000, 0};
  if (reverse) std::swap(start.v, end.v);
  return TwoStop(stops, count, flags, start, end);
}

// The current ink changed: the fill's, or the pen's when the optional
// target word (an int32_t) is nonzero.
int32_t CurrentInkChanged(const int32_t* targetWord) {
  const int32_t target = targetWord != nullptr ? *targetWord : 0;
  const bool pen = target != 0;
  if ((pen ? Host().LockCurrentPen() : Host().LockCurrentFill()) != 0) {
    const void* ink = pen ? Host().GetCurrentPenColor() : Host().GetCurrentFillColor();
    const uint32_t kind = pen ? Host().GetCurrentPenKind() : Host().GetCurrentFillKind();
    const uint32_t size = pen ? Host().GetCurrentPenDataSize() : Host().GetCurrentFillDataSize();
    char name[64]{};
    if (pen) {
      Host().GetCurrentPenName(name, sizeof name);
    } else {
      Host().GetCurrentFillName(name, sizeof name);
    }
    if (kind == kGradientToolCode && ink != nullptr) {
      if (const auto gradient = ReadGradientInk(ink, size)) {
        void* block = nullptr;
        if (NewBlockWith(WriteGradientInk(*gradient), &block) == 0) {
          if (State().currentGradient != nullptr) Host().FreeMemBlock(State().currentGradient);
          State().currentGradient = block;
          State().currentGradientName = name;
        }
      }
    }
  }
  State().currentStopIndex = 0;
  return 1;
}

const MessageTable kGradientNotices = MessageTable{}
                                          .On<TM_NOTIFY_CURRENT_INK_CHANGED, const int32_t>(&CurrentInkChanged)
                                          .On<TM_NOTIFY_SELECTION_CHANGED>([] {
                                            SyncPaletteWithSelection();
                                            return 1;
                                          });

int32_t NotifyHandler(ProcRecord*, int32_t, uint32_t code, void* data) { return kGradientNotices.Dispatch(code, data); }

int32_t RegisterGradientListener() {
  Listener* listener = Host().NewListenerWithHandler(&NotifyHandler, 0);
  if (listener == nullptr) return 0;
  const bool first = Host().ListenForMessage(TM_NOTIFY_SELECTION_CHANGED, listener) != 0;
  const bool second = first && Host().ListenForMessage(TM_NOTIFY_CURRENT_INK_CHANGED, listener) != 0;
  if (second) {
    State().notifyListener = listener;
    return 0;
  }
  if (first) Host().StopListeningForMessage(TM_NOTIFY_SELECTION_CHANGED, listener);
  Host().DisposeProcRecord(listener);
  return kResultOutOfMemory;
}

}  // namespace

uint32_t KindToToolCode(int32_t kind) {
  switch (kind) {
    case kGradientRadial: return FourCC("OBRd");
    case kGradientDirectional: return FourCC("OBDc");
    case kGradientRectangular: return FourCC("OBRc");
    case kGradientElliptical: return FourCC("OBEl");
    case kGradientSpiral: return FourCC("OBSp");
    default: return 0;
  }
}

int32_t InitFromSource(const void* data, GradientRecord* record) {
  if (data == nullptr || record == nullptr) return kResultRefused;
  const auto ink = ReadCallerInk(data);
  if (!ink) return kResultRefused;
  GradientRecord cleared{};
  cleared.hasColors = record->hasColors;
  cleared.startLevel = cleared.endLevel = kGradientLevelUnset;
  if (FillRecordFromInkData(cleared, *ink) != 0) return kResultRefused;
  *record = cleared;
  return 0;
}

int32_t RecordToInkData(GradientRecord* record, void** out, uint32_t* outSize) {
  if (record == nullptr || out == nullptr) return kResultRefused;
  GradientInk ink;
  if (RecordToInk(*record, ink) != 0) return kResultRefused;
  if (const int32_t error = NewBlockWith(WriteGradientInk(ink), out)) return error;
  if (outSize != nullptr) *outSize = Host().GetBlockSize(*out);
  return 0;
}

InkRef NewGradientInk(const GradientStop* stops, int32_t count, int32_t kind, const Fixed* geometry, uint32_t flags) {
  if (stops == nullptr || count < 2 || count > kMostSuiteStops) return 0;
  GradientInk ink;
  GradientInkHeader& h = ink.header;
  h.version = kGradientInkVersion;
  h.revision = kGradientInkRevision;
  h.stopCount = count;
  for (int32_t i = 0; i < count; ++i) {
    GradientStop stop{};
    stop.position = i == 0 ? 0 : i == count - 1 ? 100 : stops[i].position;
    stop.color = stops[i].color;
    CopyFixedText(stop.name, sizeof stop.name,
                  std::string(stops[i].name, strnlen(stops[i].name, sizeof stop.name)).c_str());
    ink.stops.push_back(stop);
  }
  h.kind = kind >= kGradientRadial && kind <= kGradientElliptical ? kind : kGradientNone;
  if (geometry != nullptr) {
    h.startPoint = {geometry[0], geometry[1]};
    h.endPoint = {geometry[2], geometry[3]};
  }
  h.flags = flags;
  const std::vector<uint8_t> bytes = WriteGradientInk(ink);
  return Host().AddInk(kGradientToolCode, bytes.data(), uint32_t(bytes.size()), nullptr);
}

uint8_t ClearEditorPoints(void* data) {
  if (data == nullptr) return 1;
  // A gradient ink's data is raw bytes of its stored layout.
  auto* bytes = static_cast<uint8_t*>(data);
  std::memset(bytes + kGradientEditorFieldsOffset, 0, kGradientEditorFieldsSize);
  StoreLE32(bytes + 12, LoadLE32(bytes + 12) & ~uint32_t(kGradientEditorPoints));
  return 1;
}

int32_t CheckRecord(void* data) {
  auto ink = ReadCallerInk(data);
  if (!ink) return kResultRefused;
  const int32_t status = StoreGradientColorTable(*ink);
  ByteWriter out;
  WriteGradientHeader(out, ink->header);
  std::memcpy(data, out.bytes().data(), kGradientHeaderSize);
  return status;
}

GradientSuite RealGradientSuite() {
  return GradientSuite{
      &InitFromSource,       &InitFromSource,         &RecordToInkData,     &GetObjectGradient,
      &SelectGradientTool,   &EndGradientEditSession, &ApplyRecordToObject, &MapGradientToRectSlot,
      &RenderGradientMask,   &KindToToolCode,         &CheckRecord,         &GetEditSessionObject,
      &MakeTwoStopGradient,  &MakeTwoStopGradient2,   &NewGradientInk,      &ClearEditorPoints,
      &CarryGradientToPiece,
  };
}

int32_t PublishGradientSuite() {
  const int32_t result = RegisterGradientListener();
  const GradientSuite table = RealGradientSuite();
  Host().PublishSuite(kGradientToolCode, kGradientSuiteName, kGradientSuiteVersion, 1, &table, kSuiteBytes, nullptr);
  return result;
}

int32_t WithdrawGradientSuite() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return 0;
  GradientSuite table{};
  FillWithPlaceholder(*broker, &table, kGradientSuiteSlotCount);
  Host().ReplaceSuiteFunctions(kGradientToolCode, kGradientSuiteName, kGradientSuiteVersion, 1, &table, kSuiteBytes);
  return 0;
}

int32_t RestoreGradientSuite() {
  const GradientSuite table = RealGradientSuite();
  Host().ReplaceSuiteFunctions(kGradientToolCode, kGradientSuiteName, kGradientSuiteVersion, 1, &table, kSuiteBytes);
  return 0;
}

}  // namespace lm::gradient
