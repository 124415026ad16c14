#include "gif_object.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flipbook_ids.h"
#include "frame_composer.h"
#include "frame_objects.h"
#include "gif_playing.h"
#include "object_drawing.h"
#include "sdk/animated_gif_data.h"
#include "sdk/host_procs.h"
#include "sdk/object_dispose_notice.h"
#include "sdk/object_handle_drag.h"
#include "sdk/procs/documents_types.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// Stored blocks larger than this are refused before anything is allocated.
constexpr uint32_t kLargestBlock = 256u << 20;

// Locks an object's data for one task.
class LockedData {
 public:
  explicit LockedData(ObjectRef object) : object_(object), data_(Host().LockObject(object)) {}
  ~LockedData() {
    if (data_ != nullptr) Host().UnlockObject(object_);
  }
  LockedData(const LockedData&) = delete;
  LockedData& operator=(const LockedData&) = delete;
  std::span<uint8_t> block() const {
    return data_ ? std::span<uint8_t>(static_cast<uint8_t*>(data_), Host().GetPluginObjectDataSize(object_))
                 : std::span<uint8_t>();
  }

 private:
  ObjectRef object_;
  void* data_;
};

int32_t Draw(const ObjectDrawRecord& record) {
  LockedData locked(record.object);
  DrawObjectFrame(record.object, locked.block());
  return 1;
}

// The document keeps the block's size beside its bytes, so the stream
// holds the bytes alone (a block of another order is swapped as it stands).
int32_t WriteData(ObjectWriteRecord& record) {
  LockedData locked(record.object);
  const std::span<uint8_t> block = locked.block();
  if (!block.empty() &&
      Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), block.data(), uint32_t(block.size())) != 0)
    record.status = int16_t(kResultOutOfMemory);
  return 1;
}

// The stored size is refused above 256 MiB before anything is allocated; the
// stream then has to hold that many bytes.
int32_t ReadData(ObjectReadRecord& record) {
  if (record.size > kLargestBlock) {
    record.status = int16_t(kResultRefused);
    return 1;
  }
  std::vector<uint8_t> block(record.size);
  if (record.size > 0 && Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), block.data(), record.size) != 0) {
    record.status = int16_t(kResultRefused);
    return 1;
  }
  if (Host().SetObjectData(record.object, block.data(), record.size) != 0) record.status = kResultOutOfMemory;
  return 1;
}

int32_t NameKind(ObjectKindNameRecord& record) {
  const std::string name = ToolString().FromResource(kStringObjectName).Text();
  std::memset(record.name, 0, sizeof record.name);
  std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
  record.given = 1;
  return 1;
}

// The host sends both swaps for data of the other byte order.
int32_t SwapObject(ObjectRef object) {
  LockedData locked(object);
  AnimatedGifData(locked.block()).Swap(ByteOrder::Big);
  return 1;
}

// The host asks for the frame, then the content: the picture is the
// content, drawn once.
const MessageTable kObjectMessages =
    MessageTable{}
        .On<TM_OBJECT_DRAW>([](const ObjectDrawRecord&) { return 1; })
        .On<TM_OBJECT_DRAW_CONTENT>(&Draw)
        .On<TM_OBJECT_WRITE>(&WriteData)
        .On<TM_OBJECT_READ>(&ReadData)
        .On<TM_OBJECT_KIND_NAME>(&NameKind)
        .On<TM_OBJECT_SWAP_BLOCK>([](const ObjectSwapBlockRecord& block) {
          AnimatedGifData(std::span<uint8_t>(static_cast<uint8_t*>(block.block), block.block ? block.size : 0))
              .Swap(ByteOrder::Big);
          return 1;
        })
        .On<TM_SWAP_OBJECT_DATA>(&SwapObject)
        .On<TM_OBJECT_DISPOSING>([](const ObjectRef& object) {
          ForgetContinuedFrames(object);
          DisposeFrameObjects(object);
          return 1;
        })
        .On<TM_OBJECT_COPIED>([](ObjectCopiedRecord& record) {
          record.result = CopyFrameObjects(record.source, record.copy);
          return 1;
        })
        .On<TM_OBJECT_DRAW_FROM_STREAM>([](const ObjectStreamDrawRecord& record) {
          DrawPlaceholder(record.area);
          return 1;
        })
        .On<TM_EDIT_OBJECT>([](const EditObjectRecord& record) {
          PlayGifObject(record.object);
          return 1;
        });

}  // namespace

int32_t GifObjectMessage(uint32_t code, void* data, uintptr_t data2) {
  return kObjectMessages.Dispatch(code, data, data2);
}

}  // namespace lm::flipbook
