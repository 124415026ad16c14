#include "text_links.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link_records.h"
#include "linkmarks_ids.h"
#include "object_comments.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr uint32_t kLinkHeaderSize = sizeof(ExtensionRecordHeader);
constexpr uint8_t kLinkRecordMark = 60;
// The styles whose records a link must keep: pictures, comments, link styles.
constexpr uint32_t kKeptExtensions = kRunInlinePicture | kRunComment | kRunLinkStyle;

HostContext& LinkContext() { return *ModuleHostGlobals->hostContext; }
TextRecord** EditedTextHandle() {
  HostContext& context = LinkContext();
  return context.editObject != -1 && context.activeText != nullptr ? &context.activeText : nullptr;
}

// A run that starts inside the selection with a record to keep: its start
// (-1 for 0, as 0 ends a list) and the reference of its style.
struct KeptRun {
  int32_t start;
  int32_t reference;
};

// The style table's entries that exist: those the run table counts and
// the block holds.
uint32_t StyleRoom(const TextRecord& record) {
  if (record.runs == nullptr || record.styles == nullptr) return 0;
  return std::min<uint32_t>(record.runs->styleCount, Host().GetBlockSize(record.styles) / sizeof(TextStyle));
}

bool Keeps(const TextStyle& style) { return style.useCount != 0 && (style.flags & kKeptExtensions) != 0; }

std::vector<KeptRun> CollectExtensionRuns(const TextRecord& record) {
  std::vector<KeptRun> kept;
  const uint32_t styles = StyleRoom(record);
  if (styles == 0) return kept;
  const TextRun* runs = RunsOf(record.runs);
  const uint32_t runRoom = (Host().GetBlockSize(record.runs) - sizeof(TextRunTable)) / sizeof(TextRun);
  const uint32_t count = std::min<uint32_t>(record.runs->runCount, runRoom);
  for (uint32_t i = 0; i < count; ++i) {
    const TextRun& run = runs[i];
    if (run.first < record.selStart || run.first >= record.selEnd) continue;
    if (run.style < 0 || uint32_t(run.style) >= styles || !Keeps(record.styles[run.style])) continue;
    kept.push_back({run.first == 0 ? -1 : run.first, record.styles[run.style].extension});
  }
  return kept;
}

// Each kept run's record gains the link's URL as its part B; equal records
// are shared. The rest of the selection keeps the plain link record.
int16_t MergeLinkIntoRecords(std::vector<KeptRun>& kept, const int32_t* link) {
  std::vector<uint8_t> url;
  if (const uint8_t* record = ExtensionRecord(*link)) {
    const ExtensionRecordHeader header = ReadRecordHeader(record);
    url.assign(record + kLinkHeaderSize + header.partASize,
               record + kLinkHeaderSize + header.partASize + header.partBSize);
  } else {
    return 0;
  }
  for (KeptRun& run : kept) {
    const uint8_t* record = run.reference > 0 ? ExtensionRecord(run.reference) : nullptr;
    if (record == nullptr) continue;
    ExtensionRecordHeader header = ReadRecordHeader(record);
    std::vector<uint8_t> merged(record, record + kLinkHeaderSize + header.partASize);
    merged.insert(merged.end(), url.begin(), url.end());
    header.partAOffset = kLinkHeaderSize;
    header.partBSize = uint32_t(url.size());
    header.partBOffset = kLinkHeaderSize + header.partASize;
    header.useCount = 0;
    WriteRecordHeader(merged.data(), header);
    const int32_t number = StoreExtensionRecord(merged);
    if (number == 0) return int16_t(kResultOutOfMemory);
    run.reference = number;
  }
  return 0;
}

// Gives the first character of each kept run its (merged) record again.
void RestoreExtensionRuns(TextRecord** handle, const std::vector<KeptRun>& kept) {
  const int32_t start = (*handle)->selStart, end = (*handle)->selEnd;
  for (const KeptRun& run : kept) {
    const int32_t at = run.start == -1 ? 0 : run.start;
    Host().SetTextSelection(at, at + 1, handle);
    TextStyle style{};
    style.extension = run.reference;
    Host().SetTextStyle(kReplaceReference, &style, 0, handle);
  }
  Host().SetTextSelection(start, end, handle);
}

// One undoable style change of the selection of `handle`.
void ChangeSelection(TextRecord** handle, uint32_t mode, const TextStyle& style, int32_t redraw) {
  TextChangeRecord change{};
  change.style = style;
  change.mask = mode;
  change.kind = kApplyPendingStyle;
  Host().NewTextRangeUndoRecord(0, 4, &change);
  Host().SetTextStyle(mode, &style, redraw, handle);
}

// Makes a text object the object in edit with all its text selected, runs
// `change` on it and brings the object up to date; the object stays in
// edit. 0 for other objects; -108 when it cannot be edited.
template <typename Change>
int16_t WithWholeTextInEdit(ObjectRef object, Change change) {
  if (Host().GetObjectKind(object) != kObjectText) return 0;
  if (Host().SetEditObject(object) == -1) return int16_t(kResultOutOfMemory);
  TextRecord** handle = EditedTextHandle();
  if (handle == nullptr) return 0;
  Host().ActivateText(handle);
  Host().SetTextSelection(0, (*handle)->length, handle);
  const int16_t status = change();
  Host().UpdateTextObject();
  return status;
}

// The change goes to the text the host reports the style of (a tool's text
// edited in place takes it through the host); with none, to the style of
// new text.
void ChangeCurrentStyle(uint32_t mask, const TextStyle& style) {
  if (SendStyleChange(-1, 0, mask, style) == 0) Host().SetDefaultTextStyle(mask, &style);
}

}  // namespace

int32_t SendStyleChange(int16_t tool, ObjectRef object, uint32_t mask, const TextStyle& style) {
  ModuleHostGlobals->pendingTextStyle = style;
  ModuleHostGlobals->pendingStyleMask = mask;
  ApplyTextStyleMessage message{};
  message.object = object;
  message.kind = kApplyPendingStyle;
  if (tool < 0) return Host().SendHostMessage(TM_APPLY_TEXT_STYLE, &message);
  return Host().SendToolMessage(tool, 0, TM_APPLY_TEXT_STYLE, &message);
}

// The link style's look: its face bits and an ink of its colour (released
// by the caller).
TextStyle LinkStyle(int32_t reference, const LinkLook& look, InkRef* ink) {
  *ink = Host().AddInk(kInkSolid, &look.colour, sizeof look.colour, "");
  TextStyle style{};
  style.face = look.styleBits;
  style.ownStyle = 0;
  style.ink = uint32_t(*ink);
  style.flags = kRunLink;
  style.extension = reference;
  return style;
}

int16_t ApplyLinkRecordToSelection(TextRecord** handle, int32_t reference, const LinkLook& look) {
  Host().PrepareTextRecordChange(handle);
  HostGlobals& globals = *ModuleHostGlobals;
  const int16_t building = globals.objectBuildFlag;
  globals.objectBuildFlag = 1;
  std::vector<KeptRun> kept = CollectExtensionRuns(**handle);
  const int16_t status = MergeLinkIntoRecords(kept, &reference);
  if (status == 0) {
    InkRef ink = 0;
    const TextStyle style = LinkStyle(reference, look, &ink);
    ChangeSelection(handle, kReplaceReference, style, 0);
    ChangeSelection(handle, kAddFlags | (look.linkStyleOn ? kLookFields : 0), style, 1);
    Host().UnrefInk(ink);
    if (!kept.empty()) RestoreExtensionRuns(handle, kept);
  }
  globals.objectBuildFlag = building;
  Host().RecalcText(handle);
  return status;
}

// The look text goes back to when its link is taken away.
TextStyle UnlinkedStyle() {
  TextStyle style{};
  style.ink = uint32_t(LinkContext().defaultTextInk);
  style.flags = ~uint32_t(kRunLink);
  style.extension = 0;
  return style;
}

int32_t NewLinkRecord(const char* url) {
  if (url == nullptr) return 0;
  const size_t length = std::strlen(url) + 1;
  // The text is padded with zeros to 4 bytes, so that the records after it
  // start where their parts can be read in place.
  std::vector<uint8_t> record(kLinkHeaderSize + ((length + 3) & ~size_t(3)), 0);
  ExtensionRecordHeader header{};
  header.partBSize = uint32_t(record.size() - kLinkHeaderSize);
  header.partBOffset = kLinkHeaderSize;
  header.byteOrder = kNativeOrder;
  header.mark = kLinkRecordMark;
  WriteRecordHeader(record.data(), header);
  std::memcpy(record.data() + kLinkHeaderSize, url, length);
  return StoreExtensionRecord(record);
}

std::string ExtensionRecordText(int32_t number) {
  const uint8_t* record = number > 0 ? ExtensionRecord(number) : nullptr;
  if (record == nullptr) return "";
  const ExtensionRecordHeader header = ReadRecordHeader(record);
  if (header.partBSize == 0) return "";
  const auto* text = reinterpret_cast<const char*>(record + kLinkHeaderSize + header.partASize);
  return std::string(text, strnlen(text, header.partBSize));
}

int16_t LinkEditedSelection(const char* url, const LinkLook& look) {
  TextRecord** handle = EditedTextHandle();
  if (handle == nullptr || (*handle)->selStart == (*handle)->selEnd) return 0;
  const int32_t reference = NewLinkRecord(url);
  if (reference == 0) return int16_t(kResultOutOfMemory);
  return ApplyLinkRecordToSelection(handle, reference, look);
}

int16_t LinkWholeTextObject(ObjectRef object, const char* url, const LinkLook& look) {
  const int16_t status = WithWholeTextInEdit(object, [&] { return LinkEditedSelection(url, look); });
  if (status == 0) Host().InvalidateObject(object, 1);
  return status;
}

int16_t LinkCurrentTextStyle(const char* url, const LinkLook& look) {
  const int32_t reference = NewLinkRecord(url);
  if (reference == 0) return int16_t(kResultOutOfMemory);
  InkRef ink = 0;
  const TextStyle style = LinkStyle(reference, look, &ink);
  ChangeCurrentStyle(kReplaceReference, style);
  ChangeCurrentStyle(kAddFlags | (look.linkStyleOn ? kLookFields : 0), style);
  Host().UnrefInk(ink);
  return 0;
}

void RemoveLinkFromEditedText(bool linkStyleOn) {
  TextRecord** handle = EditedTextHandle();
  if (handle == nullptr) return;
  Host().PrepareTextRecordChange(handle);
  HostGlobals& globals = *ModuleHostGlobals;
  const int16_t building = globals.objectBuildFlag;
  globals.objectBuildFlag = 1;
  const TextStyle style = UnlinkedStyle();
  ChangeSelection(handle, kReplaceReference | (linkStyleOn ? kLookFields : 0), style, 0);
  ChangeSelection(handle, kMaskFlags, style, 1);
  globals.objectBuildFlag = building;
  Host().RecalcText(handle);
}

int16_t UnassignTextObjectUrl(ObjectRef object, bool linkStyleOn) {
  return WithWholeTextInEdit(object, [&] {
    RemoveLinkFromEditedText(linkStyleOn);
    return int16_t(0);
  });
}

void RemoveLinkFromCurrentStyle(bool linkStyleOn) {
  const TextStyle style = UnlinkedStyle();
  ChangeCurrentStyle(kReplaceReference | (linkStyleOn ? kLookFields : 0), style);
  ChangeCurrentStyle(kMaskFlags, style);
}

std::vector<LinkedRun> LinkedRunsOf(const TextRunTable* table, const TextStyle* styles, int32_t length) {
  std::vector<LinkedRun> linked;
  if (table == nullptr || styles == nullptr) return linked;
  const TextRun* runs = RunsOf(table);
  for (int32_t i = 0; i < table->runCount; ++i) {
    if (runs[i].style < 0 || runs[i].style >= table->styleCount) continue;
    const TextStyle& style = styles[runs[i].style];
    if ((style.flags & kRunLink) == 0 || style.extension == 0) continue;
    const int32_t first = std::clamp(runs[i].first, 0, length);
    linked.push_back({first, std::clamp(runs[i + 1].first, first, length), style.extension});
  }
  return linked;
}

std::vector<LinkedRun> LinkedRunsOf(const TextObjectInfo& info) {
  return LinkedRunsOf(info.runs, info.styles, info.length);
}

bool HasLinkedRuns(ObjectRef object) {
  TextRunTable* table = Host().GetTextObjectRuns(object);
  if (table == nullptr) return false;
  const bool linked = !LinkedRunsOf(table, RunStylesOf(table), INT32_MAX).empty();
  Host().FreeTextRuns(table);
  return linked;
}

TextLinkSummary SummariseTextObjectLinks(ObjectRef object) {
  TextLinkSummary summary;
  TextObjectInfo info{};
  if (Host().GetObjectKind(object) != kObjectText || LinkContext().editObject != -1) return summary;
  if (Host().GetTextObjectInfo(object, &info) != 0) return summary;
  std::vector<std::string> texts;
  int32_t linkedEnd = 0;
  bool continuous = true;
  for (const LinkedRun& run : LinkedRunsOf(info)) {
    const std::string text = ExtensionRecordText(run.reference);
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    if (summary.firstReference == 0) {
      summary.firstReference = run.reference;
      summary.text = text;
    }
    if (run.first != linkedEnd) continuous = false;
    linkedEnd = run.end;
  }
  summary.count = int32_t(texts.size());
  summary.wholeTextLinked = summary.count == 1 && continuous && linkedEnd == info.length;
  return summary;
}

std::string GetEditedSelectionLink() {
  TextRecord** handle = EditedTextHandle();
  if (handle == nullptr) return "";
  const TextRecord& record = **handle;
  const uint32_t styles = StyleRoom(record);
  if (styles == 0) return "";
  const TextRun* runs = RunsOf(record.runs);
  const int32_t count = record.runs->runCount;
  const int32_t start = record.selStart;
  const int32_t end = record.selEnd == record.selStart ? record.selStart + 1 : record.selEnd;
  auto linkOf = [&](int32_t i) -> const TextStyle* {
    if (runs[i].style < 0 || uint32_t(runs[i].style) >= styles) return nullptr;
    const TextStyle& style = record.styles[runs[i].style];
    return (style.flags & kRunLink) != 0 && style.extension != 0 ? &style : nullptr;
  };
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    const TextStyle* style = linkOf(i);
    if (style == nullptr) continue;
    // The range goes on over the following runs of the same link.
    int32_t j = i + 1;
    while (j < count && linkOf(j) != nullptr && linkOf(j)->extension == style->extension) ++j;
    if (start >= runs[i].first && end <= runs[j].first) found = style->extension;
  }
  return ExtensionRecordText(found);
}

bool GetCurrentStyleLink(std::string* url) {
  url->clear();
  TextStyleQuery query{};
  Host().SendHostMessage(TM_OBJECT_GET_TEXT_STYLE, &query);
  if (query.answered == 0) return false;
  if ((query.style.flags & kRunLink) != 0 && query.style.extension > 0)
    *url = ExtensionRecordText(query.style.extension);
  return true;
}

int32_t CountLinkRuns(ObjectRef object) {
  TextObjectInfo info{};
  if (Host().GetObjectKind(object) != kObjectText || LinkContext().editObject != -1) return 0;
  if (Host().GetTextObjectInfo(object, &info) != 0) return 0;
  return int32_t(LinkedRunsOf(info).size());
}

void MarkDocumentTouched() {
  HostContext& context = LinkContext();
  context.changeMark = int16_t(context.changeMark % 10 + 2);
  context.changeMarkAnchor = -1;
}

}  // namespace lm::linkmarks
