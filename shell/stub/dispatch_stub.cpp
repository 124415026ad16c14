// A test that links a module's engine gets the plug-in shell with it, which
// hands every message to the module's dispatcher. The dispatcher belongs to
// the module itself, not to the engine: a test's own process answers nothing.
#include <cstdint>

int32_t ToolDispatch() { return 0; }

// An exporter's door also makes its filter object.
namespace lm::exportkit {
class LmFilter;
LmFilter* CreateModuleFilter() { return nullptr; }
}  // namespace lm::exportkit
