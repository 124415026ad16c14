// The slide show player: the current document's slides, one at a time, in a
// modal window of the screen's size, moved on by keys, clicks and the timer,
// with loop and progressive build (layer by layer).
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/layout_types.h"
#include "show_settings.h"

namespace lm::presenter {

// A transition's preview: the show starts on `page`, every slide comes in
// with `transition`, and the second advance ends it.
struct ShowPreview {
  PageRef page;
  PageTransition transition;
};

// Plays the show; the document's current page, redraw state and layer
// visibility are what they were before. 0, or the failure the host gave.
int32_t PlaySlideShow(const ShowSettings& settings, const ShowPreview* preview = nullptr);

// The class of the player's window; made by the first show, gone at quit.
void ForgetPlayerClass();

}  // namespace lm::presenter
