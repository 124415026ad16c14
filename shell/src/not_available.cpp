// The one way a module says that something of it is not built yet.
#include "shell/not_available.h"

#include "sdk/filter_records.h"
#include "sdk/menu_label.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm {

int16_t TellNotAvailable(const char* operation, const std::string& name) {
  const std::string detail = name + " is not available yet";
  Host().ShowErrorAlert(kFilterNotAvailable, ToolString(operation), ToolString(detail.c_str()));
  return kFilterNotAvailable;
}

int16_t TellCommandNotAvailable(MenuHandle item) {
  char text[256] = {};
  Host().GetMenuItemText(item, text, sizeof text);
  const std::string label = MenuLabel(text);
  return TellNotAvailable("run the command", label.empty() ? std::string("this command") : label);
}

}  // namespace lm
