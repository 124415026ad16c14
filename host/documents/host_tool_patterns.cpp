// The host tool 'PATS': the owner of the 8 x 8 pattern inks. The raster
// port paints them itself; as their owner this tool puts the data of a
// pattern stored in the other byte order back into the host's.
#include "host/documents.h"
#include "host/paint_records.h"
#include "host/tools.h"
#include "sdk/procs/drawing_types.h"

namespace lm::host {
namespace {

int32_t AnswerPatternTool(uint32_t code, void* data, uintptr_t size) {
  if (code == TM_SWAP_FILL_DATA) SwapPatternInk(data, size);
  return 0;
}

}  // namespace

void RegisterPatternTool(Tools& tools) { tools.RegisterHostTool(kInkPattern, &AnswerPatternTool); }

}  // namespace lm::host
