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
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_content.h"
#include "host/text_layout.h"
#include "sdk/host_procs.h"
#include "sdk/messages.h"
#include "sdk/text_exchange.h"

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
class Messages;
class Fonts;
struct FontEntry;

// Font numbers <-> names for text that leaves the document (the document
// file, scraps). Unknown numbers give ""; unknown names give 0.
std::string FontNameOfNumber(int16_t font);
int16_t FontNumberOfName(std::string_view name);

// Messages of the text engine that go to one tool only, never broadcast.
// 271 is two of them, told apart by their receiver.
enum class TextMessage { kStyleChanged, kPaneState, kKey, kSuggest };
struct TextMessageRoute {
  TextMessage message;
  uint32_t code;
  uint32_t toolCode;
};
inline constexpr TextMessageRoute kTextMessageRoutes[] = {
    {TextMessage::kStyleChanged, TM_TEXT_STYLE_CHANGED, 0x70636567},  // 'pceg', the text extensions
    {TextMessage::kPaneState, TM_GET_PANE_STATE, 0x74797065},         // 'type', the type module
    {TextMessage::kKey, TM_TEXT_KEY, 0x5350454C},                     // 'SPEL', the speller
    {TextMessage::kSuggest, TM_SUGGEST_AT_POINT, 0x5350454C},         // the speller
};
// The route of a message of the text engine.
const TextMessageRoute& TextMessageRouteOf(TextMessage message);

// The keys the user presses in the text being edited, as the user script
// names them (host/ui_script.h gives the key codes).
enum class TextKey { kCharacter, kReturn, kTab, kBackspace, kDelete, kLeft, kRight, kUp, kDown, kHome, kEnd, kEscape };

// A scrap of copied text with its style table (TextScrapStyleTable).
struct TextScrap {
  MemBlock styleTable = nullptr;
  MemBlock scrap = nullptr;
};

struct DrawingObject;

// Nonzero field 512: the object's frame follows its text (auto-sized).
bool FollowsItsText(const DrawingObject& object);
// What a text object is laid out in: its frame, shape block and kept line
// spacing (no slant owner is asked).
LayoutRequest ObjectLayoutRequest(const DrawingObject& object);

class Text {
 public:
  explicit Text(Host& host);
  ~Text();
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // Once the messages exist: the host's answers to TM_APPLY_TEXT_STYLE.
  void InstallMessageHandlers(Messages& messages);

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

  // Replaces the selection with `chars` in its style (a caret: the typing
  // style); the caret ends after them.
  int32_t Insert(TextRecord* record, std::string_view chars);
  // Reads the record, lets `change` edit its text and writes it back; the
  // characters typed into the record go in first. `change` answers the
  // typing style to keep, or null for the style before the caret.
  template <typename Change>
  int32_t Edit(TextRecord* record, Change change);

  // --- information (views that stay valid until the same text is read again)
  // `shapeBlock` is where the text's shape block lies (the record's block,
  // or the object's own bytes), handed out at +48.
  void FillInfo(const void* key, const TextContent& content, TextObjectInfo& info, const TextLayout& layout,
                const LayoutFrame& frame, const void* shapeBlock);
  // The size of a shape block a record or an information record handed out; 0 when unknown.
  size_t ShapeBlockSize(const void* block) const;
  // The content an info record or a paragraph table of one describes, or null.
  const TextContent* ContentOfInfo(const TextObjectInfo* info) const;
  // The bytes a paragraph table handed out (a record's block or a view) spans; 0 when unknown.
  uint32_t ParagraphTableSize(const TextStyleBlock* block) const;

  // --- the object in edit (text_edit.cpp): one at a time, its record in
  // HostContext::activeText and its reference in HostContext::editObject.
  int32_t SetEditObject(ObjectRef object);
  ObjectRef editObject() const { return edit_.object; }
  TextRecord* editRecord() const { return edit_.record; }
  // The object in edit gets its text (and its frame when the record sized
  // itself); then nothing is in edit.
  void EndEdit();
  int16_t UpdateEditObject();
  bool BeginEditing(TextRecord* record);
  void SaveContext();
  void RestoreContext();
  // Inserts the characters typed into the object in edit's record.
  int32_t FlushTyped(TextRecord& record);
  // Lays the record out: its lines, and its rectangle when it sizes itself.
  void Recalc(TextRecord& record);
  // The record open for `object`: the one in edit, else one OpenObject made.
  TextRecord* OpenRecordOf(ObjectRef object) const;

  // --- layout (text_record_layout.cpp)
  // The record's frame: its rectangle with the fractions of its edges.
  LayoutFrame FrameOf(const TextRecord& record) const;
  // What asks the owner of a slant block (message 78) for each line's shift;
  // empty for any other block. `address` is the block handed to the owner.
  SlantOffsetProc SlantOf(std::span<const std::byte> block, const void* address, Rect16 frame, bool vertical);
  // The record's shape block and the extra spacing of its line table.
  void LoadLayoutParts(const TextRecord& record, TextContent& content);
  // Writes the content's shape block into the record, lays it out and
  // writes its line starts and line table.
  bool StoreLayout(const TextContent& content, TextRecord& record, TextLayout* laidOut = nullptr);
  // Tells the text-flow tool that a linked frame's text was edited or laid
  // out again (TM_TEXT_REFLOW). The tool's own edits of other frames are
  // told while it runs (the flow goes on down the story); a frame whose
  // reflow is running is not told again. `shortened`: the edit took
  // characters away, and the frame may take text back from its neighbours.
  void NotifyReflow(TextRecord& record, bool shortened = false);
  // After the user typed or deleted in a text of a fixed frame: the text
  // flow hears of it (TM_FLOW_TEXT, kFlowTextEdited), to make or dissolve
  // the flow of the object in edit.
  void TellFlowOfUserEdit();
  // After the user scaled a text's frame: the owner of its slant hears of
  // it (TM_TEXT_FRAME_SCALED) with the edges the frame had, while the text
  // is in edit, and the text keeps what the owner changed.
  void TellFrameScaled(ObjectRef object, const FixedRect& before);
  // A stable handle (the address of a pointer to the record) for a record.
  TextRecord** HandleOf(TextRecord* record);
  // The layout the record was last given, or null.
  const TextLayout* LayoutOf(const TextRecord* record) const;
  // A text object laid out in its frame, and what it was laid out in.
  TextLayout LayOutObject(DrawingObject& object, LayoutRequest* request = nullptr);
  // The same, shared with the kept layouts (for a request that only reads it).
  std::shared_ptr<const TextLayout> SharedLayOutObject(DrawingObject& object, LayoutRequest* request = nullptr);
  // Reports a wrong shape block once per block.
  void ReportShapeProblem(const void* block, const std::string& problem);
  const std::vector<std::string>& reportedProblems() const { return reportedProblems_; }

  // --- the user at the keyboard (text_typing.cpp); "" or what went wrong.
  std::string UserEdit(ObjectRef object, int32_t start, int32_t end);
  // The user leaves the text they edited: the edit ends, and every listener
  // hears that the object the user opened was edited (TM_OBJECT_EDITED).
  void EndUserEdit();
  std::string UserType(std::string_view text);
  // Types UTF-8 text as the characters of the font it goes in: its bytes in
  // a family's Unicode face, the host's characters (1252) in any other;
  // fails for a character that font's text cannot hold.
  std::string UserTypeUtf8(std::string_view utf8);
  std::string UserKey(TextKey key, char character, uint32_t modifiers);
  std::string SelectForUser(int32_t start, int32_t end);
  // Backspace at the start of a linked frame: the last character of the
  // frame before with text goes, and the text flow pulls the story back
  // (TM_TEXT_LENGTH_CHANGED); one undo step. False when nothing went.
  bool BackspaceIntoPreviousFrame();
  // Puts the caret `caret` characters into the story of the frames from
  // `head`, in whichever frame holds that place now (the last one past the
  // story's end), and edits that frame. With `typedIn`, a place in the
  // story's last frame other than `typedIn` ends the editing instead: typing
  // does not go on into the last frame of a chain (the flow's overflow
  // holder), as the flow ends it when a push takes the caret there.
  void PlaceCaretInStory(ObjectRef head, int32_t caret, ObjectRef typedIn = kNoObject);

  // --- the current document's defaults and style sheets (the host's own
  // when no document is current).
  DocumentText& documentText();
  // Broadcasts TM_NOTIFY_ATTRIBUTES_CHANGED.
  void NotifyAttributesChanged();
  // How many BeginTextStyleChange brackets are open.
  int32_t& styleChangeDepth() { return styleChangeDepth_; }

  // --- the hook and routed messages
  TextHookRecord& hookRecord() { return hook_; }
  // The tool the hook procedure belongs to (its calls run as that tool's).
  void SetHookOwner(int16_t toolId);
  int32_t CallHook(int32_t event, void* record);
  // Inline pictures are sized through the hook (event 1).
  InlinePictureProc InlinePictureSizes();
  void SendStyleChanged(TextRecord* record, uint32_t mask, const TextStyle& style);
  // TM_GET_PANE_STATE to the type module; false when it is not there or did not answer.
  bool AskPaneState(PaneStateRecord& state);
  // TM_TEXT_KEY to the speller, before `character` is taken; its result byte.
  uint8_t SendTextKey(int32_t kind, uint8_t character);
  // TM_SUGGEST_AT_POINT to the speller: its menu for the word under the
  // window point; true when it showed one.
  bool SuggestAtPoint(Point16 window);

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
  // A text read from a document file (`path` in it), shown to the hook
  // (event 9) when it has extension styles.
  void CheckLoaded(TextContent& content, const std::string& path);
  int32_t AddStreamRecord(uint32_t owner, int32_t kind, const void* bytes, uint32_t size);

  // --- undo snapshots of text records (NewTextRangeUndoRecord ...)
  UndoRecord* NewUndoSnapshot(TextRecord* record, const void* data, uint32_t size);
  // The same for a text object's stored text, whether or not it is open.
  UndoRecord* NewObjectUndoSnapshot(ObjectRef object, const void* data, uint32_t size);
  int32_t RunUndoSnapshot(UndoRecord* record, int32_t code);
  // The delete record a range record made next in the same undo step pairs with.
  void NoteDeleteRecord(TextRecord* record, UndoRecord* made) { lastDelete_ = {record, made}; }
  bool FollowsDeleteRecord(TextRecord* record) const;

 private:
  struct EditSession {
    ObjectRef object = kNoObject;
    TextRecord* record = nullptr;
    Rect16 openedRect{};  // the rectangle the object had when it was opened
    bool editing = false;
    int32_t anchor = 0;  // the end of the selection that stays while it is extended
  };
  struct SavedContext {
    ObjectRef object = kNoObject;
    int32_t selStart = 0;
    int32_t selEnd = 0;
  };
  void PublishEdit();

  struct Blocks;
  struct View;
  struct Snapshot {
    TextRecord* record = nullptr;
    ObjectRef object = kNoObject;
    TextContent saved;
  };
  UndoRecord* PostSnapshot(Snapshot snapshot, const void* data, uint32_t size);

  Host& host_;
  std::map<TextRecord*, std::unique_ptr<TextRecord>> records_;
  std::map<const TextRecord*, ObjectRef> objects_;
  std::map<const void*, std::unique_ptr<View>> views_;
  std::map<const TextRecord*, std::vector<std::shared_ptr<const TextRefHold>>> holds_;
  std::map<UndoRecord*, Snapshot> snapshots_;
  std::map<const TextRecord*, TextLayout> layouts_;
  std::set<const void*> reportedShapes_;
  std::map<const void*, size_t> shapeViews_;
  std::map<const TextRecord*, std::unique_ptr<TextRecord*>> handles_;
  std::vector<ObjectRef> reflowing_;  // the frames whose reflow runs, outermost first
  std::vector<std::string> reportedProblems_;
  TextRecord* active_ = nullptr;
  TextHookRecord hook_{};
  int16_t hookOwner_ = -1;
  TextStream* current_ = nullptr;
  EditSession edit_;
  // The object the user opened for editing, until they leave it.
  ObjectRef userEdited_ = kNoObject;
  std::vector<SavedContext> contexts_;
  std::vector<char> typing_;  // HostGlobals::typingBuffer
  std::pair<TextRecord*, UndoRecord*> lastDelete_{nullptr, nullptr};
  DocumentText ownText_;  // used while no document is current
  int32_t styleChangeDepth_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

template <typename Change>
int32_t Text::Edit(TextRecord* record, Change change) {
  if (!IsRecord(record)) return kResultRefused;
  if (record == edit_.record) FlushTyped(*record);
  TextContent content;
  TextStyle typing{};
  if (!Load(*record, content, &typing)) return kResultRefused;
  const TextContent before = content;
  const TextStyle* keep = change(*record, content, typing);
  if (!Store(content, *record, keep)) return kResultOutOfMemory;
  if (!(content == before))
    NotifyReflow(*record, content.chars.size() < before.chars.size());  // not for a selection alone
  return kResultOk;
}

// Operations on a text's content (text_content.cpp, text_paragraphs.cpp);
// positions from 0.
namespace text {
// What SetTextStyle keeps of the face byte and the flags when its mode has
// both kSelectOr and kSelectAnd (HostGlobals::faceKeepMask, runFlagKeepMask).
struct StyleKeep {
  uint8_t face = 0;
  uint32_t flags = 0;
};
// What continuous reads met: the OR of the face bytes and the run flags.
struct StyleUnions {
  uint8_t face = 0;
  uint32_t flags = 0;
};
// One paragraph: [from, to), its return included.
struct Span {
  int32_t from;
  int32_t to;
};
inline constexpr int16_t kMaxTabStops = 1000;

// The style of character `position` (clamped; the empty text's own style).
TextStyle StyleAt(const TextContent& content, int32_t position);
// The style typed text takes at `position`: that of the character before it.
TextStyle InsertionStyleAt(const TextContent& content, int32_t position);
void Insert(TextContent& content, int32_t at, std::string_view chars, const std::vector<TextStyle>& styles);
void Insert(TextContent& content, int32_t at, std::string_view chars, const TextStyle& style);
void Erase(TextContent& content, int32_t from, int32_t to);
// Applies the fields `mode` selects to [from, to).
void ApplyStyle(TextContent& content, int32_t from, int32_t to, uint32_t mode, const TextStyle& given,
                const StyleKeep& keep = {});
void ApplyStyleFields(TextStyle& target, uint32_t mode, const TextStyle& given, const StyleKeep& keep = {});
// The flags word a change of `mode` leaves: cleared, ORed or ANDed with the
// given flags when the mode names that combiner, else replaced by them.
uint32_t CombinedFlags(uint32_t flags, uint32_t given, uint32_t mode);
// Applies the fields to every paragraph [from, to] touches.
void ApplyParagraph(TextContent& content, int32_t from, int32_t to, uint32_t mask, const ParagraphFormat& given);
// The format of paragraph index `index` (from 1; 0 and unknown: the default).
ParagraphFormat FormatOf(const TextContent& content, int32_t index);
// Rebuilds runs, use counts and holds from per-character styles. The first
// `keptFormats` paragraph formats stay even while no paragraph uses them.
void Rebuild(TextContent& content, std::vector<TextStyle> perChar, TextStyle empty, size_t keptFormats = 0);
std::vector<TextStyle> Expand(const TextContent& content);
// A content with its tables in order (counts, merged styles, holds).
void Normalize(TextContent& content, size_t keptFormats = 0);
TextContent Plain(std::string_view chars, const TextStyle& style);

uint32_t CompareStyleFields(const TextStyle& a, const TextStyle& b, uint32_t mask);
void CopyStyleFields(TextStyle& to, const TextStyle& from, uint32_t mask);
uint32_t CompareParagraphFields(const ParagraphFormat& a, const ParagraphFormat& b, uint32_t mask);
void CopyParagraphFields(ParagraphFormat& to, const ParagraphFormat& from, uint32_t mask);
bool SameStyle(const TextStyle& a, const TextStyle& b);
bool SameFormat(const ParagraphFormat& a, const ParagraphFormat& b);
TextStyle DefaultStyle();

// Paragraphs (text_paragraphs.cpp).
int32_t ParagraphStart(const TextContent& content, int32_t offset);
// The offset of the return that ends the paragraph holding `offset`, or the length.
int32_t ParagraphEnd(const TextContent& content, int32_t offset);
// Every paragraph [from, to] touches (a caret: its paragraph).
std::vector<Span> ParagraphsOf(const TextContent& content, int32_t from, int32_t to);
// The format index of the paragraph holding `offset`.
int32_t FormatIndexAt(const TextContent& content, int32_t offset);
// The index of the run holding `offset`.
int32_t RunAt(const TextContent& content, int32_t offset);
RulerBytes DefaultRuler();
// A copy of the ruler at `data` when its tab count is sane and it fits in `available` bytes.
std::optional<RulerBytes> ReadRuler(const void* data, size_t available);
uint32_t FindOrAddRuler(TextContent& content, const RulerBytes& ruler);
// The style of [from, to) (a caret: `caret`) and the bits of `mask` the same throughout.
uint32_t ContinuousStyle(const TextContent& content, int32_t from, int32_t to, const TextStyle& caret, uint32_t mask,
                         TextStyle& out, StyleUnions& unions);
uint32_t ContinuousFormat(const TextContent& content, int32_t from, int32_t to, uint32_t mask, ParagraphFormat& out);

// Double-byte text (text_double_byte.cpp): the type of the byte at `offset`.
inline constexpr int32_t kByteSingle = 0;
inline constexpr int32_t kByteLead = 1;
inline constexpr int32_t kByteTrail = 2;
// `whole`: `chars` is the whole text, not only its bytes up to `offset`.
int32_t ByteType(std::string_view chars, int32_t offset, bool whole);
// The same where the run's font is double-byte or UTF-8 (a UTF-8
// character's later bytes are its trail); single elsewhere.
int32_t ByteTypeInContent(const TextContent& content, int32_t offset, const Fonts& fonts);

// Characters of more than one byte (text_chars.cpp). The code page a font's
// runs are in: 932 for a double-byte font, CP_UTF8 for a family's Unicode
// face, 1252 for no font.
uint32_t RunCodePage(const FontEntry* font);
// How many bytes the character at `at` of a run in `codePage` takes: 2 for a
// 932 lead byte with a byte after it, 1 to 4 for UTF-8 by its lead byte, 1
// for any other byte (a stray or cut UTF-8 byte is a character of its own);
// 0 past the run.
int32_t CharLength(uint32_t codePage, std::string_view run, size_t at);
// What a stray byte of UTF-8 text stands for (platform::Utf8CharAt); it is
// drawn as the face's missing glyph.
inline constexpr char32_t kStrayByte = 0xFFFD;
// The bytes [start, end) of the whole character that holds byte `offset`:
// one byte in single-byte runs, and in 932 runs unless `doubleByte`.
struct CharSpan {
  int32_t start;
  int32_t end;
};
CharSpan CharAround(const TextContent& content, int32_t offset, const Fonts& fonts, bool doubleByte);

// Style sheets and defaults (text_style_sheets.cpp, text_defaults.cpp).
// The id of an entry whose based-on chain comes back round, or 0.
int32_t FindBasedOnCycle(const StyleSheet<CharacterStyleEntry>& sheet);
int32_t FindBasedOnCycle(const StyleSheet<ParagraphStyleEntry>& sheet);
// Takes (delta 1) or drops (-1) the counts of the inks and stroke an entry sets.
void HoldEntryInks(const CharacterStyleEntry& entry, int delta);
// The defaults hold the inks and the stroke they name.
void HoldDefaultInks(DocumentText& defaults);
}  // namespace text

// Registers the content codec of text objects (text_codec.cpp) and the
// document file's section of a document's text state (text_document_codec.cpp).
void RegisterTextContentCodec();
void RegisterDocumentTextCodec();
// The document file's "faces": the font programs its text is drawn with.
void RegisterDocumentFacesCodec();
// The host's characters (code page 1252) of UTF-8 text; false when it holds a
// character they cannot hold.
bool HostCharsFromUtf8(std::string_view utf8, std::string& chars);
std::string HostCharsToUtf8(std::string_view chars);

// How many typed characters HostGlobals::typingBuffer holds before they go in.
inline constexpr size_t kTypingBufferSize = 256;
void InstallTextProcs(HostProcs& procs);

}  // namespace lm::host
