#include "muted_changes.h"

#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

void NoChanges() {}
int32_t NoSelection(ObjectRef, const void*, int32_t, int32_t) { return 0; }

}  // namespace

MutedObjectChanges::MutedObjectChanges()
    : begin_(Host().BeginObjectChanges), end_(Host().EndObjectChanges), select_(Services().selection->SelectObject) {
  Host().BeginObjectChanges = &NoChanges;
  Host().EndObjectChanges = &NoChanges;
  Services().selection->SelectObject = &NoSelection;
}

MutedObjectChanges::~MutedObjectChanges() {
  Host().BeginObjectChanges = begin_;
  Host().EndObjectChanges = end_;
  Services().selection->SelectObject = select_;
}

}  // namespace lm::pathglyph
