// The URL engine suite "QZXLMPict Url Eng Suite" (30 entries) and its
// publication: published at start-up, withdrawn and restored on the host's
// messages.
#pragma once

#include <cstdint>

#include "sdk/suites/url_engine.h"

namespace lm::linkmarks {

void FillUrlEngineSuiteTable(PictUrlEngSuite& table);
int32_t PublishUrlEngineSuite();
int32_t RestoreUrlEngineSuite();
// Puts the broker's placeholder in every entry, so a caller during the
// withdrawal gets the placeholder's failure instead of a null call.
int32_t WithdrawUrlEngineSuite();

// Entries 0 to 7, also called by the module itself.
int32_t SuiteAddUrlReference(int32_t number);
int32_t SuiteReleaseUrlReference(int32_t number);
int32_t SuiteSetUrlText(int32_t number, const char* text);
int32_t SuiteNewUrlEntry(int32_t* number, const char* text);
int32_t SuiteGetUrlHandle(int32_t number, const char** text);
int32_t SuiteGetUrlSize(int32_t number, uint32_t* size);
int32_t SuiteGetObjectUrlIndex(ObjectRef object, int32_t* number);
int32_t SuiteSetObjectUrlIndex(ObjectRef object, int32_t number);

}  // namespace lm::linkmarks
