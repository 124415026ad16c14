// What the PDF reader's tests share: files of objects with a table and a
// trailer, and a fixture that opens bytes through the host's file system.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host_testing/pdf_files.h"
#include "host_testing/thread_time.h"
#include "import_test_support.h"
#include "pdf_reader.h"
#include "pdf_thumbnail.h"
#include "platform/gdi.h"

namespace lm::import::testing {

using lm::testing::ThreadMilliseconds;

// A line "Key:   N kB" of /proc/self/status, in bytes (0 when missing).
inline size_t ProcessStatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return size_t(std::strtoull(line.c_str() + prefix.size(), nullptr, 10)) << 10;
  }
  return 0;
}

// What one damaged file may cost the reader: 100 ms of this thread's time
// and 32 MiB of memory. The kernel's resident high-water mark is reset
// before the read, so its rise above the resident size then is the read's
// own peak (under the address sanitizer, whose quarantine keeps freed blocks
// from being reused, it is the most the read ever allocated). Where the
// mark cannot be reset, what stays resident after the read is bounded.
template <class Read>
void ExpectWithinBadInputBounds(Read&& read) {
  std::ofstream marks("/proc/self/clear_refs");
  const bool reset = static_cast<bool>(marks << "5" << std::flush);
  const size_t before = ProcessStatusBytes("VmRSS");
  const double start = ThreadMilliseconds();
  read();
  const double milliseconds = ThreadMilliseconds() - start;
  const size_t peak = ProcessStatusBytes(reset ? "VmHWM" : "VmRSS");
  EXPECT_LT(milliseconds, 100);
  ASSERT_GT(peak, 0u) << "the kernel gives no high-water mark";
  EXPECT_LT(peak > before ? peak - before : 0, size_t(32) << 20);
}

using lm::testing::MakePdf;

class PdfFileTest : public EngineTest {
 protected:
  // Opens `bytes` as a file; the reader works on `file()`.
  PdfFile& Open(const std::string& bytes) {
    Close();
    path_ = program.Write("read.pdf", bytes);
    spec_ = host.files().NewSpec(path_);
    EXPECT_EQ(files().OpenFile(spec_, kOpenRead, &ref_), 0);
    file_.emplace(files(), ref_);
    return *file_;
  }
  PdfFile& OpenPath(const std::string& path) { return Open(lm::testing::ReadText(path)); }
  void Close() {
    file_.reset();
    if (ref_ != 0) files().CloseFile(ref_);
    if (spec_ != 0) host.files().DisposeSpec(spec_);
    ref_ = 0;
    spec_ = 0;
  }
  ~PdfFileTest() override { Close(); }
  FileSystemService& files() { return *host.services().fileSystem; }
  std::string Tool(const std::string& command) {
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return command;
  }
  std::string Scratch(const std::string& name) const { return (program.root() / name).string(); }

  // The thumbnail file of tests/data/thumbnail_pdf.py (as thumb.pdf, or
  // MODE.pdf) and its pictures, in the program folder.
  std::string Script(const std::string& mode = "") {
    const std::string out = Scratch(mode.empty() ? "thumb.pdf" : mode + ".pdf");
    Tool(std::string(LUMARO_PYTHON) + " '" + LUMARO_SOURCE_DIR + "/modules/Import/tests/data/thumbnail_pdf.py' '" +
         out + "' '" + program.root().string() + "' " + mode);
    return lm::testing::ReadText(out);
  }

  // Reads the structure and every object the table lists.
  uint32_t ReadAll(PdfFile& file, PdfDictionary& trailer, int* objects = nullptr) {
    const uint32_t e = PdfReadFileStructure(file, table_, trailer);
    if (e != kPdfOk) return e;
    int read = 0;
    for (size_t n = 1; n < table_.entries.size(); ++n) {
      if (!table_.entries[n].used || table_.entries[n].kind != 'n') continue;
      PdfObject object;
      PdfValue reference;
      reference.type = kPdfReference;
      reference.objectNumber = int32_t(n);
      if (PdfReadObject(file, table_, reference, object) == kPdfOk) ++read;
    }
    if (objects != nullptr) *objects = read;
    return kPdfOk;
  }

  PdfXrefTable table_;

 private:
  std::string path_;
  FileSpec spec_ = 0;
  FileRef ref_ = 0;
  std::optional<PdfFile> file_;
};

inline constexpr uint32_t kBackground = 0x00C0FFEE;

// A 200 x 200 picture to draw previews into, filled with kBackground.
class PreviewSurfaceTest : public PdfFileTest {
 protected:
  PreviewSurfaceTest() {
    dc_ = platform::CreateCompatibleDC(nullptr);
    platform::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = platform::CreateDIBSection(dc_, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    old_ = platform::SelectObject(dc_, bitmap_);
    std::fill(pixels_, pixels_ + kSide * kSide, kBackground);
  }
  ~PreviewSurfaceTest() override {
    platform::SelectObject(dc_, old_);
    platform::DeleteObject(bitmap_);
    platform::DeleteDC(dc_);
  }
  // Draws the first thumbnail of `bytes` into the box (10, 10)-(110, 110).
  uint32_t Draw(const std::string& bytes, int32_t* found) {
    PdfFile& file = Open(bytes);
    PdfDrawTarget target{dc_, {10, 10, 110, 110}};
    return PdfDrawFirstThumbnail(file, target, found);
  }
  bool Untouched() const {
    return std::all_of(pixels_, pixels_ + kSide * kSide, [](uint32_t p) { return p == kBackground; });
  }
  // The drawn area as a PPM file, and Pillow's word on it against `png`.
  void ExpectPicture(int x, int y, int w, int h, const std::string& png) {
    const std::string ppm = Scratch("drawn.ppm");
    {
      std::ofstream out(ppm, std::ios::binary);
      out << "P6\n" << w << " " << h << "\n255\n";
      for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
          const uint32_t p = pixels_[j * kSide + i];
          out.put(char(p >> 16)).put(char(p >> 8)).put(char(p));
        }
    }
    Tool(std::string(LUMARO_PYTHON) +
         " -c \"import sys; from PIL import Image, ImageChops; a = Image.open(sys.argv[1]).convert('RGB'); "
         "b = Image.open(sys.argv[2]).convert('RGB'); "
         "sys.exit(0 if a.size == b.size and ImageChops.difference(a, b).getbbox() is None else 1)\" '" +
         ppm + "' '" + png + "'");
    // Around it nothing is drawn.
    for (int j = 0; j < kSide; ++j) {
      for (int i = 0; i < kSide; ++i) {
        if (i < x || i >= x + w || j < y || j >= y + h) {
          ASSERT_EQ(pixels_[j * kSide + i], kBackground) << i << "," << j;
        }
      }
    }
  }
  static constexpr int kSide = 200;
  platform::HDC dc_ = nullptr;
  platform::HBITMAP bitmap_ = nullptr;
  platform::HGDIOBJ old_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

}  // namespace lm::import::testing
