// TWAIN through one fake source that the caller installs.
#include "imaging/twain.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "error_list_internal.h"
#include "images_internal.h"

namespace imaging {
namespace {

struct TwainState {
  std::mutex lock;
  std::optional<FakeTwainSource> source;
  TwainLog log;
};

TwainState& State() {
  static TwainState state;
  return state;
}

}  // namespace

int32_t TwainSetIdentity(int32_t value, const char* productName) {
  ErrorClear();
  TwainState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.log.identityValue = value;
  s.log.productName = productName != nullptr ? productName : "";
  return 0;
}

int32_t TwainSelectSource(platform::HWND owner, int32_t) {
  ErrorClear();
  TwainState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  ++s.log.selectCalls;
  s.log.lastOwner = owner;
  if (!s.source) return IMAGING_FAIL(kErrNoTwainSource), detail::Finish();
  if (s.source->cancelSelect) return IMAGING_FAIL(kErrCancelled), detail::Finish();
  s.log.selected = true;
  return 0;
}

int32_t TwainAcquire(platform::HWND owner, int32_t count, ImageHandle* image) {
  ErrorClear();
  if (image != nullptr) *image = 0;
  TwainState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  ++s.log.acquireCalls;
  s.log.lastOwner = owner;
  if (image == nullptr || count != 1) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  if (!s.source) return IMAGING_FAIL(kErrNoTwainSource), detail::Finish();
  if (s.source->cancelAcquire) return IMAGING_FAIL(kErrCancelled), detail::Finish();
  // The source's DIB is handed over as it is, whatever its depth or coding.
  std::vector<uint8_t> dib = s.source->dib;
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return IMAGING_FAIL(kErrCorrupt), detail::Finish();
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  if (h.biSize < sizeof h) return IMAGING_FAIL(kErrCorrupt), detail::Finish();
  if (s.source->packed && h.biCompression == platform::BI_RGB) {
    h.biCompression = kPackedDib;
    std::memcpy(dib.data(), &h, sizeof h);
  }
  *image = detail::AddImage(std::move(dib));
  return 0;
}

void InstallFakeTwainSource(FakeTwainSource source) {
  TwainState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.source = std::move(source);
}

void RemoveFakeTwainSource() {
  TwainState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.source.reset();
  s.log = TwainLog{};
}

const TwainLog& TwainRecord() { return State().log; }

}  // namespace imaging
