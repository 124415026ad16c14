#include "coders/gif_file.h"

#include <algorithm>
#include <cstring>

#include "sdk/byte_order.h"

namespace lm::rasterport {

// --- Byte sources and sinks ------------------------------------------------

int32_t GifOutput::WriteShort(uint16_t value) {
  uint8_t b[2];
  StoreLE16(b, value);
  return WriteBytes(b, 2);
}

int32_t GifMemoryOutput::WriteBytes(const void* data, size_t size) {
  // The coder writes raw bytes.
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + size);
  return kGifOk;
}

int32_t GifInput::Read(void* out, size_t size) {
  if (size > bytes_.size() - position_) return kGifEndOfFile;
  std::memcpy(out, bytes_.data() + position_, size);
  position_ += size;
  return kGifOk;
}

int32_t GifInput::ReadShort(uint16_t* out) {
  uint8_t b[2];
  if (int32_t e = Read(b, 2)) return e;
  *out = LoadLE16(b);
  return kGifOk;
}

int32_t GifInput::Skip(size_t size) {
  if (size > bytes_.size() - position_) return kGifEndOfFile;
  position_ += size;
  return kGifOk;
}

// --- Helpers ---------------------------------------------------------------

uint8_t GifMinimumCodeSize(uint32_t colours) {
  for (uint8_t bits = 2; bits < 8; ++bits) {
    if (colours <= (1u << bits)) return bits;
  }
  return 8;
}

uint8_t GifTableSizeCode(uint32_t colours) {
  uint8_t n = 0;
  while (n < 7 && (2u << n) < colours) ++n;
  return n;
}

std::vector<uint8_t> GifPlanarTable(std::span<const uint8_t> rgb) {
  std::vector<uint8_t> planes(768, 0);
  const size_t n = std::min<size_t>(rgb.size() / 3, 256);
  for (size_t i = 0; i < n; ++i) {
    planes[i] = rgb[3 * i];
    planes[256 + i] = rgb[3 * i + 1];
    planes[512 + i] = rgb[3 * i + 2];
  }
  return planes;
}

namespace {

int32_t WriteTable(GifOutput* out, uint8_t flags, const std::vector<uint8_t>& planes) {
  const uint32_t entries = 2u << (flags & 7);
  uint8_t rgb[768];
  for (uint32_t i = 0; i < entries; ++i) {
    rgb[3 * i] = planes.empty() ? 0 : planes[i];
    rgb[3 * i + 1] = planes.empty() ? 0 : planes[256 + i];
    rgb[3 * i + 2] = planes.empty() ? 0 : planes[512 + i];
  }
  return out->WriteBytes(rgb, 3 * entries);
}

std::vector<uint8_t> CopyPlanes(uint8_t flags, const uint8_t* palette) {
  if (!(flags & kGifTablePresent) || !palette) return {};
  return std::vector<uint8_t>(palette, palette + 768);
}

}  // namespace

// --- Writing ---------------------------------------------------------------

int32_t GifControlRecord::Write(GifOutput* out) const {
  const uint8_t head[] = {0x21, 0xF9, 0x04, packed};
  if (int32_t e = out->WriteBytes(head, sizeof head)) return e;
  if (int32_t e = out->WriteShort(delay)) return e;
  const uint8_t tail[] = {transparentIndex, 0x00};
  return out->WriteBytes(tail, sizeof tail);
}

int32_t GifLoopRecord::Write(GifOutput* out) const {
  static const uint8_t head[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01};
  if (int32_t e = out->WriteBytes(head, sizeof head)) return e;
  if (int32_t e = out->WriteShort(count)) return e;
  return out->WriteByte(0x00);
}

GifFrameRecord::GifFrameRecord(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t flags,
                               uint32_t dataLength, uint8_t codeSize, const uint8_t* data, const uint8_t* palette)
    : left_(left),
      top_(top),
      width_(width),
      height_(height),
      flags_(flags),
      codeSize_(codeSize),
      palette_(CopyPlanes(flags, palette)) {
  if (data) data_.assign(data, data + dataLength);
}

void GifFrameRecord::Append(std::unique_ptr<GifFrameRecord> frame) {
  GifFrameRecord* last = this;
  while (last->next_) last = last->next_.get();
  last->next_ = std::move(frame);
}

int32_t GifFrameRecord::WriteOne(GifOutput* out) const {
  if (control_) {
    if (int32_t e = control_->Write(out)) return e;
  }
  if (int32_t e = out->WriteByte(0x2C)) return e;
  for (uint16_t v : {left_, top_, width_, height_}) {
    if (int32_t e = out->WriteShort(v)) return e;
  }
  if (int32_t e = out->WriteByte(flags_)) return e;
  if (flags_ & kGifTablePresent) {
    if (int32_t e = WriteTable(out, flags_, palette_)) return e;
  }
  if (data_.empty()) return kGifOk;
  if (int32_t e = out->WriteByte(codeSize_)) return e;
  for (size_t at = 0; at < data_.size();) {
    const uint8_t n = uint8_t(std::min<size_t>(data_.size() - at, 255));
    if (int32_t e = out->WriteByte(n)) return e;
    if (int32_t e = out->WriteBytes(data_.data() + at, n)) return e;
    at += n;
  }
  return out->WriteByte(0x00);
}

int32_t GifFrameRecord::Write(GifOutput* out) const {
  for (const GifFrameRecord* f = this; f; f = f->next_.get()) {
    if (int32_t e = f->WriteOne(out)) return e;
  }
  return kGifOk;
}

GifScreenRecord::GifScreenRecord(uint16_t width, uint16_t height, uint8_t flags, uint8_t background, uint8_t aspect,
                                 const uint8_t* palette)
    : width_(width),
      height_(height),
      flags_(flags),
      background_(background),
      aspect_(aspect),
      palette_(CopyPlanes(flags, palette)) {}

void GifScreenRecord::AddFrame(std::unique_ptr<GifFrameRecord> frame, uint32_t where) {
  if (!frame) return;
  if (!frames_) {
    frames_ = std::move(frame);
  } else if (where == 1) {
    GifFrameRecord* front = frame.get();
    front->Append(std::move(frames_));
    frames_ = std::move(frame);
  } else {
    frames_->Append(std::move(frame));
  }
}

bool GifScreenRecord::NeedsVersion89a() const {
  // Extensions and animation are GIF89a features: a reader of GIF87a need
  // not know them.
  if (loop_) return true;
  if (!frames_) return false;
  if (frames_->flags_ & kGifInterlace) return true;
  if (frames_->next_) return true;
  for (const GifFrameRecord* f = frames_.get(); f; f = f->next_.get()) {
    if (f->control_) return true;
  }
  return false;
}

int32_t GifScreenRecord::Write(GifOutput* out) const {
  const uint8_t header[] = {'G', 'I', 'F', '8', NeedsVersion89a() ? uint8_t('9') : uint8_t('7'), 'a'};
  if (int32_t e = out->WriteBytes(header, sizeof header)) return e;
  if (int32_t e = out->WriteShort(width_)) return e;
  if (int32_t e = out->WriteShort(height_)) return e;
  const uint8_t screen[] = {flags_, background_, aspect_};
  if (int32_t e = out->WriteBytes(screen, sizeof screen)) return e;
  if (flags_ & kGifTablePresent) {
    if (int32_t e = WriteTable(out, flags_, palette_)) return e;
  }
  if (loop_) {
    if (int32_t e = loop_->Write(out)) return e;
  }
  if (frames_) {
    if (int32_t e = frames_->Write(out)) return e;
  }
  return out->WriteByte(0x3B);
}

// --- Reading ---------------------------------------------------------------

int32_t ReadGifSignature(GifInput* in) {
  uint8_t sig[3];
  if (int32_t e = in->Read(sig, 3)) return e;
  return (sig[0] == 'G' && sig[1] == 'I' && sig[2] == 'F') ? kGifOk : kGifBadStructure;
}

int32_t ReadGifVersion(GifInput* in, GifReadState* state) { return in->Read(state->version, 3); }

namespace {

int32_t ReadTable(GifInput* in, uint8_t flags, std::vector<uint8_t>* table) {
  table->clear();
  if (!(flags & kGifTablePresent)) return kGifOk;
  table->resize(3u * (2u << (flags & 7)));
  return in->Read(table->data(), table->size());
}

int32_t SkipGifSubBlocks(GifInput* in) {
  for (;;) {
    uint8_t n;
    if (int32_t e = in->ReadByte(&n)) return e;
    if (n == 0) return kGifOk;
    if (int32_t e = in->Skip(n)) return e;
  }
}

int32_t ReadGifExtension(GifInput* in, GifReadState* state) {
  uint8_t label;
  if (int32_t e = in->ReadByte(&label)) return e;
  switch (label) {
    case 0x01: {  // plain text: dropped
      if (int32_t e = in->Skip(1 + 8 + 4)) return e;
      return SkipGifSubBlocks(in);
    }
    case 0xF9: {
      state->controlPresent = 1;
      uint8_t size;
      if (int32_t e = in->ReadByte(&size)) return e;
      if (int32_t e = in->ReadByte(&state->controlPacked)) return e;
      if (int32_t e = in->ReadShort(&state->delay)) return e;
      if (int32_t e = in->ReadByte(&state->transparentIndex)) return e;
      return SkipGifSubBlocks(in);
    }
    case 0xFE: return SkipGifSubBlocks(in);
    case 0xFF: {  // application (a loop count is not kept)
      if (int32_t e = in->Skip(1 + 8 + 3)) return e;
      return SkipGifSubBlocks(in);
    }
    default: return kGifBadStructure;
  }
}

int32_t ReadImageDescriptor(GifInput* in, GifReadState* state) {
  for (uint16_t* v : {&state->imageLeft, &state->imageTop, &state->imageWidth, &state->imageHeight}) {
    if (int32_t e = in->ReadShort(v)) return e;
  }
  if (int32_t e = in->ReadByte(&state->imageFlags)) return e;
  return ReadTable(in, state->imageFlags, &state->localTable);
}

int32_t AddGifFrameInfo(GifReadState* state) {
  GifFrameInfo info;
  info.top = state->imageTop;
  info.left = state->imageLeft;
  info.width = state->imageWidth;
  info.height = state->imageHeight;
  if (state->imageFlags & 0x80) info.imageFlags |= kGifFrameLocalTable;
  if (state->imageFlags & 0x40) info.imageFlags |= kGifFrameInterlaced;
  if (state->imageFlags & 0x20) info.imageFlags |= kGifFrameSorted;
  if (state->controlPresent) {
    const uint8_t packed = state->controlPacked;
    info.delay = state->delay;
    if (packed & 0x02) info.controlFlags |= kGifControlUserInput;
    switch ((packed >> 2) & 7) {
      case 1: info.controlFlags |= kGifDisposeKeep; break;
      case 2: info.controlFlags |= kGifDisposeBackground; break;
      case 3: info.controlFlags |= kGifDisposePrevious; break;
      default: break;
    }
    if (packed & 0x01) {
      // The index must name an entry of the table that applies; one past it
      // cannot be a pixel's colour, and its colour would be read past the table.
      const std::vector<uint8_t>* table = !state->localTable.empty()    ? &state->localTable
                                          : !state->globalTable.empty() ? &state->globalTable
                                                                        : nullptr;
      const uint32_t entries = table ? uint32_t(table->size() / 3) : 256;
      if (state->transparentIndex < entries) {
        info.controlFlags |= kGifControlTransparent;
        info.transparentIndex = state->transparentIndex;
        if (table) {
          const uint8_t* c = table->data() + 3 * state->transparentIndex;
          info.transparentRed = uint16_t(c[0] * 257);
          info.transparentGreen = uint16_t(c[1] * 257);
          info.transparentBlue = uint16_t(c[2] * 257);
        }
      }
    }
  }
  info.frameDataKind = state->frameDataKind;
  return GifInsertFrame(state->image, 0, &info);
}

int32_t SkipImageData(GifInput* in, GifReadState* state) {
  int32_t e = SkipGifSubBlocks(in);
  if (!e) {
    ++state->imagesSeen;
    if (state->frameEnds != nullptr) state->frameEnds->push_back(in->position());
    const bool inRange =
        state->firstFrame == 0 || (state->firstFrame <= state->imagesSeen && state->imagesSeen <= state->lastFrame);
    if (!state->countOnly && inRange) e = AddGifFrameInfo(state);
  }
  state->controlPresent = 0;
  return e;
}

}  // namespace

int32_t ReadGifScreenDescriptor(GifInput* in, GifReadState* state) {
  if (int32_t e = in->ReadShort(&state->screenWidth)) return e;
  if (int32_t e = in->ReadShort(&state->screenHeight)) return e;
  if (int32_t e = in->ReadByte(&state->screenFlags)) return e;
  if (int32_t e = in->ReadByte(&state->background)) return e;
  if (int32_t e = in->ReadByte(&state->aspect)) return e;
  return ReadTable(in, state->screenFlags, &state->globalTable);
}

int32_t ReadGifBlocks(GifInput* in, GifReadState* state) {
  for (;;) {
    uint8_t byte;
    if (int32_t e = in->ReadByte(&byte)) return e;
    int32_t e;
    if (byte == 0x3B) return kGifOk;
    if (byte == 0x21) {
      e = ReadGifExtension(in, state);
    } else if (byte == 0x2C) {
      e = ReadImageDescriptor(in, state);
    } else if (byte >= 2 && byte <= 32) {
      e = SkipImageData(in, state);
    } else {
      e = kGifBadStructure;
    }
    if (e) return e;
    // Nothing after the range is needed.
    if (state->lastFrame != 0 && state->imagesSeen >= state->lastFrame && state->frameEnds == nullptr) return kGifOk;
  }
}

int32_t BuildTransparencyMask(const GifFrameInfo& frame, const uint8_t* indices, size_t rowBytes,
                              std::vector<uint8_t>* mask) {
  if (!indices || !mask || rowBytes < frame.width) return kGifBadArgument;
  mask->assign(size_t(frame.width) * frame.height, 255);
  for (uint32_t y = 0; y < frame.height; ++y) {
    const uint8_t* row = indices + y * rowBytes;
    uint8_t* out = mask->data() + size_t(y) * frame.width;
    for (uint32_t x = 0; x < frame.width; ++x) out[x] = row[x] == frame.transparentIndex ? 0 : 255;
  }
  return kGifOk;
}

}  // namespace lm::rasterport
