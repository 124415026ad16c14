#include "macro_object_stream.h"

#include <cstring>
#include <vector>

#include "macro_object_data.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// Stream versions: below the first, the stream is the entry and the
// picture; from it, the record, the picture's size and the picture; from
// the second, a draw option word before the record.
constexpr uint32_t kRecordStreamVersion = 0x1E12D6;
constexpr uint32_t kStreamVersion = 0x1E6034;
// A stream longer than this is not read.
constexpr uint32_t kMaxStreamSize = (64u << 20) + 128;

int16_t AnswerOne() { return 1; }

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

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
    port.PictureHook = &AnswerOne;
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

}  // namespace

int32_t WriteMacroObject(ObjectWriteRecord& record) {
  HostProcs& host = Host();
  MacroObjectData data{};
  if (const void* kept = host.GetObjectRecord(record.object);
      kept != nullptr && host.GetPluginObjectDataSize(record.object) >= sizeof data) {
    std::memcpy(&data, kept, sizeof data);
  }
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
  HostProcs& host = Host();
  if (record.input == nullptr || record.size < 4 || record.size > kMaxStreamSize) return 0;
  std::vector<uint8_t> bytes(record.size);
  if (host.ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) return 0;
  const uint32_t version = WordAt(bytes, 0);
  if (version < kRecordStreamVersion) {
    // The oldest form: the entry, then the picture.
    if (bytes.size() < sizeof(MacroEntry)) return 0;
    MacroEntry entry{};
    std::memcpy(&entry, bytes.data(), sizeof entry);
    if (IsNoEntry(entry)) return 0;
    if (host.GetMacroPicture(entry) == nullptr) {
      MacroRecord made{};
      made.entry = entry;
      made.listed = 1;
      made.anchorAtPoint = 1;
      host.GetObjectName(record.object, made.name, kMacroNameSize);
      made.name[kMacroNameSize - 1] = '\0';
      const uint32_t size = uint32_t(bytes.size() - sizeof entry);
      if (!AddCarriedMacro(made, bytes.data() + sizeof entry, size, true)) return 0;
    }
    SetInstance(record.object, entry, 0);
    return 1;
  }
  const size_t at = version >= kStreamVersion ? 8 : 4;
  const uint32_t drawOption = version >= kStreamVersion && bytes.size() >= 8 ? WordAt(bytes, 4) : 0;
  if (bytes.size() < at + sizeof(MacroRecord)) return 0;
  MacroRecord carried{};
  std::memcpy(&carried, bytes.data() + at, sizeof carried);
  carried.name[kMacroNameSize - 1] = '\0';
  if (IsNoEntry(carried.entry)) return 0;
  if (host.GetMacroPicture(carried.entry) == nullptr) {
    const size_t sizeAt = at + sizeof(MacroRecord);
    if (bytes.size() < sizeAt + 4) return 0;
    const uint32_t size = WordAt(bytes, sizeAt);
    // The picture must be inside the stream.
    if (size == 0 || size > bytes.size() - sizeAt - 4) return 0;
    if (!AddCarriedMacro(carried, bytes.data() + sizeAt + 4, size, false)) return 0;
  }
  SetInstance(record.object, carried.entry, drawOption);
  return 1;
}

}  // namespace lm::macros
