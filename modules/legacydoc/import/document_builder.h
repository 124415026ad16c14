// Building a host document from a version 3 file that the reader holds:
// counting the objects, the document and its layers, the objects of every
// layer, the drawing scales and extent, the warnings and the report of the
// kinds the host lacks.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

// The member numbers of group `number`, as far as its data holds them.
std::vector<int32_t> GroupMembers(DocumentReader& reader, int32_t number);
// The stepping of the progress display for `total` objects.
void SetProgressSteps(int32_t total);

// Counts the objects every layer lists, following group member lists once
// each (a group met again, or a list that leads back into itself, is counted
// once and noted as unreadable); finds the unreferenced slide and style records.
void CountObjects(DocumentReader& reader);

// The whole import after the file was read; true on success. Failures leave
// their code in the import state.
bool BuildDocument(DocumentReader& reader);

// Layer `layer` of `page` takes the state, colour and name of old layer `a`.
void SetLayerFrom(DocumentReader& reader, int32_t a, PageRef page, LayerRef layer);

// A presentation: one slide per old layer (the master layer on the master
// page when the document has one), each with its transition; the slide
// settings go to the slide show's preferences. True on success.
bool ConvertSlides(DocumentReader& reader);

// The kinds the host lacks, told to the import checker when it is loaded.
void ReportMissingKinds();
// The unrecognisable-data alert, once, when a record was dropped.
void WarnUnrecognised();

// The drawing scale of a Macintosh `ratio`: a negative ratio r enlarges by
// -r, a positive one reduces by 1/r; 0 leaves the drawing unscaled.
int32_t MacintoshScale(int16_t ratio);

}  // namespace lm::legacydoc
