// The shell linked in through the export kit calls the module's dispatcher;
// the library tests are no module and answer nothing.
#include <cstdint>

int32_t ToolDispatch() { return 0; }
