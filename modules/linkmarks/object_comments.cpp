#include "object_comments.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "link_records.h"
#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_runs.h"

namespace lm::linkmarks {
namespace {

UndoService& Undo() { return *ModuleHostGlobals->hostServices->undo; }

constexpr uint32_t kCommentTag = FourCC("TEXT");
constexpr int32_t kCommentKind = 5;
constexpr int32_t kMembersId = 5;

uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }
void SwapWords(uint8_t* at, size_t words) {
  for (size_t i = 0; i < words; ++i) {
    uint32_t v;
    std::memcpy(&v, at + 4 * i, 4);
    v = Swap32(v);
    std::memcpy(at + 4 * i, &v, 4);
  }
}

uint32_t EntrySize(const CommentEntryHeader& e) {
  return uint32_t(sizeof e) + e.reviewerLength + e.commentLength + e.dataSize;
}

// The object's list, normalised; null when it has none or it is not sound.
uint8_t* OwnList(ObjectRef object, uint32_t* size = nullptr) {
  void* data = nullptr;
  uint32_t bytes = 0;
  if (Host().FindObjectData(object, kCommentTag, kCommentKind, &bytes, &data) != 0 || data == nullptr) return nullptr;
  // The object's comment data is raw bytes of its stored layout.
  if (!NormaliseCommentList(static_cast<uint8_t*>(data), bytes)) return nullptr;
  if (size != nullptr) *size = bytes;
  // The object's comment data is raw bytes of its stored layout.
  return static_cast<uint8_t*>(data);
}

std::vector<uint8_t> CopyOfList(ObjectRef object) {
  uint32_t size = 0;
  const uint8_t* list = OwnList(object, &size);
  return list ? std::vector<uint8_t>(list, list + size) : std::vector<uint8_t>{};
}

int32_t StoreList(ObjectRef object, const std::vector<uint8_t>& list) {
  if (list.empty()) {
    Host().DeleteObjectData(object, kCommentTag, kCommentKind);
    return 0;
  }
  void* data = nullptr;
  if (Host().NewObjectData(object, kCommentTag, kCommentKind, uint32_t(list.size()), &data) != 0 || data == nullptr) {
    return kResultRefused;
  }
  std::memcpy(data, list.data(), list.size());
  return 0;
}

// --- the document's list of commented objects

std::vector<ObjectRef> Members() {
  std::vector<ObjectRef> members;
  const DocBlock block = Host().FindDocBlock(FourCC("TEXT"), kMembersId);
  const void* data = block ? Host().GetDocBlockData(block) : nullptr;
  if (data == nullptr) return members;
  const int32_t size = Host().GetDocBlockSize(block);
  members.resize(size_t(std::max(size, 0)) / sizeof(ObjectRef));
  std::memcpy(members.data(), data, members.size() * sizeof(ObjectRef));
  return members;
}

int32_t StoreMembers(const std::vector<ObjectRef>& members) {
  DocBlock block = Host().FindDocBlock(FourCC("TEXT"), kMembersId);
  if (block == 0) block = Host().NewDocBlock(FourCC("TEXT"), kMembersId);
  const auto size = int32_t(members.size() * sizeof(ObjectRef));
  if (block == 0 || Host().SetDocBlockSize(block, size) == 0) return kResultRefused;
  if (size > 0) std::memcpy(Host().GetDocBlockData(block), members.data(), size_t(size));
  return 0;
}

bool IsMember(ObjectRef object) {
  const std::vector<ObjectRef> members = Members();
  return std::find(members.begin(), members.end(), object) != members.end();
}

// The objects with comments, in the document's order. The list block lives
// only while the document is open, so objects with their own comments are
// found by walking the document; members of the list are taken as they come.
std::vector<ObjectRef> CommentedObjects() {
  const std::vector<ObjectRef> members = Members();
  std::vector<ObjectRef> found;
  std::function<void(ObjectRef)> visit = [&](ObjectRef object) {
    if (OwnList(object) != nullptr || std::find(members.begin(), members.end(), object) != members.end()) {
      found.push_back(object);
    }
    if (Host().GetObjectKind(object) != kObjectGroup) return;
    for (int32_t i = 0; i < Host().CountMemberObjects(object); ++i) visit(Host().GetMemberObject(object, i));
  };
  PageService& pages = *ModuleHostGlobals->hostServices->page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) visit(pages.GetObjectByIndex(layer, o));
    }
  }
  return found;
}

// --- undo: the record keeps the list the object does not have now

struct ListUndoHeader {
  uint32_t savedSize;  // 0: the object had no list
  ObjectRef object;
};
static_assert(sizeof(ListUndoHeader) == 8);

int32_t UndoObjectList(UndoRecord* record, int32_t code, void*) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  auto* header = static_cast<ListUndoHeader*>(Undo().GetUndoRecordData(record));
  const ObjectRef object = header->object;
  const auto* savedBytes = reinterpret_cast<const uint8_t*>(header + 1);
  const std::vector<uint8_t> saved(savedBytes, savedBytes + header->savedSize);
  const std::vector<uint8_t> current = CopyOfList(object);
  if (current.size() > saved.size() &&
      Undo().ResizeUndoRecord(record, uint32_t(sizeof *header + current.size())) != 0) {
    return kResultOutOfMemory;
  }
  if (StoreList(object, saved) != 0) return kResultRefused;
  header = static_cast<ListUndoHeader*>(Undo().GetUndoRecordData(record));
  header->savedSize = uint32_t(current.size());
  if (!current.empty()) std::memcpy(header + 1, current.data(), current.size());
  SetCommentMembership(object, saved.empty() ? 0 : kTextHasComments);
  return 0;
}

// Records the object's list before a change, inside the open undo group.
int32_t Snapshot(ObjectRef object) {
  const std::vector<uint8_t> old = CopyOfList(object);
  UndoRecord* record = nullptr;
  int32_t e =
      Undo().NewUndoRecord(&record, Guarded<&UndoObjectList>, uint32_t(sizeof(ListUndoHeader) + old.size()), kOwner);
  if (e != 0) return e;
  auto* header = static_cast<ListUndoHeader*>(Undo().GetUndoRecordData(record));
  *header = ListUndoHeader{uint32_t(old.size()), object};
  if (!old.empty()) std::memcpy(header + 1, old.data(), old.size());
  return Undo().PostUndoRecord(record, 0);
}

void SetUndoTexts(int32_t undoString) {
  Undo().SetUndoText(ToolString().FromResource(undoString).Text(), ToolString().FromResource(undoString + 1).Text());
}

// The name part of a reviewer text, up to a '[': whole, so reviewers whose
// long names share their beginnings stay apart.
std::string ReviewerName(const char* reviewer) {
  std::string name(reviewer);
  return name.substr(0, name.find('['));
}

// Consecutive runs of a text object whose style carries comments and one
// record, as [first, end) of its characters; the text being edited is read
// from its edit record.
struct CommentedRange {
  int32_t link;
  int32_t first;
  int32_t end;
};

std::vector<CommentedRange> CommentedRangesOf(ObjectRef object) {
  std::vector<CommentedRange> ranges;
  if (Host().GetObjectKind(object) != kObjectText) return ranges;
  const HostContext& context = *ModuleHostGlobals->hostContext;
  const TextRunTable* table = nullptr;
  const TextStyle* styles = nullptr;
  int32_t length = 0;
  TextObjectInfo info{};
  if (context.editObject == object && context.activeText != nullptr) {
    table = context.activeText->runs;
    styles = context.activeText->styles;
    length = context.activeText->length;
  } else if (Host().GetTextObjectInfo(object, &info) == 0) {
    table = info.runs;
    styles = info.styles;
    length = info.length;
  }
  if (table == nullptr || styles == nullptr) return ranges;
  const TextRun* runs = RunsOf(table);
  for (int32_t i = 0; i < table->runCount; ++i) {
    if (runs[i].style < 0 || runs[i].style >= table->styleCount) continue;
    const TextStyle& style = styles[runs[i].style];
    if ((style.flags & kRunComment) == 0 || style.extension <= 0) continue;
    const int32_t first = std::clamp(runs[i].first, 0, length);
    const int32_t end = i + 1 < table->runCount ? std::clamp(runs[i + 1].first, first, length) : length;
    if (!ranges.empty() && ranges.back().link == style.extension && ranges.back().end == first) {
      ranges.back().end = end;
    } else {
      ranges.push_back({style.extension, first, end});
    }
  }
  return ranges;
}

const CommentRef* OwnCommentRef(const void* ref) {
  const auto* comment = static_cast<const CommentRef*>(ref);
  return comment != nullptr && comment->kind == 0 ? comment : nullptr;
}

}  // namespace

bool NormaliseCommentList(uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size < sizeof(CommentListHeader)) return false;
  CommentListHeader header;
  std::memcpy(&header, bytes, sizeof header);
  if (header.mark != kListMark) return false;
  const bool swap = header.byteOrder != kNativeOrder;
  if (swap) {
    SwapWords(bytes, 2);
    SwapWords(bytes + 12, 9);
    std::memcpy(&header, bytes, sizeof header);
  }
  if (header.totalSize > size || header.totalSize < sizeof header) return false;
  uint32_t at = sizeof header;
  for (uint32_t i = 0; i < header.count; ++i) {
    if (header.totalSize - at < sizeof(CommentEntryHeader)) return false;
    if (swap) SwapWords(bytes + at, sizeof(CommentEntryHeader) / 4);
    CommentEntryHeader entry;
    std::memcpy(&entry, bytes + at, sizeof entry);
    const uint64_t texts = uint64_t(entry.reviewerLength) + entry.commentLength + entry.dataSize;
    if (entry.reviewerLength == 0 || entry.commentLength == 0 || texts > header.totalSize - at - sizeof entry) {
      return false;
    }
    const uint8_t* reviewer = bytes + at + sizeof entry;
    if (reviewer[entry.reviewerLength - 1] != 0 || reviewer[entry.reviewerLength + entry.commentLength - 1] != 0) {
      return false;
    }
    at += EntrySize(entry);
  }
  if (swap) bytes[8] = kNativeOrder;
  return true;
}

bool CommentAt(const uint8_t* list, int32_t n, CommentView& view, uint32_t* offset) {
  CommentListHeader header;
  std::memcpy(&header, list, sizeof header);
  if (n < 1) n = 1;
  if (uint32_t(n) > header.count) return false;
  uint32_t at = sizeof header;
  CommentEntryHeader entry;
  for (int32_t i = 1;; ++i) {
    std::memcpy(&entry, list + at, sizeof entry);
    if (i == n) break;
    at += EntrySize(entry);
  }
  const auto* texts = reinterpret_cast<const char*>(list + at + sizeof entry);
  view = CommentView{texts,
                     texts + entry.reviewerLength,
                     texts + entry.reviewerLength + entry.commentLength,
                     entry.dataSize,
                     entry.kind,
                     entry.ticks};
  if (offset != nullptr) *offset = at;
  return true;
}

std::vector<uint8_t> ListWithComment(const std::vector<uint8_t>* old, const char* reviewer, const char* comment,
                                     const void* data, uint32_t size, int32_t kind, uint32_t ticks) {
  std::vector<uint8_t> list;
  CommentListHeader header{};
  if (old != nullptr && !old->empty()) {
    list = *old;
    std::memcpy(&header, list.data(), sizeof header);
    list.resize(header.totalSize);
  } else {
    header.byteOrder = kNativeOrder;
    header.mark = kListMark;
    list.resize(sizeof header);
  }
  CommentEntryHeader entry{};
  entry.reviewerLength = uint32_t(std::strlen(reviewer)) + 1;
  entry.commentLength = uint32_t(std::strlen(comment)) + 1;
  entry.dataSize = data != nullptr ? size : 0;
  entry.kind = kind;
  entry.ticks = ticks;
  const size_t at = list.size();
  list.resize(at + EntrySize(entry));
  std::memcpy(list.data() + at, &entry, sizeof entry);
  uint8_t* texts = list.data() + at + sizeof entry;
  std::memcpy(texts, reviewer, entry.reviewerLength);
  std::memcpy(texts + entry.reviewerLength, comment, entry.commentLength);
  if (entry.dataSize > 0) std::memcpy(texts + entry.reviewerLength + entry.commentLength, data, entry.dataSize);
  header.count += 1;
  header.totalSize = uint32_t(list.size());
  std::memcpy(list.data(), &header, sizeof header);
  return list;
}

int32_t AddObjectComment(ObjectRef object, const char* reviewer, const char* comment, const void* data, uint32_t size,
                         int32_t kind, int16_t append) {
  if (reviewer == nullptr || comment == nullptr) return kResultRefused;
  std::vector<ObjectRef> targets;
  if (object == 1) {
    SelectionService& selection = *ModuleHostGlobals->hostServices->selection;
    for (int32_t i = 1; i <= selection.GetSelectionCount(); ++i) targets.push_back(selection.GetSelectedObject(i));
  } else {
    targets.push_back(object);
  }
  if (int32_t e = Undo().BeginUndoGroup()) return e;
  SetUndoTexts(kStrUndoSetComment);
  int32_t status = 0;
  for (const ObjectRef target : targets) {
    if (status != 0) break;
    status = Snapshot(target);
    if (status != 0) break;
    const std::vector<uint8_t> old = CopyOfList(target);
    const std::vector<uint8_t> list =
        ListWithComment(append != 0 ? &old : nullptr, reviewer, comment, data, size, kind, Host().GetTickCount());
    status = StoreList(target, list);
    if (status == 0) status = SetCommentMembership(target, kTextHasComments);
  }
  return Undo().EndUndoGroup(status);
}

int32_t ModifyComment(const void* ref, const char* reviewer, const char* comment, const void* data, uint32_t size,
                      int32_t kind) {
  const auto* entry = static_cast<const CommentRef*>(ref);
  if (entry != nullptr && entry->kind == 1) {
    // A comment on text runs: found by its text in every record of the
    // entry's characters, as Remove finds it.
    const char* old = nullptr;
    if (reviewer == nullptr || comment == nullptr ||
        GetLinkComment(entry->link, entry->n, nullptr, &old, nullptr, nullptr, nullptr, nullptr) != 0)
      return kResultRefused;
    // Copies: the records the texts and data live in move as new ones are made.
    const std::string text = old, newReviewer = reviewer, newComment = comment;
    // The comment's own data bytes, not a message record.
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::vector<uint8_t> kept(bytes, bytes != nullptr ? bytes + size : bytes);
    return ModifyTextComment(
        entry->object, entry->first, entry->end, text.c_str(),
        CommentView{newReviewer.c_str(), newComment.c_str(), kept.data(), uint32_t(kept.size()), kind, 0});
  }
  const CommentRef* target = OwnCommentRef(ref);
  if (target == nullptr || reviewer == nullptr || comment == nullptr) return kResultRefused;
  if (int32_t e = Undo().BeginUndoGroup()) return e;
  SetUndoTexts(kStrUndoModifyComment);
  int32_t status = kResultRefused;
  const std::vector<uint8_t> old = CopyOfList(target->object);
  CommentView view{};
  uint32_t offset = 0;
  if (!old.empty() && target->n >= 1 && CommentAt(old.data(), target->n, view, &offset)) {
    status = Snapshot(target->object);
    if (status == 0) {
      // The comment is rebuilt in place; its tick count stays.
      CommentEntryHeader entry;
      std::memcpy(&entry, old.data() + offset, sizeof entry);
      const std::vector<uint8_t> replaced = ListWithComment(nullptr, reviewer, comment, data, size, kind, entry.ticks);
      std::vector<uint8_t> list(old.begin(), old.begin() + offset);
      list.insert(list.end(), replaced.begin() + sizeof(CommentListHeader), replaced.end());
      list.insert(list.end(), old.begin() + offset + EntrySize(entry), old.end());
      CommentListHeader header;
      std::memcpy(&header, list.data(), sizeof header);
      header.totalSize = uint32_t(list.size());
      std::memcpy(list.data(), &header, sizeof header);
      status = StoreList(target->object, list);
    }
  }
  return Undo().EndUndoGroup(status);
}

int32_t RemoveComment(const void* ref) {
  const auto* entry = static_cast<const CommentRef*>(ref);
  if (entry != nullptr && entry->kind == 1) {
    // A comment on text runs: its text, read from the record the entry
    // names, goes from every record of the entry's characters.
    const char* comment = nullptr;
    if (GetLinkComment(entry->link, entry->n, nullptr, &comment, nullptr, nullptr, nullptr, nullptr) != 0)
      return kResultRefused;
    const std::string text = comment;
    return RemoveTextComment(entry->object, entry->first, entry->end, text.c_str());
  }
  const CommentRef* target = OwnCommentRef(ref);
  if (target == nullptr) return kResultRefused;
  if (int32_t e = Undo().BeginUndoGroup()) return e;
  SetUndoTexts(kStrUndoRemoveComment);
  int32_t status = kResultRefused;
  std::vector<uint8_t> list = CopyOfList(target->object);
  CommentView view{};
  uint32_t offset = 0;
  if (!list.empty() && target->n >= 1 && CommentAt(list.data(), target->n, view, &offset)) {
    status = Snapshot(target->object);
    CommentListHeader header;
    std::memcpy(&header, list.data(), sizeof header);
    if (status == 0 && header.count == 1) {
      status = StoreList(target->object, {});
      const bool text = Host().GetObjectKind(target->object) == kObjectText;
      if (status == 0) SetCommentMembership(target->object, text ? Host().GetObjectFlags(target->object) : 0);
    } else if (status == 0) {
      // The entries after it move down; the block keeps its size.
      CommentEntryHeader entry;
      std::memcpy(&entry, list.data() + offset, sizeof entry);
      const uint32_t removed = EntrySize(entry);
      std::memmove(list.data() + offset, list.data() + offset + removed, header.totalSize - offset - removed);
      header.count -= 1;
      header.totalSize -= removed;
      std::memcpy(list.data(), &header, sizeof header);
      status = StoreList(target->object, list);
    }
  }
  return Undo().EndUndoGroup(status);
}

int32_t CountObjectComments(ObjectRef object) {
  const uint8_t* list = OwnList(object);
  if (list == nullptr) return 0;
  CommentListHeader header;
  std::memcpy(&header, list, sizeof header);
  return int32_t(header.count);
}

int32_t GetObjectComment(ObjectRef object, int32_t n, const char** reviewer, const char** comment, const void** data,
                         uint32_t* size, int32_t* kind, uint32_t* ticks) {
  return ReadComment(OwnList(object), n, reviewer, comment, data, size, kind, ticks);
}

int32_t ReadComment(const uint8_t* list, int32_t n, const char** reviewer, const char** comment, const void** data,
                    uint32_t* size, int32_t* kind, uint32_t* ticks) {
  CommentView view{};
  if (list == nullptr || !CommentAt(list, n, view)) return kResultRefused;
  if (reviewer) *reviewer = view.reviewer;
  if (comment) *comment = view.comment;
  if (data) *data = view.data;
  if (size) *size = view.dataSize;
  if (kind) *kind = view.kind;
  if (ticks) *ticks = view.ticks;
  return 0;
}

int32_t CollectComments(const char* reviewer, int32_t* count, MemBlock* entries, MemBlock* texts) {
  if (count) *count = 0;
  if (entries) *entries = nullptr;
  if (texts) *texts = nullptr;
  if (count == nullptr || entries == nullptr || texts == nullptr) return kResultRefused;
  std::vector<CommentRef> found;
  std::vector<uint8_t> bytes;
  const std::string wanted = reviewer != nullptr ? reviewer : "";
  auto keep = [&](CommentRef ref, const char* reviewerText, const char* comment, const void* data, uint32_t size) {
    auto append = [&bytes](const void* from, size_t length) {
      const auto offset = uint32_t(bytes.size());
      const auto* start = static_cast<const uint8_t*>(from);
      bytes.insert(bytes.end(), start, start + length);
      return offset;
    };
    ref.reviewerOffset = append(reviewerText, std::strlen(reviewerText) + 1);
    ref.commentOffset = append(comment, std::strlen(comment) + 1);
    ref.dataOffset = append(data, size);
    found.push_back(ref);
  };
  for (const ObjectRef object : CommentedObjects()) {
    CommentView view{};
    const uint8_t* list = OwnList(object);
    for (int32_t n = 1; list != nullptr && CommentAt(list, n, view); ++n) {
      if (reviewer != nullptr && ReviewerName(view.reviewer) != wanted) continue;
      CommentRef ref{};
      ref.object = object;
      ref.n = int16_t(n);
      ref.commentKind = view.kind;
      keep(ref, view.reviewer, view.comment, view.data, view.dataSize);
    }
    // Comments on runs of its text: one entry per comment of each range of
    // runs sharing a record; a comment met again further on only widens the
    // entry made for it.
    const size_t ownEntries = found.size();
    for (const CommentedRange& range : CommentedRangesOf(object)) {
      const char* reviewerText = nullptr;
      const char* comment = nullptr;
      const void* data = nullptr;
      uint32_t size = 0;
      int32_t kind = 0;
      for (int32_t n = 1; GetLinkComment(range.link, n, &reviewerText, &comment, &data, &size, &kind, nullptr) == 0;
           ++n) {
        if (reviewer != nullptr && ReviewerName(reviewerText) != wanted) continue;
        const auto same = std::find_if(found.begin() + ptrdiff_t(ownEntries), found.end(), [&](const CommentRef& r) {
          return std::strcmp(reinterpret_cast<const char*>(bytes.data() + r.commentOffset), comment) == 0;
        });
        if (same != found.end()) {
          same->end = range.end;
          continue;
        }
        CommentRef ref{};
        ref.object = object;
        ref.kind = 1;
        ref.n = int16_t(n);
        ref.link = range.link;
        ref.first = range.first;
        ref.end = range.end;
        ref.commentKind = kind;
        keep(ref, reviewerText, comment, data, size);
      }
    }
  }
  MemBlock entryBlock = Host().AllocMemBlock(uint32_t(std::max<size_t>(found.size(), 1) * sizeof(CommentRef)), 2);
  MemBlock textBlock = Host().AllocMemBlock(uint32_t(std::max<size_t>(bytes.size(), 1)), 2);
  if (entryBlock == nullptr || textBlock == nullptr) {
    if (entryBlock) Host().FreeMemBlock(entryBlock);
    if (textBlock) Host().FreeMemBlock(textBlock);
    return kResultRefused;
  }
  if (!found.empty()) std::memcpy(entryBlock, found.data(), found.size() * sizeof(CommentRef));
  if (!bytes.empty()) std::memcpy(textBlock, bytes.data(), bytes.size());
  *entries = entryBlock;
  *texts = textBlock;
  *count = int32_t(found.size());
  return 0;
}

int16_t FindCommentAt(ObjectRef* object, const void* point, int32_t* link) {
  if (link) *link = 0;
  if (object == nullptr || (!IsMember(*object) && OwnList(*object) == nullptr)) return 0;
  if (Host().GetObjectKind(*object) == kObjectGroup) {
    const auto* at = static_cast<const FixedPoint*>(point);
    for (int32_t i = 0; i < Host().CountMemberObjects(*object); ++i) {
      ObjectRef member = Host().GetMemberObject(*object, i);
      FixedRect bounds{};
      if (at != nullptr && (Host().GetObjectBounds(member, &bounds) != 0 || at->h < bounds.left ||
                            at->h > bounds.right || at->v < bounds.top || at->v > bounds.bottom)) {
        continue;
      }
      if (OwnList(member) != nullptr) {
        *object = member;
        return 1;
      }
    }
    return 0;
  }
  return OwnList(*object) != nullptr ? 1 : 0;
}

int32_t SetCommentMembership(ObjectRef object, uint32_t textFlags) {
  std::vector<ObjectRef> members = Members();
  const auto at = std::find(members.begin(), members.end(), object);
  if ((textFlags & kTextHasComments) != 0) {
    if (at != members.end()) return 0;
    members.push_back(object);
    return StoreMembers(members);
  }
  if (at == members.end() || OwnList(object) != nullptr) return 0;
  members.erase(at);
  return StoreMembers(members);
}

int32_t CopyObjectComments(ObjectRef source, ObjectRef target) {
  if (source == kNoObject || (Host().GetObjectFlags(source) & kObjectNoCommentCopy) != 0) return 0;
  const std::vector<uint8_t> list = CopyOfList(source);
  int32_t status = 0;
  CommentView view{};
  for (int32_t n = 1; !list.empty() && CommentAt(list.data(), n, view); ++n) {
    // A reviewer text too long for the panel's buffer is left out.
    const std::string reviewer = std::strlen(view.reviewer) + 1 > 256 ? "" : view.reviewer;
    status = AddObjectComment(target, reviewer.c_str(), view.comment, nullptr, 0, 0, 1);
  }
  return status;
}

}  // namespace lm::linkmarks
