// The movie being built: its tags in order, the frame count, and the writing
// of the whole file with its header.
#pragma once

#include <cstdint>

#include "swfkit/bit_writer.h"
#include "swfkit/tag.h"

namespace lm::swf {

enum class SwfCompression { kNone, kZlib };

inline constexpr uint32_t kSwfHeaderSize = 21;
// The header's frame rectangle has 15-bit signed fields.
inline constexpr int32_t kSwfMaxFrameSize = 16383;

class SwfMovie : public SwfObject {
 public:
  SwfMovie();

  // Takes ownership; a ShowFrame adds a frame.
  void AddTag(SwfTag* tag);
  uint32_t FrameCount() const { return frameCount_; }
  uint32_t TagCount() const { return tags_.Count(); }
  SwfTag* TagAt(uint32_t index) const { return tags_.At(index); }

  void WriteTags(SwfBitWriter& writer);
  void WriteEnd(SwfBitWriter& writer) { writer.WriteTag(0, 0, nullptr); }
  // Whether the stage (twips), frame rate (whole frames per second) and frame
  // count fit the header; a movie that does not is refused, never cut.
  bool HeaderFits(int32_t width, int32_t height, int32_t frameRate) const;
  // Builds the 21-byte header over the first 21 destination bytes; false, and
  // nothing written, when the values do not fit. A compressed movie names
  // version 6, the first that may be compressed; the length is always that of
  // the uncompressed file.
  bool WriteHeader(uint8_t* destination, uint32_t fileLength, int32_t width, int32_t height, int32_t frameRate,
                   SwfCompression compression = SwfCompression::kNone) const;
  // The complete uncompressed file image; resets the character ids. False when
  // the header does not fit or data was lost to a failed allocation.
  bool WriteMovie(SwfBitWriter& writer, int32_t width, int32_t height, int32_t frameRate);
  // The tags and the End tag, no header; resets the character ids.
  void WriteBody(SwfBitWriter& writer);
  // Writes a new file; false when it cannot be opened, the movie does not fit
  // its header, data was lost, or the file took fewer bytes than given.
  bool SaveToFile(const char* path, int32_t width, int32_t height, int32_t frameRate,
                  SwfCompression compression = SwfCompression::kNone);
  // Set when a tag or part of one was lost to a failed allocation after the
  // movie was made.
  bool Incomplete() const;

 private:
  uint32_t frameCount_ = 0;
  SwfList<SwfTag> tags_;
  uint32_t allocFailuresAtStart_;
};

// Deflates the file image after its first 8 bytes (signature, version, length).
bool SwfWriteCompressed(SwfBitWriter& image, std::FILE* file);

}  // namespace lm::swf
