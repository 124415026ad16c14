// What an imported document takes from the file's document record: its
// extent, rulers, grid values, guide list, page setups and drawing scales
// (into the current document's settings), then every page's guides and grid.
#pragma once

namespace lm::legacydoc {

class DocumentReader;

// The extent, the document settings with the page setup applied, and the
// drawing scales of a document the import made.
void ApplyDocumentSetup(DocumentReader& reader);

// Gives every page of the current document the guides of its settings'
// guide list and its grid, then empties the list.
void ApplyGuidesAndGrids();

}  // namespace lm::legacydoc
