#include "flow_state.h"

namespace lm::flowwrap {

FlowState& Flow() {
  static FlowState state;
  return state;
}

}  // namespace lm::flowwrap
