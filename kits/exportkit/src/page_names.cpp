#include "exportkit/page_names.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "exportkit/host_access.h"
#include "exportkit/text_encoding.h"
#include "sdk/services/page_service.h"

namespace lm::exportkit {
namespace {

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

uint32_t NameCodePage(const char* name) {
  const auto* p = reinterpret_cast<const uint8_t*>(name != nullptr ? name : "");
  while (*p != 0) {
    const uint8_t lead = *p++;
    int extra = lead < 0x80                             ? 0
                : (lead & 0xE0) == 0xC0 && lead >= 0xC2 ? 1
                : (lead & 0xF0) == 0xE0                 ? 2
                : (lead & 0xF8) == 0xF0 && lead <= 0xF4 ? 3
                                                        : -1;
    if (extra < 0) return GetAnsiCodePage();
    for (; extra > 0; --extra, ++p)
      if ((*p & 0xC0) != 0x80) return GetAnsiCodePage();
  }
  return kUtf8CodePage;
}

std::string GetPageName(int32_t pageIndex) {
  PageService& pages = *Services().page;
  const PageRef page = pageIndex >= 1 ? pages.GetPageByIndex(pageIndex) : pages.GetCurrentPage();
  char name[128] = {};
  if (page == kNoRef || pages.GetPageName(page, name, sizeof name) != 0) return {};
  name[sizeof name - 1] = '\0';
  return name;
}

std::vector<std::string> UniquePageNames(int32_t count, const std::function<std::string(int32_t)>& make) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (int32_t page = 1; page <= count; ++page) {
    std::string base = make(page);
    if (base.empty()) base = std::to_string(page);
    std::string name = base;
    for (int32_t n = 2; taken.count(Folded(name)) != 0; ++n) name = base + "_" + std::to_string(n);
    taken.insert(Folded(name));
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace lm::exportkit
