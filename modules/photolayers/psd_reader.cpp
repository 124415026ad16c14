#include "psd_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "psd_state.h"
#include "psd_zip.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr uint32_t kResourceSignature = 0x3842494D;  // '8BIM'
constexpr uint16_t kResolutionInfo = 1005, kResolutionWords = 1001, kAlphaNames = 1006;
constexpr uint16_t kLayerStateMarker = 1024, kWorkPath = 1025, kVersionInfo = 1057, kClippingPathName = 2999;
constexpr uint16_t kFirstSavedPath = 2000, kLastSavedPath = 2998;
constexpr Fixed kLeastResolution = 0x10000, kMostResolution = 0x9600000;
constexpr int32_t kHostStringReading = 14386;

bool ResolutionInRange(Fixed r) { return r >= kLeastResolution && r <= kMostResolution; }

int16_t Skip(InputPipe* pipe, uint32_t count) {
  uint8_t scratch[512];
  while (count > 0) {
    const uint32_t n = std::min<uint32_t>(count, sizeof scratch);
    if (int16_t e = Host().ReadPipeBytes(pipe, scratch, n)) return e;
    count -= n;
  }
  return 0;
}

// A section length that runs past the file is not a readable document.
int16_t CheckLength(InputPipe* pipe, uint32_t length) {
  return length > Host().GetInputPipeRemaining(pipe) ? kPsdNotReadable : 0;
}

int16_t ReadBlock(InputPipe* pipe, uint32_t size, std::vector<uint8_t>& block) {
  if (int16_t e = CheckLength(pipe, size)) return e;
  try {
    block.resize(size);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  return size == 0 ? 0 : Host().ReadPipeBytes(pipe, block.data(), size);
}

// Image size in points at the file's resolution, as the path records want it.
int16_t PointsOf(int16_t pixels, Fixed resolution) {
  if (resolution <= 0) return 0;
  const double points = double(pixels) / (double(resolution) / 65536.0) * 72.0;
  return int16_t(std::clamp(points, -32768.0, 32767.0));
}

int16_t ReadResolutionInfo(InputPipe* pipe, PsdReadState& state, uint32_t size) {
  const uint32_t padded = size + (size & 1);
  // Too short to hold the fields: passed over by its stated size.
  if (size < 16) return Skip(pipe, padded);
  uint8_t fields[16];
  if (int16_t e = Host().ReadPipeBytes(pipe, fields, sizeof fields)) return e;
  // Each resolution, its unit (1..2) and its width or height unit (1..5).
  // Units out of range (writers that store 0) leave the block unread: the
  // file is read at 72 dpi, not refused.
  const auto unitsIn = [&](int at) {
    const uint16_t unit = LoadBE16(fields + at), shown = LoadBE16(fields + at + 2);
    return unit >= 1 && unit <= 2 && shown >= 1 && shown <= 5;
  };
  if (!unitsIn(4) || !unitsIn(12)) return Skip(pipe, padded - 16);
  const uint32_t h = LoadBE32(fields), v = LoadBE32(fields + 8);
  // Writers that know no resolution store 0 (or 1/65536): such a value
  // leaves 72 dpi instead of refusing the file.
  state.hRes = ResolutionInRange(Fixed(h)) ? Fixed(h) : 0x480000;
  state.vRes = ResolutionInRange(Fixed(v)) ? Fixed(v) : 0x480000;
  return Skip(pipe, padded - 16);
}

// The fewest bytes the merged image can take: its rows raw, or the PackBits
// count table and two bytes for every run of at most 128 bytes of each row.
uint64_t LeastImageDataBytes(uint16_t compression, int32_t rows, int32_t channels, int32_t rowBytes) {
  const uint64_t rowCount = uint64_t(rows) * uint64_t(channels);
  if (compression == 0) return rowCount * uint64_t(rowBytes);
  return rowCount * (2 + 2 * ((uint64_t(rowBytes) + 127) / 128));
}

// A zlib stream of every channel's rows, one channel after the other.
int16_t ReadZipMergedImage(InputPipe* pipe, PsdReadState& state, bool predicted, int32_t rowBytes, uint8_t* buffer,
                           uint32_t bufferSize) {
  state.rowRect = {};
  if (int16_t e = PsdWriteRowsToImageDoc(state)) return e;
  const int32_t rows = state.rows;
  const auto sink = [&](uint8_t* decoded, int32_t row, int32_t count) -> int16_t {
    while (count > 0) {
      const int32_t channel = row / rows, within = row % rows, take = std::min(count, rows - within);
      if (int16_t e = PsdWriteDecodedRows(state, decoded, within, take, rowBytes, int16_t(channel))) return e;
      decoded += size_t(take) * size_t(rowBytes);
      row += take;
      count -= take;
    }
    return 0;
  };
  const char* damage = nullptr;
  const int16_t status = PsdInflateRows(pipe, Host().GetInputPipeRemaining(pipe), predicted, state.depth,
                                        rows * state.channels, rowBytes, buffer, bufferSize, sink, &damage);
  state.rowData = nullptr;
  if (damage != nullptr) {
    state.refusal = "its compressed merged image is damaged";
    return kPsdNotReadable;
  }
  return status;
}

}  // namespace

int16_t PsdSkipBytes(InputPipe* pipe, uint32_t count) { return Skip(pipe, count); }
int16_t PsdCheckLength(InputPipe* pipe, uint32_t length) { return CheckLength(pipe, length); }

void InitPsdReadState(PsdReadState& state) {
  PsdPathList* paths = state.paths;
  auto* const layerSection = state.layerSection;
  void* const layerContext = state.layerContext;
  state = PsdReadState{};
  state.paths = paths;
  state.layerSection = layerSection;
  state.layerContext = layerContext;
  for (int16_t i = 0; i < kMaxPsdChannels; ++i) state.channelMap[i] = i < kMostKeptPsdChannels ? i : -1;
}

int16_t PsdReadHeader(InputPipe* pipe, PsdReadState& state) {
  HostProcs& host = Host();
  uint32_t signature = 0;
  int16_t channels = 0;
  int32_t rows = 0, cols = 0;
  uint16_t version = 0, depth = 0, mode = 0;
  int16_t status = host.ReadPipeLong(pipe, &signature);
  if (status == 0 && signature != kPsdFileType) status = kPsdNotReadable;
  if (status == 0) status = host.ReadPipeShort(pipe, &version);
  if (status == 0 && version != 1) {
    state.refusal = version == 2 ? "a large-document (PSB) file, which this reader does not take"
                                 : "a header or resolution field is out of range";
    return -1;
  }
  if (status == 0) status = Skip(pipe, 6);
  if (status == 0) status = host.ReadPipeShortInRange(pipe, &channels, 1, kMaxPsdChannels);
  if (status == 0) status = host.ReadPipeLongInRange(pipe, &rows, 1, kMaxPsdSide);
  if (status == 0) status = host.ReadPipeLongInRange(pipe, &cols, 1, kMaxPsdSide);
  if (status == 0) status = host.ReadPipeShort(pipe, &depth);
  if (status == 0 && depth != 1 && depth != 8 && depth != 16 && depth != 32) {
    state.refusal = "a sample depth of neither 1, 8, 16 nor 32 bits";
    status = kPsdNotReadable;
  }
  if (status == 0) status = host.ReadPipeShort(pipe, &mode);
  if (status == 0 && (mode > kModeLab || mode == kModeHSL || mode == kModeHSB)) {
    state.refusal = "an unknown colour mode";
    status = kPsdNotReadable;
  }
  if (status != 0) return status;
  state.channels = channels;
  state.rows = int16_t(rows);
  state.cols = int16_t(cols);
  state.depth = int16_t(depth);
  state.mode = int16_t(mode);
  return 0;
}

int16_t PsdReadColorModeData(InputPipe* pipe, PsdReadState& state) {
  uint32_t length = 0;
  if (int16_t e = Host().ReadPipeLong(pipe, &length)) return e;
  std::vector<uint8_t> block;
  if (int16_t e = ReadBlock(pipe, length, block)) return e;
  if (state.mode == kModeIndexed && !block.empty())
    std::memcpy(state.palette, block.data(), std::min<size_t>(block.size(), kColorTableSize));
  return 0;
}

int16_t PsdApplyResource(PsdReadState& state, uint16_t id, const uint8_t* name, const uint8_t* data, uint32_t size) {
  if (id == kResolutionWords || id == kResolutionInfo) {
    if (size < 12) return 0;
    const Fixed h = Fixed(LoadBE32(data)), v = Fixed(LoadBE32(data + 8));
    const bool hIn = ResolutionInRange(h), vIn = ResolutionInRange(v);
    if (!hIn && !vIn) {
      state.hRes = state.vRes = 0x480000;
    } else {
      state.hRes = h;
      state.vRes = v;
    }
  } else if (id == kLayerStateMarker) {
    state.mergedHasTransparency = 1;
  } else if (id == kVersionInfo) {
    // A version word, then the byte that says the merged image is real.
    state.mergedIsComposite = size >= 5 && data[4] != 0 ? 1 : 0;
  } else if (id == kClippingPathName) {
    if (state.paths != nullptr && size > 0) {
      const size_t length = std::min<size_t>(data[0], size - 1);
      state.paths->clipName[0] = uint8_t(length);
      std::memcpy(state.paths->clipName + 1, data + 1, length);
      state.paths->clipName[length + 1] = 0;
    }
  } else if ((id >= kFirstSavedPath && id <= kLastSavedPath) || id == kWorkPath) {
    if (state.paths == nullptr) return 0;
    static constexpr uint8_t kWorkPathName[] = {1, 1};
    try {
      PsdReadPathResource(data, id == kWorkPath ? kWorkPathName : name, int32_t(std::min<uint32_t>(size, INT32_MAX)),
                          *state.paths, PointsOf(state.rows, state.vRes), PointsOf(state.cols, state.hRes));
    } catch (...) {
      return -1;
    }
  }
  // Alpha channel names (1006) and every other block are passed over.
  return 0;
}

int16_t PsdReadImageResources(InputPipe* pipe, PsdReadState& state) {
  HostProcs& host = Host();
  uint32_t left = 0;
  int16_t status = host.ReadPipeLong(pipe, &left);
  if (status == 0) status = CheckLength(pipe, left);
  while (status == 0 && left > 0) {
    // Signature, id, an empty name (two bytes) and the size: the least header.
    if (left < 12) break;
    uint32_t signature = 0, size = 0;
    uint16_t id = 0;
    uint8_t name[256] = {};
    status = host.ReadPipeLong(pipe, &signature);
    if (status == 0) status = host.ReadPipeShort(pipe, &id);
    if (status == 0) status = host.ReadPipeBytes(pipe, name, 1);
    const uint32_t nameBytes = name[0] + ((name[0] & 1) == 0 ? 1u : 0u);
    const uint32_t header = 4 + 2 + 1 + nameBytes + 4;
    if (status == 0 && header > left) {
      left -= 7;
      break;
    }
    if (status == 0) status = host.ReadPipeBytes(pipe, name + 1, nameBytes);
    if (status == 0) status = host.ReadPipeLong(pipe, &size);
    if (status != 0) break;
    left -= header;
    const uint64_t padded = uint64_t(size) + (size & 1);
    // A block larger than what is left of the section ends the walk.
    if (padded > left) break;
    left -= uint32_t(padded);
    if (size == 0) continue;
    if (signature == kResourceSignature && id == kResolutionInfo) {
      status = ReadResolutionInfo(pipe, state, size);
      continue;
    }
    std::vector<uint8_t> block;
    status = ReadBlock(pipe, uint32_t(padded), block);
    if (status == 0 && signature == kResourceSignature) status = PsdApplyResource(state, id, name, block.data(), size);
  }
  // What a walk that ended early left of the section is passed over.
  if (status == 0) status = Skip(pipe, left);
  return status;
}

int16_t PsdSkipLayerSection(InputPipe* pipe, PsdReadState&) {
  uint32_t length = 0;
  if (int16_t e = Host().ReadPipeLong(pipe, &length)) return e;
  if (int16_t e = CheckLength(pipe, length)) return e;
  return Skip(pipe, length);
}

bool DecodePackBitsRow(const uint8_t* source, int32_t sourceLength, uint8_t* destination, int32_t decodedLength) {
  int32_t in = 0, out = 0;
  while (out < decodedLength && in < sourceLength) {
    const int8_t n = int8_t(source[in++]);
    if (n == -128) continue;
    if (n >= 0) {
      const int32_t count = n + 1;
      if (in + count > sourceLength || out + count > decodedLength) return false;
      std::memcpy(destination + out, source + in, size_t(count));
      in += count;
      out += count;
    } else {
      const int32_t count = 1 - n;
      if (in >= sourceLength || out + count > decodedLength) return false;
      std::memset(destination + out, source[in++], size_t(count));
      out += count;
    }
  }
  return out == decodedLength;
}

void NarrowSixteenBitRow(uint8_t* row, int32_t count) {
  for (int32_t i = 0; i + 1 < count; i += 2) row[i / 2] = uint8_t((uint32_t(LoadBE16(row + i)) * 255 + 32767) / 65535);
}

void NarrowFloatRow(uint8_t* row, int32_t count) {
  for (int32_t i = 0; i + 3 < count; i += 4) {
    float value = 0;
    const uint32_t bits = LoadBE32(row + i);
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    // Not a number reads as 0; the clamp keeps what lies past white white.
    const float clamped = value > 0 ? std::min(value, 1.0f) : 0.0f;
    row[i / 4] = uint8_t(std::lround(clamped * 255.0f));
  }
}

int16_t JudgePsdKind(PsdReadState& state) {
  if (state.mode == kModeDuotone) state.mode = kModeGray;
  const bool bitmap = state.mode == kModeBitmap && state.depth == 1;
  // 16-bit colour, grey and Lab samples come in at 8 bits, as the raster
  // import brings in deep PNG and TIFF files.
  const bool colourMode =
      state.mode >= kModeGray && state.mode <= kModeLab && state.mode != kModeHSL && state.mode != kModeHSB;
  const bool deep = state.depth == 16 || state.depth == 32;
  const bool eightBit = colourMode && (state.depth == 8 || (deep && state.mode != kModeIndexed));
  const bool sizeOk = state.rows >= 1 && state.rows <= kMaxPsdSide && state.cols >= 1 && state.cols <= kMaxPsdSide;
  const bool resolutionOk =
      state.hRes > 0xFFFF && state.hRes <= kMostResolution && state.vRes > 0xFFFF && state.vRes <= kMostResolution;
  const int64_t bytes = int64_t(state.rows) * state.cols * std::clamp<int16_t>(state.channels, 1, kMostKeptPsdChannels);
  if (!bitmap && !eightBit) state.refusal = "a sample depth this reader does not take for its colour mode";
  if (!sizeOk || bytes > kMostPsdImageBytes) state.refusal = "an image larger than the host holds";
  if (!resolutionOk) state.refusal = "a resolution out of range";
  return (!bitmap && !eightBit) || !sizeOk || !resolutionOk || bytes > kMostPsdImageBytes ? kPsdCannotHold : 0;
}

int16_t NewImageDocForPsd(PsdReadState& state) {
  if (int16_t e = JudgePsdKind(state)) return e;
  ImageDocService& images = *Services().imageDoc;
  ImageDoc* image = nullptr;
  if (int32_t e = images.NewImageDoc(state.mode, state.rows, state.cols, &image)) return int16_t(e);
  int16_t count = 0;
  int32_t status = images.GetChannelCount(image, &count);
  const int16_t kept = std::min<int16_t>(state.channels, kMostKeptPsdChannels);
  for (int16_t c = count; status == 0 && c < kept; ++c) {
    Channel* channel = nullptr;
    status = images.AddChannel(image, &channel);
  }
  if (status != 0) {
    images.DisposeImageDoc(image);
    return int16_t(status);
  }
  state.image = image;
  return 0;
}

int16_t PsdWriteRowsToImageDoc(PsdReadState& state) {
  if (state.image == nullptr) {
    if (int16_t e = NewImageDocForPsd(state)) return e;
  }
  const Rect32& window = state.rowRect;
  if (window.bottom <= window.top || window.right <= window.left || state.rowData == nullptr) return 0;
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  int16_t mode = 0;
  if (int32_t e = images.GetImageMode(state.image, &mode)) return int16_t(e);
  const Rect32 clipped{std::max(window.top, 0), std::max(window.left, 0), std::min(window.bottom, state.image->height),
                       std::min(window.right, state.image->width)};
  for (int16_t c = state.firstChannel; c <= state.lastChannel; ++c) {
    if (state.channelMap[c] < 0) continue;
    Channel* channel = nullptr;
    if (int32_t e = images.GetImageChannel(state.image, state.channelMap[c], &channel)) return int16_t(e);
    const uint8_t* data = state.rowData + size_t(c - state.firstChannel) * size_t(state.planeStep);
    int32_t status = 0;
    if (mode == kModeBitmap) {
      status = channels.WriteBitmapRect(channel, &window, data, state.rowBytes, 0);
    } else if (clipped.bottom > clipped.top && clipped.right > clipped.left) {
      data += size_t(clipped.top - window.top) * size_t(state.rowBytes) +
              size_t(clipped.left - window.left) * size_t(state.columnStep);
      status = channels.WriteChannelRect(channel, &clipped, data, state.rowBytes, state.columnStep);
    }
    if (status != 0) return int16_t(status);
  }
  return 0;
}

int16_t PsdWriteDecodedRows(PsdReadState& state, uint8_t* rows, int32_t row, int32_t count, int32_t rowBytes,
                            int16_t channel) {
  if (state.depth == 16 || state.depth == 32) {
    const auto narrow = state.depth == 16 ? NarrowSixteenBitRow : NarrowFloatRow;
    for (int32_t r = 0; r < count; ++r) narrow(rows + size_t(r) * size_t(rowBytes), rowBytes);
  }
  state.rowData = rows;
  state.rowBytes = rowBytes;
  state.columnStep = 1;
  state.planeStep = 1;
  state.rowRect = {state.rowOriginTop + row, state.rowOriginLeft, state.rowOriginTop + row + count,
                   state.rowOriginLeft + state.cols};
  state.firstChannel = state.lastChannel = channel;
  return PsdWriteRowsToImageDoc(state);
}

int16_t PsdReadPlaneRows(InputPipe* pipe, PsdReadState& state, const PsdPlane& plane, int16_t channel,
                         ProgressSuite* progress, double done, double total) {
  HostProcs& host = Host();
  uint8_t* const buffer = plane.buffer;
  const uint32_t bufferSize = plane.bufferSize;
  const int32_t rows = plane.rows, rowBytes = plane.rowBytes;
  int32_t row = 0;
  while (row < rows) {
    if (State().cancelTestEnabled != 0 && progress != nullptr && progress->IsCancelled() != 0) return kStatusCancelled;
    int32_t batch = 1;
    uint8_t* batchRows = buffer;
    if (plane.compression == 0) {
      if (uint64_t(rowBytes) > bufferSize) return kPsdNotReadable;
      if (int16_t e = host.ReadPipeBytes(pipe, buffer, uint32_t(rowBytes))) return e;
    } else {
      // As many rows as their compressed bytes and decoded rows fit in the buffer.
      const uint16_t* rowCounts = plane.rowCounts;
      uint64_t compressed = rowCounts[row];
      if (compressed + uint64_t(rowBytes) >= bufferSize) return kPsdNotReadable;
      while (row + batch < rows &&
             compressed + rowCounts[row + batch] + uint64_t(rowBytes) * uint64_t(batch + 1) < bufferSize) {
        compressed += rowCounts[row + batch];
        ++batch;
      }
      if (int16_t e = CheckLength(pipe, uint32_t(compressed))) return e;
      if (int16_t e = host.ReadPipeBytes(pipe, buffer, uint32_t(compressed))) return e;
      uint8_t* decoded = buffer + compressed;
      const uint8_t* source = buffer;
      for (int32_t r = 0; r < batch; ++r) {
        if (!DecodePackBitsRow(source, rowCounts[row + r], decoded + size_t(r) * size_t(rowBytes), rowBytes))
          return kPsdNotReadable;
        source += rowCounts[row + r];
      }
      batchRows = decoded;
    }
    if (int16_t e = PsdWriteDecodedRows(state, batchRows, row, batch, rowBytes, channel)) return e;
    row += batch;
    if (progress != nullptr) progress->Update(done + row, total);
  }
  state.rowData = nullptr;
  return 0;
}

int16_t PsdReadMergedImage(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize,
                           ProgressSuite* progress) {
  HostProcs& host = Host();
  uint16_t compression = 0;
  if (int16_t e = host.ReadPipeShort(pipe, &compression)) return e;
  if (compression > 3) {
    state.refusal = "its merged image has a compression none of the format's";
    return kPsdNotReadable;
  }
  const int32_t rows = state.rows, channels = state.channels;
  const int32_t rowBytes = int32_t((int64_t(state.cols) * state.depth + 7) / 8);
  // The document's kind and size are judged, then the file must hold the
  // least data its header promises, before the document is made.
  if (int16_t e = JudgePsdKind(state)) return e;
  if (compression >= 2) return ReadZipMergedImage(pipe, state, compression == 3, rowBytes, buffer, bufferSize);
  if (int16_t e = CheckLength(
          pipe, uint32_t(std::min<uint64_t>(LeastImageDataBytes(compression, rows, channels, rowBytes), UINT32_MAX)))) {
    state.refusal = "its merged image is cut short: the file ends before the rows its header promises";
    return e;
  }
  state.rowRect = {};
  if (int16_t e = PsdWriteRowsToImageDoc(state)) return e;
  std::vector<uint16_t> counts;
  if (compression != 0) {
    std::vector<uint8_t> table;
    if (int16_t e = ReadBlock(pipe, uint32_t(rows) * uint32_t(channels) * 2, table)) return e;
    counts.resize(size_t(rows) * size_t(channels));
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = LoadBE16(table.data() + 2 * i);
  }
  const double total = double(channels) * rows;
  for (int32_t c = 0; c < channels; ++c) {
    const uint16_t* rowCounts = compression != 0 ? counts.data() + size_t(c) * size_t(rows) : nullptr;
    if (int16_t e = PsdReadPlaneRows(pipe, state, {buffer, bufferSize, compression, rowCounts, rows, rowBytes},
                                     int16_t(c), progress, double(rows) * c, total))
      return e;
  }
  state.rowData = nullptr;
  return 0;
}

int16_t PsdOpenAndRead(PsdReadState& state, ProgressSuite* progress, FileSpec file) {
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(kReadBufferSize);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  HostProcs& host = Host();
  FileSystemService& files = *Services().fileSystem;
  files.SetFileCreatorAndType(file, kPsdCreator, kPsdFileType);
  InputPipe* pipe = nullptr;
  int16_t status = host.OpenFileInputPipe(file, &pipe);
  if (status != 0) return status;
  files.GetFileSpecPath(file, state.filePath, sizeof state.filePath);
  host.SetInputPipeByteOrder(pipe, 2);
  status = PsdReadHeader(pipe, state);
  if (status == 0) status = PsdReadColorModeData(pipe, state);
  if (status == 0) status = PsdReadImageResources(pipe, state);
  if (status == 0)
    status = state.layerSection != nullptr
                 ? state.layerSection(pipe, state, buffer.data(), kReadBufferSize, progress, state.layerContext)
                 : PsdSkipLayerSection(pipe, state);
  if (status == 0 && state.layersLoaded == 0)
    status = PsdReadMergedImage(pipe, state, buffer.data(), kReadBufferSize, progress);
  // A file whose merged image holds no row still gives its document.
  if (status == 0 && state.layersLoaded == 0 && state.image == nullptr) {
    state.rowRect = {};
    status = PsdWriteRowsToImageDoc(state);
  }
  host.CloseInputPipe(pipe);
  state.rowData = nullptr;
  return status;
}

int16_t AcquirePhotoshopImage(ImageDoc** out, FileSpec file) {
  *out = nullptr;
  const std::string text = TextWithName(kHostStringReading, ToolString().FromResource(kStringCommand).Text());
  ProgressScope progress(text.c_str());
  if (progress.status() != 0) return progress.status();
  PsdReadState state;
  InitPsdReadState(state);
  int16_t status = PsdOpenAndRead(state, progress.suite(), file);
  ImageDocService& images = *Services().imageDoc;
  if (status == 0 && state.mode == kModeIndexed) status = int16_t(images.SetColorTable(state.image, state.palette));
  if (status == 0) {
    // Deep samples were brought to 8 bits as they were read.
    state.image->depth = std::min<int16_t>(state.depth, 8);
    images.SetHorizontalResolution(state.image, state.hRes);
    images.SetVerticalResolution(state.image, state.vRes);
    images.SetThirdResolution(state.image, state.hRes);
    char name[256] = {};
    if (file != 0) Services().fileSystem->GetFileSpecDisplayName(file, name, sizeof name);
    images.SetImageDocName(state.image, file != 0 ? name : state.filePath);
  }
  if (status != 0) {
    if (state.image != nullptr) images.DisposeImageDoc(state.image);
    return status;
  }
  *out = state.image;
  return 0;
}

}  // namespace lm::photolayers
