// The export's progress display: the texts of its stages and the user's
// cancel, shown while the module's export progress is raised
// (ExportProgressBegin), and left alone when it is not.
#pragma once

#include <array>
#include <cstdint>

#include "coders/colour_reduction.h"

namespace lm::rasterport {

// The module text of each reduction stage; 0 shows none for that stage.
using ReductionTexts = std::array<int32_t, 6>;

// The texts of a web image's own reduction: its palette, its dithering, the
// count of the dithered colours, the mapping of its colours and the pass
// that fills the index plane.
inline constexpr ReductionTexts kGifReductionTexts = {0, 10005, 10006, 10007, 10008, 10009};

class ExportReductionProgress final : public ReductionProgress {
 public:
  explicit ExportReductionProgress(const ReductionTexts& texts) : texts_(texts) {}
  // Moves the display on by one step of the stage; kReductionCancelled once
  // the user asked to stop.
  int32_t Step() override;
  void Stage(ReductionStage stage, uint32_t steps) override;

 private:
  ReductionTexts texts_;
  uint32_t done_ = 0, total_ = 1;
};

// Shows module text `id`, its "%d" filled with `number`.
void ShowProgressText(int32_t id, int32_t number = 0);
// kReductionCancelled when the user asked to stop, else 0.
int32_t ProgressCancelled();

}  // namespace lm::rasterport
