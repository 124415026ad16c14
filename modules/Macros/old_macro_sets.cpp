#include "old_macro_sets.h"

#include <cstring>
#include <vector>

#include "choose_file.h"
#include "macros_ids.h"
#include "platform/files.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr int16_t kReadError = -108;
constexpr uint32_t kConverterTool = FourCC("lm35");

MemBlock CopyToBlock(const uint8_t* bytes, uint32_t size, uint32_t capacity) {
  // A block of 0 bytes is still a block the receiver can be handed.
  MemBlock block = Host().AllocMemBlock(capacity > 0 ? capacity : 1, kZeroFilledBlock);
  if (block != nullptr && size > 0) std::memcpy(block, bytes, size);
  return block;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  platform::HANDLE file = platform::CreateFileA(path, platform::GENERIC_READ, platform::FILE_SHARE_READ, nullptr,
                                                platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == platform::INVALID_HANDLE_VALUE) return false;
  const platform::DWORD size = platform::GetFileSize(file, nullptr);
  bool ok = size != platform::INVALID_FILE_SIZE;
  if (ok) {
    bytes.resize(size);
    platform::DWORD read = 0;
    ok = size == 0 || (platform::ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
  }
  platform::CloseHandle(file);
  return ok;
}

}  // namespace

void FreeOldMacroSet(OldMacroSet& set) {
  for (MemBlock* block : {&set.partA, &set.partB, &set.header}) {
    if (*block != nullptr) Host().FreeMemBlock(*block);
    *block = nullptr;
  }
}

int16_t ReadOldMacroSetFile(const uint8_t* bytes, size_t size, OldMacroSet& set) {
  set = OldMacroSet{};
  // Two sizes, the header, the version and the marker at the least.
  constexpr size_t kFixedPart = 8 + kOldMacroSetHeaderSize + 2 + 4;
  if (size < kFixedPart) return kReadError;
  const bool little = LoadLE32(bytes + size - 4) == kOldMacroSetMarker;
  const ByteOrder order =
      little || LoadBE32(bytes + size - 4) != kOldMacroSetMarker ? ByteOrder::Little : ByteOrder::Big;
  ByteReader in(bytes, size - 4, order);
  const uint32_t sizeA = in.U32();
  const uint32_t sizeB = in.U32();
  // Every size is checked against what the file holds before anything is
  // made of that size.
  const uint64_t fixedAfterParts = kOldMacroSetHeaderSize + 2;
  if (uint64_t(sizeA) + sizeB + fixedAfterParts > in.remaining()) return kReadError;
  const uint8_t* partA = in.Span(sizeA).data();
  const uint8_t* partB = in.Span(sizeB).data();
  const uint8_t* header = in.Span(kOldMacroSetHeaderSize).data();
  const int16_t version = in.I16();
  if (version < kOldSetFirstVersion || version > kOldSetLastVersion) return kReadError;
  uint32_t extra = 0;
  if (version > 104) {
    if (in.remaining() < 4) return kReadError;
    extra = in.U32();
    if (extra > in.remaining()) return kReadError;
  }
  const uint8_t* extraBytes = in.Span(extra).data();

  set.bigEndian = order == ByteOrder::Big ? 1 : 0;
  set.version = version;
  set.partA = CopyToBlock(partA, sizeA, sizeA);
  set.partB = CopyToBlock(partB, sizeB, sizeB);
  set.header = CopyToBlock(header, kOldMacroSetHeaderSize, kOldMacroSetHeaderSize + extra);
  if (set.partA == nullptr || set.partB == nullptr || set.header == nullptr) {
    FreeOldMacroSet(set);
    return kReadError;
  }
  if (extra > 0) std::memcpy(static_cast<uint8_t*>(set.header) + kOldMacroSetHeaderSize, extraBytes, extra);
  return 0;
}

int16_t LoadOldMacroSetFile(const char* path) {
  std::vector<uint8_t> bytes;
  OldMacroSet set;
  if (!ReadWholeFile(path, bytes) || ReadOldMacroSetFile(bytes.data(), bytes.size(), set) != 0) {
    Host().ShowAlert(Text(kStrOldSetUnreadable), Text(kStrOk), ToolString(), ToolString());
    return kReadError;
  }
  const int16_t converter = Host().FindToolByCode(kConverterTool);
  int32_t answered = 0;
  OldMacroSetRequest request{set.partA, set.partB, set.header, set.bigEndian, 0};
  if (converter != -1) answered = Host().SendToolMessage(converter, 0, TM_LOAD_OLD_MACRO_SET, &request);
  // The blocks stay this module's whatever the converter did with them.
  FreeOldMacroSet(set);
  if (converter == -1 || answered <= 0) {
    Host().ShowAlert(Text(kStrOldSetNeedsConverter), Text(kStrOk), ToolString(), ToolString());
    return kResultRefused;
  }
  // The converter reports nothing of a set it could not make macros of.
  if (request.result != 0) Host().ShowErrorAlert(request.result, Text(kStrLoadMacros), ToolString());
  return request.result;
}

int16_t LoadOldMacroSet() {
  char path[256] = "*.mcr";
  if (ChooseFileToOpen(".mcr", kStrOldSetFileType, FourCC("Ma3R"), path, sizeof path) != 0) return kMacroSetCancelled;
  return LoadOldMacroSetFile(path);
}

}  // namespace lm::macros
