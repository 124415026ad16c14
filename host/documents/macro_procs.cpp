// The macro store's host operations (sdk/procs/macros.def): the current
// document's macro set, saved with the document, and the application's,
// kept as a preference block of the host's own in the settings folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document_ops.h"
#include "host/files.h"
#include "host/keyed_blocks.h"
#include "host/pipes.h"

namespace lm::host {
namespace {

constexpr uint32_t kApplicationSetCode = FourCC("LMms");
constexpr int32_t kApplicationSetId = 1;
// A macro-set file larger than this is refused (as not a macro set).
constexpr uintmax_t kMaxSetFileSize = 1u << 30;

}  // namespace

MacroSet& Documents::applicationMacros() {
  if (applicationMacros_) return *applicationMacros_;
  applicationMacros_.emplace();
  BlockStore& prefs = host_.keyedBlocks().prefs();
  const KeyedBlock* block = prefs.Get(prefs.Find(kApplicationSetCode, kApplicationSetId));
  if (block != nullptr && !block->bytes.empty()) {
    try {
      *applicationMacros_ = MacroSet::Parse(block->bytes);
    } catch (const MacroSetFormatError& e) {
      std::fprintf(stderr, "lumaro: the application macro set is damaged (%s); starting with an empty one\n", e.what());
    }
  }
  return *applicationMacros_;
}

bool Documents::StoreApplicationMacros() {
  const std::vector<uint8_t> bytes = applicationMacros().Serialize(false);
  BlockStore& prefs = host_.keyedBlocks().prefs();
  int32_t handle = prefs.Find(kApplicationSetCode, kApplicationSetId);
  if (handle == 0) handle = prefs.Create(kApplicationSetCode, kApplicationSetId);
  if (handle == 0 || !prefs.Resize(handle, int32_t(bytes.size()))) return false;
  if (!bytes.empty()) std::memcpy(prefs.Data(handle), bytes.data(), bytes.size());
  return true;
}

namespace {

// One of the two sets, with what a change of it must do afterwards.
struct SetAccess {
  MacroSet* set = nullptr;
  bool application = false;

  explicit operator bool() const { return set != nullptr; }
  void Changed() const {
    if (application) {
      Docs().StoreApplicationMacros();
    } else if (Document* document = Docs().current()) {
      document->changed = true;
    }
  }
};

SetAccess DocumentSet() {
  Document* document = Docs().current();
  return {document ? &document->macros : nullptr, false};
}
SetAccess ApplicationSet() { return {&Docs().applicationMacros(), true}; }

int32_t Count(const SetAccess& access) { return access ? int32_t(access.set->size()) : 0; }

int32_t Entry(const SetAccess& access, int32_t index, MacroEntry* entry) {
  if (entry == nullptr) return kResultRefused;
  *entry = MacroEntry{};
  const MacroSet::Macro* macro = access ? access.set->At(index) : nullptr;
  if (macro == nullptr) return kResultRefused;
  *entry = macro->record.entry;
  return kResultOk;
}

MacroSet::Macro* Find(const SetAccess& access, const MacroEntry& entry) {
  return access ? access.set->Find(entry) : nullptr;
}

MacroRecord* Record(const SetAccess& access, MacroEntry entry) {
  MacroSet::Macro* macro = Find(access, entry);
  return macro ? &macro->record : nullptr;
}

int32_t Info(const SetAccess& access, MacroEntry entry, MacroRecord* out) {
  const MacroSet::Macro* macro = Find(access, entry);
  if (macro == nullptr || out == nullptr) return kResultRefused;
  *out = macro->record;
  return kResultOk;
}

int32_t Name(const SetAccess& access, MacroEntry entry, char* out) {
  if (out == nullptr) return kResultRefused;
  out[0] = '\0';
  const MacroSet::Macro* macro = Find(access, entry);
  if (macro == nullptr) return kResultRefused;
  CopyBounded(std::string(macro->record.name, strnlen(macro->record.name, kMacroNameSize)), out, kMacroNameSize);
  return kResultOk;
}

void* Picture(const SetAccess& access, MacroEntry entry) {
  MacroSet::Macro* macro = Find(access, entry);
  if (macro == nullptr) return nullptr;
  // An empty picture still has an address, one with no bytes to write.
  static std::byte none[1];
  return macro->picture.empty() ? static_cast<void*>(none) : macro->picture.data();
}

uint32_t PictureSize(const SetAccess& access, MacroEntry entry) {
  const MacroSet::Macro* macro = Find(access, entry);
  return macro ? uint32_t(macro->picture.size()) : 0;
}

void Lock(const SetAccess& access, MacroEntry entry, int32_t delta) {
  if (MacroSet::Macro* macro = Find(access, entry)) macro->locks = std::max(0, macro->locks + delta);
}

uint8_t Resize(const SetAccess& access, MacroEntry entry, uint32_t size) {
  if (!access || !access.set->Resize(entry, size)) return 0;
  access.Changed();
  return 1;
}

uint8_t Add(const SetAccess& access, const MacroRecord* record, const void* picture, uint32_t size) {
  if (!access || record == nullptr || !ModuleBlockHolds(picture, size)) return 0;
  if (!access.set->Add(*record, picture, size)) return 0;
  access.Changed();
  return 1;
}

uint8_t Remove(const SetAccess& access, MacroEntry entry) {
  if (!access || !access.set->Remove(entry)) return 0;
  access.Changed();
  return 1;
}

int16_t Append(const SetAccess& access) {
  if (!access) return int16_t(kResultRefused);
  const FileDialogAnswer answer =
      CurrentHost().files().TakeDialogAnswer(FileDialogKind::Open, "Append Macro Set", nullptr);
  if (answer.status != 0) return kMacroSetCancelled;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(answer.path, error);
  if (error) return int16_t(kFileNotFound);
  if (size > kMaxSetFileSize) return kNotAMacroSet;
  std::ifstream in(answer.path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return int16_t(kFileIoError);
  try {
    const MacroSet read = MacroSet::Parse(bytes);
    if (access.set->Append(read) > 0) access.Changed();
  } catch (const MacroSetFormatError&) {
    return kNotAMacroSet;
  }
  return 0;
}

int16_t Save(const SetAccess& access) {
  if (!access) return int16_t(kResultRefused);
  const FileDialogAnswer answer =
      CurrentHost().files().TakeDialogAnswer(FileDialogKind::Save, "Save Macro Set", "Macros.lmm");
  if (answer.status != 0) return kMacroSetCancelled;
  const std::vector<uint8_t> bytes = access.set->Serialize(true);
  int16_t status = 0;
  std::unique_ptr<OutputPipe> pipe = MakeFileOutputPipe(answer.path, false, &status);
  if (pipe == nullptr) return status;
  // Replaces the file only when all of it was written.
  return pipe->Finish(pipe->Write(bytes.data(), uint32_t(bytes.size())));
}

int32_t CountMacros() { return Count(DocumentSet()); }
int32_t GetMacroEntry(int32_t index, MacroEntry* entry) { return Entry(DocumentSet(), index, entry); }
MacroRecord* GetMacroRecord(MacroEntry entry) { return Record(DocumentSet(), entry); }
int32_t GetMacroInfo(MacroEntry entry, MacroRecord* out) { return Info(DocumentSet(), entry, out); }
int32_t GetMacroName(MacroEntry entry, char* out) { return Name(DocumentSet(), entry, out); }
void* GetMacroPicture(MacroEntry entry) { return Picture(DocumentSet(), entry); }
uint32_t GetMacroPictureSize(MacroEntry entry) { return PictureSize(DocumentSet(), entry); }
void LockMacroPicture(MacroEntry entry) { Lock(DocumentSet(), entry, 1); }
void UnlockMacroPicture(MacroEntry entry) { Lock(DocumentSet(), entry, -1); }
uint8_t ResizeMacroPicture(MacroEntry entry, uint32_t size) { return Resize(DocumentSet(), entry, size); }
uint8_t AddMacro(const MacroRecord* record, const void* picture, uint32_t size) {
  return Add(DocumentSet(), record, picture, size);
}
uint8_t RemoveMacro(MacroEntry entry) { return Remove(DocumentSet(), entry); }
int16_t AppendMacroSet() { return Append(DocumentSet()); }
int16_t SaveMacroSet() { return Save(DocumentSet()); }

int32_t CountAppMacros() { return Count(ApplicationSet()); }
int32_t GetAppMacroEntry(int32_t index, MacroEntry* entry) { return Entry(ApplicationSet(), index, entry); }
MacroRecord* GetAppMacroRecord(MacroEntry entry) { return Record(ApplicationSet(), entry); }
int32_t GetAppMacroInfo(MacroEntry entry, MacroRecord* out) { return Info(ApplicationSet(), entry, out); }
int32_t GetAppMacroName(MacroEntry entry, char* out) { return Name(ApplicationSet(), entry, out); }
void* GetAppMacroPicture(MacroEntry entry) { return Picture(ApplicationSet(), entry); }
uint32_t GetAppMacroPictureSize(MacroEntry entry) { return PictureSize(ApplicationSet(), entry); }
void LockAppMacroPicture(MacroEntry entry) { Lock(ApplicationSet(), entry, 1); }
void UnlockAppMacroPicture(MacroEntry entry) { Lock(ApplicationSet(), entry, -1); }
uint8_t ResizeAppMacroPicture(MacroEntry entry, uint32_t size) { return Resize(ApplicationSet(), entry, size); }
uint8_t AddAppMacro(const MacroRecord* record, const void* picture, uint32_t size) {
  return Add(ApplicationSet(), record, picture, size);
}
uint8_t RemoveAppMacro(MacroEntry entry) { return Remove(ApplicationSet(), entry); }
int16_t AppendAppMacroSet() { return Append(ApplicationSet()); }
int16_t SaveAppMacroSet() { return Save(ApplicationSet()); }

}  // namespace

void InstallMacroProcs(HostProcs& procs) {
#define LM_MACRO_PROC(name) procs.name = &name;
  LM_MACRO_PROC(CountMacros)
  LM_MACRO_PROC(GetMacroEntry)
  LM_MACRO_PROC(GetMacroRecord)
  LM_MACRO_PROC(GetMacroInfo)
  LM_MACRO_PROC(GetMacroName)
  LM_MACRO_PROC(GetMacroPicture)
  LM_MACRO_PROC(GetMacroPictureSize)
  LM_MACRO_PROC(LockMacroPicture)
  LM_MACRO_PROC(UnlockMacroPicture)
  LM_MACRO_PROC(ResizeMacroPicture)
  LM_MACRO_PROC(AddMacro)
  LM_MACRO_PROC(RemoveMacro)
  LM_MACRO_PROC(AppendMacroSet)
  LM_MACRO_PROC(SaveMacroSet)
  LM_MACRO_PROC(CountAppMacros)
  LM_MACRO_PROC(GetAppMacroEntry)
  LM_MACRO_PROC(GetAppMacroRecord)
  LM_MACRO_PROC(GetAppMacroInfo)
  LM_MACRO_PROC(GetAppMacroName)
  LM_MACRO_PROC(GetAppMacroPicture)
  LM_MACRO_PROC(GetAppMacroPictureSize)
  LM_MACRO_PROC(LockAppMacroPicture)
  LM_MACRO_PROC(UnlockAppMacroPicture)
  LM_MACRO_PROC(ResizeAppMacroPicture)
  LM_MACRO_PROC(AddAppMacro)
  LM_MACRO_PROC(RemoveAppMacro)
  LM_MACRO_PROC(AppendAppMacroSet)
  LM_MACRO_PROC(SaveAppMacroSet)
#undef LM_MACRO_PROC
}

}  // namespace lm::host
