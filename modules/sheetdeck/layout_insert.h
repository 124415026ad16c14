// The Layout menu's Insert: a number of new sheets, pages, slides or
// frames before or after a given one; recorded and replayed with or
// without the dialog.
#pragma once

#include <cstdint>

#include "layout_actions.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kInsertItemsActionId = 26372;
// The dialogs by the document's kind, one layout.
inline constexpr int16_t kInsertSheetsDialogId = 5013, kInsertPagesDialogId = 5011, kInsertSlidesDialogId = 5012,
                         kInsertFramesDialogId = 5112;
// More items than this are never made at once.
inline constexpr int32_t kMaxInsertCount = 999;

struct InsertRequest {
  int32_t count;
  int32_t index;  // from 1 among the page-level items without the master
  int32_t after;  // 1 after, 0 before
};

// One after `page`, or after its spread's second page when it is the first.
InsertRequest GetDefaultInsertRequest(PageRef page);
// One undo step; a count outside 1..kMaxInsertCount or an index beyond the
// items does nothing and answers 0.
int32_t InsertItems(const InsertRequest& request);
// Nonzero on OK.
uint8_t RunInsertDialog(InsertRequest* request);
void InsertCommand(PageRef page);

class InsertItemsAction : public LayoutStep {
 public:
  InsertItemsAction();
  explicit InsertItemsAction(const InsertRequest& request);
  InsertRequest insert{1, 1, 1};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

bool ReplayInsertAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
