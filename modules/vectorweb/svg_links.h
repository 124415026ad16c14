// Links of exported objects: the object's link text asked of the URL engine
// module (TM_GET_OBJECT_URL), and the attributes of the "a" element written
// around an object that has one. Without the URL engine no object has a link.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/markup.h"
#include "sdk/procs/documents_types.h"
#include "sdk/suites/url_engine.h"

namespace vectorweb {

// Asks the URL engine for `object`'s link in `areaMode` (kUrlAreas...).
// 0 with the blocks in `record` (the caller frees them), or with a cleared
// record when the object has no link; -1 without the engine, on a refused
// request or an answer that lacks its blocks (the record then cleared); else
// the engine's error.
int32_t GetObjectUrlRecord(lm::ObjectRef object, int32_t areaMode, lm::ObjectUrlRequest* record);
// 1 when the link text was copied into `buffer`; 0 when the object has no
// link; -1 on a failure, a null buffer, or a text of `size` bytes or more
// (the buffer then holds an empty text).
int32_t GetAnchorText(lm::ObjectRef object, char* buffer, size_t size);
// "xlink:href" (the link URL-escaped and fit for XML, or "#" for an empty
// link) and "target" on the element added last to `node`.
int32_t WriteLinkAttributes(lm::exportkit::MarkupNode& node, const char* link);

}  // namespace vectorweb
