#include "outline_restore.h"

#include <cstdio>
#include <vector>

#include "outline.h"
#include "outline_state.h"
#include "palette_state.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

// The smallest entry of a list: its kind, then a node with an empty list.
constexpr uint32_t kSmallestEntryBytes = 4 + 12 + 12;
constexpr uint32_t kLevels = 5;

struct StoredNode {
  uint32_t state = kNodeClosed;
  std::vector<StoredNode> children;
};

class StreamReader {
 public:
  StreamReader(InputPipe* pipe, uint32_t size) : pipe_(pipe), left_(size) {}
  bool Next(uint32_t* value) {
    if (left_ < 4 || Host().ReadPipeLong(pipe_, value) != 0) return false;
    left_ -= 4;
    return true;
  }
  bool List(uint32_t depth, std::vector<StoredNode>* out) {
    uint32_t tag = 0, kind = 0, count = 0;
    if (!Next(&tag) || !Next(&kind) || !Next(&count) || tag != kNodeListTag || kind != kNodeListKind) return false;
    if (count > left_ / kSmallestEntryBytes || (count > 0 && depth >= kLevels)) return false;
    out->resize(count);
    for (StoredNode& node : *out) {
      uint32_t entryKind = 0, nodeTag = 0, nodeKind = 0;
      if (!Next(&entryKind) || !Next(&nodeTag) || !Next(&nodeKind) || !Next(&node.state)) return false;
      const bool step = entryKind == kStepNodeKind && nodeTag == kStepNodeTag;
      const bool plain = entryKind == kNodeKind && nodeTag == kNodeTag;
      if ((!step && !plain) || nodeKind != entryKind || node.state < kNodeOpen || node.state > kNodeEmpty) return false;
      if (!List(depth + 1, &node.children)) return false;
    }
    return true;
  }
  uint32_t left() const { return left_; }

 private:
  InputPipe* pipe_;
  uint32_t left_;
};

ItemPath Child(const ItemPath& path, uint32_t level, uint32_t index) {
  ItemPath child = path;
  uint32_t* indexes[] = {&child.set, &child.sequence, &child.step, &child.item, &child.line};
  *indexes[level] = index;
  return child;
}

// Open nodes are opened again; a node the model no longer has is passed over.
void Apply(DialogWindow* dialog, OutlineNodeList& outline, const ItemPath& path, uint32_t level,
           const StoredNode& stored) {
  OutlineNode* node = nullptr;
  FindNode(outline, path, &node);
  if (node == nullptr) return;
  if (stored.state == kNodeOpen && node->GetState() != kNodeEmpty) {
    if (SetExpandState(dialog, path, kNodeOpen) != 0) return;
  }
  for (uint32_t i = 0; i < stored.children.size() && level + 1 < kLevels; ++i)
    Apply(dialog, outline, Child(path, level + 1, i + 1), level + 1, stored.children[i]);
}

}  // namespace

int32_t RestoreOutlineState(DialogWindow* dialog) {
  PaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->outline == nullptr || Suite() == nullptr) return kNotFound;
  const PrefBlock block = Host().FindPrefBlock(kOwner, kOutlineBlockId, kAnyPrefBlockSize);
  if (block == 0) return 0;
  const int32_t size = Host().GetPrefBlockSize(block);
  InputPipe* pipe = nullptr;
  const void* data = Host().LockPrefBlock(block);
  std::vector<StoredNode> sets;
  bool sound = size > 0 && data != nullptr && Host().NewInputPipe(&pipe, data, uint32_t(size)) == 0;
  if (sound) {
    StreamReader reader(pipe, uint32_t(size));
    sound = reader.List(0, &sets) && reader.left() == 0;
    Host().DisposeInputPipe(pipe);
  }
  Host().UnlockPrefBlock(block);
  if (!sound) {
    std::fprintf(stderr, "Sequences Palette: the saved outline is damaged; every set is shown closed\n");
    return kNotFound;
  }
  // Sets loaded or deleted since: the states are another list's.
  if (sets.size() != state->outline->Count()) return 0;
  for (uint32_t i = 0; i < sets.size(); ++i) Apply(dialog, *state->outline, ItemPath{i + 1, 0, 0, 0, 0}, 0, sets[i]);
  return 0;
}

}  // namespace lm::sequencer
