// The "QZX LM Speller Suite": published at start-up once the dictionaries
// opened, withdrawn and restored as the host asks.
#pragma once

#include <cstdint>

namespace lm::speller {

void PublishSpellerSuite();
int32_t WithdrawSpellerSuite();
int32_t RestoreSpellerSuite();

}  // namespace lm::speller
