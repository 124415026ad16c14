// TWAIN acquisition of the imaging library. There are no devices here: a
// fake source installed by the caller (a test) delivers packed DIBs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/imaging.h"
#include "platform/windows_types.h"

namespace imaging {

// The application's identity for the sources (a value and the product name).
int32_t TwainSetIdentity(int32_t value, const char* productName);
// The source dialog: the installed source is selected, or the user cancels
// (kErrCancelled); without a source, kErrNoTwainSource.
int32_t TwainSelectSource(platform::HWND owner, int32_t value);
// Acquires `count` (1) images from the selected source into a new image.
int32_t TwainAcquire(platform::HWND owner, int32_t count, ImageHandle* image);

struct FakeTwainSource {
  std::string name = "Fake Scanner";
  std::vector<uint8_t> dib;  // packed DIB: BITMAPINFOHEADER, palette, rows
  bool cancelSelect = false;
  bool cancelAcquire = false;
  bool packed = false;  // the delivered image answers kPackedDib until converted
};
// Installs (replaces) the one source; RemoveFakeTwainSource takes it away and
// forgets the selection and the log.
void InstallFakeTwainSource(FakeTwainSource source);
void RemoveFakeTwainSource();

// What the library was told, for tests.
struct TwainLog {
  int32_t identityValue = 0;
  std::string productName;
  int selectCalls = 0;
  int acquireCalls = 0;
  platform::HWND lastOwner = nullptr;
  bool selected = false;
};
const TwainLog& TwainRecord();

}  // namespace imaging
