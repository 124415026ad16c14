#include "compression_suite.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "run_length_coder.h"
#include "sdk/image_records.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

// The JPEG library last: it needs size_t and FILE first, and defines TRUE
// and FALSE as macros (undone at the end of the file).
#include <jpeglib.h>
// After the library header, which it needs.
#include <jerror.h>

namespace lm::squeeze {
namespace {

constexpr int32_t kFailed = -1;

int32_t ComponentsOf(int32_t mode) {
  switch (mode) {
    case kModeGray:
    case kModeDuotone: return 1;
    case kModeRGB:
    case kModeLab: return 3;
    case kModeCMYK: return 4;
    default: return 0;
  }
}

// The area's size and its samples' count, or false for an area that holds
// no pixel or more than a block can.
bool AreaSize(const ImageArea& area, int32_t components, uint32_t& rows, uint32_t& columns, uint32_t& bytes) {
  const int64_t r = int64_t(area.bottom) - area.top, c = int64_t(area.right) - area.left;
  if (r <= 0 || c <= 0 || uint64_t(r) * uint64_t(c) * uint64_t(components) > 0x7FFFFFFF) return false;
  rows = uint32_t(r);
  columns = uint32_t(c);
  bytes = rows * columns * uint32_t(components);
  return true;
}

// The area's samples, pixel by pixel with a pixel's components side by
// side; CMYK complemented.
void GatherArea(const PixelMapRecord& map, const ImageArea& area, int32_t components, uint32_t rows, uint32_t columns,
                uint8_t* buffer) {
  const uint8_t* first =
      map.baseAddr + ptrdiff_t(area.top - map.top) * map.rowBytes + ptrdiff_t(area.left - map.left) * map.pixelStep;
  for (int32_t i = 0; i < components; ++i) {
    const uint8_t* source = first + ptrdiff_t(i) * map.planeStep;
    for (uint32_t y = 0; y < rows; ++y) {
      const uint8_t* from = source + ptrdiff_t(y) * map.rowBytes;
      uint8_t* to = buffer + size_t(y) * columns * components + i;
      for (uint32_t x = 0; x < columns; ++x) to[size_t(x) * components] = from[ptrdiff_t(x) * map.pixelStep];
    }
  }
  if (map.mode == kModeCMYK) {
    const size_t size = size_t(rows) * columns * components;
    for (size_t i = 0; i < size; ++i) buffer[i] = uint8_t(255 - buffer[i]);
  }
}

// The area gathered into a new block; 0 and the block, else the status.
int32_t GatheredArea(const PixelMapRecord* map, const ImageArea* area, int32_t& components, uint32_t& rows,
                     uint32_t& columns, uint32_t& bytes, MemBlock& buffer) {
  buffer = nullptr;
  if (map == nullptr || area == nullptr || map->baseAddr == nullptr) return kFailed;
  components = ComponentsOf(map->mode);
  if (components == 0 || !AreaSize(*area, components, rows, columns, bytes)) return kFailed;
  const int16_t status = Host().NewMemBlock(&buffer, bytes);
  if (status != 0) return status;
  GatherArea(*map, *area, components, rows, columns, static_cast<uint8_t*>(buffer));
  return 0;
}

// --- JPEG through the library, into a growing host block.

constexpr uint32_t kOutputBuffer = 4096;
constexpr uint32_t kBlockGrowth = 16384;

struct BlockDestination {
  jpeg_destination_mgr manager;
  uint8_t buffer[kOutputBuffer];
  MemBlock block = nullptr;
  uint32_t length = 0;
};

struct QuietErrors {
  jpeg_error_mgr manager;
  jmp_buf abandon;
};

BlockDestination& DestinationOf(j_compress_ptr info) { return *reinterpret_cast<BlockDestination*>(info->dest); }

bool Append(BlockDestination& destination, const uint8_t* bytes, uint32_t count) {
  HostProcs& host = Host();
  if (destination.block == nullptr && host.NewMemBlock(&destination.block, kBlockGrowth) != 0) return false;
  while (uint64_t(destination.length) + count + 8 >= host.GetBlockSize(destination.block))
    if (host.ResizeMemBlock(&destination.block, host.GetBlockSize(destination.block) + kBlockGrowth) != 0) return false;
  std::memcpy(static_cast<uint8_t*>(destination.block) + destination.length, bytes, count);
  destination.length += count;
  return true;
}

void StartDestination(j_compress_ptr info) {
  BlockDestination& destination = DestinationOf(info);
  destination.manager.next_output_byte = destination.buffer;
  destination.manager.free_in_buffer = kOutputBuffer;
}

boolean FlushDestination(j_compress_ptr info) {
  BlockDestination& destination = DestinationOf(info);
  if (!Append(destination, destination.buffer, kOutputBuffer)) ERREXIT(info, JERR_FILE_WRITE);
  StartDestination(info);
  return TRUE;
}

void EndDestination(j_compress_ptr info) {
  BlockDestination& destination = DestinationOf(info);
  const auto held = uint32_t(kOutputBuffer - destination.manager.free_in_buffer);
  if (!Append(destination, destination.buffer, held)) ERREXIT(info, JERR_FILE_WRITE);
  Host().ResizeMemBlock(&destination.block, destination.length + 2);
}

void Abandon(j_common_ptr info) { std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->abandon, 1); }
void SayNothing(j_common_ptr) {}

// Kept out of the caller's frame so that nothing there is live across the
// library's jump back.
int32_t CodeJpeg(const uint8_t* samples, uint32_t rows, uint32_t columns, int32_t components, int32_t quality,
                 BlockDestination& destination) {
  jpeg_compress_struct info{};
  QuietErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = &Abandon;
  errors.manager.output_message = &SayNothing;
  if (setjmp(errors.abandon) != 0) {
    jpeg_destroy_compress(&info);
    return kFailed;
  }
  jpeg_create_compress(&info);
  destination.manager.init_destination = &StartDestination;
  destination.manager.empty_output_buffer = &FlushDestination;
  destination.manager.term_destination = &EndDestination;
  info.dest = &destination.manager;
  info.image_width = columns;
  info.image_height = rows;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = size_t(columns) * components;
  for (uint32_t y = 0; y < rows; ++y) {
    JSAMPROW line = const_cast<uint8_t*>(samples + y * stride);
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return 0;
}

CompressionSuite gCompressionSuite{};

void FillCompressionSuite() { gCompressionSuite = {&CompressDct, &CompressImageRunLength, &RunLengthEncode}; }

}  // namespace

int32_t CompressDct(const PixelMapRecord* map, const ImageArea* area, void** out, uint32_t* outLength,
                    int32_t quality) {
  if (out != nullptr) *out = nullptr;
  if (outLength != nullptr) *outLength = 0;
  int32_t components = 0;
  uint32_t rows = 0, columns = 0, bytes = 0;
  MemBlock buffer = nullptr;
  int32_t status = GatheredArea(map, area, components, rows, columns, bytes, buffer);
  if (status != 0) return status;
  BlockDestination destination;
  status = CodeJpeg(static_cast<const uint8_t*>(buffer), rows, columns, components, quality, destination);
  Host().FreeMemBlock(buffer);
  if (status != 0 || out == nullptr || outLength == nullptr) {
    if (destination.block != nullptr) Host().FreeMemBlock(destination.block);
    return status != 0 ? status : kFailed;
  }
  *out = destination.block;
  *outLength = destination.length;
  return 0;
}

int32_t CompressImageRunLength(const PixelMapRecord* map, const ImageArea* area, void** out, uint32_t* outLength) {
  if (out != nullptr) *out = nullptr;
  if (outLength != nullptr) *outLength = 0;
  if (out == nullptr || outLength == nullptr) return kFailed;
  int32_t components = 0;
  uint32_t rows = 0, columns = 0, bytes = 0;
  MemBlock buffer = nullptr;
  int32_t status = GatheredArea(map, area, components, rows, columns, bytes, buffer);
  if (status != 0) return status;
  HostProcs& host = Host();
  MemBlock coded = nullptr;
  status = host.NewMemBlock(&coded, uint32_t(RunLengthBound(bytes)));
  if (status == 0) {
    const uint32_t length = RunLengthCode(static_cast<const uint8_t*>(buffer), bytes, static_cast<uint8_t*>(coded));
    status = host.ResizeMemBlock(&coded, length + 1);
    if (status == 0) {
      *out = coded;
      *outLength = length;
    } else {
      host.FreeMemBlock(coded);
    }
  }
  host.FreeMemBlock(buffer);
  return status;
}

int32_t RunLengthEncode(const uint8_t* bytes, uint32_t length, void** out, uint32_t* outLength) {
  if (out != nullptr) *out = nullptr;
  if (outLength != nullptr) *outLength = 0;
  if (bytes == nullptr || out == nullptr || outLength == nullptr) return kFailed;
  MemBlock coded = nullptr;
  const uint64_t bound = RunLengthBound(length);
  if (bound > 0xFFFFFFFF) return kFailed;
  const int16_t status = Host().NewMemBlock(&coded, uint32_t(bound));
  if (status != 0) return status;
  const uint32_t used = RunLengthCode(bytes, length, static_cast<uint8_t*>(coded));
  Host().ResizeMemBlock(&coded, used + 1);
  *out = coded;
  *outLength = used;
  return 0;
}

int32_t PublishCompressionSuite() {
  FillCompressionSuite();
  return Host().PublishSuite(kCompressionSuiteOwner, kCompressionSuiteName, kCompressionSuiteVersion, 1,
                             &gCompressionSuite, SuiteBytes32(3), nullptr);
}

int32_t ReplaceCompressionSuite() {
  FillCompressionSuite();
  return Host().ReplaceSuiteFunctions(kCompressionSuiteOwner, kCompressionSuiteName, kCompressionSuiteVersion, 1,
                                      &gCompressionSuite, SuiteBytes32(3));
}

int32_t WithdrawCompressionSuite() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr || broker->Placeholder == nullptr) return kFailed;
  CompressionSuite placeholders{};
  FillWithPlaceholder(*broker, &placeholders, 3);
  return Host().ReplaceSuiteFunctions(kCompressionSuiteOwner, kCompressionSuiteName, kCompressionSuiteVersion, 1,
                                      &placeholders, SuiteBytes32(3));
}

}  // namespace lm::squeeze

// The JPEG library's TRUE and FALSE end here: the files compiled with this
// one have the platform's own.
#undef TRUE
#undef FALSE
