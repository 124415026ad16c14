#include "macro_object_stream.h"

#include <cstring>
#include <vector>

#include "macro_object_data.h"
#include "macro_object_draw.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// A stream longer than this is not read.
constexpr uint32_t kMaxStreamSize = (64u << 20) + 128;

void SetInstance(ObjectRef object, const MacroEntry& entry, uint32_t drawOption) {
  MacroObjectData data{};
  data.version = kInstanceVersion;
  data.drawOption = drawOption;
  data.macro = entry;
  Host().SetObjectData(object, &data, sizeof data);
}

// The macro the stream carries, added to the document's set and its list.
bool AddCarriedMacro(MacroRecord record, const uint8_t* picture, uint32_t size, bool measure) {
  HostProcs& host = Host();
  if (host.AddMacro(&record, picture, size) == 0) return false;
  PaletteGlobals* globals = ModuleGlobals();
  const uint8_t shown = globals != nullptr ? globals->currentSet : kDocumentSet;
  if (globals != nullptr) globals->currentSet = kDocumentSet;
  if (measure) {
    // The picture is measured even where the port would keep it from being.
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    const auto saved = port.PictureHook;
    port.PictureHook = &PlayEveryPicture;
    host.LockMacroPicture(record.entry);
    FixedRect frame{};
    host.MeasurePicture(host.GetMacroPicture(record.entry), &frame, 0);
    host.UnlockMacroPicture(record.entry);
    port.PictureHook = saved;
    if (MacroRecord* kept = host.GetMacroRecord(record.entry)) kept->pictureFrame = frame;
  }
  if (globals != nullptr) {
    AppendToCurrentSet(shown == kDocumentSet ? globals->documentPage : nullptr, record.entry);
    globals->currentSet = shown;
  }
  return true;
}

// The stream's bytes: those the host has at hand, else read from its input.
std::optional<std::vector<uint8_t>> StreamBytes(uint32_t size, const void* stored, void* input) {
  if (size < 4 || size > kMaxStreamSize) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  if (input != nullptr) {
    if (Host().ReadPipeBytes(static_cast<InputPipe*>(input), bytes.data(), size) != 0) return std::nullopt;
  } else if (stored != nullptr) {
    std::memcpy(bytes.data(), stored, size);
  } else {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<InstanceStream> ParseInstanceStream(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  InstanceStream stream{};
  uint32_t version = 0;
  std::memcpy(&version, bytes.data(), sizeof version);
  if (version < kRecordStreamVersion) {
    // The oldest form: the entry, then the picture.
    if (bytes.size() < sizeof(MacroEntry)) return std::nullopt;
    std::memcpy(&stream.entry, bytes.data(), sizeof stream.entry);
    stream.picture = bytes.data() + sizeof(MacroEntry);
    stream.pictureSize = uint32_t(bytes.size() - sizeof(MacroEntry));
  } else {
    // A later form than this module writes is not guessed at.
    if (version > kStreamVersion) return std::nullopt;
    const size_t at = version == kStreamVersion ? 8 : 4;
    const size_t sizeAt = at + sizeof(MacroRecord);
    if (bytes.size() < sizeAt + 4) return std::nullopt;
    if (version == kStreamVersion) std::memcpy(&stream.drawOption, bytes.data() + 4, 4);
    std::memcpy(&stream.record, bytes.data() + at, sizeof stream.record);
    stream.record.name[kMacroNameSize - 1] = '\0';
    stream.hasRecord = true;
    stream.entry = stream.record.entry;
    std::memcpy(&stream.pictureSize, bytes.data() + sizeAt, 4);
    // The picture must be inside the stream.
    if (stream.pictureSize > bytes.size() - sizeAt - 4) return std::nullopt;
    stream.picture = bytes.data() + sizeAt + 4;
  }
  if (IsNoEntry(stream.entry)) return std::nullopt;
  return stream;
}

int32_t WriteMacroObject(ObjectWriteRecord& record) {
  HostProcs& host = Host();
  MacroObjectData data{};
  ReadInstanceData(record.object, &data);
  if (gMacroGuard != nullptr && SameEntry(*gMacroGuard, data.macro)) {
    gMacroGuard = nullptr;
    return 0;
  }
  if (IsNoEntry(data.macro)) return 0;
  const void* picture = host.GetMacroPicture(data.macro);
  const MacroRecord* macro = host.GetMacroRecord(data.macro);
  if (picture == nullptr || macro == nullptr) return 0;
  const uint32_t size = host.GetMacroPictureSize(data.macro);
  auto* out = static_cast<OutputPipe*>(record.output);
  const uint32_t version = kStreamVersion;
  const MacroRecord copy = *macro;
  int16_t status = host.WritePipeBytes(out, &version, sizeof version);
  if (status == 0) status = host.WritePipeBytes(out, &data.drawOption, sizeof data.drawOption);
  if (status == 0) status = host.WritePipeBytes(out, &copy, sizeof copy);
  if (status == 0) status = host.WritePipeBytes(out, &size, sizeof size);
  if (status == 0) status = host.WritePipeBytes(out, picture, size);
  record.status = status;
  return 1;
}

int32_t ReadMacroObject(ObjectReadRecord& record) {
  const std::optional<std::vector<uint8_t>> bytes = StreamBytes(record.size, record.storedData, record.input);
  if (!bytes) return 0;
  const std::optional<InstanceStream> stream = ParseInstanceStream(*bytes);
  if (!stream) return 0;
  HostProcs& host = Host();
  if (host.GetMacroPicture(stream->entry) == nullptr) {
    if (!stream->hasRecord) {
      // The oldest form names no macro: one is made as a drop makes one,
      // named after the object.
      MacroRecord made{};
      made.entry = stream->entry;
      made.listed = 1;
      made.anchorAtPoint = 1;
      host.GetObjectName(record.object, made.name, kMacroNameSize);
      made.name[kMacroNameSize - 1] = '\0';
      if (!AddCarriedMacro(made, stream->picture, stream->pictureSize, true)) return 0;
    } else if (stream->pictureSize == 0 ||
               !AddCarriedMacro(stream->record, stream->picture, stream->pictureSize, false)) {
      return 0;
    }
  }
  SetInstance(record.object, stream->entry, stream->drawOption);
  return 1;
}

int32_t DrawMacroObjectFromStream(ObjectStreamDrawRecord& record) {
  const std::optional<std::vector<uint8_t>> bytes = StreamBytes(record.size, record.storedData, record.input);
  if (!bytes) return 1;
  const std::optional<InstanceStream> stream = ParseInstanceStream(*bytes);
  if (!stream) return 1;
  if (gMacroGuard != nullptr && SameEntry(*gMacroGuard, stream->entry)) gMacroGuard = nullptr;
  HostProcs& host = Host();
  if (const void* picture = host.GetMacroPicture(stream->entry)) {
    host.LockMacroPicture(stream->entry);
    DrawMacroPicture(stream->entry, picture, record.area, 0);
    host.UnlockMacroPicture(stream->entry);
  } else if (stream->pictureSize > 0) {
    // The picture the stream carries, in a block of the host's so that it
    // is known as a picture.
    MemBlock copy = host.AllocMemBlock(stream->pictureSize, 0);
    if (copy != nullptr) {
      std::memcpy(copy, stream->picture, stream->pictureSize);
      DrawMacroPicture(stream->entry, copy, record.area, 0);
      host.FreeMemBlock(copy);
    }
  }
  return 1;
}

}  // namespace lm::macros
