// Text records laid out: their frame, shape block, line starts and line
// table come from the one line layout; the owner of a slant block is asked
// for each line's shift.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/repel.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "sdk/text_tool_messages.h"
#include "text_record_blocks.h"

namespace lm::host {
namespace {

using textblocks::BlockSize;
using textblocks::SizeBlock;

double Edge(int16_t whole, uint16_t fraction) { return whole + fraction / 65536.0; }

}  // namespace

LayoutFrame Text::FrameOf(const TextRecord& record) const {
  LayoutFrame frame;
  frame.top = Edge(record.rect.top, record.rectFraction[0]);
  frame.left = Edge(record.rect.left, record.rectFraction[1]);
  frame.bottom = Edge(record.rect.bottom, record.rectFraction[2]);
  frame.right = Edge(record.rect.right, record.rectFraction[3]);
  frame.autoSize = record.autoWidth != 0;
  return frame;
}

SlantOffsetProc Text::SlantOf(std::span<const std::byte> block, const void* address, Rect16 frame, bool vertical) {
  if (block.size() < sizeof(TextShapeHeader)) return {};
  TextShapeHeader header;
  std::memcpy(&header, block.data(), sizeof header);
  if (header.kind < kShapeSlant) return {};
  Host* host = &host_;
  const uint32_t owner = header.owner;
  return [host, owner, address, frame, vertical](double height, double top) -> std::optional<double> {
    const int16_t tool = host->tools().Find(owner);
    if (tool < 0) return std::nullopt;
    int16_t answered = 0;
    SlantLineRecord line{DoubleToFixed(height), DoubleToFixed(top), frame, 0, int16_t(vertical ? 1 : 0), 0, &answered};
    const int32_t shift = host->tools().Send(tool, TM_TEXT_SLANT_OFFSET, &line, reinterpret_cast<uintptr_t>(address));
    if (answered == 0 && shift == 0) return std::nullopt;
    return FixedToDouble(shift);
  };
}

void Text::LoadLayoutParts(const TextRecord& record, TextContent& content) {
  content.shapeBlock.clear();
  if (const uint32_t size = BlockSize(host_, record.shapeBlock); size > 0) {
    const auto* bytes = static_cast<const std::byte*>(record.shapeBlock);
    content.shapeBlock.assign(bytes, bytes + size);
  }
  // The extra spacing callers put into the line table stays with the lines.
  content.lineSpacing.clear();
  const uint32_t tableBytes = BlockSize(host_, record.lineHeights);
  const size_t lines = std::min<size_t>(size_t(std::max(record.lineCount, 0)), tableBytes / sizeof(TextLineEntry));
  for (size_t i = 0; i < lines; ++i) {
    TextLineEntry entry;
    std::memcpy(&entry, static_cast<const std::byte*>(record.lineHeights) + i * sizeof entry, sizeof entry);
    content.lineSpacing.push_back(entry.extraSpacing);
  }
  while (!content.lineSpacing.empty() && content.lineSpacing.back() == 0) content.lineSpacing.pop_back();
}

bool Text::StoreLayout(const TextContent& content, TextRecord& record, TextLayout* laidOut) {
  if (content.shapeBlock.empty()) {
    if (BlockSize(host_, record.shapeBlock) > 0) host_.procs().FreeMemBlock(record.shapeBlock);
    record.shapeBlock = nullptr;
  } else if (record.shapeBlock == nullptr || BlockSize(host_, record.shapeBlock) != content.shapeBlock.size() ||
             std::memcmp(record.shapeBlock, content.shapeBlock.data(), content.shapeBlock.size()) != 0) {
    if (!SizeBlock(host_, record.shapeBlock, uint32_t(content.shapeBlock.size()))) return false;
    std::memcpy(record.shapeBlock, content.shapeBlock.data(), content.shapeBlock.size());
  }
  LayoutRequest request;
  request.frame = FrameOf(record);
  ApplyFrameInfo(content.frameInfo, request.frame);
  request.shapeBlock = content.shapeBlock;
  for (Fixed spacing : content.lineSpacing) request.lineSpacing.push_back(FixedToDouble(spacing));
  request.slant = SlantOf(content.shapeBlock, record.shapeBlock, record.rect, (record.flags & kTextVertical) != 0);
  request.inlinePicture = InlinePictureSizes();
  request.vertical = (record.flags & kTextVertical) != 0;
  if (const DrawingObject* object = host_.documents().FindObject(ObjectOf(&record))) {
    request.repellers = RepelAreasFor(*object);
  }
  TextLayout layout = LayOutText(host_.fonts(), content, request);
  if (!layout.shapeProblem.empty()) ReportShapeProblem(record.shapeBlock, layout.shapeProblem);
  const std::vector<int32_t> starts = layout.LineStarts();
  const std::vector<TextLineEntry> table = layout.LineTable(request.frame);
  if (!SizeBlock(host_, record.lineStarts, uint32_t(starts.size() * sizeof(int32_t))) ||
      !SizeBlock(host_, record.lineHeights, uint32_t(table.size() * sizeof(TextLineEntry)))) {
    return false;
  }
  std::memcpy(record.lineStarts, starts.data(), starts.size() * sizeof(int32_t));
  std::memcpy(record.lineHeights, table.data(), table.size() * sizeof(TextLineEntry));
  record.lineCount = int32_t(layout.lines.size());
  // A frame of a story learns how much of its height the text took.
  if (record.shapeBlock != nullptr) {
    const ShapeBlockView view = ReadShapeBlock(content.shapeBlock);
    if (view.linkOffset != 0) {
      auto* link = reinterpret_cast<TextLinkData*>(static_cast<std::byte*>(record.shapeBlock) + view.linkOffset);
      // Above the capacity exactly when text overflows it: the flow then
      // pushes the overflow on.
      link->usedHeight = int16_t(std::clamp(std::lround(std::ceil(layout.neededHeight - 1e-6)), 0L, 32767L));
      link->layoutValue = int16_t(std::min<size_t>(layout.lines.size(), 32767));
    }
  }
  layouts_[&record] = layout;
  if (laidOut != nullptr) *laidOut = std::move(layout);
  return true;
}

// Framed text (field 512 0, the default) is laid out in its frame; a frame
// that follows its text takes the text's own size.
bool FollowsItsText(const DrawingObject& object) {
  const auto it = object.extras().fields.find(kFieldTextFollows);
  return it != object.extras().fields.end() && it->second != 0;
}

LayoutRequest ObjectLayoutRequest(const DrawingObject& object) {
  LayoutRequest request;
  const FixedRect& frame = object.header.frame;
  request.frame = {FixedToDouble(frame.left), FixedToDouble(frame.top), FixedToDouble(frame.right),
                   FixedToDouble(frame.bottom)};
  request.frame.autoSize = FollowsItsText(object);
  ApplyFrameInfo(object.extras().text.frameInfo, request.frame);
  request.shapeBlock = object.extras().text.shapeBlock;
  for (Fixed spacing : object.extras().text.lineSpacing) request.lineSpacing.push_back(FixedToDouble(spacing));
  request.inlinePicture = CurrentHost().text().InlinePictureSizes();
  request.repellers = RepelAreasFor(object);
  request.vertical = (object.extras().text.data.flags & kTextVertical) != 0;
  return request;
}

InlinePictureProc Text::InlinePictureSizes() {
  return [this](const TextStyle& style) -> std::optional<InlinePictureSize> {
    TextHookMeasureEvent event{&style, 0, 0};
    if (CallHook(kHookMeasure, &event) != 1) return std::nullopt;
    return InlinePictureSize{FixedToDouble(event.width), FixedToDouble(event.height)};
  };
}

TextLayout Text::LayOutObject(DrawingObject& object, LayoutRequest* used) {
  return LayoutValue(SharedLayOutObject(object, used));
}

std::shared_ptr<const TextLayout> Text::SharedLayOutObject(DrawingObject& object, LayoutRequest* used) {
  LayoutRequest request = ObjectLayoutRequest(object);
  const FixedRect& f = object.header.frame;
  const Rect16 rect{int16_t(FixedRound(f.top)), int16_t(FixedRound(f.left)), int16_t(FixedRound(f.bottom)),
                    int16_t(FixedRound(f.right))};
  const void* block = object.extras().text.shapeBlock.empty() ? nullptr : object.extras().text.shapeBlock.data();
  request.slant =
      SlantOf(object.extras().text.shapeBlock, block, rect, (object.extras().text.data.flags & kTextVertical) != 0);
  std::shared_ptr<const TextLayout> layout = SharedLayOutText(host_.fonts(), object.extras().text, request);
  if (!layout->shapeProblem.empty()) ReportShapeProblem(block, layout->shapeProblem);
  if (used != nullptr) *used = request;
  return layout;
}

TextRecord** Text::HandleOf(TextRecord* record) {
  if (!IsRecord(record)) return nullptr;
  std::unique_ptr<TextRecord*>& handle = handles_[record];
  if (!handle) handle = std::make_unique<TextRecord*>(record);
  return handle.get();
}

size_t Text::ShapeBlockSize(const void* block) const {
  if (block == nullptr) return 0;
  if (const uint32_t size = BlockSize(host_, block); size > 0) return size;
  auto it = shapeViews_.find(block);
  return it == shapeViews_.end() ? 0 : it->second;
}

void Text::NotifyReflow(TextRecord& record, bool shortened) {
  // Nested reflows end: each runs for a frame no outer one runs for, and
  // never deeper than a story could sensibly need. Frames are known by their
  // object: the tool may end an edit and open another, whose record can take
  // the freed one's address.
  constexpr size_t kDeepestReflow = 256;
  const ObjectRef frame = ObjectOf(&record);
  if (frame == kNoObject || (record.flags & kTextLinked) == 0 || reflowing_.size() >= kDeepestReflow ||
      std::find(reflowing_.begin(), reflowing_.end(), frame) != reflowing_.end()) {
    return;
  }
  const uint32_t size = BlockSize(host_, record.shapeBlock);
  const size_t linkAt = ReadShapeBlock({static_cast<const std::byte*>(record.shapeBlock), size}).linkOffset;
  if (linkAt == 0) return;
  // With no text-flow tool loaded the frame keeps its text.
  const int16_t tool = host_.tools().Find(kTextFlowTool);
  if (tool < 0) return;
  TextLinkData link;
  std::memcpy(&link, static_cast<const std::byte*>(record.shapeBlock) + linkAt, sizeof link);
  const TextLayout* layout = LayoutOf(&record);
  ReflowEditState state{};
  const int32_t lines = layout != nullptr ? int32_t(layout->lines.size()) : record.lineCount;
  const int32_t caret = layout != nullptr ? layout->LineOf(record.selStart) : 0;
  state.caretLine = int16_t(std::clamp(caret, 0, std::max(lines - 1, 0)));
  // The frame's overflow goes on to the next frame and room left in it is
  // filled from there; its first line may go back to the previous frame.
  // After a deletion it pulls for as long as anything moves.
  const uint16_t flags = uint16_t(kReflowFillFromNext | (link.previous != 0 ? kReflowGiveBack : 0));
  ReflowRequest request{HandleOf(&record), shortened ? kReflowPullAll : lines, &state, flags, 0};
  reflowing_.push_back(frame);
  host_.tools().Send(tool, TM_TEXT_REFLOW, &request, reinterpret_cast<uintptr_t>(record.shapeBlock));
  reflowing_.pop_back();
}

const TextLayout* Text::LayoutOf(const TextRecord* record) const {
  auto it = layouts_.find(record);
  return it == layouts_.end() ? nullptr : &it->second;
}

void Text::ReportShapeProblem(const void* block, const std::string& problem) {
  if (!reportedShapes_.insert(block).second) return;
  reportedProblems_.push_back(problem);
  std::fprintf(stderr, "lumaro: a text shape block was ignored: %s\n", problem.c_str());
}

}  // namespace lm::host
