#include "envelope_data.h"

#include <cstring>

#include "sdk/byte_order.h"

namespace lm::envelope {
namespace {

constexpr uint32_t kHeaderBytes = sizeof(EnvelopeDataHeader);

void PutBlock(std::vector<uint8_t>& out, size_t at, const std::vector<FixedPoint>& points) {
  StoreLE32(out.data() + at, 0);
  StoreLE32(out.data() + at + 4, uint32_t(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    StoreLE32(out.data() + at + 8 + 8 * i, uint32_t(points[i].v));
    StoreLE32(out.data() + at + 12 + 8 * i, uint32_t(points[i].h));
  }
}

void PutRect(uint8_t* at, const FixedRect& r) {
  for (const Fixed value : {r.top, r.left, r.bottom, r.right}) {
    StoreLE32(at, uint32_t(value));
    at += 4;
  }
}

uint32_t Swapped(uint32_t value) { return __builtin_bswap32(value); }

}  // namespace

std::vector<uint8_t> BuildEnvelopeData(int32_t style, const std::vector<FixedPoint>& base,
                                       const std::vector<FixedPoint>& shape, int32_t rows, int32_t columns,
                                       const FixedRect& frame) {
  std::vector<uint8_t> out(EnvelopeDataSize(base.size(), shape.size()));
  StoreLE32(out.data(), uint32_t(style));
  StoreLE32(out.data() + 4, uint32_t(base.size()));
  StoreLE32(out.data() + 8, uint32_t(shape.size()));
  StoreLE32(out.data() + 12, uint32_t(rows));
  StoreLE32(out.data() + 16, uint32_t(columns));
  PutRect(out.data() + 20, frame);
  PutBlock(out, kHeaderBytes, base);
  PutBlock(out, kHeaderBytes + 8 + 8 * base.size(), shape);
  return out;
}

std::optional<EnvelopeView> ReadEnvelopeData(const void* data, uint64_t size) {
  if (data == nullptr || size < kEnvelopeDataFixedBytes) return std::nullopt;
  // The object's stored data is raw bytes of its file layout.
  const auto* bytes = static_cast<const uint8_t*>(data);
  EnvelopeView view{};
  std::memcpy(&view.header, bytes, kHeaderBytes);
  const EnvelopeDataHeader& h = view.header;
  if (h.baseCount < 0 || h.shapeCount < 0 || EnvelopeDataSize(uint64_t(h.baseCount), uint64_t(h.shapeCount)) != size)
    return std::nullopt;
  const uint8_t* baseBlock = bytes + kHeaderBytes;
  const uint8_t* shapeBlock = baseBlock + 8 + 8 * uint64_t(h.baseCount);
  if (int32_t(LoadLE32(baseBlock + 4)) != h.baseCount || int32_t(LoadLE32(shapeBlock + 4)) != h.shapeCount)
    return std::nullopt;
  if (h.rows < 1 || h.columns < 1 || h.rows > 30 || h.columns > 30) return std::nullopt;
  view.base = reinterpret_cast<const FixedPoint*>(baseBlock + 8);
  view.shape = reinterpret_cast<const FixedPoint*>(shapeBlock + 8);
  return view;
}

bool SwapEnvelopeData(void* data, uint64_t size) {
  if (data == nullptr || size < kEnvelopeDataFixedBytes) return false;
  // The stored data is swapped word by word in place; its size was checked above.
  auto* words = static_cast<uint32_t*>(data);
  const uint64_t n1 = Swapped(words[1]), n2 = Swapped(words[2]);
  // The counts are checked, in this order, before anything is turned or walked.
  if (n1 > size || n2 > size || EnvelopeDataSize(n1, n2) != size) return false;
  for (uint64_t i = 0; i < size / 4; ++i) words[i] = Swapped(words[i]);
  return true;
}

}  // namespace lm::envelope
