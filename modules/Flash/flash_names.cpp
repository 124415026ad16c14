#include "flash_names.h"

#include <cstring>

namespace lm::flash {

std::string MakePageFileName(const std::string& base, const std::string& pageName, bool single) {
  return single ? base : base + "-" + pageName;
}

std::string UniqueNames::Make(const std::string& name) {
  static const char kUnsafe[] = ":*!?@#$%^&+=< >(){}[]|/\\~`\t\n\r\b";
  std::string base = name;
  for (char& c : base)
    if (c != '\0' && std::strchr(kUnsafe, c) != nullptr) c = '_';
  std::string candidate = base;
  for (int counter = 1;; ++counter) {
    bool conflict = false;
    if (!candidate.empty())
      for (const std::string& used : used_)
        if (used.find(candidate) != std::string::npos) {
          conflict = true;
          break;
        }
    if (!conflict) break;
    candidate = base + "_" + std::to_string(counter);
  }
  used_.push_back(candidate);
  return candidate;
}

}  // namespace lm::flash
