#include "outline.h"

#include <new>

#include "sequencer_ids.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

int32_t Put(OutputPipe* pipe, uint32_t value, int32_t status) {
  if (status != 0) return status;
  return Host().WritePipeLong(pipe, &value);
}

// Where a walk of a path ends: the list at its last level, the index there
// and the entry (null when there is none). `reached` is false when an upper
// level has no node.
struct Place {
  OutlineNodeList* list = nullptr;
  uint32_t index = 0;
  OutlineNode* node = nullptr;
  bool reached = false;
};

Place Walk(OutlineNodeList& root, const IndexPath& path) {
  Place place;
  OutlineNodeList* list = &root;
  for (uint32_t position = 0;; ++position) {
    const uint32_t k = path.At(position);
    OutlineNode* entry = k >= 1 ? list->Node(k - 1) : nullptr;
    if (position >= path.Depth()) return Place{list, k, entry, true};
    if (entry == nullptr) return place;
    list = entry->Children();
  }
}

// Builds the path's IndexPath and hands the walk's end to `act`.
template <typename Act>
int32_t AtPath(OutlineNodeList& root, const ItemPath& path, Act act) {
  IndexPath indexes;
  if (const int32_t status = indexes.AppendItemPath(path); status != 0) return status;
  return act(Walk(root, indexes), indexes);
}

// Depth first, parents before children; true when the target was reached.
bool CountRowsTo(OutlineNodeList& list, IndexPath& working, const IndexPath& target, bool onlyOpen, uint32_t& row) {
  for (uint32_t i = 0; i < list.Count(); ++i) {
    working.Append(i + 1);
    ++row;
    if (working.Equals(target)) return true;
    OutlineNode* entry = list.Node(i);
    if (entry != nullptr && (!onlyOpen || entry->GetState() == kNodeOpen) &&
        CountRowsTo(*entry->Children(), working, target, onlyOpen, row)) {
      return true;
    }
    working.RemoveLast();
  }
  return false;
}

}  // namespace

// --- IndexPath

int32_t IndexPath::AppendItemPath(const ItemPath& path) {
  const uint32_t levels[] = {path.set, path.sequence, path.step, path.item, path.line};
  for (uint32_t index : levels) {
    if (index == 0) break;
    if (const int32_t status = Append(index); status != 0) return status;
  }
  return 0;
}

int32_t IndexPath::Append(uint32_t index) {
  try {
    indexes_.push_back(index);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

int32_t IndexPath::RemoveLast() {
  if (!indexes_.empty()) indexes_.pop_back();
  return 0;
}

void IndexPath::ToItemPath(ItemPath* out) const {
  if (out == nullptr) return;
  *out = ItemPath{};
  uint32_t* levels[] = {&out->set, &out->sequence, &out->step, &out->item, &out->line};
  for (uint32_t i = 0; i < Count() && i < 5; ++i) *levels[i] = indexes_[i];
}

bool IndexPath::Equals(const IndexPath& other) const {
  if (Depth() != other.Depth()) return false;
  for (uint32_t i = 0; i <= Depth(); ++i) {
    if (At(i) != other.At(i)) return false;
  }
  return true;
}

// --- OutlineNode

OutlineNode::OutlineNode() : OutlineNode(kNodeKind, kNodeTag) {}

OutlineNode::OutlineNode(uint32_t kind, uint32_t tag) : DataObject(kind, tag), children_(new OutlineNodeList) {}

OutlineNode::OutlineNode(const OutlineNode& source) : DataObject() {
  const bool node = source.kind_ == kNodeKind && source.tag_ == kNodeTag;
  const bool stepNode = source.kind_ == kStepNodeKind && source.tag_ == kStepNodeTag;
  if ((!node && !stepNode) || source.children_ == nullptr) return;
  auto* children = new OutlineNodeList(*source.children_);
  if (children->IsValid() != 0) {
    delete children;
    return;
  }
  kind_ = source.kind_;
  tag_ = source.tag_;
  state_ = source.state_;
  children_ = children;
  built_ = true;
}

OutlineNode::~OutlineNode() { delete children_; }

int32_t OutlineNode::IsValid() const {
  return kind_ == kNodeKind && tag_ == kNodeTag && children_ != nullptr ? 0 : kNotFound;
}

uint32_t OutlineNode::StreamSize() { return 12 + (children_ != nullptr ? children_->StreamSize() : 0); }

int32_t OutlineNode::Write(OutputPipe* pipe) {
  int32_t status = Put(pipe, tag_, 0);
  status = Put(pipe, kind_, status);
  status = Put(pipe, state_, status);
  if (status == 0 && children_ != nullptr) status = children_->Write(pipe);
  return status;
}

uint32_t OutlineNode::CountRows(bool onlyOpen) const {
  uint32_t rows = 1;
  if (children_ == nullptr || (onlyOpen && state_ != kNodeOpen)) return rows;
  for (uint32_t i = 0; i < children_->Count(); ++i) {
    if (const OutlineNode* child = children_->Node(i)) rows += child->CountRows(onlyOpen);
  }
  return rows;
}

// --- OutlineStepNode

OutlineStepNode::OutlineStepNode() : OutlineNode(kStepNodeKind, kStepNodeTag) {}

OutlineStepNode::OutlineStepNode(Step step) : OutlineStepNode() { items_.FillFromStep(step); }

OutlineStepNode::OutlineStepNode(const OutlineStepNode& source) : OutlineNode(source), items_(source.items_) {
  state_ = kNodeClosed;
}

int32_t OutlineStepNode::IsValid() const {
  return kind_ == kStepNodeKind && tag_ == kStepNodeTag && children_ != nullptr && items_.IsValid() == 0 ? 0
                                                                                                         : kNotFound;
}

int32_t OutlineStepNode::ItemAt(uint32_t position) const { return position >= 1 ? items_.At(position - 1) : -1; }

// --- OutlineNodeList

OutlineNodeList::OutlineNodeList() : DataObjectList(0, kNodeListKind, kNodeListTag) {}

OutlineNodeList::OutlineNodeList(const OutlineNodeList& source) : DataObjectList(0, kNodeListKind, kNodeListTag) {
  broken_ = source.Kind() != kNodeListKind || source.Tag() != kNodeListTag;
  for (uint32_t i = 0; i < source.Count() && !broken_; ++i) {
    const OutlineNode* entry = source.Node(i);
    OutlineNode* copy = nullptr;
    if (entry != nullptr && entry->Kind() == kNodeKind) copy = new OutlineNode(*entry);
    if (entry != nullptr && entry->Kind() == kStepNodeKind)
      copy = new OutlineStepNode(static_cast<const OutlineStepNode&>(*entry));
    if (copy == nullptr || copy->IsValid() != 0 || Append(copy) != 0) {
      delete copy;
      broken_ = true;
    }
  }
  // A copy that failed keeps none of its entries.
  if (broken_ && Count() > 0) RemoveRange(0, Count() - 1, true, nullptr);
}

int32_t OutlineNodeList::IsValid() const {
  return !broken_ && Kind() == kNodeListKind && Tag() == kNodeListTag ? 0 : kNotFound;
}

uint32_t OutlineNodeList::StreamSize() {
  uint32_t size = 12;
  for (uint32_t i = 0; i < Count(); ++i) {
    if (OutlineNode* node = Node(i)) size += 4 + node->StreamSize();
  }
  return size;
}

int32_t OutlineNodeList::Write(OutputPipe* pipe) {
  int32_t status = Put(pipe, kNodeListTag, 0);
  status = Put(pipe, kNodeListKind, status);
  status = Put(pipe, Count(), status);
  for (uint32_t i = 0; i < Count() && status == 0; ++i) {
    OutlineNode* node = Node(i);
    if (node == nullptr) continue;
    status = Put(pipe, node->Kind(), status);
    if (status == 0) status = node->Write(pipe);
  }
  return status;
}

// --- operations by ItemPath

int32_t FindNode(OutlineNodeList& root, const ItemPath& path, OutlineNode** out) {
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    if (out != nullptr) *out = place.reached ? place.node : nullptr;
    return 0;
  });
}

uint32_t GetNodeState(OutlineNodeList& root, const ItemPath& path) {
  OutlineNode* node = nullptr;
  FindNode(root, path, &node);
  return node != nullptr ? node->GetState() : 0;
}

void SetNodeState(OutlineNodeList& root, const ItemPath& path, uint32_t state) {
  OutlineNode* node = nullptr;
  FindNode(root, path, &node);
  if (node != nullptr) node->SetState(state);
}

int32_t CountSiblings(OutlineNodeList& root, const ItemPath& path, uint32_t* count) {
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    if (count != nullptr) *count = place.reached ? place.list->Count() : 0;
    return 0;
  });
}

int32_t GetEdgeFlags(OutlineNodeList& root, const ItemPath& path, bool* isFirst, bool* isLast) {
  if (isFirst == nullptr || isLast == nullptr) {
    if (isFirst != nullptr) *isFirst = false;
    if (isLast != nullptr) *isLast = false;
    return 0;
  }
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    *isFirst = place.reached && place.index == 1;
    *isLast = place.reached && place.index == place.list->Count();
    return 0;
  });
}

int32_t CountChildren(OutlineNodeList& root, const ItemPath& path, uint32_t* count) {
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    if (count != nullptr) *count = place.node != nullptr ? place.node->Children()->Count() : 0;
    return 0;
  });
}

int32_t CountSubtreeRows(OutlineNodeList& root, const ItemPath& path, bool onlyOpen, uint32_t* rows) {
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    if (rows != nullptr) *rows = place.node != nullptr ? place.node->CountRows(onlyOpen) : 0;
    return 0;
  });
}

int32_t FindRowNumber(OutlineNodeList& root, const ItemPath& path, bool onlyOpen, uint32_t* row) {
  IndexPath target;
  if (const int32_t status = target.AppendItemPath(path); status != 0) return status;
  IndexPath working;
  uint32_t counter = 0;
  CountRowsTo(root, working, target, onlyOpen, counter);
  if (row != nullptr) *row = counter;
  return 0;
}

int32_t DetachNode(OutlineNodeList& root, const ItemPath& path, OutlineNode** out) {
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    if (place.node == nullptr) return kNotFound;
    palettekit::ObjectPointerArray taken;
    const bool done = place.list->RemoveRange(place.index - 1, place.index - 1, false, &taken) != 0;
    palettekit::FreePointerArray(taken);
    if (!done) return kNotFound;
    if (out != nullptr) {
      *out = place.node;
    } else {
      delete place.node;
    }
    return 0;
  });
}

int32_t InsertNode(OutlineNodeList& root, const ItemPath& path, OutlineNode* node) {
  return AtPath(root, path, [&](const Place& place, const IndexPath&) {
    if (!place.reached || place.index == 0) return 0;
    return place.list->InsertAt(node, place.index - 1);
  });
}

}  // namespace lm::sequencer
