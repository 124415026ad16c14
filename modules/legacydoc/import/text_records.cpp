#include "import/text_records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "import/import_state.h"
#include "import/text_links.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/services/page_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/stored_values.h"

namespace lm::legacydoc {
namespace {

// Each run ends where the next begins, the last at the end of the text.
bool CloseRuns(StoredText* out) {
  const uint32_t count = uint32_t(out->chars.size());
  for (size_t i = 0; i < out->runs.size(); ++i) {
    StoredTextRun& run = out->runs[i];
    run.end = i + 1 < out->runs.size() ? out->runs[i + 1].first : count;
    if (run.first > run.end || run.end > count) return false;
  }
  return true;
}

constexpr uint32_t kStoredLayoutSize = 120;
constexpr uint32_t kStoredTabSize = 6;
// The lines compared and the steps of tracking tried when matching them.
constexpr uint64_t kMatchedLines = 10;
constexpr int32_t kMatchingSteps = 60;

// The first link record of the link block at `at` (`size` bytes): false
// when its points or tail run past the block.
bool DecodeLink(const StoredValues& in, uint64_t at, uint64_t size, StoredText* out) {
  if (size < kTextLinkHeadSize) return false;
  const uint16_t flags = in.U16(at);
  out->attachedKind = uint32_t(in.base[at + 2]) << 24 | uint32_t(in.base[at + 3]) << 16 |
                      uint32_t(in.base[at + 4]) << 8 | in.base[at + 5];
  if ((flags & kTextLinkHasTail) == 0) return true;
  uint64_t tail = kTextLinkHeadSize, tailSize = kTextLinkTailSize;
  if ((flags & kTextLinkHasPoints) != 0) {
    const uint16_t points = in.U16(at + 16);
    if (points < 2) return false;
    tail = kTextLinkPointsStart + 8 * uint64_t(points - 2);
    tailSize = kTextLinkTailAfterPoints;
  }
  if (tail + tailSize > size) return false;
  out->linked = true;
  out->previousFrame = in.S16(at + tail + 2);
  out->nextFrame = in.S16(at + tail + 4);
  return true;
}

// The tab stops of the first tab list after the line table's layout record
// at `layout`, and the text's link. A block that ends before its layout record has none; one
// whose layout names more than the block holds does not add up.
bool DecodeTabs(const StoredValues& in, uint64_t bytes, uint64_t layout, StoredText* out) {
  if (layout + kStoredLayoutSize > bytes) return true;
  const uint64_t tabs =
      layout + kStoredLayoutSize + uint64_t(in.U32(layout + 12)) + in.U32(layout + 16) + in.U32(layout + 20);
  const uint64_t tabBytes = in.U32(layout + 24);
  const uint64_t links = tabs + tabBytes + in.U32(layout + 28), linkBytes = in.U32(layout + 32);
  if (links + linkBytes + in.U32(layout + 36) > bytes) return false;
  if (linkBytes != 0 && (in.U32(layout + 6) & kLayoutHasLink) != 0 && !DecodeLink(in, links, linkBytes, out))
    return false;
  out->lineCount = in.U16(layout + 10);
  const uint64_t starts = layout + kStoredLayoutSize;
  const uint64_t stored = std::min<uint64_t>({in.U32(layout + 12) / 4, uint64_t(out->lineCount), kMatchedLines});
  for (uint64_t i = 0; i < stored; ++i) out->lineStarts.push_back(in.U32(starts + 4 * i));
  for (uint64_t at = tabs; at + kStoredTabSize <= tabs + tabBytes; at += kStoredTabSize) {
    // The kind is in the low byte, the fill character in the high one.
    const uint16_t word = in.U16(at + 4);
    out->tabs.push_back({Fixed(in.U32(at)), int16_t(word & 0xFF), uint16_t(word >> 8), 0});
  }
  return true;
}

bool DecodeCurrent(const StoredValues& in, uint64_t bytes, uint32_t charCount, StoredText* out) {
  const uint64_t runArea = in.U32(26), styleArea = in.U32(34);
  const uint64_t runs = kTextHeaderSize + uint64_t(charCount) + (charCount & 1);
  const uint64_t styles = runs + runArea;
  if (styles + styleArea > bytes || runArea < 20) return false;
  const uint32_t runCount = in.U16(runs), styleCount = in.U16(runs + 2);
  if (20 + 6 * (uint64_t(runCount) + 1) > runArea || uint64_t(styleCount) * kStoredTextStyleSize > styleArea)
    return false;
  for (uint32_t i = 0; i < runCount; ++i) {
    const uint64_t entry = runs + 20 + 6 * uint64_t(i);
    const uint16_t style = in.U16(entry + 4);
    if (style >= styleCount) return false;
    StoredTextRun run = DecodeStoredTextStyle(in.base + styles + uint64_t(style) * kStoredTextStyleSize, in.windows);
    run.first = in.U32(entry);
    out->runs.push_back(run);
  }
  const uint64_t lines = styles + styleArea, lineArea = in.U32(30);
  if (!DecodeTabs(in, bytes, lines + lineArea, out)) return false;
  // The line table: {height, value} a line; the heights of the first lineCount add up to the text's.
  if (uint64_t(out->lineCount) * 8 <= lineArea && lines + lineArea <= bytes)
    for (int32_t i = 0; i < out->lineCount; ++i) out->totalHeight += int32_t(in.U32(lines + 8 * uint64_t(i)));
  return true;
}

bool DecodeOlder(const StoredValues& in, uint64_t bytes, uint32_t charCount, StoredText* out) {
  const uint64_t runArea = in.U32(26);
  const uint64_t runs = kTextHeaderSize + uint64_t(charCount);
  if (runs + 20 > bytes || runArea < 20) return false;
  const uint32_t runCount = std::max(in.U16(runs), in.U16(runs + 2));
  const uint64_t styles = runs + runArea;
  if (20 + 4 * uint64_t(runCount) > runArea || styles + uint64_t(runCount) * kOldTextStyleSize > bytes) return false;
  for (uint32_t i = 0; i < runCount; ++i) {
    const uint64_t s = styles + uint64_t(i) * kOldTextStyleSize;
    // These styles carry no colour of their own.
    out->runs.push_back(
        {in.U16(runs + 20 + 4 * uint64_t(i)), 0, in.S16(s + 6), in.base[s + 8], in.S16(s + 10), false, {0, 0, 0}, 0});
  }
  return true;
}

// The host font of entry `number` (from 1) of the file's font list, found
// by its name; font 1 when the list has no such entry or the host no such font.
int16_t HostFont(DocumentReader& reader, int16_t number) {
  CDualArray& clusters = reader.Clusters();
  const auto* list = static_cast<const uint8_t*>(clusters.GetDataPtr(kFontListBlock));
  const uint32_t entries = list != nullptr ? uint32_t(clusters.GetSize(kFontListBlock)) / kFontEntrySize : 0;
  if (number < 1 || uint32_t(number) > entries) return 1;
  uint8_t name[256] = {};
  const uint8_t* entry = list + (uint32_t(number) - 1) * kFontEntrySize;
  const uint8_t length = std::min<uint8_t>(entry[4], 127);
  name[0] = length;
  std::memcpy(name + 1, entry + 5, length);
  int16_t font = 1;
  if (Host().GetFontNumber(name, &font) == 0 || font < 1) return 1;
  return font;
}

// Every paragraph of the text in edit takes a ruler of these tab stops
// (default tabs after them at the host's interval).
void SetTabs(const std::vector<TabStop>& tabs, TextRecord** record) {
  const int16_t count = int16_t(std::min<size_t>(tabs.size(), INT16_MAX));
  std::vector<uint8_t> bytes(RulerSize(count), 0);
  auto* ruler = reinterpret_cast<RulerRecord*>(bytes.data());
  ruler->tabInterval = kDefaultTabInterval;
  ruler->tabCount = count;
  std::copy_n(tabs.begin(), count, TabsOf(ruler));
  ParagraphFormat format{};
  format.rulerIndex = Host().FindOrAddRuler(record, ruler);
  if (format.rulerIndex == 0) return;
  Host().SetTextSelection(0, (*record)->length, record);
  Host().SetParagraphFormat(record, kParaRuler, &format);
}

// Spaces the runs' characters out or in, a step of size / 256 at a time,
// until the host, wrapping the text in its frame, breaks the lines where the
// file did (or the steps run out).
void MatchLineBreaks(const StoredText& text, TextRecord** record) {
  if (text.lineStarts.empty()) return;
  const int32_t savedWidth = (*record)->autoWidth;
  (*record)->autoWidth = 0;
  std::vector<Fixed> tracking;
  for (const StoredTextRun& run : text.runs) tracking.push_back(run.tracking);
  for (int32_t step = 0; step < kMatchingSteps; ++step) {
    Host().RecalcText(record);
    const int32_t direction = CompareLineBreaks(text, (*record)->lineStarts, (*record)->lineCount);
    if (direction == 0) break;
    for (size_t i = 0; i < text.runs.size(); ++i) {
      const StoredTextRun& run = text.runs[i];
      tracking[i] += direction * (Fixed(run.size) << 8);
      TextStyle style{};
      style.kerning = tracking[i];
      Host().SetTextSelection(int32_t(run.first), int32_t(run.end), record);
      Host().SetTextStyle(kSelectKerning, &style, 0, record);
    }
  }
  (*record)->autoWidth = savedWidth;
}

// The host's lines, broken where the file broke them, take the file's
// height: the difference is spread evenly over them as extra spacing.
void SpreadLineHeights(const StoredText& text, TextRecord** record) {
  const TextRecord& laid = **record;
  if (laid.lineHeights == nullptr || laid.lineCount <= 0 ||
      Host().GetBlockSize(laid.lineHeights) < uint32_t(laid.lineCount) * sizeof(TextLineEntry))
    return;
  auto* lines = static_cast<TextLineEntry*>(laid.lineHeights);
  int64_t height = 0;
  for (int32_t i = 0; i < laid.lineCount; ++i) height += lines[i].height;
  const Fixed extra = LineSpacingToMatch(text, laid.lineCount, height);
  // A file of lines lower than nothing is not followed.
  if (extra == 0 || std::any_of(lines, lines + laid.lineCount,
                                [&](const TextLineEntry& line) { return int64_t(line.height) + extra <= 0; }))
    return;
  for (int32_t i = 0; i < laid.lineCount; ++i) lines[i].extraSpacing += extra;
  Host().RecalcText(record);
}

// The neighbouring frames of a text that is a frame of a story.
struct FrameNeighbours {
  bool linked;
  ObjectRef previous, next;
};

// Types the runs into the object made the one in edit; the host's result.
int32_t TypeRuns(DocumentReader& reader, const ObjectRecord& r, const StoredText& text, ObjectRef object,
                 const FrameNeighbours& frames) {
  HostGlobals& globals = *ModuleHostGlobals;
  globals.inTextUpdate = 1, globals.objectBuildFlag = 1, globals.textEditMode = 1;
  int32_t status = -1;
  TextRecord** record = &globals.hostContext->activeText;
  std::vector<InkRef> inks;
  if (Host().SetEditObject(object) != -1 && *record != nullptr) {
    Host().ActivateTextRecord(record);
    Host().SetTextSelection(0, 0, record);
    for (const StoredTextRun& run : text.runs) {
      // A run without a colour of its own takes the object's colour.
      const TextStyle style = HostTextStyle(reader, run,
                                            r.mode == 4   ? r.backColor
                                            : run.colored ? run.rgb
                                                          : r.foreColor);
      inks.push_back(style.ink);
      Host().SetTextStyle(kSelectFont | kSelectFace | kSelectSize | kSelectInk | kSelectKerning | kSelectScaling,
                          &style, 0, record);
      if (run.end > run.first) Host().InsertText(text.chars.data() + run.first, int32_t(run.end - run.first), record);
    }
    if (!text.tabs.empty()) SetTabs(text.tabs, record);
    MatchLineBreaks(text, record);
    Host().RecalcText(record);
    SpreadLineHeights(text, record);
    // Linked once laid out: the story's other frames are not texts yet.
    if (frames.linked && !GiveFrameLink(*record, object, frames.previous, frames.next))
      status = -1;
    else
      status = Host().UpdateTextObject();
    Host().EndTextEdit();
  }
  for (InkRef ink : inks) Host().UnrefInk(ink);
  globals.inTextUpdate = 0, globals.objectBuildFlag = 0, globals.textEditMode = 0;
  return status;
}

}  // namespace

StoredTextRun DecodeStoredTextStyle(const uint8_t* s, bool windows) {
  const StoredValues in{s, windows};
  // The scales across (+22 over +26) and down (+24 over +28).
  const double across = ScaleRatio(in.S16(22), in.S16(26)) / ScaleRatio(in.S16(24), in.S16(28));
  return {
      0,     0, in.S16(6), s[8], in.S16(10), in.U16(0) != 0, {in.U16(12), in.U16(14), in.U16(16)}, Fixed(in.U32(18)),
      across};
}

TextStyle HostTextStyle(DocumentReader& reader, const StoredTextRun& run, const RGBColor16& rgb) {
  TextStyle style{};
  style.font = HostFont(reader, run.font);
  style.face = run.face;
  style.size = std::max<int16_t>(run.size, 1);
  style.kerning = run.tracking;
  style.scaleNum[0] = style.scaleNum[1] = style.scaleDen[0] = style.scaleDen[1] = 1;
  const long across = std::clamp<long>(std::lround(run.across * kStoredScaleUnit), 1, 32767);
  if (across != kStoredScaleUnit) style.scaleNum[0] = int16_t(across), style.scaleDen[0] = kStoredScaleUnit;
  ColorRecord color{};
  Host().SetColorRGB(&rgb, &color);
  style.ink = Host().AddInk(kInkSolid, &color, sizeof color, "");
  return style;
}

int32_t CompareLineBreaks(const StoredText& text, const int32_t* hostStarts, int32_t hostCount) {
  const size_t shared =
      std::min<size_t>(text.lineStarts.size(), hostStarts != nullptr ? size_t(std::max(0, hostCount)) : 0);
  for (size_t i = 0; i < shared; ++i) {
    if (int64_t(text.lineStarts[i]) < hostStarts[i]) return 1;
    if (int64_t(text.lineStarts[i]) > hostStarts[i]) return -1;
  }
  if (hostCount == text.lineCount) return 0;
  return hostCount < text.lineCount ? 1 : -1;
}

Fixed LineSpacingToMatch(const StoredText& text, int32_t hostCount, int64_t hostHeight) {
  if (text.totalHeight <= 0 || hostCount != text.lineCount || hostCount <= 0) return 0;
  return Fixed(std::clamp<int64_t>((text.totalHeight - hostHeight) / hostCount, INT32_MIN, INT32_MAX));
}

bool DecodeTextBlock(const uint8_t* data, uint32_t bytes, bool windows, StoredText* out) {
  *out = StoredText{};
  if (data == nullptr || bytes < kTextHeaderSize) return false;
  const StoredValues in{data, windows};
  const uint32_t charCount = in.U32(18);
  if (kTextHeaderSize + uint64_t(charCount) > bytes) return false;
  out->chars.assign(data + kTextHeaderSize, data + kTextHeaderSize + charCount);
  out->rotation = in.S16(24);
  const bool current = in.S16(14) == kCurrentTextLayout;
  if (!(current ? DecodeCurrent(in, bytes, charCount, out) : DecodeOlder(in, bytes, charCount, out))) return false;
  return CloseRuns(out);
}

int32_t ConvertText(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef object, bool* skip) {
  *skip = false;
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  StoredText text;
  if (!DecodeTextBlock(data, std::min(bytes, r.dataSize), reader.IsWindows(), &text)) {
    Import().unrecognisedData = true;
    *skip = true;
    return 0;
  }
  FrameNeighbours frames{text.linked, 0, 0};
  if (text.linked) {
    frames.previous = LinkedTextFrame(reader, number, text.previousFrame);
    frames.next = LinkedTextFrame(reader, number, text.nextFrame);
  }
  // The kind attached to the text, reported once when the host lacks it.
  if (text.attachedKind != 0 && !Import().attachedKindSeen) {
    Import().attachedKindSeen = true;
    if (Host().FindObjectTypeByCode(text.attachedKind) == 0) AddMissingKind(text.attachedKind, 0);
  }
  if (Host().MakeObjectOfKind(kObjectText, object) != 0) return -1;
  const FixedRect frame = BoundsOf(r, reader.IsWindows());
  Host().SetObjectBounds(&frame, object);
  if (const int32_t status = TypeRuns(reader, r, text, object, frames); status != 0) return status;
  if (text.linked) Import().textLinks.push_back({object, Services().page->GetCurrentLayer()});
  if (text.rotation != 0) {
    Host().RecalcObjectBounds(object, 1);
    FixedRect bounds{};
    Host().GetObjectBounds(object, &bounds);
    FixedPoint centre{};
    Host().GetFixedRectCenter(&bounds, &centre);
    // The file turns text the other way round.
    if (const int32_t status = Host().RotateObject(object, Fixed((360 - int32_t(text.rotation)) << 16), &centre);
        status != 0)
      return status;
  }
  return 0;
}

}  // namespace lm::legacydoc
