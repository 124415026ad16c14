// The palette's outline state: a tree of data objects that mirrors the sets,
// sequences, steps and parameter rows and remembers which rows are open, its
// stream form, and the operations that find, count, detach and insert nodes
// by ItemPath.
//
// Stream form (each field one 32-bit value through the pipe):
//   list:  tag 0x12071999, kind 4, count, then per entry its kind and the node
//   node:  tag (0x12221999, or 0x04102000 for a step), kind (10 or 12),
//          state, then its children as a list
// A step node's list of parameter positions is not stored.
#pragma once

#include <cstdint>
#include <vector>

#include "item_index_list.h"
#include "item_refs.h"
#include "palettekit/data_object.h"
#include "sdk/procs/files_types.h"

namespace lm::sequencer {

inline constexpr uint32_t kNodeKind = 10, kNodeTag = 0x12221999;
inline constexpr uint32_t kStepNodeKind = 12, kStepNodeTag = 0x04102000;
inline constexpr uint32_t kNodeListKind = 4, kNodeListTag = 0x12071999;
inline constexpr uint32_t kIndexPathKind = 11, kIndexPathTag = 0x12241999;
inline constexpr uint32_t kNodeOpen = 1, kNodeClosed = 2, kNodeEmpty = 3;

class OutlineNodeList;

// Indexes from 1, one per level.
class IndexPath : public palettekit::DataObject {
 public:
  IndexPath() : DataObject(kIndexPathKind, kIndexPathTag) {}
  // The set index and each following one while nonzero.
  int32_t AppendItemPath(const ItemPath& path);
  int32_t Append(uint32_t index);
  int32_t RemoveLast();
  uint32_t At(uint32_t position) const { return position < indexes_.size() ? indexes_[position] : 0; }
  void ClearAt(uint32_t position) {
    if (position < indexes_.size()) indexes_[position] = 0;
  }
  uint32_t Count() const { return uint32_t(indexes_.size()); }
  uint32_t Depth() const { return indexes_.empty() ? 0 : uint32_t(indexes_.size() - 1); }
  void ToItemPath(ItemPath* out) const;
  bool Equals(const IndexPath& other) const;

 private:
  std::vector<uint32_t> indexes_;
};

class OutlineNode : public palettekit::DataObject {
 public:
  OutlineNode();
  OutlineNode(const OutlineNode& source);
  OutlineNode& operator=(const OutlineNode&) = delete;
  ~OutlineNode() override;

  uint32_t StreamSize() override;
  int32_t Write(OutputPipe* pipe) override;
  virtual int32_t IsValid() const;

  uint32_t GetState() const { return state_; }
  void SetState(uint32_t state) { state_ = state; }
  OutlineNodeList* Children() const { return children_; }
  // 1, plus every descendant's rows (only those under open nodes with onlyOpen).
  uint32_t CountRows(bool onlyOpen) const;
  bool built() const { return built_; }
  void SetBuilt(bool built) { built_ = built; }

 protected:
  OutlineNode(uint32_t kind, uint32_t tag);
  uint32_t state_ = kNodeClosed;
  OutlineNodeList* children_ = nullptr;
  bool built_ = true;
};

// A step's node: also the positions of its parameter items that are shown.
class OutlineStepNode : public OutlineNode {
 public:
  OutlineStepNode();
  // The node of a step: its list holds the positions of the step's items
  // the host shows.
  explicit OutlineStepNode(Step step);
  // A copy starts closed.
  OutlineStepNode(const OutlineStepNode& source);
  int32_t IsValid() const override;
  uint32_t ItemCount() const { return items_.Count(); }
  // Position from 1; -1 outside the list.
  int32_t ItemAt(uint32_t position) const;
  ItemIndexList& items() { return items_; }

 private:
  ItemIndexList items_;
};

class OutlineNodeList : public palettekit::DataObjectList {
 public:
  OutlineNodeList();
  // A deep copy; a source that is not a node list, or an entry that cannot
  // be copied, leaves a copy that is not valid.
  OutlineNodeList(const OutlineNodeList& source);
  OutlineNodeList& operator=(const OutlineNodeList&) = delete;

  int32_t IsValid() const override;
  uint32_t StreamSize() override;
  int32_t Write(OutputPipe* pipe) override;
  OutlineNode* Node(uint32_t index) const { return static_cast<OutlineNode*>(At(index)); }

 private:
  bool broken_ = false;
};

// The operations on the outline (or any list taken as a root) by ItemPath.
int32_t FindNode(OutlineNodeList& root, const ItemPath& path, OutlineNode** out);
uint32_t GetNodeState(OutlineNodeList& root, const ItemPath& path);
void SetNodeState(OutlineNodeList& root, const ItemPath& path, uint32_t state);
int32_t CountSiblings(OutlineNodeList& root, const ItemPath& path, uint32_t* count);
int32_t GetEdgeFlags(OutlineNodeList& root, const ItemPath& path, bool* isFirst, bool* isLast);
int32_t CountChildren(OutlineNodeList& root, const ItemPath& path, uint32_t* count);
int32_t CountSubtreeRows(OutlineNodeList& root, const ItemPath& path, bool onlyOpen, uint32_t* rows);
int32_t FindRowNumber(OutlineNodeList& root, const ItemPath& path, bool onlyOpen, uint32_t* row);
// The caller owns the detached node.
int32_t DetachNode(OutlineNodeList& root, const ItemPath& path, OutlineNode** out);
int32_t InsertNode(OutlineNodeList& root, const ItemPath& path, OutlineNode* node);

}  // namespace lm::sequencer
