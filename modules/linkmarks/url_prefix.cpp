#include "url_prefix.h"

#include <cstring>

#include "linkmarks_ids.h"
#include "sdk/tool_string.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

// In the order a text is tested: "http://www." before "http://".
constexpr int32_t kPrefixIds[] = {kStrHttpWww, kStrHttp, kStrFtp, kStrMailto};

std::string Prefix(int32_t id) { return ToolString().FromResource(id).Text(); }

}  // namespace

std::string WithUrlPrefix(const char* field, int32_t entry) {
  if (entry < 1 || entry > 4) return field;
  std::string text(field);
  StripControlChars(text.data());
  text.resize(std::strlen(text.c_str()));
  // What the field shows for several URLs is no URL to put a prefix on.
  if (StartsWithNoCase(text.c_str(), Prefix(kStrUrlsInText).c_str()) != 0 || text == Prefix(kStrUrlsDiffer))
    text.clear();
  int32_t current = 0;
  size_t currentLength = 0;
  for (const int32_t id : kPrefixIds) {
    const std::string prefix = Prefix(id);
    if (StartsWithNoCase(text.c_str(), prefix.c_str()) != 0) {
      current = id;
      currentLength = prefix.size();
      break;
    }
  }
  const int32_t chosen = kPrefixIds[entry - 1];
  const std::string rest = text.substr(currentLength);
  return chosen == current ? rest : Prefix(chosen) + rest;
}

}  // namespace lm::linkmarks
