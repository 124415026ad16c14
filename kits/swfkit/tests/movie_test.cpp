#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "swf_bytes.h"
#include "swf_fixtures.h"
#include "swfkit/actions.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"
#include "swfkit/shapes.h"

namespace lm::swf {
namespace {

using lm::testing::RunCommand;

using testing::Bytes;

uint32_t Le32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class SwfMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCharacterIdCounter(0);
    folder_ = testing::MakeTestFolder("swfkit_");
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    SetCharacterIdCounter(0);
  }
  std::filesystem::path folder_;
};

TEST_F(SwfMovieTest, EmptyMovieIsTheMinimalFile) {
  SwfMovie movie;
  SwfBitWriter writer;
  ASSERT_TRUE(movie.WriteMovie(writer, 550, 400, 12));
  EXPECT_EQ(testing::Contents(writer), (Bytes{0x46, 0x57, 0x53, 0x04, 0x17, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x44,
                                              0xC0, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(SwfMovieTest, FrameCountAndAttachedBlocksReachTheHeader) {
  const Bytes block(10000, 0x40);  // stands for ready-made tags
  SwfMovie movie;
  movie.AddTag(new SwfShowFrame);
  movie.AddTag(new SwfPlaceObject2(0, 0, 1, 0, 1, 1, new SwfMatrix, nullptr, 0, nullptr, 0));
  movie.AddTag(new SwfShowFrame);
  movie.AddTag(new SwfRawData(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_EQ(movie.FrameCount(), 2u);
  SwfBitWriter writer;
  ASSERT_TRUE(movie.WriteMovie(writer, 100, 100, 1));
  const Bytes out = testing::Contents(writer);
  EXPECT_EQ(out.size(), 21u + 2 + 8 + 2 + 10000 + 2);
  EXPECT_EQ(Le32(out, 4), out.size());
  EXPECT_EQ(out[19] | out[20] << 8, 2);
}

TEST_F(SwfMovieTest, RefusesAHeaderItsFieldsCannotHold) {
  struct Stage {
    int32_t width, height, rate;
    bool fits;
  };
  for (Stage s : {Stage{16383, 16383, 255, true}, Stage{16384, 100, 12, false}, Stage{100, 16384, 12, false},
                  Stage{-1, 100, 12, false}, Stage{100, 100, 256, false}, Stage{100, 100, -1, false}}) {
    SwfMovie movie;
    EXPECT_EQ(movie.HeaderFits(s.width, s.height, s.rate), s.fits) << s.width << "x" << s.height << "@" << s.rate;
    const auto path = folder_ / "stage.swf";
    EXPECT_EQ(movie.SaveToFile(path.c_str(), s.width, s.height, s.rate), s.fits);
    if (s.fits) {
      EXPECT_EQ(lm::testing::ReadBytes(path).size(), 23u);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(SwfMovieTest, ReportsWhatTheFileCouldNotTake) {
  SwfMovie movie;
  movie.AddTag(new SwfShowFrame);
  EXPECT_FALSE(movie.SaveToFile((folder_ / "missing" / "a.swf").c_str(), 100, 100, 12));
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(movie.SaveToFile("/dev/full", 100, 100, 12));
    EXPECT_FALSE(movie.SaveToFile("/dev/full", 100, 100, 12, SwfCompression::kZlib));
  }
}

TEST_F(SwfMovieTest, ALostTagMakesTheMovieFail) {
  SwfMovie movie;
  static bool refuse;
  refuse = true;
  SwfSetMemoryHooks([](uint32_t size) -> void* { return refuse ? nullptr : std::malloc(size); }, nullptr);
  SwfTag* tag = new SwfShowFrame;  // refused: the constructor is skipped
  SwfSetMemoryHooks(nullptr, nullptr);
  EXPECT_EQ(tag, nullptr);
  movie.AddTag(tag);
  EXPECT_TRUE(movie.Incomplete());
  SwfBitWriter writer;
  EXPECT_FALSE(movie.WriteMovie(writer, 100, 100, 12));
  EXPECT_FALSE(movie.SaveToFile((folder_ / "lost.swf").c_str(), 100, 100, 12));
}

// A small movie of every kind of tag the export builds.
void BuildMovie(SwfMovie& movie) {
  movie.AddTag(new SwfSetBackgroundColor(new SwfRgb(255, 255, 255)));

  auto* square = new SwfDefineShape(new SwfRect(0, 0, 2000, 2000));
  square->AddSolidFill(new SwfRgb(255, 0, 0));
  square->AddLineStyle(40, new SwfRgb(0, 0, 0));
  square->Finish();
  square->AddShapeRecord(new SwfStyleChangeRecord(0, 1, 1, 0, 1, 0, 0, 0, 1, 1, nullptr, nullptr));
  for (auto [dx, dy] : {std::pair{2000, 0}, {0, 2000}, {-2000, 0}, {0, -2000}})
    square->AddShapeRecord(new SwfStraightEdgeRecord(dx, dy));
  square->AddShapeRecord(new SwfEndShapeRecord);
  const uint16_t squareId = square->GetCharacterId();
  movie.AddTag(square);

  auto* lens = new SwfDefineShape3(new SwfRect(0, 0, 2000, 1000));
  lens->AddSolidFill(new SwfRgb(0, 128, 255, 128));
  lens->AddLineStyle(20, new SwfRgb(0, 0, 255, 255));
  lens->Finish();
  lens->AddShapeRecord(new SwfStyleChangeRecord(0, 1, 1, 0, 1, 0, 500, 0, 1, 1, nullptr, nullptr));
  lens->AddShapeRecord(new SwfCurvedEdgeRecord(1000, -500, 1000, 500));
  lens->AddShapeRecord(new SwfCurvedEdgeRecord(-1000, 500, -1000, -500));
  lens->AddShapeRecord(new SwfEndShapeRecord);
  const uint16_t lensId = lens->GetCharacterId();
  movie.AddTag(lens);

  auto* sprite = new SwfDefineSprite;
  sprite->AddTag(new SwfPlaceObject2(0, 0, 1, 0, 1, lensId, new SwfMatrix, nullptr, 0, nullptr, 0));
  sprite->AddTag(new SwfShowFrame);
  sprite->AddTag(
      new SwfPlaceObject2(0, 0, 0, 1, 1, 0, new SwfMatrix(0, 0, 0, 0, 0, 0, 100, 0), nullptr, 0, nullptr, 0));
  sprite->AddTag(new SwfShowFrame);
  const uint16_t spriteId = sprite->GetCharacterId();
  movie.AddTag(sprite);

  movie.AddTag(new SwfPlaceObject2(0, 0, 1, 0, 1, squareId, new SwfMatrix(0, 0, 0, 0, 0, 0, 400, 400),
                                   new SwfCxformWithAlpha(1, 0, 256, 256, 256, 128, 0, 0, 0, 0), 0, nullptr, 0));
  movie.AddTag(new SwfPlaceObject2(0, 0, 1, 0, 2, spriteId, new SwfMatrix, nullptr, 0, nullptr, 0));
  auto* script = new SwfDoAction;
  script->AddAction(new SwfActionSetTarget(new SwfString("")));
  script->AddAction(new SwfActionGotoFrame(0));
  script->AddAction(new SwfActionNextFrame);
  movie.AddTag(script);
  movie.AddTag(new SwfShowFrame);
  movie.AddTag(new SwfRemoveObject2(2));
  movie.AddTag(new SwfShowFrame);
}

TEST_F(SwfMovieTest, AnIndependentReaderParsesTheMovie) {
  SwfMovie movie;
  BuildMovie(movie);
  EXPECT_EQ(movie.FrameCount(), 2u);
  const auto path = folder_ / "movie.swf";
  ASSERT_TRUE(movie.SaveToFile(path.c_str(), 11000, 8000, 12));
  const Bytes file = lm::testing::ReadBytes(path);
  ASSERT_GT(file.size(), 21u);
  EXPECT_EQ(Le32(file, 4), file.size());
  EXPECT_EQ(GetCharacterIdCounter(), 0);  // writing a movie restarts the ids

  int status = -1;
  const std::string listing =
      RunCommand(std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR "/list_swf.py" + " " + path.string(), &status);
  EXPECT_EQ(status, 0) << listing;
  EXPECT_EQ(listing, "FWS v4 length=" + std::to_string(file.size()) +
                         " frames=2 size=(0, 11000, 0, 8000) rate=3072\n"
                         "SetBackgroundColor\n"
                         "DefineShape id=1 fills=[0] lines=[(40, (0, 0, 0))] M0,0/F1/S1 L2000,0 L0,2000 L-2000,0 "
                         "L0,-2000\n"
                         "DefineShape3 id=2 fills=[0] lines=[(20, (0, 0, 255, 255))] M0,500/F1/S1 "
                         "Q1000,-500,1000,500 Q-1000,500,-1000,-500\n"
                         "DefineSprite id=3 frames=2\n"
                         "  PlaceObject2 depth=1 char=2 move=0 cxform=0\n"
                         "  ShowFrame\n"
                         "  PlaceObject2 depth=1 char=0 move=1 cxform=0\n"
                         "  ShowFrame\n"
                         "PlaceObject2 depth=1 char=1 move=0 cxform=1\n"
                         "PlaceObject2 depth=2 char=3 move=0 cxform=0\n"
                         "DoAction ActionSetTarget,ActionGotoFrame,ActionNextFrame\n"
                         "ShowFrame\n"
                         "RemoveObject2\n"
                         "ShowFrame\n");
}

TEST_F(SwfMovieTest, CompressedMovieInflatesToTheSameBody) {
  SwfMovie plain;
  BuildMovie(plain);
  ASSERT_TRUE(plain.SaveToFile((folder_ / "plain.swf").c_str(), 11000, 8000, 12));
  SwfMovie compressed;
  BuildMovie(compressed);
  const auto path = folder_ / "compressed.swf";
  ASSERT_TRUE(compressed.SaveToFile(path.c_str(), 11000, 8000, 12, SwfCompression::kZlib));

  const Bytes fws = lm::testing::ReadBytes(folder_ / "plain.swf");
  const Bytes cws = lm::testing::ReadBytes(path);
  ASSERT_GT(cws.size(), 8u);
  EXPECT_EQ(Bytes(cws.begin(), cws.begin() + 4), (Bytes{'C', 'W', 'S', 6}));
  EXPECT_EQ(Le32(cws, 4), fws.size());  // the length of the uncompressed file

  Bytes inflated(fws.size() - 8 + 16);
  uLongf length = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &length, cws.data() + 8, cws.size() - 8), Z_OK);
  inflated.resize(length);
  EXPECT_EQ(inflated, Bytes(fws.begin() + 8, fws.end()));

  int status = -1;
  const std::string listing =
      RunCommand(std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR "/list_swf.py" + " " + path.string(), &status);
  EXPECT_EQ(status, 0) << listing;
  EXPECT_EQ(listing.substr(0, listing.find('\n')),
            "CWS v6 length=" + std::to_string(fws.size()) + " frames=2 size=(0, 11000, 0, 8000) rate=3072");
}

}  // namespace
}  // namespace lm::swf
