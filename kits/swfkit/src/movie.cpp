#include "swfkit/movie.h"

#include <zlib.h>

#include <cstring>
#include <initializer_list>

#include "platform/staged_file.h"

namespace lm::swf {

SwfMovie::SwfMovie() : allocFailuresAtStart_(SwfAllocFailures()) {}

void SwfMovie::AddTag(SwfTag* tag) {
  if (tag != nullptr && tag->IsShowFrame() != 0) ++frameCount_;
  tags_.Add(tag);
}

bool SwfMovie::Incomplete() const { return tags_.Incomplete() || SwfAllocFailures() != allocFailuresAtStart_; }

void SwfMovie::WriteTags(SwfBitWriter& writer) {
  for (SwfTag* tag : tags_) tag->Write(writer);
}

bool SwfMovie::HeaderFits(int32_t width, int32_t height, int32_t frameRate) const {
  return width >= 0 && width <= kSwfMaxFrameSize && height >= 0 && height <= kSwfMaxFrameSize && frameRate >= 0 &&
         frameRate <= 255 && frameCount_ <= 0xFFFF;
}

bool SwfMovie::WriteHeader(uint8_t* destination, uint32_t fileLength, int32_t width, int32_t height, int32_t frameRate,
                           SwfCompression compression) const {
  if (!HeaderFits(width, height, frameRate)) return false;
  SwfBitWriter header;
  header.WriteU8(compression == SwfCompression::kZlib ? 'C' : 'F');
  header.WriteU8('W');
  header.WriteU8('S');
  header.WriteU8(compression == SwfCompression::kZlib ? 6 : 4);
  header.WriteU32(fileLength);
  header.WriteBits(15, 5);
  for (int32_t v : {0, width, 0, height}) header.WriteBits(static_cast<uint32_t>(v), 15);
  header.Flush();
  header.WriteU8(0);
  header.WriteU8(frameRate);
  header.WriteU16(frameCount_);
  if (header.Failed() || header.ByteCount() != kSwfHeaderSize) return false;
  std::memcpy(destination, header.Bytes(), kSwfHeaderSize);
  return true;
}

bool SwfMovie::WriteMovie(SwfBitWriter& writer, int32_t width, int32_t height, int32_t frameRate) {
  if (!HeaderFits(width, height, frameRate)) return false;
  const uint32_t start = writer.ByteCount();
  for (uint32_t i = 0; i < kSwfHeaderSize; ++i) writer.WriteU8(0);
  WriteBody(writer);
  if (writer.Failed() || Incomplete()) return false;
  return WriteHeader(writer.Bytes() + start, writer.TotalLength() - start, width, height, frameRate);
}

void SwfMovie::WriteBody(SwfBitWriter& writer) {
  WriteTags(writer);
  WriteEnd(writer);
  SetCharacterIdCounter(0);
}

bool SwfMovie::SaveToFile(const char* path, int32_t width, int32_t height, int32_t frameRate,
                          SwfCompression compression) {
  if (!HeaderFits(width, height, frameRate)) return false;
  platform::StagedFile staged;
  std::FILE* file = staged.Create(path) ? staged.Stream() : nullptr;
  if (file == nullptr) return false;
  SwfBitWriter image;
  bool ok = WriteMovie(image, width, height, frameRate);
  if (ok && compression == SwfCompression::kZlib) {
    ok = WriteHeader(image.Bytes(), image.TotalLength(), width, height, frameRate, compression) &&
         SwfWriteCompressed(image, file);
  } else if (ok) {
    ok = image.WriteToFile(file);
  }
  return ok && staged.Commit();
}

bool SwfWriteCompressed(SwfBitWriter& image, std::FILE* file) {
  constexpr uint32_t kPlain = 8;
  if (image.Failed() || image.ByteCount() < kPlain) return false;
  if (std::fwrite(image.Bytes(), 1, kPlain, file) != kPlain) return false;

  z_stream stream{};
  stream.zalloc = SwfZlibAlloc;
  stream.zfree = SwfZlibFree;
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return false;
  uint8_t out[16384];
  auto pump = [&](int flush) {
    int status;
    do {
      stream.next_out = out;
      stream.avail_out = sizeof out;
      status = deflate(&stream, flush);
      if (status == Z_STREAM_ERROR) return false;
      const size_t produced = sizeof out - stream.avail_out;
      if (std::fwrite(out, 1, produced, file) != produced) return false;
    } while (stream.avail_out == 0);
    return flush != Z_FINISH || status == Z_STREAM_END;
  };
  bool skippedHeader = false;
  bool ok = image.Drain([&](const uint8_t* data, uint32_t length) {
    // The first range always starts with the plain part, which the 21 header
    // bytes of the image cover.
    if (!skippedHeader) {
      skippedHeader = true;
      data += kPlain;
      length -= kPlain;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = length;
    return pump(Z_NO_FLUSH);
  });
  ok = ok && pump(Z_FINISH);
  deflateEnd(&stream);
  return ok;
}

}  // namespace lm::swf
