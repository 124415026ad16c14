// What the tools drew with the XOR pen during a play (pointer feedback that
// the next drawing takes away), kept for the snapshot folder.
#pragma once

#include <string>

namespace lm::host {
class Host;
}

namespace lumaro {

// Under --snapshot, writes "NN-feedback.json" when a tool drew feedback:
// {"lines": [[[h, v], [h, v]], ...], "frames": [[[h, v], ...], ...],
// "texts": [{"text": T, "at": [h, v]}, ...]} in document points, in the
// order drawn. A text of what went wrong, or empty.
std::string SaveDragFeedback(lm::host::Host& host);

// Under --snapshot, writes "NN-pointer.json" when the script pointed with
// the button up: [{"at": [h, v], "cursor": {"module": M, "id": N}, "help":
// {"id": N, "text": T}}, ...], one a move, in document points. A text of
// what went wrong, or empty.
std::string SavePointerShown(lm::host::Host& host);

// Under --snapshot, writes "NN-status.json" when the status line was
// written to: [{"field": F, "text": T}, ...] in the order shown. A text of
// what went wrong, or empty.
std::string SaveStatusLine(lm::host::Host& host);

}  // namespace lumaro
