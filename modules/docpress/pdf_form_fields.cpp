#include "pdf_form_fields.h"

#include <algorithm>

#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "sdk/fixed.h"
#include "sdk/services/page_service.h"
#include "sdk/text_records.h"

namespace lm::docpress {

PdfFieldLayout LayOutTextField(std::string_view text, int16_t alignment, const FixedRect& bounds, double fontSize,
                               int32_t pageHeight, int32_t resolution) {
  PdfFieldLayout field;
  text = text.substr(0, std::min<size_t>(text.size(), 1023));
  // Only blanks is no value; otherwise the whole text, leading blanks too.
  if (text.find_first_not_of(' ') != std::string_view::npos) field.value.assign(text);
  // Stars alone are a password: the field shows none of them.
  if (!field.value.empty() && field.value.find_first_not_of('*') == std::string::npos) {
    field.value.clear();
    field.flags |= kPdfFieldPassword;
  }
  // A box lower than a line grows to a line around its middle; one that
  // would then reach above the page starts at the page's top.
  const Fixed line = DoubleToFixed(fontSize * 1.2);
  Fixed top = bounds.top, bottom = bounds.bottom;
  const Fixed height = bottom - top;
  if (height <= line) {
    if (top >= line) {
      const Fixed half = (line - height) / 2;
      top -= half;
      bottom = top + line;
    } else {
      top = 0;
      bottom = line;
    }
  } else if (height > 2 * line) {
    field.flags |= kPdfFieldMultiline;
  }
  Fixed left = bounds.left, right = bounds.right;
  if (resolution != 0 && resolution != 72) {
    const double scale = resolution / 72.0;
    for (Fixed* v : {&top, &left, &bottom, &right}) *v = DoubleToFixed(FixedToDouble(*v) * scale);
  }
  const Fixed h = IntToFixed(pageHeight);
  field.rect = {h - top, left, h - bottom, right};
  field.quadding = alignment == -1 ? 2 : alignment == 1 ? 1 : 0;
  return field;
}

bool IsFormFieldText(ObjectRef object) {
  if (Host().GetObjectKind(object) != kObjectText) return false;
  const auto* data = static_cast<const TextObjectData*>(Host().GetTextObjectData(object));
  return data != nullptr && (data->flags & kTextFormField) != 0;
}

bool DocumentHasFormFields() {
  PageService& pages = *Services().page;
  for (int32_t index = 1, count = pages.GetPageCount(); index <= count; ++index) {
    // Into groups too: a field in a group is a field all the same.
    exportkit::FilteredObjectIterator objects(pages.GetPageByIndex(index), 1, 1);
    ObjectRef object = kNoObject;
    exportkit::ObjPosition position{};
    while (objects.Next(&object, &position) == 1)
      if (IsFormFieldText(object)) return true;
  }
  return false;
}

int16_t FirstParagraphAlignment(const TextObjectInfo& info) {
  if (info.paragraphs == nullptr) return 0;
  auto* block = const_cast<TextStyleBlock*>(info.paragraphs);
  const ParagraphFormat* formats = FormatsOf(block);
  for (int32_t i = 0; i < block->formatCount; ++i)
    if (formats[i].inUse != 0) return formats[i].alignment;
  return 0;
}

}  // namespace lm::docpress
