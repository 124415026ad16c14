// The optimized image options of a slice as the Slice Properties dialog
// sums them up (a label and two lines), and the repair of a stored options
// word whose fields run past what the suite takes.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/suites/image_io.h"

namespace lm::webcutter {

struct OptionSummary {
  std::string label, line1, line2;
};
// `gifChosen`: the dialog's image format is GIF (labels an empty word).
OptionSummary SummarizeImageOptions(uint32_t word, bool gifChosen);
// Where the suite's options dialog starts for a slice without a word.
WebImageOptions OptimizerStartRecord(bool gif);
// A non-zero word brought into the suite's ranges; 0 for a word of no kind.
uint32_t NormalizeImageOptionsWord(uint32_t word);

}  // namespace lm::webcutter
