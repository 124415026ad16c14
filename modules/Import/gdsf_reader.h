// The part of every importer that follows the structure of the graphics
// stream: it owns the picture the record handlers work on (and the one a
// segment inside a picture set aside), the segments defined so far and the
// nesting state; it begins and ends pages, segments, figures, protection
// regions and text; it places every finished object where the nesting
// state says it belongs; and it maps kit coordinates to document points.
// Importers change the treatment of pages or text by overriding single
// operations.
#pragma once

#include <cstdint>
#include <memory>

#include "color_def.h"
#include "geometry.h"
#include "host_objects.h"
#include "import_state.h"
#include "picture.h"

namespace lm::import {

class CGdsf {
 public:
  CGdsf() = default;
  CGdsf(const CGdsf&) = delete;
  CGdsf& operator=(const CGdsf&) = delete;
  // Disposes of the objects of every segment still defined.
  virtual ~CGdsf();

  // A finished primitive, placed by the nesting state: into the open
  // figure, protection region or compound text path, or, with the
  // picture's attributes of `attributeKind` applied, into the segment being
  // defined or the picture.
  virtual void AddObject(obj::CObjBase& builder, int32_t attributeKind);
  // A closed primitive made of a fill part and an edge part.
  virtual void AddFillAndEdge(obj::CObjBase& fill, obj::CObjBase& edge);
  virtual void AddToSegment(obj::CObjBase& builder);
  // The first page draws on the host's current page; every later one adds a
  // page after the last and makes it current. Throws CToolErrException
  // (709) when the host refuses.
  virtual void BeginPage(const char* name, bool makePicture);
  // Drops the segments defined inside the picture, with their objects.
  virtual void EndPage();
  virtual void BeginSegment(int32_t id, const char* name, const double bounds[4]);
  virtual void EndSegment();
  virtual bool BeginFigure();
  virtual void EndFigure();
  virtual void NewRegion();
  virtual bool BeginProtectionRegion(int32_t id);
  virtual void EndProtectionRegion();
  virtual void SetRegionIndicator(int32_t id, int32_t value);
  virtual void BeginText(const DPoint& anchor, double boxWidth, double boxHeight);
  virtual void RestartText();
  // Line feeds become carriage returns in place; text set right to left
  // is reversed in place.
  virtual void AddText(char* bytes, int32_t count);
  virtual void EndText();

  // Kit coordinates to document points by the current picture's mapping.
  DPoint MapPoint(double x, double y) const;
  // Both corners through MapPoint: first x, first y, second x, second y.
  DRect MapRect(double x1, double y1, double x2, double y2) const;
  DPoint ScaleVector(double x, double y) const;
  double ScaleLength(double value) const;

  CPicture* picture() const { return currentPicture.get(); }

  // Two colours and seven words of the stream: the fourth word is the kit's
  // picture value (record 0x2fc), the seventh the maximum colour index.
  CColorDef streamColours[2];
  int32_t streamWords[7] = {0, 0, -1, -1, 0, 0, 0};
  std::unique_ptr<CPicture> outerPicture;
  std::unique_ptr<CPicture> currentPicture;
  CImportState state;
  int32_t pageCount = 0;
  SegmentMap segmentMap;
  int32_t currentSegment = 0;

  int32_t& kitPictureValue() { return streamWords[3]; }
  int32_t& maxColorIndex() { return streamWords[6]; }

 protected:
  // The picture whose text object text goes into; null without one.
  CPicture* TextPicture() const;
  // Text that is no framed text goes in as one run, reversed when it is set
  // right to left; false for framed text, which is left alone.
  bool InsertPointText(CTextDef& text, const TextStyle& style, char* bytes, int32_t count, bool vertical);
  // The figure of the innermost open protection region; null when none is
  // open.
  CFigure* BackRegionFigure() const;

 private:
  // A BEGIN SEGMENT of an id already defined begins nothing, and its END
  // SEGMENT must then leave the pictures alone.
  bool segmentBegun_ = false;
};

// A stream point in document points by a picture mapping: scale x and y,
// direction x and y, origin x and y (the origin's y at the top).
DPoint MapByPicture(const double mapping[6], double x, double y);

// Insert a run with its font, size, inks and spacing, replacing the
// selection's style.
inline constexpr uint32_t kTextRunMode = obj::kImportedRunFields | 0x60000000;
// The paragraph fields a piece of framed text sets.
inline constexpr uint32_t kParagraphFieldsMask = 4540;
// The host's text record being edited.
TextRecord** ActiveText();

// Drops a segment definition: the host objects it collected go with it.
void ReleaseSegment(SegmentEntry& segment);

}  // namespace lm::import
