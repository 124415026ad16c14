// The module's dispatcher: the compression suite's publication, its
// withdrawal and its return; every other message is answered 0.
#include "compression_suite.h"
#include "sdk/messages.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::squeeze {
namespace {

const MessageTable kMessages = MessageTable{}
                                   .On<TM_PUBLISH_SUITES>([] { PublishCompressionSuite(); })
                                   .On<TM_RESTORE_SUITES>([] { ReplaceCompressionSuite(); })
                                   .On<TM_WITHDRAW_SUITES>([] { WithdrawCompressionSuite(); });

}  // namespace

int32_t CompressionDispatch() {
  kMessages.Dispatch(*CurrentToolParams);
  return 0;
}

}  // namespace lm::squeeze

int32_t ToolDispatch() { return lm::squeeze::CompressionDispatch(); }
