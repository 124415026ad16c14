// The default importer: the run through the filter kit, the graphics
// stream reader, and one virtual handler per record code reached through
// record maps built when the importer is made. Special importers derive
// from it and override single handlers or filter options, never the maps.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gdsf_reader.h"
#include "importer_run.h"
#include "point_list.h"
#include "sdk/procs/documents_types.h"

namespace lm::import {

class CImport;

// A record handler: the whole record in, the answer for the kit out.
using RecordHandler = int32_t (CImport::*)(uint8_t* record);

enum RecordEntryFlags : uint32_t {
  kCallHandler = 0x1,
  kChainResult = 0x2,
  kChainIntoGdpMap = 0x10003,
  kChainIntoAppDataMap = 0x30003,
};

struct RecordHandlerEntry {
  RecordHandler handler = nullptr;
  uint32_t flags = 0;
};
// Group -> code -> entry.
using RecordMap = std::map<int32_t, std::map<int32_t, RecordHandlerEntry>>;

enum RecordMapIndex : int32_t {
  kElementMap = 0,
  kGdpMap = 1,
  kSpareMap = 2,
  kAppDataMap = 3,
};

class CImport : public CImpBase, public CGdsf {
 public:
  // Throws CToolErrException (709) when a suite the import needs is missing.
  CImport();
  // After a run the filter ended with a failure of its own, the objects of
  // the current picture's layers are disposed of.
  ~CImport() override;

  int32_t Run(const filterkit::StatusRequest& request, const std::string& filterPath,
              const std::string& filePath) override;
  // Hands the module's filter options to the filter.
  int32_t OnBeginStream(void* options) override;
  int32_t OnEndStream(void* record) override;
  int32_t DispatchRecord(int32_t group, int32_t code, uint8_t* record, int32_t mapIndex) override;

  // Delimiters and descriptors.
  virtual int32_t OnBeginMetafile(uint8_t* record);
  virtual int32_t OnEndMetafile(uint8_t* record);
  virtual int32_t OnBeginPicture(uint8_t* record);
  virtual int32_t OnEndPicture(uint8_t* record);
  virtual int32_t OnBeginSegment(uint8_t* record);
  virtual int32_t OnEndSegment(uint8_t* record);
  virtual int32_t OnBeginFigure(uint8_t* record);
  virtual int32_t OnEndFigure(uint8_t* record);
  virtual int32_t OnBeginProtectionRegion(uint8_t* record);
  virtual int32_t OnEndProtectionRegion(uint8_t* record);
  virtual int32_t OnMaximumColorIndex(uint8_t* record);
  virtual int32_t OnColorValueExtent(uint8_t* record);
  virtual int32_t OnRepresentation(uint8_t* record);
  virtual int32_t OnKitPictureValue(uint8_t* record);
  virtual int32_t OnNewRegion(uint8_t* record);
  virtual int32_t OnIgnoredTextRecord(uint8_t* record);
  virtual int32_t OnCopySegment(uint8_t* record);
  // Identifiers handed back to the kit (and chained into maps 1 and 3).
  virtual int32_t OnEscape(uint8_t* record);
  virtual int32_t OnGeneralizedDrawingPrimitive(uint8_t* record);
  virtual int32_t OnApplicationData(uint8_t* record);
  virtual int32_t OnApplicationDataItem(uint8_t* record);
  // The picture's text state.
  virtual int32_t OnTextUnderline(uint8_t* record);
  virtual int32_t OnTextBaseline(uint8_t* record);
  virtual int32_t OnTextFillAndOutline(uint8_t* record);
  // Records whose handlers this importer does not have yet: they change
  // nothing and are counted by code.
  virtual int32_t OnPendingRecord(uint8_t* record);
  virtual int32_t OnReservedRecord(uint8_t* record);
  virtual int32_t OnIgnoredRecord(uint8_t* record);
  virtual int32_t OnNullRecord(uint8_t* record);

  static void SetFilterOption(int32_t number, int32_t value);
  static int32_t GetFilterOption(int32_t number);
  // Each writes 0 when the flag is true, -1 when it is false.
  static void SuppressTextPathOption(bool suppress);
  static void SuppressOption5(bool suppress);
  static void SuppressGradientOptions(bool suppress);
  static void SuppressRasterOptions(bool suppress);
  static void SuppressOption56(bool suppress);
  static void ClearOption55();
  void CheckToolsAndSuites();

  // Closes an arc's curve: 0 a pie (through the centre), 1 a chord; other
  // types change nothing. Throws LmBadAllocException when memory runs out.
  static void CloseArcPoints(PointList& list, int32_t closeType, const FixedPoint& centre);
  // Has the host thin out a copy of the list's points (`tolerance` the
  // largest shift of the line, `minimumStep` the smallest step kept, both in
  // points); the list takes the copy when the host succeeds. Throws
  // LmBadAllocException when the copy cannot be made.
  static void SimplifyPoints(PointList& list, double tolerance, double minimumStep);

  int32_t lastRunResult = 0;
  DocumentRef targetDocument = 0;
  RecordMap recordMaps[4];
  // Records met by OnPendingRecord, by the code they were dispatched with.
  std::map<int32_t, int64_t> pendingRecords;
  // The code of the handler running (an identifier for a chained record).
  int32_t dispatchedCode = 0;

 private:
  void RecordHandlerMap();
  void GdpHandlerMap();
  void SpareHandlerMap();
  void AppDataHandlerMap();
};

// Entries of the point list's block (8 bytes each, the header included),
// 0 when it has none.
int32_t PointListEntryCount(const PointList& list);

// The payload of a record as its handlers read it: its length is the
// header's, and a read beyond it is a damaged record (CToolErrException
// with message 710).
class RecordPayload {
 public:
  explicit RecordPayload(const uint8_t* record);
  uint32_t size() const { return size_; }
  int32_t I32(uint32_t offset) const;
  int16_t I16(uint32_t offset) const;
  double F64(uint32_t offset) const;
  // A NUL-terminated text from `offset`; one that runs to the end of the
  // payload ends there.
  std::string Text(uint32_t offset) const;
  const uint8_t* data() const { return data_; }

 private:
  void Need(uint32_t offset, uint32_t width) const;
  const uint8_t* data_;
  uint32_t size_;
};

}  // namespace lm::import
