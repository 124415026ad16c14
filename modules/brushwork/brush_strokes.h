// The paint entries of the Paintbrush, the Eraser and the Marker. Each lays
// a dab of the brush every `spacing` pointer positions, raising the
// stroke's coverage toward its opacity (the Marker: to it at once), and
// composites what is pending in batches and whenever the pointer rests.
// The three differ only in the rules of their table (brush_strokes.cpp).
#pragma once

#include <cstdint>

#include "stroke_dabs.h"

namespace lm::brushwork {

// How a tool's dabs and batches go.
enum class CounterRule : uint8_t {
  kRoundedSpacing,       // the dab takes (spacing x size + 0.5), truncated, off the counter
  kTruncatedDifference,  // the dab truncates counter - (spacing x size + 0.5)
  kSpacingInStep,        // the step takes `spacing` off after the dab
};
enum class FlushRule : uint8_t {
  kThreshold,  // the union reaches flushThreshold, or a second has passed
  kWaste,      // the union wastes more than 8 pixels, or the clock passed a second beyond the whole second
};
struct StrokeRules {
  CoverageRaise raise;
  bool strengthAfterFade;  // the strength takes the fade this dab lowered
  CounterRule counter;
  FlushRule flush;
  bool flushBeforeCoverage;  // a failed flush then leaves the dab's coverage out
  bool settle;               // the coverage lands before the flush decision
  bool paintbrushPlacement;  // no dab beyond the brush; small brushes at fractions of a pixel
  int16_t (*composite)(FilterRecord& record, BrushStroke& stroke);  // the pending area into the image
  bool exactClock = false;                                          // a batch's time kept exactly, not in whole seconds
  // A dab whose coverage failed still decides on the flush (whose result
  // then replaces the error) and still adds its area to the pending one.
  bool flushAfterCoverageError = false;
};

// A tool's stroke step, dab and flush by its rules.
int16_t RuledStrokeStep(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules);
int16_t RuledDab(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules);
int16_t RuledFlush(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules);

using PaintbrushStroke = BrushStroke;
using EraserStroke = BrushStroke;
using MarkerStroke = BrushStroke;

// `data` points to a word holding the stroke's address.
void PaintbrushEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void EraserEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void MarkerEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// The selectors of the strokes.
int16_t PaintbrushStrokeBegin(FilterRecord& record, PaintbrushStroke& stroke);
int16_t PaintbrushStrokeStep(FilterRecord& record, PaintbrushStroke& stroke);
int16_t PaintbrushStrokeEnd(FilterRecord& record, PaintbrushStroke& stroke);
int16_t EraserStrokeBegin(FilterRecord& record, EraserStroke& stroke);
int16_t EraserStrokeStep(FilterRecord& record, EraserStroke& stroke);
int16_t EraserStrokeEnd(FilterRecord& record, EraserStroke& stroke);
int16_t MarkerStrokeBegin(FilterRecord& record, MarkerStroke& stroke);
int16_t MarkerStrokeStep(FilterRecord& record, MarkerStroke& stroke);
int16_t MarkerStrokeEnd(FilterRecord& record, MarkerStroke& stroke);

// Composites the Eraser's pending coverage as erasing.
int16_t EraserFlush(FilterRecord& record, EraserStroke& stroke);

}  // namespace lm::brushwork
