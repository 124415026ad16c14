#include "dxf_blocks.h"

#include <algorithm>
#include <string>

#include "dxf_colors.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_layers.h"
#include "dxf_services.h"
#include "dxf_shared_paint.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_tables.h"
#include "dxf_text.h"

namespace lm::cadbridge {
namespace {

struct ReaderPosition {
  int32_t filePosition = 0, bufferCount = 0, bufferPos = 0;
};

ReaderPosition NoteReaderPosition() {
  const DxfStream& stream = Stream();
  ReaderPosition at{0, stream.bufferCount, stream.bufferPos};
  Files().GetFilePosition(stream.file, &at.filePosition);
  return at;
}

// Refills the buffer from where it was filled at `at`; a file that no longer
// holds those bytes is bad data.
int16_t MoveReaderTo(const ReaderPosition& at) {
  DxfStream& stream = Stream();
  const int32_t start = at.filePosition - at.bufferCount;
  if (start < 0 || at.filePosition > Import().fileLength) return FailImport(kStatusBadData);
  if (Files().SetFilePosition(stream.file, kFileFromStart, start, nullptr) != 0) return FailImport(kStatusBadData);
  if (at.bufferCount > 0) {
    if (const int16_t status = DxfFillBuffer(); status != kStatusOk) return FailImport(status);
    if (stream.bufferCount != at.bufferCount) return FailImport(kStatusBadData);
  } else {
    stream.bufferCount = 0;
  }
  stream.bufferPos = at.bufferPos;
  return kStatusOk;
}

// The header's groups up to its group code 0, whose value is read too.
int16_t IndexBlockHeader(DxfBlockRecord* block, std::string& next) {
  while (true) {
    int16_t code = 0;
    if (const int16_t status = DxfReadGroupCode(&code); status != kStatusOk) return status;
    int16_t status = kStatusOk;
    if (code == 10)
      status = DxfReadReal(&block->baseX);
    else if (code == 20)
      status = DxfReadReal(&block->baseY);
    else
      status = DxfReadString(next, kDxfValueLimit);
    if (status != kStatusOk) return status;
    if (code == 2) block->name = next;
    if (code == 8) block->layer = next;
    if (code == 0) return kStatusOk;
  }
}

// A colour of the drawing registered among the document's inks (black, 7,
// is there already).
void AddColorInk(int16_t colour, const RGBColor16& rgb) {
  if (colour == 7) return;
  ColorRecord record{};
  Host().SetColorRGB(&rgb, &record);
  Host().AddInk(kInkSolid, &record, sizeof record, "");
}

// The group of a block gets a solid pen of the block's colour.
void ColourBlockGroup(int16_t colour, ObjectRef group) {
  RGBColor16 rgb{};
  DxfColorToRGB(colour >= 0 ? colour : Import().currentColor, &rgb);
  ColorRecord record{};
  Host().SetColorRGB(&rgb, &record);
  SetSharedPenInk(group, record);
}

// The BLOCK header read again: its layer becomes current; *base is its base
// point in world coordinates, *colour its colour (group 62), which becomes
// the block colour that its BYBLOCK entities take. Stops after the group
// code 0.
int16_t ReadBlockHeader(double base[3], int16_t* colour) {
  double extrusion[3] = {0, 0, 1};
  std::string text;
  if (const int16_t read = ForEachGroup([&](int16_t code) {
        int16_t status = kStatusOk;
        if (code == 62) {
          if ((status = DxfReadGroupCode(colour)) == kStatusOk) {
            DxfColorToRGB(*colour, &Import().blockColor);
            AddColorInk(*colour, Import().blockColor);
          }
        } else if (GroupCodeWithin(code, 10, 30) && code % 10 == 0)
          status = DxfReadReal(&base[code / 10 - 1]);
        else if (GroupCodeWithin(code, 210, 230) && code % 10 == 0)
          status = DxfReadReal(&extrusion[(code - 210) / 10]);
        else if ((status = DxfReadString(text, kDxfValueLimit)) == kStatusOk && code == 8)
          status = SelectLayer(text);
        return status;
      });
      read != kStatusOk)
    return read;
  OcsToWcs(base, extrusion[0], extrusion[1], extrusion[2]);
  return kStatusOk;
}

// An entity that stood on a layer of its own goes back to the block's layer.
void ReturnToLayer(const std::string& name, LayerRef layer) {
  DxfImportState& s = Import();
  if (SameText(s.currentLayerName, name)) return;
  Pages().SetCurrentLayer(layer);
  s.currentLayerName = name;
}

// The block's entities at the reader, up to its ENDBLK, into one group.
int16_t ExpandBlockAsGroup(ObjectRef* out, const BlockMatrix& insert) {
  DxfImportState& s = Import();
  // The group stands where the INSERT's own layer put it.
  const LayerRef groupLayer = Pages().GetCurrentLayer();
  double base[3] = {0, 0, 0};
  // The block takes the colour of the INSERT that places it: the INSERT's
  // own, or its layer's.
  int16_t colour = s.insertColour >= 0 && s.insertColour <= 255 ? s.insertColour : s.currentColor;
  DxfColorToRGB(colour, &s.blockColor);
  if (const int16_t status = ReadBlockHeader(base, &colour); status != kStatusOk) return FailImport(status);
  const BlockMatrix shift{{1, 0, 0, 0, 1, 0, -base[0], -base[1], 1}};
  BlockMatrix matrix{};
  MultiplyMatrix(&matrix, shift, insert);
  ObjectRef group = -1;
  if (const int16_t status = NewObjectOfKind(&group, kObjectGroup, false); status != kStatusOk) {
    if (group != -1) Host().DisposeObject(group);
    return FailImport(status);
  }
  const std::string blockLayerName = s.currentLayerName;
  const LayerRef blockLayer = Pages().GetCurrentLayer();
  std::string name;
  int16_t status = DxfReadString(name, kDxfValueLimit);
  while (status == kStatusOk && !SameText(name, "ENDBLK")) {
    ObjectRef object = -1;
    if ((status = DispatchEntity(name, &object, &matrix)) != kStatusOk) {
      if (object != -1) Host().DisposeObject(object);
      break;
    }
    if (object != -1) {
      ReturnToLayer(blockLayerName, blockLayer);
      if ((status = AddObjectToGroup(group, object)) != kStatusOk) break;
    }
    status = DxfReadString(name, kDxfValueLimit);
  }
  ObjectRef none = -1;
  if (status == kStatusOk) status = SkipEntity(&none);
  if (status == kStatusOk) ColourBlockGroup(colour, group);
  if (status != kStatusOk || Host().CountMemberObjects(group) == 0) {
    // A failed block leaves nothing of itself; an empty one no empty group.
    Host().DisposeObject(group);
    return status == kStatusOk ? kStatusOk : FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
  }
  const LayerRef current = Pages().GetCurrentLayer();
  Pages().SetCurrentLayer(groupLayer);
  const int32_t placed = Pages().PlaceObjectAt(nullptr, group);
  Pages().SetCurrentLayer(current);
  if (placed != 0) {
    Host().DisposeObject(group);
    return FailImport(kStatusOutOfMemory);
  }
  *out = group;
  return kStatusOk;
}

}  // namespace

int16_t IndexBlocksSection(int16_t* stop) {
  DxfImportState& s = Import();
  DxfStream& stream = Stream();
  if (s.currentLayerName.empty()) s.currentLayerName = "0";
  int16_t code = 0;
  std::string value;
  int16_t status = DxfReadStructureCode(&code);
  if (status == kStatusOk && code != 0) status = kStatusBadData;
  if (status == kStatusOk) status = DxfReadString(value, kDxfValueLimit);
  stream.bytesRead = 0;
  while (status == kStatusOk && !(code == 0 && SameText(value, "ENDSEC"))) {
    if (code == 0 && SameText(value, "BLOCK")) {
      const ReaderPosition at = NoteReaderPosition();
      DxfBlockRecord block;
      block.number = int32_t(s.blocks.size()) + 1;
      block.filePosition = at.filePosition;
      block.bufferCount = at.bufferCount;
      block.bufferPos = at.bufferPos;
      status = IndexBlockHeader(&block, value);
      s.blocks.push_back(std::move(block));
      continue;  // the header's group code 0 is the pair now in hand
    }
    if ((status = DxfReadStructureCode(&code)) == kStatusOk) status = DxfReadString(value, kDxfValueLimit);
  }
  if (status != kStatusOk) return FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
  s.blocksLength = stream.bytesRead;
  *stop = int16_t(Host().UpdateProgress(25));
  s.progressDone = int16_t(s.progressDone + 25);
  return kStatusOk;
}

int32_t FindBlockNumber(std::string_view name) {
  for (const DxfBlockRecord& block : Import().blocks)
    if (SameText(block.name, name)) return block.number;
  return -1;
}

int16_t ExpandBlockAt(ObjectRef* out, int32_t number, const BlockMatrix& insert) {
  *out = -1;
  DxfImportState& s = Import();
  if (number < 1 || size_t(number) > s.blocks.size()) return FailImport(kStatusBadData);
  std::vector<int32_t>& open = s.blocksExpanding;
  if (open.size() >= kBlockNestingLimit) return FailImport(kStatusBadData);
  // A block that inserts itself (at any depth) would never end: that insert
  // is left out, and said so after the import.
  if (std::find(open.begin(), open.end(), number) != open.end()) {
    ++s.recursiveInsertsLeftOut;
    return kStatusOk;
  }
  const DxfBlockRecord& block = s.blocks[size_t(number - 1)];
  const ReaderPosition back = NoteReaderPosition();
  // A block read again is no progress through the file.
  const int32_t counted = Stream().bytesRead;
  if (const int16_t status = MoveReaderTo({block.filePosition, block.bufferCount, block.bufferPos});
      status != kStatusOk)
    return status;
  open.push_back(number);
  // A block inside a block has a colour of its own; the outer block's
  // entities after it keep the outer one.
  const RGBColor16 outerColour = s.blockColor;
  const int16_t status = ExpandBlockAsGroup(out, insert);
  s.blockColor = outerColour;
  open.pop_back();
  if (status != kStatusOk) return status;
  if (const int16_t moved = MoveReaderTo(back); moved != kStatusOk) {
    if (*out != -1) Host().DisposeObject(*out);
    *out = -1;
    return moved;
  }
  Stream().bytesRead = counted;
  return kStatusOk;
}

int16_t AddObjectToGroup(ObjectRef group, ObjectRef object) {
  ObjectPosition at{};
  if (Pages().GetObjectPosition(object, &at) == 0 && Pages().RemoveObjectAt(&at) != 0)
    return FailImport(kStatusOutOfMemory);
  if (Host().AppendChildObject(group, object) != 0) {
    Host().DisposeObject(object);
    return FailImport(kStatusOutOfMemory);
  }
  return kStatusOk;
}

int16_t ReadAttributes(std::vector<DxfTextRecord>* shown) {
  DxfImportState& s = Import();
  const int16_t colour = s.currentColor, lineType = s.currentLineType;
  const std::string layerName = s.currentLayerName;
  const LayerRef layer = Pages().GetCurrentLayer();
  std::string name;
  int16_t status = DxfReadString(name, kDxfValueLimit);
  while (status == kStatusOk && SameText(name, "ATTRIB")) {
    DxfTextRecord attribute;
    if ((status = ReadAttribute(&attribute)) != kStatusOk) break;
    if (shown != nullptr && (attribute.attributeFlags & 1) == 0) shown->push_back(std::move(attribute));
    status = DxfReadString(name, kDxfValueLimit);
  }
  ReturnToLayer(layerName, layer);
  s.currentColor = colour, s.currentLineType = lineType;
  if (status != kStatusOk) return FailImport(status == kStatusEndOfFile ? kStatusBadData : status);
  if (!SameText(name, "SEQEND")) return FailImport(kStatusBadData);
  ObjectRef none = -1;
  if ((status = SkipEntity(&none)) != kStatusOk) return FailImport(status);
  return kStatusOk;
}

}  // namespace lm::cadbridge
