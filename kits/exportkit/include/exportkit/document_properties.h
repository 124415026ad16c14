// The current document's summary properties by the small index the writers
// use for them.
#pragma once

#include <cstdint>

namespace lm::exportkit {

// 1 title, 2 subject, 3 author, 4 company, 5 keywords, 6 comments,
// 7 last saved by, 8 revision number.
inline constexpr int32_t kPropertyIndexTitle = 1;
inline constexpr int32_t kPropertyIndexSubject = 2;
inline constexpr int32_t kPropertyIndexAuthor = 3;
inline constexpr int32_t kPropertyIndexCompany = 4;
inline constexpr int32_t kPropertyIndexKeywords = 5;

// The text of property `index` (1..8) in a buffer of the module's that the
// next call overwrites; null for another index, without the properties
// suite, or when the document holds no such text.
const char* GetDocumentProperty(int32_t index);

}  // namespace lm::exportkit
