// The Type dialog's paragraph pages: Paragraph (justification, line widths,
// leading, space around), Indent (margins, wrap margin, drop caps), Hyphens
// and Spacing (letter and word spacing, widows, orphans, keeps). The pages
// keep a few fields in step while the user types: the justification picks
// the line-width field in use, the leading mode its unit and start, drop cap
// lines and characters go together, and the spacings stay in order.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "type_attributes.h"
#include "type_dialog_items.h"

namespace lm::fontstyler {

void InitParagraphPage(DialogWindow* page, TypePane pane);
void FillParagraphPane(const TypeAttributes& record, TypePane pane);
// A change of item `item` to `value`; false for an item of no paragraph page.
bool ParagraphItemChanged(TypeAttributes& record, int32_t item, double value);

}  // namespace lm::fontstyler
