#include "effectkit/host_routines.h"

#include "platform/gdi.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::effectkit {

uint8_t TestClickInSquare(int32_t time, platform::POINT point) {
  platform::RECT square{};
  platform::SetRect(&square, point.x - 2, point.y - 2, point.x + 2, point.y + 2);
  const platform::POINT copy = point;
  return Host().TestClickRect(uint32_t(time), &copy, &square) != 0 ? 1 : 0;
}

void RedrawObject(ObjectRef object) {
  DocumentService& documents = *Services().document;
  const int32_t previous = documents.SetRedrawEnabled(1);
  // The host hides the selection feedback between these brackets.
  Host().BeginObjectChanges();
  ViewProcs& view = *ModuleHostGlobals->hostContext->viewProcs;
  view.BeginViewDrawing();
  Host().DrawObjectInPort(3, object);
  view.EndViewDrawing();
  Host().EndObjectChanges();
  documents.SetRedrawEnabled(previous);
}

void* FindPrefData(uint32_t code, int32_t id) {
  const PrefBlock block = Host().FindPrefBlock(code, id, kAnyPrefBlockSize);
  return block != 0 ? Host().GetPrefBlockData(block) : nullptr;
}

bool SavePrefBlock(uint32_t code, int32_t id, const void* data, int32_t size) {
  PrefBlock block = Host().FindPrefBlock(code, id, size);
  if (block == 0) block = Host().NewPrefBlock(code, id);
  if (block == 0) return false;
  if (Host().SetPrefBlockSize(block, size) == 0) {
    Host().DeletePrefBlock(block);
    return false;
  }
  if (size > 0) Host().MoveBytes(data, Host().GetPrefBlockData(block), uint32_t(size));
  return true;
}

}  // namespace lm::effectkit
