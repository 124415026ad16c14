// The Flash module through the host's export dispatch: the bundled sample
// becomes one movie or one file per page, existing files are replaced only
// when the user says so, a failed run leaves none of its files, and the
// options dialog's choices are stored with the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/fourcc.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/url_engine.h"
#include "web_button_fixture.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;
using lm::testing::TempFolder;

constexpr uint32_t kCode = lm::FourCC("FLSH");
constexpr int32_t kBlockId = 16385 * 65536 + 1;

// The options dialog and its items, as the user meets them.
constexpr int16_t kOptionsDialogId = 16385;
enum Item : int16_t {
  kItemExportMode = 2049,
  kItemPageExport = 2050,
  kItemImageFormat = 2051,
  kItemJpegQuality = 2052,
  kItemPageExportLabel = 16389,
  kItemAccurateStrokes = 16397,
  kItemOk = 24577,
  kItemCancel = 24578,
  kItemDefault = 24585,
  kItemSaveAsDefault = 24833,
  kItemJpegQualityLabel = 24835,
};

// What the file's own framing says: header fields and the tag codes in order.
struct Movie {
  bool framed = false;  // "FWS", the stated length is the file's, the tags end with End at the end
  uint32_t frames = 0;
  uint32_t rate = 0;               // whole frames a second
  uint32_t width = 0, height = 0;  // twips
  std::vector<uint16_t> tags;
  size_t Count(uint16_t code) const { return size_t(std::count(tags.begin(), tags.end(), code)); }
  // The lengths of the runs of ShowFrame tags: the frames each page shows.
  std::vector<int> FrameRuns() const {
    std::vector<int> runs;
    bool inRun = false;
    for (uint16_t code : tags) {
      if (code == 1 && inRun) ++runs.back();
      if (code == 1 && !inRun) runs.push_back(1);
      inRun = code == 1;
    }
    return runs;
  }
};

Movie ReadMovie(const fs::path& path) {
  Movie movie;
  const std::vector<uint8_t> b = lm::testing::ReadBytes(path);
  if (b.size() < 21 || b[0] != 'F' || b[1] != 'W' || b[2] != 'S') return movie;
  const uint32_t length = b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24;
  // The rectangle: 5 bits of field size, then four fields.
  size_t bit = 64;
  auto bits = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) v = v << 1 | (b[bit / 8] >> (7 - bit % 8) & 1);
    return v;
  };
  const int size = int(bits(5));
  bits(size);
  movie.width = bits(size);
  bits(size);
  movie.height = bits(size);
  size_t at = (bit + 7) / 8 + 2;
  movie.rate = b[at - 1];
  movie.frames = b[at] | b[at + 1] << 8;
  at += 2;
  bool ended = false;
  while (at + 2 <= b.size() && !ended) {
    const uint16_t word = uint16_t(b[at] | b[at + 1] << 8);
    at += 2;
    uint32_t tagLength = word & 0x3F;
    if (tagLength == 0x3F) {
      if (at + 4 > b.size()) return movie;
      tagLength = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
      at += 4;
    }
    movie.tags.push_back(word >> 6);
    ended = word >> 6 == 0;
    at += tagLength;
  }
  movie.framed = length == b.size() && ended && at == b.size();
  return movie;
}

enum Tag : uint16_t {
  kEnd = 0,
  kShowFrame = 1,
  kDefineShape = 2,
  kDefineFont = 10,
  kPlaceObject2 = 26,
  kDefineText2 = 33
};

class FlashExportTest : public ::testing::Test {
 protected:
  FlashExportTest() {
    modules.Start({"Flash"});
    lm::host::LoadDocumentFile(modules.host(), LUMARO_SOURCE_DIR "/samples/sample.json");
  }

  lm::host::Files& files() { return modules.host().files(); }
  lm::host::Ui& ui() { return modules.host().ui(); }
  lm::host::UserScript& script() { return ui().script(); }
  lm::PageService& pages() { return *modules.host().services().page; }
  fs::path Path(const std::string& name) const { return folder.path() / name; }

  lm::host::FileOperationResult Export(const std::string& name) {
    const std::vector<uint32_t> types = files().ExportersFor("swf");
    EXPECT_EQ(types.size(), 1u);
    if (types.empty()) return {};
    return files().ExportFile(Path(name).string(), types.front());
  }

  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The settings the document keeps, or an empty record.
  std::vector<uint8_t> DocumentSettings() {
    lm::HostProcs& procs = modules.host().procs();
    const lm::DocBlock block = procs.FindDocBlock(kCode, kBlockId);
    if (block == 0) return {};
    const auto* data = static_cast<const uint8_t*>(procs.GetDocBlockData(block));
    return {data, data + procs.GetDocBlockSize(block)};
  }

  const lm::host::ShownDialog& LastDialog() { return ui().shownDialogs().back(); }

  TempFolder folder;
  ModuleHost modules;
};

TEST_F(FlashExportTest, TheDocumentBecomesOneMovieWithAFramePerPage) {
  const lm::host::FileOperationResult result = Export("out.swf");
  ASSERT_EQ(result.status, 0) << "error " << result.error;
  EXPECT_EQ(Written(), std::vector<std::string>{"out.swf"});
  const Movie movie = ReadMovie(Path("out.swf"));
  ASSERT_TRUE(movie.framed);
  EXPECT_EQ(movie.frames, 3u);
  EXPECT_EQ(movie.Count(kShowFrame), 3u);
  // A US Letter page at 72 dpi, in twips.
  EXPECT_EQ(movie.width, 612u * 20);
  EXPECT_EQ(movie.height, 792u * 20);
  EXPECT_GT(movie.Count(kDefineShape), 0u);
  // The text page's text is characters of the fonts, each text placed once.
  EXPECT_GT(movie.Count(kDefineFont), 0u);
  EXPECT_GT(movie.Count(kDefineText2), 0u);
  EXPECT_EQ(movie.Count(kDefineShape) + movie.Count(kDefineText2), movie.Count(kPlaceObject2));
  // The dialog was shown once and accepted with the built-in choices.
  ASSERT_EQ(ui().shownDialogs().size(), 1u);
  EXPECT_EQ(LastDialog().id, kOptionsDialogId);
  EXPECT_EQ(LastDialog().title, "Flash Options");
  EXPECT_EQ(LastDialog().result, 1);
}

TEST_F(FlashExportTest, IndividualFilesGetSafeUniqueNamesFromTheirPages) {
  // Two pages that sanitise to the same name, one of them with every kind
  // of unsafe character the file system might choke on.
  pages().SetPageName(pages().GetPageByIndex(1), "Plan: A/B");
  pages().SetPageName(pages().GetPageByIndex(2), "Plan__A_B");
  script().SetValue(kItemPageExport, 2).PressItem(kItemOk);
  const lm::host::FileOperationResult result = Export("poster.swf");
  ASSERT_EQ(result.status, 0) << "error " << result.error;
  const std::vector<std::string> expected{"poster-Plan__A_B.swf", "poster-Plan__A_B_1.swf", "poster-Text.swf"};
  EXPECT_EQ(Written(), expected);
  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    const Movie movie = ReadMovie(Path(name));
    ASSERT_TRUE(movie.framed);
    EXPECT_EQ(movie.frames, 1u);
    EXPECT_EQ(movie.Count(kShowFrame), 1u);
    // Nothing of another page is removed from a movie of its own.
    EXPECT_EQ(movie.Count(28), 0u);
  }
}

TEST_F(FlashExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  std::ofstream(Path("out.swf")) << "an older picture";
  struct Case {
    int answer;
    bool replaced;
  } cases[] = {{2, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const size_t alertsBefore = modules.host().alerts().shown().size();
    modules.host().alerts().Answer({c.answer});
    const lm::host::FileOperationResult result = Export("out.swf");
    const std::vector<lm::host::ShownAlert>& alerts = modules.host().alerts().shown();
    ASSERT_EQ(alerts.size(), alertsBefore + 1);
    EXPECT_NE(alerts.back().message.find("out.swf"), std::string::npos) << alerts.back().message;
    EXPECT_EQ(result.status == 0, c.replaced) << "error " << result.error;
    EXPECT_EQ(ReadMovie(Path("out.swf")).framed, c.replaced);
    if (!c.replaced) {
      const std::vector<uint8_t> kept = lm::testing::ReadBytes(Path("out.swf"));
      EXPECT_EQ(std::string(kept.begin(), kept.end()), "an older picture");
    }
    EXPECT_EQ(Written(), std::vector<std::string>{"out.swf"});
  }
}

TEST_F(FlashExportTest, AFailedRunLeavesNoneOfItsFilesBehind) {
  // The second page's file cannot be made: a folder that is not ours stands
  // where it would go. The first page's finished file must not stay as if
  // the export had been done.
  fs::create_directories(Path("out-Groups.swf"));
  std::ofstream(Path("out-Groups.swf") / "keep") << "x";
  script().SetValue(kItemPageExport, 2).PressItem(kItemOk);
  const lm::host::FileOperationResult result = Export("out.swf");
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(Written(), std::vector<std::string>{"out-Groups.swf"});
  EXPECT_TRUE(fs::exists(Path("out-Groups.swf") / "keep"));
}

TEST_F(FlashExportTest, CancelWritesNothing) {
  script().PressItem(kItemCancel);
  const lm::host::FileOperationResult result = Export("out.swf");
  EXPECT_NE(result.status, 0);
  EXPECT_TRUE(Written().empty());
  EXPECT_TRUE(DocumentSettings().empty());
}

TEST_F(FlashExportTest, TheDialogsChoicesAreStoredAndComeBack) {
  script()
      .SetValue(kItemImageFormat, 2)
      .SetValue(kItemJpegQuality, 3)  // refused: the menu is disabled by LossLess
      .SetValue(kItemExportMode, 2)
      .PressItem(kItemOk);
  ASSERT_EQ(Export("a.swf").status, 0);
  EXPECT_EQ(ui().missingTemplates().size(), 1u);
  const std::vector<uint8_t> stored = DocumentSettings();
  ASSERT_EQ(stored.size(), 20u);
  EXPECT_EQ(stored[8], 2);   // LossLess
  EXPECT_EQ(stored[9], 2);   // quality untouched
  EXPECT_EQ(stored[10], 2);  // SWF Editors
  EXPECT_EQ(stored[11], 1);  // one file with frames
  const lm::host::ShownDialog& first = LastDialog();
  auto closed = [&first](int16_t id) {
    for (const lm::host::ItemSnapshot& item : first.closed)
      if (item.id == id) return item;
    return lm::host::ItemSnapshot{};
  };
  EXPECT_FALSE(closed(kItemJpegQuality).enabled);
  EXPECT_FALSE(closed(kItemJpegQualityLabel).enabled);
  EXPECT_FALSE(closed(kItemAccurateStrokes).enabled);
  EXPECT_TRUE(closed(kItemPageExport).enabled);

  // The next export opens with the stored choices; "Default" finds no saved
  // preferences and goes back to the document's.
  script().PressItem(kItemDefault).PressItem(kItemOk);
  ASSERT_EQ(Export("b.swf").status, 0);
  const lm::host::ShownDialog& second = LastDialog();
  EXPECT_EQ(second.OpenedItem(kItemImageFormat)->value, 2.0);
  EXPECT_EQ(second.OpenedItem(kItemExportMode)->value, 2.0);
  EXPECT_FALSE(second.OpenedItem(kItemJpegQuality)->enabled);

  // Saved as default, the choices reach the preferences too; a document
  // record that fails its check byte is then passed over.
  script().SetValue(kItemExportMode, 1).PressItem(kItemSaveAsDefault).PressItem(kItemOk);
  ASSERT_EQ(Export("c.swf").status, 0);
  lm::HostProcs& procs = modules.host().procs();
  const lm::PrefBlock pref = procs.FindPrefBlock(kCode, kBlockId, lm::kAnyPrefBlockSize);
  ASSERT_NE(pref, 0);
  EXPECT_EQ(static_cast<const uint8_t*>(procs.GetPrefBlockData(pref))[10], 1);
  auto* doc = static_cast<uint8_t*>(procs.GetDocBlockData(procs.FindDocBlock(kCode, kBlockId)));
  doc[10] = 2;  // changed behind the check byte's back
  ASSERT_EQ(Export("d.swf").status, 0);
  EXPECT_EQ(LastDialog().OpenedItem(kItemExportMode)->value, 1.0);
  EXPECT_TRUE(LastDialog().OpenedItem(kItemAccurateStrokes)->enabled);
}

TEST_F(FlashExportTest, ASinglePageDocumentOffersOnlyIndividualFiles) {
  pages().DeletePages(2, 2);
  ASSERT_EQ(pages().GetPageCount(), 1);
  ASSERT_EQ(Export("one.swf").status, 0);
  const lm::host::ItemSnapshot* pageExport = LastDialog().OpenedItem(kItemPageExport);
  EXPECT_FALSE(pageExport->enabled);
  EXPECT_EQ(pageExport->value, 2.0);
  EXPECT_FALSE(LastDialog().OpenedItem(kItemPageExportLabel)->enabled);
  // The one page keeps the chosen name.
  EXPECT_EQ(Written(), std::vector<std::string>{"one.swf"});
  EXPECT_EQ(ReadMovie(Path("one.swf")).frames, 1u);
}

TEST_F(FlashExportTest, AnAnimationsPagesShowForTheirDisplayTimes) {
  struct Case {
    int animation;
    std::vector<int16_t> times;
    int pageExport;
    uint32_t rate;
    std::vector<int> runs;
  };
  const Case cases[] = {
      {1, {50, 100, 100}, 1, 2, {1, 2, 2}},
      {1, {30, 30, 60}, 1, 3, {1, 1, 2}},
      {1, {300, 300, 300}, 1, 3, {10, 10, 10}},
      {1, {0, 100, 100}, 1, 1, {1, 1, 1}},  // no display time: one frame a page
      {1, {32767, 32767, 32767}, 1, 3, {1000, 1000, 1000}},
      {0, {50, 100, 100}, 1, 1, {1, 1, 1}},  // not an animation
      {1, {50, 100, 100}, 2, 1, {1}},        // a file per page: one frame each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.times[0] + 1000 * c.pageExport + 10000 * c.animation);
    modules.host().documents().current()->setup.animation = c.animation;
    for (int p = 1; p <= 3; ++p) pages().SetFrameDuration(pages().GetPageByIndex(p), c.times[size_t(p - 1)]);
    script().SetValue(kItemPageExport, c.pageExport).PressItem(kItemOk);
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    ASSERT_EQ(Export("anim.swf").status, 0);
    const std::string name = c.pageExport == 1 ? "anim.swf" : "anim-Text.swf";
    const Movie movie = ReadMovie(Path(name));
    ASSERT_TRUE(movie.framed);
    EXPECT_EQ(movie.rate, c.rate);
    EXPECT_EQ(movie.FrameRuns(), c.runs);
    int total = 0;
    for (int r : c.runs) total += r;
    EXPECT_EQ(movie.frames, uint32_t(total));
  }
}

TEST_F(FlashExportTest, TheStageKeepsWithinTheHeadersLimit) {
  struct Case {
    int facing;
    int32_t firstWidth;  // points
    uint32_t width, height;
  };
  // 2 x 612 points are 24480 twips: scale 16383 / 24480 keeps 409 points a page.
  // A 1200-point page gets the scale 16383 / 24000 and shows 819 points.
  const Case cases[] = {{2, 612, 409u * 2 * 20, 530u * 20}, {0, 1200, 819u * 20, 540u * 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstWidth);
    lm::host::Page* first = modules.host().documents().FindPage(pages().GetPageByIndex(1));
    ASSERT_NE(first, nullptr);
    first->rect.right = first->rect.left + (c.firstWidth << 16);
    modules.host().services().document->SetFacingPages(c.facing);
    script().PressItem(kItemOk);
    ASSERT_EQ(Export("big.swf").status, 0);
    const Movie movie = ReadMovie(Path("big.swf"));
    ASSERT_TRUE(movie.framed);
    EXPECT_EQ(movie.width, c.width);
    EXPECT_EQ(movie.height, c.height);
    EXPECT_LE(movie.width, 16383u);
  }
}

// An object painted with an ink only its owner can draw goes into the movie
// as one bitmap; the same object with a solid fill adds none.
TEST_F(FlashExportTest, AnObjectWithAVectorFillInkBecomesABitmap) {
  lm::HostProcs& procs = modules.host().procs();
  const lm::ColorRecord green{0, {}, 65535, {0, 40000, 0, 0}, lm::FourCC("rgb ")};
  const uint8_t owned[4] = {1, 2, 3, 4};
  const lm::InkRef solid = procs.AddInk(lm::kInkSolid, &green, sizeof green, "green");
  const lm::InkRef vector = procs.AddInk(lm::kInkVectorFill, owned, sizeof owned, "owned");
  pages().SetCurrentPage(pages().GetPageByIndex(1));
  const lm::ObjectRef square = procs.NewObject();
  ASSERT_EQ(procs.MakeObjectOfKind(lm::kObjectRect, square), 0);
  const lm::FixedRect frame{10 << 16, 10 << 16, 60 << 16, 60 << 16};
  ASSERT_EQ(procs.SetObjectFrame(square, &frame), 0);
  ASSERT_EQ(pages().PlaceObjectAt(nullptr, square), 0);
  Movie movies[2];
  for (int i = 0; i < 2; ++i) {
    procs.SetObjectFillInk(square, i == 0 ? solid : vector);
    script().SetValue(kItemImageFormat, 2).PressItem(kItemOk);  // lossless pictures
    ASSERT_EQ(Export("ink.swf").status, 0);
    movies[i] = ReadMovie(Path("ink.swf"));
    ASSERT_TRUE(movies[i].framed);
  }
  EXPECT_EQ(movies[1].Count(20), movies[0].Count(20) + 1);  // DefineBitsLossless
}

// Links as the URL engine answers them: the first object asked has two
// areas, the next two answers are errors, the others have none. The export
// goes on: two buttons, in the areas' order, and the error said once.
TEST_F(FlashExportTest, LinkedAreasBecomeButtonsAndAnEngineErrorIsSaidOnce) {
  lm::HostProcs& procs = modules.host().procs();
  int asked = 0;
  modules.host().tools().RegisterHostTool(lm::kUrlEngineToolCode, [&](uint32_t code, void* data, uintptr_t) {
    if (code != lm::TM_GET_OBJECT_URL) return 0;
    auto& request = *static_cast<lm::ObjectUrlRequest*>(data);
    ++asked;
    if (asked == 2 || asked == 3) request.error = -1;
    if (asked != 1) return 1;
    const char text[] = "next.html";
    EXPECT_EQ(procs.NewMemBlock(&request.text, sizeof text), 0);
    std::memcpy(request.text, text, sizeof text);
    // Two triangles, one after the other: {word, n} and n points (v, h).
    const int32_t words[] = {0, 3, 10 << 16, 10 << 16, 10 << 16, 40 << 16, 30 << 16, 10 << 16,
                             0, 3, 50 << 16, 50 << 16, 50 << 16, 90 << 16, 70 << 16, 50 << 16};
    EXPECT_EQ(procs.NewMemBlock(&request.areas, sizeof words), 0);
    std::memcpy(request.areas, words, sizeof words);
    EXPECT_EQ(procs.NewMemBlock(&request.runData, 0), 0);
    request.kindOrCount = 2;
    return 1;
  });
  const size_t alertsBefore = modules.host().alerts().shown().size();
  const lm::host::FileOperationResult result = Export("out.swf");
  ASSERT_EQ(result.status, 0) << "error " << result.error;
  EXPECT_GT(asked, 3);
  const Movie movie = ReadMovie(Path("out.swf"));
  ASSERT_TRUE(movie.framed);
  EXPECT_EQ(movie.Count(34), 2u);  // DefineButton2
  // Each button's hot-area shape comes just before it.
  std::vector<uint16_t> around;
  for (size_t i = 0; i < movie.tags.size(); ++i)
    if (movie.tags[i] == 34) around.insert(around.end(), {movie.tags[i - 1], movie.tags[i + 1]});
  EXPECT_EQ(around, (std::vector<uint16_t>{32, kPlaceObject2, 32, kPlaceObject2}));
  const std::vector<lm::host::ShownAlert>& alerts = modules.host().alerts().shown();
  ASSERT_EQ(alerts.size(), alertsBefore + 1);
  EXPECT_EQ(alerts.back().message, "URL tool error");
}

// Web buttons drawn by a stand-in owner in the colour of their state: each
// one on the page becomes a button showing its captured appearances; one
// beside the page is left out and said once; the records' state indexes are
// as they were, so the drawing saves as before (beside the export's settings).
TEST_F(FlashExportTest, WebButtonsShowTheirCapturedStatesAndTheDocumentStaysAsItWas) {
  modules.Start({"webbuttonprobe"});
  const auto button = [](double top, double left, int32_t rollover, int32_t pressed, int32_t state) {
    return flashtest::WebButtonObject({top, left, top + 20, left + 40}, 1, rollover, pressed, state);
  };
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(LUMARO_SOURCE_DIR "/samples/sample.json"));
  doc["pages"] = {doc["pages"][0]};
  doc["pages"][0]["layers"] = {doc["pages"][0]["layers"][0]};
  doc["pages"][0]["layers"][0]["objects"] = {button(100, 100, 1, 1, 0), button(200, 100, 0, 0, 2),
                                             button(300, -300, 1, 0, 2)};
  lm::host::Host& host = modules.host();
  const lm::DocumentRef document = lm::host::LoadDocumentText(host, doc.dump());
  ASSERT_NE(document, lm::kNoRef);
  const auto drawing = [&] {
    nlohmann::json saved = nlohmann::json::parse(lm::host::SaveDocumentText(host, document));
    saved.erase("blocks");
    return saved.dump();
  };
  const std::string before = drawing();
  const size_t alertsBefore = host.alerts().shown().size();
  script().SetValue(kItemImageFormat, 2).PressItem(kItemOk);
  const lm::host::FileOperationResult result = Export("buttons.swf");
  ASSERT_EQ(result.status, 0) << "error " << result.error;
  const Movie movie = ReadMovie(Path("buttons.swf"));
  ASSERT_TRUE(movie.framed);
  EXPECT_EQ(movie.Count(34), 2u);  // DefineButton2
  // Three pictures of the first button, one of the second on rectangles of
  // their own, none placed by itself; the second's red is the first's.
  EXPECT_EQ(movie.Count(20), 3u);
  EXPECT_EQ(movie.Count(kDefineShape), 4u);
  EXPECT_EQ(movie.Count(kPlaceObject2), 2u);
  const std::vector<lm::host::ShownAlert>& alerts = host.alerts().shown();
  ASSERT_EQ(alerts.size(), alertsBefore + 1);
  EXPECT_EQ(alerts.back().message, "Could not export Tambora Button");
  EXPECT_EQ(drawing(), before);
}

}  // namespace
