#include "svg_links.h"

#include <string>

#include "exportkit/text_encoding.h"
#include "svg_markup.h"

namespace lm::vectorweb {

int32_t WriteLinkAttributes(lm::exportkit::MarkupNode& node, const char* link) {
  if (link == nullptr || *link == '\0') return node.AddAttribute(kNameXlinkHref, "#", 0);
  const char* escaped = lm::exportkit::EscapeUrl(link);
  const std::string href = XmlText(escaped != nullptr ? escaped : link);
  return node.AddAttribute(kNameXlinkHref, href.c_str(), 0) && node.AddAttribute(kNameTarget, "_top", 0) ? 1 : 0;
}

}  // namespace lm::vectorweb
