#include "psd_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "mattekit/matte.h"
#include "psd_state.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr uint32_t kSignature = kPsdFileType;
constexpr uint32_t kWriterResourceSignature = 0x3842494D;  // '8BIM'
constexpr uint32_t kBlendNormal = 0x6E6F726D;              // 'norm'
constexpr uint32_t kWriteHint = 81920;
constexpr int32_t kStringExportFilter = 5370, kStringExportTitle = 26385, kStringExportFailed = 26387;
constexpr int32_t kStringExtensions = 26388, kHostStringUntitled = 14385, kHostStringOk = 10004;
constexpr int32_t kHostStringWriting = 14394;
constexpr char kClipName[] = "\rClipping Path";  // counted: 13 and the name
constexpr uint16_t kBlockResolution = 1005, kBlockAlphaNames = 1006, kBlockDisplayInfo = 1007;
constexpr uint16_t kBlockFirstPath = 2000, kBlockClipName = 2999;

// Writes big-endian values to a pipe; the first failure sticks and the
// later writes do nothing.
class PsdOutput {
 public:
  explicit PsdOutput(OutputPipe* pipe) : pipe_(pipe) {}
  void Long(uint32_t v) {
    if (status_ == 0) status_ = Host().WritePipeLong(pipe_, &v);
  }
  void Short(uint16_t v) {
    if (status_ == 0) status_ = Host().WritePipeShort(pipe_, &v);
  }
  void Bytes(const void* data, uint32_t size) {
    if (status_ == 0 && size > 0) status_ = Host().WritePipeBytes(pipe_, data, size);
  }
  void Byte(uint8_t v) { Bytes(&v, 1); }
  int16_t status() const { return status_; }
  void Fail(int16_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  OutputPipe* pipe_;
  int16_t status_ = 0;
};

struct ChannelToWrite {
  const ImageDoc* image;
  int16_t index;
  bool unmatte;
};

// The rows of the channels to write, one row at a time, un-matted against
// the transparency when the image has one.
class RowWriter {
 public:
  RowWriter(const PsdWriteState& state, ProgressSuite* progress) : state_(state), progress_(progress) {}

  int16_t Prepare() {
    try {
      row_.resize(size_t(state_.rowBytes));
      if (state_.hasTransparency != 0 && state_.transparencyChannel != nullptr) {
        alpha_.resize(size_t(state_.rows) * size_t(state_.cols));
        const Rect32 all{0, 0, state_.rows, state_.cols};
        if (int32_t e =
                Services().channel->ReadChannelRect(state_.transparencyChannel, &all, alpha_.data(), state_.cols, 1))
          return int16_t(e);
      }
    } catch (const std::bad_alloc&) {
      return -108;
    }
    return 0;
  }

  // `channel`, `count`: the place in the progress display.
  void WriteChannel(PsdOutput& out, const ChannelToWrite& what, int32_t channel, int32_t count) {
    ChannelService& channels = *Services().channel;
    Channel* source = what.image->channels[what.index].channel;
    for (int32_t r = 0; r < state_.rows && out.status() == 0; ++r) {
      if (progress_ != nullptr) progress_->Update(double(state_.rows) * channel + r, double(count) * state_.rows);
      if (State().cancelTestEnabled != 0 && progress_ != nullptr && progress_->IsCancelled() != 0) {
        out.Fail(kStatusCancelled);
        return;
      }
      const Rect32 rect{r, 0, r + 1, state_.cols};
      const int32_t status = state_.depth == 1
                                 ? channels.GetChannelArea(source, &rect, row_.data(), state_.rowBytes, 0)
                                 : channels.ReadChannelRect(source, &rect, row_.data(), state_.rowBytes, 1);
      if (status != 0) {
        out.Fail(int16_t(status));
        return;
      }
      if (what.unmatte && !alpha_.empty()) Unmatte(r);
      out.Bytes(row_.data(), uint32_t(state_.rowBytes));
    }
  }

 private:
  // The true colours of a row kept over white; a clear pixel is written white.
  void Unmatte(int32_t r) {
    const uint8_t* a = alpha_.data() + size_t(r) * size_t(state_.cols);
    // A colour lighter than its coverage allows is taken as the lightest it can be.
    for (int32_t x = 0; x < state_.cols; ++x) row_[size_t(x)] = std::max<uint8_t>(row_[size_t(x)], uint8_t(255 - a[x]));
    mattekit::UnmatteInterleaved(1, state_.cols, 1, row_.data(), state_.rowBytes, a, state_.cols, row_.data(),
                                 state_.rowBytes);
    for (int32_t x = 0; x < state_.cols; ++x)
      if (a[x] == 0) row_[size_t(x)] = 255;
  }

  const PsdWriteState& state_;
  ProgressSuite* progress_;
  std::vector<uint8_t> row_;
  std::vector<uint8_t> alpha_;
};

void WriteBlockHead(PsdOutput& out, uint16_t id, uint32_t size) {
  out.Long(kWriterResourceSignature);
  out.Short(id);
  out.Short(0);  // an empty name and its pad byte
  out.Long(size);
}

void WriteHeader(PsdOutput& out, const PsdWriteState& state) {
  out.Long(kSignature);
  out.Short(1);
  out.Bytes("\0\0\0\0\0\0", 6);
  out.Short(uint16_t(state.channels - (state.hasTransparency != 0 ? 1 : 0) - (state.hasMask != 0 ? 1 : 0)));
  out.Long(uint32_t(state.rows));
  out.Long(uint32_t(state.cols));
  out.Short(state.mode == kModeBitmap ? 1 : uint16_t(state.depth));
  out.Short(state.mode == kModeDuotone ? uint16_t(kModeGray) : uint16_t(state.mode));
  out.Long(state.mode == kModeIndexed ? kColorTableSize : 0);
  if (state.mode == kModeIndexed) out.Bytes(state.palette, kColorTableSize);
}

void WriteResources(PsdOutput& out, const PsdWriteState& state) {
  ImageDocService& images = *Services().imageDoc;
  std::vector<uint8_t> pathBytes;
  if (state.clipObject != kNoObject) pathBytes = PsdPathResourceBytes(state.clipPath.subpaths);
  const uint32_t pathSection = pathBytes.empty() ? 0 : uint32_t(pathBytes.size()) + 50;
  std::vector<uint8_t> names;
  std::vector<ChannelColor> colours;
  if (state.hasAlphas != 0) {
    for (int16_t c = state.firstAlpha; c <= state.lastAlpha; ++c) {
      char name[kChannelNameLength] = {};
      images.GetChannelName(state.image, c, name);
      const size_t length = std::min<size_t>(std::strlen(name), 255);
      names.push_back(uint8_t(length));
      names.insert(names.end(), name, name + length);
      ChannelColor colour{};
      images.GetChannelColor(state.image, c, &colour);
      // The kind byte is left 0: no reader relies on it.
      colour.kind = 0;
      colour.zero = 0;
      colours.push_back(colour);
    }
  }
  const bool namesPadded = (names.size() & 1) != 0;
  const uint32_t namesSize = uint32_t(names.size() + (namesPadded ? 1 : 0));
  const uint32_t length =
      state.hasAlphas != 0 ? pathSection + namesSize + 14 * uint32_t(colours.size()) + 52 : pathSection + 28;
  out.Long(length);
  WriteBlockHead(out, kBlockResolution, 16);
  const bool none = state.hRes == 0 && state.vRes == 0;
  out.Long(uint32_t(none ? 0x480000 : state.hRes));
  out.Short(1);
  out.Short(1);
  out.Long(uint32_t(none ? 0x480000 : state.vRes));
  out.Short(1);
  out.Short(1);
  if (state.hasAlphas != 0) {
    WriteBlockHead(out, kBlockAlphaNames, namesSize);
    out.Bytes(names.data(), uint32_t(names.size()));
    if (namesPadded) out.Byte(0);
    WriteBlockHead(out, kBlockDisplayInfo, 14 * uint32_t(colours.size()));
    for (const ChannelColor& colour : colours) {
      out.Short(uint16_t(colour.colorSpace));
      for (uint16_t component : colour.components) out.Short(component);
      out.Short(uint16_t(colour.opacity));
      out.Byte(colour.kind);
      out.Byte(0);
    }
  }
  if (!pathBytes.empty()) {
    out.Long(kWriterResourceSignature);
    out.Short(kBlockFirstPath);
    out.Bytes(kClipName, 14);
    out.Long(uint32_t(pathBytes.size()));
    out.Bytes(pathBytes.data(), uint32_t(pathBytes.size()));
    WriteBlockHead(out, kBlockClipName, 14);
    out.Bytes(kClipName, 14);
  }
}

// The colour channels, then the transparency and the mask, as the layer holds them.
std::vector<ChannelToWrite> LayerChannels(const PsdWriteState& state, const ImageDoc& transparencyHolder,
                                          int16_t transparencyIndex) {
  std::vector<ChannelToWrite> list;
  for (int16_t c = 0; c < state.colourChannels; ++c) list.push_back({state.image, c, state.hasTransparency != 0});
  if (state.hasTransparency != 0) list.push_back({&transparencyHolder, transparencyIndex, false});
  if (state.hasMask != 0) list.push_back({state.mask, 0, false});
  return list;
}

void WriteLayerSection(PsdOutput& out, const PsdWriteState& state, RowWriter& rows, int16_t transparencyIndex) {
  if (state.writeLayerSection == 0) {
    out.Long(0);
    return;
  }
  const std::vector<ChannelToWrite> list = LayerChannels(state, *state.image, transparencyIndex);
  const uint32_t n = uint32_t(list.size());
  const uint32_t c = uint32_t(state.rows) * uint32_t(state.rowBytes) + 2;
  const uint32_t extra = state.hasMask != 0 ? 8 * n + 44 : 8 * n + 24;
  const uint32_t info = 36 + 6 * n + extra + n * c;
  out.Long(info + 8);
  out.Long(info);
  out.Short(1);
  out.Long(0);
  out.Long(0);
  out.Long(uint32_t(state.rows));
  out.Long(uint32_t(state.cols));
  out.Short(uint16_t(n));
  for (int16_t i = 0; i < state.colourChannels; ++i) {
    out.Short(uint16_t(i));
    out.Long(c);
  }
  if (state.hasTransparency != 0) {
    out.Short(uint16_t(int16_t(-1)));
    out.Long(c);
  }
  if (state.hasMask != 0) {
    out.Short(uint16_t(int16_t(-2)));
    out.Long(c);
  }
  out.Long(kWriterResourceSignature);
  out.Long(kBlendNormal);
  out.Byte(255);
  out.Byte(0);
  out.Byte(0);
  out.Byte(0);
  out.Long(extra);
  if (state.hasMask != 0) {
    out.Long(20);
    out.Long(0);
    out.Long(0);
    out.Long(uint32_t(state.rows));
    out.Long(uint32_t(state.cols));
    out.Byte(255);
    out.Byte(0);
    out.Short(0);
  } else {
    out.Long(0);
  }
  out.Long(8 * n + 8);
  for (uint32_t i = 0; i < n + 1; ++i) {
    out.Long(0x0000FFFF);
    out.Long(0x0000FFFF);
  }
  out.Bytes("\aLayer 1", 8);
  for (uint32_t i = 0; i < n; ++i) {
    out.Short(0);
    rows.WriteChannel(out, list[i], int32_t(i), int32_t(n));
  }
  out.Long(0);
}

void WriteMergedImage(PsdOutput& out, const PsdWriteState& state, RowWriter& rows, int16_t transparencyIndex) {
  out.Short(0);
  std::vector<ChannelToWrite> list;
  for (int16_t c = 0; c < state.image->channelCount; ++c) {
    if (state.hasTransparency != 0 && c == transparencyIndex) continue;
    list.push_back({state.image, c, state.hasTransparency != 0 && c < state.colourChannels});
  }
  for (size_t i = 0; i < list.size(); ++i) rows.WriteChannel(out, list[i], int32_t(i), int32_t(list.size()));
}

int16_t IndexOfChannel(const ImageDoc& image, const Channel* channel) {
  for (int16_t c = 0; c < image.channelCount; ++c)
    if (image.channels[c].channel == channel) return c;
  return -1;
}

// The save dialog: 0 and the chosen file (which the caller disposes of), or 1.
int16_t AskPhotoshopFileToExport(const PsdWriteState& state, FileSpec* file, uint32_t* openFlag) {
  const std::string proposed = ProposedExportName(state.name, ToolString().FromResource(kStringExtensions).Text());
  const char* filters = ToolString().FromResource(kStringExportFilter).Text();
  FileDialogRequest request{};
  request.defaultExtension = "psd";
  request.filterText = filters + std::strlen(filters) + 1;
  request.fileTypes[0] = kPsdFileType;
  request.creator = kPsdCreator;
  request.defaultName = proposed.c_str();
  const std::string title = ToolString().FromResource(kStringExportTitle).Text();
  request.prompt = title.c_str();
  if (Services().fileSystem->SaveFileDialog(&request, file) != 0 || *file == 0) return 1;
  *openFlag = request.outputWord;
  return 0;
}

}  // namespace

Channel* TransparencyChannelOf(const ImageDoc& image) {
  if ((image.imageFlags & kImageHasTransparency) == 0) return nullptr;
  int16_t index = -1;
  switch (image.mode) {
    case kModeBitmap:
    case kModeGray:
    case kModeIndexed: index = 1; break;
    case kModeRGB:
    case kModeHSL:
    case kModeHSB: index = 3; break;
    case kModeCMYK: index = 4; break;
    default: return nullptr;
  }
  return index < image.channelCount ? image.channels[index].channel : nullptr;
}

std::string ProposedExportName(const std::string& name, const std::string& extensions) {
  std::string base = name;
  const size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  // A three-letter extension gives way to the document's.
  if (base.size() >= 4 && base[base.size() - 4] == '.') base.resize(base.size() - 4);
  return base + extensions.substr(0, extensions.find(';'));
}

void InitPsdWriteState(PsdWriteState& state, const ImageDoc& image, const ImageDoc* mask, Channel* transparency) {
  ImageDocService& images = *Services().imageDoc;
  state = PsdWriteState{};
  state.image = &image;
  state.mask = mask;
  images.GetImageMode(&image, &state.mode);
  images.GetImageWidth(&image, &state.cols);
  images.GetImageHeight(&image, &state.rows);
  images.GetBitDepth(&image, &state.depth);
  if (state.mode == kModeBitmap) state.depth = 1;
  images.GetChannelCount(&image, &state.channels);
  if (state.mode == kModeIndexed) images.GetColorTable(&image, state.palette);
  images.GetHorizontalResolution(&image, &state.hRes);
  images.GetVerticalResolution(&image, &state.vRes);
  images.GetImageDocName(&image, state.name, sizeof state.name);
  if (state.name[0] == '\0')
    std::snprintf(state.name, sizeof state.name, "%s", ToolString().FromResource(kHostStringUntitled).Text());
  state.rowBytes = int32_t((int64_t(state.cols) * state.depth + 7) / 8);
  state.colourChannels = Host().GetModeChannelCount(state.mode);
  const int16_t extra = int16_t(state.channels - state.colourChannels);
  state.hasTransparency =
      (image.imageFlags & kImageHasTransparency) != 0 && state.mode != kModeBitmap && transparency != nullptr ? 1 : 0;
  state.hasMask = mask != nullptr ? 1 : 0;
  if (state.hasMask != 0) ++state.channels;
  if ((extra > 0 && state.hasTransparency == 0) || (extra > 1 && state.hasTransparency != 0)) {
    state.firstAlpha = int16_t(state.colourChannels + (state.hasTransparency != 0 ? 1 : 0));
    state.lastAlpha = int16_t(state.colourChannels + extra - 1);
  }
  // "None" is first -1 and last 0, which a plain last >= first would count as one.
  state.hasAlphas = state.firstAlpha >= 0 && state.lastAlpha >= state.firstAlpha ? 1 : 0;
  state.writeLayerSection = (state.hasTransparency != 0 || state.hasMask != 0) && state.mode != kModeMultichannel;
  state.transparencyChannel = transparency;
}

int16_t PsdWriteFile(PsdWriteState& state, ProgressSuite* progress, FileSpec target, uint32_t openFlag) {
  FileSystemService& files = *Services().fileSystem;
  FileSpec file = target;
  FileSpec asked = 0;
  if (file == 0 && State().exportToGivenFile != 0) {
    file = State().exportTargetFile;
    openFlag = State().exportTargetFlag;
  } else if (file == 0) {
    if (AskPhotoshopFileToExport(state, &asked, &openFlag) != 0) return 1;
    file = asked;
  }
  HostProcs& host = Host();
  files.SetFileCreatorAndType(file, kPsdCreator, kPsdFileType);
  OutputPipe* pipe = nullptr;
  int16_t status = host.OpenFileOutputPipe(file, &pipe, openFlag);
  if (status == 0) {
    files.GetFileSpecPath(file, state.name, sizeof state.name);
    host.SetOutputPipeByteOrder(pipe, 2);
    const int16_t transparencyIndex =
        state.transparencyChannel != nullptr ? IndexOfChannel(*state.image, state.transparencyChannel) : int16_t(-1);
    PsdOutput out(pipe);
    RowWriter rows(state, progress);
    out.Fail(rows.Prepare());
    WriteHeader(out, state);
    WriteResources(out, state);
    WriteLayerSection(out, state, rows, transparencyIndex);
    WriteMergedImage(out, state, rows, transparencyIndex);
    status = host.FinishOutputPipe(pipe, out.status());
    host.CloseOutputPipe(pipe);
  }
  if (asked != 0) files.DisposeFileSpec(asked);
  if (status == -1 && State().exportToGivenFile == 0) {
    host.ShowAlert(ToolString().FromResource(kStringExportFailed), ToolString().FromResource(kHostStringOk),
                   ToolString(""), ToolString(""));
    status = 1;
  }
  return status;
}

int16_t ExportImageDocAsPsd(const ImageDoc& image, const ImageDoc* mask, const std::vector<PsdSubpath>* clipSubpaths,
                            Channel* transparency, FileSpec target, uint32_t openFlag, std::string* writtenPath) {
  const std::string text = TextWithName(kHostStringWriting, ToolString().FromResource(kStringCommand).Text());
  ProgressScope progress(text.c_str());
  if (progress.status() != 0) return progress.status();
  PsdWriteState state;
  InitPsdWriteState(state, image, mask, transparency);
  state.hint = kWriteHint;
  if (clipSubpaths != nullptr && !clipSubpaths->empty()) {
    state.clipObject = 0;
    state.clipPath.subpaths = *clipSubpaths;
  }
  const int16_t status = PsdWriteFile(state, progress.suite(), target, openFlag);
  if (status == 0) {
    if (writtenPath != nullptr) *writtenPath = state.name;
    Services().imageDoc->SetImageDocName(const_cast<ImageDoc*>(&image), state.name);
  }
  return status;
}

}  // namespace lm::photolayers
