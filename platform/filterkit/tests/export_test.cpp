// The export side: a writer's calls through the driver's table, recorded as
// a trace that the output file receives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "filterkit/export_table.h"
#include "filterkit/kit.h"
#include "host_testing/test_files.h"
#include "kit_harness.h"
#include "platform/staged_file.h"

namespace filterkit::testing {
namespace {

// A writer's session: driver and filter from the kit folder, a setup, the
// filter information record and an open drawing.
struct Writer {
  Library driver;
  Library filter;
  SetupHandle setup = 0;
  FilterInfo info{};
  KitInterface kit{};

  Writer(const KitFolder& folder, const std::string& filterFile)
      : driver(folder.KitPath(kDriverFile)), filter(folder.KitPath(filterFile)) {
    if (filter.loaded()) {
      setup = filter.Get<CreateSetupProc>(kCreateSetupEntry)(0, 0, 0, 0);
      info.entry = filter.Get<FilterEntryProc>(kFilterEntry);
    }
    info.version = kFilterInfoVersion;
    if (!driver.loaded()) return;
    kit.handle = driver.Get<OpenCgiProc>(kOpenCgiEntry)(driver.module());
    kit.table = driver.Get<GetGdsfAddrProc>(kGetGdsfAddrEntry)(kit.handle);
  }
  ~Writer() {
    if (setup != 0) filter.Get<DestroySetupProc>(kDestroySetupEntry)(setup);
  }
  const ExportTable& t() const { return *kit.table; }
  DrawingHandle h() const { return kit.handle; }
  int16_t Open(const std::string& path) { return t().COpenOutput(h(), path.c_str(), "", 0, setup, &info); }
};

std::string WithoutPath(std::string text, const std::string& path) {
  for (size_t at; (at = text.find(path)) != std::string::npos;) text.replace(at, path.size(), "OUT");
  return text;
}

TEST(ExportTest, AWritersCallsBecomeAStableReadableTrace) {
  KitFolder folder;
  Writer w(folder, "EMPS_2.FLT");
  ASSERT_NE(w.h(), 0);
  ASSERT_NE(w.kit.table, nullptr);
  const ExportTable& t = w.t();
  const std::string path = folder.File("drawing.ai");
  const KitColour white = DirectColour(255, 255, 255), black = DirectColour(0, 0, 0);
  int16_t count = -1, code = -1;
  uint16_t mode = 99;

  EXPECT_EQ(t.CInitOutput(w.h(), "", "", ""), kKitOk);
  ASSERT_EQ(w.Open(path), kKitOk);
  EXPECT_EQ(t.CBeginMetafile(w.h(), path.c_str()), kKitOk);
  EXPECT_EQ(t.CInquireError(w.h(), 1, &count, &code), kKitOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(code, 0);
  t.CDeviceCoordinateType(w.h(), 0);
  t.CIntegerPrecision(w.h(), 16);
  const int16_t elements[] = {0xFF, 1};
  t.CElementList(w.h(), 1, elements);
  t.CMetafileDescription(w.h(), "Lumaro 8.0 by Quarro Software");
  t.CHeaderItem(w.h(), 255, 2, "8");
  t.CRealPrecision(w.h(), 0, 12, 52);
  t.CColourValueExtent(w.h(), &white, &black);
  t.CEntry65(w.h(), 1);
  t.CBeginPicture(w.h(), "drawing.ai");
  const int16_t request[] = {2, 2};
  EXPECT_EQ(t.CInquireColourMode(w.h(), request, 0, &mode), kKitOk);
  EXPECT_EQ(mode, kColourModeByModel);
  t.CColourSelectionMode(w.h(), int16_t(mode));
  t.CScalingMode(w.h(), 1, 0.352777777);
  const KitPoint extent[] = {MakePoint(0, 792), MakePoint(612, 0)};
  t.CDeviceExtent(w.h(), extent);
  const KitColour modelWhite = ModelColour(kModelRgb, 255, 255, 255);
  t.CBackgroundColour(w.h(), &modelWhite);
  t.CBeginPictureBody(w.h());
  t.CBeginLayer(w.h(), 1, "Base");
  t.CEdgeVisibility(w.h(), 1);
  t.CEdgeWidth(w.h(), MakeCell(2));
  const KitColour ink = ModelColour(kModelCmyk, 0, 0, 0, 255), red = ModelColour(kModelRgb, 255, 0, 0);
  t.CEdgeColour(w.h(), &ink);
  t.CInteriorStyle(w.h(), 1);
  t.CFillColour(w.h(), &red);
  const KitPoint rect[] = {MakePoint(10, 20), MakePoint(110, 70)};
  t.CRectangle(w.h(), rect);
  const KitPoint zero[] = {MakePoint(0, 0), MakePoint(0, 0)};
  t.CBeginSegment(w.h(), 0, zero);
  const KitPoint curve[] = {MakePoint(0, 0), MakePoint(1, 2), MakePoint(3, 2), MakePoint(4, 0)};
  t.C_PolyBezier(w.h(), 4, curve, 3);
  t.CEndSegment(w.h());
  const KitPoint frame[] = {MakePoint(144, 72), MakePoint(244, 122), MakePoint(244, 72)};
  const int32_t cells[] = {2, 1};
  const uint8_t pixels[8] = {255, 0, 0, 0, 0, 255};
  t.CBeginCellArray(w.h(), frame, cells, -24, 1, 1, 3, 0);
  t.CCellArrayRows(w.h(), frame, cells, -24, 1, pixels);
  t.CEndCellArray(w.h());
  const uint8_t font[] = {9, 0, 'H', 'e', 'l', 'v', 'e', 't', 'i', 'c', 'a'};
  t.CFontName(w.h(), font);
  t.CCharacterHeight(w.h(), 8.72);
  const KitPoint at = MakePoint(10, 700);
  t.CText(w.h(), &at, 1, "Hello \"you\"");
  t.CEndLayer(w.h());
  t.CEndPicture(w.h());
  t.CEndMetafile(w.h());
  EXPECT_EQ(t.CCloseOutput(w.h()), kKitOk);
  EXPECT_EQ(t.CCloseCGI(w.h()), kKitOk);
  EXPECT_EQ(t.CCloseCGI(w.h()), kKitBadHandle) << "the drawing is closed";

  const std::string expected = R"(C_OpenCGI
C_GetGDSFAddr
CInitOutput "" "" ""
COpenOutput "OUT" "" 0 filter EMPS_2.FLT
CBeginMetafile "OUT"
CInquireError 1 -> count 0 code 0
CDeviceCoordinateType 0
CIntegerPrecision 16
CElementList 1 (255,1)
CMetafileDescription "Lumaro 8.0 by Quarro Software"
CHeaderItem 255 2 "8"
CRealPrecision 0 12 52
CColourValueExtent rgb 255 255 255 rgb 0 0 0
CEntry65 1
CBeginPicture "drawing.ai"
CInquireColourMode 2 2 0 -> mode 3
CColourSelectionMode 3
CScalingMode 1 0.352777777
CDeviceExtent (0,792) (612,0)
CBackgroundColour model-rgb 255 255 255
CBeginPictureBody
CBeginLayer 1 "Base"
CEdgeVisibility 1
CEdgeWidth 2
CEdgeColour cmyk 0 0 0 255
CInteriorStyle 1
CFillColour model-rgb 255 0 0
CRectangle (10,20) (110,70)
CBeginSegment 0 (0,0) (0,0)
C_PolyBezier 4 (0,0) (1,2) (3,2) (4,0) kind 3
CEndSegment
CBeginCellArray P (144,72) Q (244,122) R (244,72) 2x1 code -24 k 1 1 3 0
CCellArrayRows P (144,72) Q (244,122) R (244,72) 2x1 code -24 1 8 bytes fnv f4e6f33b
CEndCellArray
CFontName "Helvetica"
CCharacterHeight 8.72
CText (10,700) final 1 "Hello \"you\""
CEndLayer
CEndPicture
CEndMetafile
CCloseOutput
)";
  EXPECT_EQ(lm::testing::ReadText(path).substr(0, 5), "%PDF-") << "the Illustrator filter writes its format";
  EXPECT_EQ(WithoutPath(LastExportTrace(), path), expected + "CCloseCGI\n");
}

// A plot of one picture: a red filled rectangle with a blue edge, a green
// open line and a label, in the indexed colours of the HPGL filter.
TEST(ExportTest, TheHpglFilterPlotsTheDrawingInHpgl2) {
  KitFolder folder;
  Writer w(folder, "EMHGL2.FLT");
  const ExportTable& t = w.t();
  const std::string path = folder.File("plot.hgl");
  ASSERT_EQ(w.Open(path), kKitOk);
  t.CBeginMetafile(w.h(), "m");
  t.CBeginPicture(w.h(), "p");
  const KitPoint extent[] = {MakePoint(0, 792), MakePoint(612, 0)};
  t.CDeviceExtent(w.h(), extent);
  t.CBeginPictureBody(w.h());
  uint8_t table[36] = {};
  const uint8_t rgb[] = {255, 0, 0, 0, 0, 255, 0, 128, 0};
  for (int i = 0; i < 9; ++i) lm::StoreLE32(table + 4 * i, rgb[i]);
  t.CColourTable(w.h(), 0, 3, table);
  const KitColour red = IndexColour(0), blue = IndexColour(1), green = IndexColour(2);
  t.CEdgeVisibility(w.h(), 1);
  t.CEdgeWidth(w.h(), MakeCell(2));
  t.CEdgeColour(w.h(), &blue);
  t.CInteriorStyle(w.h(), 1);
  t.CFillColour(w.h(), &red);
  const KitPoint corners[] = {MakePoint(72, 72), MakePoint(144, 792)};
  t.CRectangle(w.h(), corners);
  t.CLineColour(w.h(), &green);
  t.CLineWidth(w.h(), MakeCell(1));
  const KitPoint line[] = {MakePoint(0, 792), MakePoint(72, 720)};
  t.CLine(w.h(), 2, line);
  // Inside a clipping region's outline nothing is plotted.
  t.CBeginRegion(w.h(), 1);
  t.CRectangle(w.h(), corners);
  t.CEndRegion(w.h());
  t.CTextColour(w.h(), &blue);
  const KitPoint at = MakePoint(72, 792);
  t.CText(w.h(), &at, 1, "Hi;\x03");
  t.CEndPicture(w.h());
  t.CEndMetafile(w.h());
  ASSERT_EQ(t.CCloseOutput(w.h()), kKitOk);
  t.CCloseCGI(w.h());

  const std::string plot = lm::testing::ReadText(path);
  // A point is 1016 / 72 plotter units; y runs upwards from the page's foot.
  for (const char* expected : {"IN;PS11176,8636;", "NP3;PC1,255,0,0;PC2,0,0,255;PC3,0,128,0;",
                               "SP1;PU1016,10160;PM0;PU1016,10160;PD2032,10160,2032,0,1016,0,1016,10160;PU;PM2;FP;",
                               "SP2;PW0.706;LT;PU1016,10160;PD2032,10160,2032,0,1016,0,1016,10160;PU;",
                               "SP3;PW0.353;LT;PU0,0;PD1016,1016;PU;", "SP2;SI", ";PU1016,0;LBHi; \x03;", "SP0;PG;"})
    EXPECT_NE(plot.find(expected), std::string::npos) << expected << "\n" << plot;
  EXPECT_EQ(plot.find("SP1;PU1016,10160;PM0", plot.find("FP;")), std::string::npos)
      << "the clip outline is not plotted";
}

// With the preview asked for, the Illustrator filter writes EPS behind the
// room of the DOS EPS header; an image goes in as the page's pixels.
TEST(ExportTest, TheIllustratorFilterWritesEpsForAPreview) {
  KitFolder folder;
  Writer w(folder, "EMPS_2.FLT");
  const ExportTable& t = w.t();
  const std::string path = folder.File("preview.ai");
  ASSERT_EQ(w.Open(path), kKitOk);
  t.CBeginMetafile(w.h(), "m");
  EXPECT_EQ(t.CHeaderItem(w.h(), 256, 2, "2"), kKitOk);
  t.CBeginPicture(w.h(), "p");
  t.CBeginPictureBody(w.h());
  const KitPoint frame[] = {MakePoint(10, 10), MakePoint(12, 11), MakePoint(12, 10)};
  const uint8_t pixels[8] = {255, 0, 0, 0, 0, 255, 0, 0};
  t.CBeginCellArray(w.h(), frame, std::array<int32_t, 2>{2, 1}.data(), -24, 1, 1, 3, 0);
  t.CCellArrayRows(w.h(), frame, std::array<int32_t, 2>{2, 1}.data(), -24, 1, pixels);
  t.CEndCellArray(w.h());
  t.CEndPicture(w.h());
  t.CEndMetafile(w.h());
  ASSERT_EQ(t.CCloseOutput(w.h()), kKitOk);
  t.CCloseCGI(w.h());
  const std::string eps = lm::testing::ReadText(path);
  EXPECT_EQ(eps.substr(0, 32), std::string(32, ' '));
  EXPECT_EQ(eps.substr(32, 23), "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_NE(eps.find("%%BoundingBox: 10 781 12 782"), std::string::npos) << eps.substr(0, 400);
}

TEST(ExportTest, MisplacedCallsAreRecordedWithTheirErrors) {
  KitFolder folder;
  Writer w(folder, "EMHGL2.FLT");
  const ExportTable& t = w.t();
  const KitPoint points[] = {MakePoint(0, 0), MakePoint(1, 1)};
  EXPECT_EQ(t.CLine(w.h(), 2, points), kKitNotOpen);
  ASSERT_EQ(w.Open(folder.File("plot.hgl")), kKitOk);
  EXPECT_EQ(w.Open(folder.File("plot.hgl")), kKitOutOfOrder);
  EXPECT_EQ(t.CBeginPicture(w.h(), "p"), kKitOutOfOrder) << "outside the metafile";
  t.CBeginMetafile(w.h(), "m");
  EXPECT_EQ(t.CHeaderItem(w.h(), 259, 3, "Ann"), kKitBadArgument) << "the length counts the NUL";
  t.CBeginPicture(w.h(), "p");
  uint16_t mode = 9;
  t.CInquireColourMode(w.h(), std::array<int16_t, 2>{2, 2}.data(), 0, &mode);
  EXPECT_EQ(mode, kColourModeIndexed);
  EXPECT_EQ(t.CColourSelectionMode(w.h(), 2), kKitBadArgument);
  EXPECT_EQ(t.CEndSegment(w.h()), kKitOutOfOrder);
  EXPECT_EQ(t.CEndLayer(w.h()), kKitOk) << "a final end of layer needs no layer";
  EXPECT_EQ(t.CPolygon(w.h(), 0, points), kKitBadArgument);
  EXPECT_EQ(t.CFillColour(w.h(), nullptr), kKitBadArgument);
  EXPECT_EQ(t.C_PolyBezier(w.h(), 2, points, 3), kKitBadArgument);
  const KitPoint corners[] = {MakePoint(0, 1), MakePoint(1, 0), MakePoint(1, 1)};
  EXPECT_EQ(t.CCellArrayRows(w.h(), corners, std::array<int32_t, 2>{1, 1}.data(), -24, 1, nullptr), kKitOutOfOrder);
  const KitColour index = IndexColour(4);
  EXPECT_EQ(t.CFillColour(w.h(), &index), kKitOk);
  int16_t count = 0, code = 0;
  t.CInquireError(w.h(), 1, &count, &code);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(code, kKitNotOpen);
  t.CInquireError(w.h(), 3, &count, &code);
  EXPECT_EQ(code, kKitOutOfOrder);
  t.CCloseCGI(w.h());
  const std::string trace = LastExportTrace();
  EXPECT_NE(trace.find("CLine 2 (0,0) (1,1)  ! 0x303 the output is not open\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("CEndSegment  ! 0x304 no segment is open\n"), std::string::npos);
  EXPECT_NE(trace.find("CFillColour index 4\n"), std::string::npos);
  EXPECT_EQ(t.CLine(w.h(), 2, points), kKitBadHandle);
}

TEST(ExportTest, AMissingFilterOrDriverFailsAsTheWriterExpects) {
  KitFolder folder;
  folder.Remove("EMDRW2.FLT");
  Writer w(folder, "EMDRW2.FLT");
  EXPECT_FALSE(w.filter.loaded());
  ASSERT_NE(w.h(), 0) << "the driver still opens a drawing";
  const std::string path = folder.File("drawing.drw");
  EXPECT_EQ(w.Open(path), kKitNoFilter);
  EXPECT_EQ(w.t().CBeginMetafile(w.h(), path.c_str()), kKitNotOpen);
  EXPECT_EQ(w.t().CCloseOutput(w.h()), kKitNotOpen);
  w.t().CCloseCGI(w.h());
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written";
  EXPECT_NE(LastExportTrace().find("COpenOutput \"" + path + "\" \"\" 0 no filter  ! 0x301"), std::string::npos);

  // Another filter's setup is no filter either; an output folder that does
  // not exist cannot be written.
  Writer other(folder, "EMWPG2.FLT");
  FilterInfo info = other.info;
  Library igs(folder.KitPath("EMIGS2.FLT"));
  info.entry = igs.Get<FilterEntryProc>(kFilterEntry);
  EXPECT_EQ(other.t().COpenOutput(other.h(), path.c_str(), "", 0, other.setup, &info), kKitNoFilter);
  EXPECT_EQ(other.Open(folder.File("x.wpg")), kKitNotSupported) << "no WPG writer";
  other.t().CCloseCGI(other.h());

  folder.Remove(kDriverFile);
  EXPECT_FALSE(Library(folder.KitPath(kDriverFile)).loaded());
  Library driver(folder.KitPath("EMIGS2.FLT"));
  EXPECT_EQ(platform::GetProcAddress(driver.module(), kOpenCgiEntry), nullptr) << "a filter is no driver";
}

// Where the output cannot be made the open fails with the errno behind it,
// before anything is drawn; a format without a writer is refused unless a
// test asks for the trace; nothing is ever left behind.
TEST(ExportTest, OutputsThatCannotBeMadeAreRefusedWithTheirReason) {
  KitFolder folder;
  std::filesystem::create_directory(folder.File("taken.hgl"));
  ASSERT_EQ(::mkfifo(folder.File("pipe.hgl").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int error;  // 0: opens
  };
  for (const Case& c : {Case{"no-folder/x.hgl", ENOENT}, Case{"taken.hgl", EISDIR},
                        Case{"pipe.hgl", platform::kNotRegularFileError}, Case{"fine.hgl", 0}}) {
    SCOPED_TRACE(c.name);
    Writer w(folder, "EMHGL2.FLT");
    const int16_t opened = w.Open(folder.File(c.name));
    EXPECT_EQ(opened, c.error == 0 ? kKitOk : KitFileStatus(c.error));
    EXPECT_EQ(KitStatusErrno(opened), c.error);
    if (opened == kKitOk) {
      EXPECT_EQ(w.t().CCloseOutput(w.h()), kKitOk);
    }
    w.t().CCloseCGI(w.h());
  }
  EXPECT_EQ(KitStatusErrno(kKitCannotWrite), 0) << "a status of its own is no errno";
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("fine.hgl")));

  for (const char* filter : {"EMDRW2.FLT", "EMWPG2.FLT", "EMIGS2.FLT"}) {
    SCOPED_TRACE(filter);
    const std::string path = folder.File(std::string("trace-") + filter);
    {
      Writer w(folder, filter);
      EXPECT_EQ(w.Open(path), kKitNotSupported);
      w.t().CCloseCGI(w.h());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    SetTraceOutputs(true);
    {
      Writer w(folder, filter);
      ASSERT_EQ(w.Open(path), kKitOk);
      EXPECT_EQ(w.t().CCloseOutput(w.h()), kKitOk);
      w.t().CCloseCGI(w.h());
    }
    SetTraceOutputs(false);
    EXPECT_NE(lm::testing::ReadText(path).find("COpenOutput"), std::string::npos) << "the trace, for tests";
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File(""))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".", 0) == 0) names.push_back(name);
  }
  EXPECT_TRUE(names.empty()) << "a staged file was left: " << names.front();
}

TEST(ExportTest, TheDriverOpensDrawingsOnlyForItself) {
  KitFolder folder;
  Library driver(folder.KitPath(kDriverFile)), filter(folder.KitPath("EMIGS2.FLT"));
  const auto open = driver.Get<OpenCgiProc>(kOpenCgiEntry);
  const auto table = driver.Get<GetGdsfAddrProc>(kGetGdsfAddrEntry);
  EXPECT_EQ(open(filter.module()), 0);
  EXPECT_EQ(open(nullptr), 0);
  EXPECT_EQ(table(0), nullptr);
  const DrawingHandle a = open(driver.module()), b = open(driver.module());
  EXPECT_NE(a, b);
  const ExportTable* t = table(a);
  ASSERT_EQ(t, table(b));
  for (size_t i = 0; i < kExportEntryCount; ++i)
    EXPECT_NE(reinterpret_cast<void* const*>(t)[i], nullptr) << "entry " << i + 1;
  t->CCloseCGI(a);
  t->CCloseCGI(b);
}

}  // namespace
}  // namespace filterkit::testing
