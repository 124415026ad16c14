// The link of an exported object, asked of the URL engine module
// (TM_GET_OBJECT_URL). Every exporter asks through these so that a missing
// engine, a refused request and an incomplete answer mean the same to all:
// without the URL engine no object has a link.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/suites/url_engine.h"

namespace lm::exportkit {

// Asks the URL engine for `object`'s link in `areaMode` (kUrlAreas...).
// 0 with the blocks in `record` (the caller frees them), or with a cleared
// record when the object has no link; -1 without the engine, on a refused
// request or an answer that lacks its blocks (the record then cleared); else
// the engine's error.
int32_t GetObjectUrlRecord(ObjectRef object, int32_t areaMode, ObjectUrlRequest* record);
// 1 when the link text was copied into `buffer`; 0 when the object has no
// link (a text object has none of its own: its runs carry them); -1 on a failure, a null buffer, or a text of `size`
// bytes or more (the buffer then holds an empty text).
int32_t GetAnchorText(ObjectRef object, char* buffer, size_t size);

}  // namespace lm::exportkit
