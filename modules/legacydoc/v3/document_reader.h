// DocumentReader: a version 3 document in memory, every section in its own
// storage, as the section readers fill it from a file.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"
#include "storage/segment_storage.h"
#include "storage/storage.h"
#include "v3/file_layout.h"

namespace lm::legacydoc {

class CInputPipe;

// What reading a file gave: status 0, a pipe or memory status, or 1 with the
// module text that says why (3, 4 or 19); `recognised` false when the file is
// not one this module reads.
struct ReadOutcome {
  int16_t status = 0;
  int16_t text = 0;
  bool recognised = true;
};

class DocumentReader {
 public:
  DocumentReader();
  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  ReadOutcome ReadFile(FileSpec file);
  // From a pipe over the file's bytes; `fileLength` bounds every section.
  ReadOutcome Read(CInputPipe& file, uint32_t fileLength);

  const FileHeader& Header() const { return header_; }
  bool IsWindows() const { return header_.windows; }
  const uint8_t* Record() const { return record_; }
  int32_t SegmentCount() const;
  int16_t ObjectCount() const;
  int16_t LayerCount() const;
  int16_t PatternCount() const;
  uint8_t Scale75() const { return header_.windows ? 0 : record_[74]; }
  double GridSpacing() const { return DecodeExtendedReal(record_ + 8); }
  double GridFactor() const;
  double GridSnap() const { return DecodeExtendedReal(record_ + 118); }

  // Object record n (1..objectCount-1), null when it is not in the table.
  uint8_t* RecordAt(int32_t n);
  // The data of object record n and the bytes its segment holds from there;
  // null when the record, its offset or its segment is not there.
  uint8_t* DataOf(int32_t n, uint32_t* available = nullptr);
  // Pattern n (from 1), null when its 8 bytes were not all stored.
  const uint8_t* PatternAt(int32_t n);
  // The layer record n (from 1) and its object list.
  uint8_t* LayerAt(int32_t n);
  const uint8_t* LayerList(int32_t n, uint32_t* bytes);
  CDualArray& Segments() { return segments_; }
  CDualArray& Clusters() { return clusters_; }
  CStorage& ColorTable() { return colorTable_; }
  CStorage& TagDirectory() { return tagDirectory_; }
  CStorage& TagHeap() { return tagHeap_; }
  CStorage& Scales() { return scales_; }
  // The export fills the sections in place before the writer writes them.
  FileHeader& MutableHeader() { return header_; }
  uint8_t* MutableRecord() { return record_; }
  CStorage& ObjectTable() { return objectTable_; }
  CStorage& Patterns() { return patterns_; }
  CStorage& Block96() { return block96_; }
  CStorage& Block486() { return block486_; }
  CStorage& Block350() { return block350_; }
  CDualArray& Layers() { return layers_; }

 private:
  struct Section;
  int16_t ReadSections(CInputPipe& in, CInputPipe& file, uint32_t fileLength);
  void ConvertMacintoshRecords();

  double progress_ = 1.0;
  FileHeader header_;
  uint8_t record_[kDocumentRecordSize] = {};
  CStorage blockSizes_, objectTable_, objectData_, scales_, patterns_, colorTable_, block96_, block486_, block350_;
  CDualArray segments_, layers_, extraBlocks_, clusters_;
  CStorage tagDirectory_, tagHeap_;
};

}  // namespace lm::legacydoc
