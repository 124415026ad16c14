// Type in plain words for the Type dialog's Description: each attribute a
// label and its value, separated by "; "; and the description of a style,
// the chain of styles it is based on with what each adds.
#pragma once

#include <string>

#include "description_text.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// `all`: every item with its value, whatever the masks say. True when an
// item was written.
bool DescribeParagraphAttributes(DescriptionText& text, const TypeAttributes& record, bool all);
bool DescribeCharacterAttributes(DescriptionText& text, const TypeAttributes& record, bool all);

// A character record (isCharStyle) by its character style chain, a
// paragraph one by its paragraph style chain.
std::string DescribeTypeAttributes(const TypeAttributes& record);

}  // namespace lm::fontstyler
