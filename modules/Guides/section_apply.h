// Applying a Column Guides record to its page and the other pages it names,
// and picking the section the Column Guides command edits.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "section_record.h"

namespace lm::guides {

// The record's change (or its deletion) in one undo group, with the pages
// its "Apply to" names; a failure drops the group and is reported.
void ApplyColumnGuides(PageRef page, ColumnGuidesRecord** block);
// Copies section `index` of `page` to the pages `applyTo` names.
int32_t CopySectionToPages(PageRef page, int32_t index, int32_t applyTo);
// Deletes the sections named `name` on the pages `applyTo` names.
int32_t DeleteNamedSections(PageRef page, const char* name, int32_t applyTo);
// The page of the spread a section lies mostly on; `*straddles` 1 when it
// crosses the spread's middle edge.
PageRef SectionPageInSpread(PageRef page, int32_t index, int32_t* straddles);
// Marks the section's area (with `oldArea`, when given) for redrawing.
int32_t InvalidateSectionArea(PageRef page, int32_t index, const FixedRect* oldArea);
// The section the Column Guides command edits: the page's first, or a new
// one over the page's layout rectangle (`*isNew` 1) when it has none.
int32_t PickSectionForCommand(int32_t* index, int32_t* isNew);
// -999 with the locked-layer alert when the page's guide layer is locked.
int32_t RefuseLockedGuideLayer(PageRef page);

}  // namespace lm::guides
