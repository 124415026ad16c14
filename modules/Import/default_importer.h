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
class RecordPayload;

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
  virtual int32_t OnIgnoredRecord(uint8_t* record);
  virtual int32_t OnReservedRecord(uint8_t* record);
  virtual int32_t OnNullRecord(uint8_t* record);

  // Delimiters, groups and text blocks.
  virtual int32_t OnBeginPictureBody(uint8_t* record);
  virtual int32_t OnBeginCompoundTextPath(uint8_t* record);
  virtual int32_t OnEndCompoundTextPath(uint8_t* record);
  virtual int32_t OnBeginTextBlock(uint8_t* record);
  virtual int32_t OnEndTextBlock(uint8_t* record);
  virtual int32_t OnBeginGroup(uint8_t* record);
  virtual int32_t OnEndGroup(uint8_t* record);
  // Picture descriptor.
  virtual int32_t OnColorSelectionMode(uint8_t* record);
  virtual int32_t OnLineWidthSpecificationMode(uint8_t* record);
  virtual int32_t OnMarkerSizeSpecificationMode(uint8_t* record);
  virtual int32_t OnEdgeWidthSpecificationMode(uint8_t* record);
  virtual int32_t OnVdcExtent(uint8_t* record);
  virtual int32_t OnBackgroundColor(uint8_t* record);
  virtual int32_t OnDeviceViewport(uint8_t* record);
  virtual int32_t OnDeviceViewportSpecificationMode(uint8_t* record);
  virtual int32_t OnDeviceViewportMapping(uint8_t* record);
  virtual int32_t OnGeometricPatternDefinition(uint8_t* record);
  virtual int32_t OnTextSizeKind(uint8_t* record);
  // Control.
  virtual int32_t OnAuxiliaryColor(uint8_t* record);
  virtual int32_t OnTransparency(uint8_t* record);
  virtual int32_t OnOpacity(uint8_t* record);
  virtual int32_t OnBlendMode(uint8_t* record);
  virtual int32_t OnImageTransparency(uint8_t* record);
  virtual int32_t OnFillRule(uint8_t* record);
  virtual int32_t OnClipRectangle(uint8_t* record);
  virtual int32_t OnClipIndicator(uint8_t* record);
  virtual int32_t OnProtectionRegionIndicator(uint8_t* record);
  virtual int32_t OnGeneralizedTextPathMode(uint8_t* record);
  virtual int32_t OnMiterLimit(uint8_t* record);
  // Point-list primitives.
  virtual int32_t OnPolyline(uint8_t* record);
  virtual int32_t OnDisjointPolyline(uint8_t* record);
  virtual int32_t OnPolygon(uint8_t* record);
  virtual int32_t OnPolygonSet(uint8_t* record);
  // Rectangles, circles, ellipses and arcs.
  virtual int32_t OnRectangle(uint8_t* record);
  virtual int32_t OnCircle(uint8_t* record);
  virtual int32_t OnCircularArc3Point(uint8_t* record);
  virtual int32_t OnCircularArc3PointClose(uint8_t* record);
  virtual int32_t OnCircularArcCentre(uint8_t* record);
  virtual int32_t OnCircularArcCentreClose(uint8_t* record);
  virtual int32_t OnEllipse(uint8_t* record);
  virtual int32_t OnEllipticalArc(uint8_t* record);
  virtual int32_t OnEllipticalArcClose(uint8_t* record);
  // Text and cell arrays.
  virtual int32_t OnText(uint8_t* record);
  virtual int32_t OnRestrictedText(uint8_t* record);
  virtual int32_t OnAppendText(uint8_t* record);
  virtual int32_t OnCellArray(uint8_t* record);
  // The kit's extensions: text strings, layers, and the primitives of map 1.
  virtual int32_t OnTextString(uint8_t* record);
  virtual int32_t OnBeginLayer(uint8_t* record);
  virtual int32_t OnEndLayer(uint8_t* record);
  virtual int32_t OnLayerOptions(uint8_t* record);
  virtual int32_t OnBezierPath(uint8_t* record);
  virtual int32_t OnRoundedRectangle(uint8_t* record);
  virtual int32_t OnBeginImage(uint8_t* record);
  virtual int32_t OnEndImage(uint8_t* record);
  // Line, marker, fill and edge attributes.
  virtual int32_t OnLineBundleIndex(uint8_t* record);
  virtual int32_t OnLineType(uint8_t* record);
  virtual int32_t OnLineWidth(uint8_t* record);
  virtual int32_t OnLineColor(uint8_t* record);
  virtual int32_t OnMarkerBundleIndex(uint8_t* record);
  virtual int32_t OnMarkerType(uint8_t* record);
  virtual int32_t OnMarkerSize(uint8_t* record);
  virtual int32_t OnMarkerColor(uint8_t* record);
  virtual int32_t OnFillBundleIndex(uint8_t* record);
  virtual int32_t OnInteriorStyle(uint8_t* record);
  virtual int32_t OnFillColor(uint8_t* record);
  virtual int32_t OnHatchIndex(uint8_t* record);
  virtual int32_t OnPatternIndex(uint8_t* record);
  virtual int32_t OnEdgeBundleIndex(uint8_t* record);
  virtual int32_t OnEdgeType(uint8_t* record);
  virtual int32_t OnEdgeWidth(uint8_t* record);
  virtual int32_t OnEdgeColor(uint8_t* record);
  virtual int32_t OnEdgeVisibility(uint8_t* record);
  virtual int32_t OnFillReferencePoint(uint8_t* record);
  virtual int32_t OnPatternTable(uint8_t* record);
  virtual int32_t OnPatternSize(uint8_t* record);
  virtual int32_t OnColorTable(uint8_t* record);
  virtual int32_t OnLineCap(uint8_t* record);
  virtual int32_t OnLineJoin(uint8_t* record);
  virtual int32_t OnEdgeJoin(uint8_t* record);
  // Gradient and pattern fills.
  virtual int32_t OnInterpolatedInterior(uint8_t* record);
  virtual int32_t OnGradientCentre(uint8_t* record);
  virtual int32_t OnGradientValue(uint8_t* record);
  virtual int32_t OnGradientAngle(uint8_t* record);
  virtual int32_t OnGradientStops(uint8_t* record);
  virtual int32_t OnGradientType(uint8_t* record);
  virtual int32_t OnPatternFillOptions(uint8_t* record);
  // Text attributes, paragraphs and bullets.
  virtual int32_t OnTextBundleIndex(uint8_t* record);
  virtual int32_t OnTextFontIndex(uint8_t* record);
  virtual int32_t OnTextPrecision(uint8_t* record);
  virtual int32_t OnCharacterExpansion(uint8_t* record);
  virtual int32_t OnCharacterSpacing(uint8_t* record);
  virtual int32_t OnTextColor(uint8_t* record);
  virtual int32_t OnCharacterHeight(uint8_t* record);
  virtual int32_t OnCharacterOrientation(uint8_t* record);
  virtual int32_t OnTextPath(uint8_t* record);
  virtual int32_t OnTextAlignment(uint8_t* record);
  virtual int32_t OnCharacterSetIndex(uint8_t* record);
  virtual int32_t OnTextFontName(uint8_t* record);
  virtual int32_t OnTextExtension1(uint8_t* record);
  virtual int32_t OnTextExtension2(uint8_t* record);
  virtual int32_t OnParagraphSpacing(uint8_t* record);
  virtual int32_t OnParagraphIndents(uint8_t* record);
  virtual int32_t OnParagraphExtension1(uint8_t* record);
  virtual int32_t OnParagraphExtension2(uint8_t* record);
  virtual int32_t OnParagraphExtension3(uint8_t* record);
  virtual int32_t OnBulletDefinition(uint8_t* record);
  virtual int32_t OnCurrentBullet(uint8_t* record);
  virtual int32_t OnParagraphAlignment(uint8_t* record);
  virtual int32_t OnParagraphValue(uint8_t* record);
  virtual int32_t OnRunScale(uint8_t* record);
  // Text frames of a text block.
  virtual int32_t OnTextFrameOffsets(uint8_t* record);
  virtual int32_t OnTextFrameMode1(uint8_t* record);
  virtual int32_t OnTextFrameMode2(uint8_t* record);
  virtual int32_t OnTextFrameMode3(uint8_t* record);
  virtual int32_t OnTextFrameMode5(uint8_t* record);
  virtual int32_t OnTextFrameVector(uint8_t* record);
  virtual int32_t OnTextFrameExtension(uint8_t* record);

  // The n points of a primitive from payload offset 0, mapped, as a host
  // point list; empty when a point lies outside the drawing area.
  PointList MappedPoints(const RecordPayload& payload, int32_t count) const;
  // An open arc, or a closed one as a pie or chord curve (close types 0
  // and 1) or as the arc itself; it is handed to AddObject.
  int32_t AddArcOrClosedCurve(obj::CArcObj& arc, int32_t closeType, const FixedPoint& centre, bool closed);
  // The text frame the frame records change; null when there is none.
  obj::CTextObj* LastTextFrame() const;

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
  // The code of the handler running (an identifier for a chained record).
  int32_t dispatchedCode = 0;

 private:
  // The record's first 16-bit word stored in that field of the picture (of
  // its text state); nothing without a picture.
  int32_t StoreWord(uint8_t* record, int32_t CPicture::*field);
  int32_t StoreWord(uint8_t* record, int32_t CTextDef::*field);
  // Closes the picture's innermost open group (there must be one) into
  // where the nesting state places it.
  void CloseInnermostGroup(CPicture& p);
  // The frame of two corner points as the kit gave them, in page space;
  // false when it lies beyond what a drawing can hold.
  bool CornerFrame(const DPoint& a, const DPoint& b, FixedRect& frame) const;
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
  uint8_t U8(uint32_t offset) const;
  // x and y of the 24-byte point at `offset`, as the kit gave them.
  DPoint RawPoint(uint32_t offset) const { return {F64(offset), F64(offset + 8)}; }
  // The kit's 24-byte colour value at `offset`.
  CColorDef Colour(uint32_t offset) const;
  // `count` bytes from `offset`; a count past the payload is a damaged record.
  const uint8_t* Bytes(uint32_t offset, int64_t count) const;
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
