// The slice export driven end to end through the scripted user: the files
// it writes (read back by independent readers), the replace questions, the
// HTML table and its links, and the failures it reports.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exportkit/ex_dialog.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"
#include "slice_export.h"
#include "slice_render.h"
#include "slice_table.h"
#include "slicer_dialog_templates.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

namespace fs = std::filesystem;
using lm::testing::RunCommand;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct PilImage {
  std::string format;
  int width = 0, height = 0, colours = 0, interlaced = 0;
};

PilImage ReadWithPil(const fs::path& path) {
  int status = 0;
  std::istringstream read(RunCommand(
      std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/data/read_image.py '" + path.string() + "'", &status, false));
  PilImage image;
  if (status == 0) read >> image.format >> image.width >> image.height >> image.colours >> image.interlaced;
  return image;
}

class ExportTest : public SlicerTest {
 protected:
  ExportTest() : SlicerTest(96, true) {
    // A page of three rectangles, and three slices: one at the top left,
    // one below it that the two others partly cover, and one at the right.
    Rectangle(RectAt(0, 0, 100, 50), 65535, 0, 0);
    Rectangle(RectAt(50, 25, 200, 100), 0, 40000, 0);
    Rectangle(RectAt(150, 75, 250, 125), 0, 0, 65535);
    covered_ = MakeSlice(RectAt(50, 25, 200, 100));
    topLeft_ = MakeSlice(RectAt(0, 0, 100, 50));
    right_ = MakeSlice(RectAt(150, 75, 250, 125));
    Record(topLeft_).bytes[kFieldSettingMode] = 2;  // a JPEG of its own
    Record(topLeft_).bytes[kFieldImageFormat] = 2;
    Record(topLeft_).SetSliceName("top left");
    list_ = ListSlices(0, false, 0);
    DrawPage();
  }
  // The page drawn once, as the screen shows it: drawing a slice counts its
  // visible pieces.
  void DrawPage() {
    MemBlock pixels = nullptr;
    PlanarImageRecord image{};
    ASSERT_EQ(RenderSliceImage(PageRect(), 0, &pixels, image, 2, 0, false), 0);
    procs().FreeMemBlock(pixels);
  }
  ~ExportTest() override {
    if (list_ != nullptr) procs().FreeMemBlock(list_);
  }
  host::UserScript& user() { return ui().script(); }
  host::Alerts& alerts() { return host_.host().alerts(); }
  SliceRecord& Record(ObjectRef slice) { return *GetSliceRecord(slice, true); }
  ObjectRef Rectangle(const FixedRect& frame, uint16_t r, uint16_t g, uint16_t b) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectRect, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    const ColorRecord colour{0, {}, 65535, {r, g, b, 0}, FourCC("rgb ")};
    EXPECT_EQ(procs().SetObjectFillInkData(object, kInkSolid, &colour, sizeof colour, ""), 0);
    procs().RecalcObjectBounds(object, 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    return object;
  }
  void AssignUrl(ObjectRef object, const char* url) {
    SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    ASSERT_EQ(broker->AcquireSuite(kUrlEngineSuiteName, 1, &table), 0);
    auto* suite = static_cast<PictUrlEngSuite*>(table);
    int32_t number = 0;
    ASSERT_EQ(suite->NewUrlEntry(&number, url), 0);
    ASSERT_EQ(suite->SetObjectUrlIndex(object, number), 0);
    broker->ReleaseSuite(kUrlEngineSuiteName, 1);
  }
  // The export options as the user sets them, then OK.
  void Options(std::initializer_list<std::pair<int16_t, double>> values) {
    for (const auto& [item, value] : values) user().SetValue(item, value);
    user().PressItem(exportkit::kItemOk);
  }
  std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The page validated against its document type's DTD.
  void ExpectValidSgml(const fs::path& page) {
    if (!lm::testing::HasCommand("onsgmls")) {
      std::printf("onsgmls is not installed: the page is not validated against its DTD\n");
      return;
    }
    int status = 0;
    const std::string errors = RunCommand("onsgmls -s '" + page.string() + "'", &status, true);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(errors, "");
  }
  int Status(const std::string& command) {
    int status = 0;
    RunCommand(command, &status, true);
    return status;
  }

  lm::testing::TempFolder folder_;
  ObjectRef covered_ = 0, topLeft_ = 0, right_ = 0;
  MemBlock list_ = nullptr;
};

TEST_F(ExportTest, AnEmptyListReturnsAtOnce) {
  EXPECT_EQ(ExportSlices(nullptr), 0);
  EXPECT_TRUE(ui().shownDialogs().empty());
}

TEST_F(ExportTest, ImagesOnlyGoIntoTheChosenFolderWithTheirSizesAndPieces) {
  ASSERT_GT(Record(covered_).visiblePieces(), 0);
  Options({});  // "HTML Export options " off: only the folder is asked for
  host_.host().files().AnswerFileDialog(folder_.path().string());  // no final separator
  ASSERT_EQ(ExportSlices(list_), 1);
  EXPECT_EQ(ui().shownDialogs().front().title, "Slicer Export Options");
  const std::vector<std::string> files = Files(folder_.path());
  const std::vector<std::string> expected = {"img_11_1.gif", "img_11_2.gif", "img_11_3.gif", "img_13.gif",
                                             "top_left.jpg"};
  ASSERT_EQ(files, expected);
  const PilImage jpeg = ReadWithPil(folder_.path() / "top_left.jpg");
  EXPECT_EQ(jpeg.format, "JPEG");
  EXPECT_EQ(jpeg.width, 133);
  EXPECT_EQ(jpeg.height, 67);
  EXPECT_EQ(Status("jpeginfo -c '" + (folder_.path() / "top_left.jpg").string() + "'"), 0);
  int status = 0;
  EXPECT_EQ(RunCommand("identify -format '%wx%h' '" + (folder_.path() / "top_left.jpg").string() + "'", &status, false),
            "133x67");
  // The covered slice's pieces together cover what the others leave of it.
  int64_t area = 0;
  for (const char* piece : {"img_11_1.gif", "img_11_2.gif", "img_11_3.gif"}) {
    const PilImage gif = ReadWithPil(folder_.path() / piece);
    EXPECT_EQ(gif.format, "GIF") << piece;
    EXPECT_EQ(gif.interlaced, 1) << piece;
    EXPECT_EQ(Status("gifsicle --info '" + (folder_.path() / piece).string() + "'"), 0) << piece;
    area += int64_t(gif.width) * gif.height;
  }
  // 150 x 75 points less 50 x 25 under the top-left slice and 50 x 25
  // under the right one, in pixels.
  EXPECT_NEAR(double(area), (150.0 * 75 - 2 * 50 * 25) * (96.0 / 72) * (96.0 / 72), 700.0);
}

TEST_F(ExportTest, ExistingImagesAreReplacedAsTheUserAnswers) {
  Options({});
  host_.host().files().AnswerFileDialog(folder_.path().string() + "/");
  ASSERT_EQ(ExportSlices(list_), 1);
  const auto written = fs::last_write_time(folder_.path() / "img_13.gif");

  // "&No" with "all files": one question, the rest kept.
  Options({{kItemReplaceExisting, 0}});
  host_.host().files().AnswerFileDialog(folder_.path().string() + "/");
  alerts().Answer({2});
  alerts().AnswerDontShow({true});
  const size_t before = alerts().shown().size();
  EXPECT_EQ(ExportSlices(list_), 0);  // nothing written
  ASSERT_EQ(alerts().shown().size(), before + 1);
  EXPECT_NE(alerts().shown().back().message.find("File IMG_11_1.GIF already exists!"), std::string::npos)
      << alerts().shown().back().message;
  EXPECT_EQ(fs::last_write_time(folder_.path() / "img_13.gif"), written);

  // "&Yes" without it asks again for the next file.
  Options({{kItemReplaceExisting, 0}});
  host_.host().files().AnswerFileDialog(folder_.path().string() + "/");
  alerts().Answer({1, 2, 2, 2, 2});
  alerts().AnswerDontShow({false, false, false, false, false});
  const size_t second = alerts().shown().size();
  EXPECT_EQ(ExportSlices(list_), 1);
  EXPECT_EQ(alerts().shown().size(), second + 5);
}

TEST_F(ExportTest, TheHtmlTablePutsTheImagesBackTogether) {
  const PageRef home = pages().GetCurrentPage();
  ASSERT_EQ(pages().SetPageName(home, "Home"), 0);
  PageRef priceList = 0;
  ASSERT_EQ(pages().InsertPages(1, 1, 1, 0, &priceList), 0);
  ASSERT_EQ(pages().SetPageName(priceList, "Price list"), 0);
  pages().SetCurrentPage(home);
  AssignUrl(topLeft_, "Price list");
  AssignUrl(right_, "Home");
  AssignUrl(covered_, "my page.htm");
  std::strcpy(reinterpret_cast<char*>(Record(topLeft_).bytes + kFieldAltText), "Our <logo> & co");
  std::strcpy(reinterpret_cast<char*>(Record(right_).bytes + kFieldImageTitle), "Right \"one\"");

  Options({{kItemProduceHtml, 1}, {kItemToSubfolder, 1}});
  host_.host().files().AnswerFileDialog((folder_.path() / "index.htm").string());
  ASSERT_EQ(ExportSlices(list_), 1);
  const fs::path images = folder_.path() / "Images";
  ASSERT_TRUE(fs::is_directory(images));
  const std::string html = Read(folder_.path() / "index.htm");
  EXPECT_EQ(Files(folder_.path()), (std::vector<std::string>{"Images", "index.htm"}));
  const std::string spacer = Read(images / "spacer.gif");
  EXPECT_EQ(spacer, std::string(reinterpret_cast<const char*>(kSpacerGif), kSpacerGifSize));
  EXPECT_EQ(Status("gifsicle --info '" + (images / "spacer.gif").string() + "'"), 0);
  EXPECT_TRUE(fs::exists(images / "auto0001.gif") || fs::exists(images / "auto0001.jpg"));

  EXPECT_EQ(html.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n<head>\r\n", 0), 0u) << html;
  EXPECT_NE(html.find("<title>index</title>\r\n"), std::string::npos);
  EXPECT_NE(
      html.find("<a href=\"Price_list.htm\"><img src=\"./Images/top_left.jpg\" alt=\"Our &lt;logo&gt; &amp; co\""),
      std::string::npos)
      << html;
  EXPECT_NE(html.find("<a href=\"#\"><img src=\"./Images/img_13.gif\" alt=\"\" title=\"Right &quot;one&quot;\""),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<a href=\"my%20page.htm\">"), std::string::npos) << html;
  EXPECT_NE(html.find("   </tr><tr>\r\n"), std::string::npos);
  EXPECT_NE(html.find("src=\"./Images/spacer.gif\""), std::string::npos);
  EXPECT_EQ(html.find("\n\n"), std::string::npos);  // every line ends with CR LF
  const std::string end = "</table>\r\n\r\n</body>\r\n</html>\r\n";
  EXPECT_EQ(html.substr(html.size() - end.size()), end);

  const std::string path = (folder_.path() / "index.htm").string();
  int status = 0;
  // tidy finds no error; its one remark is that the table has no summary.
  const std::string tidy = RunCommand("tidy -q -e '" + path + "'", &status, true);
  EXPECT_LT(status, 2) << tidy;
  EXPECT_EQ(tidy, "line 9 column 1 - Warning: <table> lacks \"summary\" attribute\n");
  const std::string lint = RunCommand("xmllint --html --noout '" + path + "'", &status, true);
  EXPECT_EQ(status, 0) << lint;
  ExpectValidSgml(path);
}

}  // namespace
}  // namespace lm::webcutter::testing

namespace lm::webcutter::testing {
namespace {

TEST_F(ExportTest, WithoutSpacersTheTableIsTransitionalAndItsTextsUtf8) {
  std::strcpy(reinterpret_cast<char*>(Record(topLeft_).bytes + kFieldAltText), "Caf\xE9 <b>");
  Options({{kItemProduceHtml, 1},
           {kItemRenderEmpty, 0},
           {kItemUseSpacer, 0},
           {kItemWriteEncoding, 1},
           {kItemTextEncoding, 2}});
  host_.host().files().AnswerFileDialog((folder_.path() / "slices.htm").string());
  ASSERT_EQ(ExportSlices(list_), 1);
  const std::string html = Read(folder_.path() / "slices.htm");
  EXPECT_EQ(html.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n", 0), 0u);
  EXPECT_NE(html.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"),
            std::string::npos);
  EXPECT_NE(html.find("<title>slices</title>"), std::string::npos);
  EXPECT_NE(html.find("alt=\"Caf\xC3\xA9 &lt;b&gt;\""), std::string::npos) << html;
  EXPECT_NE(html.find(" width=\"200\" height=\"33\" nowrap=\"nowrap\"></td>\r\n"), std::string::npos) << html;
  EXPECT_NE(html.find("<body bgcolor=\"#FFFFFF\">"), std::string::npos);
  EXPECT_EQ(html.find("spacer"), std::string::npos);
  EXPECT_EQ(html.find("auto0001"), std::string::npos);
  for (const std::string& name : Files(folder_.path())) EXPECT_EQ(name.find("auto"), std::string::npos) << name;
  int status = 0;
  const std::string tidy = RunCommand("tidy -q -e '" + (folder_.path() / "slices.htm").string() + "'", &status, true);
  EXPECT_LT(status, 2) << tidy;
  EXPECT_EQ(RunCommand("xmllint --html --noout '" + (folder_.path() / "slices.htm").string() + "'", &status, true), "");
}

TEST_F(ExportTest, NamesFromTheSettingsAndSlicesStayInsideTheChosenFolder) {
  Record(right_).SetSliceName("..\x01<b>/x");
  const fs::path inner = folder_.path() / "web";
  fs::create_directory(inner);
  // The name fields take typing once their boxes are ticked.
  user().SetValue(kItemProduceHtml, 1).SetValue(kItemRenderEmpty, 0).SetValue(kItemToSubfolder, 1);
  user().TypeText(kItemSpacerName, "../../evil").TypeText(kItemSubfolderName, "..\\up/x");
  Options({});
  host_.host().files().AnswerFileDialog((inner / "index.htm").string());
  ASSERT_EQ(ExportSlices(list_), 1);
  EXPECT_EQ(Files(folder_.path()), std::vector<std::string>{"web"});
  const std::vector<std::string> folders = Files(inner);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "___up_x");
  const std::vector<std::string> images = Files(inner / folders[0]);
  EXPECT_NE(std::find(images.begin(), images.end(), "___.._evil.gif"), images.end());
  EXPECT_NE(std::find(images.begin(), images.end(), "____b__x.gif"), images.end());
}

TEST_F(ExportTest, AnImageThatCannotBeWrittenFailsTheExportAfterTheOthers) {
  // 21000 points square at 96 dpi: three planes of 28000 x 28000 pixels.
  const ObjectRef huge = MakeSlice(RectAt(300, 0, 21300, 21000));
  MemBlock list = nullptr;
  ASSERT_EQ(procs().NewMemBlock(&list, 4 * 4), 0);
  const int32_t entries[4] = {3, huge, topLeft_, right_};
  std::memcpy(list, entries, sizeof entries);
  Options({{kItemProduceHtml, 1}});
  host_.host().files().AnswerFileDialog((folder_.path() / "index.htm").string());
  EXPECT_EQ(ExportSlices(list), 0);
  procs().FreeMemBlock(list);
  EXPECT_TRUE(fs::exists(folder_.path() / "top_left.jpg"));
  EXPECT_TRUE(fs::exists(folder_.path() / "img_13.gif"));
  EXPECT_FALSE(fs::exists(folder_.path() / "index.htm"));
  ASSERT_FALSE(alerts().shown().empty());
  EXPECT_EQ(alerts().shown().back().message, "Some slices could not be exported: img_14");
}

TEST_F(ExportTest, AFolderPathTooLongIsShownAndNothingIsWritten) {
  Options({});
  host_.host().files().AnswerFileDialog(folder_.path().string() + "/" + std::string(300, 'f'));
  EXPECT_EQ(ExportSlices(list_), 0);
  ASSERT_FALSE(alerts().shown().empty());
  EXPECT_NE(alerts().shown().back().message.find("too long"), std::string::npos);
  EXPECT_TRUE(Files(folder_.path()).empty());
  // Cancelling the dialog writes nothing and asks for no folder.
  user().PressItem(exportkit::kItemCancel);
  EXPECT_EQ(ExportSlices(list_), 0);
  EXPECT_TRUE(Files(folder_.path()).empty());
}

}  // namespace
}  // namespace lm::webcutter::testing

namespace lm::webcutter::testing {
namespace {

// The browser puts the exported images back together where the page has
// the slices: a headless Chromium screenshot of the table against the page
// area rendered in one piece.
TEST_F(ExportTest, ABrowserShowsTheSlicesWhereThePageHasThem) {
  if (!lm::testing::HasCommand("chromium")) GTEST_SKIP() << "chromium is not installed";
  Options({{kItemProduceHtml, 1}});
  const fs::path page = folder_.path() / "index.htm";
  host_.host().files().AnswerFileDialog(page.string());
  ASSERT_EQ(ExportSlices(list_), 1);

  // The table's area: from the top-left slice's corner to the right
  // slice's far corner, in screen pixels.
  const FixedRect topLeft = Bounds(topLeft_), right = Bounds(right_);
  const auto px = [](Fixed v) { return IntToFixed(int32_t((int64_t(v) * 96 / 72 + 0x8000) >> 16)); };
  const FixedRect area{px(topLeft.top), px(topLeft.left), px(right.bottom), px(right.right)};
  MemBlock pixels = nullptr;
  PlanarImageRecord image{};
  Services().page->SetLayerVisible(pages().GetCurrentPage(), FindSliceLayer(0, false), 0);
  ASSERT_EQ(RenderSliceImage(area, 0, &pixels, image, 2, 0, true), 0);
  const fs::path reference = folder_.path() / "reference.ppm";
  {
    std::ofstream out(reference, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    const auto* planes = static_cast<const uint8_t*>(pixels);
    for (int32_t i = 0; i < image.width * image.height; ++i) {
      const char rgb[3] = {char(planes[i]), char(planes[image.planeStep + i]), char(planes[2 * image.planeStep + i])};
      out.write(rgb, 3);
    }
  }
  procs().FreeMemBlock(pixels);
  const fs::path shot = folder_.path() / "shot.png";
  int status = 0;
  const std::string browser = RunCommand(
      "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
      "--force-device-scale-factor=1 --window-size=500,300 --screenshot='" +
          shot.string() + "' 'file://" + page.string() + "' 2>&1",
      &status, true);
  ASSERT_TRUE(fs::exists(shot)) << browser;
  // The body's default margin of 8 pixels puts the table there.
  std::istringstream compared(RunCommand(std::string(LUMARO_PYTHON) +
                                             " " LUMARO_TEST_DIR "/data/compare_screenshot.py '" + shot.string() +
                                             "' '" + reference.string() + "' 8 8",
                                         &status, false));
  ASSERT_EQ(status, 0);
  double meanDifference = 255, closeShare = 0;
  compared >> meanDifference >> closeShare;
  // Tolerance: the JPEG slice and the 128-colour reductions differ a little
  // from the rendering; the rest is exact.
  EXPECT_LT(meanDifference, 2.0);
  EXPECT_GT(closeShare, 0.995);
  std::printf("screenshot against the rendering: mean difference %.3f, %.3f%% of pixels within 32\n", meanDifference,
              100 * closeShare);
}

}  // namespace
}  // namespace lm::webcutter::testing
