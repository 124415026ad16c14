// What a text form field of the host becomes in the PDF form: its value,
// field flags, alignment and widget rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/pdf_page.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm {
struct TextObjectInfo;
}

namespace lm::docpress {

inline constexpr int32_t kPdfFieldMultiline = 0x1000;
inline constexpr int32_t kPdfFieldPassword = 0x2000;

struct PdfFieldLayout {
  std::string value;  // empty: none
  int32_t flags = 0;
  int32_t quadding = 0;  // 0 left, 1 centred, 2 right
  PdfPageBounds rect;    // PDF page coordinates, 16.16
};

// `text`: the field's characters; `bounds`: the object's box in host page
// coordinates (16.16, y downwards); `fontSize`: the size its text is shown
// in; `pageHeight`: whole points; `resolution`: the screen's, in dots per inch.
PdfFieldLayout LayOutTextField(std::string_view text, int16_t alignment, const FixedRect& bounds, double fontSize,
                               int32_t pageHeight, int32_t resolution);

// Whether the object is a text the host marks as a form field. Read from the
// text's stored flags: the text is not laid out for it.
bool IsFormFieldText(ObjectRef object);

// Whether an object of some page of the document is a text form field.
bool DocumentHasFormFields();

// The alignment of the text's first paragraph format in use (0 without one).
int16_t FirstParagraphAlignment(const TextObjectInfo& info);

}  // namespace lm::docpress
