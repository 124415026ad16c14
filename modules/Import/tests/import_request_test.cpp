// TM_FILE_IMPORT end to end: the format, the importer, the run through the
// stand-in kit, the message and the status back in the host's file record;
// failures that leave nothing of the run behind, and TIFF files that go on
// to the raster module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check_probe_messages.h"
#include "filterkit/kit.h"
#include "format_table.h"
#include "gdsf_script.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/images.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "import_builder_support.h"
#include "import_ids.h"
#include "import_request.h"
#include "import_status.h"
#include "import_test_support.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"
#include "sdk/import_messages.h"
#include "sdk/messages.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "tiffio.h"

namespace {

using namespace lm;
using lm::import::testing::ProgramFolder;
using lm::testing::ModuleHost;

// The image's pixels against tiff2rgba's reading of its file (RGBA, top row
// first): not one may differ.
void ExpectPixelsOf(const ImageDocService& docs, const ImageDoc* image, const std::filesystem::path& reference) {
  TIFF* tiff = TIFFOpen(reference.string().c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  std::vector<uint32_t> rgba(size_t(width) * height);
  ASSERT_EQ(TIFFReadRGBAImageOriented(tiff, width, height, rgba.data(), ORIENTATION_TOPLEFT, 0), 1);
  TIFFClose(tiff);
  ASSERT_EQ(image->width, int32_t(width));
  ASSERT_EQ(image->height, int32_t(height));
  int differing = 0;
  for (uint32_t v = 0; v < height; ++v) {
    for (uint32_t h = 0; h < width; ++h) {
      ColorRecord c{};
      EXPECT_EQ(docs.GetPixelColor(image, int32_t(h), int32_t(v), &c), 0);
      for (int k = 0; k < 3; ++k) differing += uint8_t(c.components[k] >> 8) != uint8_t(rgba[v * width + h] >> (8 * k));
    }
  }
  EXPECT_EQ(differing, 0);
}

std::string Script(const std::string& file) {
  const std::string text = lm::testing::ReadText(std::filesystem::path(LUMARO_TEST_DIR) / "data" / file);
  const std::vector<uint8_t> bytes = filterkit::testing::CompileScript(text);
  return std::string(bytes.begin(), bytes.end());
}

struct Outcome {
  int32_t status;
  std::string message;
};

class RequestTest : public ::testing::Test {
 protected:
  RequestTest() {
    program.UseFor(host.host());
    host.Start({"Import", "checkprobe", "rasterport"});
    import = host.tools().Find(FourCC("ioft"));
    checker = host.tools().Find(kImportCheckTool);
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    host.host().files().SetFileOperationMode(kFileOperationBatch);
  }

  Outcome Import(const std::string& path, uint32_t kind = kFileImportNewDocument << 16, uint32_t row = 0,
                 const char* textBefore = "") {
    FileRecord record{};
    record.fileSpec = host.host().files().NewSpec(path);
    record.status = -1;
    record.formatRow = row;
    record.kind = kind;
    if ((kind >> 16) == kFileImportAddToDocument) record.dataBlock = uint32_t(host.host().documents().currentRef());
    std::strncpy(record.text, textBefore, sizeof record.text - 1);
    host.Send(import, TM_FILE_IMPORT, &record);
    host.host().files().DisposeSpec(record.fileSpec);
    return {record.status, std::string(record.text, strnlen(record.text, sizeof record.text))};
  }
  int32_t Checks() {
    checkprobe::CheckLog log{};
    host.Send(checker, checkprobe::kTakeLog, &log);
    return log.checks;
  }
  PageService& Pages() { return *host.host().services().page; }
  std::string PageName(int32_t index) {
    char name[64] = {};
    Pages().GetPageName(Pages().GetPageByIndex(index), name, sizeof name);
    return name;
  }
  int32_t ObjectCount() { return lm::import::testing::DocumentObjectCount(Pages()); }
  // Deletes the objects a run added on top of the first `keep` (the first
  // picture draws on the current page).
  void RemoveObjectsBeyond(int32_t keep) {
    int32_t seen = 0;
    for (int32_t p = 1; p <= Pages().GetPageCount(); ++p) {
      const PageRef page = Pages().GetPageByIndex(p);
      for (int32_t l = 1; l <= Pages().GetLayerCount(page); ++l) {
        const LayerRef layer = Pages().GetLayerByIndex(page, l);
        for (int32_t i = Pages().GetObjectCount(layer); i >= 1; --i) {
          if (seen + i <= keep) break;
          const ObjectPosition at{layer, i, 0};
          Pages().DeleteObjectAt(&at);
        }
        seen += Pages().GetObjectCount(layer);
      }
    }
  }
  std::string Text(int32_t id) { return kTexts.at(id); }
  int Broadcasts(uint32_t code) {
    int n = 0;
    for (const auto& m : host.host().messages().sent())
      n += m.target == host::MessageTarget::Broadcast && m.code == code;
    return n;
  }

  ProgramFolder program;
  ModuleHost host;
  int16_t import = -1;
  int16_t checker = -1;
  const std::map<int32_t, std::string> kTexts = {
      {709, "There is not enough memory to open the file."},
      {710, "The file cannot be opened. It might be saved in the wrong version or contain unsupported data."},
      {722, "TIFF images with 16 Bit depth are not supported"},
  };
};

TEST_F(RequestTest, ATwoPictureDrawingImportsIntoNewAndGivenDocuments) {
  const std::string path = program.Write("fixture.drw", Script("two_pictures.gdsf.txt"));
  for (const uint32_t where : {kFileImportNewDocument, kFileImportAddToDocument}) {
    SCOPED_TRACE(where);
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    Checks();
    const Outcome outcome = Import(path, where << 16);
    EXPECT_EQ(outcome.status, 0);
    ASSERT_EQ(Pages().GetPageCount(), 2);
    EXPECT_EQ(PageName(1), "Plan");
    EXPECT_EQ(PageName(2), "Elevation");
    EXPECT_EQ(Pages().GetCurrentPage(), Pages().GetPageByIndex(1)) << "the import ends on its first page";
    EXPECT_EQ(Checks(), 1) << "the import checker is asked once";
  }
}

// After a good import the host completes the document, marked as an import,
// unless the import checker answers that it stops.
TEST_F(RequestTest, TheHostCompletesAnImportedDocumentUnlessTheCheckerStops) {
  const std::string path = program.Write("fixture.drw", Script("two_pictures.gdsf.txt"));
  for (const uint32_t stop : {0u, 1u}) {
    SCOPED_TRACE(stop);
    uint32_t answer = stop;
    host.Send(checker, checkprobe::kSetStop, &answer);
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    host::Document& document = *host.host().documents().current();
    document.changed = false;
    const int before = Broadcasts(TM_NOTIFY_DOCUMENT_CHANGED);
    EXPECT_EQ(Import(path).status, 0);
    EXPECT_EQ(Broadcasts(TM_NOTIFY_DOCUMENT_CHANGED) - before, stop == 0 ? 1 : 0);
    EXPECT_EQ(document.changed, stop == 0) << "an imported document is not saved yet";
    EXPECT_EQ(host.host().globals().hostContext->postImportFlag, 0) << "the flag is put back";
  }
}

TEST_F(RequestTest, AFailedRunLeavesNothingBehind) {
  std::string text = lm::testing::ReadText(std::filesystem::path(LUMARO_TEST_DIR) / "data" / "two_pictures.gdsf.txt");
  text.replace(text.find("record END_METAFILE"), 0, "fail\n");
  const std::vector<uint8_t> failing = filterkit::testing::CompileScript(text);
  const std::string path = program.Write("failing.drw", std::string(failing.begin(), failing.end()));
  const int32_t pages = Pages().GetPageCount(), objects = ObjectCount();
  Checks();
  const Outcome outcome = Import(path);
  EXPECT_EQ(outcome.status, -1);
  // The sentence, then the kit's own reason.
  EXPECT_EQ(outcome.message, Text(710) + " the stream script reports a failure");
  EXPECT_EQ(Pages().GetPageCount(), pages) << "the page the run added is gone";
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_EQ(Checks(), 0);
}

TEST_F(RequestTest, ResultsBecomeStatusAndMessage) {
  // A script of another filter is not a file of the row's format: status 1,
  // and the record's text is left as it was.
  std::string other = Script("two_pictures.gdsf.txt");
  std::memcpy(other.data() + 16, "imcdr2.flt", 10);
  const std::string wrong = program.Write("wrong.drw", other);
  const Outcome invalid = Import(wrong, kFileImportNewDocument << 16, 35, "untouched");
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.message, "untouched");

  // A record too short for its handler ends the run; its own text, not the
  // filter's error that follows, is the one reported.
  const std::vector<uint8_t> shortRecord = filterkit::testing::CompileScript(
      "filter imdrw2.flt\nbegin\nrecord BEGIN_METAFILE\nrecord BEGIN_SEGMENT i32 3\nend\n");
  const Outcome damaged = Import(program.Write("short.drw", std::string(shortRecord.begin(), shortRecord.end())));
  EXPECT_EQ(damaged.status, -1);
  EXPECT_EQ(damaged.message, Text(710));

  // No format given or found.
  const Outcome unknown = Import(program.Write("notes.xyz", "plain text"));
  EXPECT_EQ(unknown.status, 1);
}

TEST_F(RequestTest, ACancelMidwayIsReportedAsCancelled) {
  const std::string path = program.Write("fixture.drw", Script("two_pictures.gdsf.txt"));
  const int32_t pages = Pages().GetPageCount();
  host.host().ui().status().CancelAt(2);
  host.host().alerts().Answer({1});  // "Cancel"
  const Outcome outcome = Import(path);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(host.host().alerts().shown().back().message, "Cancel file import ?");
  EXPECT_EQ(Pages().GetPageCount(), pages);
}

// Every fixture script of the kit, cut short and with single bytes flipped:
// a cut script is refused whole by the filter; a flipped byte may still make
// a valid drawing, but nothing may crash, and a failed run reports a text
// and leaves the document as it was.
TEST_F(RequestTest, DamagedScriptsNeverPassForSuccessNorLeaveAnythingBehind) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data"))
    if (entry.path().string().ends_with(".gdsf.txt")) scripts.push_back(entry.path());
  for (const char* own : {"two_pictures.gdsf.txt", "deck_ppt.gdsf.txt", "drawing_cdr.gdsf.txt"})
    scripts.push_back(std::filesystem::path(LUMARO_TEST_DIR) / "data" / own);
  ASSERT_GE(scripts.size(), 7u);
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.filename().string());
    const std::vector<uint8_t> compiled = filterkit::testing::CompileScript(lm::testing::ReadText(script));
    const std::string whole(compiled.begin(), compiled.end());
    // The layers of every page there is (slides put master layers on the first).
    auto layers = [&] {
      std::vector<int32_t> each;
      for (int32_t p = 1; p <= Pages().GetPageCount(); ++p)
        each.push_back(Pages().GetLayerCount(Pages().GetPageByIndex(p)));
      return each;
    };
    auto check = [&](const std::string& bytes, bool mustFail) {
      const int32_t pages = Pages().GetPageCount(), objects = ObjectCount();
      const std::vector<int32_t> layersBefore = layers();
      const Outcome outcome = Import(program.Write("damaged.drw", bytes));
      if (mustFail) {
        EXPECT_NE(outcome.status, 0);
      }
      if (outcome.status == -1) {
        EXPECT_FALSE(outcome.message.empty());
      }
      if (outcome.status != 0) {
        EXPECT_EQ(Pages().GetPageCount(), pages);
        EXPECT_EQ(ObjectCount(), objects);
        EXPECT_EQ(layers(), layersBefore);
      } else {
        // A drawing that still reads: back to the document as it was.
        while (Pages().GetPageCount() > pages) Pages().DeletePages(pages + 1, 1);
        RemoveObjectsBeyond(objects);
      }
    };
    for (size_t cut : {size_t(8), size_t(40), whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      check(whole.substr(0, cut), true);
    }
    for (size_t at = 32; at < whole.size(); at += 11) {
      SCOPED_TRACE("flipped at " + std::to_string(at));
      std::string flipped = whole;
      flipped[at] = char(flipped[at] ^ 0xA5);
      check(flipped, false);
    }
  }
}

// The error text may hold 511 characters; the host's field takes what fits
// and the words after it stay as they were.
TEST(FinishImportTest, ALongErrorTextIsCutToTheRecordsField) {
  lm::import::SetImportStatus(0);
  const std::string text(600, 'e');
  lm::import::SetImportErrorText(text.c_str());
  EXPECT_EQ(lm::import::GetImportErrorText().size(), 511u);
  FileRecord record{};
  record.word288 = 0x5A5A5A5A;
  lm::import::FinishImport(record, 14);
  EXPECT_EQ(record.status, -1);
  const std::string field(record.text);
  EXPECT_EQ(field, std::string(sizeof record.text - 1, 'e'));
  EXPECT_EQ(record.word288, 0x5A5A5A5Au);
  lm::import::ClearImportErrorText();
  lm::import::SetImportStatus(0);
}

// What a request takes from the host before it runs: the file's type as the
// host keeps it, and the dialog in front as the owner of the kit's status.
class RequestSetupTest : public lm::import::testing::BuilderTest {
 protected:
  // A request made while the dialog runs, as its OK is pressed.
  static int32_t PrepareInDialog(DialogWindow* window, int32_t, uint32_t code, void*) {
    if (code == TM_DIALOG_ITEM_HIT) {
      lm::import::CImportMessage message;
      message.formatNumber = 35;
      lm::import::PrepareImport(message);
      ownerSeen = message.statusRequest.owner;
      dialogWindow = window->window;
    }
    return 0;
  }
  static inline platform::HWND ownerSeen = nullptr;
  static inline platform::HWND dialogWindow = nullptr;
};

TEST_F(RequestSetupTest, TheMessageTakesTheFilesTypeAndTheDialogInFront) {
  const std::string path = program.Write("kept.drw", "x");
  const FileSpec spec = host.files().NewSpec(path);
  lm::import::CImportMessage message;
  lm::import::SetImportFile(spec, message);
  EXPECT_EQ(message.fileType, 0u) << "no type kept";
  host.services().fileSystem->SetFileCreatorAndType(spec, FourCC("MGXD"), FourCC("DRWf"));
  lm::import::SetImportFile(spec, message);
  EXPECT_EQ(message.fileType, FourCC("DRWf"));
  EXPECT_EQ(message.filePath, path);
  host.files().DisposeSpec(spec);

  message.formatNumber = 35;
  ASSERT_EQ(lm::import::PrepareImport(message), 34);
  EXPECT_EQ(message.statusRequest.owner, nullptr) << "no dialog runs";
  DialogRecord record{};
  record.instance = &lumaro_module_resources;
  record.id = lm::import::kCadOptionsDialog;
  record.proc = &PrepareInDialog;
  host.procs().RunModalDialog(&record);
  ASSERT_NE(dialogWindow, nullptr);
  EXPECT_EQ(ownerSeen, dialogWindow);
}

TEST(MapKitErrorTest, EveryCodeMapsAndOnlyTheFineOnesToNothing) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},      {-2, 0},      {1, 701},     {7, 715},    {9, 711},   {14, 710},  {22, 710},
      {27, 709},   {-23, 713},   {-25, 719},   {-26, 721},  {260, 720}, {262, 726}, {5633, 712},
      {5634, 724}, {17665, 710}, {17667, 722}, {9999, 710}, {-77, 710}, {61, 710},  {3330, 710},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(lm::import::MapKitError(code), message) << code;
}

}  // namespace

namespace {

// TIFF files the kit does not read go to the raster module; a stand-in for
// it tells what it was asked and answers as set.
class StandInRaster : public ::testing::Test {
 protected:
  StandInRaster() {
    program.UseFor(host.host());
    host.Start({"Import"});
    import = host.tools().Find(FourCC("ioft"));
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    host.host().tools().RegisterHostTool(FourCC("gear"), [this](uint32_t code, void* data, uintptr_t) {
      if (code == TM_QUERY_IMPORT_FILTER) {
        // This stand-in tool is the host's side of the message: it answers the raw record.
        static_cast<QueryImportFilter*>(data)->row = row;
      } else if (code == TM_FILE_IMPORT) {
        // This stand-in tool is the host's side of the message: it answers the raw record.
        auto& record = *static_cast<FileRecord*>(data);
        formatSeen = record.formatRow;
        ++imports;
        record.status = status;
      }
      return 0;
    });
  }
  int32_t Import(const std::string& path) {
    FileRecord record{};
    record.fileSpec = host.host().files().NewSpec(path);
    record.status = -1;
    record.kind = kFileImportNewDocument << 16;
    host.Send(import, TM_FILE_IMPORT, &record);
    host.host().files().DisposeSpec(record.fileSpec);
    message.assign(record.text, strnlen(record.text, sizeof record.text));
    return record.status;
  }
  static std::string Data(const std::string& name) {
    return (std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data" / name).string();
  }

  ProgramFolder program;
  ModuleHost host;
  int16_t import = -1;
  int32_t row = 7;
  int32_t status = 0;
  uint32_t formatSeen = 0;
  int imports = 0;
  std::string message;
};

TEST_F(StandInRaster, WhatTheKitCannotReadGoesToTheRasterModule) {
  struct Case {
    const char* file;  // truncated: the kit answers 14; rgb16: 16-bit samples
    int32_t rasterRow;
    int32_t rasterStatus;
    int32_t status;
    int imports;
    const char* message;
  };
  const Case cases[] = {
      {"truncated.tif", 7, 0, 0, 1, ""},
      {"rgb16.tif", 7, 0, 0, 1, ""},
      {"rgb16.tif", 7, kReadTiffSixteenBit, -1, 1, "TIFF images with 16 Bit depth are not supported"},
      {"truncated.tif", 0, 0, -1, 0,
       "The file cannot be opened. It might be saved in the wrong version or contain unsupported data. "
       "TIFF refused: TIFFReadDirectory: Failed to read directory at offset 1316"},
      {"rgb_strips.tif", 7, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.rasterStatus));
    row = c.rasterRow;
    status = c.rasterStatus;
    imports = 0;
    formatSeen = 0;
    EXPECT_EQ(Import(Data(c.file)), c.status);
    EXPECT_EQ(imports, c.imports);
    if (c.imports > 0) {
      EXPECT_EQ(formatSeen, uint32_t(c.rasterRow)) << "the raster module's own format number";
    }
    if (c.status == -1) {
      EXPECT_EQ(message, c.message);
    }
  }
}

// Through the raster module itself: its reading of a 16-bit TIFF the kit
// does not deliver is the reading tiff2rgba makes of it.
TEST_F(RequestTest, ASixteenBitTiffIsReadByTheRasterModule) {
  const std::string source =
      (std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data/rgb16.tif").string();
  const Outcome outcome = Import(source);
  ASSERT_EQ(outcome.status, 0) << outcome.message;
  PageService& pages = Pages();
  const LayerRef layer = pages.GetCurrentLayer();
  ASSERT_EQ(pages.GetObjectCount(layer), 1);
  const ObjectRef object = pages.GetObjectByIndex(layer, 1);
  ImageDoc* image = host.host().images().PaintImage(object);
  ASSERT_NE(image, nullptr);

  const std::filesystem::path reference = program.root() / "rgb16.rgba.tif";
  const std::string command = "tiff2rgba -c none '" + source + "' '" + reference.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectPixelsOf(*host.host().services().imageDoc, image, reference);
}

}  // namespace

namespace {

// The hidden TIFF row reads through the acquire importer: one paint object
// per file, centred on the document and selected, its pixels those
// tiff2rgba reads.
TEST_F(RequestTest, TiffFilesAcquiredMatchLibtiffsReading) {
  const int32_t tiffRow = lm::import::FindFormatByCode("TIF") + 1;
  for (const char* name : {"rgb_strips", "rgb_tiles", "rgb_bands", "grey_tiles", "palette", "bilevel_strips"}) {
    SCOPED_TRACE(name);
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    const std::filesystem::path data = std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data";
    const Outcome outcome =
        Import((data / (std::string(name) + ".tif")).string(), kFileImportNewDocument << 16, tiffRow);
    ASSERT_EQ(outcome.status, 0) << outcome.message;
    const LayerRef layer = Pages().GetCurrentLayer();
    ASSERT_EQ(Pages().GetObjectCount(layer), 1);
    const ObjectRef object = Pages().GetObjectByIndex(layer, 1);
    EXPECT_NE(host.host().services().selection->IsObjectSelected(object), 0);
    FixedRect bounds{}, extent{};
    host.host().procs().GetObjectBoundsRect(&bounds, object);
    host.host().services().document->GetDocumentExtent(&extent);
    EXPECT_EQ(bounds.left, ((extent.right - extent.left) - (bounds.right - bounds.left)) >> 1);
    ImageDoc* image = host.host().images().PaintImage(object);
    ASSERT_NE(image, nullptr);
    ExpectPixelsOf(*host.host().services().imageDoc, image, data / (std::string(name) + ".rgba.tif"));
  }
}

}  // namespace

namespace {

// Other modules' requests for a TIFF image: from inside a file they have
// open, and from a file of its own; the image document is theirs.
TEST_F(RequestTest, TiffImagesAreReadForOtherModules) {
  const std::filesystem::path data = std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data";
  const std::string tiff = lm::testing::ReadText(data / "rgb_strips.tif");
  const std::string wrapped = program.Write("wrapped.bin", std::string(100, 'x') + tiff + std::string(50, 'y'));
  FileSystemService& files = *host.host().services().fileSystem;
  ImageDocService& images = *host.host().services().imageDoc;
  const FileSpec spec = host.host().files().NewSpec(wrapped);
  FileRef file = 0;
  ASSERT_EQ(files.OpenFile(spec, 1, &file), 0);
  struct Case {
    int32_t offset, length, result;
  };
  for (const Case c :
       {Case{100, int32_t(tiff.size()), 0}, Case{0, int32_t(tiff.size()), -1}, Case{100, 0, -1}, Case{-5, 20, -1}}) {
    SCOPED_TRACE(c.offset);
    AcquireTiffProxyRequest request{file, c.offset, c.length, reinterpret_cast<ImageDoc*>(8), 12345};
    host.Send(import, TM_ACQUIRE_TIFF_PROXY, &request);
    // What the kit cannot read the raster module answers for.
    EXPECT_EQ(request.result == 0, c.result == 0) << request.result;
    EXPECT_EQ(request.image != nullptr, c.result == 0);
    if (request.image != nullptr) {
      ExpectPixelsOf(images, request.image, data / "rgb_strips.rgba.tif");
      images.DisposeImageDoc(request.image);
    }
  }
  files.CloseFile(file);
  host.host().files().DisposeSpec(spec);

  const FileSpec tiles = host.host().files().NewSpec((data / "rgb_tiles.tif").string());
  ReadImageRequest read{tiles, nullptr, lm::import::FindFormatByCode("TIF") + 1};
  const int32_t objects = ObjectCount();
  host.Send(import, TM_EXPORT_IMAGE, &read);
  ASSERT_NE(read.image, nullptr);
  ExpectPixelsOf(images, read.image, data / "rgb_tiles.rgba.tif");
  images.DisposeImageDoc(read.image);
  EXPECT_EQ(ObjectCount(), objects) << "nothing enters the document";
  host.host().files().DisposeSpec(tiles);
}

}  // namespace

namespace {

// A presentation that fails after its background slide took over the
// document's first page (its empty layer renamed) and after layers were
// made: the page and its layers are as they were.
TEST_F(RequestTest, AFailedPresentationLeavesThePagesThatWereThereAsTheyWere) {
  std::string text = lm::testing::ReadText(std::filesystem::path(LUMARO_TEST_DIR) / "data" / "deck_ppt.gdsf.txt");
  const size_t end = text.rfind("record END_PICTURE");
  ASSERT_NE(end, std::string::npos);
  text.insert(end, "record CELL_ARRAY zeros 72 i32 2 i32 -2 i32 8 zeros 10\n");
  const std::vector<uint8_t> bytes = filterkit::testing::CompileScript(text);
  const std::string path = program.Write("broken.ppt", std::string(bytes.begin(), bytes.end()));
  const PageRef first = Pages().GetPageByIndex(1);
  const int32_t layers = Pages().GetLayerCount(first), pages = Pages().GetPageCount();
  const LayerRef current = Pages().GetCurrentLayer();
  auto names = [&] {
    std::string all;
    for (int32_t p = 1; p <= Pages().GetPageCount(); ++p)
      for (int32_t l = 1; l <= Pages().GetLayerCount(Pages().GetPageByIndex(p)); ++l) {
        char name[64] = {};
        Pages().GetLayerName(Pages().GetLayerByIndex(Pages().GetPageByIndex(p), l), name, sizeof name);
        all += std::to_string(p) + ":" + name + " ";
      }
    return all;
  };
  const std::string before = names();
  const Outcome outcome = Import(path, kFileImportAddToDocument << 16);
  EXPECT_EQ(outcome.status, -1) << outcome.message;
  EXPECT_EQ(names(), before) << "the first page's layer took the background's name";
  EXPECT_EQ(Pages().GetLayerCount(first), layers);
  EXPECT_EQ(Pages().GetPageCount(), pages);
  EXPECT_EQ(Pages().GetCurrentLayer(), current);
}

}  // namespace
