// A link style given to the selected characters of the text being edited
// while a script plays: the URL engine's SetTextLinkStyle with the
// document's inks for the highlight (the first ink) and the box (the
// second) and a stroke for the box's pen, as one undoable step of that
// suite. The inks' kinds are what the exporters read from the link record.
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "sdk/draw_port.h"
#include "sdk/suites/url_engine.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

// Entry `entry` (from 1; 0 none) of `list` as the suite takes it: the
// reference in a pointer's room.
template <class Entry>
bool EntryPointer(const std::vector<const Entry*>& list, int32_t entry, void** out) {
  *out = nullptr;
  if (entry == 0) return true;
  if (entry < 0 || size_t(entry) > list.size()) return false;
  *out = reinterpret_cast<void*>(intptr_t(list[size_t(entry) - 1]->ref));
  return true;
}

}  // namespace

std::string ApplyLinkStyle(Host& host, int32_t highlight, int32_t box, int32_t stroke) {
  Documents& documents = host.documents();
  const Document* document = documents.current();
  TextRecord** edited = &host.globals().hostContext->activeText;
  if (document == nullptr || *edited == nullptr) return "no text is being edited to take the link style";
  void* ink1 = nullptr;
  void* ink2 = nullptr;
  void* pen = nullptr;
  if (!EntryPointer(documents.InksOf(*document), highlight, &ink1))
    return "the document has no ink " + std::to_string(highlight);
  if (!EntryPointer(documents.InksOf(*document), box, &ink2)) return "the document has no ink " + std::to_string(box);
  if (!EntryPointer(documents.StrokesOf(*document), stroke, &pen))
    return "the document has no stroke " + std::to_string(stroke);
  void* table = nullptr;
  if (host.broker().Acquire(kUrlEngineSuiteName, 1, &table) != 0 || table == nullptr)
    return "no module offers link styles (the URL engine suite)";
  auto* suite = static_cast<PictUrlEngSuite*>(table);
  const int32_t status =
      suite->SetTextLinkStyle != nullptr ? suite->SetTextLinkStyle(edited, ink1, ink2, pen, nullptr) : -1;
  host.broker().Release(kUrlEngineSuiteName, 1);
  return status == 0 ? "" : "the link style was refused (" + std::to_string(status) + ")";
}

}  // namespace lm::host
