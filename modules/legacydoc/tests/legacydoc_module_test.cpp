// The module through its messages on the stand-in host: the file type, the
// fixture documents of both byte orders opened as host documents, damaged
// files, the import checker, saves read back, a failed save, the selection
// and the recorded save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check_probe_messages.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "import/import_options.h"
#include "import/object_links.h"
#include "sdk/byte_order.h"
#include "sdk/dimension_records.h"
#include "sdk/epsf_record.h"
#include "sdk/file_messages.h"
#include "sdk/fixed.h"
#include "sdk/font_records.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/smart_line_records.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "storage/memory_pipes.h"
#include "v3/document_reader.h"

namespace {

namespace fs = std::filesystem;
using lm::legacydoc::DocumentReader;

class LegacydocTest : public ::testing::Test {
 protected:
  void Start(bool colors = false) { StartWith(colors ? "Colors" : ""); }
  // The module and the checker, with one more module when `other` names one.
  void StartWith(const std::string& other) {
    if (!other.empty())
      modules.Start({"legacydoc", "checkprobe", other});
    else
      modules.Start({"legacydoc", "checkprobe"});
    tool = modules.tools().Find(lm::FourCC("lm35"));
    checker = modules.tools().Find(lm::FourCC("chck"));
    ASSERT_GE(tool, 0);
    ASSERT_GE(checker, 0);
    // The reader that reads saved files back runs in the test itself.
    lm::ModuleHostProcs = &modules.host().procs();
    lm::ModuleHostGlobals = &modules.host().globals();
  }
  void TearDown() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::HostProcs& procs() { return modules.host().procs(); }
  lm::PageService& pages() { return *modules.host().services().page; }
  lm::host::Files& files() { return modules.host().files(); }

  // A fixture file made by the generator with these options.
  fs::path Fixture(const std::string& name, const std::string& options = "") {
    const fs::path path = folder / name;
    int status = 0;
    const std::string out = lm::testing::RunCommand(
        std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/make_v3.py ") + path.string() + " " + options, &status);
    EXPECT_EQ(status, 0) << out;
    return path;
  }
  lm::host::FileOperationResult Open(const fs::path& path) { return files().ImportFile(path.string()); }
  uint32_t SaveType() { return files().ExportersFor("lms").at(0); }

  // One line per layer and object of the current page: kind and frame in
  // points (the guide layer left out).
  std::string Table() {
    std::ostringstream out;
    const lm::PageRef page = pages().GetCurrentPage();
    for (int32_t l = 1; l <= pages().GetLayerCount(page); ++l) {
      const lm::LayerRef layer = pages().GetLayerByIndex(page, l);
      if (pages().IsLayerSpecial(layer) == 1) continue;  // the host's guide layer
      char name[256] = {};
      pages().GetLayerName(layer, name, int32_t(sizeof name));
      out << "layer " << name << "\n";
      for (int32_t o = 1; o <= pages().GetObjectCount(layer); ++o) Object(out, pages().GetObjectByIndex(layer, o), 1);
    }
    return out.str();
  }
  void Object(std::ostringstream& out, lm::ObjectRef object, int depth) {
    lm::FixedRect f{};
    procs().GetObjectFrame(object, &f);
    out << std::string(size_t(depth) * 2, ' ') << procs().GetObjectKind(object) << " " << (f.top >> 16) << " "
        << (f.left >> 16) << " " << (f.bottom >> 16) << " " << (f.right >> 16) << "\n";
    if (procs().GetObjectKind(object) == lm::kObjectGroup)
      for (int32_t i = 0; i < procs().CountMemberObjects(object); ++i)
        Object(out, procs().GetMemberObject(object, i), depth + 1);
  }
  // The colour a pattern ink of one colour shows, "red green blue": its
  // foreground when every bit is set, its background when none is.
  std::string UniformPatternColor(lm::InkRef ink) {
    if (procs().GetInkType(ink) != lm::kInkPattern) return "not a pattern ink";
    const auto* data = static_cast<const uint8_t*>(procs().GetInkData(ink));
    const bool ones = std::all_of(data, data + 8, [](uint8_t b) { return b == 0xFF; });
    if (!ones && !std::all_of(data, data + 8, [](uint8_t b) { return b == 0; })) return "a mixed pattern";
    const uint8_t* rgb = data + (ones ? 8 : 14);
    return std::to_string(lm::LoadLE16(rgb)) + " " + std::to_string(lm::LoadLE16(rgb + 2)) + " " +
           std::to_string(lm::LoadLE16(rgb + 4));
  }
  // The objects of layer "Plugins": kind, owner, top, data size and the two
  // values of 4-byte data, a line each.
  std::string PluginListing() {
    const lm::LayerRef layer = LayerNamed("Plugins");
    std::string found;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) {
      const lm::ObjectRef object = pages().GetObjectByIndex(layer, i);
      lm::FixedRect frame{};
      procs().GetObjectFrame(object, &frame);
      const uint32_t size = procs().GetPluginObjectDataSize(object);
      int16_t values[2] = {};
      if (size == sizeof values) std::memcpy(values, procs().GetObjectRecord(object), sizeof values);
      found += std::to_string(procs().GetObjectKind(object)) + " " +
               FourCCText(uint32_t(procs().GetObjectField(object, lm::kFieldOwner))) + " " +
               std::to_string(frame.top >> 16) + " " + std::to_string(size) + " " + std::to_string(values[0]) + "," +
               std::to_string(values[1]) + "\n";
    }
    return found;
  }
  // Opens the plug-in fixture in both byte orders: one warning for what is
  // dropped, `objects` (kind, owner, top, data size and the two values of
  // 4-byte data, a line each) on its layer and `missing` reported.
  void CheckPluginRecords(const std::string& objects, const std::string& missing) {
    for (const char* options : {"--plugins", "--plugins --mac"}) {
      const size_t before = Alerts();
      ASSERT_EQ(Open(Fixture("plugins.LMS", options)).status, 0) << options;
      EXPECT_EQ(Alerts(), before + 1) << options;
      EXPECT_EQ(PluginListing(), objects) << options;
      const checkprobe::CheckLog log = TakeLog();
      std::string reported;
      for (int32_t i = 0; i < log.codeCount; ++i) reported += FourCCText(log.codes[i]) + " ";
      EXPECT_EQ(reported, missing) << options;
    }
  }
  // Opens the curve-text fixture: `made` curve-text objects on its layer,
  // `alerts` more alerts and `missing` reported.
  void CheckCurveTexts(const char* options, int32_t made, size_t alerts, const std::string& missing) {
    const size_t before = Alerts();
    ASSERT_EQ(Open(Fixture("curve.LMS", options)).status, 0) << options;
    EXPECT_EQ(Alerts(), before + alerts) << options;
    const lm::LayerRef layer = LayerNamed("Curved");
    ASSERT_EQ(pages().GetObjectCount(layer), made) << options;
    for (int32_t i = 1; i <= made; ++i) {
      const lm::ObjectRef object = pages().GetObjectByIndex(layer, i);
      EXPECT_EQ(procs().GetObjectKind(object), lm::kObjectPlugin) << options;
      EXPECT_EQ(uint32_t(procs().GetObjectField(object, lm::kFieldOwner)), lm::FourCC("LmTe")) << options;
    }
    const checkprobe::CheckLog log = TakeLog();
    std::string reported;
    for (int32_t i = 0; i < log.codeCount; ++i) reported += FourCCText(log.codes[i]) + " ";
    EXPECT_EQ(reported, missing) << options;
  }
  static std::string FourCCText(uint32_t code) {
    const char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return std::string(text, 4);
  }
  // The layer of this name on the current page, or kNoRef.
  lm::LayerRef LayerNamed(const std::string& wanted) {
    const lm::PageRef page = pages().GetCurrentPage();
    for (int32_t l = 1; l <= pages().GetLayerCount(page); ++l) {
      const lm::LayerRef layer = pages().GetLayerByIndex(page, l);
      char name[256] = {};
      pages().GetLayerName(layer, name, int32_t(sizeof name));
      if (wanted == name) return layer;
    }
    return lm::kNoRef;
  }
  // Table() of every page, each under its name; the first page current after.
  std::string PagesTable() {
    std::string out;
    for (int32_t p = 1; p <= pages().GetPageCount(); ++p) {
      const lm::PageRef page = pages().GetPageByIndex(p);
      char name[lm::kPageNameSize] = {};
      pages().GetPageName(page, name, int32_t(sizeof name));
      pages().SetCurrentPage(page);
      out += "page " + std::string(name) + "\n" + Table();
    }
    pages().SetCurrentPage(pages().GetPageByIndex(1));
    return out;
  }
  // A rectangle at `top` on `layer`.
  void PlaceRectangle(lm::LayerRef layer, int32_t top) {
    pages().SetCurrentLayer(layer);
    const lm::ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, object);
    const lm::FixedRect frame{top << 16, 10 << 16, (top + 20) << 16, 90 << 16};
    procs().SetObjectFrame(object, &frame);
    ASSERT_EQ(pages().PlaceObjectAt(nullptr, object), 0);
  }
  checkprobe::CheckLog TakeLog() {
    checkprobe::CheckLog log{};
    modules.Send(checker, checkprobe::kTakeLog, &log);
    return log;
  }
  size_t Alerts() { return modules.host().alerts().shown().size(); }
  std::string LastAlert() {
    const auto& shown = modules.host().alerts().shown();
    return shown.empty() ? "" : shown.back().message;
  }
  // A saved file read back by the module's own reader.
  bool ReadBack(const fs::path& path, DocumentReader& reader) {
    const std::string bytes = lm::testing::ReadText(path);
    lm::legacydoc::CMemInputPipe pipe;
    pipe.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
    const lm::legacydoc::ReadOutcome outcome = reader.Read(pipe, uint32_t(bytes.size()));
    return outcome.recognised && outcome.status == 0 && outcome.text == 0;
  }
  // `count` rectangles on the current layer of a new document.
  void MakeRectangles(int32_t count) {
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    for (int32_t i = 0; i < count; ++i) {
      const lm::ObjectRef object = procs().NewObject();
      procs().MakeObjectOfKind(lm::kObjectRect, object);
      const lm::FixedRect frame{(i % 50) << 16, (i / 50) << 16, ((i % 50) + 5) << 16, ((i / 50) + 5) << 16};
      procs().SetObjectFrame(object, &frame);
      ASSERT_EQ(pages().PlaceObjectAt(nullptr, object), 0);
    }
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  int16_t tool = -1;
  int16_t checker = -1;
};

constexpr const char* kFixtureTable =
    "layer Shapes\n"
    "  4 20 10 220 110\n"
    "  6 30 150 130 300\n"
    "  5 150 150 250 300\n"
    "  3 300 10 350 200\n"
    "layer Details\n"
    "  9 400 200 500 320\n"
    "  7 300 20 400 120\n"
    "  99 420 20 470 160\n"
    "    4 420 20 470 80\n"
    "    6 420 100 470 160\n";

TEST_F(LegacydocTest, InitRegistersOneTypeForOpeningAndSaving) {
  Start();
  const uint32_t opening = files().ImporterFor("old.LMS");
  ASSERT_NE(opening, 0u);
  EXPECT_EQ(files().ImporterFor("drawing.vxl"), opening);
  const lm::FileTypeRecord& open = files().Type(lm::kFileTypeImport, opening)->record;
  EXPECT_STREQ(open.name, "Lumaro 3.5, Vexilo (*.LMS)");
  EXPECT_STREQ(open.pattern, "*.LMS;*.vxl");
  EXPECT_STREQ(open.extension, "LMS");
  EXPECT_EQ(open.flags, 1156u);
  const lm::FileTypeRecord& save = files().Type(lm::kFileTypeExport, SaveType())->record;
  EXPECT_STREQ(save.name, open.name);
  EXPECT_EQ(save.flags, 8194u);
}

TEST_F(LegacydocTest, FixturesOfBothByteOrdersOpenAsTheSameDocument) {
  Start();
  for (const char* options : {"", "--compressed", "--mac", "--mac --compressed"}) {
    const lm::host::FileOperationResult result = Open(Fixture("shapes.LMS", options));
    ASSERT_EQ(result.status, 0) << options << " " << result.message;
    EXPECT_EQ(Table(), kFixtureTable) << options;
    // The layers' state, and the rectangle's pen and fill through its colour pair.
    const lm::PageRef page = pages().GetCurrentPage();
    const lm::LayerRef details = pages().GetLayerByIndex(page, 2);
    int32_t present = 0;
    lm::ColorRecord color{};
    pages().GetLayerColor(details, &present, &color);
    EXPECT_EQ(present, 1) << options;
    const lm::ObjectRef rect = pages().GetObjectByIndex(pages().GetLayerByIndex(page, 1), 1);
    const auto* fill = static_cast<const lm::ColorRecord*>(procs().GetInkData(procs().GetObjectFillInk(rect)));
    ASSERT_NE(fill, nullptr) << options;
    EXPECT_EQ(fill->model, lm::FourCC("cmyk")) << options;
    EXPECT_EQ(fill->components[2], 65535) << options;  // yellow, the named colour's own CMYK
    const auto* pen = static_cast<const lm::ColorRecord*>(procs().GetInkData(procs().GetObjectPenInk(rect)));
    ASSERT_NE(pen, nullptr) << options;
    EXPECT_EQ(pen->components[0], 65535) << options;
    lm::FixedPoint size{};
    int32_t kind = 0;
    procs().GetObjectPenSize(rect, &size, &kind);
    EXPECT_EQ(size.h, 2 << 16) << options;
    // Without a colour manager the named colour is reported missing.
    const checkprobe::CheckLog log = TakeLog();
    EXPECT_EQ(log.checks, 1) << options;
    ASSERT_EQ(log.codeCount, 1) << options;
    EXPECT_EQ(log.codes[0], lm::FourCC("clrM")) << options;
  }
}

TEST_F(LegacydocTest, AClippedGroupBecomesAClipGroupOfItsPathAndTheFillOfItsHolder) {
  Start();
  for (const char* options : {"--clip", "--clip --mac"}) {
    ASSERT_EQ(Open(Fixture("clip.LMS", options)).status, 0) << options;
    const std::string table = Table();
    EXPECT_NE(table.find("layer Clipped\n"
                         "  99 270 340 390 480\n"
                         "    9 270 340 390 480\n"
                         "    4 270 340 330 480\n"
                         "    4 330 340 390 480\n"),
              std::string::npos)
        << options << "\n"
        << table;
    const lm::ObjectRef group = pages().GetObjectByIndex(LayerNamed("Clipped"), 1);
    EXPECT_NE(procs().GetObjectFlags(group) & lm::kObjectClipGroup, 0u) << options;
    // The holder's solid pattern fills the clipped members, each in its own colour.
    EXPECT_EQ(UniformPatternColor(procs().GetObjectFillInk(procs().GetMemberObject(group, 1))), "65535 0 0") << options;
    EXPECT_EQ(UniformPatternColor(procs().GetObjectFillInk(procs().GetMemberObject(group, 2))), "0 0 65535") << options;
  }
}

TEST_F(LegacydocTest, ParallelLinesBecomeAPathAndALineStrokedWithTheirBundle) {
  Start();
  for (const char* options : {"--parallel", "--parallel --mac"}) {
    ASSERT_EQ(Open(Fixture("parallel.LMS", options)).status, 0) << options;
    const std::string table = Table();
    EXPECT_NE(table.find("layer Parallel\n"
                         "  9 400 340 480 480\n"
                         "  3 495 340 495 480\n"),
              std::string::npos)
        << options << "\n"
        << table;
    const lm::LayerRef layer = LayerNamed("Parallel");
    const lm::ObjectRef path = pages().GetObjectByIndex(layer, 1);
    // Mode 5: closed, its first point again at the end, and the host's 0x40 flag.
    auto* points = static_cast<const uint8_t*>(procs().GetObjectPoints(path, 1));
    ASSERT_NE(points, nullptr) << options;
    lm::PointBlockHeader head{};
    std::memcpy(&head, points, sizeof head);
    ASSERT_EQ(head.count, 5) << options;
    lm::FixedPoint first{}, last{};
    std::memcpy(&first, points + sizeof head, sizeof first);
    std::memcpy(&last, points + sizeof head + 4 * sizeof last, sizeof last);
    EXPECT_EQ(first.v, 400 << 16) << options;
    EXPECT_EQ(first.h, 410 << 16) << options;
    EXPECT_EQ(last.v, first.v) << options;
    EXPECT_EQ(last.h, first.h) << options;
    procs().FreeMemBlock(const_cast<uint8_t*>(points));
    EXPECT_NE(procs().GetObjectFlags(path) & lm::kObjectClosed, 0u) << options;
    // The record's fill is the bundle's pen; the path is not filled.
    EXPECT_EQ(procs().GetObjectFillInk(path), lm::kNoInk) << options;
    EXPECT_EQ(UniformPatternColor(procs().GetObjectPenInk(path)), "0 0 65535") << options;
    // Three lines 1 point wide, 0, 2 and 4 points apart, in blue.
    const lm::StrokeRef stroke = procs().GetObjectStroke(path);
    ASSERT_EQ(procs().GetStrokeType(stroke), int32_t(lm::FourCC("plin"))) << options;
    const auto* bundle = static_cast<const uint8_t*>(procs().GetStrokeData(stroke));
    ASSERT_EQ(procs().GetStrokeDataSize(stroke), 60u + 3 * 164) << options;
    EXPECT_EQ(lm::LoadLE32(bundle + 8), 3u << 16) << options;
    EXPECT_EQ(bundle[13], 0) << options;  // mode 5 is not below 4
    for (int i = 0; i < 3; ++i) {
      const uint8_t* entry = bundle + 60 + 164 * i;
      lm::ColorRecord color{};
      std::memcpy(&color, entry, sizeof color);
      EXPECT_EQ(color.components[0], 65535) << options << " " << i;
      EXPECT_EQ(lm::LoadLE32(entry + 56), 1u << 16) << options << " " << i;
      EXPECT_EQ(lm::LoadLE32(entry + 156), uint32_t((i == 0 ? 0 : 2 * i) << 16)) << options << " " << i;
    }
    // No module draws the bundle here: it is reported once.
    const checkprobe::CheckLog log = TakeLog();
    EXPECT_NE(std::find(log.codes, log.codes + log.codeCount, lm::FourCC("plin")), log.codes + log.codeCount)
        << options;
  }
  // Data cut inside the points: the record goes with the warning, the line stays.
  const size_t before = Alerts();
  ASSERT_EQ(Open(Fixture("cut.LMS", "--parallel --bad parallelcut")).status, 0);
  EXPECT_EQ(Alerts(), before + 1);
  EXPECT_EQ(LastAlert(), "One or more objects could not be loaded because of unrecognizable data.");
  EXPECT_NE(Table().find("layer Parallel\n  3 495 340 495 480\n"), std::string::npos) << Table();
}

TEST_F(LegacydocTest, ConnectorsBecomeSmartLinesTiedToTheObjectsOfTheirEnds) {
  StartWith("connector");
  for (const char* options : {"--links", "--links --mac"}) {
    ASSERT_EQ(Open(Fixture("links.LMS", options)).status, 0) << options;
    const lm::LayerRef layer = LayerNamed("Linked");
    ASSERT_EQ(pages().GetObjectCount(layer), 3) << options;
    const lm::ObjectRef first = pages().GetObjectByIndex(layer, 1), second = pages().GetObjectByIndex(layer, 2);
    const lm::ObjectRef line = pages().GetObjectByIndex(layer, 3);
    EXPECT_EQ(uint32_t(procs().GetObjectField(line, lm::kFieldOwner)), lm::kSmartLineOwner) << options;
    ASSERT_EQ(procs().GetPluginObjectDataSize(line), sizeof(lm::SmartLineRecord)) << options;
    lm::SmartLineRecord record{};
    std::memcpy(&record, procs().GetObjectRecord(line), sizeof record);
    EXPECT_EQ(record.self, line) << options;
    EXPECT_EQ(record.startObject, first) << options;
    EXPECT_EQ(record.endObject, second) << options;
    // The attach points (a Macintosh file keeps them in the high byte; the
    // second end's is its list's second entry) and style 4 as the fifth kind.
    EXPECT_EQ(record.startSite, 5) << options;
    EXPECT_EQ(record.endSite, 3) << options;
    EXPECT_EQ(record.kind, lm::kSmartLineKinked) << options;
    // Tied: the line runs from the first rectangle's right middle to the second's left middle.
    EXPECT_EQ(record.start.h, 80 << 16) << options;
    EXPECT_EQ(record.end.h, 200 << 16) << options;
    EXPECT_EQ(record.end.v, 740 << 16) << options;
  }
  // An end that is no object with an attachment list fails the import and
  // leaves no connector behind in the document the host is handed back.
  for (const char* bad : {"linkend", "linkself", "linkgroup", "linkstray", "linkcount"}) {
    const lm::host::FileOperationResult result = Open(Fixture("bad.LMS", std::string("--links --bad ") + bad));
    EXPECT_NE(result.status, 0) << bad;
    EXPECT_NE(result.message.find("A connector of the file joins an object the file does not keep."), std::string::npos)
        << bad << ": " << result.message;
    EXPECT_EQ(pages().GetObjectCount(LayerNamed("Linked")), 2) << bad;
  }
}

TEST(ConnectorStyles, StoredStylesBecomeSmartLineKinds) {
  const int16_t stored[] = {0, 3, 4, 5, -1, 9};
  const int32_t expected[] = {1, 4, 5, 1, 1, 1};
  for (size_t i = 0; i < std::size(stored); ++i)
    EXPECT_EQ(lm::legacydoc::ConnectorStyle(stored[i]), expected[i]) << stored[i];
}

TEST_F(LegacydocTest, TheStyleRecordGivesTheDocumentItsTextStyles) {
  Start();
  for (const char* options : {"--styles", "--styles --mac"}) {
    ASSERT_EQ(Open(Fixture("styles.LMS", options)).status, 0) << options;
    ASSERT_EQ(procs().GetStyleEntryCount(), 3) << options;
    std::string names;
    for (int32_t id = procs().FirstStyleEntry(); id > 0; id = procs().NextStyleEntry(id)) {
      const lm::CharacterStyleEntry* entry = procs().GetStyleEntry(id);
      ASSERT_NE(entry, nullptr) << options;
      names += std::string(entry->name) + "|" + std::to_string(entry->style.size) + "|" +
               std::to_string(entry->style.face) + "\n";
    }
    // Names cut to 31 characters; sizes and faces as stored.
    EXPECT_EQ(names,
              "Heading|24|1\n"
              "A style whose name runs past th|10|0\n"
              "Body|12|2\n")
        << options;
    const lm::CharacterStyleEntry* heading = procs().GetStyleEntry(procs().FirstStyleEntry());
    const auto* red = static_cast<const lm::ColorRecord*>(procs().GetInkData(heading->style.ink));
    ASSERT_NE(red, nullptr) << options;
    lm::ColorRecord expected{};
    const lm::RGBColor16 rgb{65535, 0, 0};
    procs().SetColorRGB(&rgb, &expected);
    EXPECT_EQ(std::memcmp(red, &expected, sizeof expected), 0) << options;
  }
  // A count past the data: the whole entries, and the warning.
  const size_t before = Alerts();
  ASSERT_EQ(Open(Fixture("cut.LMS", "--styles --bad stylecut")).status, 0);
  EXPECT_EQ(procs().GetStyleEntryCount(), 3);
  EXPECT_EQ(Alerts(), before + 1);
}

// An OLE object and a code no module knows keep their place as placeholders
// of the record's frame.
constexpr const char* kPlaceholders = "52 unkn 140 0 0,0\n52 unkn 200 0 0,0\n";

TEST_F(LegacydocTest, PlugInRecordsOfOwnersNotHereAreDroppedAndTheOwnersReportedOnce) {
  Start();
  CheckPluginRecords(kPlaceholders, "clrM GrdM CCir Cube EGIN ");
}

TEST_F(LegacydocTest, GridsGoToTheirOwnerWithTheirTwoValues) {
  StartWith("gridprobe");
  CheckPluginRecords(std::string("52 GrdM 20 4 12,3\n52 GrdM 50 4 6,6\n") + kPlaceholders, "clrM CCir Cube EGIN ");
}

// Saved, a grid is a 'grid' record with its two values at +26 and +28 and
// no data, and it opens again as the grid it was; a placeholder is written
// as what the host draws for it, its frame.
TEST_F(LegacydocTest, GridsAreSavedAsRecordsOfTheirTwoValues) {
  StartWith("gridprobe");
  ASSERT_EQ(Open(Fixture("plugins.LMS", "--plugins")).status, 0);
  const fs::path saved = folder / "grids.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  DocumentReader reader;
  ASSERT_TRUE(ReadBack(saved, reader));
  std::string grids;
  const auto* table = static_cast<const uint8_t*>(reader.ObjectTable().GetPtr());
  for (uint32_t at = 0; at + 86 <= uint32_t(reader.Header().objectTableSize); at += 86) {
    if (table[at + 8] != 52 || std::memcmp(table + at + 82, "grid", 4) != 0) continue;
    grids += std::to_string(int16_t(lm::LoadLE16(table + at + 26))) + "," +
             std::to_string(int16_t(lm::LoadLE16(table + at + 28))) + " " +
             std::to_string(lm::LoadLE32(table + at + 22)) + "\n";
  }
  EXPECT_EQ(grids, "12,3 0\n6,6 0\n");
  ASSERT_EQ(Open(saved).status, 0);
  // A rectangle has no owner: its code reads as four zero bytes.
  using namespace std::string_literals;
  EXPECT_EQ(PluginListing(), "52 GrdM 20 4 12,3\n52 GrdM 50 4 6,6\n4 \0\0\0\0 140 0 0,0\n4 \0\0\0\0 200 0 0,0\n"s);
}

// Imported illustrations are filled by the EPSF module from their stored
// data: the box the file keeps in its own order, the texts, the PostScript,
// the font by its PostScript name and the Windows file's bitmap preview.
TEST_F(LegacydocTest, ImportedIllustrationsBecomeTheEpsfModulesObjects) {
  StartWith("postframe");
  for (const char* options : {"--plugins", "--plugins --mac", "--plugins --bad illfont"}) {
    const bool windows = std::strstr(options, "--mac") == nullptr;
    const bool badFont = std::strstr(options, "illfont") != nullptr;
    const size_t before = Alerts();
    ASSERT_EQ(Open(Fixture("plugins.LMS", options)).status, 0) << options;
    EXPECT_EQ(Alerts(), before + 1) << options;
    const lm::LayerRef layer = LayerNamed("Plugins");
    lm::ObjectRef found = lm::kNoObject;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) {
      const lm::ObjectRef object = pages().GetObjectByIndex(layer, i);
      if (uint32_t(procs().GetObjectField(object, lm::kFieldOwner)) == lm::FourCC("EGIN")) found = object;
    }
    ASSERT_NE(found, lm::kNoObject) << options;
    const auto* bytes = static_cast<const uint8_t*>(procs().GetObjectRecord(found));
    ASSERT_GE(procs().GetPluginObjectDataSize(found), sizeof(lm::EpsfRecord)) << options;
    lm::EpsfRecord epsf;
    std::memcpy(&epsf, bytes, sizeof epsf);
    EXPECT_EQ(std::vector<int16_t>(epsf.info.bounds, epsf.info.bounds + 4), (std::vector<int16_t>{170, 500, 190, 520}))
        << options;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(epsf.info.title + 1), epsf.info.title[0]), "Old picture");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + epsf.postScriptOffset), epsf.postScriptSize),
              "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 20 20\n0 0 20 20 rectfill\n")
        << options;
    // A font past the file's table ends the list instead of being read.
    ASSERT_EQ(epsf.fontCount, badFont ? 0u : 1u) << options;
    if (!badFont) {
      EXPECT_STREQ(reinterpret_cast<const char*>(bytes + epsf.namePoolOffset), "DejaVuSans-Bold");
    }
    // The preview's mode (3, RGB) and top row: red, green, blue, white.
    const int32_t mode = int32_t(lm::LoadLE32(bytes + epsf.previewOffset + 4));
    EXPECT_EQ(mode, windows ? 3 : -1) << options;
    if (windows) {
      EXPECT_EQ(std::vector<uint8_t>(bytes + epsf.previewOffset + 36, bytes + epsf.previewOffset + 48),
                (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}))
          << options;
    }
  }
}

// Foreign drawings: the host's flattened square made again in its record's
// frame; a metafile of two shapes becomes a group of a red polygon and a
// blue curve (no pens), one of a triangle that very triangle, closed. A
// Macintosh file's metafile records and metafiles that do not read are
// dropped with the warning, the other objects kept.
TEST_F(LegacydocTest, EmbeddedObjectsAndMetafilesBecomeTheirShapesInTheirFrames) {
  Start();
  // kind, frame (top, left, bottom, right), point count, closed, pen, fill, members.
  struct Shape {
    int32_t kind;
    double frame[4];
    int32_t points;
    bool closed, pen, fill;
    int32_t members;
  };
  const Shape flat{4, {710, 20, 770, 80}, 0, false, false, true, 0};
  const std::vector<Shape> windows = {flat,
                                      {99, {710, 120, 770, 220}, 0, false, false, false, 2},
                                      {9, {710, 120, 740, 220}, 4, true, false, true, 0},
                                      {10, {740, 120, 770, 220}, -1, true, false, true, 0},
                                      {9, {710, 260, 770, 320}, 3, true, false, true, 0}};
  const struct {
    const char* options;
    std::vector<Shape> shapes;  // groups followed by their members
    size_t alerts;
  } cases[] = {{"--foreign", windows, 0}, {"--foreign --mac", {flat}, 1}, {"--foreign --bad metafilecut", {flat}, 1}};
  for (const auto& c : cases) {
    const size_t before = Alerts();
    ASSERT_EQ(Open(Fixture("foreign.LMS", c.options)).status, 0) << c.options;
    EXPECT_EQ(Alerts(), before + c.alerts) << c.options;
    const lm::LayerRef layer = LayerNamed("Foreign");
    std::vector<lm::ObjectRef> objects;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) {
      const lm::ObjectRef top = pages().GetObjectByIndex(layer, i);
      objects.push_back(top);
      for (int32_t m = 0; m < procs().CountMemberObjects(top); ++m) objects.push_back(procs().GetMemberObject(top, m));
    }
    ASSERT_EQ(objects.size(), c.shapes.size()) << c.options;
    for (size_t i = 0; i < objects.size(); ++i) {
      const Shape& want = c.shapes[i];
      const lm::ObjectRef object = objects[i];
      EXPECT_EQ(procs().GetObjectKind(object), want.kind) << c.options << " " << i;
      lm::FixedRect f{};
      procs().GetObjectBounds(object, &f);
      const double got[4] = {f.top / 65536.0, f.left / 65536.0, f.bottom / 65536.0, f.right / 65536.0};
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want.frame[k], 0.01) << c.options << " " << i << " " << k;
      if (want.points > 0) {
        auto* block = static_cast<const lm::PointBlockHeader*>(procs().GetObjectPoints(object, 1));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->count, want.points) << c.options << " " << i;
        procs().FreeMemBlock(const_cast<lm::PointBlockHeader*>(block));
      }
      if (want.kind == 9 || want.kind == 10) {
        EXPECT_EQ((procs().GetObjectFlags(object) & lm::kObjectClosed) != 0, want.closed) << c.options << " " << i;
      }
      EXPECT_EQ(procs().GetObjectPenInk(object) != lm::kNoInk, want.pen) << c.options << " " << i;
      EXPECT_EQ(procs().GetObjectFillInk(object) != lm::kNoInk, want.fill) << c.options << " " << i;
      EXPECT_EQ(procs().CountMemberObjects(object), want.members) << c.options << " " << i;
    }
  }
}

// Metafiles another program wrote (the file's 16-bit ones carry no
// description of this product's) are drawn as foreign ones.
std::vector<int32_t> gForeignFlags;
decltype(lm::HostProcs::DrawEnhancedMetafile) gDrawEnhancedMetafile = nullptr;
int32_t NoteForeignFlag(void* metafile, const void* header, int32_t foreign) {
  gForeignFlags.push_back(foreign);
  return gDrawEnhancedMetafile(metafile, header, foreign);
}

TEST_F(LegacydocTest, MetafilesOfOtherProgramsAreDrawnAsForeign) {
  Start();
  gForeignFlags.clear();
  gDrawEnhancedMetafile = procs().DrawEnhancedMetafile;
  procs().DrawEnhancedMetafile = &NoteForeignFlag;
  ASSERT_EQ(Open(Fixture("foreign.LMS", "--foreign")).status, 0);
  procs().DrawEnhancedMetafile = gDrawEnhancedMetafile;
  EXPECT_EQ(gForeignFlags, (std::vector<int32_t>{1, 1}));
}

// Curve texts: with the curve-text module, each record's text and path
// become that module's object; a record naming no text is dropped alone.
// Without it the records are dropped, the module named once for the three.
TEST_F(LegacydocTest, CurveTextsAreBoundByTheCurveTextModule) {
  StartWith("pathglyph");
  CheckCurveTexts("--curvetext", 3, 0, "clrM ");
  CheckCurveTexts("--curvetext --bad curvenotext", 2, 1, "clrM ");
}

TEST_F(LegacydocTest, CurveTextsWithoutTheirModuleAreDroppedAndItIsNamedOnce) {
  Start();
  CheckCurveTexts("--curvetext", 0, 1, "clrM LmTe ");
}

TEST_F(LegacydocTest, SolidPatternFillsAndClipGroupsComeBackFromASave) {
  Start();
  ASSERT_EQ(Open(Fixture("clip.LMS", "--clip")).status, 0);
  const fs::path saved = folder / "saved.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  ASSERT_EQ(Open(saved).status, 0);
  // The group's rectangle and oval: one colour each, as their patterns show it.
  const lm::ObjectRef group = pages().GetObjectByIndex(LayerNamed("Details"), 3);
  EXPECT_EQ(UniformPatternColor(procs().GetObjectFillInk(procs().GetMemberObject(group, 0))), "0 0 65535");
  EXPECT_EQ(UniformPatternColor(procs().GetObjectFillInk(procs().GetMemberObject(group, 1))), "65535 0 0");
  // The clip group: still clipping, its clip path first, its members filled as they were.
  const lm::ObjectRef clip = pages().GetObjectByIndex(LayerNamed("Clipped"), 1);
  EXPECT_NE(procs().GetObjectFlags(clip) & lm::kObjectClipGroup, 0u);
  ASSERT_EQ(procs().CountMemberObjects(clip), 3);
  EXPECT_EQ(procs().GetObjectKind(procs().GetMemberObject(clip, 0)), lm::kObjectPolygon);
  EXPECT_EQ(UniformPatternColor(procs().GetObjectFillInk(procs().GetMemberObject(clip, 1))), "65535 0 0");
  EXPECT_EQ(UniformPatternColor(procs().GetObjectFillInk(procs().GetMemberObject(clip, 2))), "0 0 65535");
}

TEST_F(LegacydocTest, TheColourManagerGivesNamedColoursTheirLibraryColour) {
  Start(true);
  ASSERT_EQ(Open(Fixture("shapes.LMS")).status, 0);
  const lm::PageRef page = pages().GetCurrentPage();
  const lm::ObjectRef rect = pages().GetObjectByIndex(pages().GetLayerByIndex(page, 1), 1);
  const lm::InkRef ink = procs().GetObjectFillInk(rect);
  const auto* fill = static_cast<const lm::ColorRecord*>(procs().GetInkData(ink));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->model, lm::FourCC("pton"));
  char name[64] = {};
  procs().GetInkLabel(ink, name, int32_t(sizeof name));
  EXPECT_STREQ(name, "PANTONE Process Yellow CHC");
  EXPECT_EQ(TakeLog().codeCount, 0);
}

TEST_F(LegacydocTest, DamagedListsAndNumbersWarnOnceAndKeepTheRest) {
  Start();
  struct Case {
    const char* options;
    std::string table;
  } const cases[] = {
      // A group that lists itself keeps its two members.
      {"--bad cycle", kFixtureTable},
      {"--bad member", kFixtureTable},
      {"--bad pattern --mac", kFixtureTable},
      // A rectangle with data is a paint object, whose converter comes later.
      {"--bad paint", "layer Shapes\n" + std::string(kFixtureTable + std::strlen("layer Shapes\n  4 20 10 220 110\n"))},
  };
  for (const Case& c : cases) {
    const size_t before = Alerts();
    const lm::host::FileOperationResult result = Open(Fixture("bad.LMS", c.options));
    ASSERT_EQ(result.status, 0) << c.options;
    EXPECT_EQ(Table(), c.table) << c.options;
    EXPECT_EQ(Alerts(), before + 1) << c.options;
    EXPECT_EQ(LastAlert(), "One or more objects could not be loaded because of unrecognizable data.") << c.options;
  }
  // An empty group stands as a 10 point square.
  ASSERT_EQ(Open(Fixture("empty.LMS", "--bad empty")).status, 0);
  EXPECT_NE(Table().find("  4 0 0 10 10\n"), std::string::npos) << Table();
}

TEST_F(LegacydocTest, TheDocumentTakesItsRulersPageSetupsGuidesAndGrid) {
  Start();
  lm::DocumentService& documents = *modules.host().services().document;
  lm::GuideService& guides = *modules.host().services().guide;
  struct Case {
    const char* options;
    double scale;  // of the guides: a drawing in 75ths of an inch is scaled to points
  } const cases[] = {{"", 1.0}, {"--mac --compressed", 1.0}, {"--mac --bad scale75", 72.0 / 75}};
  for (const Case& c : cases) {
    const size_t sent = modules.host().messages().sent().size();
    ASSERT_EQ(Open(Fixture("setup.LMS", c.options)).status, 0) << c.options;
    lm::DocumentSettings s{};
    ASSERT_EQ(documents.GetDocumentSettings(&s), 0);
    // The ruler step is the current page setup's base unit; the grid
    // values follow from it and the grid factor.
    EXPECT_EQ(s.rulerUnitLength, 72 << 16) << c.options;
    EXPECT_EQ(s.gridFactor, 0.25) << c.options;
    EXPECT_EQ(s.gridSpacing, 18.0) << c.options;
    EXPECT_EQ(s.gridSnap, 18.0) << c.options;
    EXPECT_EQ(s.gridSetting, 2) << c.options;
    EXPECT_EQ(s.setting23, 5) << c.options;
    EXPECT_EQ(s.setting24, 6) << c.options;
    EXPECT_EQ(s.setting25, 1) << c.options;
    EXPECT_EQ(s.setting30, 7) << c.options;
    EXPECT_EQ(s.gridFlags, 3) << c.options;
    EXPECT_EQ(s.angleMode, 1) << c.options;
    EXPECT_EQ(s.setting2038, 3) << c.options;
    EXPECT_STREQ(s.unitName, "Inches") << c.options;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.unitText + 1), s.unitText[0]), "in") << c.options;
    EXPECT_EQ(s.pageSetupIndex, 1) << c.options;
    EXPECT_EQ(s.currentPageSetup.rect[2], 793) << c.options;
    EXPECT_EQ(s.pageSetups[5].rect[2], 797) << c.options;
    EXPECT_EQ(s.pageSetups[5].values[0], 5 << 16) << c.options;
    // The guide list went to the pages and is empty again.
    for (lm::Fixed guide : s.guides) EXPECT_EQ(guide, 0) << c.options;
    int32_t broadcasts = 0;
    const auto& messages = modules.host().messages().sent();
    for (size_t i = sent; i < messages.size(); ++i) broadcasts += messages[i].code == lm::TM_NOTIFY_DOCUMENT_SETUP;
    EXPECT_EQ(broadcasts, 1) << c.options;

    // The third guide across is 0, so two guides across and one down.
    const lm::PageRef page = pages().GetCurrentPage();
    int32_t present = 0;
    ASSERT_EQ(guides.HasPageGuides(page, &present, 1), 0);
    ASSERT_EQ(present, 1) << c.options;
    const lm::LayerRef guideLayer = pages().GetLayerByIndex(page, pages().GetLayerCount(page));
    ASSERT_EQ(pages().IsLayerSpecial(guideLayer), 1) << c.options;
    lm::host::Documents& docs = modules.host().documents();
    const lm::host::PageGuides made = lm::host::GuidesOf(*docs.FindObject(pages().GetObjectByIndex(guideLayer, 2)));
    ASSERT_EQ(made.list.size(), 3u) << c.options;
    const struct {
      int32_t orientation;
      double position;
    } expected[] = {{lm::kGuideVertical, 72}, {lm::kGuideVertical, 144}, {lm::kGuideHorizontal, 100}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(made.list[i].orientation, expected[i].orientation) << c.options;
      EXPECT_NEAR(lm::FixedToDouble(made.list[i].position), expected[i].position * c.scale, 0.001) << c.options;
    }
    const lm::PageGrid grid = lm::host::GridOf(*docs.FindObject(pages().GetObjectByIndex(guideLayer, 1)));
    EXPECT_EQ(grid.kind, 2) << c.options;
    EXPECT_EQ(grid.spacingH, 36 << 16) << c.options;
    EXPECT_EQ(grid.spacingV, 36 << 16) << c.options;
    EXPECT_EQ(grid.divisionsH, 0.5) << c.options;
    EXPECT_EQ(grid.active, 1) << c.options;
    EXPECT_EQ(grid.shown, 1) << c.options;
    EXPECT_EQ(grid.snapX, 1) << c.options;
    EXPECT_EQ(grid.snapY, 1) << c.options;
    // The host heard what the document was converted from.
    lm::DocumentRef current = lm::kNoRef;
    documents.GetCurrentDocument(&current);
    const auto& notes = modules.host().documents().FindDocument(current)->conversionNotes;
    ASSERT_EQ(notes.size(), 2u) << c.options;
    EXPECT_EQ(notes[0].format, 960730) << c.options;
    EXPECT_EQ(notes[1].call, 2) << c.options;
  }
}

TEST_F(LegacydocTest, RequestKind2AddsTheLayersToTheCurrentDocument) {
  Start();
  const lm::DocumentRef current = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  lm::DocumentService& documents = *modules.host().services().document;
  const int32_t count = documents.CountDocuments();
  ASSERT_EQ(files().ImportFile(Fixture("shapes.LMS").string(), 2u << 16).status, 0);
  EXPECT_EQ(documents.CountDocuments(), count);
  lm::DocumentRef now = -1;
  documents.GetCurrentDocument(&now);
  EXPECT_EQ(now, current);
  EXPECT_EQ(Table(), kFixtureTable);
}

TEST_F(LegacydocTest, SlideSettingsOfferAPresentationOfOneSlidePerLayer) {
  Start();
  lm::DocumentService& documents = *modules.host().services().document;
  // The slide show's preferences, as the slide show keeps them.
  const lm::PrefBlock prefs = procs().NewPrefBlock(lm::FourCC("SlSh"), 0);
  ASSERT_NE(procs().SetPrefBlockSize(prefs, 36), 0);
  for (const char* options : {"--slides", "--slides --mac"}) {
    const fs::path file = Fixture("slides.LMS", options);
    // Cancel stops the import; OK alone keeps the illustration.
    modules.host().ui().script().PressItem(2);
    EXPECT_EQ(files().ImportFile(file.string(), 1u << 16).status, 2) << options;
    modules.host().ui().script().PressItem(1);
    ASSERT_EQ(files().ImportFile(file.string(), 1u << 16).status, 0) << options;
    EXPECT_EQ(documents.GetLayoutType(), lm::kLayoutSheets) << options;
    modules.host().ui().script().PressItem(lm::legacydoc::kItemPresentation).PressItem(1);
    ASSERT_EQ(files().ImportFile(file.string(), 3u << 16).status, 0) << options;
    EXPECT_EQ(documents.GetLayoutType(), lm::kLayoutSlides) << options;
    ASSERT_EQ(pages().GetPageCount(), 2) << options;
    const int32_t counts[2] = {4, 3};
    const char* names[2] = {"Shapes", "Details"};
    for (int32_t p = 1; p <= 2; ++p) {
      const lm::PageRef page = pages().GetPageByIndex(p);
      const lm::LayerRef layer = pages().GetLayerByIndex(page, 1);
      char name[64] = {};
      pages().GetLayerName(layer, name, int32_t(sizeof name));
      EXPECT_STREQ(name, names[p - 1]) << options;
      EXPECT_EQ(pages().GetObjectCount(layer), counts[p - 1]) << options;
      lm::PageTransition transition{};
      pages().GetPageTransition(page, &transition);
      EXPECT_EQ(transition.kind, 1) << options;
      EXPECT_EQ(transition.settings[0], 10) << options;
      EXPECT_EQ(transition.settings[2], 2) << options;
    }
    auto* data = static_cast<uint8_t*>(procs().GetPrefBlockData(prefs));
    ASSERT_NE(data, nullptr) << options;
    EXPECT_EQ(lm::LoadLE16(data + 32), 7) << options;
    std::memset(data, 0, 36);
  }
}

TEST_F(LegacydocTest, DrawingsIn75thsOfAnInchAreScaledToPoints) {
  Start();
  ASSERT_EQ(Open(Fixture("scaled.LMS", "--mac --bad scale75")).status, 0);
  const lm::PageRef page = pages().GetCurrentPage();
  lm::FixedRect frame{};
  procs().GetObjectFrame(pages().GetObjectByIndex(pages().GetLayerByIndex(page, 1), 1), &frame);
  EXPECT_NEAR(lm::FixedToDouble(frame.bottom), 220 * 72.0 / 75, 0.01);
  EXPECT_NEAR(lm::FixedToDouble(frame.right), 110 * 72.0 / 75, 0.01);
  // A group scales as a whole, its members with it.
  const lm::ObjectRef group = pages().GetObjectByIndex(pages().GetLayerByIndex(page, 2), 3);
  procs().GetObjectFrame(procs().GetMemberObject(group, 1), &frame);
  EXPECT_NEAR(lm::FixedToDouble(frame.left), 100 * 72.0 / 75, 0.01);
}

TEST_F(LegacydocTest, FilesThatAreNotVersion3OrAreCutShortAreRefused) {
  Start();
  const fs::path other = folder / "other.LMS";
  lm::testing::WriteFile(other, std::string(200, 'x'));
  EXPECT_EQ(Open(other).status, 1);
  const lm::host::FileOperationResult cut = Open(Fixture("cut.LMS", "--bad truncate"));
  EXPECT_EQ(cut.status, -1);
  EXPECT_EQ(cut.error, -39);
  EXPECT_EQ(TakeLog().checks, 0);
}

TEST_F(LegacydocTest, DamagedCopiesOfTheFixturesOpenOrFailCleanly) {
  Start();
  std::mt19937 random(39);
  for (const char* options : {"", "--mac", "--compressed"}) {
    const std::string original = lm::testing::ReadText(Fixture("good.LMS", options));
    for (int copy = 0; copy < 120; ++copy) {
      std::string damaged = original;
      // A few bytes anywhere past the header, set to values that matter to sizes and numbers.
      for (int i = 0; i < 4; ++i) {
        const size_t at = 56 + random() % (damaged.size() - 56);
        const char values[] = {'\0', '\x01', '\x7f', '\x80', '\xff', char(random())};
        damaged[at] = values[random() % sizeof values];
      }
      const fs::path file = folder / "damaged.LMS";
      lm::testing::WriteFile(file, damaged);
      const int32_t status = Open(file).status;
      EXPECT_TRUE(status == 0 || status == 1 || status == -1) << options << " copy " << copy << ": " << status;
    }
  }
}

TEST_F(LegacydocTest, TheCheckerHearsTheMissingKindsInOrderAndMayStop) {
  Start();
  ASSERT_EQ(Open(Fixture("kinds.LMS", "--bad kinds")).status, 0);
  const checkprobe::CheckLog log = TakeLog();
  EXPECT_EQ(log.reports, 1);
  ASSERT_EQ(log.codeCount, 2);
  EXPECT_EQ(log.codes[0], lm::FourCC("clrM"));
  EXPECT_EQ(log.codes[1], lm::FourCC("DIMN"));
  uint32_t stop = 1;
  modules.Send(checker, checkprobe::kSetStop, &stop);
  EXPECT_EQ(Open(Fixture("shapes.LMS")).status, 2);
}

TEST_F(LegacydocTest, ASavedDocumentReadsBackAsWindowsVersion105) {
  Start();
  ASSERT_EQ(Open(Fixture("shapes.LMS", "--mac")).status, 0);
  const fs::path saved = folder / "saved.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  DocumentReader reader;
  ASSERT_TRUE(ReadBack(saved, reader));
  EXPECT_TRUE(reader.IsWindows());
  EXPECT_EQ(reader.Header().version, 105);
  EXPECT_EQ(reader.LayerCount(), 2);
  // Layer 1 lists four objects: five entries, written as 2 x 5 + 20 bytes.
  const std::string bytes = lm::testing::ReadText(saved);
  const size_t layers = 56 + 128 + 2100 + 48 + size_t(reader.Header().objectTableSize) +
                        size_t(reader.Header().objectDataSize) + size_t(reader.Segments().GetSize(1));
  EXPECT_EQ(lm::LoadLE16(bytes.data() + layers + 4), 5);
  EXPECT_EQ(lm::LoadLE32(bytes.data() + layers), 30u);
  // And opened again it is the same document.
  ASSERT_EQ(Open(saved).status, 0);
  EXPECT_EQ(Table(), kFixtureTable);
}

TEST_F(LegacydocTest, PagesComeBackWithTheirNamesAndLayers) {
  Start();
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::PageRef cover = pages().GetCurrentPage();
  pages().SetPageName(cover, "Cover");
  const lm::LayerRef art = pages().GetCurrentLayer();
  pages().SetLayerName(art, "Art");
  PlaceRectangle(art, 10);
  PlaceRectangle(art, 40);
  // A second page of two layers, and an empty third page.
  lm::PageRef inside = lm::kNoRef, empty = lm::kNoRef;
  ASSERT_EQ(pages().InsertPages(1, 1, 1, 1, &inside), 0);
  pages().SetCurrentPage(inside);
  pages().SetPageName(inside, "Inside pages");
  pages().SetLayerName(pages().GetCurrentLayer(), "Back");
  PlaceRectangle(pages().GetCurrentLayer(), 100);
  const lm::LayerRef front = pages().InsertLayer("Front", pages().GetLayerCount(inside) + 1);
  ASSERT_NE(front, lm::kNoRef);
  PlaceRectangle(front, 200);
  ASSERT_EQ(pages().InsertPages(2, 1, 1, 1, &empty), 0);
  pages().SetPageName(empty, "Blank");
  const std::string before = PagesTable();
  const fs::path saved = folder / "pages.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  DocumentReader reader;
  ASSERT_TRUE(ReadBack(saved, reader));
  EXPECT_EQ(reader.LayerCount(), 4);
  ASSERT_EQ(Open(saved).status, 0);
  EXPECT_EQ(pages().GetPageCount(), 3);
  EXPECT_EQ(PagesTable(), before);
  EXPECT_NE(before.find("page Inside pages\nlayer Back\n  4 100 10 120 90\nlayer Front\n  4 200 10 220 90\n"),
            std::string::npos)
      << before;
  // Added to the current document, every layer joins its current page as before.
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(files().ImportFile(saved.string(), 2u << 16).status, 0);
  EXPECT_EQ(pages().GetPageCount(), 1);
  const std::string added = Table();
  EXPECT_EQ(added.rfind("layer Art\n  4 10 10 30 90\n  4 40 10 60 90\nlayer Back\n  4 100 10 120 90\n"
                        "layer Front\n  4 200 10 220 90\nlayer ",
                        0),
            0u)
      << added;
}

TEST_F(LegacydocTest, ASaveKeepsDashesFontsAndPageSetups) {
  Start();
  ASSERT_EQ(Open(Fixture("shapes.LMS")).status, 0);
  // The oval takes the rounded rectangle's dash, the line one of its own.
  const lm::PageRef page = pages().GetCurrentPage();
  const lm::LayerRef shapes = pages().GetLayerByIndex(page, 1);
  const lm::DashRecord same{lm::kFixedOne, 2, {6 << 16, 3 << 16}}, other{lm::kFixedOne, 2, {5 << 16, 2 << 16}};
  ASSERT_EQ(procs().SetObjectDash(pages().GetObjectByIndex(shapes, 2), &same), 0);
  ASSERT_EQ(procs().SetObjectDash(pages().GetObjectByIndex(shapes, 4), &other), 0);
  const fs::path saved = folder / "saved.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  DocumentReader reader;
  ASSERT_TRUE(ReadBack(saved, reader));
  // Equal dashes share one record of the table.
  ASSERT_EQ(reader.Clusters().GetSize(1), 60);
  const auto* stored = static_cast<const uint8_t*>(reader.Clusters().GetDataPtr(1));
  EXPECT_EQ(lm::LoadLE16(stored), 2);
  EXPECT_EQ(lm::LoadLE32(stored + 2), 6u << 16);
  EXPECT_EQ(lm::LoadLE32(stored + 6), 3u << 16);
  for (int32_t n : {4, 5}) {  // the oval and the rounded rectangle, after the three every file begins with
    const uint8_t* record = reader.RecordAt(n);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(lm::LoadLE16(record + 30), 1) << n;
    EXPECT_NE(lm::LoadLE16(record + 16) & 0x1000, 0) << n;
  }
  // A line keeps its dash in its data.
  const uint8_t* line = reader.RecordAt(6);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(lm::LoadLE16(line + 28) & 0x40, 0);
  uint32_t bytes = 0;
  const uint8_t* data = reader.DataOf(6, &bytes);
  ASSERT_NE(data, nullptr);
  ASSERT_GE(bytes, 56u);
  EXPECT_EQ(lm::LoadLE16(data + 46), 2);
  EXPECT_EQ(lm::LoadLE32(data + 52), 2u << 16);
  // The font block lists the host's fonts, the first being font 1.
  int16_t fonts = 0;
  const uint8_t* list = procs().GetFontList(&fonts);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(reader.Clusters().GetSize(5), 132 * fonts);
  const auto* font = static_cast<const uint8_t*>(reader.Clusters().GetDataPtr(5));
  lm::FontListEntry first{};
  std::memcpy(&first, list + lm::kFontListHeaderSize, sizeof first);
  EXPECT_EQ(lm::LoadLE16(font), uint16_t(first.fontNumber));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(font + 5), font[4]), first.name);
  // The page setups and the ruler step go back where the file keeps them.
  const uint8_t* record = reader.Record();
  EXPECT_EQ(lm::LoadLE32(record + 4), 72u << 16);
  EXPECT_EQ(lm::LoadLE16(record + 1126 + 4), 793);
  EXPECT_EQ(lm::LoadLE16(record + 1360), 1);
  EXPECT_EQ(lm::LoadLE16(record + 1362 + 5 * 44 + 4), 797);
  // And the dashes come back on the objects.
  ASSERT_EQ(Open(saved).status, 0);
  const lm::LayerRef again = pages().GetLayerByIndex(pages().GetCurrentPage(), 1);
  for (const auto& [index, length] : {std::pair{2, 3}, std::pair{3, 3}, std::pair{4, 2}}) {
    lm::DashRecord back{};
    ASSERT_EQ(procs().GetObjectDash(pages().GetObjectByIndex(again, index), &back), 0);
    EXPECT_EQ(back.count, 2) << index;
    EXPECT_EQ(back.lengths[1], length << 16) << index;
  }
}

TEST_F(LegacydocTest, TheSaveReportsProgressByItsObjectCount) {
  Start();
  struct Case {
    int32_t objects;
    int32_t updates;  // of the walk, before the writer's own
    double step;
  } const cases[] = {{45, 45, 2.0}, {900, 90, 1.0}};
  for (const Case& c : cases) {
    MakeRectangles(c.objects);
    const size_t first = modules.host().ui().status().progressEvents().size();
    ASSERT_EQ(files().ExportFile((folder / "progress.LMS").string(), SaveType()).status, 0);
    const auto& events = modules.host().ui().status().progressEvents();
    std::vector<double> values;
    for (size_t i = first; i < events.size(); ++i)
      if (events[i].kind == lm::host::ProgressEvent::Kind::kUpdate) values.push_back(events[i].value);
    ASSERT_GE(values.size(), size_t(c.updates)) << c.objects;
    for (int32_t i = 0; i < c.updates; ++i) EXPECT_DOUBLE_EQ(values[size_t(i)], c.step * (i + 1)) << c.objects;
  }
}

TEST_F(LegacydocTest, EightHundredRecordsFillTheSecondTableSegment) {
  Start();
  MakeRectangles(797);  // with the three records every file begins with
  const fs::path saved = folder / "many.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  DocumentReader reader;
  ASSERT_TRUE(ReadBack(saved, reader));
  EXPECT_EQ(reader.Header().objectTableSize, 68804);
  EXPECT_EQ(reader.ObjectCount(), 800);
  // The 763rd record begins the second segment.
  const uint8_t* record = reader.RecordAt(762);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[8], 4);
  EXPECT_EQ(lm::LoadLE16(record + 2), 759 % 50);  // top, stored second
  ASSERT_EQ(Open(saved).status, 0);
  EXPECT_EQ(pages().GetObjectCount(pages().GetLayerByIndex(pages().GetCurrentPage(), 1)), 797);
}

TEST_F(LegacydocTest, TheSelectionIsSavedAsOneLayerNamedSelection) {
  Start();
  ASSERT_EQ(Open(Fixture("shapes.LMS")).status, 0);
  const lm::PageRef page = pages().GetCurrentPage();
  procs().SelectOnly(pages().GetObjectByIndex(pages().GetLayerByIndex(page, 2), 3));
  const fs::path saved = folder / "selection.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType(), lm::kFileExportSelection).status, 0);
  DocumentReader reader;
  ASSERT_TRUE(ReadBack(saved, reader));
  ASSERT_EQ(reader.LayerCount(), 1);
  const uint8_t* layer = reader.LayerAt(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(layer + 23), layer[22]), "Selection");
  EXPECT_EQ(reader.ObjectCount(), 6);  // the group and its two members after the first three
}

TEST_F(LegacydocTest, AFailedSaveLeavesThePreviousFile) {
  Start();
  ASSERT_EQ(Open(Fixture("shapes.LMS")).status, 0);
  const fs::path saved = folder / "kept.LMS";
  lm::testing::WriteFile(saved, std::string("the previous file"));
  const size_t before = size_t(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()));
  // The user stops the save at its first progress step.
  modules.host().ui().status().CancelAt(1);
  EXPECT_EQ(files().ExportFile(saved.string(), SaveType()).status, lm::kFileFailed);
  EXPECT_TRUE(lm::testing::ReadText(saved) == "the previous file");
  EXPECT_EQ(size_t(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator())), before);
}

TEST_F(LegacydocTest, ARecordedSaveReplaysAndOtherStepsAreLeftAlone) {
  Start();
  ASSERT_EQ(Open(Fixture("shapes.LMS")).status, 0);
  lm::host::Actions& actions = modules.host().actions();
  actions.StartRecording();
  const fs::path saved = folder / "recorded.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 1u);
  const lm::host::RecordedStep& step = actions.steps().front();
  EXPECT_EQ(step.ownerCode, lm::FourCC("mfil"));
  EXPECT_EQ(step.actionId, 26054u);
  std::vector<uint32_t> keys;
  for (const lm::DescriptorItem& item : step.descriptor->items) keys.push_back(item.key);
  ASSERT_EQ(keys, (std::vector<uint32_t>{25116, 36501, 25307}));
  EXPECT_EQ(lm::LoadLE32(step.descriptor->items[0].value.data()), 8000010u);
  EXPECT_EQ(lm::LoadLE32(step.descriptor->items[1].value.data()), 26928u);
  const std::string first = lm::testing::ReadText(saved);
  fs::remove(saved);
  EXPECT_EQ(actions.Play(), 0);
  EXPECT_TRUE(lm::testing::ReadText(saved) == first);
  // A step of another id is not this module's.
  fs::remove(saved);
  lm::ActionPlayRecord other{4, 26921, nullptr, 77};
  EXPECT_EQ(modules.Send(tool, lm::TM_ACTION_PLAY, &other), 1);
  EXPECT_EQ(other.result, 77);
  EXPECT_FALSE(fs::exists(saved));
}

// A paint object of `mode`, `width` x `height`, each channel's pixel (x, y)
// being `value(channel, x, y)`, on the current layer of a new document.
template <typename Value>
void MakePaintObject(lm::testing::ModuleHost& modules, int16_t mode, int32_t width, int32_t height, Value value) {
  lm::HostServices& services = modules.host().services();
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(services.imageDoc->NewImageDoc(mode, height, width, &image), 0);
  const lm::Rect32 all{0, 0, height, width};
  for (int16_t c = 0; c < image->channelCount; ++c) {
    lm::Channel* channel = nullptr;
    ASSERT_EQ(services.imageDoc->GetImageChannel(image, c, &channel), 0);
    std::vector<uint8_t> plane(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) plane[size_t(y * width + x)] = value(c, x, y);
    if (mode == lm::kModeBitmap) {
      std::vector<uint8_t> packed(size_t((width + 7) / 8) * size_t(height), 0);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          if (plane[size_t(y * width + x)]) packed[size_t(y * ((width + 7) / 8) + x / 8)] |= uint8_t(0x80 >> (x % 8));
      ASSERT_EQ(services.channel->WriteBitmapRect(channel, &all, packed.data(), (width + 7) / 8, 0), 0);
    } else {
      ASSERT_EQ(services.channel->WriteChannelRect(channel, &all, plane.data(), width, 1), 0);
    }
  }
  void* table = nullptr;
  ASSERT_EQ(modules.host().broker().Acquire(lm::kPaintObjectSuiteName, 1, &table), 0);
  lm::ObjectRef object = lm::kNoObject;
  const lm::FixedRect bounds{0, 0, height << 16, width << 16};
  ASSERT_EQ(static_cast<lm::PaintObjectSuite*>(table)->NewPaintObjectFromImage(&object, &bounds, image), 0);
  modules.host().broker().Release(lm::kPaintObjectSuiteName, 1);
}

TEST_F(LegacydocTest, PaintObjectsOfEveryModeAreSavedAsBitmaps) {
  Start();
  struct Case {
    const char* what;
    int16_t mode;
    int32_t width, height;
    uint32_t bitsOffset, rowBytes;
    uint16_t depth, colors;
  } const cases[] = {
      {"RGB", lm::kModeRGB, 3, 2, 52, 12, 24, 0},
      {"grey", lm::kModeGray, 5, 2, 1076, 8, 8, 256},
      {"one bit", lm::kModeBitmap, 33, 2, 60, 8, 1, 2},
      // Modes the format has no bitmap of are written as RGB.
      {"CMYK", lm::kModeCMYK, 2, 1, 52, 8, 24, 0},
      {"Lab", lm::kModeLab, 2, 1, 52, 8, 24, 0},
  };
  for (const Case& c : cases) {
    MakePaintObject(modules, c.mode, c.width, c.height, [&c](int16_t channel, int32_t x, int32_t y) {
      if (c.mode == lm::kModeBitmap) return uint8_t((x + y) % 2);
      if (c.mode == lm::kModeCMYK) return uint8_t(channel == 0 && x == 0 ? 0 : 255);  // bytes are 255 - ink
      if (c.mode == lm::kModeLab) return uint8_t(channel == 0 ? (x == 0 ? 255 : 0) : 128);
      return uint8_t(10 * channel + 40 * x + 100 * y);
    });
    const fs::path saved = folder / "paint.LMS";
    const lm::host::FileOperationResult result = files().ExportFile(saved.string(), SaveType());
    ASSERT_EQ(result.status, 0) << c.what;
    DocumentReader reader;
    ASSERT_TRUE(ReadBack(saved, reader)) << c.what;
    const uint8_t* record = reader.RecordAt(3);
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_EQ(record[8], 55) << c.what;
    uint32_t bytes = 0;
    const uint8_t* data = reader.DataOf(3, &bytes);
    ASSERT_NE(data, nullptr) << c.what;
    ASSERT_EQ(bytes, c.bitsOffset + c.rowBytes * uint32_t(c.height)) << c.what;
    EXPECT_EQ(lm::LoadLE32(data), c.bitsOffset) << c.what;
    EXPECT_EQ(lm::LoadLE32(data + 4), c.rowBytes) << c.what;
    EXPECT_EQ(lm::LoadLE16(data + 8), c.colors) << c.what;
    EXPECT_EQ(lm::LoadLE32(data + 12), 40u) << c.what;
    EXPECT_EQ(int32_t(lm::LoadLE32(data + 16)), c.width) << c.what;
    EXPECT_EQ(int32_t(lm::LoadLE32(data + 20)), c.height) << c.what;
    EXPECT_EQ(lm::LoadLE16(data + 26), c.depth) << c.what;
    const uint8_t* bottom = data + c.bitsOffset;  // the last image row comes first
    const uint8_t* top = bottom + c.rowBytes * uint32_t(c.height - 1);
    switch (c.mode) {
      case lm::kModeRGB:
        // Blue, green, red of pixel (0, 1), then of (0, 0).
        EXPECT_EQ(std::vector<uint8_t>(bottom, bottom + 3), (std::vector<uint8_t>{120, 110, 100}));
        EXPECT_EQ(std::vector<uint8_t>(top, top + 3), (std::vector<uint8_t>{20, 10, 0}));
        break;
      case lm::kModeGray:
        EXPECT_EQ(data[52 + 4 * 200], 200);
        EXPECT_EQ(data[52 + 4 * 200 + 2], 200);
        EXPECT_EQ(bottom[1], 140);
        break;
      case lm::kModeBitmap:
        EXPECT_EQ(top[0], 0x55);
        EXPECT_EQ(bottom[0], 0xAA);
        EXPECT_EQ(data[52 + 4], 255);  // the second entry white
        break;
      case lm::kModeCMYK:
        // Full cyan, then white.
        EXPECT_LT(top[2], 60) << "red";
        EXPECT_GT(top[0], 180) << "blue";
        EXPECT_EQ(std::vector<uint8_t>(top + 3, top + 6), (std::vector<uint8_t>{255, 255, 255}));
        break;
      default:
        // Lab white, then black.
        EXPECT_GT(std::min({top[0], top[1], top[2]}), 240);
        EXPECT_LT(std::max({top[3], top[4], top[5]}), 15);
        break;
    }
  }
}

}  // namespace

// Dimensions: the stored dimension keeps its points, label, format, standard
// and arrowhead in the dimensioning module's record, with the stroke's
// arrowheads (a Macintosh file's first format byte is 0: one end); a line of
// a dimension style becomes an oblique dimension laid out between its ends.
// Saved and opened again, the record comes back the same.
TEST_F(LegacydocTest, DimensionsOpenAsTheDimensioningModulesObjectsAndSaveBack) {
  StartWith("calipers");
  const auto record = [&](lm::ObjectRef object) {
    lm::DimensionRecord d{};
    EXPECT_EQ(procs().GetPluginObjectDataSize(object), sizeof d);
    if (procs().GetPluginObjectDataSize(object) == sizeof d) std::memcpy(&d, procs().GetObjectRecord(object), sizeof d);
    return d;
  };
  const auto text = [](const uint8_t* counted) {
    return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
  };
  for (const char* options : {"--dimensions", "--dimensions --mac"}) {
    const bool windows = std::strstr(options, "--mac") == nullptr;
    const size_t before = Alerts();
    ASSERT_EQ(Open(Fixture("dims.LMS", options)).status, 0) << options;
    EXPECT_EQ(Alerts(), before) << options << ": " << LastAlert();
    lm::LayerRef layer = LayerNamed("Dimensions");
    ASSERT_EQ(pages().GetObjectCount(layer), 2) << options;
    const lm::ObjectRef stored = pages().GetObjectByIndex(layer, 1);
    EXPECT_EQ(uint32_t(procs().GetObjectField(stored, lm::kFieldOwner)), lm::kDimensionOwner);
    const lm::DimensionRecord d = record(stored);
    EXPECT_EQ(d.kind, 1) << options;
    EXPECT_EQ(d.points[0].v, 1 << 30);
    EXPECT_EQ(d.points[1].h, 1 << 30);
    EXPECT_EQ(d.points[2].v, int32_t(0.2 * (1 << 30)));
    EXPECT_EQ(d.points[12].h, 1);
    EXPECT_EQ(d.fontSize, 12);
    EXPECT_EQ(text(d.fontName), "DejaVu Sans");
    int16_t font = 0;
    procs().GetFontNumber(d.fontName, &font);
    EXPECT_NE(font, 0);
    EXPECT_EQ(d.fontNumber, font);
    EXPECT_EQ(d.textSpec.specFontNumber, font);
    // The format: precision 3, tolerances, the inch label, 72 points a unit, the scale 1:1.
    EXPECT_EQ(d.format.precision, 3) << options;
    EXPECT_EQ(d.format.toleranceKind, 1);
    EXPECT_EQ(d.format.toleranceLower, -(1 << 15));
    EXPECT_EQ(d.format.units, 1);
    EXPECT_EQ(text(d.format.unitSuffix), "\"");
    EXPECT_EQ(d.format.unitScale, 72 << 16);
    EXPECT_EQ(d.format.customScaleTo, 1 << 16);
    EXPECT_EQ(d.standard.toleranceSizeScale, 100 << 16);
    EXPECT_EQ(d.standard.centerExtension, 8192);
    EXPECT_EQ(d.standard.units, 1);
    EXPECT_STREQ(d.standard.name, "ANSI");
    // The stored triangle: style, notch, bar angle (widened), bar split.
    EXPECT_EQ(d.textSpec.specWord0, 2);
    EXPECT_EQ(d.textSpec.specFixed0, 2 << 16);
    EXPECT_EQ(d.textSpec.specWord4, 90);
    EXPECT_EQ(d.textSpec.specFixed2, 2 << 16);
    const lm::StrokeRef stroke = procs().GetObjectStroke(stored);
    ASSERT_NE(stroke, lm::kNoStroke);
    lm::MemBlock start = procs().GetStartArrowhead(stroke), end = procs().GetEndArrowhead(stroke);
    EXPECT_EQ(start != nullptr, windows) << options;
    EXPECT_NE(end, nullptr) << options;
    for (lm::MemBlock block : {start, end})
      if (block != nullptr) procs().FreeMemBlock(block);

    // The line, laid out again by its module: its measured points are the line's ends.
    const lm::ObjectRef line = pages().GetObjectByIndex(layer, 2);
    EXPECT_EQ(procs().GetObjectKind(line), lm::kObjectPlugin);
    EXPECT_EQ(uint32_t(procs().GetObjectField(line, lm::kFieldOwner)), lm::kDimensionOwner);
    const lm::DimensionRecord oblique = record(line);
    EXPECT_EQ(oblique.kind, 7) << options;
    EXPECT_EQ(oblique.points[12].h, 7);
    lm::FixedRect box{};
    procs().GetObjectBoundsRect(&box, line);
    const auto at = [&](const lm::DimensionRecord::FractPoint& p) {
      const double v = (box.top + (box.bottom - box.top) * (p.v / double(1 << 30))) / 65536.0;
      const double h = (box.left + (box.right - box.left) * (p.h / double(1 << 30))) / 65536.0;
      return std::to_string(std::lround(v)) + "," + std::to_string(std::lround(h));
    };
    EXPECT_EQ(at(oblique.points[0]) + " " + at(oblique.points[1]), "700,300 700,450") << options;

    const fs::path saved = folder / "dims-saved.LMS";
    ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0) << options;
    ASSERT_EQ(Open(saved).status, 0) << options;
    layer = LayerNamed("Dimensions");
    ASSERT_EQ(pages().GetObjectCount(layer), 2) << options;
    const lm::DimensionRecord back = record(pages().GetObjectByIndex(layer, 1));
    EXPECT_EQ(std::memcmp(&back, &d, offsetof(lm::DimensionRecord, linkedObject1)), 0) << options;
    EXPECT_EQ(record(pages().GetObjectByIndex(layer, 2)).kind, 7) << options;
  }
}

// An area label has no stored form: it is not counted as saved while nothing
// of it is written, but saved as what it draws, or named as left out.
TEST_F(LegacydocTest, AnAreaLabelIsNotSavedAsADimensionNorSilentlyLost) {
  StartWith("calipers");
  ASSERT_EQ(Open(Fixture("dims.LMS", "--dimensions")).status, 0);
  const lm::LayerRef layer = LayerNamed("Dimensions");
  const lm::ObjectRef stored = pages().GetObjectByIndex(layer, 1);
  lm::DimensionRecord d{};
  ASSERT_EQ(procs().GetPluginObjectDataSize(stored), sizeof d);
  std::memcpy(&d, procs().GetObjectRecord(stored), sizeof d);
  d.kind = lm::kDimArea;
  ASSERT_EQ(procs().SetObjectData(stored, &d, sizeof d), 0);
  const size_t before = Alerts();
  const fs::path saved = folder / "area.LMS";
  ASSERT_EQ(files().ExportFile(saved.string(), SaveType()).status, 0);
  const bool named = Alerts() > before && LastAlert().find("leaves out 1 object") != std::string::npos;
  ASSERT_EQ(Open(saved).status, 0);
  const lm::LayerRef again = LayerNamed("Dimensions");
  int32_t dimensions = 0, others = 0;
  for (int32_t i = 1; i <= pages().GetObjectCount(again); ++i) {
    const lm::ObjectRef object = pages().GetObjectByIndex(again, i);
    (uint32_t(procs().GetObjectField(object, lm::kFieldOwner)) == lm::kDimensionOwner ? dimensions : others) += 1;
  }
  // The line's dimension stays one; the area label came back as shapes or was named as left out.
  EXPECT_EQ(dimensions, 1);
  EXPECT_TRUE(others > 0 || named) << others << " " << LastAlert();
}
