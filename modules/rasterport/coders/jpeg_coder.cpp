#include "coders/jpeg_coder.h"

#include <algorithm>
#include <bit>
#include <new>

#include "coders/jpeg_symbol_words.h"
#include "sdk/byte_order.h"

namespace lm::rasterport::jpeg {

namespace {

uint32_t CeilDiv(uint32_t a, uint32_t b) { return (a + b - 1) / b; }

std::unique_ptr<JpegSampleBuffer> MakeSampleBuffer(JpegImageMode mode, const std::vector<JpegChannel>& ch,
                                                   const std::array<uint8_t, 768>& palette, bool downsample,
                                                   float smoothing) {
  switch (mode) {
    case JpegImageMode::kGrey: return std::make_unique<GraySampleBuffer>(ch[0], smoothing);
    case JpegImageMode::kIndexed: return std::make_unique<IndexedSampleBuffer>(ch[0], downsample, palette, smoothing);
    case JpegImageMode::kRgb: return std::make_unique<RgbSampleBuffer>(ch[0], ch[1], ch[2], downsample, smoothing);
    case JpegImageMode::kFourChannel: return std::make_unique<CmykSampleBuffer>(ch[0], ch[1], ch[2], ch[3], smoothing);
    default: return nullptr;
  }
}

// Counts symbols for the Huffman tables.
struct CountEmit {
  std::vector<uint32_t>& dc;
  std::vector<uint32_t>& ac;
  void Dc(uint32_t index, uint32_t, int) { ++dc[index]; }
  void Ac(uint32_t index, uint32_t, int) { ++ac[index]; }
};

// Writes symbols with their extra bits (a code never has bits above its
// length, nor extra bits above their count).
struct WriteEmit {
  const JpegHuffmanTable& dcTable;
  const JpegHuffmanTable& acTable;
  JpegBitRun& out;
  void Dc(uint32_t index, uint32_t bits, int count) { Put(dcTable, index, bits, count); }
  void Ac(uint32_t index, uint32_t bits, int count) { Put(acTable, index, bits, count); }
  void Put(const JpegHuffmanTable& table, uint32_t index, uint32_t bits, int count) {
    out.Put((table.code(index) << count) | bits, table.length(index) + count);
  }
};

// Writes the logged symbols of a sequential scan, emptying the log as it
// goes. There a symbol's count of extra bits follows from its slot, so one
// table by slot gives the code already shifted past the extra bits and the
// two lengths together, and one by byte the same with a one-byte symbol's
// bits in place.
void WriteLogged(JpegSymbolLog& log, const JpegHuffmanTable& dc, const JpegHuffmanTable& ac, JpegBitWriter& stream) {
  constexpr uint64_t kTwoBytes = uint64_t(1) << 31;  // above the shifted codes' 27 bits
  std::array<uint64_t, 256> codes{};                 // by slot: length << 32 | two bytes of bits | shifted code
  auto code = [](uint32_t shifted, uint32_t length, uint32_t size) {
    return uint64_t(length + size) << 32 | (size > 8 ? kTwoBytes : 0) | shifted << size;
  };
  for (uint32_t i = 0; i < kDcSymbols; ++i) codes[i] = code(dc.code(i), dc.length(i), i);
  for (uint32_t i = 0; i < kAcSymbols; ++i) codes[kAcSlot + i] = code(ac.code(i), ac.length(i), i % 11);
  std::array<uint64_t, 256> bytes{};  // by byte value: length << 32 | code and bits
  for (uint32_t b = 0; b < kSymbolBytes.used; ++b) {
    const uint32_t slot = kSymbolBytes.slot[b];
    bytes[b] = codes[slot] + (b - kSymbolBytes.first[slot]);
  }
  JpegBitRun run(stream);
  // Two symbols (at most 2 x 27 bits) go into the stream together.
  auto symbol = [&codes, &bytes](const uint8_t*& at, int* length) {
    uint64_t entry = bytes[*at++];
    if (at[-1] == kEscape) [[unlikely]] {
      entry = codes[at[0]];
      uint32_t bits = at[1];
      if (entry & kTwoBytes) bits |= uint32_t(at[2]) << 8;
      at += entry & kTwoBytes ? 3 : 2;
      entry = (entry & ~kTwoBytes) | bits;
    }
    *length = int(entry >> 32);
    return uint32_t(entry);
  };
  auto write = [&run, &symbol](const uint8_t* at, const uint8_t* end) {
    int length = 0, nextLength = 0;
    const uint64_t value = symbol(at, &length);
    if (at == end) {
      run.Put(value, length);
      return at;
    }
    const uint64_t next = symbol(at, &nextLength);
    run.Put(value << nextLength | next, length + nextLength);
    return at;
  };
  // Each chunk written holds the stream after it.
  log.DrainEntries(write, [&stream](uint8_t* chunk, size_t bytes) { stream.TakeBlock(chunk, bytes); });
}

template <class Emit>
void EmitEobRun(Emit& emit, uint32_t run) {
  const int c = std::bit_width(run) - 1;
  emit.Ac(uint32_t(c) * 11, run & ((1u << c) - 1), c);
}

// Bit k set when zz[k] is not zero, for k in [start, end].
inline uint64_t NonzeroMask(const int16_t* zz, int start, int end) {
  const uint64_t below = start == 0 ? 0 : (uint64_t(1) << start) - 1;
  const uint64_t upTo = end == 63 ? ~uint64_t(0) : (uint64_t(2) << end) - 1;
  return NonzeroBits(zz) & upTo & ~below;
}

// Symbols of one block between the scan's spectral start and end, from the
// block's nonzero values in zig-zag order (bit k of `mask` for position k,
// value(k) its value). Sequential scans end every block with an end-of-band;
// progressive bands gather runs of them across blocks.
template <class Emit, class Value>
[[gnu::always_inline]] inline void CodeSymbols(const Value& value, uint64_t mask, int start, int end, bool last,
                                               int32_t& predictor, uint32_t& eobRun, Emit& emit) {
  const uint32_t limit = start == 0 ? 1 : 32767;
  if (start == 0) {
    const int32_t dc = value(0);
    const int32_t diff = dc - predictor;
    predictor = dc;
    const int category = Magnitude(diff);
    emit.Dc(uint32_t(category), ExtraBits(diff, category), category);
    if (end == 0) return;
    start = 1;
    mask &= ~uint64_t(1);
  }
  int previous = start - 1;
  while (mask) {
    const int k = std::countr_zero(mask);
    mask &= mask - 1;
    if (eobRun > 0) {
      EmitEobRun(emit, eobRun);
      eobRun = 0;
    }
    int run = k - previous - 1;
    for (; run > 15; run -= 16) emit.Ac(AcIndex(15, 0), 0, 0);
    const int32_t v = value(k);
    const int size = Magnitude(v);
    emit.Ac(AcIndex(uint32_t(run), uint32_t(size)), ExtraBits(v, size), size);
    previous = k;
  }
  if (previous < end && (++eobRun >= limit || last)) {
    EmitEobRun(emit, eobRun);
    eobRun = 0;
  }
}

// The same from a stored block in zig-zag order.
template <class Emit>
void CodeBlockSymbols(const int16_t* zz, int start, int end, bool last, int32_t& predictor, uint32_t& eobRun,
                      Emit& emit) {
  CodeSymbols([zz](int k) { return int32_t(zz[k]); }, NonzeroMask(zz, start, end), start, end, last, predictor, eobRun,
              emit);
}

// The same for a whole block in natural order with its zig-zag mask, as a
// sequential scan codes it.
template <class Emit>
void CodeNaturalSymbols(const int16_t* natural, uint64_t mask, int32_t& predictor, Emit& emit) {
  uint32_t eobRun = 0;
  CodeSymbols([natural](int k) { return int32_t(natural[kZigzagToNatural[size_t(k)]]); }, mask, 0, 63, false, predictor,
              eobRun, emit);
}

}  // namespace

// Rows of the source read through its row reader, a band of `rows` at a
// time: a tile's rows with the one above and below them where the
// smoothing reads the tile whole, else one row of MCUs, so that the window
// holds a few rows of the picture.
struct JpegSourceWindow {
  const JpegRowReader* reader = nullptr;
  uint32_t height = 0;
  uint32_t rows = kTileSize;                 // rows a move reads from its top on
  uint32_t margin = 1;                       // and rows above and below them
  std::vector<std::vector<uint8_t>> pixels;  // per channel, rows + 2 x margin
  // Reads the rows around the band starting at `top`.
  int32_t Move(JpegSampleBuffer& buffer, uint32_t top) {
    const uint32_t first = top < margin ? 0 : top - margin, end = std::min(height, top + rows + margin);
    for (size_t i = 0; i < pixels.size(); ++i)
      if (int32_t err = (*reader)(i, first, end - first, pixels[i].data())) return err;
    buffer.MoveWindow(first);
    return 0;
  }
};

JpegPreviewCoder::JpegPreviewCoder(const JpegImage& image, const JpegCoderOptions& options)
    : scanMode_(options.scanMode),
      mode_(image.mode),
      optimized_(options.optimized),
      // The stream grows in pieces; a sequential file's scan goes into the
      // symbol log's chunks as they are written (JpegBitWriter::TakeBlock).
      stream_(size_t(1) << 16),
      keepCoefficients_((options.keepCoefficients && !options.decodeInto) || options.scanMode != 1),
      progress_(options.progress) {
  const size_t channelCount = JpegImage::ChannelCount(image.mode);
  const bool windowed = bool(image.rows);
  if (channelCount == 0 || image.width == 0 || image.height == 0 || image.width > 65535 || image.height > 65535 ||
      (!windowed && image.channels.size() < channelCount)) {
    status_ = -1;
    return;
  }
  for (size_t i = 0; i < channelCount && !windowed; ++i)
    if (image.channels[i].size() < size_t(image.width) * image.height) status_ = -1;
  if (status_) return;
  height_ = uint16_t(image.height);
  width_ = uint16_t(image.width);
  xDensity_ = uint16_t(image.xResolution >> 16);
  yDensity_ = uint16_t(image.yResolution >> 16);
  const bool colour = image.mode == JpegImageMode::kRgb || image.mode == JpegImageMode::kIndexed;
  downsampling_ = colour && options.downsampling;

  std::vector<JpegChannel> channels;
  JpegSourceWindow window;
  window.reader = &image.rows;
  window.height = image.height;
  if (windowed) {
    if (options.smoothing == 0.0f) {
      window.rows = downsampling_ ? 16 : 8;
      window.margin = 0;
    }
    const size_t rows = std::min<size_t>(window.rows + 2 * window.margin, image.height);
    window.pixels.assign(channelCount, std::vector<uint8_t>(rows * image.width));
    for (size_t i = 0; i < channelCount; ++i)
      channels.push_back(JpegChannel{window.pixels[i].data(), nullptr, image.width, image.height, image.width, 0});
  } else {
    for (size_t i = 0; i < channelCount; ++i) channels.push_back(image.Channel(i));
  }
  std::unique_ptr<JpegSampleBuffer> buffer =
      MakeSampleBuffer(image.mode, channels, image.palette, downsampling_, options.smoothing);
  if ((status_ = buffer->AllocBuffers()) != 0) return;
  const size_t componentCount = colour ? 3 : channelCount;
  std::vector<ComponentCursor> cursors;
  for (size_t i = 0; i < componentCount; ++i) cursors.emplace_back(*buffer);

  if (image.mode != JpegImageMode::kFourChannel) {
    quantTables_[0] = std::make_unique<JpegQuantTable>(0);
    quantTables_[0]->SetBase(kLuminanceBase);
  }
  if (image.mode != JpegImageMode::kGrey) {
    quantTables_[1] = std::make_unique<JpegQuantTable>(1);
    quantTables_[1]->SetBase(kChrominanceBase);
  }
  components_.resize(componentCount);
  for (size_t i = 0; i < componentCount; ++i) {
    JpegComponent& c = components_[i];
    c.id = uint8_t(i + 1);
    const bool luminance = i == 0 && image.mode != JpegImageMode::kFourChannel;
    c.blocksPerMcu = luminance && downsampling_ ? 2 : 1;
    c.tableId = luminance ? 0 : 1;
    const uint32_t divisor = !luminance && downsampling_ ? 2 : 1;
    c.width = CeilDiv(image.width, divisor);
    c.height = CeilDiv(image.height, divisor);
    c.cursor = &cursors[i];
    const uint32_t mcuSide = 8u * c.blocksPerMcu;
    c.mcusPerRow = CeilDiv(c.width, mcuSide);
    c.mcuCount = CeilDiv(c.height, mcuSide) * c.mcusPerRow;
    c.blocksPerRow = CeilDiv(c.width, 8);
    c.blockCount = CeilDiv(c.height, 8) * c.blocksPerRow;
    if (keepCoefficients_ &&
        (status_ = c.coefficients.Init(c.blocksPerRow, c.mcuCount, c.mcusPerRow, c.blocksPerMcu, c.blocksPerMcu)))
      return;
    progressTotal_ += uint64_t(options.passes) * c.blockCount;
  }
  for (auto& table : quantTables_)
    if (table) table->Scale(options.level);

  dcCounts_.assign(kDcSymbols + 1, 0);
  acCounts_.assign(kAcSymbols + 1, 0);
  countedWhileCoding_ = scanMode_ == 1;
  std::unique_ptr<JpegSampleBuffer> decodeBuffer;
  std::vector<ComponentCursor> decodeCursors;
  if (options.decodeInto && scanMode_ == 1) {
    if (!(decodeBuffer = PreviewBuffer(*options.decodeInto))) {
      status_ = -1;
      return;
    }
    if ((status_ = decodeBuffer->AllocBuffers()) != 0) return;
    for (size_t i = 0; i < componentCount; ++i) decodeCursors.emplace_back(*decodeBuffer);
    for (size_t i = 0; i < componentCount; ++i) components_[i].decodeCursor = &decodeCursors[i];
  }
  status_ = Code(*buffer, false, windowed ? &window : nullptr, decodeBuffer.get());
  decodeBuffer.reset();  // writes the last band back
  for (auto& c : components_) c.cursor = c.decodeCursor = nullptr;
  if (status_) return;
  for (uint32_t set = 0; set < kWordCountSets; ++set)
    AddLoggedCounts(wordCounts_.data() + set * kWordCountSlots, dcCounts_, acCounts_);

  if (scanMode_ == 1) {
    JpegScan all;
    for (size_t i = 0; i < componentCount; ++i) all.components.push_back(uint8_t(i));
    scans_.push_back(all);
  } else {
    std::vector<std::vector<uint8_t>> boundaries;
    for (const auto& c : components_) boundaries.push_back(ChooseBandBoundaries(c.nonzeroCounts.data(), c.blockCount));
    scans_ = PlanProgressiveScans(boundaries);
  }
}

int32_t JpegPreviewCoder::Step() {
  ++progressStep_;
  if (!progress_ || !*progress_) return 0;
  const uint64_t every = std::max<uint64_t>(1, progressTotal_ / 100);
  if (progressStep_ % every == 0 && (*progress_)(progressStep_, progressTotal_)) return -128;
  return 0;
}

// Walks the image in MCU order, one band of a 128-pixel tile at a time.
int32_t JpegPreviewCoder::Code(JpegSampleBuffer& buffer, bool decode, JpegSourceWindow* window,
                               JpegSampleBuffer* decodeBuffer) {
  const uint32_t mcuSize = downsampling_ ? 16 : 8;
  const uint32_t mcusPerRow = CeilDiv(width_, mcuSize);
  const uint32_t mcuRows = CeilDiv(height_, mcuSize);
  const uint32_t mcusPerTile = kTileSize / mcuSize;
  for (uint32_t row = 0; row < mcuRows; ++row) {
    if (window && row * mcuSize % window->rows == 0)
      if (int32_t err = window->Move(buffer, row * mcuSize)) return err;
    for (uint32_t first = 0; first < mcusPerRow; first += mcusPerTile) {
      const uint32_t x = first * mcuSize, y = row * mcuSize;
      if (int32_t err = decode ? buffer.Store(x, y) : buffer.Fetch(x, y)) return err;
      if (decodeBuffer)
        if (int32_t err = decodeBuffer->Store(x, y)) return err;
      const uint32_t end = std::min(first + mcusPerTile, mcusPerRow);
      if (!decode) {
        if (int32_t err = EncodeMcus(row * mcusPerRow + first, row * mcusPerRow + end)) return err;
        continue;
      }
      for (uint32_t m = first; m < end; ++m)
        for (auto& c : components_)
          if (int32_t err = DecodeMcu(c, row * mcusPerRow + m)) return err;
    }
  }
  return 0;
}

int32_t JpegPreviewCoder::EncodeMcus(uint32_t first, uint32_t end) {
  size_t blocks = 0;
  for (const auto& c : components_) blocks += size_t(c.blocksPerMcu) * c.blocksPerMcu;
  blocks *= end - first;
  if (naturalBlocks_.size() < blocks) {
    naturalBlocks_.resize(blocks);
    blockMasks_.resize(blocks);
  }
  size_t at = 0;
  for (uint32_t mcu = first; mcu < end; ++mcu)
    for (const auto& c : components_) {
      TransformUnit(c, mcu, naturalBlocks_[at].data(), blockMasks_.data() + at);
      at += size_t(c.blocksPerMcu) * c.blocksPerMcu;
    }
  at = 0;
  for (uint32_t mcu = first; mcu < end; ++mcu)
    for (auto& c : components_) {
      if (int32_t err = FinishUnit(c, mcu, naturalBlocks_[at].data(), blockMasks_.data() + at)) return err;
      at += size_t(c.blocksPerMcu) * c.blocksPerMcu;
    }
  return 0;
}

void JpegPreviewCoder::TransformUnit(const JpegComponent& c, uint32_t mcu, int16_t* natural, uint64_t* masks) const {
  const uint32_t n = c.blocksPerMcu;
  const uint32_t x0 = (mcu % c.mcusPerRow) * 8 * n, y0 = (mcu / c.mcusPerRow) * 8 * n;
  const ComponentPlane plane{c.cursor, c.width, c.height};
  for (uint32_t r = 0; r < n; ++r)
    for (uint32_t col = 0; col < n; ++col)
      masks[r * n + col] = CodeNaturalBlock(plane, x0 + 8 * col, y0 + 8 * r, *quantTables_[c.tableId], optimized_,
                                            natural + (r * n + col) * kBlockCoefficients);
}

int32_t JpegPreviewCoder::FinishUnit(JpegComponent& c, uint32_t mcu, const int16_t* naturals, const uint64_t* masks) {
  int16_t* unit = scratch_.data();
  if (keepCoefficients_)
    if (int32_t err = c.coefficients.UnitAddress(&unit, mcu)) return err;
  const uint32_t n = c.blocksPerMcu;
  const uint32_t x0 = (mcu % c.mcusPerRow) * 8 * n, y0 = (mcu / c.mcusPerRow) * 8 * n;
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t col = 0; col < n; ++col) {
      const uint32_t b = r * n + col;
      const int16_t* natural = naturals + b * kBlockCoefficients;
      int16_t* zz = unit + b * kBlockCoefficients;
      // Only a progressive file's band plan reads the counts.
      if (scanMode_ == 2) CountNonzero(masks[b], c.nonzeroCounts.data());
      // The zig-zag store for the scans and the preview; a file alone codes
      // from the natural order.
      if (keepCoefficients_ || c.decodeCursor) ToZigzag(natural, zz);
      if (c.decodeCursor) {
        DecodeBlock({c.decodeCursor, c.width, c.height}, x0 + 8 * col, y0 + 8 * r, *quantTables_[c.tableId], zz);
        if (int32_t err = Step()) return err;
      }
      if (!keepCoefficients_) {
        symbols_.Commit(LogBlockWords(natural, masks[b], c.dcPredictor, wordCounts_.data(),
                                      symbols_.Room(JpegSymbolLog::kBlockBytes)));
      } else if (countedWhileCoding_) {
        CountEmit counts{dcCounts_, acCounts_};
        CodeNaturalSymbols(natural, masks[b], c.dcPredictor, counts);
      }
      if (int32_t err = Step()) return err;
    }
  }
  return 0;
}

int32_t JpegPreviewCoder::DecodeMcu(JpegComponent& c, uint32_t mcu) {
  int16_t* unit = nullptr;
  if (int32_t err = c.coefficients.UnitAddress(&unit, mcu)) return err;
  const uint32_t n = c.blocksPerMcu;
  const uint32_t x0 = (mcu % c.mcusPerRow) * 8 * n, y0 = (mcu / c.mcusPerRow) * 8 * n;
  const ComponentPlane plane{c.cursor, c.width, c.height};
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t col = 0; col < n; ++col) {
      DecodeBlock(plane, x0 + 8 * col, y0 + 8 * r, *quantTables_[c.tableId], unit + (r * n + col) * kBlockCoefficients);
      if (int32_t err = Step()) return err;
    }
  }
  return 0;
}

std::unique_ptr<JpegSampleBuffer> JpegPreviewCoder::PreviewBuffer(JpegImage& preview) const {
  const JpegImageMode mode = mode_ == JpegImageMode::kIndexed ? JpegImageMode::kRgb : mode_;
  if (preview.mode != mode || preview.width != width_ || preview.height != height_ ||
      preview.channels.size() != JpegImage::ChannelCount(mode))
    return nullptr;
  for (const auto& channel : preview.channels)
    if (channel.size() < size_t(width_) * height_) return nullptr;
  std::vector<JpegChannel> channels;
  for (size_t i = 0; i < preview.channels.size(); ++i) channels.push_back(preview.WritableChannel(i));
  return MakeSampleBuffer(mode, channels, {}, downsampling_, 0.0f);
}

int32_t JpegPreviewCoder::Decode(JpegImage& preview) {
  if (status_) return status_;
  std::unique_ptr<JpegSampleBuffer> buffer = PreviewBuffer(preview);
  if (!buffer) return -1;
  if (int32_t err = buffer->AllocBuffers()) return err;
  std::vector<ComponentCursor> cursors;
  for (size_t i = 0; i < components_.size(); ++i) cursors.emplace_back(*buffer);
  for (size_t i = 0; i < components_.size(); ++i) components_[i].cursor = &cursors[i];
  const int32_t result = Code(*buffer, true);
  buffer.reset();  // writes the last band back
  for (auto& c : components_) c.cursor = nullptr;
  return result;
}

template <class Emit>
int32_t JpegPreviewCoder::WalkScan(const JpegScan& scan, Emit& emit) {
  uint32_t eobRun = 0;
  for (uint8_t index : scan.components) components_[index].dcPredictor = 0;
  if (scan.spectralStart == 0) {
    // Interleaved: one MCU of every component at a time.
    const uint32_t mcuCount = components_[scan.components[0]].mcuCount;
    for (uint32_t mcu = 0; mcu < mcuCount; ++mcu) {
      for (uint8_t index : scan.components) {
        JpegComponent& c = components_[index];
        int16_t* unit = nullptr;
        if (int32_t err = c.coefficients.UnitAddress(&unit, mcu)) return err;
        const uint32_t blocks = uint32_t(c.blocksPerMcu) * c.blocksPerMcu;
        for (uint32_t b = 0; b < blocks; ++b)
          CodeBlockSymbols(unit + b * kBlockCoefficients, 0, scan.spectralEnd, mcu + 1 == c.mcuCount && b + 1 == blocks,
                           c.dcPredictor, eobRun, emit);
      }
    }
  } else {
    // One component, its own blocks in raster order.
    JpegComponent& c = components_[scan.components[0]];
    for (uint32_t block = 0; block < c.blockCount; ++block) {
      int16_t* zz = nullptr;
      if (int32_t err = c.coefficients.BlockAddress(&zz, block)) return err;
      CodeBlockSymbols(zz, scan.spectralStart, scan.spectralEnd, block + 1 == c.blockCount, c.dcPredictor, eobRun,
                       emit);
    }
  }
  return 0;
}

void JpegPreviewCoder::BuildHuffmanTables() {
  if (status_) return;
  if (!countedWhileCoding_) {
    dcCounts_.assign(kDcSymbols + 1, 0);
    acCounts_.assign(kAcSymbols + 1, 0);
    CountEmit counts{dcCounts_, acCounts_};
    for (const auto& scan : scans_)
      if (WalkScan(scan, counts)) return;
  }
  dcTable_.Build(dcCounts_);
  acTable_.Build(acCounts_);
}

int32_t JpegPreviewCoder::WriteScan() {
  if (status_) return status_;
  try {
    for (const auto& scan : scans_) {
      if (scan.spectralStart == 0) {
        dcTable_.WriteDht(stream_);
        if (scan.spectralEnd > 0) acTable_.WriteDht(stream_);
      }
      stream_.WriteHeader(0xFFDA, 16);
      stream_.WriteHeader(scan.length(), 16);
      stream_.WriteHeader(uint32_t(scan.components.size()), 8);
      for (uint8_t index : scan.components) {
        stream_.WriteHeader(components_[index].id, 8);
        stream_.WriteHeader(0x01, 8);
      }
      stream_.WriteHeader(scan.spectralStart, 8);
      stream_.WriteHeader(scan.spectralEnd, 8);
      stream_.WriteHeader(0, 8);
      if (!keepCoefficients_) {
        WriteLogged(symbols_, dcTable_, acTable_, stream_);
      } else {
        JpegBitRun run(stream_);
        WriteEmit emit{dcTable_, acTable_, run};
        if (int32_t err = WalkScan(scan, emit)) return err;
      }
      stream_.PadToByte();
      if (scan.spectralStart == 0 && scan.spectralEnd == 0) acTable_.WriteDht(stream_);
    }
  } catch (const std::bad_alloc&) {
    return -108;
  }
  return 0;
}

void JpegPreviewCoder::FreeBuffers() {
  for (auto& c : components_) c.coefficients.Free();
}

uint32_t JpegPreviewCoder::EstimatedSize() const {
  size_t tables = 0;
  for (const auto& t : quantTables_) tables += t ? 1 : 0;
  return uint32_t(stream_.ByteLength() + 18 + 3 * components_.size() + 65 * tables + headerSize_);
}

std::vector<uint8_t> JpegPreviewCoder::FrameHeader() const {
  std::vector<const JpegComponent*> listed;
  for (const auto& scan : scans_)
    if (scan.spectralStart == 0)
      for (uint8_t index : scan.components) listed.push_back(&components_[index]);
  std::vector<uint8_t> sof(10 + 3 * listed.size());
  lm::StoreBE16(&sof[0], scanMode_ == 2 ? 0xFFC2 : 0xFFC0);
  lm::StoreBE16(&sof[2], uint16_t(8 + 3 * listed.size()));
  sof[4] = 8;
  lm::StoreBE16(&sof[5], height_);
  lm::StoreBE16(&sof[7], width_);
  sof[9] = uint8_t(listed.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    sof[10 + 3 * i] = listed[i]->id;
    sof[11 + 3 * i] = listed[i]->samplingByte();
    sof[12 + 3 * i] = listed[i]->tableId;
  }
  return sof;
}

int16_t JpegPreviewCoder::Write(JpegSink& sink, const ExifTags* exif) {
  if (status_) return int16_t(status_);
  lm::ByteWriter head(lm::ByteOrder::Big);
  head.U16(0xFFD8);
  if (!includeExif_ || !exif) {
    uint8_t jfif[18] = {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 2, 1};  // version 1.02, dots per inch
    lm::StoreBE16(&jfif[12], xDensity_);
    lm::StoreBE16(&jfif[14], yDensity_);
    head.Bytes(jfif, sizeof jfif);  // no thumbnail
    app0Size_ = headerSize_ = 18;
    droppedExifTags_.clear();
  } else {
    ExifSegment segment = BuildExifSegment(*exif, width_, height_);
    app1Size_ = headerSize_ = uint32_t(segment.bytes.size());
    droppedExifTags_ = std::move(segment.droppedTags);
    head.Bytes(segment.bytes.data(), segment.bytes.size());
  }
  size_t tables = 0;
  for (const auto& t : quantTables_) tables += t ? 1 : 0;
  std::vector<uint8_t> dqt;
  for (const auto& t : quantTables_)
    if (t) t->AppendDqt(dqt);
  head.U16(0xFFDB).U16(uint16_t(2 + 65 * tables)).Bytes(dqt.data(), dqt.size());
  const std::vector<uint8_t> sof = FrameHeader();
  head.Bytes(sof.data(), sof.size());
  if (int16_t err = sink.Put(head.bytes().data(), head.size())) return err;
  if (const int32_t err =
          stream_.ForEachPiece([&sink](const uint8_t* piece, size_t count) { return int32_t(sink.Put(piece, count)); }))
    return int16_t(err);
  const uint8_t eoi[2] = {0xFF, 0xD9};
  return sink.Put(eoi, 2);
}

namespace {

// `drop`, when given, is the source itself: its pixels go once coded, before
// the preview is decoded beside the coefficients.
int32_t BuildPreview(const JpegImage& source, JpegImage* drop, std::optional<JpegImage>* previewOut,
                     const JpegSettings& settings, std::unique_ptr<JpegPreviewCoder>* coderOut, uint32_t* sizeOut,
                     uint32_t flags, const JpegProgress* progress) {
  coderOut->reset();
  if (previewOut) previewOut->reset();
  if (source.mode == JpegImageMode::kMultichannel) return -1;
  if (JpegImage::ChannelCount(source.mode) == 0) return 0;
  const bool preview = (flags & kJpegBuildPreview) && previewOut;
  JpegCoderOptions options;
  options.scanMode = settings.progressive ? 2 : 1;
  options.level = QualityLevel(settings.quality);
  options.downsampling = settings.downsampling;
  options.optimized = settings.optimized;
  options.smoothing = float(settings.smoothing);
  options.passes = preview ? 2 : 1;
  options.keepCoefficients = false;
  options.progress = progress;
  std::unique_ptr<JpegPreviewCoder> coder;
  JpegImage image;
  try {
    if (preview) {
      const JpegImageMode mode = source.mode == JpegImageMode::kIndexed ? JpegImageMode::kRgb : source.mode;
      image = JpegImage::Make(mode, source.width, source.height);
      image.xResolution = source.xResolution;
      image.yResolution = source.yResolution;
      // A sequential file's blocks are decoded as they are coded; a
      // progressive one keeps its coefficients for its scans anyway.
      if (options.scanMode == 1) options.decodeInto = &image;
    }
    coder = std::make_unique<JpegPreviewCoder>(source, options);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  if (drop != nullptr) std::vector<std::vector<uint8_t>>().swap(drop->channels);
  if (int32_t status = coder->Status()) return status;
  coder->SetIncludeExif(settings.includeExif);
  coder->BuildHuffmanTables();
  int32_t result = coder->WriteScan();
  if (preview && result == 0) {
    if (options.decodeInto == nullptr) result = coder->Decode(image);
    if (result == 0) *previewOut = std::move(image);
  }
  coder->FreeBuffers();
  if (sizeOut) *sizeOut = coder->EstimatedSize();
  *coderOut = std::move(coder);
  return result;
}

}  // namespace

int32_t BuildJpegPreview(const JpegImage& source, std::optional<JpegImage>* previewOut, const JpegSettings& settings,
                         std::unique_ptr<JpegPreviewCoder>* coderOut, uint32_t* sizeOut, uint32_t flags,
                         const JpegProgress* progress) {
  return BuildPreview(source, nullptr, previewOut, settings, coderOut, sizeOut, flags, progress);
}

int32_t BuildJpegPreview(JpegImage&& source, std::optional<JpegImage>* previewOut, const JpegSettings& settings,
                         std::unique_ptr<JpegPreviewCoder>* coderOut, uint32_t* sizeOut, uint32_t flags,
                         const JpegProgress* progress) {
  return BuildPreview(source, &source, previewOut, settings, coderOut, sizeOut, flags, progress);
}

}  // namespace lm::rasterport::jpeg
