#include "link_records.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "extension_table.h"
#include "linkmarks_ids.h"
#include "object_comments.h"
#include "sdk/draw_port.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr uint8_t kMark = 60;

constexpr SwapTemplateEntry kTableHeaderTemplate[] = {
    {kSwapLong, 3, 0}, {kSwapBytes, 2, 0}, {kSwapShort, 1, 0}, {kSwapLong, 10, 0}, {kSwapEnd, 1, 0}};
constexpr SwapTemplateEntry kRecordHeaderTemplate[] = {
    {kSwapLong, 7, 0}, {kSwapBytes, 2, 0}, {kSwapShort, 1, 0}, {kSwapLong, 10, 0}, {kSwapEnd, 1, 0}};
constexpr SwapTemplateEntry kLinkStyleTemplate[] = {{kSwapLong, 1, 0},   {kSwapBytes, 4, 0}, {kSwapLong, 8, 0},
                                                    {kSwapFixed, 1, 0},  {kSwapShort, 1, 0}, {kSwapShort, 1, 0},
                                                    {kSwapFixed, 14, 0}, {kSwapLong, 9, 0},  {kSwapBytes, 30, 0},
                                                    {kSwapBytes, 30, 0}, {kSwapEnd, 1, 0}};
constexpr SwapTemplateEntry kColourTemplate[] = {
    {kSwapLong, 1, 0}, {kSwapBytes, 6, 0}, {kSwapShort, 5, 0}, {kSwapLong, 1, 0}, {kSwapEnd, 1, 0}};
constexpr SwapTemplateEntry kPlainPenTemplate[] = {
    {kSwapFixed, 5, 0}, {kSwapLong, 2, 0}, {kSwapFixed, 1, 0}, {kSwapEnd, 1, 0}};

bool gLocked = false;

void Swap(void* bytes, const SwapTemplateEntry* entries, uint32_t size) {
  Host().SwapRecordByTemplate(bytes, bytes, entries, size);
}

// A record in use for one call: from the table, or a copy taken from the
// text stream being read (released at the end).
class LinkRecord {
 public:
  explicit LinkRecord(int32_t link) {
    if ((uint32_t(link) >> 28) == 0x8) return;  // a pending reference
    if (link > 0) {
      bytes_ = ExtensionRecord(link);
      if (bytes_ != nullptr) size_ = ExtensionRecordLength(bytes_);
      if (bytes_ != nullptr) header_ = ReadRecordHeader(bytes_);
    } else if (link < -100) {
      stream_ = Host().GetCurrentTextStream();
      copy_ = stream_ ? Host().GetStreamRecord(stream_, -link - 100) : nullptr;
      const uint32_t size = copy_ ? Host().GetBlockSize(copy_) : 0;
      if (copy_ != nullptr && CheckExtensionRecord(static_cast<uint8_t*>(copy_), size)) {
        bytes_ = static_cast<uint8_t*>(copy_);
        size_ = ExtensionRecordLength(bytes_);
        header_ = ReadRecordHeader(bytes_);
      }
    }
  }
  ~LinkRecord() {
    if (copy_ != nullptr) Host().ReleaseStreamRecord(stream_, copy_);
  }
  LinkRecord(const LinkRecord&) = delete;
  LinkRecord& operator=(const LinkRecord&) = delete;

  // A copy of the header: records lie back to back at any byte offset.
  const ExtensionRecordHeader* header() const { return bytes_ ? &header_ : nullptr; }
  const uint8_t* bytes() const { return bytes_; }
  // A part inside part A at `offset`, with at least `least` bytes; its room.
  uint8_t* PartA(uint32_t offset, uint32_t least, uint32_t* room) const {
    if (bytes_ == nullptr || offset < sizeof(ExtensionRecordHeader)) return nullptr;
    const uint64_t end = sizeof(ExtensionRecordHeader) + uint64_t(header()->partASize);
    if (offset + uint64_t(least) > end) return nullptr;
    *room = uint32_t(end - offset);
    return bytes_ + offset;
  }

 private:
  uint8_t* bytes_ = nullptr;
  ExtensionRecordHeader header_{};
  uint32_t size_ = 0;
  TextStream* stream_ = nullptr;
  void* copy_ = nullptr;
};

uint8_t* CommentList(const LinkRecord& record) {
  uint32_t room = 0;
  const ExtensionRecordHeader* h = record.header();
  if (h == nullptr || h->commentListOffset == 0) return nullptr;
  uint8_t* list = record.PartA(h->commentListOffset, sizeof(CommentListHeader), &room);
  return list != nullptr && NormaliseCommentList(list, room) ? list : nullptr;
}

// Asks the owner of an ink or stroke kind to turn its data around; a kind
// without an owner is negated, so that it is not drawn, and turns back when
// the data is turned around again.
void SwapOwnedData(uint32_t& kind, uint32_t code, void* data) {
  if (int32_t(kind) <= 0) {
    kind = uint32_t(-int32_t(kind));
    return;
  }
  const int16_t tool = Host().FindToolByCode(kind);
  if (tool <= 0) {
    kind = uint32_t(-int32_t(kind));
    return;
  }
  Host().SendToolMessage(tool, 0, code, data);
}

LinkStyleHeader* LinkStyle(const LinkRecord& record) {
  uint32_t room = 0;
  const ExtensionRecordHeader* h = record.header();
  if (h == nullptr || h->linkStyleOffset == 0) return nullptr;
  uint8_t* bytes = record.PartA(h->linkStyleOffset, sizeof(LinkStyleHeader), &room);
  auto* style = reinterpret_cast<LinkStyleHeader*>(bytes);
  if (style == nullptr || style->mark != kMark) return nullptr;
  const bool swap = style->byteOrder != kNativeOrder;
  if (swap) {
    Swap(style, kLinkStyleTemplate, sizeof *style);
    style->byteOrder = kNativeOrder;
  }
  const uint64_t data =
      uint64_t(style->ink1Size) + style->ink2Size + style->strokeSize + style->stroke2Size + style->stroke3Size;
  if (data > room - sizeof *style) return nullptr;
  if (swap) {
    uint8_t* at = bytes + sizeof *style;
    if (style->ink1Size > 0) {
      if (style->ink1Kind == 1 && style->ink1Size >= 24) {
        Swap(at, kColourTemplate, 24);
      } else if (style->ink1Kind != 1) {
        SwapOwnedData(style->ink1Kind, TM_SWAP_FILL_DATA, at);
      }
    }
    at += style->ink1Size;
    if (style->ink2Size > 0) {
      if (style->ink2Kind == 1 && style->ink2Size >= 24) {
        Swap(at, kColourTemplate, 24);
      } else if (style->ink2Kind != 1) {
        SwapOwnedData(style->ink2Kind, TM_SWAP_FILL_DATA, at);
      }
    }
    at += style->ink2Size;
    if (style->strokeSize > 0) {
      if (style->strokeKind == 1 && style->strokeSize >= 32) {
        Swap(at, kPlainPenTemplate, 32);
      } else if (style->strokeKind != 1) {
        SwapOwnedData(style->strokeKind, TM_SWAP_EFFECT_DATA, at);
      }
    }
  }
  return style;
}

}  // namespace

uint32_t ExtensionRecordLength(const uint8_t* record) {
  const ExtensionRecordHeader h = ReadRecordHeader(record);
  return uint32_t(sizeof h) + h.partASize + h.partBSize;
}

bool CheckExtensionRecord(uint8_t* record, uint32_t room) {
  if (room < sizeof(ExtensionRecordHeader)) return false;
  ExtensionRecordHeader h = ReadRecordHeader(record);
  const bool swap = h.mark == kMark && h.byteOrder != kNativeOrder;
  if (swap) {
    Swap(&h, kRecordHeaderTemplate, sizeof h);
    h.byteOrder = kNativeOrder;
    WriteRecordHeader(record, h);
  }
  const bool fits = uint64_t(sizeof h) + h.partASize + h.partBSize <= room;
  // An inline picture's drawing is turned with its record.
  if (swap && fits && h.partASize > 0 && h.partAOffset == sizeof h) {
    Host().SwapPicture(record + h.partAOffset, h.partASize);
  }
  return fits;
}

void SwapExtensionTableHeader(uint8_t* bytes) {
  auto* header = reinterpret_cast<ExtensionTableHeader*>(bytes);
  if (header->mark == kMark && header->byteOrder != kNativeOrder) {
    Swap(bytes, kTableHeaderTemplate, sizeof *header);
    header->byteOrder = kNativeOrder;
  }
}

namespace {

// Whether the header's count, total and every record lie inside the block.
bool ExtensionTableFits(uint8_t* bytes, uint32_t blockSize) {
  const auto* header = reinterpret_cast<const ExtensionTableHeader*>(bytes);
  if (header->mark != kMark || header->totalSize < sizeof *header || header->totalSize > blockSize) return false;
  uint32_t at = sizeof *header;
  for (uint32_t n = 0; n < header->count; ++n) {
    if (at > header->totalSize || !CheckExtensionRecord(bytes + at, header->totalSize - at)) return false;
    at += ExtensionRecordLength(bytes + at);
  }
  return true;
}

void WriteEmptyExtensionTable(void* bytes) {
  ExtensionTableHeader header{};
  header.totalSize = sizeof header;
  header.byteOrder = kNativeOrder;
  header.mark = kMark;
  std::memcpy(bytes, &header, sizeof header);
}

}  // namespace

namespace {
const char* gLogPlace = nullptr;
DocBlock gEmptiedTable = 0;
}  // namespace

void SetExtensionLogPlace(const char* path) { gLogPlace = path; }
DocBlock LastEmptiedExtensionTable() { return gEmptiedTable; }

uint8_t* ExtensionTableBytes(uint32_t* total) {
  const DocBlock block = Host().FindDocBlock(kOwner, kExtensionStream);
  auto* bytes = block ? static_cast<uint8_t*>(Host().GetDocBlockData(block)) : nullptr;
  const int32_t blockSize = block ? Host().GetDocBlockSize(block) : 0;
  if (bytes == nullptr || blockSize < int32_t(sizeof(ExtensionTableHeader))) return nullptr;
  auto* header = reinterpret_cast<ExtensionTableHeader*>(bytes);
  SwapExtensionTableHeader(bytes);
  if (!ExtensionTableFits(bytes, uint32_t(blockSize))) {
    std::fprintf(stderr,
                 "linkmarks: %s%sthe document's extension table does not fit its block; its text extensions are "
                 "dropped\n",
                 gLogPlace ? gLogPlace : "", gLogPlace ? ": " : "");
    gEmptiedTable = block;
    if (Host().SetDocBlockSize(block, sizeof *header) == 0) return nullptr;
    bytes = static_cast<uint8_t*>(Host().GetDocBlockData(block));
    WriteEmptyExtensionTable(bytes);
  }
  *total = reinterpret_cast<ExtensionTableHeader*>(bytes)->totalSize;
  return bytes;
}

DocBlock ExtensionTableBlock() {
  DocBlock block = Host().FindDocBlock(kOwner, kExtensionStream);
  const bool made = block == 0;
  if (made) block = Host().NewDocBlock(kOwner, kExtensionStream);
  if (block == 0) return 0;
  if (made || Host().GetDocBlockData(block) == nullptr || Host().GetDocBlockSize(block) == 0) {
    if (Host().SetDocBlockSize(block, sizeof(ExtensionTableHeader)) == 0) return 0;
    WriteEmptyExtensionTable(Host().GetDocBlockData(block));
  }
  return block;
}

int32_t CountExtensionRecords() {
  uint32_t usable = 0;
  const uint8_t* bytes = ExtensionTableBytes(&usable);
  return bytes ? int32_t(reinterpret_cast<const ExtensionTableHeader*>(bytes)->count) : 0;
}

uint8_t* ExtensionRecord(int32_t number) {
  uint32_t usable = 0;
  uint8_t* bytes = ExtensionTableBytes(&usable);
  if (bytes == nullptr || number < 1 || uint32_t(number) > reinterpret_cast<ExtensionTableHeader*>(bytes)->count) {
    return nullptr;
  }
  uint32_t at = sizeof(ExtensionTableHeader);
  for (int32_t n = 1;; ++n) {
    if (at > usable || !CheckExtensionRecord(bytes + at, usable - at)) return nullptr;
    if (n == number) return bytes + at;
    at += ExtensionRecordLength(bytes + at);
  }
}

std::vector<uint8_t> CopyOfLinkRecord(int32_t link) {
  const LinkRecord record(link);
  if (record.header() == nullptr) return {};
  // Reading the parts brings them to this machine's order first.
  CommentList(record);
  LinkStyle(record);
  const uint8_t* bytes = record.bytes();
  return std::vector<uint8_t>(bytes, bytes + ExtensionRecordLength(bytes));
}

int32_t StoreExtensionRecord(const std::vector<uint8_t>& record) {
  if (record.size() < sizeof(ExtensionRecordHeader)) return 0;
  const uint32_t data = uint32_t(record.size() - sizeof(ExtensionRecordHeader));
  const uint8_t* parts = record.data() + sizeof(ExtensionRecordHeader);
  const int32_t found = FindEqualExtensionRecord(data, record.data(), parts);
  return found != 0 ? found : AppendExtensionRecord(data, record.data(), parts);
}

int32_t CountLinkComments(int32_t link) {
  const LinkRecord record(link);
  const uint8_t* list = CommentList(record);
  return list ? int32_t(reinterpret_cast<const CommentListHeader*>(list)->count) : 0;
}

int32_t GetLinkComment(int32_t link, int32_t n, const char** reviewer, const char** comment, const void** data,
                       uint32_t* size, int32_t* kind, uint32_t* ticks) {
  const LinkRecord record(link);
  // A comment read from a stream copy would not outlive the call.
  if (link < 0) return kResultRefused;
  return ReadComment(CommentList(record), n, reviewer, comment, data, size, kind, ticks);
}

int16_t GetLinkPenSize(int32_t link, Fixed* width, Fixed* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  const LinkRecord record(link);
  const LinkStyleHeader* style = LinkStyle(record);
  if (style == nullptr || (style->ink2Size == 0 && style->strokeSize == 0)) return 0;
  if (style->strokeSize == 0) {
    if (width) *width = 0x10000;
    if (height) *height = 0x10000;
    return 1;
  }
  if (style->strokeKind == 0) return 0;
  if (style->strokeKind == 1 && style->strokeSize >= 8) {
    const auto* stroke = reinterpret_cast<const uint8_t*>(style + 1) + style->ink1Size + style->ink2Size;
    if (width) std::memcpy(width, stroke, 4);
    if (height) std::memcpy(height, stroke + 4, 4);
  }
  // Strokes of other owners give no size here: the host makes no stroke
  // from stored data for their owners to measure.
  return 1;
}

int32_t GetLinkRecord(int32_t link, void* out, uint32_t size, void* colour1, void* colour2) {
  if (size != sizeof(LinkStyleHeader) || out == nullptr) return kResultRefused;
  const int16_t wasLocked = LockLinkRecords();
  int32_t status = kResultRefused;
  {
    const LinkRecord record(link);
    if (const LinkStyleHeader* style = LinkStyle(record)) {
      std::memcpy(out, style, sizeof *style);
      const auto* data = reinterpret_cast<const uint8_t*>(style + 1);
      if (colour1 && style->ink1Size >= 24 && style->ink1Kind == 1) std::memcpy(colour1, data, 24);
      if (colour2 && style->ink2Size >= 24 && style->ink2Kind == 1) std::memcpy(colour2, data + style->ink1Size, 24);
      status = 0;
    }
  }
  if (wasLocked == 0) UnlockLinkRecords();
  return status;
}

namespace {
// A 30-byte stored ink name as a NUL-terminated text.
std::string InkName(const char (&field)[30]) { return std::string(field, strnlen(field, sizeof field)); }
void* InkPointer(InkRef ink) { return reinterpret_cast<void*>(intptr_t(ink)); }
}  // namespace

int32_t GetLinkInks(int32_t link, void** ink1, void** ink2) {
  if (ink1) *ink1 = nullptr;
  if (ink2) *ink2 = nullptr;
  const int16_t wasLocked = LockLinkRecords();
  int32_t status = 0;
  {
    const LinkRecord record(link);
    if (record.header() != nullptr) {
      const LinkStyleHeader* style = LinkStyle(record);
      if (style == nullptr) {
        status = kResultRefused;
      } else {
        const auto* data = reinterpret_cast<const uint8_t*>(style + 1);
        if (ink1 && style->ink1Size > 0) {
          *ink1 = InkPointer(
              Host().FindEqualInk(style->ink1Kind, data, style->ink1Size, InkName(style->ink1Name).c_str(), 0));
        }
        if (ink2 && style->ink2Size > 0) {
          *ink2 = InkPointer(Host().FindEqualInk(style->ink2Kind, data + style->ink1Size, style->ink2Size,
                                                 InkName(style->ink2Name).c_str(), 0));
        }
      }
    }
  }
  if (wasLocked == 0) UnlockLinkRecords();
  return status;
}

int32_t ApplyLinkStyle(int32_t link) {
  const int16_t wasLocked = LockLinkRecords();
  int32_t status = kResultRefused;
  {
    const LinkRecord record(link);
    const LinkStyleHeader* style = LinkStyle(record);
    const HostContext* context = ModuleHostGlobals->hostContext;
    DrawPortProcs* port = style != nullptr && context != nullptr ? context->drawPort : nullptr;
    if (port != nullptr) {
      const auto* data = reinterpret_cast<const uint8_t*>(style + 1);
      const std::string name1 = InkName(style->ink1Name);
      const std::string name2 = InkName(style->ink2Name);
      if (style->ink1Size == 0) {
        port->SetPortFill(0, nullptr, nullptr);
      } else {
        port->SetPortFill(style->ink1Kind, data, name1.c_str());
      }
      const uint8_t* stroke = data + style->ink1Size + style->ink2Size;
      if (style->ink2Size > 0) {
        port->SetPortPen(style->ink2Kind, data + style->ink1Size, name2.c_str());
      } else if (style->strokeSize > 0) {
        // A stroke without its own ink draws in the default colour.
        const ColorRecord black{0, {}, 65535, {0, 0, 0, 0}, FourCC("rgb ")};
        port->SetPortPen(1, &black, "");
      } else {
        port->SetPortPen(0, nullptr, nullptr);
      }
      if (style->strokeSize >= sizeof(StrokeRecord) && style->strokeKind == 1) {
        StrokeRecord pen;
        std::memcpy(&pen, stroke, sizeof pen);
        port->SetPenSize(pen.width, pen.height);
        port->SetPenJoin(PortJoinOf(pen.join));
        port->SetPenCap(PortCapOf(pen.cap));
        if (pen.miterLimit > 0 && context->drawState != nullptr) context->drawState->miterLimit = pen.miterLimit;
      } else if (style->strokeSize == 0 && style->ink2Size > 0) {
        port->ResetPen();
      }
      // Strokes of other owners have no port procedure here: the port keeps its pen.
      status = 0;
    }
  }
  if (wasLocked == 0) UnlockLinkRecords();
  return status;
}

int16_t LockLinkRecords() {
  const int16_t was = gLocked ? 1 : 0;
  const DocBlock block = ExtensionTableBlock();
  if (block != 0 && !gLocked) {
    Host().LockDocBlock(block);
    gLocked = true;
  }
  return was;
}

void UnlockLinkRecords() {
  if (!gLocked) return;
  gLocked = false;
  if (const DocBlock block = Host().FindDocBlock(kOwner, kExtensionStream)) Host().UnlockDocBlock(block);
}

}  // namespace lm::linkmarks
