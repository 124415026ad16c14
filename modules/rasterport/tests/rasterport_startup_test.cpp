// Start-up of the raster module: what it registers with the host, and what it
// leaves alone when another image tool is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/broker.h"
#include "host/files.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"

namespace {

using lm::testing::ModuleHost;

struct TypeRow {
  uint32_t formatId;
  std::string name;
  std::string pattern;
  std::string extension;
};

std::vector<TypeRow> Types(ModuleHost& host, int32_t direction) {
  std::vector<TypeRow> rows;
  for (const auto& type : host.host().files().Types(direction)) {
    rows.push_back({type.record.formatId, type.record.name, type.record.pattern, type.record.extension});
  }
  return rows;
}

bool operator==(const TypeRow& a, const TypeRow& b) {
  return a.formatId == b.formatId && a.name == b.name && a.pattern == b.pattern && a.extension == b.extension;
}
void PrintTo(const TypeRow& row, std::ostream* out) {
  *out << row.formatId << " " << row.name << " " << row.pattern << " " << row.extension;
}

struct Command {
  std::string text;
  int32_t number;
  int32_t helpId;
  bool operator==(const Command&) const = default;
};
void PrintTo(const Command& c, std::ostream* out) { *out << c.text << " " << c.number << " " << c.helpId; }

std::vector<Command> Commands(ModuleHost& host, int32_t menu) {
  std::vector<Command> commands;
  if (const lm::host::HostMenu* found = host.host().ui().FindHostMenu(menu)) {
    for (const lm::MenuNode* item : found->items) commands.push_back({item->text, item->number, item->helpId});
  }
  return commands;
}

// The rows of the formats the imaging library or the module reads or
// writes: CALS, Brooktrout, HALO CUT, GEM IMG, Amiga IFF and Microsoft Paint
// keep their menu commands but are no file types.
const std::vector<TypeRow> kImportTypes = {
    {0, "BMP (*.BMP;*.RLE)", "*.BMP;*.RLE", "bmp"},
    {5, "GIF (*.GIF)", "*.GIF", "gif"},
    {7, "ICON (*.ICO)", "*.ICO", "ico"},
    {9, "JPEG (*.JPG;*.JPE;*.JPEG)", "*.JPG;*.JPE;*.JPEG", "jpg"},
    {10, "MacPaint (*.MAC;*.MPT)", "*.MAC;*.MPT", "mac"},
    {11, "PNG (*.PNG)", "*.PNG", "png"},
    {12, "TARGA (*.TGA;*.VDA;*.ICB;*.VST)", "*.TGA;*.VDA;*.ICB;*.VST", "tga"},
    {13, "PCX (*.PCX)", "*.PCX", "pcx"},
    {14, "DCX (*.DCX)", "*.DCX", "dcx"},
    {16, "TIFF (*.TIF;*.TIFF)", "*.TIF;*.TIFF", "tif"},
};

const std::vector<Command> kAcquireCommands = {
    {"BMP...", 101, 17090},
    {"Brooktrout...", 102, 25005},
    {"CALS...", 103, 25006},
    {"CUT...", 104, 25007},
    {"GEM IMG...", 107, 25008},
    {"GIF...", 108, 17092},
    {"ICON...", 110, 25010},
    {"Amiga IFF...", 111, 25011},
    {"JPEG...", 112, 25012},
    {"MacPaint...", 113, 25013},
    {"PNG...", 116, 25014},
    {"TARGA...", 117, 25015},
    {"PCX...", 115, 25016},
    {"DCX...", 105, 25017},
    {"Microsoft Paint...", 114, 25018},
    {"TIFF...", 118, 17089},
    {"TWAIN Select Source...", 120, 25019},
    {"TWAIN Acquire...", 121, 25020},
};

const std::vector<TypeRow> kExportTypes = {
    {0, "BMP (*.BMP)", "*.BMP", "bmp"},
    {2, "DCX (*.DCX)", "*.DCX", "dcx"},
    {3, "GIF/JPEG(*.GIF;*.JPG;*.JPE;*.JPEG)", "*.GIF;*.JPG;*.JPE;*.JPEG", "gif"},
    {4, "ICON (*.ICO)", "*.ICO", "ico"},
    {6, "PCX (*.PCX)", "*.PCX", "pcx"},
    {7, "PNG (*.PNG)", "*.PNG", "png"},
    {8, "TARGA (*.TGA;*.VDA;*.ICB;*.VST)", "*.TGA;*.VDA;*.ICB;*.VST", "tga"},
    {9, "TIFF (*.TIF;*.TIFF)", "*.TIF;*.TIFF", "tif"},
    {12, "GIF Animated (*.GIF)", "*.GIF", "gif"},
};

const std::vector<Command> kExportCommands = {
    {"BMP...", 201, 17097},   {"CALS...", 202, 25021},      {"DCX...", 203, 25022}, {"GIF/JPEG...", 204, 17099},
    {"ICON...", 205, 25023},  {"Amiga IFF...", 206, 25024}, {"PCX...", 208, 25025}, {"PNG...", 209, 25026},
    {"TARGA...", 210, 25027}, {"TIFF...", 211, 17096},
};

TEST(RasterPortStartup, RegistersTheFormatTablesRows) {
  ModuleHost host;
  host.Start({"rasterport"});
  EXPECT_EQ(Types(host, lm::kFileTypeImport), kImportTypes);
  EXPECT_EQ(Types(host, lm::kFileTypeExport), kExportTypes);
  EXPECT_EQ(Commands(host, lm::kAcquireHostMenu), kAcquireCommands);
  EXPECT_EQ(Commands(host, lm::kExportHostMenu), kExportCommands);

  for (const auto& type : host.host().files().Types(lm::kFileTypeImport)) {
    SCOPED_TRACE(type.record.name);
    EXPECT_EQ(type.record.owner, lm::FourCC("gear"));
    EXPECT_EQ(type.record.version, 1);
    EXPECT_EQ(type.record.flags, 4u);  // every import row offers a preview
    EXPECT_EQ(type.record.count, 1);
    EXPECT_EQ(type.record.hasOptionText, 1);
    EXPECT_STREQ(type.record.optionText, "");
  }
  for (const auto& type : host.host().files().Types(lm::kFileTypeExport)) {
    SCOPED_TRACE(type.record.name);
    EXPECT_EQ(type.record.version, 0);
    EXPECT_EQ(type.record.flags, 0u);
    EXPECT_STREQ(type.record.optionText, "reso=72, anti=yes, imgm=rgb");
  }

  struct Proxy {
    uint32_t kind, number, modes, type;
    std::string name, extension;
    bool operator==(const Proxy&) const = default;
  };
  std::vector<Proxy> proxies;
  for (const lm::ProxyFormatRecord& r : host.host().images().proxyFormats()) {
    EXPECT_EQ(r.owner, lm::FourCC("gear"));
    proxies.push_back({r.kind, r.formatNumber, r.modeMask, r.fileType, r.typeName, r.extension});
  }
  const std::vector<Proxy> expected = {
      {1, 9, 14, lm::FourCC("JPEG"), "JPEG (*.JPG;*.JPE;*.JPEG)", "jpg"},
      {1, 16, 31, lm::FourCC("TIFF"), "TIFF (*.TIF;*.TIFF)", "tif"},
      {2, 9, 31, lm::FourCC("TIFF"), "TIFF (*.TIF;*.TIFF)", "tif"},
      {2, 13, 8, lm::FourCC("JPEG"), "JPEG (*.JPG;*.JPE;*.JPEG)", "jpg"},
  };
  EXPECT_TRUE(proxies == expected);

  // The camera-data command and the GIF suite.
  const std::vector<Command> images = Commands(host, 1238);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].text, "DSC information (EXIF)");
  EXPECT_EQ(images[0].number, 220);
  EXPECT_NE(host.host().broker().Find("QZX GifImage Suite", 1), nullptr);
}

// The IOCA row's command comes with the feature level; nothing here reads
// IOCA, so it brings no file type.
TEST(RasterPortStartup, FeatureLevelBringsTheIocaCommand) {
  ModuleHost host;
  host.host().globals().hostFeatureLevel = 4096;
  host.Start({"rasterport"});
  EXPECT_EQ(Types(host, lm::kFileTypeImport), kImportTypes);
  EXPECT_EQ(Commands(host, lm::kAcquireHostMenu)[6], (Command{"IOCA...", 109, 25009}));
}

TEST(RasterPortStartup, AnotherImageToolTakesTheFormats) {
  ModuleHost host;
  const int16_t other = host.Load("shellprobe");
  ASSERT_TRUE(host.tools().RegisterCode(other, lm::FourCC("IMGQ")));
  host.Start({"rasterport"});
  EXPECT_TRUE(Types(host, lm::kFileTypeImport).empty());
  EXPECT_TRUE(Types(host, lm::kFileTypeExport).empty());
  EXPECT_TRUE(Commands(host, lm::kAcquireHostMenu).empty());
  EXPECT_TRUE(Commands(host, lm::kExportHostMenu).empty());
  EXPECT_TRUE(host.host().images().proxyFormats().empty());
  EXPECT_EQ(host.host().broker().Find("QZX GifImage Suite", 1), nullptr);
  EXPECT_EQ(Commands(host, 1238).size(), 1u);  // the camera command is there in either case
}

TEST(RasterPortStartup, AnswersTheSmallQueries) {
  ModuleHost host;
  host.Start({"rasterport"});
  const int16_t tool = host.tools().Find(lm::FourCC("gear"));
  const struct {
    uint32_t kind, direction;
    int32_t row;
  } cases[] = {{2, 1, 16}, {2, 2, 9}, {1, 1, 0}, {2, 3, 0}};
  for (const auto& c : cases) {
    lm::QueryImportFilter query{c.kind, c.direction, -5};
    EXPECT_EQ(host.Send(tool, lm::TM_QUERY_IMPORT_FILTER, &query), 0);
    EXPECT_EQ(query.row, c.row) << c.kind << "/" << c.direction;
  }
  uint8_t level = 0;
  host.Send(tool, lm::TM_FILE_FORMAT_LEVEL, &level);
  EXPECT_EQ(level, 10);
  // Menu help puts the row's help text in the status line.
  lm::MenuCommandRecord help{nullptr, 118};
  host.Send(tool, lm::TM_MENU_HELP, &help);
  EXPECT_EQ(host.host().ui().status().field(1), "Acquire an image in the TIFF file format");
  help.command = 220;
  host.Send(tool, lm::TM_MENU_HELP, &help);
  EXPECT_EQ(host.host().ui().status().field(1), "Show data stored by a digital camera in the image");
}

// The host may offer an export only when the document has something on it.
TEST(RasterPortStartup, ExportableObjectsAreAnObjectOnALayer) {
  ModuleHost host;
  host.Start({"rasterport"});
  const int16_t tool = host.tools().Find(lm::FourCC("gear"));
  auto exportable = [&] {
    uint8_t has = 7;
    EXPECT_EQ(host.Send(tool, lm::TM_FILE_HAS_EXPORTABLE, &has), 0);
    return int(has);
  };
  EXPECT_EQ(exportable(), 0);  // no document
  host.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(exportable(), 0);  // an empty page
  const auto placed =
      host.host().files().ImportFile(LUMARO_TEST_DIR "/data/import/grey.png", lm::kFileImportAddToDocument << 16);
  ASSERT_EQ(placed.status, 0);
  EXPECT_EQ(exportable(), 1);
}

}  // namespace
