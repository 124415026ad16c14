// Text that leaves its record: scraps for copy and paste, and text streams.
// The text extensions' hook sees each step, so the records its styles name
// travel with the text.
#include <algorithm>
#include <cstring>
#include <utility>

#include "host/host.h"
#include "host/memory.h"
#include "host/text.h"

namespace lm::host {
namespace {

// A run table over `content` for the hook's text description.
std::vector<std::byte> DescriptionRuns(const TextContent& content) {
  std::vector<std::byte> bytes(sizeof(TextRunTable) + (content.runs.size() + 1) * sizeof(TextRun));
  auto* table = reinterpret_cast<TextRunTable*>(bytes.data());
  table->runCount = uint16_t(content.runs.size());
  table->styleCount = uint16_t(content.styles.size());
  std::copy(content.runs.begin(), content.runs.end(), RunsOf(table));
  RunsOf(table)[content.runs.size()] = TextRun{int32_t(content.chars.size()) + 1, -1, 0};
  return bytes;
}

bool Within(uint64_t offset, uint64_t bytes, uint64_t size) { return offset <= size && bytes <= size - offset; }

}  // namespace

// --- scraps

TextScrap Text::Copy(TextRecord& record) {
  TextContent content;
  TextScrap scrap;
  if (!Load(record, content)) return scrap;
  const int32_t from = record.selStart;
  const int32_t to = record.selEnd;
  const std::vector<TextStyle> perChar = text::Expand(content);

  // The selection's runs, with the styles they use numbered afresh.
  std::vector<TextStyle> styles;
  std::vector<TextRun> runs;
  for (int32_t i = from; i < to; ++i) {
    const TextStyle& style = perChar[size_t(i)];
    if (!runs.empty() && text::SameStyle(styles[size_t(runs.back().style)], style)) continue;
    auto found =
        std::find_if(styles.begin(), styles.end(), [&](const TextStyle& s) { return text::SameStyle(s, style); });
    if (found == styles.end()) {
      styles.push_back(style);
      found = styles.end() - 1;
    }
    runs.push_back(TextRun{i - from, int16_t(found - styles.begin()), 0});
  }
  const uint32_t length = uint32_t(to - from);
  const uint32_t runsOffset = uint32_t(sizeof(TextScrapHeader) + styles.size() * sizeof(TextScrapStyle));
  const uint32_t charsOffset = runsOffset + uint32_t(runs.size() * sizeof(TextRun));

  Memory::OwnerScope owner(host_.memory(), Memory::kHostOwner);
  scrap.scrap = host_.procs().AllocMemBlock(charsOffset + length, 0x42);
  scrap.styleTable = host_.procs().AllocMemBlock(sizeof(TextScrapStyleTable), 0x42);
  if (scrap.scrap == nullptr || scrap.styleTable == nullptr) {
    FreeScrap(scrap);
    return scrap;
  }
  auto* bytes = static_cast<std::byte*>(scrap.scrap);
  TextScrapHeader header{};
  header.length = length;
  header.styleCount = uint32_t(styles.size());
  header.runCount = uint32_t(runs.size());
  header.runsOffset = runsOffset;
  header.charsOffset = charsOffset;
  std::memcpy(bytes, &header, sizeof(header));
  for (size_t i = 0; i < styles.size(); ++i) {
    TextScrapStyle entry{};
    entry.style = styles[i];
    entry.style.useCount = 1;
    const std::string name = FontNameOfNumber(styles[i].font);
    std::strncpy(entry.fontName, name.c_str(), sizeof(entry.fontName) - 1);
    std::memcpy(bytes + sizeof(TextScrapHeader) + i * sizeof(TextScrapStyle), &entry, sizeof(entry));
  }
  if (!runs.empty()) std::memcpy(bytes + runsOffset, runs.data(), runs.size() * sizeof(TextRun));
  std::memcpy(bytes + charsOffset, content.chars.data() + from, length);
  static_cast<TextScrapStyleTable*>(scrap.styleTable)->styleCount = uint16_t(styles.size());

  TextHookScrapEvent event{scrap.styleTable, scrap.scrap, 0};
  CallHook(kHookCopyOut, &event);
  scrap.scrap = event.scrap;  // the hook may have grown it
  return scrap;
}

int32_t Text::Paste(TextRecord& record, TextScrap& scrap) {
  TextContent content;
  TextStyle typing{};
  if (scrap.scrap == nullptr || scrap.styleTable == nullptr || !Load(record, content, &typing)) return kResultRefused;
  TextHookScrapEvent event{scrap.styleTable, scrap.scrap, 1};
  CallHook(kHookPasteIn, &event);
  scrap.scrap = event.scrap;

  // The scrap's header, styles and runs are believed only within its block.
  const uint64_t size = host_.procs().GetBlockSize(scrap.scrap);
  const auto* bytes = static_cast<const std::byte*>(scrap.scrap);
  TextScrapHeader header{};
  int32_t status = kResultRefused;
  if (size >= sizeof(header)) {
    std::memcpy(&header, bytes, sizeof(header));
    const bool fits = Within(sizeof(header), uint64_t(header.styleCount) * sizeof(TextScrapStyle), size) &&
                      Within(header.runsOffset, uint64_t(header.runCount) * sizeof(TextRun), size) &&
                      Within(header.charsOffset, header.length, size);
    if (fits) {
      std::vector<TextStyle> styles(header.styleCount);
      for (size_t i = 0; i < styles.size(); ++i) {
        TextScrapStyle entry;
        std::memcpy(&entry, bytes + sizeof(header) + i * sizeof(TextScrapStyle), sizeof(entry));
        entry.fontName[sizeof(entry.fontName) - 1] = '\0';
        styles[i] = entry.style;
        if (const int16_t font = FontNumberOfName(entry.fontName); font != 0) styles[i].font = font;
      }
      std::vector<TextStyle> perChar(header.length, typing);
      for (uint32_t r = 0; r < header.runCount; ++r) {
        TextRun run;
        std::memcpy(&run, bytes + header.runsOffset + r * sizeof(TextRun), sizeof(run));
        if (run.style < 0 || size_t(run.style) >= styles.size()) continue;
        const uint32_t first = uint32_t(std::clamp<int64_t>(run.first, 0, header.length));
        std::fill(perChar.begin() + first, perChar.end(), styles[size_t(run.style)]);
      }
      const std::string chars(reinterpret_cast<const char*>(bytes + header.charsOffset), header.length);
      text::Erase(content, record.selStart, record.selEnd);
      text::Insert(content, record.selStart, chars, perChar);
      record.selStart = record.selEnd = record.selStart + int32_t(header.length);
      status = Store(content, record) ? kResultOk : kResultOutOfMemory;
    }
  }
  event.phase = 2;
  CallHook(kHookPasteIn, &event);
  scrap.scrap = event.scrap;
  return status;
}

void Text::FreeScrap(TextScrap& scrap) {
  if (scrap.scrap != nullptr) host_.procs().FreeMemBlock(scrap.scrap);
  if (scrap.styleTable != nullptr) host_.procs().FreeMemBlock(scrap.styleTable);
  scrap = TextScrap{};
}

// --- streams

TextStream* Text::SetCurrentStream(TextStream* stream) { return std::exchange(current_, stream); }

int32_t Text::AddStreamRecord(uint32_t owner, int32_t kind, const void* bytes, uint32_t size) {
  if (current_ == nullptr || (bytes == nullptr && size > 0)) return kResultRefused;
  TextStream::Record record;
  record.owner = owner;
  record.kind = kind;
  const auto* first = static_cast<const std::byte*>(bytes);
  record.bytes.assign(first, first + size);
  current_->records.push_back(std::move(record));
  return int32_t(current_->records.size());
}

std::unique_ptr<TextStream> Text::Export(const TextContent& content) {
  auto stream = std::make_unique<TextStream>();
  stream->text = content;
  std::vector<std::byte> runs = DescriptionRuns(stream->text);
  TextHookStreamEvent event{{0, reinterpret_cast<TextRunTable*>(runs.data()), stream->text.styles.data()},
                            stream.get()};
  TextStream* previous = SetCurrentStream(stream.get());
  CallHook(kHookExport, &event);
  SetCurrentStream(previous);
  text::Normalize(stream->text);
  return stream;
}

TextContent Text::Import(TextStream& stream) {
  TextContent content = stream.text;
  std::vector<std::byte> runs = DescriptionRuns(content);
  TextHookStreamEvent event{{0, reinterpret_cast<TextRunTable*>(runs.data()), content.styles.data()}, &stream};
  TextStream* previous = SetCurrentStream(&stream);
  CallHook(kHookImport, &event);
  SetCurrentStream(previous);
  text::Normalize(content);
  return content;
}

void Text::CheckLoaded(TextContent& content, const std::string& path) {
  const bool extended = std::any_of(content.styles.begin(), content.styles.end(),
                                    [](const TextStyle& style) { return (style.flags & kRunExtensionMask) != 0; });
  if (!extended) return;
  std::vector<std::byte> runs = DescriptionRuns(content);
  TextHookLoadEvent event{{0, reinterpret_cast<TextRunTable*>(runs.data()), content.styles.data()}, path.c_str()};
  CallHook(kHookLoaded, &event);
  text::Normalize(content);
}

}  // namespace lm::host
