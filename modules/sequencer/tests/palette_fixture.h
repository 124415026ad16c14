// The sequencer with its palette open on a document, and a suite whose
// PlayStep only notes what it was asked to play (a Stop step raises the
// module's stop flag as the user's Stop does).
#pragma once

#include <vector>

#include "../palette_state.h"
#include "../row_table.h"
#include "sequencer_fixture.h"

namespace lm::sequencer {

using Ids = std::vector<uint32_t>;

// The action ids of the sequence's steps in order.
inline Ids StepIds(ActionManagerSuite& suite, Sequence sequence) {
  Ids ids;
  for (int32_t k = 1; k <= suite.CountSteps(sequence); ++k)
    ids.push_back(suite.GetStepActionId(suite.GetStepAt(sequence, uint32_t(k))));
  return ids;
}

class PaletteTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  void TearDown() override {
    if (palette_ != nullptr && procs().FindPalette(kOwner, kPaletteDialog) == palette_) procs().ClosePalette(palette_);
    SetSuite(suite_);
    SequencerTest::TearDown();
  }
  DialogWindow* Open() {
    bool chosen = false;
    host_.host().ui().ChooseMenuItem(kCommandsMenu, "Sequences...", &chosen);
    palette_ = procs().FindPalette(kOwner, kPaletteDialog);
    return palette_;
  }
  PaletteState& State() { return *GetPaletteState(palette_); }
  // The level and path of every row, as "level:set.sequence.step".
  std::vector<std::string> RowLabels() {
    std::vector<std::string> labels;
    for (uint32_t r = 1; r <= RowCount(palette_); ++r) {
      SequenceRow row{};
      GetRow(palette_, r, &row);
      labels.push_back(std::to_string(GetItemLevel(row.ref)) + ":" + std::to_string(row.path.set) + "." +
                       std::to_string(row.path.sequence) + "." + std::to_string(row.path.step));
    }
    return labels;
  }
  // PlayStep notes the step's action id instead of playing it.
  void NotePlays() {
    gPlayed = &played_;
    noting_ = suite();
    noting_.PlayStep = [](ActionStep step) -> int32_t {
      const uint32_t id = Suite() == nullptr ? 0 : gHost->GetStepActionId(step);
      gPlayed->push_back(id);
      gModes.push_back(gHost->GetStepDialogMode(step));
      if (id == kStopActionId) SetStopRequested(true);
      return 0;
    };
    gHost = suite_;
    gModes.clear();
    SetSuite(&noting_);
  }

  static inline std::vector<uint32_t>* gPlayed = nullptr;
  static inline std::vector<int32_t> gModes;
  static inline ActionManagerSuite* gHost = nullptr;
  DialogWindow* palette_ = nullptr;
  std::vector<uint32_t> played_;
  ActionManagerSuite noting_{};
};

}  // namespace lm::sequencer
