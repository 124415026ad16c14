#include "text_hook.h"

#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "extension_table.h"
#include "inline_pictures.h"
#include "link_records.h"
#include "linkmarks_ids.h"
#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr uint32_t kAppendixHeaderSize = 24;

bool IsExtended(const TextStyle& style) { return (style.flags & kRunExtensionMask) != 0; }
void DropExtension(TextStyle& style) {
  style.flags &= ~uint32_t(kRunExtensionMask);
  style.extension = 0;
}

// The styles of a scrap, checked against its block; empty when they do not fit.
struct ScrapStyles {
  TextStyle* at(uint32_t i) const { return &reinterpret_cast<TextScrapStyle*>(first)[i].style; }
  uint8_t* first = nullptr;
  uint32_t count = 0;
};

ScrapStyles StylesOf(const TextHookScrapEvent& event) {
  if (event.scrap == nullptr || event.styleTable == nullptr) return {};
  const uint32_t count = static_cast<const TextScrapStyleTable*>(event.styleTable)->styleCount;
  const uint64_t size = Host().GetBlockSize(event.scrap);
  if (sizeof(TextScrapHeader) + uint64_t(count) * sizeof(TextScrapStyle) > size) return {};
  return {static_cast<uint8_t*>(event.scrap) + sizeof(TextScrapHeader), count};
}

// Gives every extended style of `styles` holding `from` the reference `to`.
void Renumber(const ScrapStyles& styles, int32_t from, int32_t to) {
  for (uint32_t i = 0; i < styles.count; ++i) {
    TextStyle* style = styles.at(i);
    if (IsExtended(*style) && style->extension == from) style->extension = to;
  }
}

// Stores a record read from elsewhere (checked to fit `room`, brought to this
// machine's order) in the document's table; its number, 0 when none.
int32_t AdoptRecord(uint8_t* record, uint32_t room) {
  if (record == nullptr || !CheckExtensionRecord(record, room)) return 0;
  const uint32_t data = ExtensionRecordLength(record) - sizeof(ExtensionRecordHeader);
  const uint8_t* parts = record + sizeof(ExtensionRecordHeader);
  const int32_t found = FindEqualExtensionRecord(data, record, parts);
  return found != 0 ? found : AppendExtensionRecord(data, record, parts);
}

// --- copy into a scrap: the records go into an appendix behind the scrap's
// old end, and the scrap's styles number them from 1.

void CopyOutExtensions(TextHookScrapEvent& event) {
  ScrapStyles styles = StylesOf(event);
  uint64_t need = 0;
  uint32_t extended = 0;
  for (uint32_t i = 0; i < styles.count; ++i) {
    TextStyle* style = styles.at(i);
    if (!IsExtended(*style)) continue;
    const uint8_t* record = style->extension > 0 ? ExtensionRecord(style->extension) : nullptr;
    if (record == nullptr) {
      DropExtension(*style);
      continue;
    }
    need += ExtensionRecordLength(record);
    ++extended;
  }
  if (need == 0) return;
  const uint32_t oldSize = Host().GetBlockSize(event.scrap);
  if (oldSize + need + kAppendixHeaderSize > UINT32_MAX ||
      Host().ResizeMemBlock(&event.scrap, uint32_t(oldSize + need + kAppendixHeaderSize)) != 0) {
    for (uint32_t i = 0; i < styles.count; ++i) DropExtension(*styles.at(i));
    return;
  }
  styles = StylesOf(event);
  auto* bytes = static_cast<uint8_t*>(event.scrap);
  static_cast<TextScrapHeader*>(event.scrap)->appendixOffset = oldSize;
  std::memset(bytes + oldSize, 0, size_t(need) + kAppendixHeaderSize);
  std::memcpy(bytes + oldSize, &extended, sizeof extended);
  for (uint32_t i = 0; i < styles.count; ++i) {
    if (IsExtended(*styles.at(i))) styles.at(i)->extension = -styles.at(i)->extension;
  }
  int32_t next = 1;
  uint8_t* write = bytes + oldSize + kAppendixHeaderSize;
  for (uint32_t i = 0; i < styles.count; ++i) {
    const TextStyle* style = styles.at(i);
    if (!IsExtended(*style) || style->extension >= 0) continue;
    const uint8_t* record = ExtensionRecord(-style->extension);
    const uint32_t length = ExtensionRecordLength(record);
    std::memcpy(write, record, length);
    write += length;
    Renumber(styles, style->extension, next++);
  }
}

// --- paste from a scrap: the appendix's records are found or added in the
// document's table, and the scrap's own numbers come back afterwards.

// The extension flags and references the scrap's styles had before a
// paste, so that the scrap can be pasted again.
struct SavedScrapRefs {
  const void* scrap = nullptr;
  std::vector<std::pair<uint32_t, int32_t>> refs;
};
SavedScrapRefs gSavedRefs;

// Appendix record `number` (from 1) of the scrap; null when the number is
// outside the appendix or the record does not fit the scrap. *room: the
// bytes from the record to the scrap's end.
uint8_t* TransferRecord(const TextHookScrapEvent& event, int32_t number, uint32_t* room) {
  const uint32_t size = Host().GetBlockSize(event.scrap);
  auto* bytes = static_cast<uint8_t*>(event.scrap);
  const uint32_t appendix = static_cast<const TextScrapHeader*>(event.scrap)->appendixOffset;
  if (appendix == 0 || uint64_t(appendix) + kAppendixHeaderSize > size) return nullptr;
  uint32_t count = 0;
  std::memcpy(&count, bytes + appendix, sizeof count);
  if (number < 1 || uint32_t(number) > count) return nullptr;
  uint32_t at = appendix + kAppendixHeaderSize;
  for (int32_t n = 1;; ++n) {
    if (at > size || !CheckExtensionRecord(bytes + at, size - at)) return nullptr;
    if (n == number) {
      *room = size - at;
      return bytes + at;
    }
    at += ExtensionRecordLength(bytes + at);
  }
}

void PasteInExtensions(const TextHookScrapEvent& event) {
  const ScrapStyles styles = StylesOf(event);
  // A scrap without an appendix has no records: its extensions are dropped.
  if (styles.count == 0) return;
  gSavedRefs.scrap = event.scrap;
  gSavedRefs.refs.clear();
  for (uint32_t i = 0; i < styles.count; ++i)
    gSavedRefs.refs.emplace_back(styles.at(i)->flags, styles.at(i)->extension);
  // A style naming no record of the scrap (0 or below) loses its extension.
  for (uint32_t i = 0; i < styles.count; ++i) {
    TextStyle* style = styles.at(i);
    if (!IsExtended(*style)) continue;
    if (style->extension > 0) {
      style->extension = -style->extension;
    } else {
      DropExtension(*style);
    }
  }
  for (uint32_t i = 0; i < styles.count; ++i) {
    TextStyle* style = styles.at(i);
    if (!IsExtended(*style) || style->extension >= 0) continue;
    const int32_t ref = style->extension;
    uint32_t room = 0;
    uint8_t* record = TransferRecord(event, -ref, &room);
    const int32_t number = AdoptRecord(record, room);
    if (number != 0) {
      Renumber(styles, ref, number);
    } else {
      for (uint32_t j = 0; j < styles.count; ++j) {
        if (IsExtended(*styles.at(j)) && styles.at(j)->extension == ref) DropExtension(*styles.at(j));
      }
    }
  }
}

void RestoreScrapRefs(const TextHookScrapEvent& event) {
  const ScrapStyles styles = StylesOf(event);
  if (gSavedRefs.scrap == event.scrap && gSavedRefs.refs.size() == styles.count) {
    for (uint32_t i = 0; i < styles.count; ++i)
      std::tie(styles.at(i)->flags, styles.at(i)->extension) = gSavedRefs.refs[i];
  }
  gSavedRefs = SavedScrapRefs{};
}

// --- text streams: a record goes with the text as a stream record, and the
// style names it as minus (its number + 100) meanwhile.

void ExportExtensionsToStream(const TextHookStreamEvent& event) {
  const TextDescription& text = event.text;
  if (text.runs == nullptr || text.styles == nullptr) return;
  const int16_t wasLocked = LockLinkRecords();
  for (uint16_t s = 0; s < text.runs->styleCount; ++s) {
    TextStyle& style = text.styles[s];
    if (!IsExtended(style) || style.extension < 1) continue;
    const uint8_t* record = ExtensionRecord(style.extension);
    const int32_t number =
        record ? Host().AddStreamRecord(kOwner, kExtensionStream, record, ExtensionRecordLength(record)) : -1;
    if (number > 0) {
      style.extension = -(number + 100);
    } else {
      DropExtension(style);
    }
  }
  if (wasLocked == 0) UnlockLinkRecords();
}

void ImportExtensionsFromStream(const TextHookStreamEvent& event) {
  const TextDescription& text = event.text;
  if (text.runs == nullptr || text.styles == nullptr) return;
  for (uint16_t s = 0; s < text.runs->styleCount; ++s) {
    TextStyle& style = text.styles[s];
    if (!IsExtended(style) || style.extension >= -100) continue;
    void* copy = event.stream ? Host().GetStreamRecord(event.stream, -style.extension - 100) : nullptr;
    const int32_t number = copy ? AdoptRecord(static_cast<uint8_t*>(copy), Host().GetBlockSize(copy)) : 0;
    if (copy != nullptr) Host().ReleaseStreamRecord(event.stream, copy);
    if (number != 0) {
      style.extension = number;
    } else {
      DropExtension(style);
    }
  }
}

// --- a text read from a document file: a style whose record the table does
// not hold (a number past the count, or left from a damaged table) loses its
// extension, so that no record appended later is taken for it.

void DropDanglingExtensions(const TextHookLoadEvent& event) {
  const TextDescription& text = event.text;
  if (text.runs == nullptr || text.styles == nullptr) return;
  SetExtensionLogPlace(event.path);
  int32_t dropped = 0;
  for (uint16_t s = 0; s < text.runs->styleCount; ++s) {
    TextStyle& style = text.styles[s];
    if (!IsExtended(style) || (style.extension > 0 && ExtensionRecord(style.extension) != nullptr)) continue;
    DropExtension(style);
    ++dropped;
  }
  SetExtensionLogPlace(nullptr);
  // A damaged table said so already, for all the styles of its document.
  const DocBlock table = Host().FindDocBlock(kOwner, kExtensionStream);
  if (dropped > 0 && (table == 0 || table != LastEmptiedExtensionTable())) {
    std::fprintf(stderr,
                 "linkmarks: %s: %d text style(s) name no record of the extension table; their extensions are "
                 "dropped\n",
                 event.path ? event.path : "", dropped);
  }
}

}  // namespace

int32_t TextExtensionHook(int32_t event, void* record) {
  if (record == nullptr) return 0;
  switch (event) {
    case kHookMeasure: return MeasureInlinePicture(*static_cast<TextHookMeasureEvent*>(record));
    case kHookDraw: return DrawInlinePicture(*static_cast<const TextHookDrawEvent*>(record));
    case kHookCopyOut: CopyOutExtensions(*static_cast<TextHookScrapEvent*>(record)); break;
    case kHookPasteIn: {
      auto& scrap = *static_cast<TextHookScrapEvent*>(record);
      if (scrap.phase == 1) {
        PasteInExtensions(scrap);
      } else {
        RestoreScrapRefs(scrap);
      }
      break;
    }
    case kHookExport: ExportExtensionsToStream(*static_cast<TextHookStreamEvent*>(record)); break;
    case kHookImport: ImportExtensionsFromStream(*static_cast<TextHookStreamEvent*>(record)); break;
    case kHookLoaded: DropDanglingExtensions(*static_cast<const TextHookLoadEvent*>(record)); break;
    default: break;
  }
  return 0;
}

void InstallTextExtensionHook() {
  if (TextHookRecord* hook = Host().GetTextHookRecord(nullptr)) hook->hook = Guarded<&TextExtensionHook>;
}

}  // namespace lm::linkmarks
