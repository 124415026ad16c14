#include "curve_text_links.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "linkmarks_ids.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

// The curve-text record as its owner lays it out.
constexpr uint32_t kOriginAt = 88;  // vertical, then horizontal
constexpr uint32_t kCharCountAt = 96;
constexpr uint32_t kStyleCountAt = 106;
constexpr uint32_t kFlagsAt = 152;
constexpr uint32_t kStylesAt = 176;
constexpr uint32_t kStyleEntrySize = 72;
constexpr uint32_t kStyleInEntry = 8;
constexpr uint32_t kCharEntrySize = 60;
constexpr uint32_t kCharAngleAt = 8;
constexpr uint32_t kCharAnchorAt = 20;
constexpr uint32_t kCharBoxAt = 28;
constexpr uint32_t kUprightChars = 0x1;
constexpr Fixed kNotPlaced = Fixed(0x80000000);
// Degrees per radian as a 16.16 value.
constexpr Fixed kDegreesPerRadian = 0x394BB8;

template <typename T>
T Read(const std::byte* bytes, uint32_t at) {
  T value;
  std::memcpy(&value, bytes + at, sizeof value);
  return value;
}

// The object's record locked for the scope; null when it is too short.
class LockedRecord {
 public:
  explicit LockedRecord(ObjectRef object) : object_(object) {
    size_ = Host().GetPluginObjectDataSize(object);
    bytes_ = static_cast<const std::byte*>(Host().LockObject(object));
  }
  ~LockedRecord() { Host().UnlockObject(object_); }
  LockedRecord(const LockedRecord&) = delete;
  LockedRecord& operator=(const LockedRecord&) = delete;
  const std::byte* Bytes() const { return size_ >= kStylesAt ? bytes_ : nullptr; }
  uint32_t Size() const { return size_; }

 private:
  ObjectRef object_;
  const std::byte* bytes_ = nullptr;
  uint32_t size_ = 0;
};

// The owner changes the fields `mask` names in its characters' styles, as
// the host would in a text's.
int16_t SendToOwner(ObjectRef object, const TextStyle& style, uint32_t mask) {
  const int16_t tool = Host().FindToolByCode(uint32_t(Host().GetObjectField(object, kFieldOwner)));
  if (tool < 0) return int16_t(kResultRefused);
  return SendStyleChange(tool, object, mask, style) == 1 ? 0 : int16_t(kResultRefused);
}

}  // namespace

int16_t LinkCurveText(ObjectRef object, const char* url, const LinkLook& look) {
  const int32_t reference = NewLinkRecord(url);
  if (reference == 0) return int16_t(kResultOutOfMemory);
  InkRef ink = 0;
  const TextStyle style = LinkStyle(reference, look, &ink);
  int16_t status = SendToOwner(object, style, kReplaceReference);
  if (status == 0) status = SendToOwner(object, style, kAddFlags | (look.linkStyleOn ? kLookFields : 0));
  Host().UnrefInk(ink);
  return status;
}

int16_t UnlinkCurveText(ObjectRef object, bool linkStyleOn) {
  const TextStyle style = UnlinkedStyle();
  int16_t status = SendToOwner(object, style, kReplaceReference | (linkStyleOn ? kLookFields : 0));
  if (status == 0) status = SendToOwner(object, style, kMaskFlags);
  return status;
}

bool IsCurveTextObject(ObjectRef object) {
  return object != -1 && Host().GetObjectKind(object) == kObjectPlugin &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kCurveTextOwner;
}

CurveTextLinks ReadCurveTextLinks(ObjectRef object) {
  CurveTextLinks links;
  if (!IsCurveTextObject(object)) return links;
  const LockedRecord record(object);
  const std::byte* bytes = record.Bytes();
  if (bytes == nullptr) return links;
  const int32_t characters = Read<int16_t>(bytes, kCharCountAt);
  const int32_t styles = Read<int16_t>(bytes, kStyleCountAt);
  const uint64_t need =
      kStylesAt + uint64_t(std::max(styles, 0)) * kStyleEntrySize + uint64_t(std::max(characters, 0)) * kCharEntrySize;
  if (characters < 0 || styles < 0 || need > record.Size()) return links;
  links.characters = characters;
  const FixedPoint origin = Read<FixedPoint>(bytes, kOriginAt);
  const bool upright = (Read<uint32_t>(bytes, kFlagsAt) & kUprightChars) != 0;
  const std::byte* chars = bytes + kStylesAt + uint32_t(styles) * kStyleEntrySize;
  for (int32_t i = 0; i < characters; ++i) {
    const std::byte* entry = chars + uint32_t(i) * kCharEntrySize;
    const int16_t index = Read<int16_t>(entry, 0);
    if (index < 0 || index >= styles) continue;
    const TextStyle style = Read<TextStyle>(bytes, kStylesAt + uint32_t(index) * kStyleEntrySize + kStyleInEntry);
    if ((style.flags & kRunLink) == 0 || style.extension <= 0) continue;
    const Fixed angle = Read<Fixed>(entry, kCharAngleAt);
    const FixedPoint anchor = Read<FixedPoint>(entry, kCharAnchorAt);
    FixedRect box = Read<FixedRect>(entry, kCharBoxAt);
    box = {box.top + origin.v, box.left + origin.h, box.bottom + origin.v, box.right + origin.h};
    links.linked.push_back({i, style.extension, angle != kNotPlaced, box,
                            FixedPoint{anchor.v + origin.v, anchor.h + origin.h},
                            upright || angle == kNotPlaced ? 0 : angle});
  }
  return links;
}

TextLinkSummary SummariseCurveTextLinks(ObjectRef object) {
  TextLinkSummary summary;
  const CurveTextLinks links = ReadCurveTextLinks(object);
  std::vector<std::string> texts;
  for (const LinkedCurveChar& c : links.linked) {
    const std::string text = ExtensionRecordText(c.reference);
    if (summary.firstReference == 0) {
      summary.firstReference = c.reference;
      summary.text = text;
    }
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  }
  summary.count = int32_t(texts.size());
  summary.wholeTextLinked = links.characters > 0 && int32_t(links.linked.size()) == links.characters;
  return summary;
}

std::vector<TextLinkArea> BuildCurveTextLinkAreas(ObjectRef object) {
  std::vector<TextLinkArea> areas;
  Matrix placed{};
  TransformService* transforms = Services().transform;
  const bool transformed = transforms != nullptr && transforms->GetEffectiveTransform(object, &placed) != 0;
  for (const LinkedCurveChar& c : ReadCurveTextLinks(object).linked) {
    if (!c.placed) continue;
    // The character is drawn turned about its anchor: the host's turn by
    // the angle, taken back, is the turn on screen.
    Matrix turn{};
    Host().SetIdentityMatrix(&turn);
    if (c.degrees != 0) Host().RotateMatrixAbout(&c.anchor, Host().FixedDiv(c.degrees, kDegreesPerRadian), &turn);
    TextLinkArea area{{{c.box.top, c.box.left},
                       {c.box.top, c.box.right},
                       {c.box.bottom, c.box.right},
                       {c.box.bottom, c.box.left},
                       {c.box.top, c.box.left}},
                      ExtensionRecordText(c.reference),
                      c.reference};
    for (FixedPoint& point : area.points) {
      Host().UntransformFixedPoint(&point, &turn);
      if (transformed) Host().TransformFixedPoint(&point, &placed);
    }
    areas.push_back(std::move(area));
  }
  return areas;
}

}  // namespace lm::linkmarks
