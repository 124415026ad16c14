#include "url_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "linkmarks_ids.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Plug-in tools whose objects the host outlines say so with this flag.
constexpr uint32_t kToolFlagOutlined = 0x100;

}  // namespace

int32_t StripControlChars(char* text) {
  char* out = text;
  for (const char* in = text; *in != 0; ++in) {
    if (static_cast<signed char>(*in) >= 32 || static_cast<signed char>(*in) < 0) *out++ = *in;
  }
  *out = 0;
  return 0;
}

int32_t IsAllBlanks(const char* text) {
  for (; *text != 0; ++text) {
    if (*text != ' ') return 0;
  }
  return 1;
}

int32_t StartsWithNoCase(const char* text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  if (length > std::strlen(text)) return 0;
  for (size_t i = 0; i < length; ++i) {
    if (Upper(text[i]) != Upper(prefix[i])) return 0;
  }
  return 1;
}

int32_t AddSchemeToWwwText(char* text) {
  ToolString scheme;
  scheme.FromResource(kStrHttp);
  const size_t schemeLength = std::strlen(scheme.Text());
  const size_t length = std::strlen(text);
  if (length + schemeLength >= kMaxLinkText) return 1;
  if (length < 4) return 0;
  char start[5] = {Lower(text[0]), Lower(text[1]), Lower(text[2]), Lower(text[3]), 0};
  if (std::strcmp(start, "www.") != 0 && std::strcmp(start, "ww2.") != 0) return 0;
  std::memmove(text + schemeLength, text, length + 1);
  std::memcpy(text, scheme.Text(), schemeLength);
  return 0;
}

void CanonicalSoundKeyword(const char* text, char* out) {
  struct Keyword {
    int32_t id;
    const char* literal;
  };
  // "Sound Off:" is tried before "Sound On:".
  static constexpr Keyword kKeywords[] = {
      {kStrPlay, "Play:"}, {kStrSoundOff, "Sound Off:"}, {kStrSoundOn, "Sound On:"}};
  for (const Keyword& keyword : kKeywords) {
    ToolString localised;
    localised.FromResource(keyword.id);
    const size_t length = std::strlen(localised.Text());
    if (length == 0 || std::strncmp(text, localised.Text(), length) != 0) continue;
    const size_t literal = std::strlen(keyword.literal);
    const size_t rest = std::strlen(text + length);
    if (literal + rest >= kMaxLinkText) {
      out[0] = 0;
      return;
    }
    std::memcpy(out, keyword.literal, literal);
    std::memcpy(out + literal, text + length, rest + 1);
    return;
  }
  const size_t length = std::strlen(text);
  if (length >= kMaxLinkText) {
    out[0] = 0;
    return;
  }
  std::memcpy(out, text, length + 1);
}

int32_t BarePrefixId(const char* text) {
  static constexpr int32_t kPrefixes[] = {kStrHttpWww, kStrHttp,     kStrFtp,    kStrMailto,
                                          kStrPlay,    kStrSoundOff, kStrSoundOn};
  const size_t length = std::strlen(text);
  for (const int32_t id : kPrefixes) {
    ToolString prefix;
    prefix.FromResource(id);
    if (std::strlen(prefix.Text()) == length && StartsWithNoCase(text, prefix.Text()) != 0) return id;
  }
  return 0;
}

int32_t IsUnusableLinkText(const char* text) {
  if (const int32_t id = BarePrefixId(text)) return id;
  std::string copy(text);
  StripControlChars(copy.data());
  return IsAllBlanks(copy.c_str());
}

int32_t TruncateAtDotOrComma(char* text) {
  const size_t at = std::strcspn(text, ".,");
  text[at] = 0;
  return int32_t(at);
}

void BackslashesToSlashes(char* text) {
  for (; *text != 0; ++text) {
    if (*text == '\\') *text = '/';
  }
}

int32_t CollapseDoubleSlashes(char* text) { return CollapseRuns(text, '/'); }

void UpperCaseText(char* text) {
  for (; *text != 0; ++text) *text = Upper(*text);
}

int32_t PathDepth(const char* path) {
  std::string copy(path);
  BackslashesToSlashes(copy.data());
  int32_t depth = -1;
  for (size_t i = 1; i < copy.size(); ++i) {
    if (copy[i] == '/' && copy[i - 1] != '/') ++depth;
  }
  return depth;
}

int32_t StripLastComponent(char* path) {
  size_t end = std::strlen(path);
  if (end > 0 && path[end - 1] == '/') --end;
  for (size_t i = end; i-- > 1;) {
    if (path[i] == '/') {
      path[i + 1] = 0;
      return int32_t(i);
    }
  }
  return 0;
}

int32_t CountParentSteps(const char* path) {
  int32_t count = 0;
  for (const char* at = std::strstr(path, "../"); at != nullptr && at[3] != 0; at = std::strstr(at + 3, "../")) ++count;
  return count;
}

int32_t DropParentStep(char* path) {
  if (std::strncmp(path, "../", 3) != 0 || path[3] == 0) return 0;
  std::memmove(path, path + 3, std::strlen(path + 3) + 1);
  return 1;
}

std::string ResolveRelativePath(const char* base, const char* relative) {
  const int32_t steps = CountParentSteps(relative);
  std::string folder(base), rest(relative);
  for (int32_t n = 0; n < steps; ++n) {
    StripLastComponent(folder.data());
    folder.resize(std::strlen(folder.c_str()));
    DropParentStep(rest.data());
    rest.resize(std::strlen(rest.c_str()));
  }
  return folder + rest;
}

namespace {

// A path as the comparisons take it: '/' separators, one at a time, and
// the case given (upper-cased when `upper`).
std::string ComparablePath(const char* path, bool upper) {
  std::string copy(path);
  BackslashesToSlashes(copy.data());
  CollapseDoubleSlashes(copy.data());
  if (upper) UpperCaseText(copy.data());
  copy.resize(std::strlen(copy.c_str()));
  return copy;
}

}  // namespace

void CommonPathDepth(const char* a, const char* b, int32_t* difference, int32_t* position) {
  const std::string first = ComparablePath(a, true), second = ComparablePath(b, true);
  const size_t shorter = std::min(first.size(), second.size());
  int32_t at = -1, slashes = 0;
  for (size_t i = 0; i < shorter && first[i] == second[i]; ++i) {
    if (first[i] != '/') continue;
    at = int32_t(i);
    // A '/' that opens the path is no step, as PathDepth counts: paths from
    // the file system's root compare as those from a drive do.
    if (i > 0) ++slashes;
  }
  int32_t common = slashes - 1 - PathDepth(first.c_str());
  if (common == 0) common = PathDepth(second.c_str() + (at < 0 ? 0 : at)) + 1;
  *difference = common;
  *position = at;
}

std::string MakeRelativePath(const char* a, const char* b) {
  int32_t difference = 0, position = -1;
  CommonPathDepth(a, b, &difference, &position);
  std::string result;
  for (int32_t n = difference; n < 0; ++n) result += "../";
  // The converted path keeps the positions of the compared one, in b's own case.
  return result + ComparablePath(b, false).substr(size_t(position + 1));
}

std::string RebaseRelativePath(const char* base1, const char* base2, const char* relative) {
  const std::string absolute = ResolveRelativePath(base1, relative);
  return MakeRelativePath(base2, absolute.c_str());
}

int32_t HasNoColon(const char* text) { return std::strchr(text, ':') == nullptr ? 1 : 0; }

int32_t AppendSlash(char* path) {
  const size_t length = std::strlen(path);
  if (length == 0 || length >= kMaxLinkText - 1 || path[length - 1] == '/') return 0;
  path[length] = '/';
  path[length + 1] = 0;
  return 1;
}

int32_t IsPageFileName(const char* path) {
  if (CountParentSteps(path) != 0) return 0;
  PageService& pages = *Services().page;
  const int32_t count = pages.GetPageCount();
  for (int32_t i = 1; i <= count; ++i) {
    char name[256] = {};
    if (pages.GetPageName(pages.GetPageByIndex(i), name, sizeof name) != 0) continue;
    if (name[0] != 0 && std::strncmp(path, name, std::strlen(name)) == 0) return 1;
  }
  return 0;
}

int32_t ListHasText(MemBlock list, const char* text) {
  if (list == nullptr) return 0;
  const size_t count = Host().GetBlockSize(list) / sizeof(const char*);
  const auto* texts = static_cast<const char* const*>(list);
  for (size_t i = 0; i < count; ++i) {
    if (texts[i] != nullptr && std::strcmp(texts[i], text) == 0) return 1;
  }
  return 0;
}

int32_t CopyTextBlock(const MemBlock* source, MemBlock* target) {
  if (source == nullptr || target == nullptr || *source == nullptr || *target == nullptr) return 0;
  const uint32_t size = Host().GetBlockSize(*source);
  if (size > Host().GetBlockSize(*target)) return 0;
  std::memcpy(*target, *source, size);
  return 1;
}

void FreeBlockArray(MemBlock* array) {
  if (array == nullptr || *array == nullptr) return;
  const size_t count = Host().GetBlockSize(*array) / sizeof(MemBlock);
  auto* blocks = static_cast<MemBlock*>(*array);
  for (size_t i = 0; i < count; ++i) {
    if (blocks[i] != nullptr) Host().FreeMemBlock(blocks[i]);
  }
  Host().FreeMemBlock(*array);
  *array = nullptr;
}

int16_t ConcatBlockArray(MemBlock* out, const MemBlock* array) {
  MemBlock made = nullptr;
  if (const int16_t e = Host().NewMemBlock(&made, 0)) return e;
  const size_t count = array != nullptr && *array != nullptr ? Host().GetBlockSize(*array) / sizeof(MemBlock) : 0;
  const auto* blocks = count != 0 ? static_cast<const MemBlock*>(*array) : nullptr;
  uint32_t size = 0;
  for (size_t i = 0; i < count; ++i) {
    if (blocks[i] == nullptr) continue;
    const uint32_t more = Host().GetBlockSize(blocks[i]);
    if (const int16_t e = Host().ResizeMemBlock(&made, size + more)) {
      Host().FreeMemBlock(made);
      return e;
    }
    std::memcpy(static_cast<char*>(made) + size, blocks[i], more);
    size += more;
  }
  *out = made;
  return 0;
}

int32_t ReplaceByteInBlock(MemBlock block, char from, char to) {
  if (block == nullptr) return 0;
  uint32_t size = Host().GetBlockSize(block);
  auto* bytes = static_cast<char*>(block);
  // The block's closing NUL stays when NULs are replaced.
  if (from == 0 && size > 0 && bytes[size - 1] == 0) --size;
  int32_t count = 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (bytes[i] == from) {
      bytes[i] = to;
      ++count;
    }
  }
  return count;
}

int32_t CollapseRuns(char* text, char c) {
  int32_t removed = 0;
  char* out = text;
  for (const char* in = text; *in != 0; ++in) {
    if (*in == c && out > text && out[-1] == c) {
      ++removed;
      continue;
    }
    *out++ = *in;
  }
  *out = 0;
  return removed;
}

namespace {

bool IsPluginOf(ObjectRef object, uint32_t owner) {
  return object != -1 && ModuleHostProcs->GetObjectKind(object) == kObjectPlugin &&
         uint32_t(ModuleHostProcs->GetObjectField(object, kFieldOwner)) == owner;
}

}  // namespace

int32_t IsSoundObject(ObjectRef object) { return IsPluginOf(object, FourCC("jsnd")) ? 1 : 0; }
int32_t IsAnimationObject(ObjectRef object) { return IsPluginOf(object, FourCC("AGIF")) ? 1 : 0; }

MenuHandle AppendMenuText(MenuHandle menu, const char* text) {
  MenuHandle item = Host().NewMenuItem(text, 0, 0);
  if (item == nullptr) return nullptr;
  Host().InsertItemIntoMenu(menu, item, 0);
  return item;
}

int32_t IsPlainShapeObject(ObjectRef object) {
  const HostProcs& host = *ModuleHostProcs;
  switch (host.GetObjectKind(object)) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10: return 1;
    case kObjectPlugin: {
      const uint32_t owner = uint32_t(host.GetObjectField(object, kFieldOwner));
      const int16_t tool = host.FindToolByCode(owner);
      if (tool < 0) return 0;
      const ToolRecord* record = host.GetToolRecord(tool);
      return record != nullptr && (record->flags & kToolFlagOutlined) != 0 ? 1 : 0;
    }
    default: return 0;
  }
}

}  // namespace lm::linkmarks
