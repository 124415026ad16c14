#include "svg_links.h"

#include <string>

#include "exportkit/text_encoding.h"
#include "svg_document.h"
#include "svg_markup.h"

namespace lm::vectorweb {

int32_t WriteLinkAttributes(lm::exportkit::MarkupNode& node, const char* link, const SvgDocFile* file) {
  if (link == nullptr || *link == '\0') return node.AddAttribute(kNameXlinkHref, "#", 0);
  std::string target = link;
  bool sameWindow = false;
  if (file != nullptr && file->PageLink(link, &target, &sameWindow) && target == "#")
    return node.AddAttribute(kNameXlinkHref, "#", 0);
  const char* escaped = lm::exportkit::EscapeUrl(target.c_str());
  const std::string href = XmlText(escaped != nullptr ? escaped : target.c_str());
  return node.AddAttribute(kNameXlinkHref, href.c_str(), 0) &&
                 node.AddAttribute(kNameTarget, sameWindow ? "_self" : "_top", 0)
             ? 1
             : 0;
}

}  // namespace lm::vectorweb
