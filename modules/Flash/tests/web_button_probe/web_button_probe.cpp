// A test-only owner of web button objects ('CWEB'): it keeps each object's
// record (three appearance counts and the current-state index) and fills the
// object's frame in the colour of its current state: red normal, green
// rollover, blue pressed.
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/fourcc.h"
#include "sdk/host_globals.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

namespace {

constexpr uint32_t kCode = lm::FourCC("CWEB");

lm::HostProcs& Host() { return *lm::ModuleHostProcs; }

int32_t Read(lm::ObjectReadRecord& record) {
  std::vector<uint8_t> bytes(record.size);
  if (Host().ReadPipeBytes(static_cast<lm::InputPipe*>(record.input), bytes.data(), record.size) != 0) return 0;
  return Host().SetObjectData(record.object, bytes.data(), record.size) == 0 ? 1 : 0;
}

int32_t Write(lm::ObjectWriteRecord& record) {
  const int32_t size = Host().GetObjectField(record.object, lm::kFieldDataSize);
  const void* data = Host().GetObjectRecord(record.object);
  if (size < 0 || Host().WritePipeBytes(static_cast<lm::OutputPipe*>(record.output), data, uint32_t(size)) != 0)
    record.status = -108;
  return 1;
}

int32_t Draw(const lm::ObjectDrawRecord& record) {
  const auto* words = static_cast<const int32_t*>(Host().GetObjectRecord(record.object));
  if (words == nullptr || Host().GetPluginObjectDataSize(record.object) < 16) return 0;
  lm::FixedRect frame{};
  if (Host().GetObjectFrame(record.object, &frame) != 0) return 0;
  lm::ColorRecord colour{0, {}, 65535, {0, 0, 0, 0}, lm::FourCC("rgb ")};
  const int32_t state = words[3];
  colour.components[state == 0 ? 0 : state == 2 ? 1 : 2] = 65535;
  lm::DrawPortProcs& port = *lm::ModuleHostGlobals->hostContext->drawPort;
  port.SetPortFill(lm::kInkSolid, &colour, "");
  port.DrawRect(lm::kPathFill, &frame);
  return 1;
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case lm::TM_OBJECT_READ: return Read(*static_cast<lm::ObjectReadRecord*>(data));
    case lm::TM_OBJECT_WRITE: return Write(*static_cast<lm::ObjectWriteRecord*>(data));
    case lm::TM_OBJECT_DRAW: return Draw(*static_cast<lm::ObjectDrawRecord*>(data));
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "webbuttonprobe",
    .toolList = lm::ModuleTool(kCode),
    .strings = {},
    .blobs = {},
});
