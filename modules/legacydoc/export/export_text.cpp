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

// The turn of a text that is only turned: the stored rotation (whole
// degrees, the other way round from the host's) and its frame moved so that
// turning it about its own centre lands where the text is. False for a text
// with no transformation or with one that also scales or slants it.
bool StoredTurn(ObjectRef object, FixedRect* frame, int16_t* rotation) {
  Matrix m{};
  if (Services().transform == nullptr || Services().transform->GetObjectTransform(object, &m) == 0) return false;
  const double* a = m.m;
  if (std::fabs(a[0] - a[4]) > 1e-6 || std::fabs(a[1] + a[3]) > 1e-6 || std::fabs(a[0] * a[4] - a[1] * a[3] - 1) > 1e-6)
    return false;
  const double degrees = std::atan2(a[3], a[0]) * 180 / M_PI;
  *rotation = int16_t(std::lround(std::fmod(360 - degrees + 720, 360)) % 360);
  const double x = FixedToDouble(frame->left + frame->right) / 2, y = FixedToDouble(frame->top + frame->bottom) / 2;
  const Fixed dh = DoubleToFixed(x * a[0] + y * a[3] + a[6] - x), dv = DoubleToFixed(x * a[1] + y * a[4] + a[7] - y);
  *frame = {frame->top + dv, frame->left + dh, frame->bottom + dv, frame->right + dh};
  return true;
}

// The tab stops of the text's first paragraph (its own ruler's when the
// paragraph names none), as stored tab entries: position, then the kind in
// the low byte and the fill character in the high one.
std::vector<uint8_t> StoredTabs(TextRecord* record) {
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
    Append32(out, uint32_t(tab.position));
    Append16(out, uint16_t((tab.kind & 0xFF) | ((tab.leader & 0xFF) << 8)));
  }
  return out;
}

}  // namespace

bool ExportWalk::ExportText(ObjectRef object) {
  TextRecord* record = nullptr;
  if (Host().OpenObjectText(object, &record, 0) == -1 || record == nullptr) return false;
  const std::string chars(record->chars != nullptr ? record->chars : "", size_t(std::max(0, record->length)));
  const std::vector<uint8_t> tabs = StoredTabs(record);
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
    for (int32_t i = 0; i < lineCount; ++i) StoreLE32(lines.data() + 8 * size_t(i), uint32_t(entries[i].height));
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
    StoreLE16(s + 10, uint16_t(style.size));
    StoreLE16(s + 12, rgb.red);
    StoreLE16(s + 14, rgb.green);
    StoreLE16(s + 16, rgb.blue);
    StoreLE32(s + 18, uint32_t(style.kerning));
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

  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  int16_t rotation = 0;
  if (StoredTurn(object, &frame, &rotation)) StoreLE16(block.data() + 24, uint16_t(rotation));
  const auto whole = [](Fixed v) { return int16_t(std::clamp<int32_t>(v >> 16, -32768, 32767)); };
  const int16_t rect[4] = {whole(frame.top), whole(frame.left), whole(frame.bottom), whole(frame.right)};
  ObjectRecord r = NewExportRecord(rect, kStoredText, layerNumber_);
  return AppendObjectRecord(r, block.data(), uint32_t(block.size()));
}

}  // namespace lm::legacydoc
