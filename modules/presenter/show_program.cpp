#include "show_program.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "sdk/byte_order.h"

namespace lm::presenter {
namespace {

constexpr char kSectionName[8] = {'L', 'm', 'S', 'l', 'i', 'd', 'e', 's'};
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kShowRecordSize = 24;
constexpr size_t kSlideRecordHead = 20;
constexpr size_t kPadding = 4096;
constexpr size_t kSearchedBytes = 8192;
constexpr uint32_t kInitialisedReadable = 0x40000040;
constexpr uint8_t kShowTag[4] = {0xDE, 0x1E, 0xBA, 0x0F};

// Offsets in a section header.
constexpr size_t kVirtualSize = 8, kVirtualAddress = 12, kRawSize = 16, kRawPosition = 20, kCharacteristics = 36;

// Where the image headers are, when the bytes hold whole ones.
struct Headers {
  size_t image = 0;     // the "PE\0\0" signature
  size_t optional = 0;  // the optional header
  size_t sections = 0;  // the first section header
  uint16_t count = 0;
  uint32_t sectionAlignment = 0;
};

uint32_t AlignUp(uint64_t value, uint32_t alignment) {
  if (alignment == 0) return uint32_t(value);
  return uint32_t((value + alignment - 1) / alignment * alignment);
}

std::optional<Headers> ReadHeaders(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
  Headers h;
  h.image = LoadLE32(&bytes[0x3C]);
  if (h.image > bytes.size() || bytes.size() - h.image < 24 || std::memcmp(&bytes[h.image], "PE\0\0", 4) != 0)
    return std::nullopt;
  h.count = LoadLE16(&bytes[h.image + 6]);
  const uint16_t optionalSize = LoadLE16(&bytes[h.image + 20]);
  h.optional = h.image + 24;
  // The image size (0x50 of the image headers) and the header size follow
  // the section alignment in the optional header.
  if (optionalSize < 0x40 || h.optional + optionalSize > bytes.size()) return std::nullopt;
  h.sectionAlignment = LoadLE32(&bytes[h.optional + 32]);
  h.sections = h.optional + optionalSize;
  if (h.count == 0 || h.sections + size_t(h.count) * kSectionHeaderSize > bytes.size()) return std::nullopt;
  return h;
}

// The header of the show's section: the first "LmSlides" wholly inside the
// file's first 8192 bytes of a file that begins with MZ.
std::optional<size_t> FindSectionHeader(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
  const auto end = bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), kSearchedBytes));
  const auto found = std::search(bytes.begin(), end, std::begin(kSectionName), std::end(kSectionName));
  if (found == end || bytes.end() - found < std::ptrdiff_t(kSectionHeaderSize)) return std::nullopt;
  return size_t(found - bytes.begin());
}

void Grow(std::vector<uint8_t>& bytes, size_t header, size_t by) {
  StoreLE32(&bytes[header + kVirtualSize], uint32_t(LoadLE32(&bytes[header + kVirtualSize]) + by));
  StoreLE32(&bytes[header + kRawSize], uint32_t(LoadLE32(&bytes[header + kRawSize]) + by));
}

}  // namespace

ProgramStatus AddShowSection(std::vector<uint8_t>& program, const ShowSettings& settings) {
  const std::optional<Headers> h = ReadHeaders(program);
  if (!h) return ProgramStatus::kNotAProgram;
  if (FindSectionHeader(program)) return ProgramStatus::kNoSection;
  // The new header must end before any section's data and inside the
  // header area the loader maps, or it would overwrite the program.
  const size_t header = h->sections + size_t(h->count) * kSectionHeaderSize;
  size_t room = LoadLE32(&program[h->optional + 60]);  // the headers' size
  uint64_t end = 0;
  for (size_t i = 0; i < h->count; ++i) {
    const uint8_t* s = &program[h->sections + i * kSectionHeaderSize];
    const uint32_t raw = LoadLE32(s + kRawSize);
    if (raw != 0) room = std::min<size_t>(room, LoadLE32(s + kRawPosition));
    end = std::max<uint64_t>(end, uint64_t(LoadLE32(s + kVirtualAddress)) + std::max(raw, LoadLE32(s + kVirtualSize)));
  }
  if (header + kSectionHeaderSize > room || header + kSectionHeaderSize > kSearchedBytes)
    return ProgramStatus::kNoHeaderRoom;
  // The section starts on the loader's section alignment after everything
  // the template maps.
  const uint32_t address = AlignUp(end, h->sectionAlignment);
  const size_t data = program.size();
  uint8_t* s = &program[header];
  std::memset(s, 0, kSectionHeaderSize);
  std::memcpy(s, kSectionName, sizeof kSectionName);
  StoreLE32(s + kVirtualSize, kShowRecordSize);
  StoreLE32(s + kVirtualAddress, address);
  StoreLE32(s + kRawSize, kShowRecordSize);
  StoreLE32(s + kRawPosition, uint32_t(data));
  StoreLE32(s + kCharacteristics, kInitialisedReadable);
  StoreLE16(&program[h->image + 6], uint16_t(h->count + 1));
  program.resize(data + kShowRecordSize, 0);
  uint8_t* record = &program[data];
  std::memcpy(record, kShowTag, sizeof kShowTag);
  StoreLE32(record + 8, uint32_t(int32_t(int16_t(settings.flags))));
  StoreLE32(record + 12, uint32_t(int32_t(settings.advanceSeconds)));
  StoreLE32(record + 16, uint32_t(int32_t(settings.pointerChoice)));
  return ProgramStatus::kDone;
}

ProgramStatus AppendShowSlide(std::vector<uint8_t>& program, uint32_t slideNumber, const PageTransition* transition,
                              std::span<const uint8_t> jpeg) {
  const std::optional<size_t> header = FindSectionHeader(program);
  if (!header) return ProgramStatus::kNoSection;
  const size_t data = LoadLE32(&program[*header + kRawPosition]);
  if (data > program.size() || program.size() - data < kShowRecordSize) return ProgramStatus::kNoSection;
  const size_t at = program.size();
  program.resize(at + kSlideRecordHead + jpeg.size(), 0);
  StoreLE32(&program[at], uint32_t(jpeg.size()));
  StoreLE32(&program[at + 4], slideNumber);
  if (transition != nullptr) std::memcpy(&program[at + 8], transition, sizeof *transition);
  if (!jpeg.empty()) std::memcpy(&program[at + kSlideRecordHead], jpeg.data(), jpeg.size());
  Grow(program, *header, kSlideRecordHead + jpeg.size());
  StoreLE32(&program[data + 4], LoadLE32(&program[data + 4]) + 1);
  return ProgramStatus::kDone;
}

ProgramStatus FinishShowSection(std::vector<uint8_t>& program) {
  const std::optional<Headers> h = ReadHeaders(program);
  if (!h) return ProgramStatus::kNotAProgram;
  const std::optional<size_t> header = FindSectionHeader(program);
  if (!header) return ProgramStatus::kNoSection;
  const size_t padding = kPadding - LoadLE32(&program[*header + kRawSize]) % kPadding;
  program.resize(program.size() + padding, 0);
  Grow(program, *header, padding);
  // The image ends on the section alignment after the show's section.
  const uint64_t end =
      uint64_t(LoadLE32(&program[*header + kVirtualAddress])) + LoadLE32(&program[*header + kVirtualSize]);
  StoreLE32(&program[h->optional + 56],
            std::max(LoadLE32(&program[h->optional + 56]), AlignUp(end, h->sectionAlignment)));
  return ProgramStatus::kDone;
}

}  // namespace lm::presenter
