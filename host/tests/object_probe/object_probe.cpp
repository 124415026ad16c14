// A test-only module that owns plug-in objects and an attachment, and logs
// every owner message and attachment event the host sends it
// (object_probe_messages.h).
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "object_probe_messages.h"
#include "sdk/byte_order.h"
#include "sdk/host_globals.h"
#include "sdk/object_transformed.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace {

using namespace objectprobe;

lm::HostProcs& Host() { return *lm::ModuleHostProcs; }
lm::HostServices& Services() { return *lm::ModuleHostGlobals->hostServices; }

std::vector<Heard> gLog;
bool gFollow = false;
bool gTakeClicks = false;
bool gKeepDeleted = false;
lm::Listener* gListener = nullptr;
std::map<int32_t, lm::FixedRect> gMoveStarts;  // by attachment

void Log(uint32_t code, int32_t target, int32_t object = 0, int32_t value = 0, lm::FixedRect rect = {},
         int32_t count = 0) {
  gLog.push_back({code, target, object, value, rect, count});
}

void SwapWords(void* data, uint32_t size) {
  auto* words = static_cast<uint32_t*>(data);
  for (uint32_t i = 0; i < size / 4; ++i) words[i] = __builtin_bswap32(words[i]);
}

void Setup(SetUp& request) {
  lm::PageService& pages = *Services().page;
  request.layer = pages.NewLayer("Probe Layer");
  request.objects[0] = request.objects[1] = -1;
  request.attachment = -1;
  if (pages.AddLayerToPage(pages.GetCurrentPage(), request.layer, 0) != 0) return;
  pages.SetLayerProtected(request.layer, 1);
  for (int32_t i = 0; i < 2; ++i) {
    const uint32_t record[2] = {kRecordMark, uint32_t(i)};
    lm::ObjectRef object = -1;
    if (Services().object->NewPluginObject(&object, lm::kObjectPlugin, &request.frames[i], kCode, record,
                                           sizeof record) != 0) {
      return;
    }
    const lm::ObjectPosition top{request.layer, 0, 0};
    if (pages.InsertObjectAt(&top, object) != 0) return;
    request.objects[i] = object;
  }
  lm::MemBlock data = nullptr;
  if (Host().NewMemBlock(&data, sizeof request.objects) != 0) return;
  std::memcpy(data, request.objects, sizeof request.objects);
  request.attachment = Host().NewAttachment(2, request.objects, kCode, 0x06FFFFFF, data, 0);
  Host().FreeMemBlock(data);
}

// --- owner messages

bool InEllipse(lm::ObjectRef object, const lm::FixedPoint& p) {
  lm::FixedRect f{};
  if (Host().GetObjectFrame(object, &f) != 0) return false;
  const double a = (f.right - f.left) / 2.0, b = (f.bottom - f.top) / 2.0;
  if (a <= 0 || b <= 0) return false;
  const double x = (p.h - (f.left + a)) / a, y = (p.v - (f.top + b)) / b;
  return x * x + y * y <= 1.0;
}

int16_t HandleAt(const lm::ObjectPointRecord& record) {
  lm::FixedRect f{};
  if (Host().GetObjectFrame(record.object, &f) != 0) return -1;
  constexpr lm::Fixed kNear = 3 << 16;
  return std::abs(record.point.v - f.bottom) <= kNear && std::abs(record.point.h - f.right) <= kNear ? kHandle : -1;
}

int32_t FollowCorner(lm::MouseState*, const lm::FixedPoint* pointer, void* data) {
  *static_cast<lm::FixedPoint*>(data) = *pointer;
  return 1;
}

int32_t DragHandle(const lm::ObjectHandleDragRecord& record) {
  Log(lm::TM_OBJECT_DRAG_HANDLE, record.object, 0, record.handle);
  lm::FixedRect f{};
  if (record.handle != kHandle || Host().GetObjectFrame(record.object, &f) != 0) return 0;
  Services().object->BeginObjectEdit(record.object);
  lm::FixedPoint corner{f.bottom, f.right};
  lm::MouseState state{};
  Host().GetMouseState(&state);
  Host().TrackMouseDrag(&state, &FollowCorner, &corner);
  const lm::FixedRect frame{f.top, f.left, std::max(corner.v, f.top), std::max(corner.h, f.left)};
  const int32_t status = Host().SetObjectFrame(record.object, &frame);
  Services().object->EndObjectEdit(record.object, status);
  return 0;
}

void DrawHandles(const lm::ObjectHandlesRecord& record) {
  Log(lm::TM_OBJECT_DRAW_HANDLES, record.object, 0, record.shown);
  lm::FixedRect f{};
  if (Host().GetObjectFrame(record.object, &f) != 0) return;
  const lm::FixedPoint corner{f.bottom, f.right};
  Host().InvalidateHandleAt(&corner);
}

int32_t Write(lm::ObjectWriteRecord& record) {
  const int32_t size = Host().GetObjectField(record.object, lm::kFieldDataSize);
  const void* data = Host().GetObjectRecord(record.object);
  if (size < 0 || Host().WritePipeBytes(static_cast<lm::OutputPipe*>(record.output), data, uint32_t(size)) != 0) {
    record.status = -108;
  }
  return 1;
}

int32_t Read(lm::ObjectReadRecord& record) {
  std::vector<uint8_t> bytes(record.size);
  if (Host().ReadPipeBytes(static_cast<lm::InputPipe*>(record.input), bytes.data(), record.size) != 0) return 0;
  return Host().SetObjectData(record.object, bytes.data(), record.size) == 0 ? 1 : 0;
}

// The attachment's data holds references: mapped through the pairs.
void Remap(const lm::ObjectsDuplicatedRecord& record) {
  Log(lm::TM_OBJECTS_DUPLICATED, record.object, 0, record.map ? record.map->count : 0, {}, int32_t(record.word));
  if (record.word == 1 || record.map == nullptr || !Host().IsAttachmentRecord(record.object)) return;
  auto* refs = static_cast<int32_t*>(Host().GetPluginObjectData(record.object));
  const uint32_t size = Host().GetPluginObjectDataSize(record.object);
  for (uint32_t i = 0; refs != nullptr && i < size / 4; ++i) {
    for (int32_t p = 0; p < record.map->count; ++p) {
      if (record.map->pairs[p].source == refs[i]) {
        refs[i] = record.map->pairs[p].copy;
        break;
      }
    }
  }
}

bool IsSelected(lm::ObjectRef object) { return Services().selection->IsObjectSelected(object) != 0; }

// The other members follow a member's move (as a text follows its path).
void Follow(const lm::AttachmentEvent& event) {
  auto start = gMoveStarts.find(event.attachment);
  if (!gFollow || start == gMoveStarts.end() || event.rect == nullptr) return;
  const lm::Fixed dh = event.rect->left - start->second.left, dv = event.rect->top - start->second.top;
  int32_t count = 0;
  lm::MemBlock members = nullptr;
  if (Host().GetAttachmentMembers(event.attachment, &members, &count) != 0) return;
  const std::vector<lm::ObjectRef> list(static_cast<lm::ObjectRef*>(members),
                                        static_cast<lm::ObjectRef*>(members) + count);
  Host().FreeMemBlock(members);
  for (lm::ObjectRef member : list) {
    const bool moving = member == event.object || (event.object == lm::kSelectionObject && IsSelected(member));
    if (!moving) Host().OffsetObject(member, dh, dv);
  }
}

int32_t AttachmentEvent(uint32_t code, void* data) {
  if (code == lm::TM_ATTACHMENT_COPIED) {
    const auto& copied = *static_cast<const lm::AttachmentCopyEvent*>(data);
    Log(code, copied.attachment, copied.pairs ? copied.pairs[0].source : 0, copied.kind, {}, copied.count);
    return 0;
  }
  auto& event = *static_cast<lm::AttachmentEvent*>(data);
  const bool hasRect = code == lm::TM_ATTACHMENT_MOVE_BEGIN || code == lm::TM_ATTACHMENT_MOVE_STEP ||
                       code == lm::TM_ATTACHMENT_MOVE_END || code == lm::TM_ATTACHMENT_RESHAPE_BEGIN ||
                       code == lm::TM_ATTACHMENT_RESHAPE_STEP || code == lm::TM_ATTACHMENT_RESHAPE_END;
  const lm::FixedRect rect = hasRect && event.rect ? *event.rect : lm::FixedRect{};
  Log(code, event.attachment, event.object, hasRect ? 0 : event.value, rect, hasRect ? 0 : event.value2);
  if (code == lm::TM_ATTACHMENT_MOVE_BEGIN) gMoveStarts[event.attachment] = rect;
  if (code == lm::TM_ATTACHMENT_MOVE_END) Follow(event);
  if (code == lm::TM_ATTACHMENT_DELETED && gKeepDeleted) event.value = 0;
  return 0;
}

int32_t Notified(lm::ProcRecord*, int32_t, uint32_t code, void* data) {
  if (code == lm::TM_OBJECT_COMMAND) {
    auto& command = *static_cast<lm::ObjectCommandRecord*>(data);
    if (command.owner != kCode) return 0;
    Log(code, 0, 0, command.command);
    command.handled = 1;
    return 1;
  }
  if (code == lm::TM_OBJECT_EDITED) Log(code, *static_cast<lm::ObjectRef*>(data));
  return 0;
}

void Start() {
  gListener = Host().NewListenerWithHandler(&Notified, 0);
  if (gListener == nullptr) return;
  Host().ListenForMessage(lm::TM_OBJECT_COMMAND, gListener);
  Host().ListenForMessage(lm::TM_OBJECT_EDITED, gListener);
}

// A closed four-sided path over the frame, with the object's fill.
int32_t Expand(lm::ObjectExpandRecord& request) {
  Log(lm::TM_OBJECT_EXPAND, request.object);
  request.replacement = -1;
  const auto* record = static_cast<const uint32_t*>(Host().GetObjectRecord(request.object));
  if (record == nullptr || Host().GetPluginObjectDataSize(request.object) < 8 || record[1] % 2 == 1) return 1;
  lm::FixedRect f{};
  if (Host().GetObjectFrame(request.object, &f) != 0) return 1;
  const lm::FixedPoint corners[5] = {
      {f.top, f.left}, {f.top, f.right}, {f.bottom, f.right}, {f.bottom, f.left}, {f.top, f.left}};
  std::vector<lm::FixedPoint> points;
  for (int i = 0; i < 4; ++i) points.insert(points.end(), {corners[i], corners[i], corners[i + 1], corners[i + 1]});
  const lm::ObjectRef path = Host().NewObject();
  if (path == -1) return 1;
  if (Host().MakeObjectOfKind(lm::kObjectBezier, path) != 0 ||
      Host().SetObjectPoints(path, points.data(), int32_t(points.size())) != 0) {
    Host().DisposeObject(path);
    return 1;
  }
  Host().SetObjectFlags(path, lm::kObjectClosed, 1);
  Host().SetObjectFillInk(path, Host().GetObjectFillInk(request.object));
  request.replacement = path;
  return 1;
}

}  // namespace

// The outline: the closed triangle of the frame's top left, top right and
// bottom middle, as one point block; none for an empty frame.
int32_t Outline(lm::ObjectOutlineRecord& record) {
  lm::FixedRect f{};
  Log(lm::TM_OBJECT_GET_OUTLINE, record.object);
  if (Host().GetObjectFrame(record.object, &f) != 0 || f.right <= f.left || f.bottom <= f.top) return record.status;
  const lm::Fixed middle = f.left + (f.right - f.left) / 2;
  const lm::FixedPoint points[3] = {{f.top, f.left}, {f.top, f.right}, {f.bottom, middle}};
  record.outline = Host().NewPolygonFromPoints(points, 3, 1, 0);
  record.given = 1;
  record.status = record.outline != nullptr ? 0 : -1;
  return record.status;
}

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  const uint32_t code = params.messageCode;
  void* data = params.messageData;
  if (lm::IsAttachmentEvent(code)) return AttachmentEvent(code, data);
  switch (code) {
    case lm::TM_INIT: Start(); return 0;
    case lm::TM_QUIT:
      if (gListener != nullptr) Host().DisposeProcRecord(gListener);
      gListener = nullptr;
      return 0;
    case kSetUp: Setup(*static_cast<SetUp*>(data)); return 0;
    case kTakeLog:
      static_cast<std::vector<Heard>*>(data)->swap(gLog);
      gLog.clear();
      return 0;
    case kFollowMoves: gFollow = params.messageData2 != 0; return 0;
    case kTakeClicks: gTakeClicks = params.messageData2 != 0; return 0;
    case kKeepDeleted: gKeepDeleted = params.messageData2 != 0; return 0;
    case kEditOwn: return Host().OffsetObject(lm::ObjectRef(params.messageData2), 1 << 16, 0);
    case lm::TM_OBJECT_TRANSFORMED: Log(code, *static_cast<lm::ObjectRef*>(data)); return 0;
    case lm::TM_OBJECT_HIT_TEST: {
      auto& hit = *static_cast<lm::ObjectHitRecord*>(data);
      hit.answered = 1;
      hit.hit = InEllipse(hit.object, hit.point) ? 1 : 0;
      Log(code, hit.object, 0, hit.hit);
      return 0;
    }
    case lm::TM_OBJECT_HANDLE_AT: {
      const auto& asked = *static_cast<lm::ObjectPointRecord*>(data);
      const int16_t handle = HandleAt(asked);
      Log(code, asked.object, 0, handle);
      return handle;
    }
    case lm::TM_OBJECT_DRAG_HANDLE: return DragHandle(*static_cast<lm::ObjectHandleDragRecord*>(data));
    case lm::TM_OBJECT_DRAW_HANDLES: DrawHandles(*static_cast<lm::ObjectHandlesRecord*>(data)); return 0;
    case lm::TM_OBJECT_SET_CURSOR: Log(code, static_cast<lm::ObjectPointRecord*>(data)->object); return 1;
    case lm::TM_APPLY_TEXT_STYLE: {
      const auto& style = *static_cast<lm::ApplyTextStyleMessage*>(data);
      Log(code, style.object, 0, style.kind);
      return 0;
    }
    case lm::TM_OBJECT_CLICK_MARK: Log(code, int32_t(reinterpret_cast<intptr_t>(data))); return gTakeClicks ? 1 : 0;
    case lm::TM_OBJECT_MENU: {
      const auto& menu = *static_cast<lm::ObjectMenuRecord*>(data);
      Log(code, menu.object);
      lm::MenuHandle item = Host().NewMenuItem("Probe Command", int32_t(kCode), kMenuCommand);
      if (item != nullptr && Host().InsertItemIntoMenu(menu.menu, item, 0) == 0) Host().DisposeMenu(item);
      return 0;
    }
    case lm::TM_OBJECT_WRITE: return Write(*static_cast<lm::ObjectWriteRecord*>(data));
    case lm::TM_OBJECT_READ: return Read(*static_cast<lm::ObjectReadRecord*>(data));
    case lm::TM_SWAP_OBJECT_DATA: {
      const auto object = lm::ObjectRef(reinterpret_cast<intptr_t>(data));
      Log(code, object, 0, int32_t(params.messageData2));
      SwapWords(Host().GetObjectRecord(object), Host().GetPluginObjectDataSize(object));
      return 1;
    }
    case lm::TM_SWAP_TOOL_DATA:
      Log(code, 0, 0, int32_t(params.messageData2));
      SwapWords(data, uint32_t(params.messageData2));
      return 0;
    case lm::TM_OBJECTS_DUPLICATED: Remap(*static_cast<lm::ObjectsDuplicatedRecord*>(data)); return 0;
    case lm::TM_OBJECT_DATA_DUPLICATED: Log(code, *static_cast<lm::ObjectRef*>(data)); return 0;
    case lm::TM_OBJECT_COPIED: Log(code, static_cast<lm::ObjectCopiedRecord*>(data)->copy); return 0;
    case lm::TM_OBJECT_GET_OUTLINE: return Outline(*static_cast<lm::ObjectOutlineRecord*>(data));
    case lm::TM_OBJECT_EXPAND: return Expand(*static_cast<lm::ObjectExpandRecord*>(data));
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "objectprobe",
    .toolList = lm::ModuleTool(kCode),
    .strings = {},
    .blobs = {},
});
