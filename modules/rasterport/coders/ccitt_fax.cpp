#include "coders/ccitt_fax.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace lm::rasterport {
namespace {

// clang-format off
constexpr std::string_view kWhiteLines[] = {
    "0\t00110101", "1\t000111", "2\t0111", "3\t1000", "4\t1011", "5\t1100",
    "6\t1110", "7\t1111", "8\t10011", "9\t10100", "10\t00111", "11\t01000",
    "12\t001000", "13\t000011", "14\t110100", "15\t110101", "16\t101010", "17\t101011",
    "18\t0100111", "19\t0001100", "20\t0001000", "21\t0010111", "22\t0000011", "23\t0000100",
    "24\t0101000", "25\t0101011", "26\t0010011", "27\t0100100", "28\t0011000", "29\t00000010",
    "30\t00000011", "31\t00011010", "32\t00011011", "33\t00010010", "34\t00010011", "35\t00010100",
    "36\t00010101", "37\t00010110", "38\t00010111", "39\t00101000", "40\t00101001", "41\t00101010",
    "42\t00101011", "43\t00101100", "44\t00101101", "45\t00000100", "46\t00000101", "47\t00001010",
    "48\t00001011", "49\t01010010", "50\t01010011", "51\t01010100", "52\t01010101", "53\t00100100",
    "54\t00100101", "55\t01011000", "56\t01011001", "57\t01011010", "58\t01011011", "59\t01001010",
    "60\t01001011", "61\t00110010", "62\t00110011", "63\t00110100", "64\t11011", "128\t10010",
    "192\t010111", "256\t0110111", "320\t00110110", "384\t00110111", "448\t01100100", "512\t01100101",
    "576\t01101000", "640\t01100111", "704\t011001100", "768\t011001101", "832\t011010010", "896\t011010011",
    "960\t011010100", "1024\t011010101", "1088\t011010110", "1152\t011010111", "1216\t011011000", "1280\t011011001",
    "1344\t011011010", "1408\t011011011", "1472\t010011000", "1536\t010011001", "1600\t010011010", "1664\t011000",
    "1728\t010011011", "1792\t00000001000", "1856\t00000001100", "1920\t00000001101", "1984\t000000010010", "2048\t000000010011",
    "2112\t000000010100", "2176\t000000010101", "2240\t000000010110", "2304\t000000010111", "2368\t000000011100", "2432\t000000011101",
    "2496\t000000011110", "2560\t000000011111", "3000\t000000000001",
};
constexpr std::string_view kBlackLines[] = {
    "0\t0000110111", "1\t010", "2\t11", "3\t10", "4\t011", "5\t0011",
    "6\t0010", "7\t00011", "8\t000101", "9\t000100", "10\t0000100", "11\t0000101",
    "12\t0000111", "13\t00000100", "14\t00000111", "15\t000011000", "16\t0000010111", "17\t0000011000",
    "18\t0000001000", "19\t00001100111", "20\t00001101000", "21\t00001101100", "22\t00000110111", "23\t00000101000",
    "24\t00000010111", "25\t00000011000", "26\t000011001010", "27\t000011001011", "28\t000011001100", "29\t000011001101",
    "30\t000001101000", "31\t000001101001", "32\t000001101010", "33\t000001101011", "34\t000011010010", "35\t000011010011",
    "36\t000011010100", "37\t000011010101", "38\t000011010110", "39\t000011010111", "40\t000001101100", "41\t000001101101",
    "42\t000011011010", "43\t000011011011", "44\t000001010100", "45\t000001010101", "46\t000001010110", "47\t000001010111",
    "48\t000001100100", "49\t000001100101", "50\t000001010010", "51\t000001010011", "52\t000000100100", "53\t000000110111",
    "54\t000000111000", "55\t000000100111", "56\t000000101000", "57\t000001011000", "58\t000001011001", "59\t000000101011",
    "60\t000000101100", "61\t000001011010", "62\t000001100110", "63\t000001100111", "64\t0000001111", "128\t000011001000",
    "192\t000011001001", "256\t000001011011", "320\t000000110011", "384\t000000110100", "448\t000000110101", "512\t0000001101100",
    "576\t0000001101101", "640\t0000001001010", "704\t0000001001011", "768\t0000001001100", "832\t0000001001101", "896\t0000001110010",
    "960\t0000001110011", "1024\t0000001110100", "1088\t0000001110101", "1152\t0000001110110", "1216\t0000001110111", "1280\t0000001010010",
    "1344\t0000001010011", "1408\t0000001010100", "1472\t0000001010101", "1536\t0000001011010", "1600\t0000001011011", "1664\t0000001100100",
    "1728\t0000001100101", "1792\t00000001000", "1856\t00000001100", "1920\t00000001101", "1984\t000000010010", "2048\t000000010011",
    "2112\t000000010100", "2176\t000000010101", "2240\t000000010110", "2304\t000000010111", "2368\t000000011100", "2432\t000000011101",
    "2496\t000000011110", "2560\t000000011111", "3000\t000000000001",
};
// clang-format on
constexpr std::string_view kModeLines[] = {
    "3001\t0001",    "3002\t001", "3003\t1",      "3004\t011",     "3005\t000011",
    "3006\t0000011", "3007\t010", "3008\t000010", "3009\t0000010", "3010\t000000000001000000000001",
};

// A binary code tree; node 0 is the root. A node without children is a leaf.
class CodeTree {
 public:
  explicit CodeTree(FaxCodeLines lines) {
    nodes_.push_back(Node{});
    for (uint32_t i = 0; i < lines.count; ++i) Add(lines.lines[i]);
  }
  // The value of the next code, kEnd when the source ends first, kBad for a
  // bit that leads nowhere.
  static constexpr int32_t kEnd = -2, kBad = -1;
  template <class Reader>
  int32_t Read(Reader& reader) const {
    int32_t node = 0;
    for (;;) {
      const int bit = reader.Bit();
      if (bit < 0) return kEnd;
      node = nodes_[size_t(node)].child[bit];
      if (node == 0) return kBad;
      if (nodes_[size_t(node)].child[0] == 0 && nodes_[size_t(node)].child[1] == 0) return nodes_[size_t(node)].value;
    }
  }

 private:
  struct Node {
    int32_t value = -1;
    int32_t child[2] = {0, 0};
  };
  void Add(std::string_view line) {
    const size_t tab = line.find('\t');
    int32_t value = 0;
    for (size_t k = 0; k < tab && k < line.size(); ++k)
      if (line[k] >= '0' && line[k] <= '9') value = value * 10 + (line[k] - '0');
    int32_t node = 0;
    for (size_t k = tab + 1; k < line.size(); ++k) {
      if (line[k] != '0' && line[k] != '1') continue;
      const int bit = line[k] - '0';
      if (nodes_[size_t(node)].child[bit] == 0) {
        nodes_[size_t(node)].child[bit] = int32_t(nodes_.size());
        nodes_.push_back(Node{});
      }
      node = nodes_[size_t(node)].child[bit];
    }
    nodes_[size_t(node)].value = value;
  }
  std::vector<Node> nodes_;
};

// The trees are built once: the tables never change.
struct Trees {
  CodeTree white{WhiteCodeLines()}, black{BlackCodeLines()}, modes{ModeCodeLines()};
};
const Trees* GetTrees() {
  try {
    static const Trees trees;
    return &trees;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

class BitReader {
 public:
  BitReader(const uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(uint64_t(size) * 8) {}
  int Bit() {
    if (at_ >= size_) return -1;
    const int bit = (bytes_[at_ / 8] >> (7 - at_ % 8)) & 1;
    ++at_;
    return bit;
  }
  // Moves to the next byte boundary; false when no byte follows.
  bool Align() {
    at_ = (at_ + 7) / 8 * 8;
    return at_ < size_;
  }

 private:
  const uint8_t* bytes_;
  uint64_t size_;
  uint64_t at_ = 0;
};

// Rows of ceil(width / 8) bytes, one after the other; white needs no
// writing (the caller's destination starts cleared). Remembers where the
// colour changes along the row being written, for the next row's reference.
class RowWriter {
 public:
  RowWriter(uint8_t* destination, uint32_t size, uint32_t width)
      : bytes_(destination), size_(size), width_(width), rowBytes_((uint64_t(width) + 7) / 8) {}
  // Writes `count` pixels of `black` from `position`; false when the row lies
  // past the destination.
  bool Run(bool black, uint32_t position, uint32_t count) {
    if (count == 0) return true;
    if ((row_ + 1) * rowBytes_ > size_) return false;
    if (black != lastBlack_) changes_.push_back(position);
    lastBlack_ = black;
    if (!black) return true;
    uint8_t* row = bytes_ + row_ * rowBytes_;
    for (uint32_t x = position; x < position + count; ++x) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    return true;
  }
  // The row is done: its changes become the reference.
  void EndRow() {
    ++row_;
    reference_.swap(changes_);
    changes_.clear();
    lastBlack_ = false;
  }
  // The row being written is given up (an end of line inside it).
  void DropRow() {
    if ((row_ + 1) * rowBytes_ <= size_) std::memset(bytes_ + row_ * rowBytes_, 0, size_t(rowBytes_));
    changes_.clear();
    lastBlack_ = false;
  }
  uint32_t rows() const { return uint32_t(row_); }
  const std::vector<uint32_t>& reference() const { return reference_; }
  uint32_t width() const { return width_; }

 private:
  uint8_t* bytes_;
  uint64_t size_;
  uint32_t width_;
  uint64_t rowBytes_;
  uint64_t row_ = 0;
  bool lastBlack_ = false;
  std::vector<uint32_t> changes_, reference_;
};

enum class OneD { kModifiedHuffman, kGroup3 };

int32_t DecodeOneD(OneD kind, uint8_t* destination, const uint8_t* source, uint32_t destinationSize,
                   uint32_t sourceSize, uint32_t width, uint32_t* rows) {
  const Trees* trees = GetTrees();
  if (trees == nullptr) return kFaxNoRoom;
  BitReader reader(source, sourceSize);
  RowWriter writer(destination, destinationSize, width);
  bool black = false;
  uint32_t position = 0;
  int endOfLines = 0;
  int32_t result = 0;
  for (;;) {
    const int32_t code = (black ? trees->black : trees->white).Read(reader);
    if (code == CodeTree::kEnd) break;
    if (code == CodeTree::kBad) {
      result = kFaxBadData;
      break;
    }
    bool rowEnds = false, onEndOfLine = false;
    if (uint32_t(code) == kFaxEndOfLine) {
      if (kind == OneD::kGroup3 && ++endOfLines == 6) break;
      position = width;
      rowEnds = onEndOfLine = true;
    } else {
      endOfLines = 0;
      if (uint64_t(position) + uint32_t(code) > width || !writer.Run(black, position, uint32_t(code))) {
        result = kFaxBadData;
        break;
      }
      position += uint32_t(code);
      if (code < 64) {
        black = !black;
        rowEnds = position == width;
      }
    }
    if (!rowEnds) continue;
    black = false;
    position = 0;
    if (kind == OneD::kGroup3 && onEndOfLine) {
      writer.DropRow();
      continue;
    }
    writer.EndRow();
    if (kind == OneD::kModifiedHuffman && !reader.Align()) break;
  }
  if (rows != nullptr) *rows = writer.rows();
  return result;
}

// A run of one colour in the two-dimensional coding's horizontal mode:
// make-up codes ended by a terminating code.
int32_t ReadRun(const CodeTree& tree, BitReader& reader) {
  int64_t total = 0;
  for (;;) {
    const int32_t code = tree.Read(reader);
    if (code < 0) return code;
    if (uint32_t(code) == kFaxEndOfLine) return CodeTree::kBad;
    total += code;
    if (total > (int64_t(1) << 30)) return CodeTree::kBad;
    if (code < 64) return int32_t(total);
  }
}

}  // namespace

FaxCodeLines WhiteCodeLines() { return {kWhiteLines, uint32_t(std::size(kWhiteLines))}; }
FaxCodeLines BlackCodeLines() { return {kBlackLines, uint32_t(std::size(kBlackLines))}; }
FaxCodeLines ModeCodeLines() { return {kModeLines, uint32_t(std::size(kModeLines))}; }

int32_t DecodeModifiedHuffman(uint8_t* destination, const uint8_t* source, uint32_t destinationSize,
                              uint32_t sourceSize, uint32_t width, uint32_t* rows) {
  return DecodeOneD(OneD::kModifiedHuffman, destination, source, destinationSize, sourceSize, width, rows);
}

int32_t DecodeGroup3OneD(uint8_t* destination, const uint8_t* source, uint32_t destinationSize, uint32_t sourceSize,
                         uint32_t width, uint32_t* rows) {
  return DecodeOneD(OneD::kGroup3, destination, source, destinationSize, sourceSize, width, rows);
}

int32_t DecodeGroup4(uint8_t* destination, const uint8_t* source, uint32_t destinationSize, uint32_t sourceSize,
                     uint32_t width, uint32_t* rows) {
  const Trees* trees = GetTrees();
  if (trees == nullptr) return kFaxNoRoom;
  BitReader reader(source, sourceSize);
  RowWriter writer(destination, destinationSize, width);
  uint32_t a0 = 0;
  bool black = false;
  int32_t result = 0;
  // b1: the first change of the reference row right of a0 (at a0 itself at
  // 0) to the colour opposite the current one; b2 the change after it.
  const auto changes = [&](uint32_t& b1, uint32_t& b2) {
    const std::vector<uint32_t>& reference = writer.reference();
    size_t i = 0;
    while (i < reference.size() && (a0 == 0 ? reference[i] < a0 : reference[i] <= a0)) ++i;
    // Even changes turn black, odd ones white.
    if (i < reference.size() && (i % 2 == 1) != black) ++i;
    b1 = i < reference.size() ? std::min(reference[i], width) : width;
    b2 = i + 1 < reference.size() ? std::min(reference[i + 1], width) : width;
  };
  const auto write = [&](bool colour, uint64_t count) {
    if (uint64_t(a0) + count > width || !writer.Run(colour, a0, uint32_t(count))) return false;
    a0 += uint32_t(count);
    return true;
  };
  for (;;) {
    const int32_t mode = trees->modes.Read(reader);
    if (mode == CodeTree::kEnd) break;
    if (mode == CodeTree::kBad) {
      result = kFaxBadData;
      break;
    }
    if (uint32_t(mode) == kFaxEndOfBlock) break;
    bool ok = true;
    if (uint32_t(mode) == kFaxPass) {
      uint32_t b1 = 0, b2 = 0;
      changes(b1, b2);
      ok = b2 >= a0 && write(black, b2 - a0);
    } else if (uint32_t(mode) == kFaxHorizontal) {
      const int32_t first = ReadRun(black ? trees->black : trees->white, reader);
      if (first == CodeTree::kEnd) break;
      const int32_t second = first < 0 ? first : ReadRun(black ? trees->white : trees->black, reader);
      if (second == CodeTree::kEnd) break;
      ok = first >= 0 && second >= 0 && write(black, uint32_t(first)) && write(!black, uint32_t(second));
    } else {
      static constexpr int32_t kShift[] = {0, 1, 2, 3, -1, -2, -3};
      uint32_t b1 = 0, b2 = 0;
      changes(b1, b2);
      const int64_t to = int64_t(b1) + kShift[mode - int32_t(kFaxVertical0)];
      ok = to >= int64_t(a0) && write(black, uint64_t(to - a0));
      black = !black;
    }
    if (!ok) {
      result = kFaxBadData;
      break;
    }
    if (a0 == width) {
      writer.EndRow();
      a0 = 0;
      black = false;
    }
  }
  if (rows != nullptr) *rows = writer.rows();
  return result;
}

}  // namespace lm::rasterport
