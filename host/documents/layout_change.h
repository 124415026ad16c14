// Undoable changes of the page layout: which layers sit on which pages, and
// the attributes of pages and layers. Construct a LayoutChange with every
// page and layer the change touches before it, make the change, then
// Commit(): the step keeps both states and swaps them on undo and redo,
// telling the observers each time.
#pragma once

#include <memory>
#include <vector>

#include "host/documents.h"

namespace lm::host {

class Host;
class LayoutSnapshot;

// A layer state to announce with TM_NOTIFY_LAYER_STATE_CHANGED after the
// change and after each undo and redo: the value of `bit` (a LayerFlag) of
// the layer as it is on `page` (0: the layer itself).
struct LayerNotice {
  PageRef page = 0;
  LayerRef layer = kNoRef;
  uint32_t bit = 0;
};

class LayoutChange {
 public:
  LayoutChange(Host& host, const std::vector<PageRef>& pages, const std::vector<LayerRef>& layers);
  ~LayoutChange();
  LayoutChange(const LayoutChange&) = delete;
  LayoutChange& operator=(const LayoutChange&) = delete;

  void Announce(LayerNotice notice) { notices_.push_back(notice); }
  // Puts the step into the undo history and announces the layer states;
  // nothing when nothing changed. A layer that the change took off its last
  // page is freed with its objects when the step leaves the history (at once
  // when nothing is recorded).
  void Commit();

 private:
  Host& host_;
  std::vector<PageRef> pages_;
  std::vector<LayerRef> layers_;
  std::unique_ptr<LayoutSnapshot> before_;
  std::vector<LayerNotice> notices_;
};

// Takes the layer's instance off the page inside a LayoutChange that names
// both; a layer off its last page is kept, out of reach, for the step.
int32_t TakeLayerOffKept(Documents& documents, PageRef page, LayerRef layer);

// Broadcasts TM_NOTIFY_LAYER_STATE_CHANGED for each notice.
void AnnounceLayerStates(Host& host, const std::vector<LayerNotice>& notices);

}  // namespace lm::host
