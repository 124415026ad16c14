// The web export's own JPEG coder: codes an image completely in memory,
// estimates the file size, decodes the quantised coefficients back into a
// preview image and writes baseline (SOF0) or progressive (SOF2) files with
// per-image Huffman tables and a JFIF or an Exif header.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "coders/exif_segment.h"
#include "coders/jpeg_block.h"
#include "coders/jpeg_coefficients.h"
#include "coders/jpeg_huffman.h"
#include "coders/jpeg_image.h"
#include "coders/jpeg_samples.h"
#include "coders/jpeg_scan.h"
#include "coders/jpeg_symbol_words.h"

namespace lm::rasterport::jpeg {

struct JpegSettings {
  float quality = 0.8f;  // 0..1
  bool progressive = false;
  bool optimized = false;  // also drops quantised values of +1 and -1
  bool downsampling = true;
  int32_t smoothing = 0;
  bool includeExif = false;
};

// Where the file goes; a nonzero result is the error that ends the writing.
class JpegSink {
 public:
  virtual ~JpegSink() = default;
  virtual int16_t Put(const uint8_t* bytes, size_t count) = 0;
};

class JpegVectorSink final : public JpegSink {
 public:
  int16_t Put(const uint8_t* bytes, size_t count) override {
    bytes_.insert(bytes_.end(), bytes, bytes + count);
    return 0;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Called after each block coded or decoded, every hundredth of the total;
// answering true cancels the run with -128.
using JpegProgress = std::function<bool(uint64_t step, uint64_t total)>;

struct JpegCoderOptions {
  uint8_t scanMode = 1;  // 1 sequential, 2 progressive
  uint32_t level = 19;   // 0 = every step 1, 100 = the base tables
  bool downsampling = true;
  bool optimized = false;
  float smoothing = 0.0f;
  uint32_t passes = 1;  // 2 when a preview is decoded too; sizes the progress total
  // False when nothing decodes the coefficients again: a sequential file
  // then keeps its symbols instead, and Decode answers -108.
  bool keepCoefficients = true;
  // A sequential file's preview decoded block by block as it is coded (the
  // preview mode and the source's size); the coefficients are then not kept.
  JpegImage* decodeInto = nullptr;
  const JpegProgress* progress = nullptr;
};

struct JpegComponent {
  uint8_t id = 0;
  uint8_t blocksPerMcu = 1;  // in each direction: 2 for luminance with downsampling
  uint8_t tableId = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  ComponentCursor* cursor = nullptr;
  ComponentCursor* decodeCursor = nullptr;  // where a block decoded as coded goes
  CoefficientStore coefficients;
  uint32_t mcuCount = 0;
  uint32_t mcusPerRow = 0;
  uint32_t blockCount = 0;
  uint32_t blocksPerRow = 0;
  int32_t dcPredictor = 0;
  std::array<uint32_t, 64> nonzeroCounts{};
  uint8_t samplingByte() const { return uint8_t(blocksPerMcu << 4 | blocksPerMcu); }
};

struct JpegSourceWindow;

class JpegPreviewCoder {
 public:
  // Codes the whole image (modes grey, indexed, RGB and four-channel); the
  // result is read with Status.
  JpegPreviewCoder(const JpegImage& image, const JpegCoderOptions& options);
  virtual ~JpegPreviewCoder() = default;
  JpegPreviewCoder(const JpegPreviewCoder&) = delete;
  JpegPreviewCoder& operator=(const JpegPreviewCoder&) = delete;

  int32_t Status() const { return status_; }
  void SetIncludeExif(bool include) { includeExif_ = include; }
  void BuildHuffmanTables();
  // Codes every scan, with the Huffman tables, into the stream.
  int32_t WriteScan();
  // Decodes the stored coefficients into `preview`, an image of the preview
  // mode (RGB for an indexed source) and the source's size.
  int32_t Decode(JpegImage& preview);
  // Drops the coefficients; the stream, tables and frame stay.
  void FreeBuffers();
  // The file's size; the header segment counts once a Write has made it.
  uint32_t EstimatedSize() const;
  // The complete file: JFIF, or Exif when included and camera data is given.
  int16_t Write(JpegSink& sink, const ExifTags* exif);

  uint8_t scanMode() const { return scanMode_; }
  const std::vector<JpegComponent>& components() const { return components_; }
  const std::vector<JpegScan>& scans() const { return scans_; }
  const JpegQuantTable* quantTable(size_t slot) const { return quantTables_[slot].get(); }
  const JpegHuffmanTable& dcTable() const { return dcTable_; }
  const JpegHuffmanTable& acTable() const { return acTable_; }
  const JpegBitWriter& stream() const { return stream_; }
  uint32_t app0Size() const { return app0Size_; }
  uint32_t app1Size() const { return app1Size_; }
  // Exif tags the last Write left out so that the segment fits.
  const std::vector<uint16_t>& droppedExifTags() const { return droppedExifTags_; }

 private:
  int32_t Code(JpegSampleBuffer& buffer, bool decode, JpegSourceWindow* window = nullptr,
               JpegSampleBuffer* decodeBuffer = nullptr);
  // The sample buffer a preview of the source's mode is decoded through.
  std::unique_ptr<JpegSampleBuffer> PreviewBuffer(JpegImage& preview) const;
  // Codes every component's unit of the MCU: all their blocks are
  // transformed and quantised first, then logged (or stored, counted and
  // decoded) in the same order, so that the transforms run side by side
  // instead of each one waiting behind the branches of the block logged
  // before it.
  int32_t EncodeMcus(uint32_t first, uint32_t end);
  void TransformUnit(const JpegComponent& component, uint32_t mcu, int16_t* natural, uint64_t* masks) const;
  int32_t FinishUnit(JpegComponent& component, uint32_t mcu, const int16_t* natural, const uint64_t* masks);
  int32_t DecodeMcu(JpegComponent& component, uint32_t mcu);
  int32_t Step();
  template <class Emit>
  int32_t WalkScan(const JpegScan& scan, Emit& emit);
  std::vector<uint8_t> FrameHeader() const;

  int32_t status_ = 0;
  uint8_t scanMode_ = 1;
  JpegImageMode mode_;
  uint16_t height_ = 0;
  uint16_t width_ = 0;
  uint16_t xDensity_ = 72;
  uint16_t yDensity_ = 72;
  bool includeExif_ = false;
  bool downsampling_ = false;
  bool optimized_ = false;
  std::array<std::unique_ptr<JpegQuantTable>, 4> quantTables_;
  JpegHuffmanTable dcTable_{kDcSymbols, 0x00};
  JpegHuffmanTable acTable_{kAcSymbols, 0x11};
  JpegBitWriter stream_;
  std::vector<JpegComponent> components_;
  std::vector<JpegScan> scans_;
  // A sequential file's symbols, counted as its blocks are coded: its one
  // scan walks the blocks in the order they are coded.
  bool countedWhileCoding_ = false;
  std::vector<uint32_t> dcCounts_;
  std::vector<uint32_t> acCounts_;
  // Without the coefficients: a block's coefficients while it is coded, and
  // the scan's symbols.
  bool keepCoefficients_ = true;
  std::array<int16_t, 4 * kBlockCoefficients> scratch_{};
  JpegSymbolLog symbols_;
  std::vector<std::array<int16_t, kBlockCoefficients>> naturalBlocks_;
  std::vector<uint64_t> blockMasks_;
  std::array<uint32_t, kWordCountSets * kWordCountSlots> wordCounts_{};  // the logged symbols' counts
  uint32_t app0Size_ = 0;
  uint32_t app1Size_ = 0;
  uint32_t headerSize_ = 0;
  std::vector<uint16_t> droppedExifTags_;
  const JpegProgress* progress_ = nullptr;
  uint64_t progressStep_ = 0;
  uint64_t progressTotal_ = 0;
};

inline constexpr uint32_t kJpegBuildPreview = 1;  // also decode a preview image

// One preview run: codes `source` with the settings, leaves the coder (for the
// file) in *coderOut, the decoded preview in *previewOut when flags ask for it,
// and the estimated file size without header segment in *sizeOut.
// Returns 0, -1 for a multichannel image, the coder's status, or -128 on
// cancel. Unsupported modes give 0 and nothing else.
int32_t BuildJpegPreview(const JpegImage& source, std::optional<JpegImage>* previewOut, const JpegSettings& settings,
                         std::unique_ptr<JpegPreviewCoder>* coderOut, uint32_t* sizeOut, uint32_t flags,
                         const JpegProgress* progress = nullptr);
// The same, taking the source: its pixels are dropped once coded, so that
// the image is not held twice beside the coefficients while the preview is
// decoded.
int32_t BuildJpegPreview(JpegImage&& source, std::optional<JpegImage>* previewOut, const JpegSettings& settings,
                         std::unique_ptr<JpegPreviewCoder>* coderOut, uint32_t* sizeOut, uint32_t flags,
                         const JpegProgress* progress = nullptr);

}  // namespace lm::rasterport::jpeg
