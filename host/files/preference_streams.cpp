// The preference streams of the tools that own preference blocks: asked for
// when a tool quits, handed back once every tool has started, and kept in the
// preferences file between runs (keyed_blocks_settings.cpp).
#include <set>
#include <utility>

#include "host/files.h"
#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host/tools.h"

namespace lm::host {
namespace {

// A key's stream kept as a block of the stream store, replacing any before.
void Keep(BlockStore& streams, uint32_t code, int32_t id, std::vector<uint8_t> bytes) {
  const int32_t handle = streams.Create(code, id);
  if (handle != 0) streams.Get(handle)->bytes = std::move(bytes);
}

}  // namespace

void KeyedBlocks::ReadPreferenceStreams() {
  Tools& tools = host_.tools();
  for (const auto& [key, stream] : prefStreams_.blocks()) {
    const int16_t toolId = tools.Find(key.first);
    const LoadedTool* tool = toolId >= 0 ? tools.Get(toolId) : nullptr;
    if (tool == nullptr || tool->state != ToolState::Running) continue;
    // A stream its owner cannot read is the owner's to report: it starts
    // again from what it makes at start-up.
    host_.files().ReadStream(toolId, StreamFamily::Prefs, key.second, stream.bytes);
  }
}

void KeyedBlocks::AskPreferenceStreams(int16_t toolId) {
  const LoadedTool* tool = host_.tools().Get(toolId);
  if (tool == nullptr || tool->state != ToolState::Running) return;
  const uint32_t code = tool->record.code;
  std::set<int32_t> ids;
  for (const auto& [key, block] : prefs_.blocks()) {
    if (key.first == code) ids.insert(key.second);
  }
  for (const auto& [key, stream] : prefStreams_.blocks()) {
    if (key.first == code) ids.insert(key.second);
  }
  for (const int32_t id : ids) {
    StreamResult written = host_.files().WriteStream(toolId, StreamFamily::Prefs, id);
    if (written.ok) {
      Keep(prefStreams_, code, id, std::move(written.bytes));
    } else if (const int32_t kept = prefStreams_.Find(code, id); kept != 0) {
      prefStreams_.Delete(kept);
    }
  }
}

}  // namespace lm::host
