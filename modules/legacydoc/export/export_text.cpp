// Text objects written as text blocks of the current layout: the
// characters, one style per run (font entry, face, size, colour, tracking),
// the host's line starts and heights, the layout record and the first paragraph's tab stops.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_walk.h"
#include "import/text_records.h"
#include "sdk/byte_order.h"
#include "sdk/font_records.h"
#include "sdk/host_services.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kLayoutRecordSize = 120;
constexpr uint32_t kLayoutMarker = 0x32526544;

// The entry of the saved font list (the host's list in order, from 1) of a host font.
int16_t FontEntryOf(int16_t font) {
  int16_t count = 0;
  const uint8_t* list = Host().GetFontList(&count);
  for (int16_t i = 0; list != nullptr && i < count; ++i) {
    FontListEntry entry{};
    std::memcpy(&entry, list + kFontListHeaderSize + sizeof entry * size_t(i), sizeof entry);
    if (entry.fontNumber == font) return int16_t(i + 1);
  }
  return 1;
}

void Append16(std::vector<uint8_t>& out, uint16_t v) {
  uint8_t b[2];
  StoreLE16(b, v);
  out.insert(out.end(), b, b + 2);
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  StoreLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

// Where a transformed text is written: its transformation taken apart into
// a scale in the text's own axes, then a turn; the turn is stored in whole
// degrees (the other way round from the host's), the height's scale goes
// into the font sizes and line heights, the width's into the characters'
// horizontal scale, both into the frame. A slant has no place in the block.
struct TextPlacement {
  int16_t rotation = 0;
  double width = 1, height = 1;  // the scales across and down the text
  bool slantLost = false;        // a slant (or a mirroring) was left out
};

// The placement of `object` and its frame moved and sized so that the
// stored text, turned about the frame's centre, lands where the text is.
TextPlacement PlaceText(ObjectRef object, FixedRect* frame) {
  TextPlacement place;
  Matrix m{};
  if (Services().transform == nullptr || Services().transform->GetObjectTransform(object, &m) == 0) return place;
  const double* a = m.m;
  // The first column is the turned width, the second the turned height and the slant.
  const double angle = std::atan2(-a[1], a[0]), c = std::cos(angle), s = std::sin(angle);
  const double width = std::hypot(a[0], a[1]), slant = a[3] * c - a[4] * s, height = a[3] * s + a[4] * c;
  if (width < 1e-6 || height < 1e-6) {
    place.slantLost = true;
    return place;
  }
  place.slantLost = std::fabs(slant) > 1e-6 * height;
  place.width = width, place.height = height;
  place.rotation = int16_t(std::lround(std::fmod(360 - angle * 180 / M_PI + 720, 360)) % 360);
  // Sums and differences of places in doubles: in Fixed they overflow near its limits.
  const double left = FixedToDouble(frame->left), right = FixedToDouble(frame->right);
  const double top = FixedToDouble(frame->top), bottom = FixedToDouble(frame->bottom);
  const double x = (left + right) / 2, y = (top + bottom) / 2;
  const double cx = x * a[0] + y * a[3] + a[6], cy = x * a[1] + y * a[4] + a[7];
  const double w = (right - left) * width / 2, h = (bottom - top) * height / 2;
  *frame = {DoubleToFixed(cy - h), DoubleToFixed(cx - w), DoubleToFixed(cy + h), DoubleToFixed(cx + w)};
  return place;
}

Fixed Scaled(Fixed v, double by) { return Fixed(std::clamp<double>(std::round(double(v) * by), INT32_MIN, INT32_MAX)); }

// The tab stops of the text's first paragraph (its own ruler's when the
// paragraph names none), as stored tab entries: position, then the kind in
// the low byte and the fill character in the high one.
std::vector<uint8_t> StoredTabs(TextRecord* record, double width) {
  ParagraphFormat format{};
  Host().GetParagraphFormatAt(&record, 0, &format);
  const RulerRecord* ruler = record->ruler;
  if (format.rulerIndex != 0 && record->paragraphs != nullptr) {
    const RulerEntryHeader* entry = Host().GetRulerEntry(record->paragraphs, int32_t(format.rulerIndex));
    if (entry != nullptr) ruler = reinterpret_cast<const RulerRecord*>(entry + 1);
  }
  std::vector<uint8_t> out;
  for (int16_t i = 0; ruler != nullptr && i < ruler->tabCount; ++i) {
    const TabStop& tab = TabsOf(ruler)[i];
    Append32(out, uint32_t(Scaled(tab.position, width)));
    Append16(out, uint16_t((tab.kind & 0xFF) | ((tab.leader & 0xFF) << 8)));
  }
  return out;
}

// The link of a text that is a frame of a story; false for any other text.
bool FrameLinkOf(ObjectRef object, TextLinkData* link) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || (info.flags & kTextLinked) == 0 || info.shapeBlock == nullptr)
    return false;
  const TextLinkData* stored = Host().GetTextLinkData(const_cast<void*>(info.shapeBlock));
  if (stored == nullptr || (stored->previous == 0 && stored->next == 0)) return false;
  *link = *stored;
  return true;
}

}  // namespace

void ExportWalk::NameLinkedFrames() {
  const auto recordOf = [&](ObjectRef frame) {
    const auto at = textRecords_.find(frame);
    return frame != 0 && at != textRecords_.end() ? at->second : 0;
  };
  CDualArray& segments = reader_.Segments();
  for (const FrameTail& tail : frameTails_) {
    // The data's segment (from 1) and the place in it, as the record was given them.
    const int32_t segment = int32_t(tail.dataOffset >> 16) + 1;
    const uint32_t at = (tail.dataOffset & 0xFFFF) + tail.at;
    if (segment > segments.Count() || at + kTextLinkTailSize > uint32_t(segments.GetSize(segment))) continue;
    uint8_t* data = static_cast<uint8_t*>(segments.GetDataPtr(segment)) + at;
    StoreLE16(data + 2, uint16_t(recordOf(tail.previous)));
    StoreLE16(data + 4, uint16_t(recordOf(tail.next)));
  }
}

bool ExportWalk::ExportText(ObjectRef object) {
  TextRecord* record = nullptr;
  if (Host().OpenObjectText(object, &record, 0) == -1 || record == nullptr) return false;
  const std::string chars(record->chars != nullptr ? record->chars : "", size_t(std::max(0, record->length)));
  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  const TextPlacement place = PlaceText(object, &frame);
  if (place.slantLost) ++slantsLeft_;
  const std::vector<uint8_t> tabs = StoredTabs(record, place.width);
  // Where the host breaks the lines, so that a reader can break them there too.
  std::vector<uint8_t> starts;
  const int32_t lineCount = record->lineStarts != nullptr ? std::clamp(record->lineCount, 0, 32767) : 0;
  for (int32_t i = 0; i < lineCount; ++i) Append32(starts, uint32_t(record->lineStarts[i]));
  Append32(starts, uint32_t(chars.size()));
  // And the lines' heights, their extra spacing included, so that it opens as tall.
  std::vector<uint8_t> lines(8 * size_t(std::max(lineCount, 1) + 1), 0);
  if (record->lineHeights != nullptr &&
      Host().GetBlockSize(record->lineHeights) >= uint32_t(lineCount) * sizeof(TextLineEntry)) {
    const auto* entries = static_cast<const TextLineEntry*>(record->lineHeights);
    for (int32_t i = 0; i < lineCount; ++i)
      StoreLE32(lines.data() + 8 * size_t(i), uint32_t(Scaled(entries[i].height, place.height)));
  }
  Host().ReleaseTextRecord(record);
  TextRunTable* table = Host().GetTextObjectRuns(object);
  if (table == nullptr) return false;
  const TextRun* runs = RunsOf(table);
  const TextStyle* styles = RunStylesOf(table);
  std::vector<uint8_t> runArea, styleArea;
  // Every run its own style, in order.
  uint16_t runCount = 0;
  for (uint16_t i = 0; i < table->runCount; ++i) {
    const int16_t index = runs[i].style;
    if (index < 0 || index >= int16_t(table->styleCount) || runs[i].first > int32_t(chars.size())) continue;
    const TextStyle& style = styles[index];
    Append32(runArea, uint32_t(runs[i].first));
    Append16(runArea, runCount++);
    uint8_t s[kStoredTextStyleSize] = {};
    RGBColor16 rgb{0xFFFF, 0xFFFF, 0xFFFF};
    const bool colored = style.ink != 0 && Host().GetInkType(style.ink) == kInkSolid;
    if (colored) {
      const auto* color = static_cast<const ColorRecord*>(Host().GetInkData(style.ink));
      if (color != nullptr) Host().GetColorRGB(color, &rgb);
    }
    StoreLE16(s, colored ? 1 : 0);
    StoreLE16(s + 6, uint16_t(FontEntryOf(style.font)));
    s[8] = style.face;
    s[9] = style.ownStyle;
    // The text's scale down goes into the size and the tracking, across
    // (over down) into the characters' horizontal scale.
    const double size = (style.size + style.sizeFraction / 65536.0) * place.height;
    StoreLE16(s + 10, uint16_t(std::clamp<long>(std::lround(size), 1, 32767)));
    StoreLE16(s + 12, rgb.red);
    StoreLE16(s + 14, rgb.green);
    StoreLE16(s + 16, rgb.blue);
    StoreLE32(s + 18, uint32_t(Scaled(style.kerning, place.height)));
    const double across = ScaleRatio(style.scaleNum[0], style.scaleDen[0]) /
                          ScaleRatio(style.scaleNum[1], style.scaleDen[1]) * place.width / place.height;
    StoreLE16(s + 22, uint16_t(std::clamp<long>(std::lround(across * kStoredScaleUnit), 1, 32767)));
    for (const int at : {24, 26, 28}) StoreLE16(s + at, kStoredScaleUnit);
    styleArea.insert(styleArea.end(), s, s + sizeof s);
  }
  Host().FreeTextRuns(table);
  Append32(runArea, uint32_t(chars.size()));
  Append16(runArea, 0);
  std::vector<uint8_t> head(20, 0);
  StoreLE16(head.data(), runCount);
  StoreLE16(head.data() + 2, runCount);
  runArea.insert(runArea.begin(), head.begin(), head.end());

  const int32_t storedLines = std::max(lineCount, 1);
  if (lineCount == 0) starts.insert(starts.begin(), 4, 0);
  uint8_t layout[kLayoutRecordSize] = {};
  StoreLE16(layout, 2);
  StoreLE32(layout + 2, kLayoutMarker);
  StoreLE16(layout + 10, storedLines);
  StoreLE32(layout + 12, 4 * (storedLines + 1));
  StoreLE32(layout + 16, 2 * (storedLines + 1));
  StoreLE32(layout + 20, 4 * (storedLines + 1));
  StoreLE32(layout + 24, uint32_t(tabs.size()));
  TextLinkData link{};
  const bool framed = FrameLinkOf(object, &link);
  if (framed) {
    StoreLE32(layout + 6, kLayoutHasLink);
    StoreLE32(layout + 32, kTextLinkHeadSize + kTextLinkTailSize);
  }

  std::vector<uint8_t> block(kTextHeaderSize, 0);
  StoreLE16(block.data() + 14, uint16_t(kCurrentTextLayout));
  StoreLE32(block.data() + 18, uint32_t(chars.size()));
  StoreLE32(block.data() + 26, uint32_t(runArea.size()));
  StoreLE32(block.data() + 30, uint32_t(lines.size()));
  StoreLE32(block.data() + 34, uint32_t(styleArea.size()));
  block.insert(block.end(), chars.begin(), chars.end());
  if (chars.size() % 2 != 0) block.push_back(0);
  for (const std::vector<uint8_t>* part :
       std::initializer_list<const std::vector<uint8_t>*>{&runArea, &styleArea, &lines})
    block.insert(block.end(), part->begin(), part->end());
  block.insert(block.end(), layout, layout + sizeof layout);
  block.insert(block.end(), starts.begin(), starts.end());
  block.resize(block.size() + 6 * size_t(storedLines + 1), 0);  // line shorts and longs
  block.insert(block.end(), tabs.begin(), tabs.end());
  // A frame of a story: a link head and a tail whose record numbers are
  // filled in once every frame is written.
  const size_t tail = block.size() + kTextLinkHeadSize;
  if (framed) {
    block.resize(tail + kTextLinkTailSize, 0);
    StoreLE16(block.data() + tail - kTextLinkHeadSize, kTextLinkHasTail);
    StoreLE16(block.data() + tail - kTextLinkHeadSize + 16, 2);  // no points beyond the frame's two
  }

  StoreLE16(block.data() + 24, uint16_t(place.rotation));
  const auto whole = [](Fixed v) { return int16_t(std::clamp<int32_t>(v >> 16, -32768, 32767)); };
  const int16_t rect[4] = {whole(frame.top), whole(frame.left), whole(frame.bottom), whole(frame.right)};
  ObjectRecord r = NewExportRecord(rect, kStoredText, layerNumber_);
  const int32_t number = recordCount_;
  if (!AppendObjectRecord(r, block.data(), uint32_t(block.size()))) return false;
  if (framed) {
    textRecords_[object] = number;
    frameTails_.push_back({r.dataOffset, uint32_t(tail), link.previous, link.next});
  }
  return true;
}

}  // namespace lm::legacydoc
