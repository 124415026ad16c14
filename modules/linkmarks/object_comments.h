// Comments of drawing objects: each object keeps its own comment list in a
// tagged block ('TEXT', 5) of the object, saved with it. While a document is
// open its block ('TEXT', 5) lists the objects marked as commented (texts
// whose runs carry comments, and objects with their own list). Changes are
// undoable.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::linkmarks {

// A comment list: a 48-byte header, then entries of a 52-byte header
// followed by the reviewer text, the comment text and the data.
struct CommentListHeader {
  uint32_t count;
  uint32_t totalSize;
  uint8_t byteOrder;  // 2: this machine's order
  uint8_t mark;       // 60
  uint8_t zero[2];
  uint32_t reserved[9];
};
static_assert(sizeof(CommentListHeader) == 48);

struct CommentEntryHeader {
  uint32_t reviewerLength;  // with its NUL
  uint32_t commentLength;   // with its NUL
  uint32_t dataSize;
  int32_t kind;
  uint32_t ticks;
  uint8_t zero[32];
};
static_assert(sizeof(CommentEntryHeader) == 52);

inline constexpr uint8_t kNativeOrder = 2;
inline constexpr uint8_t kListMark = 60;

// One comment read out of a list: pointers into the list's bytes.
struct CommentView {
  const char* reviewer;
  const char* comment;
  const void* data;
  uint32_t dataSize;
  int32_t kind;
  uint32_t ticks;
};

// Brings a list to this machine's order and checks it: every entry inside
// `size`, texts NUL-terminated. False for a list that is not sound.
bool NormaliseCommentList(uint8_t* bytes, uint32_t size);
// Comment `n` (from 1; 0 or less is the first) of a sound list.
bool CommentAt(const uint8_t* list, int32_t n, CommentView& view, uint32_t* offset = nullptr);
// Comment `n` of a sound list (or none) handed out through the pointers that
// are given; kResultRefused when there is no such comment.
int32_t ReadComment(const uint8_t* list, int32_t n, const char** reviewer, const char** comment, const void** data,
                    uint32_t* size, int32_t* kind, uint32_t* ticks);
// A new list with the comment appended (to `old`, when given).
std::vector<uint8_t> ListWithComment(const std::vector<uint8_t>* old, const char* reviewer, const char* comment,
                                     const void* data, uint32_t size, int32_t kind, uint32_t ticks);

// The suite's object comment entries.
int32_t AddObjectComment(ObjectRef object, const char* reviewer, const char* comment, const void* data, uint32_t size,
                         int32_t kind, int16_t append);
int32_t ModifyComment(const void* ref, const char* reviewer, const char* comment, const void* data, uint32_t size,
                      int32_t kind);
int32_t RemoveComment(const void* ref);
int32_t CountObjectComments(ObjectRef object);
int32_t GetObjectComment(ObjectRef object, int32_t n, const char** reviewer, const char** comment, const void** data,
                         uint32_t* size, int32_t* kind, uint32_t* ticks);
int32_t CollectComments(const char* reviewer, int32_t* count, MemBlock* entries, MemBlock* texts);
int16_t FindCommentAt(ObjectRef* object, const void* point, int32_t* link);
int32_t SetCommentMembership(ObjectRef object, uint32_t textFlags);
int32_t CopyObjectComments(ObjectRef source, ObjectRef target);

}  // namespace lm::linkmarks
