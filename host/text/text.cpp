// The Text theme: text records and their blocks, information views, the
// hook, routed messages and the undo snapshots of text edits.
#include "host/text.h"

#include <algorithm>
#include <cstring>

#include "host/actions.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/undo.h"
#include "sdk/fixed.h"
#include "text_procs_internal.h"
#include "text_record_blocks.h"

namespace lm::host {

const TextMessageRoute& TextMessageRouteOf(TextMessage message) {
  for (const TextMessageRoute& route : kTextMessageRoutes) {
    if (route.message == message) return route;
  }
  return kTextMessageRoutes[0];
}

// The tables an information record points into.
struct Text::View {
  TextContent content;
  std::vector<std::byte> runs;
  std::vector<std::byte> paragraphs;
  std::vector<int32_t> lineStarts;
  std::vector<TextLineEntry> lineTable;
};

namespace {

using textblocks::BlockSize;
using textblocks::SizeBlock;

std::weak_ptr<int> gTextAlive;

// The run table written over `bytes`, whose storage is reused.
void WriteRunTable(const TextContent& content, std::vector<std::byte>& bytes) {
  bytes.assign(sizeof(TextRunTable) + (content.runs.size() + 1) * sizeof(TextRun), std::byte{});
  auto* table = reinterpret_cast<TextRunTable*>(bytes.data());
  table->runCount = uint16_t(content.runs.size());
  table->styleCount = uint16_t(content.styles.size());
  TextRun* runs = RunsOf(table);
  std::copy(content.runs.begin(), content.runs.end(), runs);
  runs[content.runs.size()] = TextRun{int32_t(content.chars.size()) + 1, -1, 0};
}

// The paragraph table: the formats, then one entry per ruler; written over
// `bytes` as the run table is.
void WriteParagraphTable(const TextContent& content, std::vector<std::byte>& bytes) {
  size_t size = sizeof(TextStyleBlock) + content.paragraphs.size() * sizeof(ParagraphFormat);
  for (const RulerBytes& ruler : content.rulers) size += sizeof(RulerEntryHeader) + ruler.size();
  bytes.assign(size, std::byte{});
  auto* block = reinterpret_cast<TextStyleBlock*>(bytes.data());
  block->formatCount = int32_t(content.paragraphs.size());
  block->rulerCount = int32_t(content.rulers.size());
  std::copy(content.paragraphs.begin(), content.paragraphs.end(), FormatsOf(block));
  size_t at = sizeof(TextStyleBlock) + content.paragraphs.size() * sizeof(ParagraphFormat);
  for (const RulerBytes& ruler : content.rulers) {
    RulerEntryHeader header{};
    header.length = uint32_t(ruler.size());
    std::memcpy(bytes.data() + at, &header, sizeof header);
    std::memcpy(bytes.data() + at + sizeof header, ruler.data(), ruler.size());
    at += sizeof header + ruler.size();
  }
}

std::vector<std::byte> RunTableBytes(const TextContent& content) {
  std::vector<std::byte> bytes;
  WriteRunTable(content, bytes);
  return bytes;
}

std::vector<std::byte> ParagraphBytes(const TextContent& content) {
  std::vector<std::byte> bytes;
  WriteParagraphTable(content, bytes);
  return bytes;
}

// The rulers of a paragraph table of `size` bytes, as far as they are whole.
std::vector<RulerBytes> ReadRulers(const TextStyleBlock* block, size_t size, size_t formats) {
  std::vector<RulerBytes> rulers;
  const auto* bytes = reinterpret_cast<const std::byte*>(block);
  size_t at = sizeof(TextStyleBlock) + formats * sizeof(ParagraphFormat);
  for (int32_t i = 0; i < block->rulerCount; ++i) {
    if (at > size || size - at < sizeof(RulerEntryHeader)) break;
    RulerEntryHeader header;
    std::memcpy(&header, bytes + at, sizeof header);
    const size_t room = size - at - sizeof header;
    if (header.length > room) break;
    std::optional<RulerBytes> ruler = text::ReadRuler(bytes + at + sizeof header, header.length);
    if (!ruler) break;
    rulers.push_back(std::move(*ruler));
    at += sizeof header + header.length;
  }
  return rulers;
}

int32_t TextUndoProc(UndoRecord* record, int32_t code, void* /*data*/) {
  if (gTextAlive.expired() || Host::Current() == nullptr) return 0;
  return CurrentHost().text().RunUndoSnapshot(record, code);
}

}  // namespace

Text::Text(Host& host) : host_(host), typing_(kTypingBufferSize, '\0') {
  gTextAlive = alive_;
  InstallTextProcs(host.procs());
  textprocs::InstallTextCommandProcs(host);
  textprocs::PublishTextRevealSuite(host);
  RegisterTextContentCodec();
  // The faces first: the text section's styles name them.
  RegisterDocumentFacesCodec();
  RegisterDocumentTextCodec();
  host.globals().typingBuffer = typing_.data();
  host.globals().typingCount = 0;
  host.globals().faceKeepMask = 0;
  host.globals().runFlagKeepMask = 0;
}

Text::~Text() {
  host_.actions().SetTextCommandPlayer(nullptr);
  host_.globals().typingBuffer = nullptr;
  host_.globals().typingCount = 0;
  edit_ = EditSession{};
  snapshots_.clear();
  views_.clear();
  holds_.clear();
  while (!records_.empty()) Release(records_.begin()->first);
}

// --- records

TextRecord* Text::NewRecord(const Rect16* destination) {
  auto record = std::make_unique<TextRecord>();
  std::memset(record.get(), 0, sizeof(TextRecord));
  if (destination != nullptr) record->rect = *destination;
  TextRecord* address = record.get();
  records_.emplace(address, std::move(record));
  if (!Store(text::Plain("", text::DefaultStyle()), *address)) {
    Release(address);
    return nullptr;
  }
  return address;
}

void Text::Release(TextRecord* record) {
  auto it = records_.find(record);
  if (it == records_.end()) return;
  for (void* block : {static_cast<void*>(record->chars), static_cast<void*>(record->runs),
                      static_cast<void*>(record->styles), static_cast<void*>(record->paragraphs),
                      static_cast<void*>(record->insertionStyle), static_cast<void*>(record->lineStarts),
                      static_cast<void*>(record->ruler), record->lineHeights, record->shapeBlock}) {
    if (BlockSize(host_, block) > 0) host_.procs().FreeMemBlock(block);
  }
  objects_.erase(record);
  layouts_.erase(record);
  handles_.erase(record);
  views_.erase(record);
  holds_.erase(record);
  if (active_ == record) active_ = nullptr;
  if (edit_.record == record) {
    edit_ = EditSession{};
    PublishEdit();
  }
  if (lastDelete_.first == record) lastDelete_ = {nullptr, nullptr};
  records_.erase(it);
}

bool Text::IsRecord(const TextRecord* record) const {
  return record != nullptr && records_.count(const_cast<TextRecord*>(record)) > 0;
}

ObjectRef Text::ObjectOf(const TextRecord* record) const {
  auto it = objects_.find(record);
  return it == objects_.end() ? kNoObject : it->second;
}

TextRecord* Text::OpenObject(ObjectRef ref) {
  DrawingObject* object = host_.documents().FindObject(ref);
  if (object == nullptr || object->kind() != kObjectText) return nullptr;
  const FixedRect& frame = object->header.frame;
  const Rect16 rect{int16_t(FixedRound(frame.top)), int16_t(FixedRound(frame.left)), int16_t(FixedRound(frame.bottom)),
                    int16_t(FixedRound(frame.right))};
  TextRecord* record = NewRecord(&rect);
  if (record == nullptr) return nullptr;
  record->autoWidth = FollowsItsText(*object) ? 1 : 0;
  // A text object that was never given text takes the defaults for new text.
  const bool fresh = object->extras().text.chars.empty() && object->extras().text.runs.empty();
  const DocumentText* defaults = nullptr;
  if (Document* document = host_.documents().FindDocument(object->document)) defaults = &document->text;
  TextContent content =
      fresh ? text::Plain("", defaults ? defaults->defaultStyle : text::DefaultStyle()) : object->extras().text;
  if (fresh) {
    content.data = object->extras().text.data;
    if (defaults != nullptr) {
      text::ApplyParagraph(content, 0, 0, ~0u & ~uint32_t(kParaRuler), defaults->defaultFormat);
      content.ownRuler = defaults->defaultRuler;
    }
  }
  if (!Store(content, *record)) {
    Release(record);
    return nullptr;
  }
  objects_[record] = ref;
  return record;
}

TextRecord* Text::OpenRecordOf(ObjectRef object) const {
  if (edit_.object == object && edit_.record != nullptr) return edit_.record;
  for (const auto& [record, ref] : objects_) {
    if (ref == object) return const_cast<TextRecord*>(record);
  }
  return nullptr;
}

bool Text::Load(const TextRecord& record, TextContent& content, TextStyle* typing) {
  if (!IsRecord(&record)) return false;
  const uint32_t charBytes = BlockSize(host_, record.chars);
  const int32_t length = std::clamp(record.length, 0, int32_t(charBytes));
  content.chars.assign(record.chars != nullptr ? record.chars : "", size_t(length));

  // Counts are believed only as far as their blocks reach.
  const uint32_t runBytes = BlockSize(host_, record.runs);
  const uint32_t styleBytes = BlockSize(host_, record.styles);
  size_t runCount = 0;
  size_t styleCount = 0;
  if (runBytes >= sizeof(TextRunTable)) {
    runCount = std::min<size_t>(record.runs->runCount, (runBytes - sizeof(TextRunTable)) / sizeof(TextRun));
    styleCount = std::min<size_t>(record.runs->styleCount, styleBytes / sizeof(TextStyle));
  }
  content.styles.assign(record.styles, record.styles + styleCount);
  content.runs.clear();
  const TextRun* runs = runCount > 0 ? RunsOf(record.runs) : nullptr;
  for (size_t i = 0; i < runCount; ++i) {
    TextRun run = runs[i];
    if (run.style < 0 || size_t(run.style) >= styleCount) continue;
    run.first = std::clamp(run.first, content.runs.empty() ? 0 : content.runs.back().first, length);
    if (content.runs.empty()) run.first = 0;
    content.runs.push_back(run);
  }

  const uint32_t paragraphBytes = BlockSize(host_, record.paragraphs);
  content.paragraphs.clear();
  content.rulers.clear();
  if (paragraphBytes >= sizeof(TextStyleBlock)) {
    const size_t stated = size_t(std::max(record.paragraphs->formatCount, 0));
    const size_t count = std::min(stated, (paragraphBytes - sizeof(TextStyleBlock)) / sizeof(ParagraphFormat));
    const ParagraphFormat* formats = FormatsOf(record.paragraphs);
    content.paragraphs.assign(formats, formats + count);
    if (count == stated) content.rulers = ReadRulers(record.paragraphs, paragraphBytes, count);
  }
  content.ownRuler.clear();
  if (std::optional<RulerBytes> own = text::ReadRuler(record.ruler, BlockSize(host_, record.ruler))) {
    content.ownRuler = std::move(*own);
  }
  LoadLayoutParts(record, content);
  content.data.flags = record.flags;
  if (auto it = objects_.find(&record); it != objects_.end()) {
    if (DrawingObject* object = host_.documents().FindObject(it->second)) {
      content.data = object->extras().text.data;
      content.data.flags = record.flags;
      content.frameInfo = object->extras().text.frameInfo;
    }
  }
  // The format the record names for its insertion point (TextRecord +60)
  // stays, so that text a module inserts there can take it.
  text::Normalize(content, size_t(std::clamp<int32_t>(record.paragraph, 0, int32_t(content.paragraphs.size()))));

  if (typing != nullptr) {
    if (BlockSize(host_, record.insertionStyle) >= 2 + sizeof(TextStyle) &&
        (record.insertionStyle[0] != std::byte{0} || record.insertionStyle[1] != std::byte{0})) {
      std::memcpy(typing, record.insertionStyle + 2, sizeof(TextStyle));
      typing->useCount = 0;
    } else {
      *typing = text::InsertionStyleAt(content, std::clamp(record.selStart, 0, length));
    }
  }
  return true;
}

bool Text::Store(const TextContent& content, TextRecord& record, const TextStyle* typing) {
  if (!IsRecord(&record)) return false;
  const int32_t length = int32_t(content.chars.size());
  const std::vector<std::byte> runs = RunTableBytes(content);
  const std::vector<std::byte> paragraphs = ParagraphBytes(content);
  const size_t styleCount = std::max<size_t>(content.styles.size(), 1);
  if (!SizeBlock(host_, record.chars, uint32_t(length + 1)) || !SizeBlock(host_, record.runs, uint32_t(runs.size())) ||
      !SizeBlock(host_, record.styles, uint32_t(styleCount * sizeof(TextStyle))) ||
      !SizeBlock(host_, record.paragraphs, uint32_t(paragraphs.size())) ||
      !SizeBlock(host_, record.insertionStyle, uint32_t(2 + sizeof(TextStyle)))) {
    return false;
  }
  std::memcpy(record.chars, content.chars.data(), size_t(length));
  record.chars[length] = '\0';
  std::memcpy(record.runs, runs.data(), runs.size());
  std::memset(record.styles, 0, styleCount * sizeof(TextStyle));
  std::copy(content.styles.begin(), content.styles.end(), record.styles);
  std::memcpy(record.paragraphs, paragraphs.data(), paragraphs.size());
  if (content.ownRuler.empty()) {
    if (BlockSize(host_, record.ruler) > 0) host_.procs().FreeMemBlock(record.ruler);
    record.ruler = nullptr;
  } else if (SizeBlock(host_, record.ruler, uint32_t(content.ownRuler.size()))) {
    std::memcpy(record.ruler, content.ownRuler.data(), content.ownRuler.size());
  } else {
    return false;
  }
  record.length = length;
  record.selStart = std::clamp(record.selStart, 0, length);
  record.selEnd = std::clamp(record.selEnd, record.selStart, length);
  const TextStyle insertion = typing != nullptr ? *typing : text::InsertionStyleAt(content, record.selStart);
  const uint16_t one = 1;
  std::memcpy(record.insertionStyle, &one, 2);
  std::memcpy(record.insertionStyle + 2, &insertion, sizeof(TextStyle));
  record.flags = content.data.flags;
  if (!StoreLayout(content, record)) return false;
  holds_[&record] = content.holds;  // the inks the record's styles name stay alive
  return true;
}

int32_t Text::StoreIntoObject(ObjectRef ref, const TextContent& content) {
  Documents& documents = host_.documents();
  DrawingObject* object = documents.FindObject(ref);
  if (object == nullptr || object->kind() != kObjectText) return kResultRefused;
  ObjectChange change(host_, {ref});
  object->editExtras().text = content;
  change.Commit();
  return kResultOk;
}

// --- information

void Text::FillInfo(const void* key, const TextContent& content, TextObjectInfo& info, const TextLayout& layout,
                    const LayoutFrame& frame, const void* shapeBlock) {
  // A text asked for again (an export asks for each text several times)
  // takes its view over: the tables are written into the storage they had.
  std::unique_ptr<View>& slot = views_[key];
  if (slot == nullptr) slot = std::make_unique<View>();
  View* view = slot.get();
  view->content = content;
  WriteRunTable(content, view->runs);
  WriteParagraphTable(content, view->paragraphs);
  layout.LineStartsInto(view->lineStarts);
  layout.LineTableInto(frame, view->lineTable);
  info.chars = view->content.chars.c_str();
  info.runs = reinterpret_cast<const TextRunTable*>(view->runs.data());
  info.styles = view->content.styles.data();
  info.lineStarts = view->lineStarts.data();
  info.lineHeights = view->lineTable.data();
  info.lineCount = int16_t(std::min<size_t>(layout.lines.size(), 32767));
  info.shapeBlock = shapeBlock;
  if (shapeBlock != nullptr) shapeViews_[shapeBlock] = content.shapeBlock.size();
  info.length = int32_t(content.chars.size());
  info.paragraphs = reinterpret_cast<const TextStyleBlock*>(view->paragraphs.data());
  info.flags = content.data.flags;
  info.ownRuler = view->content.ownRuler.empty() ? nullptr : view->content.ownRuler.data();
  info.paragraphAtStart = content.runs.empty() ? 0 : text::StyleAt(content, 0).paragraph;
}

const TextContent* Text::ContentOfInfo(const TextObjectInfo* info) const {
  if (info == nullptr) return nullptr;
  for (const auto& [key, view] : views_) {
    if (info->runs == reinterpret_cast<const TextRunTable*>(view->runs.data())) return &view->content;
  }
  return nullptr;
}

uint32_t Text::ParagraphTableSize(const TextStyleBlock* block) const {
  if (block == nullptr) return 0;
  for (const auto& [key, view] : views_) {
    if (block == reinterpret_cast<const TextStyleBlock*>(view->paragraphs.data()))
      return uint32_t(view->paragraphs.size());
  }
  return BlockSize(host_, block);
}

// --- the hook and routed messages

void Text::SetHookOwner(int16_t toolId) { hookOwner_ = toolId; }

int32_t Text::CallHook(int32_t event, void* record) {
  if (hook_.hook == nullptr) return 0;
  Tools& tools = host_.tools();
  if (hookOwner_ >= 0 && tools.Get(hookOwner_) != nullptr) {
    Tools::CallerScope scope(tools, hookOwner_);
    return hook_.hook(event, record);
  }
  return hook_.hook(event, record);
}

void Text::SendStyleChanged(TextRecord* record, uint32_t mask, const TextStyle& style) {
  const TextMessageRoute& route = TextMessageRouteOf(TextMessage::kStyleChanged);
  const int16_t tool = host_.tools().Find(route.toolCode);
  if (tool < 0) return;
  TextStyleChanged message{record, mask, &style};
  host_.tools().Send(tool, route.code, &message);
}

bool Text::AskPaneState(PaneStateRecord& state) {
  const TextMessageRoute& route = TextMessageRouteOf(TextMessage::kPaneState);
  const int16_t tool = host_.tools().Find(route.toolCode);
  if (tool < 0) return false;
  PaneStateRecord answer{-1, -1, -1, -1};
  host_.tools().Send(tool, route.code, &answer);
  if (answer.paletteShown == -1) return false;  // not written: the document has no pane state
  state = answer;
  return true;
}

uint8_t Text::SendTextKey(int32_t kind, uint8_t character) {
  const TextMessageRoute& route = TextMessageRouteOf(TextMessage::kKey);
  const int16_t tool = host_.tools().Find(route.toolCode);
  if (tool < 0) return 0;
  TextKeyMessage message{kind, 0, {}};
  TextKeyCharacter key{0, character, {}};
  host_.tools().Send(tool, route.code, &message, reinterpret_cast<uintptr_t>(&key));
  return message.result;
}

bool Text::SuggestAtPoint(Point16 window) {
  const TextMessageRoute& route = TextMessageRouteOf(TextMessage::kSuggest);
  const int16_t tool = host_.tools().Find(route.toolCode);
  if (tool < 0) return false;
  return host_.tools().Send(tool, route.code, &window) != 0;
}

DocumentText& Text::documentText() {
  Document* document = host_.documents().current();
  return document != nullptr ? document->text : ownText_;
}

void Text::NotifyAttributesChanged() { host_.messages().Broadcast(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr); }

// --- undo snapshots

UndoRecord* Text::NewUndoSnapshot(TextRecord* record, const void* data, uint32_t size) {
  Snapshot snapshot;
  if (!Load(*record, snapshot.saved)) return nullptr;
  snapshot.record = record;
  snapshot.object = ObjectOf(record);
  return PostSnapshot(std::move(snapshot), data, size);
}

UndoRecord* Text::NewObjectUndoSnapshot(ObjectRef object, const void* data, uint32_t size) {
  if (TextRecord* open = object == edit_.object ? edit_.record : OpenRecordOf(object))
    return NewUndoSnapshot(open, data, size);
  const DrawingObject* found = host_.documents().FindObject(object);
  if (found == nullptr || found->kind() != kObjectText) return nullptr;
  Snapshot snapshot;
  snapshot.object = object;
  snapshot.saved = found->extras().text;
  return PostSnapshot(std::move(snapshot), data, size);
}

UndoRecord* Text::PostSnapshot(Snapshot snapshot, const void* data, uint32_t size) {
  Undo& undo = host_.undo();
  const uint32_t owner = host_.tools().callerCode();
  UndoRecord* made = undo.NewServiceRecord(&TextUndoProc, size, owner);
  if (made == nullptr) return nullptr;
  std::memcpy(undo.Data(made), data, size);
  snapshots_[made] = std::move(snapshot);
  undo.PostWithStatus(made, kResultOk);
  return undo.IsLive(made) ? made : nullptr;
}

int32_t Text::RunUndoSnapshot(UndoRecord* record, int32_t code) {
  auto it = snapshots_.find(record);
  if (it == snapshots_.end()) return kResultOk;
  Snapshot& snapshot = it->second;
  if (code != 1 && code != 2) {
    snapshots_.erase(it);
    return kResultOk;
  }
  // Undo and redo both swap the saved text with the live one: the record it
  // was made for while that is open, else the record open for its object
  // now, else the object.
  TextRecord* target = IsRecord(snapshot.record) && ObjectOf(snapshot.record) == snapshot.object ? snapshot.record
                       : snapshot.object != kNoObject ? OpenRecordOf(snapshot.object)
                                                      : nullptr;
  DrawingObject* object = host_.documents().FindObject(snapshot.object);
  if (object != nullptr && object->kind() != kObjectText) object = nullptr;
  if (target != nullptr) {
    if (target == edit_.record) FlushTyped(*target);
    TextContent live;
    Load(*target, live);
    if (!Store(snapshot.saved, *target)) return kResultOutOfMemory;
    if (object != nullptr) object->editExtras().text = snapshot.saved;
    snapshot.saved = std::move(live);
  } else if (object != nullptr) {
    std::swap(object->editExtras().text, snapshot.saved);
  }
  return kResultOk;
}

bool Text::FollowsDeleteRecord(TextRecord* record) const {
  return lastDelete_.first == record && lastDelete_.second != nullptr && host_.undo().InGroup() &&
         host_.undo().IsLive(lastDelete_.second);
}

}  // namespace lm::host
