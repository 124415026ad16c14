// The misspelling rules tried by the suggestions (see misspelling_rules.cpp).
#pragma once

#include <cstddef>

namespace lm::lexiconkit {

struct MisspellingRule {
  const char* pattern;
  const char* replacement;
};
extern const MisspellingRule kMisspellingRules[];
extern const size_t kMisspellingRuleCount;

}  // namespace lm::lexiconkit
