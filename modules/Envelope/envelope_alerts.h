// The module's alerts: one of its own strings with the host's OK button.
#pragma once

#include <cstdint>
#include <string>

namespace lm::envelope {

// The host's text of the alert button.
inline constexpr int32_t kHostStrOk = 10004;

std::string ModuleString(int32_t id);
void Alert(const std::string& text);
void AlertString(int32_t id);

}  // namespace lm::envelope
