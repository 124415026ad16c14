// The shell linked in through the export kit calls the module's dispatcher;
// the test program is no module and answers nothing.
#include <cstdint>

int32_t ToolDispatch() { return 0; }
