#include "gif_placing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flipbook_ids.h"
#include "frame_objects.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

constexpr int32_t kToolCursor = 9;

// The GIF file the user picks; empty when cancelled.
int32_t ChooseGif(std::string* chosenPath) {
  FileSystemService* files = Services().fileSystem;
  if (files == nullptr) return kResultRefused;
  FileDialogRequest request{};
  request.defaultExtension = ".gif";
  request.filterText = "*.gif";
  request.fileTypes[0] = FourCC("GIFf");
  request.prompt = "Animated GIF";
  FileSpec chosen = 0;
  if (files->OpenFileDialog(&request, &chosen) != 0 || chosen == 0) return 0;
  char path[4096] = {};
  const int32_t named = files->GetFileSpecName(chosen, path, int32_t(sizeof path));
  files->DisposeFileSpec(chosen);
  if (named != 0) return kResultRefused;
  *chosenPath = path;
  return 0;
}

// The file's bytes when the raster module's GIF reader takes it too, with
// as many frames as the stored entries will have.
int32_t ReadChosenGif(const std::string& path, std::vector<uint8_t>* gif, uint32_t* frames) {
  HeldSuite<GifImageSuite> gifs(kGifImageSuiteName, kGifImageSuiteVersion);
  if (!gifs) return kResultRefused;
  if (gifs->IsGifFile(path.c_str()) == 0) return kNotAGif;
  if (int32_t e = gifs->ReadGif(path.c_str(), frames)) return e;
  return ReadGifFile(path.c_str(), gif);
}

// Where the placed GIF's top-left corner goes: the press point, or when the
// pointer moved more than 2 pixels while the button was held, the top-left
// corner of the rectangle dragged out from it.
struct Drag {
  WindowPoint start{};
  FixedPoint press{}, last{};
  bool moved = false;
};

int32_t FollowDrag(MouseState* state, const FixedPoint* pointer, void* data) {
  auto& drag = *static_cast<Drag*>(data);
  const int32_t dv = state->point.v - drag.start.v, dh = state->point.h - drag.start.h;
  if (dv * dv + dh * dh > 6) drag.moved = true;
  drag.last = *pointer;
  return 1;
}

FixedPoint DraggedCorner(const ToolMouseEvent& event) {
  Drag drag;
  drag.start = event.window;
  drag.press = drag.last = event.point;
  MouseState state{};
  Host().TrackMouseDrag(&state, &FollowDrag, &drag);
  if (!drag.moved) return drag.press;
  return {std::min(drag.press.v, drag.last.v), std::min(drag.press.h, drag.last.h)};
}

// Makes the object at `corner`; on any failure nothing stays in the document.
int32_t PlaceGif(const FixedPoint& corner) {
  PageService* pages = Services().page;
  if (pages == nullptr || pages->GetLayerLocked(pages->GetCurrentLayer()) != 0) return 0;
  std::string path;
  if (int32_t e = ChooseGif(&path)) return e;
  if (path.empty()) return 0;
  std::vector<uint8_t> gif, block;
  uint32_t frames = 0;
  if (int32_t e = ReadChosenGif(path, &gif, &frames)) return e;
  if (int32_t e = BuildObjectData(gif, &block)) return e;
  const AnimatedGifData data(block);
  if (data.FrameCount() != frames) return kDamagedGif;
  HostProcs& host = Host();
  const ObjectRef object = host.NewObject();
  if (object == -1) return kResultOutOfMemory;
  host.MakeObjectOfKind(kObjectPlugin, object);
  host.SetObjectField(object, int32_t(kAnimatedGifOwner), kFieldOwner);
  const FixedRect frame{corner.v, corner.h, corner.v + IntToFixed(int32_t(data.Height())),
                        corner.h + IntToFixed(int32_t(data.Width()))};
  if (host.SetObjectData(object, block.data(), uint32_t(block.size())) != 0 ||
      host.SetObjectFrame(object, &frame) != 0) {
    host.DisposeObject(object);
    return kResultOutOfMemory;
  }
  if (int32_t e = LinkFrameObjects(object, path.c_str(), frames)) {
    host.DisposeObject(object);
    return e;
  }
  host.RecalcObjectBounds(object, 0);
  pages->PlaceObjectAt(nullptr, object);
  host.SetObjectFlags(object, kObjectLeftAlone, 1);
  if (Services().selection != nullptr) Services().selection->SelectObject(object, nullptr, 0, 0);
  return 0;
}

int32_t ToolName(ToolNameRecord& record) {
  const char* name = ToolString().FromResource(kStringObjectName).Text();
  if (record.buffer != nullptr && int32_t(std::strlen(name)) < record.size) {
    std::memcpy(record.buffer, name, std::strlen(name) + 1);
    record.given = 1;
  }
  return 1;
}

constexpr uint32_t kToolEventA = 0x03000003, kToolEventB = 0x03000006;

const MessageTable kToolEvents =
    MessageTable{}
        .On<kToolEventA, void>([] { return 1; })
        .On<kToolEventB, void>([] { return 1; })
        .On<TM_TOOL_SET_CURSOR>([] {
          Host().SetStandardCursor(kToolCursor);
          return 1;
        })
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](const ToolMouseEvent& event) {
          if (const int32_t e = PlaceGif(DraggedCorner(event)))
            Host().ShowErrorAlert(int16_t(e), ToolString().FromResource(kStringObjectName), "");
          return 1;
        })
        .On<TM_TOOL_SHOW_TIP>([] {
          Host().SetStatusText(ToolString().FromResource(kStringObjectName).Text(), 3, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>(&ToolName);

int32_t GifToolEvent(PaletteTool*, uint32_t code, void* data) { return kToolEvents.Dispatch(code, data); }

}  // namespace

bool RegisterGifTool(int16_t toolId) {
  return Host().RegisterPaletteTool(0, 0, kToolIcon, kObjectPlugin, toolId, kAnimatedGifOwner, kToolGroup, 0,
                                    Guarded<&GifToolEvent>) != nullptr;
}

}  // namespace lm::flipbook
