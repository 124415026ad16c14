#include "curvetextkit/curve_text_routines.h"

#include <algorithm>
#include <cstring>

#include "platform/cursors.h"
#include "sdk/matrix.h"
#include "shell/module_globals.h"

namespace lm::curvetextkit {

void RestoreToolCursor(ToolEventHook hook) {
  Host().RemoveToolEventHook(hook);
  const InstanceHandle host = ModuleHostGlobals != nullptr ? ModuleHostGlobals->appInstance : nullptr;
  platform::SetCursor(platform::LoadCursorA(host, reinterpret_cast<platform::LPCSTR>(intptr_t(1))));
}

void InverseTransformedBounds(Rect16* rect, const double (&matrix)[9]) {
  FixedRect document{};
  Host().ViewRectToDocRect(rect, &document);
  Matrix m{};
  std::copy(std::begin(matrix), std::end(matrix), m.m);
  FixedPoint corners[4] = {{document.top, document.left},
                           {document.top, document.right},
                           {document.bottom, document.left},
                           {document.bottom, document.right}};
  FixedRect bounds{};
  for (int i = 0; i < 4; ++i) {
    Host().UntransformFixedPoint(&corners[i], &m);
    if (i == 0) {
      bounds = {corners[0].v, corners[0].h, corners[0].v, corners[0].h};
      continue;
    }
    bounds.top = std::min(bounds.top, corners[i].v);
    bounds.left = std::min(bounds.left, corners[i].h);
    bounds.bottom = std::max(bounds.bottom, corners[i].v);
    bounds.right = std::max(bounds.right, corners[i].h);
  }
  Host().FixedRectToShortRect(&bounds, rect);
}

int16_t IsObjectInList(ProcRecord* task, ObjectRef object) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  const auto* data = static_cast<const std::byte*>(Host().GetProcRecordData(task));
  if (data == nullptr || size < sizeof(ObjectRef)) return 0;
  for (uint32_t at = 0; at + sizeof(ObjectRef) <= size; at += sizeof(ObjectRef)) {
    ObjectRef entry;
    std::memcpy(&entry, data + at, sizeof entry);
    if (entry == object) return 1;
  }
  return 0;
}

}  // namespace lm::curvetextkit
