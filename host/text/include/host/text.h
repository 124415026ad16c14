// The Text theme: records of texts being edited, the information and data
// of text objects, styles and paragraphs, edits and their undo, text streams,
// the text hook through which the text extensions take part in copy, paste,
// export and import, and the content codec of text objects.
//
// A TextRecord's characters and tables live in memory blocks that modules
// may touch between calls; every operation reads the record into a
// TextContent (checking each count against its block), changes that, and
// writes it back. Objects keep their text as a TextContent (document_model.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_content.h"
#include "sdk/host_procs.h"

namespace lm {
// A text stream: a text written out of a document together with the records
// its owners added for it (AddStreamRecord), numbered from 1.
struct TextStream {
  struct Record {
    uint32_t owner = 0;
    int32_t kind = 0;
    std::vector<std::byte> bytes;
  };
  host::TextContent text;
  std::vector<Record> records;
};
}  // namespace lm

namespace lm::host {

class Host;

// Font numbers <-> names for text that leaves the document (the document
// file, scraps). Unknown numbers give ""; unknown names give 0.
std::string FontNameOfNumber(int16_t font);
int16_t FontNumberOfName(std::string_view name);

// Messages of the text engine that go to one tool only, never broadcast.
struct TextMessageRoute {
  uint32_t code;
  uint32_t toolCode;
};
inline constexpr TextMessageRoute kTextMessageRoutes[] = {
    {TM_TEXT_STYLE_CHANGED, 0x70636567},  // 'pceg', the text extensions
};
// The tool code `code` goes to, or 0 when the text engine does not send it.
uint32_t TextMessageTarget(uint32_t code);

// A scrap of copied text with its style table (TextScrapStyleTable).
struct TextScrap {
  MemBlock styleTable = nullptr;
  MemBlock scrap = nullptr;
};

class Text {
 public:
  explicit Text(Host& host);
  ~Text();
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // --- records
  TextRecord* NewRecord(const Rect16* destination);
  void Release(TextRecord* record);
  bool IsRecord(const TextRecord* record) const;
  // The object a record was opened from, or -1.
  ObjectRef ObjectOf(const TextRecord* record) const;
  TextRecord* OpenObject(ObjectRef object);
  TextRecord* active() const { return active_; }
  void SetActive(TextRecord* record) { active_ = record; }
  // Reads the record's blocks into `content`; false when it is no record.
  // `typing`, when given, receives the style text typed at the caret takes.
  bool Load(const TextRecord& record, TextContent& content, TextStyle* typing = nullptr);
  // Writes `content` into the record's blocks (the selection is clamped);
  // the insertion style is `typing`, else the style before the caret.
  bool Store(const TextContent& content, TextRecord& record, const TextStyle* typing = nullptr);
  // Writes a content into a text object, as one undoable change.
  int32_t StoreIntoObject(ObjectRef object, const TextContent& content);

  // --- information (views that stay valid until the same text is read again)
  void FillInfo(const void* key, const TextContent& content, TextObjectInfo& info);

  // --- the hook and routed messages
  TextHookRecord& hookRecord() { return hook_; }
  // The tool the hook procedure belongs to (its calls run as that tool's).
  void SetHookOwner(int16_t toolId);
  int32_t CallHook(int32_t event, void* record);
  void SendStyleChanged(TextRecord* record, uint32_t mask, const TextStyle& style);

  // --- copy and paste of the selection through a scrap (hook events 5 and 6)
  // The scrap belongs to the caller (FreeScrap).
  TextScrap Copy(TextRecord& record);
  int32_t Paste(TextRecord& record, TextScrap& scrap);
  void FreeScrap(TextScrap& scrap);

  // --- text streams (hook events 7 and 8)
  TextStream* currentStream() const { return current_; }
  TextStream* SetCurrentStream(TextStream* stream);
  std::unique_ptr<TextStream> Export(const TextContent& content);
  TextContent Import(TextStream& stream);
  int32_t AddStreamRecord(uint32_t owner, int32_t kind, const void* bytes, uint32_t size);

  // --- undo snapshots of text records (NewTextRangeUndoRecord ...)
  UndoRecord* NewUndoSnapshot(TextRecord* record, const void* data, uint32_t size);
  int32_t RunUndoSnapshot(UndoRecord* record, int32_t code);

 private:
  struct Blocks;
  struct View;
  struct Snapshot {
    TextRecord* record = nullptr;
    ObjectRef object = kNoObject;
    TextContent saved;
  };

  Host& host_;
  std::map<TextRecord*, std::unique_ptr<TextRecord>> records_;
  std::map<const TextRecord*, ObjectRef> objects_;
  std::map<const void*, std::unique_ptr<View>> views_;
  std::map<const TextRecord*, std::vector<std::shared_ptr<const TextRefHold>>> holds_;
  std::map<UndoRecord*, Snapshot> snapshots_;
  TextRecord* active_ = nullptr;
  TextHookRecord hook_{};
  int16_t hookOwner_ = -1;
  TextStream* current_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Operations on a text's content (text_content.cpp); positions from 0.
namespace text {
// The style of character `position` (clamped; the empty text's own style).
TextStyle StyleAt(const TextContent& content, int32_t position);
// The style typed text takes at `position`: that of the character before it.
TextStyle InsertionStyleAt(const TextContent& content, int32_t position);
void Insert(TextContent& content, int32_t at, std::string_view chars, const std::vector<TextStyle>& styles);
void Insert(TextContent& content, int32_t at, std::string_view chars, const TextStyle& style);
void Erase(TextContent& content, int32_t from, int32_t to);
// Applies the fields `mode` selects to [from, to).
void ApplyStyle(TextContent& content, int32_t from, int32_t to, uint32_t mode, const TextStyle& given);
void ApplyStyleFields(TextStyle& target, uint32_t mode, const TextStyle& given);
// Applies the fields to every paragraph [from, to] touches.
void ApplyParagraph(TextContent& content, int32_t from, int32_t to, uint32_t mask, const ParagraphFormat& given);
// The format of paragraph index `index` (from 1; 0 and unknown: the default).
ParagraphFormat FormatOf(const TextContent& content, int32_t index);
// Rebuilds runs, use counts and holds from per-character styles.
void Rebuild(TextContent& content, std::vector<TextStyle> perChar, TextStyle empty);
std::vector<TextStyle> Expand(const TextContent& content);
// A content with its tables in order (counts, merged styles, holds).
void Normalize(TextContent& content);
TextContent Plain(std::string_view chars, const TextStyle& style);

uint32_t CompareStyleFields(const TextStyle& a, const TextStyle& b, uint32_t mask);
void CopyStyleFields(TextStyle& to, const TextStyle& from, uint32_t mask);
uint32_t CompareParagraphFields(const ParagraphFormat& a, const ParagraphFormat& b, uint32_t mask);
void CopyParagraphFields(ParagraphFormat& to, const ParagraphFormat& from, uint32_t mask);
bool SameStyle(const TextStyle& a, const TextStyle& b);
bool SameFormat(const ParagraphFormat& a, const ParagraphFormat& b);
TextStyle DefaultStyle();
}  // namespace text

// Registers the content codec of text objects (text_codec.cpp).
void RegisterTextContentCodec();
void InstallTextProcs(HostProcs& procs);

}  // namespace lm::host
