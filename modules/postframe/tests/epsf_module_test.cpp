// The EPSF module through its messages: EPS files imported as embedded
// objects and as references, the conversion handed to the import module,
// the stored record, the commands of a reference and the frame's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "epsf_test_support.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/documents.h"
#include "host/draw_postscript.h"
#include "host/draw_recording.h"
#include "host/drawing.h"
#include "host/files.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host_testing/memory_dc.h"
#include "host_testing/module_host.h"
#include "platform/gdi.h"
#include "sdk/byte_order.h"
#include "sdk/dos_eps.h"
#include "sdk/epsf_record.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"
#include "sdk/messages.h"
#include "sdk/object_resources.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/separation.h"

namespace {

using namespace lm;
using lm::postframe::testing::MeasuredBounds;
using lm::postframe::testing::ToolFixtures;

constexpr int16_t kEmbed = 304, kConvert = 305, kReference = 306;
constexpr uint32_t kImportTool = FourCC("ioft");

std::string Eps(const std::string& comments, const std::string& body = "0 0 moveto showpage\n") {
  return "%!PS-Adobe-3.0 EPSF-3.0\n" + comments + "%%EndComments\n" + body;
}

class EpsfModuleTest : public ::testing::Test {
 protected:
  EpsfModuleTest() {
    modules.Start({"postframe", "rasterport"});
    tool = modules.tools().Find(kEpsfOwner);
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  host::Host& host() { return modules.host(); }
  HostProcs& procs() { return host().procs(); }
  PageService& pages() { return *host().services().page; }

  // Imports a file, the dialog answered with the radio button given (0: as
  // it opens); the record's status.
  int32_t Import(const std::filesystem::path& path, int16_t choose = 0, uint32_t kind = kFileImportNewDocument << 16) {
    // The user clicks the radio button, then OK.
    if (choose != 0) host().ui().script().SetValue(choose, 1).PressItem(1);
    record = FileRecord{};
    record.fileSpec = host().files().NewSpec(path.string());
    record.status = -1;
    record.kind = kind;
    sent = record;
    modules.Send(tool, TM_FILE_IMPORT, &record);
    host().files().DisposeSpec(record.fileSpec);
    return record.status;
  }
  std::filesystem::path WriteEps(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(lm::testing::WriteFile(folder / name, bytes));
    return folder / name;
  }
  // A small EPS file whose full path has `length` characters.
  std::filesystem::path EpsAtPathOfLength(size_t length) {
    const std::string dir(length - folder.path().string().size() - std::string("//x.eps").size(), 'd');
    std::filesystem::create_directories(folder / dir);
    return WriteEps(dir + "/x.eps", Eps("%%BoundingBox: 0 0 9 9\n"));
  }
  int32_t ObjectCount() { return pages().GetObjectCount(pages().GetCurrentLayer()); }
  ObjectRef LastObject() { return pages().GetObjectByIndex(pages().GetCurrentLayer(), ObjectCount()); }
  std::vector<uint8_t> RecordBytes(ObjectRef object) {
    const auto* data = static_cast<const uint8_t*>(procs().GetObjectRecord(object));
    return std::vector<uint8_t>(data, data + procs().GetPluginObjectDataSize(object));
  }
  const EpsfRecord& Record(ObjectRef object) {
    return *static_cast<const EpsfRecord*>(procs().GetObjectRecord(object));
  }
  int16_t LastDialog() { return host().ui().shownDialogs().empty() ? 0 : host().ui().shownDialogs().back().id; }
  // A stand-in import module that answers the query with `row` and keeps
  // what it was sent.
  void StandInImporter(int32_t row, int32_t status = 0) {
    host().tools().RegisterHostTool(kImportTool, [this, row, status](uint32_t code, void* data, uintptr_t) {
      // This stand-in tool is the importer's side of the message: it answers the raw record.
      if (code == TM_QUERY_IMPORT_FILTER) static_cast<QueryImportFilter*>(data)->row = row;
      if (code == TM_FILE_IMPORT) {
        // This stand-in tool is the importer's side of the message: it answers the raw record.
        received.push_back(*static_cast<FileRecord*>(data));
        static_cast<FileRecord*>(data)->status = status;
      }
      // This stand-in tool is the importer's side of the message: it answers the raw record.
      if (code == TM_IMPORT_EPS_FLAT) flat.push_back(*static_cast<ImportEpsFlatRecord*>(data));
      return 0;
    });
  }

  lm::testing::TempFolder folder;
  lm::testing::ModuleHost modules;
  int16_t tool = -1;
  FileRecord record{}, sent{};
  std::vector<FileRecord> received;
  std::vector<ImportEpsFlatRecord> flat;
};

TEST_F(EpsfModuleTest, ToolFilesBecomeEmbeddedObjectsAndReferences) {
  for (const char* name : {"shapes.eps", "shapes-dos.eps", "shapes.epsi"}) {
    const std::filesystem::path path = ToolFixtures() / name;
    const std::optional<Rect16> measured = MeasuredBounds(path);
    ASSERT_TRUE(measured.has_value());
    const std::vector<uint8_t> file = lm::testing::ReadBytes(path);
    // Where the PostScript lies: after a DOS EPS header, as epstool wrote it.
    const bool dos = LoadLE32(file.data()) == kDosEpsMagic;
    const uint32_t postScriptOffset = dos ? LoadLE32(file.data() + 4) : 0;
    const size_t length = dos ? LoadLE32(file.data() + 8) : file.size();
    for (const int16_t choice : {kEmbed, kReference}) {
      SCOPED_TRACE(std::string(name) + (choice == kEmbed ? " embedded" : " referenced"));
      const int32_t before = ObjectCount();
      ASSERT_EQ(Import(path, choice), 0);
      EXPECT_EQ(LastDialog(), 130) << "no import module: no conversion offered";
      ASSERT_EQ(ObjectCount(), before + 1);
      const ObjectRef object = LastObject();
      EXPECT_EQ(procs().GetObjectKind(object), kObjectPlugin);
      EXPECT_EQ(uint32_t(procs().GetObjectField(object, kFieldOwner)), kEpsfOwner);
      const EpsfRecord& epsf = Record(object);
      EXPECT_EQ(epsf.loaded, 1u);
      EXPECT_EQ(epsf.info.bounds[0], measured->top);
      EXPECT_EQ(epsf.info.bounds[1], measured->left);
      EXPECT_EQ(epsf.info.bounds[2], measured->bottom);
      EXPECT_EQ(epsf.info.bounds[3], measured->right);
      EXPECT_STREQ(epsf.path, path.c_str());
      FixedRect frame{};
      procs().GetObjectFrame(object, &frame);
      EXPECT_EQ(frame.bottom - frame.top, Fixed(measured->bottom - measured->top) << 16);
      EXPECT_EQ(frame.right - frame.left, Fixed(measured->right - measured->left) << 16);
      const std::vector<uint8_t> bytes = RecordBytes(object);
      if (choice == kEmbed) {
        EXPECT_EQ(epsf.tag, kEpsfEmbedded);
        ASSERT_EQ(epsf.postScriptSize, length);
        EXPECT_TRUE(std::equal(file.begin() + postScriptOffset, file.begin() + postScriptOffset + ptrdiff_t(length),
                               bytes.begin() + epsf.postScriptOffset))
            << "the PostScript, byte for byte";
      } else {
        EXPECT_EQ(epsf.tag, kEpsfReference);
        EXPECT_EQ(epsf.postScriptOffset, epsf.plateOffset) << "a reference holds no PostScript";
        EXPECT_EQ(epsf.postScriptSize, postScriptOffset) << "where it lies in the file";
      }
      EXPECT_EQ(epsf.fontCount, 0u);
      EXPECT_EQ(epsf.previewOffset, epsf.plateOffset + 80 * epsf.plateCount)
          << "no fonts: the preview follows the plates";
      // The preview block ends the record: the file's own preview, or the
      // no-preview block of the file without one.
      ASSERT_LE(epsf.previewOffset + 36u, bytes.size());
      const int32_t mode = int32_t(LoadLE32(bytes.data() + epsf.previewOffset + 4));
      const uint32_t dataSize = LoadLE32(bytes.data() + epsf.previewOffset + 28);
      EXPECT_EQ(bytes.size(), epsf.previewOffset + (dataSize == 0 ? 40u : dataSize + 807u));
      EXPECT_EQ(mode, std::string(name) == "shapes.eps" ? -1 : std::string(name) == "shapes.epsi" ? 2 : 1) << name;
    }
  }
}

// The object suite the module publishes takes the import messages too, and
// gives way to the broker's placeholder while the suites are withdrawn.
TEST_F(EpsfModuleTest, TheObjectSuiteImportsAsTheDispatcherDoes) {
  SuiteBroker* broker = nullptr;
  ASSERT_EQ(procs().GetSuiteBroker(&broker), 0);
  struct Suite {
    int32_t (*handle)(uint32_t code, void* data);
    int32_t (*idle)();
  };
  Suite* suite = nullptr;
  ASSERT_EQ(broker->AcquireSuite("QZX LM EPSF Object Suite", 1, reinterpret_cast<void**>(&suite)), 0);
  EXPECT_EQ(suite->idle(), 0);
  FileRecord file{};
  file.fileSpec = host().files().NewSpec(WriteEps("suite.eps", Eps("%%BoundingBox: 0 0 30 20\n")).string());
  file.kind = kFileImportAddToDocument << 16;
  const int32_t before = ObjectCount();
  EXPECT_EQ(suite->handle(TM_FILE_IMPORT, &file), 0);
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(ObjectCount(), before + 1);
  // A step of another module is played as done; a perform without data fails.
  ActionPlayRecord play{4, 12345, nullptr, 0};
  EXPECT_EQ(suite->handle(TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(suite->handle(TM_ACTION_PERFORM, nullptr), -1);
  // While the host withdraws the suites, holders reach the placeholder.
  host().broker().WithdrawSuites();
  EXPECT_EQ(reinterpret_cast<SuiteProc>(suite->handle), broker->Placeholder);
  EXPECT_EQ(reinterpret_cast<SuiteProc>(suite->idle), broker->Placeholder);
  host().broker().RestoreSuites();
  EXPECT_EQ(suite->handle(TM_ACTION_PLAY, &play), 1);
  broker->ReleaseSuite("QZX LM EPSF Object Suite", 1);
  host().files().DisposeSpec(file.fileSpec);
}

TEST_F(EpsfModuleTest, ConversionGoesToTheImportModuleWithItsFilter) {
  const std::filesystem::path plain = WriteEps("plain.eps", Eps("%%BoundingBox: 0 0 100 50\n"));
  StandInImporter(1, -1);
  const int32_t before = ObjectCount();
  EXPECT_EQ(Import(plain, kConvert), -1) << "the import module's status";
  EXPECT_EQ(LastDialog(), 129);
  ASSERT_EQ(received.size(), 1u);
  FileRecord expected = sent;
  expected.formatRow = 1;
  expected.status = -1;
  EXPECT_EQ(std::memcmp(&received[0], &expected, sizeof expected), 0) << "the record unchanged but the filter";
  EXPECT_EQ(ObjectCount(), before) << "nothing made here";

  // Without the import module's EPS filter, or for an OPI file, the
  // conversion is not offered.
  host().tools().RemoveHostTool(kImportTool);
  StandInImporter(0);
  EXPECT_EQ(Import(plain), 0);
  EXPECT_EQ(LastDialog(), 130);
  host().tools().RemoveHostTool(kImportTool);
  StandInImporter(1);
  EXPECT_EQ(Import(WriteEps("opi.eps", Eps("%%BoundingBox: 0 0 10 10\n%%BeginOPI: 1.3\n"))), 0);
  EXPECT_EQ(LastDialog(), 130);
  EXPECT_EQ(Record(LastObject()).tag, kEpsfOpi) << "an embedded OPI file keeps its tag";
}

TEST_F(EpsfModuleTest, WhatCannotBeImportedMakesNothing) {
  std::string lying(32, '\0');
  StoreLE32(lying.data(), kDosEpsMagic);
  StoreLE32(lying.data() + 4, 32);
  StoreLE32(lying.data() + 8, 100000);  // PostScript past the end
  lying += Eps("%%BoundingBox: 0 0 10 10\n");
  struct Case {
    const char* name;
    std::string bytes;
    int32_t status;
  } cases[] = {
      {"no bounding box", Eps("%%Title: nothing\n"), 1},
      {"a lying DOS header", lying, 1},
      {"a comment line too long", Eps("%%Creator: " + std::string(300, 'x') + "\n%%BoundingBox: 0 0 9 9\n"), 1},
      {"empty", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t before = ObjectCount();
    EXPECT_EQ(Import(WriteEps("bad.eps", c.bytes)), c.status);
    EXPECT_EQ(ObjectCount(), before);
  }
  // A reference keeps a path of 259 characters; one whose path is longer
  // would point nowhere and is not made.
  const std::filesystem::path longest = EpsAtPathOfLength(259);
  ASSERT_EQ(Import(longest, kReference), 0);
  EXPECT_STREQ(Record(LastObject()).path, longest.c_str());
  const int32_t before = ObjectCount();
  EXPECT_NE(Import(EpsAtPathOfLength(260), kReference), 0);
  EXPECT_EQ(ObjectCount(), before);
  // Cancel in the dialog.
  host().ui().script().PressItem(2);
  EXPECT_EQ(Import(WriteEps("fine.eps", Eps("%%BoundingBox: 0 0 9 9\n"))), 2);
}

// The record as stored: plate offsets of a DCS file, the swap of a copy
// written in the other byte order, a write and read that keep every byte,
// and stored records whose parts lie outside them refused.
TEST_F(EpsfModuleTest, TheStoredRecord) {
  const std::string dcs =
      Eps("%%BoundingBox: 0 0 100 50\n%%DocumentFonts: Courier DejaVuSans-Bold\n"
          "%%PlateFile: (Cyan) EPS #900 10\n%%PlateFile: (Magenta) EPS #400 10\n",
          std::string(1000, 'p') + "\n");
  ASSERT_EQ(Import(WriteEps("dcs.eps", dcs), kEmbed), 0);
  const ObjectRef object = LastObject();
  const std::vector<uint8_t> native = RecordBytes(object);
  const EpsfRecord& epsf = Record(object);
  EXPECT_EQ(epsf.info.smallestPlateOffset, 400u);
  EXPECT_EQ(epsf.postScriptSize, 400u) << "composite output stops at the first plate's data";
  EXPECT_EQ(epsf.plateOffset - epsf.postScriptOffset, dcs.size()) << "all of the PostScript is kept";
  EXPECT_EQ(epsf.plateCount, 2u);
  ASSERT_EQ(epsf.fontCount, 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(native.data() + 412 + LoadLE32(native.data() + epsf.fontIndexOffset + 8)),
               "DejaVuSans-Bold");

  // The same record in big-endian order, field by field.
  std::vector<uint8_t> big = native;
  auto swap32 = [&](size_t at) { StoreBE32(big.data() + at, LoadLE32(native.data() + at)); };
  auto swap16 = [&](size_t at) { StoreBE16(big.data() + at, LoadLE16(native.data() + at)); };
  for (size_t at : {0, 4}) swap32(at);
  for (size_t at = 8; at < 16; at += 2) swap16(at);
  swap32(16);
  for (size_t at = 116; at < 152; at += 4) swap32(at);
  for (uint32_t p = 0; p < epsf.plateCount; ++p) {
    const size_t entry = epsf.plateOffset + 80 * p;
    swap32(entry + 32);
    for (size_t at = entry + 42; at < entry + 52; at += 2) swap16(at);
    for (size_t at = entry + 52; at < entry + 80; at += 4) swap32(at);
  }
  for (uint32_t f = 0; f < epsf.fontCount * 2; ++f) swap32(epsf.fontIndexOffset + 4 * f);
  // The preview block's nine header words (the no-preview block here).
  ASSERT_EQ(native.size(), epsf.previewOffset + 40u);
  for (size_t at = epsf.previewOffset; at < epsf.previewOffset + 36; at += 4) swap32(at);
  ObjectSwapBlockRecord swapBlock{big.data(), uint32_t(big.size())};
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_SWAP_BLOCK, &swapBlock), 1);
  EXPECT_EQ(big, native) << "the big-endian copy becomes the native record";

  // Written and read back into another object: the same bytes.
  MemBlock stored = nullptr;
  OutputPipe* output = nullptr;
  ASSERT_EQ(procs().NewBlockOutputPipe(&output, &stored), 0);
  ObjectWriteRecord write{object, 0, output, 0};
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_WRITE, &write), 1);
  EXPECT_EQ(write.status, 0);
  procs().FinishOutputPipe(output, 0);
  procs().DisposeOutputPipe(output);
  auto readBack = [&](const void* bytes, uint32_t size) {
    const ObjectRef copy = procs().NewObject();
    procs().MakeObjectOfKind(kObjectPlugin, copy);
    procs().SetObjectField(copy, int32_t(kEpsfOwner), kFieldOwner);
    InputPipe* input = nullptr;
    EXPECT_EQ(procs().NewInputPipe(&input, bytes, size), 0);
    ObjectReadRecord read{copy, size, nullptr, input, nullptr, 0};
    const int32_t answer = modules.Send(tool, TM_OBJECT_READ, &read);
    procs().DisposeInputPipe(input);
    return std::make_pair(answer, copy);
  };
  ASSERT_EQ(procs().GetBlockSize(stored), native.size());
  const auto [answer, copy] = readBack(stored, uint32_t(native.size()));
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(RecordBytes(copy), native);
  procs().FreeMemBlock(stored);

  struct Damage {
    const char* name;
    size_t at;
    uint32_t value;
  } damages[] = {
      {"plates beyond the record", 128, 1000},
      {"a font index beyond it", 136, 0x7FFFFFF0},
      {"PostScript longer than the record", 120, 0x10000000},
      {"a name pool elsewhere", 148, 0},
      {"a font name beyond the pool", size_t(epsf.fontIndexOffset), 0x1000000},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> bad = native;
    StoreLE32(bad.data() + d.at, d.value);
    EXPECT_EQ(readBack(bad.data(), uint32_t(bad.size())).first, 0);
  }
  EXPECT_EQ(readBack(native.data(), 300).first, 0) << "shorter than the fixed part";

  // A record the import module made is taken for an embedded one.
  auto* tagged = static_cast<EpsfRecord*>(procs().GetObjectRecord(copy));
  tagged->tag = kImportTool;
  procs().SetObjectField(copy, int32_t(kImportTool), kFieldOwner);
  ObjectKindNameRecord name{copy, {}, 0};
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_KIND_NAME, &name), 0);
  EXPECT_STREQ(name.name, "EPSF Object");
  EXPECT_EQ(name.given, 1);
  ObjectMenuRecord menu{procs().NewMenu("Object", 0, 0), copy};
  modules.Send(tool, TM_OBJECT_MENU, &menu);
  EXPECT_EQ(tagged->tag, kEpsfEmbedded);
  EXPECT_EQ(uint32_t(procs().GetObjectField(copy, kFieldOwner)), kEpsfOwner);
  procs().DisposeMenu(menu.menu);
}

// The colours and fonts an object needs for output, told to the host's
// procedures one by one; a nonzero answer stops the list.
struct Heard {
  std::vector<std::string> colours, fonts;
  std::vector<int16_t> styles;
  int32_t stopAt = -1;
};
int32_t HearColour(void* context, const ColorRecord*, const char* name) {
  auto& heard = *static_cast<Heard*>(context);
  heard.colours.emplace_back(name);
  return int32_t(heard.colours.size()) == heard.stopAt ? 1 : 0;
}
int32_t HearFont(void* context, const FontResourceRecord* font) {
  auto& heard = *static_cast<Heard*>(context);
  heard.fonts.emplace_back(font->name);
  heard.styles.push_back(font->style);
  EXPECT_EQ(font->marks[0], 0xFF);
  return 0;
}

TEST_F(EpsfModuleTest, AnObjectListsItsColoursAndFonts) {
  const std::string eps =
      Eps("%%BoundingBox: 0 0 10 10\n%%DocumentFonts: Unheard-Of DejaVuSans-Bold\n"
          "%%DocumentCustomColors: (Spot 1)\n%%DocumentProcessColors: Cyan\n");
  ASSERT_EQ(Import(WriteEps("fonts.eps", eps), kEmbed), 0);
  ObjectResourceProcs table{};
  table.color = &HearColour;
  table.font = &HearFont;
  Heard heard;
  ObjectResourcesRecord request{0, LastObject(), &table, &heard};
  EXPECT_EQ(modules.Send(tool, TM_LIST_OBJECT_RESOURCES, &request), 1);
  EXPECT_EQ(heard.colours, (std::vector<std::string>{"Spot 1", "Cyan"}));
  EXPECT_EQ(heard.fonts, (std::vector<std::string>{"DejaVuSans-Bold"})) << "only the fonts the host knows";
  EXPECT_EQ(heard.styles, (std::vector<int16_t>{1}));
  Heard stopped;
  stopped.stopAt = 1;
  request.context = &stopped;
  EXPECT_EQ(modules.Send(tool, TM_LIST_OBJECT_RESOURCES, &request), 0);
  EXPECT_EQ(stopped.colours.size(), 1u);
  EXPECT_TRUE(stopped.fonts.empty());
}

TEST_F(EpsfModuleTest, AReferencesCommands) {
  const std::filesystem::path dos = ToolFixtures() / "shapes-dos.eps";
  ASSERT_EQ(Import(dos, kEmbed), 0);
  const ObjectRef embedded = LastObject();
  host::Documents& documents = host().documents();
  MenuHandle menu = documents.ObjectMenu(embedded);
  EXPECT_EQ(procs().CountMenuItems(menu), 0) << "an embedded object has no commands";
  procs().DisposeMenu(menu);

  ASSERT_EQ(Import(dos, kReference), 0);
  const ObjectRef reference = LastObject();
  menu = documents.ObjectMenu(reference);
  ASSERT_EQ(procs().CountMenuItems(menu), 4);
  EXPECT_FALSE(procs().GetMenuItem(menu, 1)->enabled) << "the separator";
  char text[64];
  const char* expected[] = {"Embed EPSF into Document", "Convert EPSF into Lumaro Objects", "EPSF Info..."};
  for (int32_t i = 2; i <= 4; ++i) {
    procs().GetMenuItemText(procs().GetMenuItem(menu, i), text, sizeof text);
    EXPECT_STREQ(text, expected[i - 2]);
    EXPECT_EQ(procs().GetMenuItemCommand(procs().GetMenuItem(menu, i)), i - 1);
  }

  // Convert: without the import module an alert says why.
  procs().SelectOnly(reference);
  EXPECT_TRUE(documents.ChooseObjectMenuItem(reference, menu, 3));
  ASSERT_FALSE(host().alerts().shown().empty());
  EXPECT_EQ(host().alerts().shown().back().message,
            "The EPSF could not be converted to Lumaro objects since the Image Stream filter is missing.");
  StandInImporter(1);
  EXPECT_TRUE(documents.ChooseObjectMenuItem(reference, menu, 3));
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0].object, reference);
  EXPECT_STREQ(flat[0].path, dos.c_str());

  // Embed: from the PostScript start to the end of the file.
  const std::vector<uint8_t> file = lm::testing::ReadBytes(dos);
  const size_t before = RecordBytes(reference).size();
  EXPECT_TRUE(documents.ChooseObjectMenuItem(reference, menu, 2));
  const EpsfRecord& epsf = Record(reference);
  EXPECT_EQ(epsf.tag, kEpsfEmbedded);
  EXPECT_EQ(epsf.postScriptOffset, before);
  const uint32_t start = LoadLE32(file.data() + 4);
  ASSERT_EQ(epsf.postScriptSize, file.size() - start);
  const std::vector<uint8_t> bytes = RecordBytes(reference);
  EXPECT_TRUE(std::equal(file.begin() + start, file.end(), bytes.begin() + ptrdiff_t(before)));
  procs().DisposeMenu(menu);
}

TEST_F(EpsfModuleTest, TheInfoDialogShowsAndChangesWhereTheFileIs) {
  const std::filesystem::path plain = WriteEps("placed.eps", Eps("%%BoundingBox: 0 0 100 50\n"));
  const std::filesystem::path other = WriteEps("other.eps", Eps("%%BoundingBox: 0 0 100 50\n"));
  ASSERT_EQ(Import(plain, kReference), 0);
  const ObjectRef reference = LastObject();
  procs().SelectOnly(reference);
  host::Documents& documents = host().documents();
  MenuHandle menu = documents.ObjectMenu(reference);
  const auto info = [&](auto&& script) {
    script(host().ui().script());
    EXPECT_TRUE(documents.ChooseObjectMenuItem(reference, menu, 4));
    return host().ui().shownDialogs().back();
  };
  // File... then Cancel: the record keeps its path.
  host().files().AnswerFileDialog(other.string());
  host::ShownDialog shown = info([](host::UserScript& s) { s.PressItem(200).PressItem(2); });
  EXPECT_EQ(shown.id, 131);
  EXPECT_EQ(shown.OpenedItem(100)->text, "The file was found at:");
  EXPECT_EQ(shown.OpenedItem(101)->text, plain.string());
  EXPECT_STREQ(Record(reference).path, plain.c_str());
  // File... then OK: the new path.
  host().files().AnswerFileDialog(other.string());
  info([](host::UserScript& s) { s.PressItem(200).PressItem(1); });
  EXPECT_STREQ(Record(reference).path, other.c_str());
  // A record keeps 259 characters of a path: a chosen path of that length is
  // taken whole, a longer one leaves the path as it was.
  const std::filesystem::path longest = EpsAtPathOfLength(259);
  ASSERT_EQ(longest.string().size(), 259u);
  host().files().AnswerFileDialog(longest.string());
  info([](host::UserScript& s) { s.PressItem(200).PressItem(1); });
  EXPECT_STREQ(Record(reference).path, longest.c_str());
  host().files().AnswerFileDialog(EpsAtPathOfLength(260).string());
  info([](host::UserScript& s) { s.PressItem(200).PressItem(1); });
  EXPECT_STREQ(Record(reference).path, longest.c_str());
  host().files().AnswerFileDialog(other.string());
  info([](host::UserScript& s) { s.PressItem(200).PressItem(1); });
  // A path that names no file.
  std::filesystem::remove(other);
  shown = info([](host::UserScript& s) { s.PressItem(2); });
  EXPECT_EQ(shown.OpenedItem(100)->text, "The file could NOT be found at:");
  procs().DisposeMenu(menu);
}

TEST_F(EpsfModuleTest, ANewDocumentGrowsToHoldTheObject) {
  const std::filesystem::path large = WriteEps("large.eps", Eps("%%BoundingBox: 0 0 2000 1500\n"));
  DocumentService& documents = *host().services().document;
  FixedRect extent{};
  documents.GetDocumentExtent(&extent);
  ASSERT_LT(extent.right - extent.left, Fixed(2000) << 16);
  ASSERT_EQ(Import(large, kEmbed, kFileImportAddToDocument << 16), 0);
  FixedRect placed{};
  documents.GetDocumentExtent(&placed);
  EXPECT_EQ(placed.right - placed.left, extent.right - extent.left) << "placing leaves the document alone";
  ASSERT_EQ(Import(large, kEmbed, kFileImportNewDocument << 16), 0);
  documents.GetDocumentExtent(&placed);
  EXPECT_EQ(placed.right - placed.left, Fixed(2000) << 16);
  EXPECT_EQ(placed.bottom - placed.top, std::max(extent.bottom - extent.top, Fixed(1500) << 16));
}

TEST_F(EpsfModuleTest, FilePreviewsTexts) {
  const std::string padding(600, ' ');
  struct Case {
    const char* name;
    std::string comments;
    const char* title;
    const char* creator;
    const char* creatorPart2;
  } cases[] = {
      {"two parts", "%%For: (Ann) (Studio)\n%%Title: (Harbour) \n", "Harbour", "Ann", "Studio"},
      {"two parts together", "%%For: (Ann)(Studio)\n%%Title:Harbour\n", "arbour", "Ann", "Studio"},
      {"no parentheses", "%%For: Ann of Studio\n%%Title: Harbour map\n", "Harbour map", "Ann of Studio", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = WriteEps("preview.eps", Eps(c.comments, "%" + padding + "\n"));
    FilePreviewRecord preview{};
    preview.fileSpec = host().files().NewSpec(path.string());
    EXPECT_EQ(modules.Send(tool, TM_FILE_PREVIEW, &preview), -1) << "a plain EPS file has no preview";
    EXPECT_STREQ(preview.title, c.title);
    EXPECT_STREQ(preview.creator, c.creator);
    EXPECT_STREQ(preview.creatorPart2, c.creatorPart2);
    EXPECT_EQ(preview.drawn, 0);
    host().files().DisposeSpec(preview.fileSpec);
  }
  FilePreviewRecord small{};
  small.fileSpec = host().files().NewSpec(WriteEps("small.eps", Eps("%%Title: (Small)\n")).string());
  EXPECT_EQ(modules.Send(tool, TM_FILE_PREVIEW, &small), -1);
  EXPECT_STREQ(small.title, "") << "500 bytes or less: nothing is read";

  // A DOS EPS file's TIFF preview, drawn through the raster module.
  lm::testing::MemoryDC context(200, 150);
  platform::HDC dc = context.get();
  FilePreviewRecord dos{};
  dos.fileSpec = host().files().NewSpec((ToolFixtures() / "shapes-dos.eps").string());
  dos.deviceContext = dc;
  dos.rect[0] = 0, dos.rect[1] = 0, dos.rect[2] = 150, dos.rect[3] = 200;
  EXPECT_EQ(modules.Send(tool, TM_FILE_PREVIEW, &dos), 0);
  EXPECT_EQ(dos.drawn, 1);
  int dark = 0;
  for (int y = 0; y < 150; y += 3)
    for (int x = 0; x < 200; x += 3) dark += platform::GetRValue(platform::GetPixel(dc, x, y)) < 128;
  EXPECT_GT(dark, 100) << "the preview's black shapes are there";
}

TEST_F(EpsfModuleTest, ExportsGoToTheHostsWriter) {
  struct {
    PathExportRecord path{};
    char options[4] = "";
  } block;
  std::snprintf(block.path.path, sizeof block.path.path, "%s", (folder / "out.eps").c_str());
  FileByPathRequest other{0, 1, 5, 6, &block.path};
  modules.Send(tool, TM_FILE_BY_PATH, &other);
  EXPECT_EQ(other.done, 5) << "another kind is left alone";
  EXPECT_EQ(other.result, 6);
  FileByPathRequest request{0, kFileByPathExport, 0, 0, &block.path};
  EXPECT_EQ(modules.Send(tool, TM_FILE_BY_PATH, &request), 0);
  EXPECT_EQ(request.done, 1);
  EXPECT_EQ(request.result, 0);
  auto header = [](const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = lm::testing::ReadBytes(path);
    return std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 23));
  };
  EXPECT_EQ(header(folder / "out.eps"), "%!PS-Adobe-3.0 EPSF-3.0");
  FileRecord exported{};
  exported.fileSpec = host().files().NewSpec((folder / "second.eps").string());
  exported.kind = kFileExportOrdinary;
  modules.Send(tool, TM_FILE_EXPORT, &exported);
  EXPECT_EQ(exported.status, kFileDone);
  EXPECT_EQ(header(folder / "second.eps"), "%!PS-Adobe-3.0 EPSF-3.0");
  // A file that cannot be written fails the export.
  FileRecord refused{};
  refused.fileSpec = host().files().NewSpec((folder / "missing" / "out.eps").string());
  refused.kind = kFileExportOrdinary;
  modules.Send(tool, TM_FILE_EXPORT, &refused);
  EXPECT_EQ(refused.status, kFileFailed);
}

}  // namespace

namespace {

// An old document's EPSF data: the fixed part, the PostScript, the preview.
std::vector<uint8_t> OldEpsf(int16_t kind, const std::string& postScript, const std::vector<uint8_t>& preview,
                             int16_t fontIndex = -1) {
  std::vector<uint8_t> bytes(sizeof(OldEpsfRecord));
  OldEpsfRecord old{};
  old.previewKind = kind;
  old.bounds[0] = 10, old.bounds[1] = 20, old.bounds[2] = 40, old.bounds[3] = 80;
  old.title[0] = 3;
  std::memcpy(old.title + 1, "Old", 3);
  StoreLE32(old.postScriptSize, uint32_t(postScript.size()));
  StoreLE32(old.previewSize, uint32_t(preview.size()));
  for (auto& font : old.fonts) font[0] = -1;
  old.fonts[0][0] = fontIndex;
  std::memcpy(bytes.data(), &old, sizeof old);
  bytes.insert(bytes.end(), postScript.begin(), postScript.end());
  bytes.insert(bytes.end(), preview.begin(), preview.end());
  return bytes;
}

// A bitmap of `rows` rows of `rowBytes`, bottom row first, at `bits`.
std::vector<uint8_t> Dib(int16_t bits, int32_t width, int32_t rows, uint16_t rowBytes,
                         const std::vector<uint8_t>& pixels) {
  const uint32_t bitsAt = 52 + (bits == 8 ? 1024 : 0);
  std::vector<uint8_t> dib(bitsAt);
  StoreLE32(dib.data(), bitsAt);
  StoreLE16(dib.data() + 4, rowBytes);
  StoreLE32(dib.data() + 12, 40);
  StoreLE32(dib.data() + 16, uint32_t(width));
  StoreLE32(dib.data() + 20, uint32_t(rows));
  StoreLE16(dib.data() + 26, uint16_t(bits));
  if (bits == 8)
    for (int i = 0; i < 256; ++i) dib[52 + 4 * i] = uint8_t(i), dib[52 + 4 * i + 2] = uint8_t(255 - i);
  dib.insert(dib.end(), pixels.begin(), pixels.end());
  return dib;
}

// Old documents' EPSF objects become records of their own: the PostScript,
// the box and texts, the fonts by their PostScript names and the bitmap
// preview (24-bit ones included); a preview that cannot be read leaves the
// object without one, after an alert.
TEST_F(EpsfModuleTest, OldEpsfObjectsAreConverted) {
  const std::string postScript = "%!PS-Adobe-2.0 EPSF-2.0\n0 0 moveto\n";
  std::vector<uint8_t> fontTable(4 + 132 * 2, 0);
  fontTable[4 + 132] = 11;
  std::memcpy(&fontTable[4 + 132 + 1], "DejaVu Sans", 11);
  const struct {
    const char* name;
    std::vector<uint8_t> old;
    int32_t mode;              // of the preview block
    std::vector<uint8_t> top;  // the preview's first pixel bytes
    bool alert;
  } cases[] = {
      // Two rows of two pixels, blue, green, red, rows padded to 8 bytes.
      {"24-bit bitmap",
       OldEpsf(3, postScript, Dib(24, 2, 2, 8, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}), 1),
       3,
       {9, 8, 7, 12, 11, 10},
       false},
      // The last pixel byte is the palette's first (red of index 0).
      {"8-bit bitmap", OldEpsf(3, postScript, Dib(8, 4, 1, 4, {0, 1, 2, 3})), 2, {0, 1, 2, 255}, false},
      {"bitmap of no depth", OldEpsf(3, postScript, Dib(0, 4, 1, 4, {0, 1, 2, 3})), -1, {}, true},
      {"metafile", OldEpsf(2, postScript, std::vector<uint8_t>(64, 1)), -1, {}, true},
      {"no preview", OldEpsf(3, postScript, {}), -1, {}, false},
  };
  for (const auto& c : cases) {
    const ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(kObjectPlugin, object);
    const size_t alerts = host().alerts().shown().size();
    ConvertOldEpsfRequest request{0, c.old.data(), uint32_t(c.old.size()), object, fontTable.data(), 0};
    EXPECT_EQ(modules.Send(tool, TM_CONVERT_OLD_EPSF, &request), 1) << c.name;
    ASSERT_EQ(request.done, 1) << c.name;
    EXPECT_EQ(host().alerts().shown().size(), alerts + (c.alert ? 1 : 0)) << c.name;
    if (c.alert) {
      EXPECT_EQ(host().alerts().shown().back().message, "EPS object won't have a preview but the PostScript is OK.");
    }
    const std::vector<uint8_t> bytes = RecordBytes(object);
    const EpsfRecord& epsf = Record(object);
    EXPECT_EQ(epsf.tag, kEpsfEmbedded);
    EXPECT_EQ(uint32_t(procs().GetObjectField(object, kFieldOwner)), kEpsfOwner);
    EXPECT_EQ(epsf.info.colorFlags, 0x3Cu);
    EXPECT_EQ(epsf.info.bounds[2], 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(epsf.info.title + 1), epsf.info.title[0]), "Old");
    EXPECT_EQ(
        std::string(bytes.begin() + epsf.postScriptOffset, bytes.begin() + epsf.postScriptOffset + epsf.postScriptSize),
        postScript);
    const int32_t mode = int32_t(LoadLE32(bytes.data() + epsf.previewOffset + 4));
    EXPECT_EQ(mode, c.mode) << c.name;
    for (size_t i = 0; i < c.top.size(); ++i) EXPECT_EQ(bytes[epsf.previewOffset + 36 + i], c.top[i]) << c.name << i;
    if (c.mode == 2) {
      // The bitmap's quads (blue i, red 255 - i) as the palette's planes.
      const uint8_t* palette = bytes.data() + epsf.previewOffset + 35 + 4;
      EXPECT_EQ(palette[1], 254);
      EXPECT_EQ(palette[512 + 1], 1);
    }
    if (std::string(c.name) == "24-bit bitmap") {
      ASSERT_EQ(epsf.fontCount, 1u);
      EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 412), "DejaVuSans");
    }
  }

  // A record whose stated parts run past the bytes handed over is left alone.
  std::vector<uint8_t> lying = OldEpsf(3, postScript, Dib(24, 2, 2, 8, std::vector<uint8_t>(16)));
  lying.resize(lying.size() - 1);
  const ObjectRef object = procs().NewObject();
  ConvertOldEpsfRequest request{0, lying.data(), uint32_t(lying.size()), object, nullptr, 0};
  EXPECT_EQ(modules.Send(tool, TM_CONVERT_OLD_EPSF, &request), 1);
  EXPECT_EQ(request.done, 0);
}

// A stored record drawn without a live object: its preview into the area
// on screen, its frame when it has none, its own PostScript into PostScript
// output, and nothing for bytes that are not a sound EPSF record.
TEST_F(EpsfModuleTest, StoredRecordsDrawWithoutAnObject) {
  const auto stored = [&](const char* name) {
    EXPECT_EQ(Import(ToolFixtures() / name, kEmbed), 0);
    return RecordBytes(LastObject());
  };
  const std::vector<uint8_t> withPreview = stored("shapes-dos.eps"), without = stored("shapes.eps");
  const FixedRect area{IntToFixed(100), IntToFixed(50), IntToFixed(230), IntToFixed(250)};
  const auto draw = [&](std::vector<uint8_t> bytes, uint32_t size) {
    host::RecordingPort recording(false);
    ObjectStreamDrawRecord request{size, area, bytes.data(), nullptr};
    const int32_t answer = modules.Send(tool, TM_OBJECT_DRAW_FROM_STREAM, &request);
    // What is drawn, without the port's answer to what it captures for.
    std::vector<host::DrawCall> calls = recording.calls();
    std::erase_if(calls, [](const host::DrawCall& call) { return call.proc == "GetCaptureKind"; });
    return std::make_pair(answer, calls);
  };
  {
    const auto [answer, calls] = draw(withPreview, uint32_t(withPreview.size()));
    EXPECT_EQ(answer, 1);
    const auto pushed = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.proc == "PushPortMatrix"; });
    ASSERT_NE(pushed, calls.end());
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](auto& c) { return c.proc == "DrawPixmap"; }));
    // The preview's columns spread over the area's 200 points from its left.
    const EpsfRecord& record = *reinterpret_cast<const EpsfRecord*>(withPreview.data());
    uint32_t columns = 0;
    std::memcpy(&columns, withPreview.data() + record.previewOffset + 12, sizeof columns);
    ASSERT_GT(columns, 0u);
    EXPECT_DOUBLE_EQ(pushed->matrix.m[0] * columns, 200.0);
    EXPECT_DOUBLE_EQ(pushed->matrix.m[6], 50.0);
    EXPECT_DOUBLE_EQ(pushed->matrix.m[7], 100.0);
  }
  {
    const auto [answer, calls] = draw(without, uint32_t(without.size()));
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].proc, "DrawRect");
  }
  // Another tag, and a record cut short of its parts: read, not drawn.
  std::vector<uint8_t> otherTag = without;
  std::memcpy(otherTag.data(), "XXXX", 4);
  for (const auto& [bytes, size] :
       {std::pair{otherTag, uint32_t(otherTag.size())}, std::pair{withPreview, uint32_t(sizeof(EpsfRecord) + 8)}}) {
    const auto [answer, calls] = draw(bytes, size);
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(calls.empty());
  }
  // Fewer bytes than a record: nothing read.
  EXPECT_EQ(draw(without, 100).first, 0);

  // PostScript output: the prologue, one placement and the record's own
  // PostScript, then the trailer.
  const EpsfRecord& record = *reinterpret_cast<const EpsfRecord*>(without.data());
  const std::string own(reinterpret_cast<const char*>(without.data()) + record.postScriptOffset, record.postScriptSize);
  host().drawing().quality().outputMode = kOutputComposite;
  std::string written;
  {
    host::PostScriptPage page(host().drawing(), FixedRect{0, 0, IntToFixed(792), IntToFixed(612)}, -1);
    std::vector<uint8_t> bytes = without;
    ObjectStreamDrawRecord request{uint32_t(bytes.size()), area, bytes.data(), nullptr};
    EXPECT_EQ(modules.Send(tool, TM_OBJECT_DRAW_FROM_STREAM, &request), 1);
    written = page.Finish();
  }
  host().drawing().quality().outputMode = kOutputScreen;
  const size_t head = written.find("userdict /lmepssave save put"), placed = written.find(" ex\n");
  ASSERT_NE(head, std::string::npos);
  ASSERT_NE(placed, std::string::npos);
  EXPECT_LT(head, placed);
  EXPECT_EQ(written.compare(placed + 4, own.size(), own), 0);
  EXPECT_NE(written.find("userdict /lmepssave get restore", placed + 4 + own.size()), std::string::npos);
  EXPECT_EQ(written.find(" ex\n", placed + 1), std::string::npos);
}

// A port capturing the drawing as PostScript (kind 2) gets an object's
// preview and then its own PostScript; a stored record's PostScript comes
// before its preview. Other capture kinds draw the preview alone.
TEST_F(EpsfModuleTest, APostScriptCaptureTakesThePreviewAndThePostScript) {
  ASSERT_EQ(Import(ToolFixtures() / "shapes-dos.eps", kEmbed), 0);
  const ObjectRef object = LastObject();
  FixedRect frame{};
  ASSERT_EQ(procs().GetObjectFrame(object, &frame), 0);
  const std::vector<uint8_t> stored = RecordBytes(object);
  const EpsfRecord& epsf = *reinterpret_cast<const EpsfRecord*>(stored.data());
  const std::string own(reinterpret_cast<const char*>(stored.data()) + epsf.postScriptOffset, epsf.postScriptSize);
  // The port calls of one request: the pixel maps, the PostScript handed
  // through (the record's own marked as "own") and the objects ended.
  const auto draw = [&](int32_t kind, uint32_t code) {
    host().drawing().SetCaptureKind(kind);
    host::RecordingPort recording(false);
    // The host's own answer, not the recording's.
    host().drawing().port().GetCaptureKind = recording.previousPort().GetCaptureKind;
    std::vector<uint8_t> bytes = stored;
    ObjectDrawRecord request{frame, {}, object};
    ObjectStreamDrawRecord streamed{uint32_t(bytes.size()), frame, bytes.data(), nullptr};
    modules.Send(tool, code, code == TM_OBJECT_DRAW_FROM_STREAM ? static_cast<void*>(&streamed) : &request);
    host().drawing().SetCaptureKind(0);
    std::vector<std::string> seen;
    for (const host::DrawCall& call : recording.calls()) {
      if (call.proc == "WritePostScriptPassthrough" && call.text == own) seen.push_back("own");
      if (call.proc == "DrawPixmap" || call.proc == "EndPostScriptObject") seen.push_back(call.proc);
    }
    return seen;
  };
  const std::vector<std::string> previewThenOwn{"DrawPixmap", "own", "EndPostScriptObject"};
  const struct {
    int32_t kind;
    uint32_t code;
    std::vector<std::string> seen;
  } cases[] = {
      {2, TM_OBJECT_DRAW_CONTENT, previewThenOwn},
      {2, TM_OBJECT_DRAW, {}},  // the content request takes it, once
      {2, TM_OBJECT_DRAW_FROM_STREAM, {"own", "EndPostScriptObject", "DrawPixmap"}},
      {0, TM_OBJECT_DRAW_CONTENT, {"DrawPixmap"}},
      {3, TM_OBJECT_DRAW_CONTENT, {"DrawPixmap"}},
      {3, TM_OBJECT_DRAW_FROM_STREAM, {"DrawPixmap"}},
  };
  for (const auto& c : cases) EXPECT_EQ(draw(c.kind, c.code), c.seen) << c.kind << " " << c.code;
}

// The drawing of an EPSF preview at a stand-in port: the description, the
// planes copied out (they are freed after the call) and whether a palette came.
struct DrawnImage {
  PixelMapRecord map{};
  std::vector<uint8_t> pixels;
  bool palette = false;
};
std::vector<DrawnImage> gDrawn;
int32_t KeepImage(const PixelMapRecord* image, int32_t, int32_t, int32_t, const uint8_t* table, const PixelMapRecord*,
                  int16_t) {
  DrawnImage drawn{*image, {}, table != nullptr};
  const int32_t rows = image->bottom - image->top, columns = image->right - image->left;
  const size_t bytes = image->mode == kModeCMYK ? size_t(image->planeStep) * 4 : size_t(rows) * image->rowBytes;
  drawn.pixels.assign(image->baseAddr, image->baseAddr + std::max<size_t>(bytes, size_t(columns)));
  gDrawn.push_back(std::move(drawn));
  return 0;
}
int32_t CyanPlate(SeparationPlate* plate) {
  *plate = SeparationPlate{3, "Cyan"};
  return 0;
}
MemBlock (*gAlloc)(uint32_t, uint32_t) = nullptr;
uint32_t gRefusedSize = 0;
MemBlock RefuseOneSize(uint32_t size, uint32_t flags) { return size == gRefusedSize ? nullptr : gAlloc(size, flags); }

// An exported plate takes a preview with its own palette as planar CMYK:
// one plane of columns bytes a row after another, each channel the ink's
// complement; without room for the planes, or off an exported plate, the
// preview goes as it is with its palette.
TEST_F(EpsfModuleTest, AnExportedPlateTakesThePreviewAsCmykPlanes) {
  ASSERT_EQ(Import(ToolFixtures() / "shapes-dos.eps", kEmbed), 0);
  std::vector<uint8_t> bytes = RecordBytes(LastObject());
  const EpsfRecord& epsf = *reinterpret_cast<const EpsfRecord*>(bytes.data());
  // The preview made 2 x 3 indexed pixels of known colours (the palette
  // stays where the block's data size puts it).
  uint8_t* block = bytes.data() + epsf.previewOffset;
  uint32_t header[9];
  std::memcpy(header, block, sizeof header);
  ASSERT_EQ(header[0], 2u);
  ASSERT_GE(header[7], 6u);
  constexpr uint32_t kRows = 2, kColumns = 3;
  header[1] = kModeIndexed, header[2] = kRows, header[3] = kColumns, header[4] = kColumns, header[5] = 1;
  header[6] = 1;
  std::memcpy(block, header, sizeof header);
  const std::vector<std::array<uint8_t, 3>> colours{{255, 0, 0},    {0, 0, 0},       {128, 128, 128},
                                                    {51, 102, 204}, {255, 255, 255}, {10, 200, 90}};
  uint8_t* palette = block + 36 - 1 + header[7];
  for (uint8_t i = 0; i < colours.size(); ++i) {
    block[36 + i] = uint8_t(20 + i);
    for (int c = 0; c < 3; ++c) palette[c * 256 + 20 + i] = colours[i][c];
  }
  SuiteBroker* broker = nullptr;
  SeparationSuite* separation = nullptr;
  ASSERT_EQ(procs().GetSuiteBroker(&broker), 0);
  ASSERT_EQ(broker->AcquireSuite(kSeparationSuiteName, kSeparationSuiteVersion, reinterpret_cast<void**>(&separation)),
            0);
  const auto hostPlate = separation->GetSeparationPlate;
  gAlloc = procs().AllocMemBlock;
  const auto draw = [&](int32_t outputMode, bool separated, bool room) {
    host().drawing().quality().outputMode = outputMode;
    separation->GetSeparationPlate = separated ? &CyanPlate : hostPlate;
    gRefusedSize = room ? 0 : kRows * kColumns * 4;
    procs().AllocMemBlock = &RefuseOneSize;
    host::RecordingPort recording(false);
    host().drawing().port().DrawPixmap = &KeepImage;
    gDrawn.clear();
    std::vector<uint8_t> copy = bytes;
    ObjectStreamDrawRecord request{uint32_t(copy.size()), FixedRect{0, 0, IntToFixed(20), IntToFixed(30)}, copy.data(),
                                   nullptr};
    EXPECT_EQ(modules.Send(tool, TM_OBJECT_DRAW_FROM_STREAM, &request), 1);
    procs().AllocMemBlock = gAlloc;
    separation->GetSeparationPlate = hostPlate;
    host().drawing().quality().outputMode = kOutputScreen;
    return gDrawn;
  };
  const std::vector<DrawnImage> planes = draw(kOutputExport, true, true);
  ASSERT_EQ(planes.size(), 1u);
  const DrawnImage& cmyk = planes[0];
  EXPECT_EQ(cmyk.map.mode, kModeCMYK);
  EXPECT_EQ(cmyk.map.rowBytes, int32_t(kColumns));
  EXPECT_EQ(cmyk.map.pixelStep, 1);
  EXPECT_EQ(cmyk.map.planeStep, int32_t(kRows * kColumns));
  EXPECT_EQ(cmyk.map.bottom - cmyk.map.top, int32_t(kRows));
  EXPECT_EQ(cmyk.map.right - cmyk.map.left, int32_t(kColumns));
  EXPECT_FALSE(cmyk.palette);
  // Naive inks: black the complement of the largest component, each of cyan,
  // magenta and yellow what remains of its colour's lack; stored as 255 - ink.
  for (size_t i = 0; i < colours.size(); ++i) {
    const auto& [r, g, b] = colours[i];
    const double top = std::max({r, g, b});
    const double expected[4] = {top == 0 ? 255 : 255.0 * r / top, top == 0 ? 255 : 255.0 * g / top,
                                top == 0 ? 255 : 255.0 * b / top, top};
    for (int channel = 0; channel < 4; ++channel)
      EXPECT_NEAR(cmyk.pixels[channel * kRows * kColumns + i], expected[channel], 1.0) << i << "," << channel;
  }
  // As it is: off a plate, on the screen's plate, without the planes' room.
  for (const auto& [mode, separated, room] :
       {std::tuple{int32_t(kOutputExport), false, true}, std::tuple{int32_t(kOutputScreen), true, true},
        std::tuple{int32_t(kOutputExport), true, false}}) {
    const std::vector<DrawnImage> drawn = draw(mode, separated, room);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].map.mode, kModeIndexed) << mode << separated << room;
    EXPECT_EQ(drawn[0].map.rowBytes, int32_t(kColumns));
    EXPECT_TRUE(drawn[0].palette);
    EXPECT_EQ(drawn[0].pixels[3], 23);
  }
}

// A page shown as boxes: the object's frame in the default colour, or its
// box filled after a pen reset; any other variant shows nothing, and the
// preview is not drawn in either.
TEST_F(EpsfModuleTest, APageShownAsBoxesShowsTheObjectsBox) {
  ASSERT_EQ(Import(ToolFixtures() / "shapes-dos.eps", kEmbed), 0);
  const ObjectRef object = LastObject();
  FixedRect frame{};
  ASSERT_EQ(procs().GetObjectFrame(object, &frame), 0);
  const std::vector<DoublePoint> corners{{FixedToDouble(frame.left), FixedToDouble(frame.top)},
                                         {FixedToDouble(frame.right), FixedToDouble(frame.bottom)}};
  const auto draw = [&](int32_t kind, int32_t variant) {
    host().drawing().state().renderKind = kind;
    host().drawing().state().renderVariant = variant;
    host::RecordingPort recording(false);
    ObjectDrawRecord request{frame, {}, object};
    EXPECT_EQ(modules.Send(tool, TM_OBJECT_DRAW_CONTENT, &request), 0);
    std::vector<std::string> procs;
    for (const host::DrawCall& call : recording.calls()) {
      procs.push_back(call.proc);
      if (call.proc == "DrawRect") {
        EXPECT_EQ(call.points, corners);
        procs.back() += call.flags == kVerbFrame ? " frame" : " fill";
      }
    }
    return procs;
  };
  const struct {
    int32_t kind, variant;
    std::vector<std::string> procs;
  } cases[] = {
      {kRenderBoxes, kBoxesFramed, {"SetForeColor", "DrawRect frame"}},
      {kRenderBoxes, kBoxesFilled, {"ResetPen", "DrawRect fill"}},
      {kRenderBoxes, 5, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(draw(c.kind, c.variant), c.procs) << c.kind << "," << c.variant;
  // Drawn in full, the preview goes to the port.
  const std::vector<std::string> full = draw(kRenderFull, kBoxesFramed);
  EXPECT_NE(std::find(full.begin(), full.end(), "DrawPixmap"), full.end());
  host().drawing().state().renderKind = host().drawing().state().renderVariant = 0;
}

std::vector<std::pair<int16_t, int16_t>> gNoted;
int32_t NoteFont(int32_t, int16_t font, int16_t style) {
  gNoted.emplace_back(font, style);
  return 0;
}

TEST_F(EpsfModuleTest, APostScriptPageNamesTheFontsItsEpsfObjectsNeed) {
  ASSERT_EQ(Import(WriteEps("fonts.eps", Eps("%%BoundingBox: 0 0 10 10\n"
                                             "%%DocumentFonts: Unheard-Of DejaVuSans-Bold DejaVuSans\n")),
                   kEmbed),
            0);
  const PageRef page = pages().GetCurrentPage();
  EXPECT_EQ(host::PageNeededFonts(host(), page), (std::vector<std::string>{"DejaVuSans-Bold", "DejaVuSans"}))
      << "only the fonts the host has, each once";
  const std::string ps = host::PagePostScript(host(), page, nullptr);
  const size_t named = ps.find("%%DocumentNeededResources: font DejaVuSans-Bold\n%%+ font DejaVuSans\n");
  ASSERT_NE(named, std::string::npos);
  EXPECT_LT(named, ps.find("%%EndComments"));
  int16_t number = 0, style = 0;
  ASSERT_EQ(procs().FindFontByName("DejaVuSans-Bold", &number, &style), 1);
  EXPECT_EQ(procs().NoteDocumentFont(0, number, style), -1) << "no gathering in progress";

  // A stored record drawn while fonts are gathered notes its fonts and
  // draws nothing.
  const std::vector<uint8_t> bytes = RecordBytes(LastObject());
  const auto saved = procs().NoteDocumentFont;
  procs().NoteDocumentFont = &NoteFont;
  gNoted.clear();
  host().drawing().quality().outputMode = kOutputFontScan;
  host::RecordingPort recording(false);
  std::vector<uint8_t> copy = bytes;
  ObjectStreamDrawRecord request{uint32_t(copy.size()), FixedRect{0, 0, IntToFixed(10), IntToFixed(10)}, copy.data(),
                                 nullptr};
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_DRAW_FROM_STREAM, &request), 1);
  host().drawing().quality().outputMode = kOutputScreen;
  procs().NoteDocumentFont = saved;
  EXPECT_EQ(gNoted, (std::vector<std::pair<int16_t, int16_t>>{{number, style}, {number, 0}}));
  EXPECT_TRUE(recording.calls().empty());
}

}  // namespace
