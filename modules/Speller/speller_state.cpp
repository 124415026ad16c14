#include "speller_state.h"

#include <array>
#include <cstring>

#include "sdk/services/selection_service.h"
#include "sdk/services/sorted_array_suite.h"
#include "shell/module_globals.h"

namespace lm::speller {

bool dictionariesOpen = false;

lexiconkit::SpellDictionaries& Engine() {
  static lexiconkit::SpellDictionaries engine;
  return engine;
}

int16_t SpellerToolId() { return Host().FindToolByCode(kSpellerCode); }

SpellerToolData* ToolData() {
  const int16_t tool = SpellerToolId();
  if (tool < 0) return nullptr;
  auto* data = static_cast<SpellerToolData*>(Host().GetToolDataBlock(tool));
  if (data == nullptr) {
    if (!Host().SetToolDataSize(tool, sizeof(SpellerToolData))) return nullptr;
    data = static_cast<SpellerToolData*>(Host().GetToolDataBlock(tool));
    if (data != nullptr) std::memset(data, 0, sizeof(SpellerToolData));
  }
  return data;
}

namespace {

std::array<PrefBlock, 4> gPrefCache = {-1, -1, -1, -1};

PrefBlock& Cached(int32_t id) {
  static PrefBlock none = -1;
  return id >= 0 && size_t(id) < gPrefCache.size() ? gPrefCache[size_t(id)] : none;
}

template <typename Work>
auto WithSortedArraySuite(Work work, decltype(work(nullptr)) failed) {
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
      broker->AcquireSuite(kSortedArraySuiteName, kSortedArraySuiteVersion, &table) != 0 || table == nullptr) {
    return failed;
  }
  auto result = work(static_cast<SortedArraySuite*>(table));
  broker->ReleaseSuite(kSortedArraySuiteName, kSortedArraySuiteVersion);
  return result;
}

SortedArray& List() {
  static SortedArray none = nullptr;
  SpellerToolData* data = ToolData();
  return data != nullptr ? reinterpret_cast<SortedArray&>(data->autoCorrectList) : none;
}

}  // namespace

PrefBlock ReadSpellerPrefBlock(uint32_t code, int32_t id) {
  PrefBlock& cached = Cached(id);
  if (cached == -1) {
    const PrefBlock found = Host().FindPrefBlock(code, id, -9876);
    if (found != 0) cached = found;
  }
  return cached;
}

void* SpellerPrefBlockData(uint32_t code, int32_t id) {
  const PrefBlock block = ReadSpellerPrefBlock(code, id);
  return block > 0 ? Host().GetPrefBlockData(block) : nullptr;
}

uint8_t WriteSpellerPrefBlock(uint32_t code, int32_t id, const void* data, int32_t size) {
  PrefBlock block = ReadSpellerPrefBlock(code, id);
  if (block <= 0) block = Host().NewPrefBlock(code, id);
  if (block <= 0) return 0;
  if (!Host().SetPrefBlockSize(block, size)) {
    Host().DeletePrefBlock(block);
    Cached(id) = -1;
    return 0;
  }
  std::memmove(Host().GetPrefBlockData(block), data, size_t(size));
  return 1;
}

void DeleteSpellerPrefBlock(uint32_t code, int32_t id) {
  const PrefBlock block = ReadSpellerPrefBlock(code, id);
  if (block > 0) Host().DeletePrefBlock(block);
  Cached(id) = -1;
}

void ForgetSpellerPrefBlocks() { gPrefCache.fill(-1); }

void MakeContinueSlot() {
  const ContinueRecord zeros{};
  Host().NewSharedSlotWithData(kSpellerCode, 0, 0, sizeof zeros, &zeros);
}

ContinueRecord* GetContinueRecord() {
  const SharedSlot slot = Host().FindSharedSlot(kSpellerCode, 0);
  return slot == 0 ? nullptr : static_cast<ContinueRecord*>(Host().GetSharedSlotData(slot));
}

void CreateAutoCorrectList() {
  SortedArray& list = List();
  if (list != nullptr || ToolData() == nullptr) return;
  WithSortedArraySuite(
      [&](SortedArraySuite* suite) {
        if (suite->New(&list, 32, 255) == 0) {
          uint8_t seed[4] = {};
          std::memcpy(seed, &list, sizeof seed);
          WriteSpellerPrefBlock(kSpellerCode, kSeedBlock, seed, 4);
        }
        return 0;
      },
      0);
}

void DisposeAutoCorrectList() {
  SortedArray& list = List();
  if (list == nullptr) return;
  WithSortedArraySuite(
      [&](SortedArraySuite* suite) {
        suite->Dispose(list);
        return 0;
      },
      0);
  list = nullptr;
}

void AutoCorrectStream(uint32_t code, SettingsStreamRecord& record) {
  if (record.id != 2) return;
  SortedArray& list = List();
  if (ToolData() == nullptr) return;
  WithSortedArraySuite(
      [&](SortedArraySuite* suite) {
        if (code == TM_PREFS_SIZE && list != nullptr) {
          suite->StreamSize(list, &record.size);
        } else if (code == TM_PREFS_WRITE && list != nullptr) {
          record.handled = 1;
          record.ok = 1;
          if (suite->Write(list, record.output) != 0) {
            // A list that could not be written is dropped.
            record.ok = 0;
            suite->Dispose(list);
            list = nullptr;
          }
        } else if (code == TM_PREFS_READ) {
          record.handled = 1;
          if (list != nullptr) suite->Dispose(list);
          list = nullptr;
          record.ok = suite->Read(&list, record.input) == 0 ? 1 : 0;
        }
        return 0;
      },
      0);
}

int32_t AutoCorrectCount() {
  SortedArray list = List();
  if (list == nullptr) return -1;
  return WithSortedArraySuite([&](SortedArraySuite* suite) { return suite->Count(list); }, -1);
}

uint8_t LookupAutoCorrect(const char* word, char* out) {
  // At most the key's 32 bytes of the word are taken (no NUL needed).
  char key[32] = {};
  std::memcpy(key, word, strnlen(word, sizeof key));
  SortedArray list = List();
  if (list == nullptr) return 0;
  return WithSortedArraySuite(
      [&](SortedArraySuite* suite) -> uint8_t {
        int32_t id = 0;
        if (!suite->Find(list, key, &id)) return 0;
        const void* value = suite->ValueOf(list, id);
        if (out != nullptr && value != nullptr) std::memcpy(out, value, 255);
        return 1;
      },
      uint8_t(0));
}

int16_t AddAutoCorrectPair(const char* word, const char* replacement) {
  if (std::strcmp(word, replacement) == 0) return 0;
  // A host that never restored the palettes has made no list yet: the
  // user's first pair makes it.
  CreateAutoCorrectList();
  SortedArray list = List();
  return WithSortedArraySuite(
      [&](SortedArraySuite* suite) -> int16_t {
        if (list == nullptr) return 0;
        if (LookupAutoCorrect(word, nullptr)) return 1;
        // The host keeps the word's first 32 bytes as the key, as the lookup does.
        int32_t id = 0;
        const int32_t inserted = suite->Insert(list, word, &id);
        if (inserted == 0) {
          auto* value = static_cast<char*>(suite->ValueOf(list, id));
          if (value != nullptr) {
            std::memset(value, 0, 255);
            std::strncpy(value, replacement, 254);
          }
        }
        return int16_t(inserted);
      },
      int16_t(-1));
}

bool AutoCorrectEntry(int32_t row, std::string* key, std::string* value) {
  SortedArray list = List();
  if (list == nullptr) return false;
  return WithSortedArraySuite(
      [&](SortedArraySuite* suite) {
        const int32_t id = suite->ItemAt(list, row);
        const auto* keyBytes =
            id != 0 && suite->KeyOf != nullptr ? static_cast<const char*>(suite->KeyOf(list, id)) : nullptr;
        const auto* valueBytes = id != 0 ? static_cast<const char*>(suite->ValueOf(list, id)) : nullptr;
        if (keyBytes == nullptr || valueBytes == nullptr) return false;
        if (key != nullptr) key->assign(keyBytes, strnlen(keyBytes, 32));
        if (value != nullptr) value->assign(valueBytes, strnlen(valueBytes, 255));
        return true;
      },
      false);
}

bool RemoveAutoCorrectEntry(int32_t row) {
  SortedArray list = List();
  if (list == nullptr) return false;
  return WithSortedArraySuite(
      [&](SortedArraySuite* suite) {
        const int32_t id = suite->ItemAt(list, row);
        return id != 0 && suite->Remove(list, id) == 0;
      },
      false);
}

uint8_t WordCharacter(uint8_t c, bool keepQuotes) {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    auto keep = [&](int from, int to) {
      for (int i = from; i <= to; ++i) t[size_t(i)] = uint8_t(i);
    };
    keep(31, 31);
    keep(34, 34);
    keep(39, 39);
    keep(44, 46);
    keep(48, 57);
    keep(63, 63);
    keep('A', 'Z');
    keep(95, 95);
    keep('a', 'z');
    keep(128, 159);
    for (int b : {167, 168, 169, 170, 174, 175, 187, 188, 190, 191, 211, 213, 216}) keep(b, b);
    keep(203, 209);
    t[8] = 2;
    return t;
  }();
  if (!keepQuotes) {
    if (c == 145 || c == 146) return 39;
    if (c == 147 || c == 148) return 34;
  }
  return table[c];
}

int8_t RunSpellerDialog(int16_t id, decltype(DialogRecord::proc) proc, const char* title) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = proc;
  std::strncpy(record.title, title, sizeof record.title - 1);
  return Host().RunModalDialog(&record);
}

void ShowSpellerAlert(const char* message) {
  ToolString ok;
  ok.FromResource(10004);
  Host().ShowAlert(ToolString(message), ok, ToolString(""), ToolString(""));
}

}  // namespace lm::speller
