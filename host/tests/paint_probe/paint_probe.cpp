// A test-only module that gives objects their paint as a module does:
// patterns, a dashed pen with arrowheads, pens and fills by data and a
// gradient's placement, each read back through the host's queries.
#include <cstring>

#include "paint_probe_messages.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace {

using namespace paintprobe;

const lm::HostProcs& Host() { return *lm::ModuleHostProcs; }

PaintLog gLog{};

constexpr lm::Fixed F(int v) { return v << 16; }

// One triangle: tip (0, 5), base corners (-2.5, 0) and (2.5, 0); offsets
// that put the tip on the end and centre it on the path.
lm::MemBlock MakeArrowhead(uint32_t* size) {
  const lm::FixedPoint triangle[4] = {{0, F(5)}, {-F(5) / 2, 0}, {F(5) / 2, 0}, {0, F(5)}};
  *size = uint32_t(sizeof(lm::ArrowheadPicture) + sizeof(lm::PictureShape) + sizeof triangle);
  auto* block = static_cast<uint8_t*>(Host().AllocMemBlock(*size, lm::kMemFlagsZeroedTracked));
  if (block == nullptr) return nullptr;
  lm::StoreLE32(block, *size - uint32_t(sizeof(lm::ArrowheadPicture)));
  lm::StoreLE32(block + 4, uint32_t(-F(5) / 2));  // vOffset: centred
  lm::StoreLE32(block + 8, uint32_t(-F(5)));      // hOffset: the tip on the end
  lm::StoreLE32(block + 12, uint32_t(kArrowLength));
  block[17] = 1;  // filled
  uint8_t* shape = block + sizeof(lm::ArrowheadPicture);
  lm::StoreLE32(shape, lm::kPathFill);
  lm::StoreLE32(shape + 4, 4);
  for (int i = 0; i < 4; ++i) {
    lm::StoreLE32(shape + 8 + 8 * i, uint32_t(triangle[i].v));
    lm::StoreLE32(shape + 12 + 8 * i, uint32_t(triangle[i].h));
  }
  return block;
}

void Paint(PaintRequest& r) {
  const lm::HostProcs& host = Host();
  // An 8 x 8 checker in the fill, stripes in the pen.
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  const uint8_t stripes[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  const lm::RGBColor16 red{65535, 0, 0}, white{65535, 65535, 65535}, blue{0, 0, 65535};
  r.fillPattern = host.SetObjectFillPattern(r.patterned, checker, 8, 8, &red, &white, 8, 1, 1);
  r.penPattern = host.SetObjectPenPattern(r.patterned, stripes, 8, 8, &blue, &white, 8, 1, 1);
  const lm::InkRef fill = host.GetObjectFillInk(r.patterned);
  r.fillType = host.GetInkType(fill);
  r.fillSize = host.GetInkDataSize(fill);
  if (const auto* data = static_cast<const uint8_t*>(host.GetInkData(fill)); data && r.fillSize >= 8)
    std::memcpy(r.fillRows, data, 8);
  r.penType = host.GetInkType(host.GetObjectPenInk(r.patterned));
  r.penSize = host.GetInkDataSize(host.GetObjectPenInk(r.patterned));

  // A 3-point pen dashed 2 on, 1 off, with an arrowhead at each end.
  const lm::StrokeRecord pen{F(3), F(3), 0, 0, F(4), lm::kCapButt, lm::kJoinMiter, 0};
  uint32_t size = 0;
  lm::MemBlock head = MakeArrowhead(&size);
  const lm::ArrowheadAttributes heads{1, head, size, 1, head, size, 0};
  r.strokeSize = host.SetObjectStrokeSize(r.stroked, &pen, 0, &heads, sizeof heads, 0, 0);
  host.FreeMemBlock(head);
  const lm::DashRecord dash{F(1), 2, {F(2), F(1)}};
  r.dash = host.SetObjectDash(r.stroked, &dash);
  r.strokeKind = host.GetStrokeType(host.GetObjectStroke(r.stroked));
  int32_t kind = -1;
  host.GetObjectPenSize(r.stroked, &r.penExtent, &kind);
  r.dashCount = host.GetDashPatternCount();
  const lm::ColorRecord green{0, {}, 65535, {0, 40000, 0, 0}, lm::FourCC("rgb ")};
  r.penData = host.SetObjectPenInkData(r.stroked, lm::kInkSolid, &green, sizeof green, "Leaf");
  const lm::InkRef penInk = host.GetObjectPenInk(r.stroked);
  r.penDataType = host.GetInkType(penInk);
  r.penDataSize = host.GetInkDataSize(penInk);
  host.GetInkName(penInk, r.penDataName, sizeof r.penDataName);

  // A gradient fill laid out in the left half of its object's box.
  const uint32_t words[kInkWords] = {223, 1, 2};
  r.fillData = host.SetObjectInkFromData(r.filled, lm::kInkObjectFill, words, sizeof words, "Half");
  lm::FixedRect box{};
  host.GetObjectFrame(r.filled, &box);
  const lm::Fixed h = box.bottom - box.top, w = box.right - box.left;
  const lm::FillGeometry half{{0, 0, h, w, h, w / 2, 0, 0, h, w / 2}};
  r.gradient = host.SetObjectFillGradient(r.filled, &half);
  r.gradientType = host.GetInkType(host.GetObjectFillInk(r.filled));
  r.geometryKind = host.GetInkGeometryKind(r.gradientType);
  lm::FixedRect laid{};
  host.GetFillInkBox(r.filled, &r.boxUnchanged, &laid, 1);
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case kPaint: Paint(*static_cast<PaintRequest*>(params.messageData)); return 0;
    case kTakeLog:
      *static_cast<PaintLog*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    case kOwnGradients: return Host().RegisterToolCode(lm::kInkObjectFill);
    case lm::TM_SWAP_FILL_DATA: {
      // The probe's data is 32-bit words.
      auto* words = static_cast<uint8_t*>(params.messageData);
      const uint32_t size = uint32_t(params.messageData2);
      for (uint32_t at = 0; words != nullptr && at + 4 <= size; at += 4)
        lm::StoreLE32(words + at, lm::LoadBE32(words + at));
      if (gLog.swaps < 8) gLog.swapSizes[gLog.swaps] = size;
      if (words != nullptr && size >= 4) gLog.lastSwapFirstWord = lm::LoadLE32(words);
      ++gLog.swaps;
      return 0;
    }
    case lm::TM_DRAW_FILL: {
      const auto& record = *static_cast<const lm::DrawFillRecord*>(params.messageData);
      ++gLog.fills;
      gLog.lastInk = record.ink;
      gLog.lastArea = record.area;
      if (gLog.fills <= 4) gLog.geometries[gLog.fills - 1] = record.geometry;
      return 0;
    }
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "paintprobe",
    .toolList = lm::ModuleTool(kCode),
    .strings = {},
    .blobs = {},
});
