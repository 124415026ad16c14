// A page-level item's Options: its name (both names of a spread), the lock
// and password its own layers share, a slide's transition to the next slide
// and a frame's duration; several selected slides or frames take the first
// one's transition and duration. One undo step, recorded and replayed.
#pragma once

#include <cstdint>

#include "layer_attributes.h"
#include "layout_actions.h"
#include "layout_queries.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kSlideOptionsDialogId = 5040;
inline constexpr int16_t kPageOptionsDialogId = 5003;
inline constexpr int16_t kSpreadOptionsDialogId = 5120;
inline constexpr uint32_t kSetPageOptionsActionId = 26355;
inline constexpr int16_t kMaxFrameDuration = 32767;

struct PageOptionsRecord {
  char name[kPageNameSize];  // the left page's in a spread
  PageRef page;
  PageTransition transition;
  uint8_t changed;
  int32_t palette;
  int32_t transitionCount;
  // Only ever a newly typed password: the host keeps the page's as a hash,
  // so an empty field with hasPassword set keeps the password it has.
  char password[kLayerPasswordSize];
  int32_t hasPassword;
  int32_t locked;
  int32_t passwordUniform;
  int16_t frameDuration;
  const PageRef* otherPages;  // the other selected pages, otherCount of them
  int32_t otherCount;
  char rightName[kPageNameSize];
  // The page's transition as the dialog found it: put back whatever the
  // dialog tried meanwhile, and kept by the "Unknown" entry.
  PageTransition shownTransition;
};

// The page's present options, as the dialog opens on them.
PageOptionsRecord ReadPageOptions(PageRef page);
// 0 when no dialog suits the document (a facing value other than 0 or 2).
int16_t PageOptionsDialogId();
// Nonzero on OK. The transition the dialog sets on the page while it runs
// (a kind chosen, Try) is taken back when it closes either way.
uint8_t RunPageOptionsDialog(PageOptionsRecord* record);
// Writes the record to `page`, stopping at the first failing change.
int32_t ApplyPageOptions(PageRef page, const PageOptionsRecord& record);
// The palette's Options on its selected page-level rows.
void ShowPageOptions(DialogWindow* palette);

class SetPageOptionsAction : public LayoutStep {
 public:
  SetPageOptionsAction();
  explicit SetPageOptionsAction(const PageOptionsRecord& record);
  ~SetPageOptionsAction() override;
  PageOptionsRecord options{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

bool ReplayPageOptionsAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
