#include "curve_text_clipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "edit_hook.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/services/clipboard_text.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr int16_t kNoMemory = -108;
constexpr int32_t kStrPaste = 19002;
constexpr int32_t kStrUndoCut = 19012, kStrRedoCut = 19013;
constexpr int32_t kStrUndoPaste = 19014, kStrRedoPaste = 19015;

ClipFormat TextFormat() {
  const uint32_t number = Services().clipboard->RegisterClipboardFormat(kTextClipFormatName, 0);
  return ClipFormat{0, kTextClipTag, number, kClipItemBlock};
}

// The selected characters as a scrap: header, styles, runs, characters.
std::vector<std::byte> ScrapOfSelection(CurveTextRecord* working, int32_t first, int32_t end) {
  std::vector<TextStyle> styles;
  std::vector<TextRun> runs;
  std::vector<uint8_t> chars;
  for (int32_t i = first; i < end; ++i) {
    const CurveTextChar& entry = CharTable(working)[i];
    const TextStyle& style = CurveTextStyleAt(working, entry.styleIndex)->style;
    auto same = [&style](const TextStyle& s) { return std::memcmp(&s, &style, sizeof s) == 0; };
    auto found = std::find_if(styles.begin(), styles.end(), same);
    if (found == styles.end()) {
      styles.push_back(style);
      found = styles.end() - 1;
    }
    const int16_t index = int16_t(found - styles.begin());
    if (runs.empty() || runs.back().style != index) runs.push_back(TextRun{int32_t(chars.size()), index, 0});
    chars.push_back(entry.txt[0]);
    if (entry.count == 2) chars.push_back(entry.txt[1]);
  }
  TextScrapHeader header{};
  header.length = uint32_t(chars.size());
  header.styleCount = uint32_t(styles.size());
  header.runCount = uint32_t(runs.size());
  header.runsOffset = uint32_t(sizeof header + styles.size() * sizeof(TextScrapStyle));
  header.charsOffset = header.runsOffset + uint32_t(runs.size() * sizeof(TextRun));
  std::vector<std::byte> scrap(header.charsOffset + chars.size());
  std::memcpy(scrap.data(), &header, sizeof header);
  for (size_t i = 0; i < styles.size(); ++i) {
    TextScrapStyle entry{};
    entry.style = styles[i];
    uint8_t name[256] = {};
    Host().GetFontName(styles[i].font, name);
    std::memcpy(entry.fontName, name + 1, std::min<size_t>(name[0], sizeof entry.fontName - 1));
    std::memcpy(scrap.data() + sizeof header + i * sizeof entry, &entry, sizeof entry);
  }
  if (!runs.empty()) std::memcpy(scrap.data() + header.runsOffset, runs.data(), runs.size() * sizeof(TextRun));
  if (!chars.empty()) std::memcpy(scrap.data() + header.charsOffset, chars.data(), chars.size());
  return scrap;
}

struct PastedRun {
  TextStyle style;
  std::vector<uint8_t> bytes;
};

// The runs of a scrap, believed only within its block; empty when it holds
// no characters or does not hold together.
std::vector<PastedRun> RunsOfScrap(const std::byte* bytes, uint32_t size) {
  std::vector<PastedRun> runs;
  TextScrapHeader header{};
  if (size < sizeof header) return runs;
  std::memcpy(&header, bytes, sizeof header);
  auto within = [size](uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; };
  if (!within(sizeof header, uint64_t(header.styleCount) * sizeof(TextScrapStyle)) ||
      !within(header.runsOffset, uint64_t(header.runCount) * sizeof(TextRun)) ||
      !within(header.charsOffset, header.length) || header.length == 0) {
    return runs;
  }
  for (uint32_t r = 0; r < header.runCount; ++r) {
    TextRun run{}, next{int32_t(header.length), 0, 0};
    std::memcpy(&run, bytes + header.runsOffset + r * sizeof run, sizeof run);
    if (r + 1 < header.runCount) std::memcpy(&next, bytes + header.runsOffset + (r + 1) * sizeof run, sizeof run);
    if (run.style < 0 || uint32_t(run.style) >= header.styleCount || run.first < 0 || next.first < run.first ||
        uint32_t(next.first) > header.length) {
      return {};
    }
    TextScrapStyle entry{};
    std::memcpy(&entry, bytes + sizeof header + size_t(run.style) * sizeof entry, sizeof entry);
    entry.fontName[sizeof entry.fontName - 1] = '\0';
    uint8_t name[256] = {uint8_t(std::strlen(entry.fontName))};
    std::memcpy(name + 1, entry.fontName, name[0]);
    int16_t font = 0;
    if (name[0] != 0 && Host().GetFontNumber(name, &font) == 0 && font != 0) entry.style.font = font;
    const auto* chars = reinterpret_cast<const uint8_t*>(bytes + header.charsOffset);
    runs.push_back({entry.style, std::vector<uint8_t>(chars + run.first, chars + next.first)});
  }
  return runs;
}

// The base element with the pasted run's character attributes.
CurveTextStyleElement RunElement(const CurveTextStyleElement& base, const TextStyle& run) {
  CurveTextStyleElement element = base;
  TextStyle& style = element.style;
  style.font = run.font;
  style.face = run.face;
  style.size = run.size;
  style.sizeFraction = run.sizeFraction;
  style.ink = run.ink;
  style.kerning = run.kerning;
  std::memcpy(style.scaleNum, run.scaleNum, sizeof style.scaleNum);
  std::memcpy(style.scaleDen, run.scaleDen, sizeof style.scaleDen);
  style.shift = run.shift;
  style.frameInk = run.frameInk;
  style.frameStroke = run.frameStroke;
  element.stCount = 0;
  return element;
}

// Every run at the caret or in place of the selection; false, with nothing
// changed, when one cannot be inserted whole.
bool InsertRuns(const std::vector<PastedRun>& runs) {
  CurveTextEditSession* session = EditSession();
  CurveTextRecord*& working = WorkingRecord();
  int32_t position = session->anchor;
  ToggleSelectionHighlight(false);
  if (session->selEnd != -1) {
    const int32_t first = std::min(session->anchor, session->selEnd);
    const int32_t last = std::max(session->anchor, session->selEnd) - 1;
    if (last >= first) RemoveCurveTextChars(working, first, last);
    position = first;
    session->selEnd = -1;
  } else if (CharTable(working)[position].angle == kNotPlaced) {
    return true;  // beyond the path's end nothing goes in
  }
  const int32_t baseIndex = session->typingStyle != -1 ? session->typingStyle
                            : position > 0             ? CharTable(working)[position - 1].styleIndex
                                                       : CharTable(working)[0].styleIndex;
  const CurveTextStyleElement base = *CurveTextStyleAt(working, baseIndex);
  const int32_t start = position;
  for (const PastedRun& run : runs) {
    const int32_t style = InternCurveTextStyle(&working, RunElement(base, run.style));
    if (style < 0) return false;
    // A double-byte character is one character of two bytes.
    bool whole = false;
    position += InsertRunChars(run.bytes.data(), int32_t(run.bytes.size()), style, position, &whole);
    if (!whole) return false;
  }
  RelayWorkingCopy(start, true);
  PlaceCaret(std::min(position, RealCharCount()), false);
  return true;
}

}  // namespace

int32_t CopyCurveText(Clipboard* clipboard) {
  CurveTextEditSession* session = EditSession();
  CurveTextRecord* working = WorkingRecord();
  if (session == nullptr || working == nullptr || clipboard == nullptr || session->selEnd == -1) return 0;
  const int32_t first = std::min(session->anchor, session->selEnd);
  const int32_t end = std::min<int32_t>(std::max(session->anchor, session->selEnd), RealCharCount());
  if (end <= first) return 0;
  const std::vector<std::byte> scrap = ScrapOfSelection(working, first, end);
  MemBlock block = Host().AllocMemBlock(uint32_t(scrap.size()), kMemFlagsZeroedTracked);
  if (block == nullptr) return 0;
  std::memcpy(block, scrap.data(), scrap.size());
  const ClipFormat format = TextFormat();
  const ClipItem item{kClipItemBlock, block, uint32_t(scrap.size())};
  if (Services().clipboard->PutClipboardData(clipboard, &format, &item, 0) != 0) {
    Host().FreeMemBlock(block);
    return 0;
  }
  return 1;
}

int32_t CutCurveText(Clipboard* clipboard) {
  UndoGroup group(kStrUndoCut, kStrRedoCut);
  PostEditStateUndo();
  const int32_t copied = CopyCurveText(clipboard);
  if (copied != 0) DeleteSelection(true, true);
  return copied;
}

int32_t PasteCurveText(Clipboard* clipboard) {
  CurveTextEditSession* session = EditSession();
  if (session == nullptr || WorkingRecord() == nullptr) return 0;
  ClipItem item{};
  const ClipFormat format = TextFormat();
  std::vector<PastedRun> runs;
  if (clipboard != nullptr && Services().clipboard->GetClipboardItem(clipboard, &format, &item) == 0) {
    const uint32_t size = item.size != 0 ? item.size : Host().GetBlockSize(item.data);
    runs = RunsOfScrap(static_cast<const std::byte*>(item.data), size);
  }
  size_t length = 0;
  for (const PastedRun& run : runs) length += run.bytes.size();
  const int32_t selected = session->selEnd == -1 ? 0 : std::abs(session->selEnd - session->anchor);
  // An empty text, or one the record cannot hold, changes nothing.
  if (length == 0 || RealCharCount() - selected + 1 + int64_t(length) > kMaxCurveTextChars) {
    Host().ShowErrorAlert(kNoMemory, ToolString().FromResource(kStrPaste), "");
    return 1;
  }
  UndoGroup group(kStrUndoPaste, kStrRedoPaste);
  // A paste is whole or not at all: what an insert could not take puts the
  // edit back as it was before the paste.
  const uint32_t size = Host().GetBlockSize(WorkingRecord());
  std::vector<std::byte> before(reinterpret_cast<std::byte*>(WorkingRecord()),
                                reinterpret_cast<std::byte*>(WorkingRecord()) + size);
  const CurveTextEditSession sessionBefore = *session;
  PostEditStateUndo();
  if (InsertRuns(runs)) return 1;
  auto* restored = static_cast<CurveTextRecord*>(Host().AllocMemBlock(size, kMemFlagsZeroedTracked));
  if (restored != nullptr) {
    std::memcpy(restored, before.data(), size);
    FreeWorkingRecord();
    WorkingRecord() = restored;
    if (CurveTextToolState* state = ToolState()) state->workingHeld = 1;
  }
  *session = sessionBefore;
  RelayWorkingCopy(0);
  group.Fail(kNoMemory);
  Host().ShowErrorAlert(kNoMemory, ToolString().FromResource(kStrPaste), "");
  return 1;
}

void CanPasteCurveText(MenuHandle item, Clipboard* clipboard) {
  const ClipFormat format = TextFormat();
  const bool has = clipboard != nullptr && Services().clipboard->HasClipboardData(clipboard, &format) != 0;
  has ? Host().SetMenuItemEnabled(item, 1) : Host().DisableMenuItem(item);
}

int32_t InsertRunChars(const uint8_t* bytes, int32_t n, int32_t style, int32_t position, bool* whole) {
  if (whole != nullptr) *whole = n <= 0;
  CurveTextRecord*& working = WorkingRecord();
  if (working == nullptr || n <= 0) return 0;
  const int16_t font = CurveTextStyleAt(working, style)->style.font;
  const bool doubleByte = Host().IsDoubleByteFont(font) != 0;
  std::vector<CurveTextChar> entries;
  for (int32_t i = 0; i < n; ++i) {
    CurveTextChar entry{};
    entry.styleIndex = int16_t(style);
    entry.txt[0] = bytes[i];
    entry.count = 1;
    if (doubleByte && i + 1 < n && Host().GetCharByteType(reinterpret_cast<const char*>(bytes), i) == kLeadByte) {
      entry.txt[1] = bytes[++i];
      entry.count = 2;
    }
    entries.push_back(entry);
  }
  // From the last to the first, each in front of the one after it.
  int32_t inserted = 0;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!InsertCurveTextChar(&working, position, *entry)) break;
    ++inserted;
  }
  if (whole != nullptr) *whole = inserted == int32_t(entries.size());
  return inserted;
}

}  // namespace lm::pathglyph
