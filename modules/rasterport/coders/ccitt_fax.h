// The fax codings of bilevel TIFF strips: modified Huffman (compression 2,
// rows byte-aligned), one-dimensional coding with end-of-line codes
// (compression 3) and two-dimensional coding (compression 4). Each turns one
// strip into 1-bit rows, 1 = black, most significant bit first, each row
// starting on a byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace lm::rasterport {

inline constexpr int32_t kFaxBadData = -1;  // a bad code, a run past the width, a write past the end
inline constexpr int32_t kFaxNoRoom = -108;

// Every decoder answers 0 when the data ended normally (running out of
// source is the normal end), with the rows decoded so far in `destination`
// (the rest left as it was) and their count in *rows when `rows` is set.
int32_t DecodeModifiedHuffman(uint8_t* destination, const uint8_t* source, uint32_t destinationSize,
                              uint32_t sourceSize, uint32_t width, uint32_t* rows = nullptr);
int32_t DecodeGroup3OneD(uint8_t* destination, const uint8_t* source, uint32_t destinationSize, uint32_t sourceSize,
                         uint32_t width, uint32_t* rows = nullptr);
int32_t DecodeGroup4(uint8_t* destination, const uint8_t* source, uint32_t destinationSize, uint32_t sourceSize,
                     uint32_t width, uint32_t* rows = nullptr);

// The code tables as "run\tcode" lines: white and black runs (terminating,
// make-up, extended make-up and 3000 = end of line), and the modes of the
// two-dimensional coding (3001 pass ... 3010 end of block).
struct FaxCodeLines {
  const std::string_view* lines;
  uint32_t count;
};
FaxCodeLines WhiteCodeLines();
FaxCodeLines BlackCodeLines();
FaxCodeLines ModeCodeLines();

inline constexpr uint32_t kFaxEndOfLine = 3000;
inline constexpr uint32_t kFaxPass = 3001;
inline constexpr uint32_t kFaxHorizontal = 3002;
inline constexpr uint32_t kFaxVertical0 = 3003;
inline constexpr uint32_t kFaxEndOfBlock = 3010;

}  // namespace lm::rasterport
