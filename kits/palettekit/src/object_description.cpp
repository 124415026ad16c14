#include "palettekit/object_description.h"

#include <cstdio>
#include <cstring>

#include "sdk/services/group_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

enum KindName : int32_t {
  kNameText = 10101,
  kNameLine = 10102,
  kNamePolygon = 10107,
  kNameCurve = 10108,
  kNameComposite = 10109,
  kNamePlugin = 10110,
  kNamePicture = 10111,
  kNameGroupBefore = 10112,
  kNameObject = 10113,
  kNameGroupAfter = 10114,
};
constexpr int32_t kObjectPicture = 97;

const char* HostText(int32_t id) { return ToolString().FromResource(id).Text(); }

}  // namespace

int32_t DescribeObject(ObjectRef object, char* out) {
  out[0] = '\0';
  const int32_t kind = Host().GetObjectKind(object);
  switch (kind) {
    case kObjectText: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNameText)); break;
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNameLine + kind - kObjectLine)); break;
    case kObjectPolygon: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNamePolygon)); break;
    case kObjectBezier: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNameCurve)); break;
    case kObjectComposite: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNameComposite)); break;
    case kObjectPicture: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNamePicture)); break;
    case kObjectGroup: {
      // Two host strings are loaded into the string ring before the format uses them.
      const char* before = HostText(kNameGroupBefore);
      const char* after = HostText(kNameGroupAfter);
      std::snprintf(out, kObjectDescriptionSize, "%s%d%s", before, int(Services().group->GetChildCount(object)), after);
      break;
    }
    case kObjectPlugin: {
      ObjectKindNameRecord record{};
      record.object = object;
      std::snprintf(record.name, sizeof record.name, "%s", HostText(kNamePlugin));
      Host().SendObjectMessage(uint32_t(object), TM_OBJECT_KIND_NAME, &record);
      record.name[sizeof record.name - 1] = '\0';  // an owner may fill every byte
      // A name still the preset one means the owner did not answer.
      if (std::strcmp(record.name, HostText(kNamePlugin)) != 0)
        std::snprintf(out, kObjectDescriptionSize, "%s", record.name);
      break;
    }
    default: std::snprintf(out, kObjectDescriptionSize, "%s", HostText(kNameObject)); break;
  }
  return int32_t(std::strlen(out));
}

}  // namespace lm::palettekit
