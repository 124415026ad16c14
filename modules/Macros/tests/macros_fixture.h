// The Macros module loaded on a stand-in host, with the engine of the test
// process pointed at the same host so that its routines can be called in
// place on the module's own record.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/document_file.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "macro_object_data.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/recorded.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "sdk/module_resources.h"
#include "sdk/services/object_service.h"
#include "sharing/share_account.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::macros::testing {

inline const std::filesystem::path kSample = std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "sample.json";
inline const std::filesystem::path kData =
    std::filesystem::path(LUMARO_SOURCE_DIR) / "modules" / "Macros" / "tests" / "data";

// The user's data folder of the sharing client's folders, a fresh one per
// case, in place of the user's own while the case runs.
class PrivateDataHome {
 public:
  PrivateDataHome() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
  }
  ~PrivateDataHome() {
    if (saved_.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    }
  }
  const std::filesystem::path& dataHome() const { return folder_.path(); }

 private:
  lm::testing::TempFolder folder_;
  std::string saved_;
};

// The sharing account where the client reads it: the login id in the
// registry, the password in the secret store (none: left out).
inline void StoreAccount(const char* loginId, const char* password) {
  platform::HKEY key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyExA(platform::HKEY_CURRENT_USER, kAccountKey, 0, nullptr, 0, platform::KEY_ALL_ACCESS,
                                      nullptr, &key, nullptr),
            platform::ERROR_SUCCESS);
  if (loginId != nullptr) {
    platform::RegSetValueExA(key, kLoginIdValue, 0, platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(loginId),
                             platform::DWORD(std::strlen(loginId) + 1));
  }
  platform::RegCloseKey(key);
  if (password != nullptr) {
    ASSERT_TRUE(platform::WriteSecret(kPasswordSecret, password));
  }
}

class MacrosTest : public ::testing::Test, public PrivateDataHome {
 protected:
  explicit MacrosTest(std::initializer_list<std::string> modules = {"Macros"}) {
    host_.Start(modules);
    tool_ = host_.tools().Find(kMacrosOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    ModuleToolId = tool_;
    platform::ClearRecordedCalls();
  }

  void LoadSample() { host::LoadDocumentFile(host_.host(), kSample); }
  HostProcs& procs() { return host_.host().procs(); }
  PaletteGlobals& globals() {
    PaletteGlobals* record = ModuleGlobals();
    EXPECT_NE(record, nullptr);
    return *record;
  }
  int32_t Send(uint32_t code, void* data = nullptr) { return host_.Send(tool_, code, data); }

  // A macro of the document set (or the application's) named `name`,
  // made at a time that tells it from the others.
  MacroEntry AddMacro(const char* name, uint16_t second, bool application = false) {
    MacroRecord record{};
    CopyFixedText(record.name, sizeof record.name, name);
    record.anchorAtPoint = 1;
    record.entry = MacroEntry{2026, 12, 3, 16, 9, 0, second, 0};
    record.listed = 1;
    const uint8_t picture[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_NE((application ? procs().AddAppMacro : procs().AddMacro)(&record, picture, sizeof picture), 0);
    return record.entry;
  }

  // A macro of `source`, its picture the host's flattened form; `frame`
  // gets its picture frame.
  MacroEntry AddObjectMacro(ObjectRef source, const char* name, uint16_t second, bool application = false,
                            uint8_t unlink = 0, uint8_t anchor = 1, FixedRect* frame = nullptr) {
    void* picture = nullptr;
    EXPECT_EQ(host_.host().services().object->FlattenObject(&picture, source, 0), 0);
    MacroRecord record{};
    CopyFixedText(record.name, sizeof record.name, name);
    record.anchorAtPoint = anchor;
    record.unlinkOnCreate = unlink;
    record.entry = MacroEntry{2026, 12, 3, 16, 9, 0, second, 0};
    record.listed = 1;
    EXPECT_EQ(procs().GetPictureFrame(picture, &record.pictureFrame), 0);
    EXPECT_NE((application ? procs().AddAppMacro : procs().AddMacro)(&record, picture, procs().GetBlockSize(picture)),
              0);
    procs().FreeMemBlock(picture);
    if (frame != nullptr) *frame = record.pictureFrame;
    return record.entry;
  }

  // An instance of `entry` whose frame is `frame`, not placed.
  ObjectRef NewInstance(const MacroEntry& entry, const FixedRect& frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kMacroObjectKind, object), 0);
    procs().SetObjectField(object, int32_t(kMacrosOwner), kOwnerField);
    MacroObjectData data{};
    data.version = kInstanceVersion;
    data.macro = entry;
    procs().SetObjectData(object, &data, sizeof data);
    procs().SetObjectFrame(object, &frame);
    procs().RecalcObjectBounds(object, 0);
    return object;
  }

  int Beeps() const {
    int count = 0;
    for (const platform::RecordedCall& call : platform::RecordedCalls())
      if (call.kind == platform::CallKind::kMessageBeep) ++count;
    return count;
  }
  std::vector<std::string> AlertMessages() {
    std::vector<std::string> messages;
    for (const auto& alert : host_.host().alerts().shown()) messages.push_back(alert.message);
    return messages;
  }

  // Forgets the host after it is gone: undo steps the test's engine posted
  // are discarded while the host goes down, and reach the engine then.
  struct ForgetHost {
    ~ForgetHost() {
      ModuleHostProcs = nullptr;
      ModuleHostGlobals = nullptr;
      ModuleInstance = nullptr;
    }
  } forgetHost_;
  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::macros::testing
