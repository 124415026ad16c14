// The nesting state of a graphics stream: what each structure code opens
// and closes, and which records it accepts where.
#include <gtest/gtest.h>

#include <initializer_list>

#include "import_state.h"

namespace {

using namespace lm::import;

// Feeds the codes in order and answers the last code's acceptance.
bool Feed(CImportState& state, std::initializer_list<int32_t> codes) {
  bool accepted = false;
  for (int32_t code : codes) accepted = state.SetState(code);
  return accepted;
}

TEST(ImportState, SegmentsOpenByWhereTheyStand) {
  const struct {
    std::initializer_list<int32_t> before;
    uint32_t bit;
  } rows[] = {{{0x01}, kSegmentInMetafile}, {{0x01, 0x03}, kSegmentInPicture}, {{0x03, 0x04}, kSegmentInBody}};
  for (const auto& row : rows) {
    CImportState state;
    Feed(state, row.before);
    EXPECT_TRUE(state.SetState(0x06));
    EXPECT_EQ(state.flags & (kSegmentInMetafile | kSegmentInPicture | kSegmentInBody), row.bit);
    const uint32_t before = state.flags;
    EXPECT_FALSE(state.SetState(0x06));  // a second one before the end
    EXPECT_EQ(state.flags, before);
    EXPECT_TRUE(state.SetState(0x07));
    EXPECT_EQ(state.flags & (kSegmentInMetafile | kSegmentInPicture | kSegmentInBody), 0u);
  }
  CImportState bare;
  EXPECT_FALSE(bare.SetState(0x06));
  EXPECT_EQ(bare.flags, 0u);
  EXPECT_TRUE(bare.SetState(0x07));  // always accepted
}

TEST(ImportState, FiguresProtectionRegionsAndCompoundsNest) {
  CImportState state;
  EXPECT_TRUE(Feed(state, {0x08, 0x08, 0x09}));
  EXPECT_NE(state.flags & kInFigure, 0u);
  EXPECT_TRUE(state.SetState(0x09));
  EXPECT_EQ(state.flags & kInFigure, 0u);
  EXPECT_FALSE(state.SetState(0x09));
  EXPECT_EQ(state.figureDepth, 0);

  EXPECT_TRUE(Feed(state, {0x08, 0x0d}));  // a region inside a figure
  EXPECT_FALSE(state.SetState(0x08));      // no figure inside a region
  EXPECT_EQ(state.figureDepth, 1);
  EXPECT_TRUE(Feed(state, {0x0e, 0x09}));
  EXPECT_FALSE(state.SetState(0x0e));

  EXPECT_TRUE(state.SetState(0x0f));
  EXPECT_FALSE(state.SetState(0x10));  // already compound
  EXPECT_FALSE(state.SetState(0x08));
  EXPECT_TRUE(state.SetState(0x12));
  EXPECT_FALSE(state.SetState(0x12));
  EXPECT_EQ(state.flags, 0u);

  EXPECT_TRUE(state.SetState(0x14));  // tile array end opens a text block
  EXPECT_NE(state.flags & kInTextBlock, 0u);
  EXPECT_FALSE(state.SetState(0xfe));
  EXPECT_TRUE(state.SetState(0xfd));
  EXPECT_FALSE(state.SetState(0xfd));

  EXPECT_FALSE(state.SetState(0xfb));
  EXPECT_TRUE(Feed(state, {0xfc, 0xfc, 0xfb}));
  EXPECT_EQ(state.groupDepth, 1);
}

TEST(ImportState, RecordsByClassAndPlace) {
  CImportState state;
  EXPECT_FALSE(state.SetState(0x401));  // polyline before any body
  EXPECT_TRUE(state.SetState(0x03));
  EXPECT_TRUE(state.SetState(0x520));  // accepted right after the picture begins
  EXPECT_FALSE(state.SetState(0x504));
  EXPECT_FALSE(state.SetState(0x401));
  EXPECT_TRUE(state.SetState(0x04));
  EXPECT_TRUE(state.SetState(0x401));
  EXPECT_TRUE(state.SetState(0x504));
  EXPECT_TRUE(state.SetState(0x08));
  EXPECT_TRUE(state.SetState(0x401));   // also inside a figure
  EXPECT_FALSE(state.SetState(0x504));  // attributes wait for the figure's end
  EXPECT_FALSE(state.SetState(0x403));
  EXPECT_TRUE(state.SetState(0x301));
  for (int32_t code : {-1, -1101, 0xa00, 0x1234, 0x900}) EXPECT_TRUE(state.SetState(code)) << code;
  EXPECT_TRUE(state.SetState(0x05));  // ends the picture and its body together
  EXPECT_EQ(state.flags & (kInPicture | kInPictureBody), 0u);
  EXPECT_NE(state.flags & kInFigure, 0u);
  EXPECT_FALSE(state.SetState(0x301));
  EXPECT_FALSE(state.SetState(0x100));  // metafile descriptors need the metafile
}

TEST(ImportState, EndPictureLeavesTheSegmentOpen) {
  CImportState state;
  EXPECT_TRUE(Feed(state, {0x01, 0x03, 0x04, 0x06, 0x05}));
  EXPECT_NE(state.flags & kSegmentInBody, 0u);
  EXPECT_TRUE(state.SetState(0x401));  // the segment is still a drawing context
}

}  // namespace
