// What applying an envelope refuses or warns about: a member chosen inside
// its group, and strokes whose arrowheads are drawn on every segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../envelope_apply.h"
#include "envelope_fixture.h"
#include "sdk/arrowhead_picture.h"
#include "sdk/byte_order.h"

namespace lm::envelope {
namespace {

const std::string kDirectSelect = "Envelope cannot be applied during a Direct Select";
const std::string kArrowheads =
    "Some objects have arrowheads on every segment. Once enveloped they will have more segments and therefore more "
    "arrowheads.";

class EnvelopeRefusals : public EnvelopeTest {
 protected:
  size_t Shown(const std::string& text) {
    const auto& shown = host_.host().alerts().shown();
    return size_t(std::count_if(shown.begin(), shown.end(), [&](const auto& a) { return a.message == text; }));
  }
  // A placed line; with `flags` it ends in a triangle whose header carries them.
  ObjectRef Line(Fixed v, std::optional<uint32_t> flags) {
    const ObjectRef line = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectLine, line), 0);
    const FixedPoint ends[2] = {{v, F(0)}, {v, F(80)}};
    procs().SetObjectPoints(line, ends, 2);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, line), 0);
    if (flags) {
      // One filled shape of three points after the 24-byte header.
      std::vector<uint8_t> block(sizeof(ArrowheadPicture) + sizeof(PictureShape) + 3 * 8);
      ArrowheadPicture head{};
      head.pictureSize = uint32_t(block.size() - sizeof head);
      head.placeOnSegments = *flags;
      StoreArrowheadPicture(block.data(), head);
      uint8_t* shape = block.data() + sizeof head;
      StoreLE32(shape, 2);
      StoreLE32(shape + 4, 3);
      const Fixed corners[6] = {0, 0, F(5), F(10), F(10), 0};
      for (int i = 0; i < 6; ++i) StoreLE32(shape + 8 + 4 * i, uint32_t(corners[i]));
      MemBlock copy = procs().AllocMemBlock(uint32_t(block.size()), 0);
      std::memcpy(copy, block.data(), block.size());
      EXPECT_EQ(procs().SetEndArrowhead(line, copy, uint32_t(block.size())), 1);
      procs().FreeMemBlock(copy);
    }
    return line;
  }
  ObjectRef Group(std::initializer_list<ObjectRef> members) {
    const ObjectRef group = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectGroup, group), 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, group), 0);
    for (ObjectRef member : members) EXPECT_EQ(procs().AppendChildObject(group, procs().DuplicateObject(member)), 0);
    return group;
  }
  void ApplyWarpTo(ObjectRef object) {
    procs().DeselectAllObjects();
    ASSERT_EQ(procs().AddToSelection(object), 0);
    EnvelopeSettings settings{kEnvelopeWarp, 2, 2, 1};
    ApplyEnvelope(settings);
  }
};

TEST_F(EnvelopeRefusals, AMemberChosenInsideItsGroupIsRefusedWhereTheWholeGroupIsEnveloped) {
  const ObjectRef box = SelectedRect(kBox);
  const ObjectRef group = Group({box, box});
  const ObjectRef member = procs().GetMemberObject(group, 1);
  ApplyWarpTo(member);
  EXPECT_EQ(Shown(kDirectSelect), 1u);
  EXPECT_FALSE(Effects().IsEffectObject(member));
  EXPECT_EQ(procs().GetMemberObject(group, 1), member) << "the member stays where it was";

  ApplyWarpTo(group);
  EXPECT_EQ(Shown(kDirectSelect), 1u) << "the whole group is no direct selection";
  ApplyWarpTo(box);
  EXPECT_EQ(Shown(kDirectSelect), 1u);
  EXPECT_TRUE(Effects().IsEffectObject(box));
}

TEST_F(EnvelopeRefusals, ArrowheadsOnEverySegmentWarnOncePerConversion) {
  // Two members of a group with such arrowheads, one beside them without.
  const ObjectRef group = Group({Line(F(10), 1u), Line(F(30), 1u), Line(F(50), std::nullopt)});
  ApplyWarpTo(group);
  EXPECT_EQ(Shown(kArrowheads), 1u) << "once for the group";
  const ObjectRef line = Line(F(60), 1u);
  ApplyWarpTo(line);
  EXPECT_EQ(Shown(kArrowheads), 2u);
  ASSERT_TRUE(Effects().IsEffectObject(line));
  // Applying again to the enveloped object converts nothing.
  ApplyWarpTo(line);
  EXPECT_EQ(Shown(kArrowheads), 2u);

  // Arrowheads at the ends only, and other flag bits, say nothing.
  for (const uint32_t flags : {0u, 2u, 4u}) {
    ApplyWarpTo(Line(F(70), flags));
    EXPECT_EQ(Shown(kArrowheads), 2u) << flags;
  }
  ApplyWarpTo(Line(F(90), 3u));
  EXPECT_EQ(Shown(kArrowheads), 3u) << "the every-segment bit among others";
}

}  // namespace
}  // namespace lm::envelope
