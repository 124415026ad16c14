// Inspection, and decoding and encoding through the caller's callbacks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <new>

#include "error_list_internal.h"
#include "raster.h"

namespace imaging {
namespace {

using detail::ByteView;

// The frames of the last GIF read, known by the file's identity: reading the
// frames of a long animation one after another then reads each frame alone.
struct KnownGif {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  uint32_t offset = 0;
  detail::GifFrameIndex index;
  bool valid = false;
  bool Is(const struct stat& info, uint32_t at) const {
    return valid && device == info.st_dev && inode == info.st_ino && size == info.st_size && offset == at &&
           modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec;
  }
};

KnownGif& LastGif() {
  thread_local KnownGif gif;
  return gif;
}

int32_t ReadRange(FileHandle file, uint64_t from, size_t size, uint8_t* out) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(int(file), out + done, size - done, off_t(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return IMAGING_FAIL(kErrFileRead);
    done += size_t(n);
  }
  return 0;
}

// What an operation on image `*image` of a file reads: the whole file, or a
// GIF of the header and that one frame when the file's frames are known
// (*image then becomes 1 and *whole tells what the file holds).
struct FileBytes {
  std::vector<uint8_t> frame;  // a GIF of one frame
  detail::FileView file;       // or the whole file
  ByteView data;
  bool oneFrame = false;
  uint32_t count = 0;
  bool endsEarly = false;
};

int32_t ReadForImage(FileHandle file, uint32_t offset, uint32_t* image, FileBytes* out) {
  struct stat info {};
  KnownGif& known = LastGif();
  if (file >= 0 && ::fstat(int(file), &info) == 0 && known.Is(info, offset)) {
    const detail::GifFrameIndex& index = known.index;
    const uint32_t wanted = *image == 0 ? 1 : *image;
    if (wanted <= index.begin.size()) {
      const size_t begin = index.begin[wanted - 1], end = index.end[wanted - 1];
      try {
        out->frame.resize(index.headerEnd + (end - begin) + 1);
      } catch (const std::bad_alloc&) {
        return IMAGING_FAIL(kErrNoMemory);
      }
      if (const int32_t e = ReadRange(file, offset, index.headerEnd, out->frame.data())) return e;
      if (const int32_t e = ReadRange(file, uint64_t(offset) + begin, end - begin, out->frame.data() + index.headerEnd))
        return e;
      out->frame.back() = 0x3B;
      out->data = ByteView{out->frame.data(), out->frame.size()};
      out->oneFrame = true;
      out->count = uint32_t(index.begin.size());
      out->endsEarly = !index.complete;
      *image = 1;
      return 0;
    }
  }
  if (const int32_t e = out->file.Open(file, offset)) return e;
  const ByteView data = out->data = out->file.bytes();
  if (detail::DetectFormat(data) == kFormatGif && detail::IndexGifFrames(data, &known.index)) {
    known.device = info.st_dev, known.inode = info.st_ino, known.size = info.st_size;
    known.modified = info.st_mtim, known.offset = offset;
    known.valid = true;
  }
  return 0;
}

int32_t Describe(FileHandle file, uint32_t offset, uint32_t image, int32_t* format, detail::Description* out) {
  FileBytes read;
  if (ReadForImage(file, offset, &image, &read) != 0) return 1;
  const ByteView data = read.data;
  const int32_t code = detail::DetectFormat(data);
  if (format != nullptr) *format = code;
  const detail::Codec* codec = detail::FindCodec(code);
  if (codec == nullptr || codec->describe == nullptr) return IMAGING_FAIL(kErrFormatNotSupported);
  const int32_t e = codec->describe(data, image == 0 ? 1 : image, out);
  if (e == 0 && read.oneFrame) {
    out->imageCount = read.count;
    out->endsEarly = read.endsEarly;
  }
  return e;
}

// Bytes a save writes before it asks the system to start putting them on disk.
constexpr uint64_t kWriteBehind = uint64_t(8) << 20;

// Writes all of `bytes` at the handle's position.
bool WriteAll(FileHandle file, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(int(file), bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Hands a decoder's header and rows to the caller's callbacks. The file's
// pages are let go as the rows come, so a picture decoded row by row keeps
// only the part of the file it is reading in memory.
class CallbackRows final : public detail::RowSink {
 public:
  CallbackRows(RowCallback row, BeginCallback begin, void* context, const detail::FileView& file)
      : row_(row), begin_(begin), context_(context), file_(file) {}

  int32_t Begin(const detail::Raster& raster) override {
    header_.biSize = sizeof(BITMAPINFOHEADER);
    header_.biWidth = raster.width;
    header_.biHeight = raster.height;
    header_.biPlanes = 1;
    header_.biBitCount = uint16_t(raster.bitCount);
    header_.biXPelsPerMeter = raster.xPelsPerMeter;
    header_.biYPelsPerMeter = raster.yPelsPerMeter;
    if (raster.bitCount <= 8) {
      const size_t n = size_t(1) << raster.bitCount;
      for (size_t i = 0; i < n && i < raster.palette.size(); ++i) palette_[i] = raster.palette[i];
      header_.biClrUsed = uint32_t(n);
    }
    file_.ReleaseResident();
    const int32_t before = ErrorCount();
    if (const int32_t e = begin_(context_, &header_, palette_)) return detail::CallbackFailed(e, before);
    return 0;
  }

  int32_t Row(uint8_t* row, int32_t y) override {
    if (y % 64 == 63) file_.ReleaseResident();
    const int32_t before = ErrorCount();
    if (const int32_t e = row_(context_, row, y, 0)) return detail::CallbackFailed(e, before);
    return 0;
  }

 private:
  RowCallback row_;
  BeginCallback begin_;
  void* context_;
  const detail::FileView& file_;
  // Valid until the load returns, as the callbacks are told.
  BITMAPINFOHEADER header_{};
  RGBQUAD palette_[256] = {};
};

std::map<int32_t, int32_t>& Options() {
  static std::map<int32_t, int32_t> options;
  return options;
}
int32_t heldSetting = 0;

}  // namespace

int32_t InspectFile(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, int32_t* format, int32_t* compression,
                    FileInfo* info) {
  ErrorClear();
  detail::Description d;
  if (format != nullptr) *format = kFormatUnknown;
  Describe(file, fileOffset, imageNumber, format, &d);
  if (compression != nullptr) *compression = d.compression;
  if (info != nullptr) *info = FileInfo{d.bitsPerPixel, d.width, d.height, d.compression};
  return detail::Finish();
}

int32_t CountImages(FileHandle file, uint32_t fileOffset, uint32_t* count) {
  ErrorClear();
  detail::Description d;
  d.imageCount = 0;
  Describe(file, fileOffset, 1, nullptr, &d);
  if (count != nullptr) *count = ErrorCount() == 0 ? d.imageCount : 0;
  // The images before the end are there to read; the caller learns the rest is not.
  if (ErrorCount() == 0 && d.endsEarly) ErrorRecord("imaging count", 0, kErrTruncated, intptr_t(d.imageCount), 0);
  return detail::Finish();
}

int32_t CountTiles(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, uint32_t* across, uint32_t* down) {
  ErrorClear();
  detail::Description d;
  Describe(file, fileOffset, imageNumber, nullptr, &d);
  if (across != nullptr) *across = d.tilesAcross;
  if (down != nullptr) *down = d.tilesDown;
  return detail::Finish();
}

int32_t LoadWithCallbacks(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, uint32_t tileNumber,
                          RowCallback row, BeginCallback begin, void* context) {
  ErrorClear();
  if (row == nullptr || begin == nullptr) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  FileBytes read;
  if (ReadForImage(file, fileOffset, &imageNumber, &read) != 0) return detail::Finish();
  CallbackRows rows(row, begin, context, read.file);
  const detail::Codec* codec = detail::FindCodec(detail::DetectFormat(read.data));
  if (codec != nullptr && codec->stream != nullptr) {
    codec->stream(read.data, imageNumber == 0 ? 1 : imageNumber, tileNumber, rows);
    return detail::Finish();
  }
  detail::Raster raster;
  if (detail::DecodeAny(read.data, imageNumber, tileNumber, &raster, nullptr) != 0) return detail::Finish();
  read.file.Release();
  read.frame = {};
  detail::DeliverRows(raster, rows);
  return detail::Finish();
}

int32_t LoadTransparency(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, std::vector<uint8_t>* alpha) {
  ErrorClear();
  if (alpha == nullptr) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  alpha->clear();
  FileBytes read;
  if (ReadForImage(file, fileOffset, &imageNumber, &read) != 0) return detail::Finish();
  // An image that stores none is not decoded a second time to find so.
  const detail::Codec* codec = detail::FindCodec(detail::DetectFormat(read.data));
  detail::Description d;
  if (codec != nullptr && codec->describe != nullptr &&
      codec->describe(read.data, imageNumber == 0 ? 1 : imageNumber, &d) == 0 && !d.mayHaveAlpha)
    return detail::Finish();
  detail::Raster raster;
  if (detail::DecodeAny(read.data, imageNumber, 0, &raster, nullptr) == 0)
    alpha->assign(raster.alpha.begin(), raster.alpha.end());
  return detail::Finish();
}

int32_t SaveWithCallbacks(FileHandle file, int32_t fromStart, int32_t, uint32_t formatWord, RowCallback row,
                          BeginCallback begin, void* context) {
  ErrorClear();
  if (row == nullptr || begin == nullptr) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  const auto format = int32_t(formatWord & 0xFFFF);
  const uint32_t compression = formatWord >> 16;
  const detail::Codec* codec = detail::FindCodec(format);
  if (codec == nullptr || codec->encode == nullptr) return IMAGING_FAIL(kErrFormatNotSupported), detail::Finish();
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  RGBQUAD palette[256] = {};
  int32_t before = ErrorCount();
  if (const int32_t e = begin(context, &header, palette)) return detail::CallbackFailed(e, before), detail::Finish();
  const int32_t bits = header.biBitCount;
  if (bits != 1 && bits != 8 && bits != 24) return IMAGING_FAIL(kErrDepthNotSupported), detail::Finish();
  const bool transparency = bits == 24 && SaveOption(kOptionTransparencyRows) != 0;
  // A format that takes its rows as it writes them is handed each row as it
  // asks, so that no copy of the whole picture is made; the others are given
  // the picture whole.
  const bool byRow = codec->writeRows != nullptr && !transparency;
  detail::Raster raster;
  const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
  if ((byRow ? detail::SizeOnly(&raster, header.biWidth, height, bits)
             : detail::Allocate(&raster, header.biWidth, height, bits)) != 0)
    return detail::Finish();
  raster.xPelsPerMeter = header.biXPelsPerMeter;
  raster.yPelsPerMeter = header.biYPelsPerMeter;
  if (bits <= 8) {
    const size_t n = size_t(1) << bits;
    const size_t used = header.biClrUsed == 0 || header.biClrUsed > n ? n : header.biClrUsed;
    raster.palette.assign(palette, palette + n);
    for (size_t i = used; i < n; ++i) raster.palette[i] = RGBQUAD{0, 0, 0, 0};
  }
  if (transparency) raster.alpha.resize(size_t(raster.width) * size_t(raster.height));
  for (int32_t y = 0; !byRow && y < raster.height; ++y) {
    before = ErrorCount();
    if (const int32_t e = row(context, raster.Row(y), y, 0)) return detail::CallbackFailed(e, before), detail::Finish();
    if (!transparency) continue;
    uint8_t* alpha = raster.alpha.data() + size_t(y) * size_t(raster.width);
    if (const int32_t e = row(context, alpha, y, 1)) return detail::CallbackFailed(e, before), detail::Finish();
  }
  const auto startFile = [&] {
    return fromStart == 0 || (::lseek(int(file), 0, SEEK_SET) == 0 && ::ftruncate(int(file), 0) == 0);
  };
  if (byRow || codec->write != nullptr) {
    // The file is emptied only when the first bytes are ready, so a raster
    // the format refuses leaves it as it was.
    struct FileSink : detail::ByteSink {
      FileHandle file;
      decltype(startFile)& start;
      bool started = false;
      off_t origin = 0;  // where the first byte went
      uint64_t written = 0, handedToDisk = 0;
      FileSink(FileHandle f, decltype(startFile)& s) : file(f), start(s) {}
      bool Put(const uint8_t* data, size_t size) override {
        if (!started) {
          if (!start()) return false;
          origin = ::lseek(int(file), 0, SEEK_CUR);
          if (origin < 0) return false;
        }
        started = true;
        if (!WriteAll(file, data, size)) return false;
        // The disk is set to work on what is written every few megabytes,
        // so that the sync that ends a save waits for the last of it only.
        written += size;
        if (written - handedToDisk >= kWriteBehind) {
          ::sync_file_range(int(file), origin + off_t(handedToDisk), off_t(written - handedToDisk),
                            SYNC_FILE_RANGE_WRITE);
          handedToDisk = written;
        }
        return true;
      }
      bool PutAt(uint64_t offset, const uint8_t* data, size_t size) override {
        for (size_t done = 0; done < size;) {
          const ssize_t n = ::pwrite(int(file), data + done, size - done, origin + off_t(offset + done));
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) return false;
          done += size_t(n);
        }
        return true;
      }
    } sink(file, startFile);
    struct CallbackSource : detail::RowSource {
      RowCallback row;
      void* context;
      CallbackSource(RowCallback r, void* c) : row(r), context(c) {}
      int32_t Fill(int32_t y, uint8_t* out) override {
        const int32_t errorsBefore = ErrorCount();
        if (const int32_t e = row(context, out, y, 0)) return detail::CallbackFailed(e, errorsBefore);
        return 0;
      }
    } source(row, context);
    if (byRow) {
      codec->writeRows(raster, compression, source, sink);
    } else {
      codec->write(raster, compression, sink);
    }
    return detail::Finish();
  }
  std::vector<uint8_t> encoded;
  if (codec->encode(raster, compression, &encoded) != 0) return detail::Finish();
  if (!startFile()) return IMAGING_FAIL(kErrFileWrite), detail::Finish();
  if (!WriteAll(file, encoded.data(), encoded.size())) IMAGING_FAIL(kErrFileWrite);
  return detail::Finish();
}

int32_t SetSaveOption(int32_t id, int32_t value) {
  ErrorClear();
  Options()[id] = value;
  return 0;
}

int32_t SaveOption(int32_t id) {
  const auto it = Options().find(id);
  return it != Options().end() ? it->second : 0;
}

int32_t ResetSaveSetting(int32_t, int32_t, int32_t) {
  ErrorClear();
  heldSetting = 0;
  return 0;
}

int32_t PutSaveSetting(int32_t value) {
  ErrorClear();
  heldSetting = value;
  return 0;
}

int32_t SaveSetting() { return heldSetting; }

}  // namespace imaging
