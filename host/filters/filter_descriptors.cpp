// The scripting descriptor procedures of the filter record: tokens over the
// host's ActionService readers and writers, the descriptor kept as its
// stored form in a memory block. A descriptor that names a key twice, or an
// item read as another type, is reported and fails the whole read, so that no
// filter applies half of it.
#include <cstring>
#include <set>

#include "filter_run.h"
#include "host/host.h"

namespace lm::host {

namespace {

ActionService& Service() { return *CurrentHost().services().action; }

FilterRun* Active() { return CurrentHost().filters().active(); }

FilterDescriptorTokenState* Live(FilterDescriptorToken* token) {
  FilterRun* run = Active();
  return run ? run->LiveToken(token) : nullptr;
}

std::string KeyText(uint32_t key) {
  // Keys are numbers or four characters.
  bool printable = true;
  for (int i = 0; i < 4; ++i) {
    const char c = char(key >> (24 - 8 * i));
    printable = printable && c >= ' ' && c <= '~';
  }
  return printable ? "'" + FourCCText(key) + "'" : std::to_string(key);
}

FilterDescriptorToken* OpenReader(MemBlock block, uint32_t* keys) {
  FilterRun* run = Active();
  if (run == nullptr || block == nullptr) return nullptr;
  std::unique_ptr<ActionDescriptor> descriptor = DescriptorOfBlock(block);
  if (!descriptor) {
    run->Note("the settings descriptor is not a descriptor");
    return nullptr;
  }
  FilterDescriptorTokenState* state = run->NewToken();
  std::set<uint32_t> seen;
  for (const DescriptorItem& item : descriptor->items) {
    if (seen.insert(item.key).second) continue;
    run->Note("the settings descriptor names key " + KeyText(item.key) + " twice; none of it is applied");
    state->failure = kFilterDescriptorFailed;
    return state->token();
  }
  state->descriptor = std::move(descriptor);
  state->reader = Service().OpenReader(state->descriptor.get(), keys);
  if (state->reader == nullptr) state->failure = kFilterDescriptorFailed;
  return state->token();
}

int16_t CloseReader(FilterDescriptorToken* token) {
  FilterDescriptorTokenState* state = Live(token);
  if (state == nullptr) return kFilterDescriptorFailed;
  int32_t status = state->failure;
  if (state->reader != nullptr) status = Service().CloseReader(status, state->reader);
  state->reader = nullptr;
  Active()->EndToken(state);
  return int16_t(status);
}

uint8_t GetKey(FilterDescriptorToken* token, uint32_t* key, uint32_t* type, int32_t* flags) {
  FilterDescriptorTokenState* state = Live(token);
  if (state == nullptr || state->reader == nullptr || state->failure != 0) return 0;
  uint32_t k = 0, t = 0;
  if (Service().GetNextKey(state->reader, &k, &t) == 0) return 0;
  state->currentKey = k;
  state->currentType = t;
  if (key) *key = k;
  if (type) *type = t;
  if (flags) *flags = 0;
  return 1;
}

// A typed read of the current item; another type is reported and fails the read.
template <typename Read>
int16_t Get(FilterDescriptorToken* token, uint32_t type, const char* what, Read read) {
  FilterDescriptorTokenState* state = Live(token);
  if (state == nullptr || state->reader == nullptr) return kFilterDescriptorFailed;
  if (state->currentType != type) {
    Active()->Note("the settings descriptor holds key " + KeyText(state->currentKey) + " as '" +
                   FourCCText(state->currentType) + "', read as " + what + "; none of it is applied");
    if (state->failure == 0) state->failure = kFilterDescriptorFailed;
    return kFilterDescriptorFailed;
  }
  const int32_t status = read(state->reader);
  if (status != 0 && state->failure == 0) state->failure = int16_t(status);
  return int16_t(status);
}

int16_t GetInteger(FilterDescriptorToken* token, int32_t* value) {
  return Get(token, kTypeInteger, "an integer", [&](ActionReader* r) { return Service().ReadInteger(r, value); });
}

int16_t GetFloat(FilterDescriptorToken* token, double* value) {
  return Get(token, kTypeDouble, "a number", [&](ActionReader* r) { return Service().ReadDouble(r, value); });
}

int16_t GetBoolean(FilterDescriptorToken* token, uint8_t* value) {
  return Get(token, kTypeBoolean, "a boolean", [&](ActionReader* r) { return Service().ReadBoolean(r, value); });
}

FilterDescriptorToken* OpenWriter() {
  FilterRun* run = Active();
  if (run == nullptr) return nullptr;
  ActionWriter* writer = Service().NewWriter();
  if (writer == nullptr) return nullptr;
  FilterDescriptorTokenState* state = run->NewToken();
  state->writer = writer;
  return state->token();
}

int16_t CloseWriter(FilterDescriptorToken* token, MemBlock* out) {
  FilterDescriptorTokenState* state = Live(token);
  if (state == nullptr || state->writer == nullptr) return kFilterDescriptorFailed;
  ActionDescriptor* descriptor = nullptr;
  int32_t status = Service().CloseWriter(0, state->writer, &descriptor);
  state->writer = nullptr;
  Active()->EndToken(state);
  if (status == 0 && descriptor != nullptr && out != nullptr) {
    *out = DescriptorBlock(*descriptor);
    if (*out == nullptr) status = kResultOutOfMemory;
  }
  if (descriptor != nullptr) Service().DisposeDescriptor(descriptor);
  return int16_t(status);
}

template <typename Put>
int16_t PutItem(FilterDescriptorToken* token, Put put) {
  FilterDescriptorTokenState* state = Live(token);
  if (state == nullptr || state->writer == nullptr) return kFilterDescriptorFailed;
  return int16_t(put(state->writer));
}

int16_t PutInteger(FilterDescriptorToken* token, uint32_t key, int32_t value) {
  return PutItem(token, [&](ActionWriter* w) { return Service().PutInteger(w, key, value); });
}

int16_t PutFloat(FilterDescriptorToken* token, uint32_t key, const double* value) {
  if (value == nullptr) return kFilterDescriptorFailed;
  return PutItem(token, [&](ActionWriter* w) { return Service().PutDouble(w, key, *value); });
}

int16_t PutBoolean(FilterDescriptorToken* token, uint32_t key, uint8_t value) {
  return PutItem(token, [&](ActionWriter* w) { return Service().PutBoolean(w, key, value); });
}

}  // namespace

FilterReadDescriptorProcs* ReadDescriptorProcs() {
  static FilterReadDescriptorProcs procs{1, 6, OpenReader, CloseReader, GetKey, GetInteger, GetFloat, GetBoolean};
  return &procs;
}

FilterWriteDescriptorProcs* WriteDescriptorProcs() {
  static FilterWriteDescriptorProcs procs{1, 5, OpenWriter, CloseWriter, PutInteger, PutFloat, PutBoolean};
  return &procs;
}

MemBlock DescriptorBlock(const ActionDescriptor& descriptor) {
  const std::vector<uint8_t> bytes = SerializeDescriptor(descriptor);
  MemBlock block = CurrentHost().procs().AllocMemBlock(uint32_t(bytes.size()), 0);
  if (block != nullptr && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

std::unique_ptr<ActionDescriptor> DescriptorOfBlock(MemBlock block) {
  if (block == nullptr) return nullptr;
  const uint32_t size = CurrentHost().procs().GetBlockSize(block);
  return ParseDescriptor({static_cast<const uint8_t*>(block), size});
}

FilterDescriptorTokenState* FilterRun::NewToken() {
  tokens_.push_back(std::make_unique<FilterDescriptorTokenState>());
  return tokens_.back().get();
}

FilterDescriptorTokenState* FilterRun::LiveToken(FilterDescriptorToken* token) const {
  for (const auto& state : tokens_) {
    if (state->token() == token) return state.get();
  }
  return nullptr;
}

void FilterRun::CloseTokens() {
  for (const auto& state : tokens_) {
    if (state->reader != nullptr) Service().CloseReader(0, state->reader);
    if (state->writer != nullptr) {
      ActionDescriptor* unused = nullptr;
      Service().CloseWriter(kFilterDescriptorFailed, state->writer, &unused);
      if (unused != nullptr) Service().DisposeDescriptor(unused);
    }
  }
  tokens_.clear();
}

void FilterRun::EndToken(FilterDescriptorTokenState* state) {
  std::erase_if(tokens_, [&](const std::unique_ptr<FilterDescriptorTokenState>& t) { return t.get() == state; });
}

}  // namespace lm::host
