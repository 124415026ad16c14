// The procedures of the filter record and of the host's extension: plain
// functions that reach the run in progress, and the handle procedures.
#include <algorithm>
#include <cstring>

#include "filter_run.h"
#include "host/host.h"
#include "host/tools.h"

namespace lm::host {
namespace {

FilterRun* ProcsActive() {
  Host* host = Host::Current();
  return host ? host->filters().active() : nullptr;
}

uint8_t AbortProc() {
  FilterRun* run = ProcsActive();
  return run && run->Aborted() ? 1 : 0;
}

void ProgressProc(int32_t done, int32_t total) {
  if (FilterRun* run = ProcsActive()) run->Progress(done, total);
}

int16_t AdvanceStateProc() {
  FilterRun* run = ProcsActive();
  return run ? run->AdvanceState() : kFilterBadParameters;
}

int16_t GetPropertyProc(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple, MemBlock* complex) {
  FilterRun* run = ProcsActive();
  return run ? run->GetProperty(signature, key, index, simple, complex) : kFilterBadParameters;
}

void RefreshPreviewProc(int32_t on) {
  if (FilterRun* run = ProcsActive()) run->ShowPreview(on != 0);
}

int16_t RunFilterProc(FilterEntry entry) {
  FilterRun* run = ProcsActive();
  return run ? run->StartPass(entry) : kFilterBadParameters;
}

int16_t PreviewIdleProc() {
  FilterRun* run = ProcsActive();
  return run ? run->PreviewStep() : 0;
}

void RestartPreviewProc() {
  if (FilterRun* run = ProcsActive()) run->RestartPass();
}

void RunBandsProc(int16_t count, const Rect16* bands, FilterBandProc proc, void* context) {
  if (FilterRun* run = ProcsActive()) run->RunBands(count, bands, proc, context);
}

MemBlock NewHandle(int32_t size) {
  if (size < 0) return nullptr;
  MemBlock block = CurrentHost().procs().AllocMemBlock(uint32_t(size), 0);
  if (block != nullptr && size > 0) std::memset(block, 0, size_t(size));
  return block;
}

void DisposeHandle(MemBlock handle) {
  if (handle != nullptr) CurrentHost().procs().FreeMemBlock(handle);
}

int32_t GetHandleSize(MemBlock handle) {
  return handle != nullptr ? int32_t(CurrentHost().procs().GetBlockSize(handle)) : 0;
}

void* LockHandle(MemBlock handle, uint8_t) { return handle; }

void UnlockHandle(MemBlock) {}

}  // namespace

FilterHandleProcs* HandleProcs() {
  static FilterHandleProcs procs{1, 5, NewHandle, DisposeHandle, GetHandleSize, LockHandle, UnlockHandle};
  return &procs;
}

void InstallRecordProcs(FilterRecord& record, FilterHostExtension& extension) {
  record.abortProc = AbortProc;
  record.progressProc = ProgressProc;
  record.advanceState = AdvanceStateProc;
  record.getPropertyObsolete = GetPropertyProc;
  extension.RefreshPreview = RefreshPreviewProc;
  extension.RunFilter = RunFilterProc;
  extension.PreviewIdle = PreviewIdleProc;
  extension.RestartPreview = RestartPreviewProc;
  extension.RunBands = RunBandsProc;
}

void FilterRun::RunBands(int16_t count, const Rect16* bands, FilterBandProc proc, void* context) {
  result_.bandCounts.push_back(count);
  if (count < 0 || count > kFilterMaxBands) {
    Fault("the filter asked for " + std::to_string(count) + " bands, more than " + std::to_string(kFilterMaxBands));
    return;
  }
  if (proc == nullptr || (count > 0 && bands == nullptr)) {
    Fault("the filter gave RunBands no bands or no procedure");
    return;
  }
  const Rect16 area = out_.rect;
  for (int16_t i = 0; i < count; ++i) {
    // Each band is cut to the delivered output; an empty one keeps its place.
    const Rect16& b = bands[i];
    Rect16 band{std::clamp(b.top, area.top, area.bottom), std::clamp(b.left, area.left, area.right),
                std::clamp(b.bottom, area.top, area.bottom), std::clamp(b.right, area.left, area.right)};
    if (band.bottom < band.top) band.bottom = band.top;
    if (band.right < band.left) band.right = band.left;
    Tools::CallerScope scope(host_.tools(), info_.toolId);
    proc(&band, &record_, reinterpret_cast<void*>(intptr_t(i)), context);
  }
}

namespace {

// The names the host shows for the colour channels of each mode.
const char* StandardChannelName(int16_t mode, int32_t index) {
  static constexpr const char* kRgb[] = {"Red", "Green", "Blue"};
  static constexpr const char* kCmyk[] = {"Cyan", "Magenta", "Yellow", "Black"};
  static constexpr const char* kLab[] = {"Lightness", "a", "b"};
  switch (mode) {
    case kModeGray: return index == 0 ? "Gray" : nullptr;
    case kModeRGB: return index < 3 ? kRgb[index] : nullptr;
    case kModeCMYK: return index < 4 ? kCmyk[index] : nullptr;
    case kModeLab: return index < 3 ? kLab[index] : nullptr;
    default: return nullptr;
  }
}

}  // namespace

int16_t FilterRun::GetProperty(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple, MemBlock* complex) {
  if (signature != FourCC("8BIM")) return kFilterBadParameters;
  if (key == FourCC("mode") && simple != nullptr) {
    *simple = record_.imageMode;
    return 0;
  }
  if (key == FourCC("nmch") && complex != nullptr && index >= 0 && index < planes_) {
    const char* name = image_.channels[index].name;
    // A colour channel the user never named goes by its mode's name.
    if (name[0] == '\0') name = StandardChannelName(image_.mode, index);
    if (name == nullptr) return kFilterBadParameters;
    const size_t length = strnlen(name, kChannelNameLength);
    *complex = host_.procs().AllocMemBlock(uint32_t(length), 0);
    if (*complex == nullptr) return kResultOutOfMemory;
    std::memcpy(*complex, name, length);
    return 0;
  }
  return kFilterBadParameters;
}

}  // namespace lm::host
