// The document view as a play leaves it while an edit of a module still
// runs: the current page with what the running edit draws over it (its
// handles), or with the handles of the selected plug-in objects, among the
// snapshots.
#pragma once

#include <string>

namespace lm::host {
class Host;
}

namespace lumaro {

// Under --snapshot, while a tool-event hook runs, writes "NN-view.png" of the
// current page with its flow markers and TM_HOOK_REDRAW drawn over it; with
// no hook but plug-in objects selected, the page with their owners' handles
// over it; nothing otherwise. With `hooksPaused` (the hooks toggled out
// while a modal dialog is over the view) the hooks are not asked to draw:
// the view shows what they left in it. A text of what went wrong, or empty.
std::string SaveEditViewPicture(lm::host::Host& host, bool hooksPaused = false);

}  // namespace lumaro
