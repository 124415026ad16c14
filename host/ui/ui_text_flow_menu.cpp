// The Text menu's items of wraps and text flow, which the owner of the text
// chains and wraps carries out: Wrap Around lays the selected text around the
// other selected objects, one undo step; Flow When Idle has the flow of
// linked text wait for the host's idle time, so that a run of edits flows
// once, after it, instead of after each edit.
#include <cstring>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/text_tool_messages.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

constexpr int16_t kWrapAround = 1;
// How the owner of the flow takes a reflow that comes while another runs
// (deferred), or every reflow (always deferred).
constexpr int16_t kFlowDeferredWhileRunning = 1;
constexpr int16_t kFlowAlwaysDeferred = 2;

// The first selected text, then every other selected object.
std::vector<ObjectRef> TextFirst(Documents& documents) {
  const Document* document = documents.current();
  std::vector<ObjectRef> objects = document != nullptr ? document->selection : std::vector<ObjectRef>{};
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    const DrawingObject* object = documents.FindObject(*it);
    if (object == nullptr || object->kind() != kObjectText) continue;
    const ObjectRef text = *it;
    objects.erase(it);
    objects.insert(objects.begin(), text);
    return objects;
  }
  return {};
}

std::string WrapAround(Host& host) {
  constexpr const char* kItem = "the menu \"Text\" has no enabled item \"Wrap Around\": ";
  host.text().EndEdit();
  const int16_t owner = host.tools().Find(kTextFlowTool);
  if (owner < 0) return kItem + std::string("no module wraps text");
  const std::vector<ObjectRef> objects = TextFirst(host.documents());
  if (objects.size() < 2) return kItem + std::string("select a text and the objects it is to go around");
  const uint32_t size = uint32_t(objects.size() * sizeof(ObjectRef));
  MemBlock block = host.procs().AllocMemBlock(size, 66);
  if (block == nullptr) return "out of memory";
  std::memcpy(block, objects.data(), size);
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Wrap Around", "Redo Wrap Around");
  WrapObjectsRequest request{kWrapAround, 1, block};
  host.tools().Send<TM_WRAP_OBJECTS>(owner, request);
  undo.EndGroup(kResultOk);
  host.procs().FreeMemBlock(block);
  return "";
}

std::string FlowWhenIdle(Host& host) {
  const int16_t owner = host.tools().Find(kTextFlowTool);
  if (owner < 0) return "the menu \"Text\" has no enabled item \"Flow When Idle\": no module flows text";
  // The flow of what was typed so far belongs to it, whichever way it flows.
  host.text().EndEdit();
  const bool on = !host.ui().flowWhenIdle();
  host.ui().SetFlowWhenIdle(on);
  const int16_t mode = on ? kFlowAlwaysDeferred : kFlowDeferredWhileRunning;
  host.tools().Send(owner, TM_SET_FLOW_DEFERRAL, reinterpret_cast<void*>(intptr_t(mode)));
  return "";
}

}  // namespace

std::string ChooseTextFlowMenuItem(Host& host, const std::string& label, bool* own) {
  *own = true;
  if (NamesMenuItem("Wrap Around", label)) return WrapAround(host);
  if (NamesMenuItem("Flow When Idle", label)) return FlowWhenIdle(host);
  *own = false;
  return "";
}

}  // namespace lm::host
