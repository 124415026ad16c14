// The caret and the selection of a dialog's entry fields: moved by the
// user's arrow, Home and End keys (Shift held extends the selection), read
// and replaced by modules, as a field on the screen keeps them.
#include <algorithm>
#include <string>

#include "host/host.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "sdk/host_procs.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

int32_t Clamped(const DialogItem& item, int32_t at) {
  const int32_t length = int32_t(item.text.size());
  return at < 0 || at > length ? length : at;
}

DialogItem* EntryField(DialogWindow* window, int32_t item) {
  DialogWindow* live = CurrentUi().Live(window);
  DialogItem* field = live != nullptr ? live->Item(item) : nullptr;
  return field != nullptr && field->kind == DialogItemKind::kEdit ? field : nullptr;
}

int32_t GetEditItemSelection(DialogWindow* window, int32_t item, int32_t* start, int32_t* end) {
  const DialogItem* field = EntryField(window, item);
  if (field == nullptr) return -1;
  const auto [from, to] = EditSelection(*field);
  if (start != nullptr) *start = from;
  if (end != nullptr) *end = to;
  return 0;
}

int32_t ReplaceEditItemSelection(DialogWindow* window, int32_t item, const char* text) {
  DialogItem* field = EntryField(window, item);
  if (field == nullptr) return -1;
  const auto [from, to] = EditSelection(*field);
  const std::string inserted = text != nullptr ? text : "";
  field->text.replace(size_t(from), size_t(to - from), inserted);
  field->caret = field->selectionAnchor = from + int32_t(inserted.size());
  PushItem(*CurrentUi().Live(window), *field);
  return 0;
}

}  // namespace

std::pair<int32_t, int32_t> EditSelection(const DialogItem& item) {
  const int32_t anchor = Clamped(item, item.selectionAnchor), caret = Clamped(item, item.caret);
  return {std::min(anchor, caret), std::max(anchor, caret)};
}

bool MoveEditCaret(DialogItem& item, uint16_t key, uint32_t modifiers) {
  if (item.kind != DialogItemKind::kEdit) return false;
  const int32_t length = int32_t(item.text.size());
  const auto [from, to] = EditSelection(item);
  const bool extend = (modifiers & kModifierShift) != 0;
  const int32_t caret = Clamped(item, item.caret);
  int32_t moved = caret;
  switch (key) {
    // Without Shift a selection collapses to its edge on the key's side.
    case kKeyLeft: moved = extend || from == to ? std::max(0, caret - 1) : from; break;
    case kKeyRight: moved = extend || from == to ? std::min(length, caret + 1) : to; break;
    case kKeyHome: moved = 0; break;
    case kKeyEnd: moved = length; break;
    default: return false;
  }
  if (!extend)
    item.selectionAnchor = moved;
  else
    item.selectionAnchor = Clamped(item, item.selectionAnchor);
  item.caret = moved;
  return true;
}

void InstallEditSelectionProcs(HostProcs& procs) {
  procs.GetEditItemSelection = &GetEditItemSelection;
  procs.ReplaceEditItemSelection = &ReplaceEditItemSelection;
}

}  // namespace lm::host
