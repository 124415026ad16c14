#include "psd_layers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "psd_layer_header.h"
#include "psd_state.h"
#include "psd_zip.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

// The fixed part of a layer record before its channel table and after it.
constexpr uint32_t kRecordHead = 18, kRecordTail = 16;

// Layers this import cannot compose (held ZIP-compressed, or changed by an
// adjustment layer): the merged image comes in in their place.
constexpr int16_t kLayersUnreadable = 1;

// A damaged section: the reason goes with the status.
int16_t Damaged(PsdReadState& state, const char* what) {
  // The host answers one message at a time: one sentence at a time is kept.
  static std::string sentence;
  sentence = std::string("The Photoshop file is damaged: ") + what;
  state.refusal = sentence.c_str();
  return kPsdNotReadable;
}

// Reads big-endian fields of a record while counting them against what is
// left of the layer info, so no field is read past it.
class InfoReader {
 public:
  InfoReader(InputPipe* pipe, uint64_t left) : pipe_(pipe), left_(left) {}
  int16_t Bytes(void* out, uint32_t count) {
    if (count > left_) return kPsdNotReadable;
    left_ -= count;
    return count == 0 ? 0 : Host().ReadPipeBytes(pipe_, out, count);
  }
  int16_t U32(uint32_t& out) {
    uint8_t b[4];
    const int16_t e = Bytes(b, 4);
    out = e == 0 ? LoadBE32(b) : 0;
    return e;
  }
  int16_t I32(int32_t& out) {
    uint32_t v = 0;
    const int16_t e = U32(v);
    out = int32_t(v);
    return e;
  }
  int16_t I16(int16_t& out) {
    uint8_t b[2];
    const int16_t e = Bytes(b, 2);
    out = e == 0 ? int16_t(LoadBE16(b)) : 0;
    return e;
  }
  uint64_t left() const { return left_; }

 private:
  InputPipe* pipe_;
  uint64_t left_;
};

// A layer without pixels of its own: an empty rectangle, or colour and
// transparency channels that hold only their compression word.
bool HoldsNoPixels(const LayerHeader& h) {
  return h.bottom <= h.top || h.right <= h.left ||
         std::all_of(h.channels, h.channels + h.channelCount,
                     [](const ChannelInfo& c) { return c.id < kTransparencyId || c.length <= 2; });
}

int16_t ReadLayerHeader(InfoReader& in, PsdReadState& state, LayerHeader& header) {
  int16_t status = in.I32(header.top);
  if (status == 0) status = in.I32(header.left);
  if (status == 0) status = in.I32(header.bottom);
  if (status == 0) status = in.I32(header.right);
  if (status == 0) status = in.I16(header.channelCount);
  if (status != 0) return Damaged(state, "a layer record is cut short");
  if (header.channelCount < 0 || header.channelCount > kMaxPsdChannels)
    return Damaged(state, "a layer has more channels than a document may hold");
  // A rectangle turned inside out holds no pixel: it is read as empty.
  header.bottom = std::max(header.bottom, header.top);
  header.right = std::max(header.right, header.left);
  const int64_t height = int64_t(header.bottom) - header.top, width = int64_t(header.right) - header.left;
  if (height > kMaxPsdSide || width > kMaxPsdSide) return Damaged(state, "a layer rectangle is out of range");
  for (int16_t c = 0; c < header.channelCount && status == 0; ++c) {
    status = in.I16(header.channels[c].id);
    if (status == 0) status = in.U32(header.channels[c].length);
    if (header.channels[c].id == kUserMaskId) header.hasUserMask = 1;
  }
  uint32_t signature = 0, key = 0, extraLength = 0;
  uint8_t bytes[4] = {};
  if (status == 0) status = in.U32(signature);
  if (status == 0) status = in.U32(key);
  if (status == 0) status = in.Bytes(bytes, 4);
  if (status == 0) status = in.U32(extraLength);
  if (status != 0) return Damaged(state, "a layer record is cut short");
  // Without the signature the record's layout is unknown, so where the next
  // one starts is too: the section cannot be read on.
  if (signature != kBlendSignature) return Damaged(state, "a layer record lacks its blend signature");
  header.blendMode = BlendCodeOfKey(key);
  header.isolatingBlend = key != Key("pass") && key != Key("norm") ? 1 : 0;
  header.dissolve = key == Key("diss") ? 1 : 0;
  if (header.blendMode == 0) {
    header.blendMode = kPaintBlendNormal;
    header.unknownBlend = 1;
  }
  header.opacity = bytes[0];
  header.clipping = bytes[1];
  header.flags = bytes[2];
  if (extraLength > in.left()) return Damaged(state, "a layer's extra data runs past the layer section");
  std::vector<uint8_t> extra;
  try {
    extra.resize(extraLength);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  if (int16_t e = in.Bytes(extra.data(), extraLength)) return e;
  if (ParseExtraData(extra, header) != 0) return Damaged(state, "a layer's extra data overruns its record");
  uint8_t values[4];
  const bool solid = header.solidFill != 0 && ColourChannelValues(header.fill.colour, state.mode, values);
  // A gradient drawn here follows the writer's geometry only roughly: where
  // the file vouches for its merged image, that image, which the writer
  // drew, comes in instead.
  const bool gradient =
      header.gradientFill != 0 && state.mergedIsComposite == 0 && GradientColoursFit(header.gradient, state.mode);
  header.paintFill = (solid || gradient) && HoldsNoPixels(header) ? 1 : 0;
  // A stroke in a colour of another mode is not painted (and said so).
  if (!StrokeChannelValues(header.fill, state.mode, values)) header.fill.stroke = 0;
  return 0;
}

// Image channel of a file channel id; -1 for a channel that is not kept.
int16_t ImageChannelOf(int16_t id, int16_t colours, bool transparencyBefore) {
  if (id == kTransparencyId) return colours;
  if (id < 0) return -1;
  const int32_t channel = id + (transparencyBefore && id >= colours ? 1 : 0);
  return channel < kMostKeptPsdChannels ? int16_t(channel) : int16_t(-1);
}

Rect32 RecordRect(const PsdLayerRecord& record) { return {record.top, record.left, record.bottom, record.right}; }

int16_t NewGreyDoc(int32_t rows, int32_t cols, uint8_t fill, ImageDoc** out) {
  ImageDocService& images = *Services().imageDoc;
  if (int32_t e = images.NewImageDoc(kModeGray, rows, cols, out)) return int16_t(e);
  Channel* channel = nullptr;
  int32_t status = images.GetImageChannel(*out, 0, &channel);
  if (status == 0) status = Services().channel->FillChannel(channel, fill);
  if (status != 0) {
    images.DisposeImageDoc(*out);
    *out = nullptr;
  }
  return int16_t(status);
}

// Reads one channel's data: its compression word, then its rows into the
// state's document. The data must lie within `length` bytes; what is left
// of them is passed over.
int16_t ReadChannelData(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize, uint32_t length,
                        int32_t rows, int32_t cols, int16_t target, ProgressSuite* progress, double done,
                        double total) {
  if (length < 2) return length == 0 ? 0 : Damaged(state, "a channel's data is shorter than its header");
  if (PsdCheckLength(pipe, length) != 0) return Damaged(state, "a channel's data runs past the file");
  uint16_t compression = 0;
  if (int16_t e = Host().ReadPipeShort(pipe, &compression)) return e;
  uint64_t left = length - 2;
  if (rows == 0 || cols == 0 || target < 0 || state.image == nullptr) return PsdSkipBytes(pipe, uint32_t(left));
  if (compression > 3) return Damaged(state, "a channel's compression is none the format has");
  const int32_t rowBytes = int32_t((int64_t(cols) * state.depth + 7) / 8);
  state.cols = int16_t(cols);
  state.channelMap[0] = target;
  if (compression >= 2) {
    const char* damage = nullptr;
    const auto sink = [&](uint8_t* decoded, int32_t row, int32_t count) {
      return PsdWriteDecodedRows(state, decoded, row, count, rowBytes, 0);
    };
    const int16_t status = PsdInflateRows(pipe, uint32_t(left), compression == 3, state.depth, rows, rowBytes, buffer,
                                          bufferSize, sink, &damage);
    state.rowData = nullptr;
    if (progress != nullptr) progress->Update(done + rows, total);
    return damage != nullptr ? Damaged(state, damage) : status;
  }
  std::vector<uint16_t> counts;
  uint64_t need = uint64_t(rows) * uint64_t(rowBytes);
  if (compression == 1) {
    if (uint64_t(rows) * 2 > left) return Damaged(state, "a channel's row table runs past its data");
    std::vector<uint8_t> table(size_t(rows) * 2);
    if (int16_t e = Host().ReadPipeBytes(pipe, table.data(), uint32_t(table.size()))) return e;
    left -= table.size();
    counts.resize(size_t(rows));
    need = 0;
    for (int32_t r = 0; r < rows; ++r) need += counts[size_t(r)] = LoadBE16(table.data() + 2 * size_t(r));
  }
  if (need > left) return Damaged(state, "a channel's rows run past its data");
  const PsdPlane plane{buffer, bufferSize, compression, counts.empty() ? nullptr : counts.data(), rows, rowBytes};
  if (int16_t e = PsdReadPlaneRows(pipe, state, plane, 0, progress, done, total)) return e;
  return PsdSkipBytes(pipe, uint32_t(left - need));
}

struct SectionContext {
  PsdLayerSet* out;
  PsdImportOptions* options;
  bool useGivenOptions;
  uint8_t* buffer;
  uint32_t bufferSize;
};

// A fill layer's colour or gradient over `area`, cut by its vector mask. A
// gradient lies over what the layer shows (its vector mask's bounds, else
// its layer mask's rectangle, else its own) when aligned with it, else
// over the canvas.
int16_t PaintLayerFill(const LayerHeader& header, ImageDoc& image, const Rect32& area, int32_t canvasRows,
                       int32_t canvasCols) {
  if (header.solidFill != 0) return PaintFill(header.fill, image, area, canvasRows, canvasCols, nullptr);
  Rect32 box{0, 0, canvasRows, canvasCols};
  const bool masked = header.hasUserMask != 0 && header.maskSize >= 20 && header.maskBottom > header.maskTop &&
                      header.maskRight > header.maskLeft;
  if (!header.gradient.aligned || VectorMaskBounds(header.fill.vectorMask, canvasRows, canvasCols, box)) {
  } else if (masked) {
    box = {header.maskTop, header.maskLeft, header.maskBottom, header.maskRight};
  } else if (header.bottom > header.top && header.right > header.left) {
    box = {header.top, header.left, header.bottom, header.right};
  }
  PsdFillPixels pixels;
  if (int16_t e = GradientPixels(header.gradient, image.mode, area, box, pixels)) return e;
  return PaintFill(header.fill, image, area, canvasRows, canvasCols, &pixels);
}

// One layer's channels into its record: the document holds the layer's part
// inside the image, the mask the same part of the mask.
int16_t ReadLayerChannels(InputPipe* pipe, PsdReadState& state, const SectionContext& context,
                          const LayerHeader& header, PsdLayerRecord& record, int16_t imageRows, int16_t imageCols,
                          ProgressSuite* progress, double& done, double total) {
  // A fill without a rectangle of its own covers the canvas.
  const bool canvasFill = header.paintFill != 0 && (header.bottom <= header.top || header.right <= header.left);
  record.top = canvasFill ? 0 : std::max(header.top, 0);
  record.left = canvasFill ? 0 : std::max(header.left, 0);
  record.bottom = canvasFill ? imageRows : std::min<int32_t>(header.bottom, imageRows);
  record.right = canvasFill ? imageCols : std::min<int32_t>(header.right, imageCols);
  record.hRes = state.hRes;
  record.vRes = state.vRes;
  record.opacity = (header.opacity * header.fillOpacity + 127) / 255;
  record.blendMode = header.blendMode;
  record.unknownBlend = header.unknownBlend;
  record.clipped = header.clipping != 0 ? 1 : 0;
  record.divider = header.section == 3 ? 1 : 0;
  record.transparencyProtected = header.flags & 1;
  record.visible = (header.flags & 2) != 0 ? 0 : 1;
  record.maskDefaultColor = header.maskDefaultColor;
  std::memcpy(record.name, header.name + 1, header.name[0]);
  record.name[header.name[0]] = 0;
  const bool visible = record.bottom > record.top && record.right > record.left;
  const int16_t colours = Host().GetModeChannelCount(state.mode);
  int16_t channelCount = colours;
  bool transparency = false, hasMask = false;
  for (int16_t c = 0; c < header.channelCount; ++c) {
    const int16_t id = header.channels[c].id;
    // A mask switched off (its flags' bit 1) is kept out of the picture.
    hasMask = hasMask || (id == kUserMaskId && header.maskSize >= 20 && (header.maskFlags & 2) == 0);
    const int16_t target = ImageChannelOf(id, colours, transparency);
    if (id == kTransparencyId) transparency = true;
    if (target >= 0) channelCount = std::max<int16_t>(channelCount, int16_t(target + 1));
  }
  // A painted fill's shape goes in a transparency channel of its own.
  if (header.paintFill != 0 && !transparency) channelCount = std::max<int16_t>(channelCount, int16_t(colours + 1));
  ImageDocService& images = *Services().imageDoc;
  if (visible && header.unusable == 0) {
    state.rows = int16_t(record.bottom - record.top);
    state.cols = int16_t(record.right - record.left);
    state.channels = channelCount;
    if (int16_t e = NewImageDocForPsd(state)) return e;
    record.image = state.image;
    state.image = nullptr;
    if (hasMask) {
      if (int16_t e = NewGreyDoc(state.rows, state.cols, header.maskDefaultColor, &record.mask)) return e;
    }
  }
  // A group's mask covers its members: it is kept at its own rectangle
  // until they take it.
  const int64_t maskRows = int64_t(header.maskBottom) - header.maskTop;
  const int64_t maskCols = int64_t(header.maskRight) - header.maskLeft;
  const bool groupMask = (header.section == 1 || header.section == 2) && hasMask && maskRows > 0 && maskCols > 0 &&
                         maskRows <= kMaxPsdSide && maskCols <= kMaxPsdSide;
  if (groupMask) {
    if (int16_t e = NewGreyDoc(int32_t(maskRows), int32_t(maskCols), header.maskDefaultColor, &record.mask)) return e;
  }
  transparency = false;
  for (int16_t c = 0; c < header.channelCount; ++c) {
    const ChannelInfo& info = header.channels[c];
    // With a vector mask, channel -2 is the mask the writer rendered from
    // it and the user's mask together; the user's mask alone (-3) is kept
    // for editing and not drawn again.
    const bool mask = info.id == kUserMaskId;
    const int32_t top = mask ? header.maskTop : header.top, left = mask ? header.maskLeft : header.left;
    const int64_t rows = mask ? int64_t(header.maskBottom) - header.maskTop : int64_t(header.bottom) - header.top;
    const int64_t cols = mask ? int64_t(header.maskRight) - header.maskLeft : int64_t(header.right) - header.left;
    if (mask && hasMask && (rows < 0 || cols < 0 || rows > kMaxPsdSide || cols > kMaxPsdSide))
      return Damaged(state, "a layer mask rectangle is out of range");
    const int16_t target = mask ? (hasMask ? 0 : -1) : ImageChannelOf(info.id, colours, transparency);
    if (info.id == kTransparencyId) transparency = true;
    state.image = mask ? record.mask : record.image;
    state.rowOriginTop = groupMask && mask ? 0 : top - record.top;
    state.rowOriginLeft = groupMask && mask ? 0 : left - record.left;
    const int16_t status = ReadChannelData(pipe, state, context.buffer, context.bufferSize, info.length,
                                           int32_t(std::max<int64_t>(rows, 0)), int32_t(std::max<int64_t>(cols, 0)),
                                           target, progress, done, total);
    state.image = nullptr;
    state.rowOriginTop = state.rowOriginLeft = 0;
    if (status != 0) return status;
    done += double(std::max<int64_t>(rows, 0));
  }
  if (record.image != nullptr && header.paintFill != 0) {
    if (int16_t e = PaintLayerFill(header, *record.image, RecordRect(record), imageRows, imageCols)) return e;
    transparency = true;
  } else if (record.image != nullptr && record.mask == nullptr && header.fillLayer == 0 &&
             !header.fill.vectorMask.empty()) {
    // A pixel layer's vector mask that the writer rendered into no mask
    // channel: its shape becomes the layer's mask.
    if (int16_t e = MaskOfVectorMask(header.fill, RecordRect(record), imageRows, imageCols, &record.mask)) return e;
  }
  if (record.image != nullptr) {
    ImageDoc& image = *record.image;
    image.depth = 8;
    images.SetHorizontalResolution(&image, state.hRes);
    images.SetVerticalResolution(&image, state.vRes);
    images.SetThirdResolution(&image, state.hRes);
    if (transparency) {
      image.imageFlags |= kImageHasTransparency;
      image.lastIsTransparency = -1;
    }
  }
  // The mask's density: the user's, else the vector mask's.
  const uint8_t density = header.userDensity < 255 ? header.userDensity : header.vectorDensity;
  if (record.mask != nullptr && density < 255) {
    if (int16_t e = ThinMask(*record.mask, density)) return e;
  }
  if (record.mask != nullptr) record.mask->depth = 8;
  record.skip = header.unusable != 0 || record.image == nullptr ? 1 : 0;
  record.hasMask = record.mask != nullptr ? 1 : 0;
  if (groupMask) {
    record.maskTop = header.maskTop;
    record.maskLeft = header.maskLeft;
    record.maskBottom = header.maskBottom;
    record.maskRight = header.maskRight;
  } else if (record.hasMask != 0) {
    record.maskTop = record.top;
    record.maskLeft = record.left;
    record.maskBottom = record.bottom;
    record.maskRight = record.right;
  }
  return 0;
}

// Records run from the bottom of the layer tree up: a group's members lie
// between its divider and its own record. A hidden group hides its members
// and a group's opacity lies over theirs.
int16_t ApplyGroups(const std::vector<LayerHeader>& headers, std::vector<PsdLayerRecord>& records) {
  std::vector<size_t> open;
  for (size_t i = 0; i < headers.size(); ++i) {
    const uint32_t section = headers[i].section;
    if (section == 3) {
      open.push_back(i);
    } else if ((section == 1 || section == 2) && !open.empty()) {
      const size_t first = open.back();
      open.pop_back();
      records[i].groupFirst = int32_t(first);
      const bool hidden = (headers[i].flags & 2) != 0;
      // A group's fill opacity fades its members as its opacity does.
      const int32_t opacity = (headers[i].opacity * headers[i].fillOpacity + 127) / 255;
      for (size_t m = first + 1; m < i; ++m) {
        if (hidden) records[m].visible = 0;
        records[m].opacity = (records[m].opacity * opacity + 127) / 255;
        if (records[i].mask != nullptr && records[m].image != nullptr) {
          if (int16_t e = TakeGroupMask(records[m], records[i])) return e;
        }
      }
    }
  }
  return 0;
}

// The layer info: records, then every layer's channel data.
int16_t ReadLayerInfo(InputPipe* pipe, PsdReadState& state, const SectionContext& context, uint64_t infoLength,
                      ProgressSuite* progress) {
  InfoReader in(pipe, infoLength);
  int16_t count = 0;
  if (in.I16(count) != 0) return Damaged(state, "the layer info is cut short");
  // A negative count marks the first alpha channel of the merged image as its transparency.
  const int32_t layers = std::abs(int32_t(count));
  if (uint64_t(layers) * (kRecordHead + kRecordTail) > in.left())
    return Damaged(state, "the layer count is larger than the layer info holds");
  std::vector<LayerHeader> headers;
  std::vector<PsdLayerRecord>& records = context.out->records;
  try {
    headers.resize(size_t(layers));
    records.resize(size_t(layers));
  } catch (const std::bad_alloc&) {
    return -108;
  }
  uint64_t dataBytes = 0;
  double totalRows = 0;
  for (LayerHeader& header : headers) {
    if (int16_t e = ReadLayerHeader(in, state, header)) return e;
    for (int16_t c = 0; c < header.channelCount; ++c) dataBytes += header.channels[c].length;
    totalRows += double(header.channelCount) * (double(header.bottom) - header.top);
  }
  if (dataBytes > in.left()) return Damaged(state, "the layers' channel data runs past the layer info");
  // A shown adjustment layer changes what the layers below it look like,
  // and layer effects, and fill or shape layers the writer left without
  // pixels, draw what no channel holds, none of which placed objects can:
  // when the file vouches for its merged image as its composite, that
  // image comes in in their place.
  // The merged image comes in in their place when the file vouches for it;
  // else the layers come in without them, and the user is told what.
  std::string notComposed = WhatIsNotComposed(headers);
  if (!notComposed.empty() && state.mergedIsComposite != 0) {
    context.out->mergedBecause = std::move(notComposed);
    return kLayersUnreadable;
  }
  context.out->notComposed = std::move(notComposed);
  const int16_t imageRows = state.rows, imageCols = state.cols, imageChannels = state.channels;
  double done = 0;
  for (size_t i = 0; i < headers.size(); ++i) {
    state.layerIndex = int32_t(i);
    const int16_t status = ReadLayerChannels(pipe, state, context, headers[i], records[i], imageRows, imageCols,
                                             progress, done, totalRows);
    if (status != 0) {
      state.rows = imageRows;
      state.cols = imageCols;
      state.channels = imageChannels;
      return status;
    }
  }
  state.rows = imageRows;
  state.cols = imageCols;
  state.channels = imageChannels;
  if (int16_t e = ApplyGroups(headers, records)) return e;
  // An artboard's background lies below its members: in its divider's place.
  for (size_t i = 0; i < headers.size(); ++i) {
    const int32_t first = records[i].groupFirst;
    if (headers[i].isArtboard == 0 || first < 0) continue;
    if (int16_t e = PaintArtboardBackground(headers[i].artboard, state.mode, records[i], records[size_t(first)],
                                            imageRows, imageCols))
      return e;
  }
  // The padding after the channel data (and anything a writer added).
  return PsdSkipBytes(pipe, uint32_t(in.left() - dataBytes));
}

// The layer info of `length` bytes; `unreadable` when the layers cannot be
// composed here (the merged image then comes in), its reason kept.
int16_t ReadLayerInfoOrNot(InputPipe* pipe, PsdReadState& state, const SectionContext& context, uint32_t length,
                           ProgressSuite* progress, bool& unreadable) {
  const int16_t status = ReadLayerInfo(pipe, state, context, length, progress);
  unreadable = status == kLayersUnreadable;
  if (unreadable) {
    context.out->DisposeAll();
    context.out->notComposed.clear();
  }
  return unreadable ? 0 : status;
}

// After the layer info: the global layer mask info (only its opacity is
// kept), then blocks of additional information, padded to four bytes. Files
// of 16 and 32 bits a sample leave the layer info empty and keep their
// layers in such a block ('Lr16', 'Lr32').
int16_t ReadGlobalParts(InputPipe* pipe, PsdReadState& state, const SectionContext& context, uint32_t end,
                        ProgressSuite* progress, bool& unreadable) {
  HostProcs& host = Host();
  if (host.GetInputPipeRemaining(pipe) < end + 4) return 0;
  uint32_t maskLength = 0;
  if (int16_t e = host.ReadPipeLong(pipe, &maskLength)) return e;
  if (uint64_t(maskLength) + end > host.GetInputPipeRemaining(pipe))
    return Damaged(state, "the global layer mask info runs past the layer section");
  uint32_t read = 0;
  if (maskLength >= 12) {
    uint8_t info[12];
    if (int16_t e = host.ReadPipeBytes(pipe, info, sizeof info)) return e;
    context.out->globalMaskOpacity = int16_t(LoadBE16(info + 10));
    read = sizeof info;
  }
  if (int16_t e = PsdSkipBytes(pipe, maskLength - read)) return e;
  while (context.out->records.empty() && host.GetInputPipeRemaining(pipe) >= end + 12) {
    uint32_t signature = 0, key = 0, length = 0;
    if (int16_t e = host.ReadPipeLong(pipe, &signature)) return e;
    if (int16_t e = host.ReadPipeLong(pipe, &key)) return e;
    if (int16_t e = host.ReadPipeLong(pipe, &length)) return e;
    if (signature != kBlendSignature && signature != Key("8B64")) return 0;
    const uint64_t left = host.GetInputPipeRemaining(pipe) - end;
    if (length > left) return Damaged(state, "a block of layer information runs past the layer section");
    if (key == Key("Lr16") || key == Key("Lr32") || key == Key("Layr")) {
      if (length == 0) continue;
      return ReadLayerInfoOrNot(pipe, state, context, length, progress, unreadable);
    }
    if (int16_t e = PsdSkipBytes(pipe, uint32_t(std::min<uint64_t>((uint64_t(length) + 3) / 4 * 4, left)))) return e;
  }
  return 0;
}

int16_t ReadSection(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize, ProgressSuite* progress,
                    void* opaque) {
  SectionContext& context = *static_cast<SectionContext*>(opaque);
  context.buffer = buffer;
  context.bufferSize = bufferSize;
  PsdImportOptions& options = *context.options;
  uint32_t length = 0;
  if (int16_t e = Host().ReadPipeLong(pipe, &length)) return e;
  if (PsdCheckLength(pipe, length) != 0) return Damaged(state, "the layer section runs past the file");
  const bool hasPaths = state.paths != nullptr && !state.paths->paths.empty();
  if (length == 0 && !hasPaths) {
    options.layerChoice = kLayersMerged;
    options.pathChoice = kPathsIgnored;
    return 0;
  }
  const int32_t givenLayers = options.layerChoice, givenPaths = options.pathChoice;
  options.hasLayers = length != 0 ? 1 : 0;
  options.layerChoice = length != 0 ? kLayersAsObjects : kLayersMerged;
  options.hasPaths = hasPaths ? 1 : 0;
  options.hasClippingPath = 0;
  options.pathChoice = kPathsIgnored;
  if (hasPaths) {
    const auto& paths = state.paths->paths;
    const bool clipping = state.paths->clipName[0] != 0 &&
                          std::any_of(paths.begin(), paths.end(), [&](const std::unique_ptr<PsdPathRecord>& path) {
                            return PsdPathIsClipping(*path, *state.paths);
                          });
    options.hasClippingPath = clipping ? 1 : 0;
    options.pathChoice = clipping ? kPathsClippingOnly : kPathsAll;
  }
  if (context.useGivenOptions) {
    options.layerChoice = givenLayers;
    options.pathChoice = givenPaths;
  } else if (int16_t e = RunPsdImportDialog(options)) {
    return e;
  }
  const uint32_t end = Host().GetInputPipeRemaining(pipe) - length;
  if (options.layerChoice != kLayersMerged && state.mode != kModeBitmap && length >= 4) {
    uint32_t infoLength = 0;
    if (int16_t e = Host().ReadPipeLong(pipe, &infoLength)) return e;
    if (uint64_t(infoLength) > length - 4) return Damaged(state, "the layer info runs past the layer section");
    bool unreadable = false;
    if (infoLength > 0) {
      if (int16_t e = ReadLayerInfoOrNot(pipe, state, context, infoLength, progress, unreadable)) return e;
    }
    if (!unreadable) {
      if (int16_t e = ReadGlobalParts(pipe, state, context, end, progress, unreadable)) return e;
    }
    const auto& records = context.out->records;
    state.layersLoaded =
        std::any_of(records.begin(), records.end(), [](const PsdLayerRecord& r) { return r.skip == 0; }) ? 1 : 0;
    if (state.layersLoaded == 0) context.out->DisposeAll();
  }
  const uint32_t remaining = Host().GetInputPipeRemaining(pipe);
  if (remaining < end) return Damaged(state, "the layer records run past the layer section");
  return PsdSkipBytes(pipe, remaining - end);
}

}  // namespace

void PsdLayerSet::DisposeAll() {
  if (!records.empty()) {
    ImageDocService& images = *Services().imageDoc;
    for (PsdLayerRecord& record : records) {
      if (record.image != nullptr) images.DisposeImageDoc(record.image);
      if (record.mask != nullptr) images.DisposeImageDoc(record.mask);
      record.image = record.mask = nullptr;
    }
  }
  records.clear();
}

int16_t PsdReadLayerSection(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize,
                            ProgressSuite* progress, PsdLayerSet& out, PsdImportOptions& options,
                            bool useGivenOptions) {
  SectionContext context{&out, &options, useGivenOptions, buffer, bufferSize};
  return ReadSection(pipe, state, buffer, bufferSize, progress, &context);
}

int16_t ReadPhotoshopLayers(PsdLayerSet& out, FileSpec file, PsdImportOptions& options, PsdPathList& paths,
                            bool useGivenOptions, const char** refusal) {
  out.DisposeAll();
  out.mergedBecause.clear();
  out.notComposed.clear();
  out.globalMaskOpacity = -1;
  char path[256] = {};
  if (file != 0) Services().fileSystem->GetFileSpecPath(file, path, sizeof path);
  const std::string name = path[0] != 0 ? std::string("\"") + path + "\"" : std::string("Photoshop...");
  ProgressScope progress((TextWithName(kStringReading, "") + name).c_str());
  if (progress.status() != 0) return progress.status();
  SectionContext context{&out, &options, useGivenOptions, nullptr, 0};
  PsdReadState state;
  state.paths = &paths;
  state.layerSection = &ReadSection;
  state.layerContext = &context;
  InitPsdReadState(state);
  ProgressSuite* suite = State().cancelTestEnabled != 0 ? progress.suite() : nullptr;
  int16_t status = PsdOpenAndRead(state, suite, file);
  *refusal = state.refusal;
  out.canvasRows = state.rows, out.canvasCols = state.cols;
  out.canvasHRes = state.hRes, out.canvasVRes = state.vRes;
  ImageDocService& images = *Services().imageDoc;
  if (status == 0 && state.layersLoaded == 0) {
    // The merged image as the one layer.
    ImageDoc* image = state.image;
    state.image = nullptr;
    try {
      out.records.resize(1);
    } catch (const std::bad_alloc&) {
      images.DisposeImageDoc(image);
      return -108;
    }
    PsdLayerRecord& record = out.records[0];
    record.image = image;
    record.bottom = image->height;
    record.right = image->width;
    record.hRes = state.hRes;
    record.vRes = state.vRes;
    image->depth = std::min<int16_t>(state.depth, 8);
    images.SetHorizontalResolution(image, state.hRes);
    images.SetVerticalResolution(image, state.vRes);
    images.SetThirdResolution(image, state.hRes);
    const int16_t colours = Host().GetModeChannelCount(image->mode);
    if (state.mergedHasTransparency != 0 && image->mode != kModeBitmap && image->channelCount > colours) {
      image->imageFlags |= kImageHasTransparency;
      image->lastIsTransparency = -1;
    }
  }
  if (state.image != nullptr) images.DisposeImageDoc(state.image);
  state.image = nullptr;
  if (status == 0) status = ConvertClearLabLayersToRgb(out);
  if (status == 0 && state.layersLoaded != 0) status = ClipLayersToTheirBase(out);
  if (status == 0 && state.layersLoaded != 0) status = MatteLayersOverWhite(out);
  char display[256] = {};
  if (file != 0) Services().fileSystem->GetFileSpecDisplayName(file, display, sizeof display);
  for (PsdLayerRecord& record : out.records) {
    if (record.image == nullptr) continue;
    if (status == 0 && state.mode == kModeIndexed) status = int16_t(images.SetColorTable(record.image, state.palette));
    images.SetImageDocName(record.image, display[0] != 0 ? display : state.filePath);
  }
  if (status != 0) out.DisposeAll();
  return status;
}

}  // namespace lm::photolayers
