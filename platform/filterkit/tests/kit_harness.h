// A caller of the stand-in kit for the tests: a kit folder in a temporary
// host folder, the binding (a library loaded by path, each entry looked up by
// name on every call), and callback procedures that record what the filter
// sends and answer as a test asks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filterkit/gdsf.h"
#include "filterkit/import_records.h"
#include "filterkit/kit.h"
#include "filterkit/type_table.h"
#include "gdsf_script.h"
#include "host_testing/test_files.h"
#include "platform/library.h"
#include "platform/system.h"

namespace filterkit::testing {

inline std::string DataPath(const std::string& name) { return std::string(LUMARO_TEST_DIR) + "/data/" + name; }

// A host folder with "Image Stream" holding the kit's files.
class KitFolder {
 public:
  explicit KitFolder(const std::vector<std::string>& names = KitFileNames()) {
    RegisterKit();
    std::filesystem::create_directory(folder_ / kKitFolderName);
    EXPECT_TRUE(InstallKitFiles(kit(), names));
  }
  std::string root() const { return folder_.path().string(); }
  // The kit folder as a caller builds it: the program folder, a backslash.
  std::string kit() const { return root() + "/" + kKitFolderName; }
  std::string KitPath(const std::string& file) const { return root() + "\\" + kKitFolderName + "\\" + file; }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    EXPECT_TRUE(lm::testing::WriteFile(folder_ / name, bytes));
    return File(name);
  }
  std::string WriteScript(const std::string& name, std::string_view text) const {
    return Write(name, CompileScript(text));
  }
  void Remove(const std::string& file) const { std::filesystem::remove(folder_ / kKitFolderName / file); }

 private:
  lm::testing::TempFolder folder_;
};

// One loaded library; entries are looked up on every call, as the binding does.
class Library {
 public:
  explicit Library(const std::string& path) : module_(platform::LoadLibraryA(path.c_str())) {}
  ~Library() {
    if (module_ != nullptr) platform::FreeLibrary(module_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  bool loaded() const { return module_ != nullptr; }
  platform::HMODULE module() const { return module_; }
  template <typename Procedure>
  Procedure Get(const char* name) const {
    return platform::ProcedureAs<Procedure>(platform::GetProcAddress(module_, name));
  }

 private:
  platform::HMODULE module_;
};

// The type table callers hand the detector (the kit's 46 rows in their order).
inline std::vector<uint8_t> CallerTypeTable() {
  static const std::pair<uint8_t, const char*> kRows[] = {
      {0x61, "ibbmp2.flt"}, {0x70, "ibfpx2.flt"}, {0x62, "ibgif2.flt"}, {0x64, "ibimg2.flt"}, {0x65, "ibjpg2.flt"},
      {0x66, "ibpcd2.flt"}, {0x67, "ibpcx2.flt"}, {0x68, "ibpng2.flt"}, {0x6F, "ibpsd2.flt"}, {0x69, "ibras2.flt"},
      {0x6B, "ibtif2.flt"}, {0x6C, "ibxbm2.flt"}, {0x6D, "ibxpm2.flt"}, {0x6E, "ibxwd2.flt"}, {0x01, "imcdr2.flt"},
      {0x03, "imcmx2.flt"}, {0x02, "imcgm2.flt"}, {0x05, "imdrw2.flt"}, {0x06, "imdsf2.flt"}, {0x1C, "imdwf2.flt"},
      {0x07, "imdwg2.flt"}, {0x08, "imdxf2.flt"}, {0x09, "imfmv2.flt"}, {0x0A, "imgal2.flt"}, {0x0B, "imgdf2.flt"},
      {0x0C, "imgem2.flt"}, {0x0E, "imhg32.flt"}, {0x0E, "imhg32.flt"}, {0x0F, "imhgl2.flt"}, {0x10, "imigs2.flt"},
      {0x11, "immet2.flt"}, {0x13, "impct2.flt"}, {0x14, "impdf2.flt"}, {0x15, "impic2.flt"}, {0x16, "impif2.flt"},
      {0x18, "imps_2.flt"}, {0x19, "imrnd2.flt"}, {0x1A, "imwmf2.flt"}, {0x21, "imsat2.flt"}, {0x1B, "imwpg2.flt"},
      {0xE1, "ipflw2.flt"}, {0xE2, "iphgw2.flt"}, {0xE3, "ipppt2.flt"}, {0xE5, "ipsh32.flt"}, {0x1D, "imvsd2.flt"},
      {0x6A, "ibtga2.flt"}};
  std::vector<uint8_t> table(kTypeTableSize);
  for (size_t i = 0; i < std::size(kRows); ++i)
    WriteTypeTableEntry(table.data() + i * kTypeTableEntrySize, kRows[i].first, kRows[i].second);
  return table;
}

// The callback procedures of one import. The importer argument is the
// recorder itself; records are kept with their exact bytes.
struct Recorder {
  struct Status {
    int32_t message, subCode, a, b, warning;
    std::string text;
  };
  std::vector<int16_t> messages;              // every stream message, in order
  std::vector<std::vector<uint8_t>> records;  // the data of every kStreamRecord
  std::vector<Status> statuses;
  std::deque<int32_t> statusAnswers;                                 // answered in turn, then 0
  std::function<int32_t(const std::vector<uint8_t>&)> recordAnswer;  // default 0
  std::vector<int32_t> optionsSeen;                                  // the option array at kStreamBegin
  int driverCalls = 0;

  static int32_t Stream(void* importer, int16_t message, void* data, intptr_t) {
    auto* self = static_cast<Recorder*>(importer);
    self->messages.push_back(message);
    if (message == kStreamQuery) {
      lm::StoreLE32(data, kStreamInterfaceVersion);
      return kStreamQueryAnswer;
    }
    if (message == kStreamBegin) {
      const auto* options = static_cast<StreamOptions*>(data);
      options->options[47] = 0;  // as a reader writes its options
      options->options[0] = 300;
      self->optionsSeen.assign(options->options, options->options + options->optionCount);
    }
    if (message != kStreamRecord) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t size = kGdsfHeaderSize + size_t(ReadGdsfHeader(bytes).length);
    self->records.emplace_back(bytes, bytes + size);
    return self->recordAnswer ? self->recordAnswer(self->records.back()) : 0;
  }

  static int32_t StatusProc(HGLOBAL status, int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning,
                            const char* text) {
    auto* self = static_cast<Recorder*>(status);
    self->statuses.push_back({message, subCode, a, b, warning, text != nullptr ? text : ""});
    if (self->statusAnswers.empty()) return message == kStatusFailure ? 14 : 0;
    const int32_t answer = self->statusAnswers.front();
    self->statusAnswers.pop_front();
    return answer;
  }
};

// An import through the binding: driver and filter loaded from the kit
// folder, a setup, the request records, ImportFile, and everything freed.
struct ImportCall {
  ImportCall(const KitFolder& folder, std::string filterFile) : kit(folder), filter(std::move(filterFile)) {}

  const KitFolder& kit;
  std::string filter;
  Recorder recorder;
  FileAccessProc access = nullptr;          // given with escape 81
  platform::FARPROC driverEntry = nullptr;  // put at offset 12 of the callback record
  int32_t counts[3] = {};

  int32_t Run(const std::string& input) {
    Library driver(kit.KitPath(kDriverFile));
    Library library(kit.KitPath(filter));
    if (!driver.loaded() || !library.loaded()) return -1;
    const SetupHandle setup = library.Get<CreateSetupProc>(kCreateSetupEntry)(0, 0, 0, 0);
    if (setup == 0) return -1;
    if (access != nullptr) {
      EXPECT_EQ(library.Get<EscapeSetupProc>(kEscapeSetupEntry)(setup, kEscapeFileAccess, 4, access, 0, 0), 0);
    }
    CallbackRecord callbacks{};
    callbacks.version = kCallbackRecordVersion;
    callbacks.status = &recorder;
    callbacks.statusProc = &Recorder::StatusProc;
    callbacks.driverEntry = platform::ProcedureAs<DriverEntryProc>(driverEntry);
    callbacks.streamProc = &Recorder::Stream;
    ImportRequest request{};
    request.setup = setup;
    request.importer = &recorder;
    request.recordsDelivered = &counts[0];
    request.picturesBegun = &counts[1];
    request.warningsReported = &counts[2];
    request.callbacks = &callbacks;
    static int32_t options[64];  // the caller's options area, which the kit may use
    const int32_t result = library.Get<ImportFileProc>(kImportFileEntry)(0, options, options, input.c_str(), &request);
    EXPECT_EQ(library.Get<DestroySetupProc>(kDestroySetupEntry)(setup), 0);
    return result;
  }
};

}  // namespace filterkit::testing
