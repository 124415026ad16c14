// Pictures of a page's objects: an object (over what lies beneath it) drawn
// by the host into pixels and written as a GIF or JPEG file of the export's
// resource folder through the framework's image cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "html_options.h"
#include "htmlkit/html_doc_file.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::webpage {

// Whole pixels (one per point) that cover `bounds`.
lm::Rect32 PixelArea(const lm::FixedRect& bounds);

// Draws `objects` in order into white interleaved RGB pixels of `area`.
// 0 on success; the host's status otherwise.
int32_t RenderObjects(const std::vector<lm::ObjectRef>& objects, const lm::Rect32& area, std::vector<uint8_t>& rgb);

// Writes the pixels as an image file (format per the options) and gives its
// reference for the markup in *url; 1 on success.
int32_t WritePageImage(const std::vector<uint8_t>& rgb, const lm::Rect32& area, HtmlOptions& options,
                       lm::htmlkit::HtmlDocFile& file, std::string* url);

}  // namespace lm::webpage
