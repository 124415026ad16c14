// Filling a DocumentReader from the current host document for the version 3
// writer: every sheet's layers and their objects as object records with
// their data in 64 KB segments, groups with their member lists, one layer
// record per (sheet, layer) and the dash table; then the other sections.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"
#include "v3/page_map.h"

namespace lm::legacydoc {

class DocumentReader;

// The export mode that writes the current selection.
inline constexpr int32_t kExportSelection = 13;

enum ExportError : uint8_t { kExportRunning = 0, kExportOutOfMemory = 2, kExportStopped = 3 };

// How the walk reports progress for `objects` objects: every `every` objects
// the display advances by `step` (of 100).
struct ProgressPlan {
  int32_t every;
  double step;
};
ProgressPlan PlanExportProgress(int32_t objects);

// The Windows table offset of record `n`, and the table size for `count` records.
inline uint32_t TableOffset(int32_t n) { return uint32_t(n / 762) * 65536 + uint32_t(n % 762) * 86; }

// A rectangle in whole points {top, left, bottom, right}.
void WholeRect(const FixedRect& rect, int16_t out[4]);
// The record builder: the defaults every exported record starts from.
ObjectRecord NewExportRecord(const int16_t rect[4], uint8_t kind, int16_t layerNumber);
void ExportPenAndColors(ObjectRef object, ObjectRecord& record);

// The first data segment, beginning with zeros so that offset 0 is never an
// object's data.
bool StartDataSegments(DocumentReader& reader);
// Places `size` bytes of record data in the first segment with room (a new
// one when none has), setting the record's offset and size.
bool PlaceRecordData(DocumentReader& reader, ObjectRecord& record, const void* data, uint32_t size);

class ExportWalk {
 public:
  explicit ExportWalk(DocumentReader& reader) : reader_(reader) {}
  bool Build(int32_t mode);

  uint8_t error() const { return error_; }
  int32_t recordCount() const { return recordCount_; }
  int32_t layerCount() const { return layerCount_; }
  // Objects left out: kinds without a record of their own that drew nothing.
  int32_t leftForDrawing() const { return leftForDrawing_; }
  // Of those, the text objects.
  int32_t textsLeft() const { return textsLeft_; }
  // Objects written whose names the records cannot keep.
  int32_t namesLeft() const { return namesLeft_; }
  // Texts written without their slant (or mirroring), which a text block cannot keep.
  int32_t slantsLeft() const { return slantsLeft_; }
  int32_t compoundsLeft() const { return compoundsLeft_; }
  const std::vector<std::string>& MastersLeft() const { return mastersLeft_; }
  // The layers whose lock or printing the file cannot keep: a reader takes
  // every layer as unlocked, and as printing when it is visible.
  const std::vector<std::string>& LayersLosingSettings() const { return layersLosingSettings_; }
  int32_t dashCount() const { return int32_t(dashes_.size() / 60); }
  // The arrowhead table of polygons and polylines: 34-byte entries.
  const std::vector<uint8_t>& ArrowheadTable() const { return arrowheads_; }
  const uint8_t* Dashes() const { return dashes_.data(); }
  // The pages written, each with its count of layer records (none for a selection).
  const std::vector<StoredPage>& Pages() const { return pages_; }
  // The record of the group of the document's macros; 0 when it has none.
  int16_t macroGroup() const { return macroGroup_; }
  // The macros written whose names the group cannot keep.
  int32_t macroNamesLeft() const { return macroNamesLeft_; }

  bool AppendObjectRecord(ObjectRecord& record, const void* data, uint32_t size);
  // The layer number the records being written take.
  int16_t layerNumber() const { return layerNumber_; }
  // The gradient or hatch records of a fill `ink` (other inks write none)
  // linked from record `owner`; false when they could not be written.
  bool ExportFillInk(InkRef ink, int32_t owner);
  // Adds a dash (count, lengths) to the table; its 1-based number, 0 on failure.
  int16_t AddDash(int32_t count, const Fixed* lengths);

 private:
  struct GroupFrame {
    int16_t count;
    int16_t ordinal;
    int16_t bounds[4];  // top, left, bottom, right
    bool empty;
  };
  bool Sheets(int32_t mode);
  bool ExportObject(ObjectRef object);
  bool ExportGroup(ObjectRef group);
  // `members` as one group record (`group` the host's, kNoObject for none).
  bool ExportMembers(const std::vector<ObjectRef>& members, ObjectRef group);
  // The document's macros as the group the document record names.
  bool ExportMacros();
  static bool IsMacroObject(ObjectRef object);
  // A macro object as a 'Macr' record; false when its macro is not in the set.
  bool ExportMacroObject(ObjectRef object);
  bool ExportShape(ObjectRef object, int32_t kind);
  // A text object as a text block.
  bool ExportText(ObjectRef object);
  // A paint object as a bitmap record.
  bool ExportPaint(ObjectRef object);
  // A dimension as its kind-52 record.
  // A kind-52 record of `code` over `bounds` with the object's pen and colours.
  ObjectRecord PluginRecord(ObjectRef object, const FixedRect& bounds, uint32_t code);
  bool ExportDimension(ObjectRef object);
  // A grid's or circle's record: no data, the object's two 16-bit values
  // at +26 and +28.
  bool ExportTwoValues(ObjectRef object, uint32_t code);
  // The gradient or hatch records of the fill of `object`, whose record is `owner`.
  bool ExportFill(ObjectRef object, int32_t owner);
  bool PlaceData(ObjectRecord& record, const void* data, uint32_t size);
  bool FinishRecord(uint32_t at);
  // A copy of a record already written, listed nowhere yet (its number is
  // recordCount() - 1 after).
  bool AppendRecordCopy(const uint8_t* record);
  // Room in the object table for a record at `at`, the bytes before it cleared.
  bool GrowTable(uint32_t at);
  bool LayerRecord(PageRef page, LayerRef layer, int32_t mode);
  // Names the neighbours of every text frame written in its link tail, by
  // record number (0 for a neighbour not written).
  void NameLinkedFrames();
  void CountForProgress();
  int32_t CountObjects(int32_t mode);
  int32_t CountTree(ObjectRef object);

  DocumentReader& reader_;
  int32_t recordCount_ = 3;
  int16_t ordinal_ = 1;
  int16_t layerNumber_ = 1;
  int16_t macroGroup_ = 0;
  int32_t macroNamesLeft_ = 0;
  std::vector<GroupFrame> groups_;
  std::vector<int16_t> members_;
  std::vector<int16_t> layerList_;
  std::vector<uint8_t> dashes_;
  std::vector<uint8_t> arrowheads_;
  std::vector<StoredPage> pages_;
  bool locked_ = false;
  uint8_t error_ = kExportRunning;
  int32_t layerCount_ = 0;
  int32_t leftForDrawing_ = 0;
  int32_t textsLeft_ = 0;
  int32_t namesLeft_ = 0;
  int32_t slantsLeft_ = 0;
  int32_t compoundsLeft_ = 0;
  std::vector<std::string> mastersLeft_;
  std::vector<std::string> layersLosingSettings_;
  // The text frames of stories: the record written for each text object,
  // and where each frame's link tail lies in its record's data.
  struct FrameTail {
    uint32_t dataOffset;  // the record's
    uint32_t at;          // the tail's place in the record's data
    ObjectRef previous, next;
  };
  std::unordered_map<ObjectRef, int32_t> textRecords_;
  std::vector<FrameTail> frameTails_;
  ProgressPlan progress_{1, 0};
  int32_t counted_ = 0;
  double progressDone_ = 0;
  int32_t progressShown_ = 0;
};

}  // namespace lm::legacydoc
