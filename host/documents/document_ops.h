// Helpers shared by the document operations' source files.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/tools.h"
#include "host/undo.h"

namespace lm::host {

inline Documents& Docs() { return CurrentHost().documents(); }

// Lines, the boxed shapes and paths: the kinds whose whole geometry is
// their frame, points, corner radii, arc angles and transformation.
inline bool IsShape(const DrawingObject& object) {
  switch (object.kind()) {
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier: return true;
    default: return false;
  }
}

// The bounds of the object and its members worked out again, members
// first, so that a group's bounds take its members' new ones
// (document_procs.cpp).
void RecalcTree(ObjectRef ref);

// A new ink of the data as the object's fill (kInkTargetFill) or pen; type 0
// takes the fill or pen away. 0 when done (document_inks.cpp).
int32_t SetObjectInkByData(ObjectRef object, int32_t target, uint32_t type, const void* data, uint32_t size,
                           const char* name);

// False when `data` is one of the host's memory blocks and shorter than
// `size`: a module's length never reaches past the block it hands over.
inline bool ModuleBlockHolds(const void* data, uint64_t size) {
  if (data == nullptr) return size == 0;
  const BlockHeader* header = CurrentHost().memory().blocks().Find(data, MemKind::Block);
  return header == nullptr || size <= header->size;
}

// A module's text, read up to its terminator or `max - 1` bytes.
inline std::string BoundedText(const char* text, int32_t max) {
  if (text == nullptr) return {};
  const size_t length = strnlen(text, size_t(max - 1));
  return std::string(text, length);
}

// Copies into a caller's buffer of `size` bytes, always terminated.
inline void CopyBounded(const std::string& text, char* out, int32_t size) {
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Applies `change` to each object `object` stands for (1: the selection) as
// one undoable step, then recomputes their bounds. Objects not yet placed are
// a module's work in progress and make no step. Answers the first error,
// or -1 when there is no such object or one the caller may not change.
template <typename Change>
int32_t ChangeObjects(ObjectRef object, Change&& change, bool recalc = true) {
  Documents& documents = Docs();
  const std::vector<ObjectRef> targets = documents.Targets(object);
  if (targets.empty()) return kResultRefused;
  // Objects on a layer another tool protected are that tool's.
  for (ObjectRef ref : targets) {
    if (!documents.MayEdit(*documents.FindObject(ref))) return kResultRefused;
  }
  const bool anyPlaced = std::any_of(targets.begin(), targets.end(),
                                     [&documents](ObjectRef ref) { return documents.FindObject(ref)->placed(); });
  ObjectChange step(CurrentHost(), anyPlaced ? targets : std::vector<ObjectRef>{});
  int32_t status = kResultOk;
  for (ObjectRef ref : targets) {
    DrawingObject* found = documents.FindObject(ref);
    if (found == nullptr) continue;
    const int32_t result = change(*found);
    if (result != kResultOk && status == kResultOk) status = result;
    if (recalc) {
      if (DrawingObject* still = documents.FindObject(ref)) documents.RecalcBounds(*still);
    }
  }
  if (status == kResultOk && anyPlaced) step.Commit();
  return status;
}

// Moves what `object` stands for by (h, v) as one undoable step, without
// the attachment events (the operation that calls it sends them).
int32_t TranslateObjects(ObjectRef object, Fixed h, Fixed v);

// A drawing scale as a document keeps it: none for a record outside the
// caller's memory, a name without its terminator or a side not above 0.
std::optional<DrawingScale> KeptDrawingScale(const DrawingScale* scale);

}  // namespace lm::host
