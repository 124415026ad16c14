#include "url_text.h"

#include <cstring>

#include "linkmarks_ids.h"
#include "sdk/sdk.h"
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
