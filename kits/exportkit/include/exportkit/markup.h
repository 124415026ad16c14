// The markup tree of one page: writers feed it events (open an element, add an
// empty one, add text, close the deepest open element) and the page's output
// document writes the finished tree in one pass. Element, attribute and CSS
// names are ids, turned into text through one sorted table.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

namespace lm::exportkit {

// Name ids with a role of their own in the tree.
inline constexpr uint32_t kMarkupNoName = 1279;  // tag-less node: text run, line break, page root
inline constexpr uint32_t kMarkupStyle = 1031;
// Event kinds of MarkupNode::AddChild, also node states 1 and 3.
inline constexpr int32_t kMarkupOpen = 1;
inline constexpr int32_t kMarkupClose = 2;
inline constexpr int32_t kMarkupEmpty = 3;
// Tag kinds of MarkupOutput::WriteTag.
inline constexpr int32_t kTagStart = 1;
inline constexpr int32_t kTagEnd = 2;
inline constexpr int32_t kTagEmpty = 3;

// The name of `id`; "???" for an id the table lacks, never null.
const char* FindMarkupName(uint32_t id);

class MarkupAttributeList;

// What the tree needs of the document it is written into. All answer 1, or 0
// on a write failure.
class MarkupOutput {
 public:
  virtual ~MarkupOutput() = default;
  // Text as it is; with `lineEnd` a line end follows (no text: only the line end).
  virtual int32_t WriteRaw(const char* text, int32_t lineEnd) = 0;
  // A line end and the indentation of the current depth.
  virtual int32_t WriteBreak() = 0;
  // The text converted for markup, or null when it needs no conversion.
  virtual const char* ToOutputText(const char* text, uint32_t codePage);
  // Empty tags end in " />" rather than ">".
  virtual bool XmlEmptyTags() const { return false; }
  // Start tags open a block and end tags close one; documents that indent
  // follow the depth here.
  virtual void EnterElement() {}
  virtual void LeaveElement() {}

  int32_t WriteTag(uint32_t tag, int32_t kind, int32_t lineBreak, MarkupAttributeList* attributes);
  int32_t WriteText(const char* text, int32_t lineBreak);
};

struct MarkupAttribute {
  uint32_t id;
  int32_t kind;  // 0 text, 1 real, 2 integer
  union {
    const char* text;  // in the list's text pool
    int32_t integer;
    double real;
  } value;
};
inline constexpr int32_t kAttributeText = 0;
inline constexpr int32_t kAttributeReal = 1;
inline constexpr int32_t kAttributeInteger = 2;

class MarkupAttributeList {
 public:
  // A list of its own, with its own memory.
  MarkupAttributeList();
  // A list whose records and texts come from `memory`, which outlives it
  // (a node's list, in its tree's memory).
  explicit MarkupAttributeList(std::pmr::memory_resource& memory) noexcept;
  int32_t AddText(uint32_t id, const char* text);
  int32_t AddInteger(uint32_t id, int32_t value);
  int32_t AddReal(uint32_t id, double value);
  uint32_t count() const { return static_cast<uint32_t>(records_.size()); }
  const MarkupAttribute* At(uint32_t index);

  int32_t Write(MarkupOutput& out, int32_t lineBreak);
  static int32_t WriteAttribute(const MarkupAttribute& attribute, MarkupOutput& out, int32_t lineBreak);

 private:
  int32_t Add(const MarkupAttribute& attribute);

  std::unique_ptr<std::pmr::monotonic_buffer_resource> own_;  // of a list of its own
  std::pmr::memory_resource* memory_;
  std::pmr::vector<MarkupAttribute> records_;
};

// A node of the tree. A page root (made with the public constructor) holds
// the memory of its whole tree: every node below it, every list and every
// text comes from it one after the other and is given back at once when the
// root goes, so that a page of many thousand elements is built and let go
// in time that grows with the elements alone.
class MarkupNode {
 public:
  // A page root: tag-less, state 0. `hasHandle` false makes a root that is
  // never current itself (attributes on it fall on nothing).
  explicit MarkupNode(bool hasHandle = true);
  virtual ~MarkupNode();
  MarkupNode(const MarkupNode&) = delete;
  MarkupNode& operator=(const MarkupNode&) = delete;

  // Each answers 0 when memory runs out (recorded), the tree unchanged but
  // for an empty text run that stays in it.
  int32_t AddChild(uint32_t tag, int32_t kind, int32_t lineBreak);
  int32_t AddText(const char* text, int32_t lineBreak);
  int32_t AddAttribute(uint32_t id, const char* text, int32_t toThisNode);
  int32_t AddIntAttribute(uint32_t id, int32_t value, int32_t toThisNode);
  int32_t AddRealAttribute(uint32_t id, double value, int32_t toThisNode);
  int32_t AddStyle(uint32_t property, const char* value, int32_t toThisNode);
  int32_t AddStyleKeyword(uint32_t property, uint32_t keyword, int32_t toThisNode);
  int32_t AddStyleNumber(uint32_t property, int32_t value, const char* unit, int32_t toThisNode);
  MarkupNode* CurrentChild(int32_t includeLastEmpty);
  MarkupNode* CloseChild(int32_t lineBreak);
  void Close(int32_t lineBreak);
  int32_t IsClosed() const { return state_ == kMarkupEmpty; }
  int32_t Write(MarkupOutput& out, int32_t withContents);

  uint32_t tag() const { return tag_; }
  int32_t state() const { return state_; }
  uint32_t childCount() const { return static_cast<uint32_t>(children_.size()); }
  MarkupNode* ChildAt(uint32_t index);
  MarkupNode* openChild() const { return openChild_; }
  MarkupAttributeList& attributes() { return attributes_; }

 private:
  MarkupNode(std::pmr::memory_resource& memory, uint32_t tag, int32_t state, int32_t breakBeforeStart) noexcept;
  MarkupNode* Target(int32_t toThisNode);
  // A new last child in the tree's memory.
  MarkupNode* NewChild(uint32_t tag, int32_t state, int32_t breakBeforeStart);
  const char* CopyText(const char* text);

  std::unique_ptr<std::pmr::monotonic_buffer_resource> tree_;  // of a root: the tree's memory
  std::pmr::memory_resource* memory_;
  uint32_t tag_;
  int32_t state_;
  int32_t breakBeforeStart_;
  int32_t breakBeforeEnd_ = 1;
  bool hasHandle_;
  MarkupAttributeList attributes_;
  std::pmr::vector<const char*> styles_;
  std::pmr::vector<const char*> texts_;
  std::pmr::vector<MarkupNode*> children_;
  MarkupNode* openChild_ = nullptr;
};

}  // namespace lm::exportkit
