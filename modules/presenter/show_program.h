// The stand-alone show's program: the template player's bytes with one more
// section, "LmSlides", that holds the show record and one record a slide
// image. The player finds the section by its name.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sdk/procs/layout_types.h"
#include "show_settings.h"

namespace lm::presenter {

enum class ProgramStatus {
  kDone,
  kNotAProgram,   // no executable image headers, or cut inside them
  kNoHeaderRoom,  // no room for one more section header before the first section's data
  kNoSection,     // the show's section is missing, or the template has one already
};

// Adds the empty section after the template's sections, with the show
// record of `settings` as its first 24 bytes at the template's old end.
ProgramStatus AddShowSection(std::vector<uint8_t>& program, const ShowSettings& settings);

// Appends one slide record: the image's length, the slide's number (from 1),
// its transition record (zeros for none) and the image's bytes.
ProgramStatus AppendShowSlide(std::vector<uint8_t>& program, uint32_t slideNumber, const PageTransition* transition,
                              std::span<const uint8_t> jpeg);

// Pads the section to the next multiple of 4096 bytes (a whole 4096 when it
// ends on one already) and grows the image size to take it in.
ProgramStatus FinishShowSection(std::vector<uint8_t>& program);

}  // namespace lm::presenter
