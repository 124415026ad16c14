#include "gif_placing.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "flipbook_ids.h"
#include "frame_objects.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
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
// corner of the rectangle dragged out from it (shown as an outline in the
// XOR pen while it is dragged).
struct Drag {
  WindowPoint start{};
  FixedPoint press{}, last{};
  bool moved = false;
  bool shown = false;  // the outline of press..last is on the screen
};

FixedRect Dragged(const Drag& drag) {
  return {std::min(drag.press.v, drag.last.v), std::min(drag.press.h, drag.last.h), std::max(drag.press.v, drag.last.v),
          std::max(drag.press.h, drag.last.h)};
}

// Drawing the outline a second time takes it away.
void ToggleOutline(Drag& drag) {
  DrawPortProcs* port = ModuleHostGlobals->hostContext ? ModuleHostGlobals->hostContext->drawPort : nullptr;
  if (port == nullptr) return;
  const FixedRect rect = Dragged(drag);
  port->ResetPen();
  port->SetPenMode(kPenXor);
  port->DrawRect(kVerbFrame, &rect);
  drag.shown = !drag.shown;
}

int32_t FollowDrag(MouseState* state, const FixedPoint* pointer, void* data) {
  // The drag procedure's data is the drag this file passed in.
  auto& drag = *static_cast<Drag*>(data);
  const int32_t dv = state->point.v - drag.start.v, dh = state->point.h - drag.start.h;
  if (dv * dv + dh * dh > 6) drag.moved = true;
  if (drag.shown) ToggleOutline(drag);
  drag.last = *pointer;
  if (drag.moved) ToggleOutline(drag);
  return 1;
}

FixedPoint DraggedCorner(const ToolMouseEvent& event) {
  Drag drag;
  drag.start = event.window;
  drag.press = drag.last = event.point;
  MouseState state{};
  Host().TrackMouseDrag(&state, &FollowDrag, &drag);
  if (drag.shown) {
    ToggleOutline(drag);
    Host().EndDragFeedback();
  }
  if (!drag.moved) return drag.press;
  const FixedRect area = Dragged(drag);
  if (Services().document != nullptr) Services().document->InvalidateDocumentRect(&area);
  return {area.top, area.left};
}

// Makes the object at `corner` and links its frames; on failure the object
// (and the frames linked so far) is disposed of.
int32_t MakeGifObject(const FixedPoint& corner, const std::string& path, std::vector<uint8_t>& block, uint32_t frames,
                      ObjectRef* made) {
  const AnimatedGifData data(block);
  HostProcs& host = Host();
  const ObjectRef object = host.NewObject();
  if (object == -1) return kResultOutOfMemory;
  host.MakeObjectOfKind(kObjectPlugin, object);
  host.SetObjectField(object, int32_t(kAnimatedGifOwner), kFieldOwner);
  const FixedRect frame{corner.v, corner.h, corner.v + IntToFixed(int32_t(data.Height())),
                        corner.h + IntToFixed(int32_t(data.Width()))};
  int32_t status = 0;
  try {
    status = host.SetObjectData(object, block.data(), uint32_t(block.size())) != 0 ||
                     host.SetObjectFrame(object, &frame) != 0
                 ? kResultOutOfMemory
                 : 0;
    if (status == 0) status = LinkFrameObjects(object, path.c_str(), frames);
    if (status == 0) {
      host.RecalcObjectBounds(object, 0);
      status = Services().page->PlaceObjectAt(nullptr, object);
    }
    if (status == 0 && host.SaveUndoStateForObject(kUndoStateObjectMade, object) != 1) status = kResultRefused;
  } catch (const std::bad_alloc&) {
    status = kResultOutOfMemory;
  }
  if (status != 0) {
    host.DisposeObject(object);
    return status;
  }
  *made = object;
  return 0;
}

// Places the chosen GIF at `corner` as one undo step; on any failure nothing
// stays in the document.
int32_t PlaceGif(const FixedPoint& corner) {
  PageService* pages = Services().page;
  UndoService* undo = Services().undo;
  if (pages == nullptr || undo == nullptr || pages->GetLayerLocked(pages->GetCurrentLayer()) != 0) return 0;
  std::string path;
  if (int32_t e = ChooseGif(&path)) return e;
  if (path.empty()) return 0;
  std::vector<uint8_t> gif, block;
  uint32_t frames = 0;
  if (int32_t e = ReadChosenGif(path, &gif, &frames)) return e;
  if (int32_t e = BuildObjectData(gif, &block)) return e;
  if (AnimatedGifData(block).FrameCount() != frames) return kDamagedGif;
  if (int32_t e = undo->BeginUndoGroup()) return e;
  ObjectRef object = kNoObject;
  const int32_t status = MakeGifObject(corner, path, block, frames, &object);
  if (status == 0) {
    Host().SetObjectFlags(object, kObjectLeftAlone, 1);
    if (Services().selection != nullptr) Services().selection->SelectObject(object, nullptr, 0, 0);
    FixedRect placed{};
    if (Host().GetObjectFrame(object, &placed) == 0 && Services().document != nullptr)
      Services().document->InvalidateDocumentRect(&placed);
  }
  // A failure takes back whatever the step changed.
  undo->EndUndoGroup(status);
  return status;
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
