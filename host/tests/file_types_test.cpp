// File types: registration, look-up by extension, option texts; import and
// export handed to the registering tool; preference streams through a tool;
// the file-system service reached as a suite.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/broker.h"
#include "host/files.h"
#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"
#include "sdk/import_messages.h"
#include "sdk/services/file_system_service.h"

namespace {

using lm::host::Files;

lm::FileTypeKey KeyFor(const char* extension) {
  lm::FileTypeKey key{};
  key.kind = lm::kFileTypeKeyByExtension;
  std::snprintf(key.extension, sizeof key.extension, "%s", extension);
  return key;
}

class FileTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"shellprobe"});
    id_ = host_.tools().Find(probe::kCode);
    ASSERT_GE(id_, 0);
    ASSERT_EQ(host_.Send(id_, probe::kRegisterFileTypes), 1);
  }
  lm::HostProcs& procs() { return host_.host().procs(); }
  Files& files() { return host_.host().files(); }
  std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
  std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  lm::testing::TempFolder folder_;
  lm::testing::ModuleHost host_;
  int16_t id_ = -1;
};

TEST_F(FileTypesTest, RegisteredTypesAreFoundByExtension) {
  ASSERT_EQ(files().Types(lm::kFileTypeImport).size(), 1u);
  ASSERT_EQ(files().Types(lm::kFileTypeExport).size(), 2u);
  EXPECT_EQ(files().Types(lm::kFileTypeExport)[0].toolId, id_) << "the registering tool";

  const lm::FileTypeKey key = KeyFor("PRB");
  const uint32_t exportId = procs().LookUpFileType(lm::kFileTypeExport, &key);
  EXPECT_EQ(exportId, 1u) << "any letter case";
  EXPECT_EQ(procs().FindFileTypeEntry(lm::kFileTypeImport, &key), 1u);
  const lm::FileTypeKey other = KeyFor("pdf");
  EXPECT_EQ(procs().LookUpFileType(lm::kFileTypeExport, &other), 0u);
  lm::FileTypeKey wrongKind = key;
  wrongKind.kind = 3;
  EXPECT_EQ(procs().LookUpFileType(lm::kFileTypeExport, &wrongKind), 0u);

  const lm::FileTypeOptions* options = procs().GetFileTypeOptions(lm::kFileTypeExport, exportId);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->textFlag, 0) << "the registered option text is valid";
  EXPECT_STREQ(options->optionText, probe::kFileOptions);
  EXPECT_STREQ(options->extension, "prb");
  EXPECT_EQ(procs().GetFileTypeOptions(lm::kFileTypeExport, 9), nullptr);

  EXPECT_EQ(files().ExportersFor(".prx"), std::vector<uint32_t>{2});
  EXPECT_EQ(files().ImporterFor("/any/where/Drawing.PRB"), 1u);
  EXPECT_EQ(files().ImporterFor("/any/where/drawing.prx"), 0u);

  // A registration again replaces the entry; a record without extension or pattern is refused.
  EXPECT_EQ(host_.Send(id_, probe::kRegisterFileTypes), 1);
  EXPECT_EQ(files().Types(lm::kFileTypeExport).size(), 2u);
  const lm::FileTypeRecord empty{};
  EXPECT_EQ(procs().RegisterExportFileType(&empty), 0);
  EXPECT_EQ(procs().RegisterExportFileType(nullptr), 0);
}

TEST_F(FileTypesTest, ExportersAreFoundByTheirPatternsToo) {
  auto Record = [](uint32_t owner, const char* pattern, const char* extension) {
    lm::FileTypeRecord record{};
    record.owner = owner;
    record.formatId = 1;
    std::snprintf(record.pattern, sizeof record.pattern, "%s", pattern);
    std::snprintf(record.extension, sizeof record.extension, "%s", extension);
    return record;
  };
  ASSERT_TRUE(files().RegisterType(lm::kFileTypeExport, id_, Record(lm::FourCC("WEB1"), "*.html;*.htm", "htm")));
  ASSERT_TRUE(files().RegisterType(lm::kFileTypeExport, id_, Record(lm::FourCC("WEB2"), "*.*", "html")));
  ASSERT_TRUE(files().RegisterType(lm::kFileTypeExport, id_, Record(lm::FourCC("WEB3"), "*.xht?", "xht")));
  // Types 1 and 2 are the probe's. The default extension comes first, then
  // the pattern's; a catch-all pattern names no extension.
  EXPECT_EQ(files().ExportersFor("htm"), std::vector<uint32_t>{3});
  EXPECT_EQ(files().ExportersFor(".HTML"), (std::vector<uint32_t>{4, 3}));
  EXPECT_EQ(files().ExportersFor("xhtm"), std::vector<uint32_t>{5});
  EXPECT_EQ(files().ExportersFor("xhtml"), std::vector<uint32_t>{});
  EXPECT_EQ(files().ExportersFor("ht"), std::vector<uint32_t>{});
  EXPECT_EQ(files().ExportersFor(""), std::vector<uint32_t>{});
}

TEST_F(FileTypesTest, AFormatsOwnModuleGoesBeforeAKitRowAndAnUnrecognisedFilePassesOn) {
  auto Record = [](uint32_t format, uint32_t flags) {
    lm::FileTypeRecord record{};
    record.owner = probe::kCode;
    record.formatId = format;
    record.flags = flags;
    std::snprintf(record.pattern, sizeof record.pattern, "*.PRQ");
    std::snprintf(record.extension, sizeof record.extension, "prq");
    return record;
  };
  // The kit's rows register first; the format's own module (an exporter
  // that also opens) comes later and still goes first.
  ASSERT_TRUE(files().RegisterType(lm::kFileTypeImport, id_, Record(probe::kFileFormat, lm::kFileTypeThroughKit)));
  ASSERT_TRUE(files().RegisterType(lm::kFileTypeExport, id_, Record(probe::kFileFormat, lm::kFileTypeThroughKit)));
  ASSERT_TRUE(
      files().RegisterType(lm::kFileTypeExport, id_, Record(probe::kUnrecognisedFormat, lm::kFileTypeAlsoOpens)));
  const auto& imports = files().Types(lm::kFileTypeImport);
  const auto& exports = files().Types(lm::kFileTypeExport);
  EXPECT_EQ(files().OpenersFor("/any/where/Drawing.PRQ"),
            (std::vector<const lm::host::RegisteredFileType*>{&exports[3], &imports[1]}));
  EXPECT_EQ(files().ExportersFor("prq"), (std::vector<uint32_t>{4, 3}));
  EXPECT_EQ(files().ImporterFor("drawing.prq"), 2u) << "the only import type";
  EXPECT_EQ(files().Extensions(), (std::vector<std::string>{"prb", "prq", "prx"}));

  // The own module does not recognise the file: the kit's row reads it.
  ASSERT_EQ(files().ExportFile(Path("made.prb"), 1).status, 0);
  std::filesystem::rename(Path("made.prb"), Path("drawing.prq"));
  EXPECT_EQ(files().ImportFile(Path("drawing.prq")).status, 0);
  // Its own failure is the last word.
  std::ofstream(Path("other.prq")) << "not the probe's";
  const lm::host::FileOperationResult refused = files().ImportFile(Path("other.prq"));
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(refused.message, "not a probe file");
  EXPECT_EQ(files().LiveSpecs(), 0u);
}

TEST_F(FileTypesTest, OptionTextsAndTheirValues) {
  EXPECT_EQ(procs().GetOptionTextState(), 0);
  files().SetFileOperationMode(lm::kFileOperationBatch);
  EXPECT_EQ(procs().GetOptionTextState(), 2);
  EXPECT_EQ(procs().GetFileOperationMode(), 2);

  ASSERT_TRUE(files().SetOptionText(lm::kFileTypeExport, 1, "reso=300, Anti = yes ,imgm=rgb"));
  const char* text = procs().GetFileTypeOptions(lm::kFileTypeExport, 1)->optionText;
  struct Case {
    const char* key;
    const char* value;  // null: absent
  };
  const Case cases[] = {{"reso", "300"}, {"ANTI", "yes"}, {"imgm", "rgb"}, {"res", nullptr}, {"mode", nullptr}};
  for (const Case& c : cases) {
    const char* value = procs().FindOptionValue(c.key, text);
    if (c.value == nullptr) {
      EXPECT_EQ(value, nullptr) << c.key;
    } else {
      ASSERT_NE(value, nullptr) << c.key;
      EXPECT_STREQ(value, c.value) << c.key;
    }
  }
  // Blank-separated entries; a value of several words stays whole.
  const char* blanks = "bCreateFolder=1 iExportMode=2 font=bold 18px, last=x";
  EXPECT_STREQ(procs().FindOptionValue("bCreateFolder", blanks), "1");
  EXPECT_STREQ(procs().FindOptionValue("iexportmode", blanks), "2");
  EXPECT_STREQ(procs().FindOptionValue("font", blanks), "bold 18px");
  EXPECT_STREQ(procs().FindOptionValue("last", blanks), "x");
  EXPECT_EQ(procs().FindOptionValue("", text), nullptr);
  EXPECT_EQ(procs().FindOptionValue("reso", nullptr), nullptr);
  EXPECT_FALSE(files().SetOptionText(lm::kFileTypeExport, 5, "x=1"));
}

TEST_F(FileTypesTest, ExportAndImportGoToTheRegisteringTool) {
  const std::string out = Path("drawing.prb");
  const lm::host::FileOperationResult exported = files().ExportFile(out, files().ExportersFor("prb").at(0));
  EXPECT_TRUE(exported.refusal.empty());
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(Read("drawing.prb"), std::string("PRBE\0\0\0\x07\0\0\0\x0C", 12))
      << "magic, format id, kind 12 through a big-endian pipe";
  EXPECT_EQ(files().LiveSpecs(), 0u);

  const lm::host::FileOperationResult imported = files().ImportFile(out);
  EXPECT_EQ(imported.status, 0);
  EXPECT_EQ(imported.error, 0);

  // A failing export leaves no file behind.
  const lm::host::FileOperationResult failed = files().ExportFile(Path("broken.prx"), files().ExportersFor("prx")[0]);
  EXPECT_EQ(failed.status, lm::kFileFailed);
  EXPECT_EQ(failed.error, -3);
  EXPECT_FALSE(std::filesystem::exists(Path("broken.prx")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1) << "no temporary left";

  std::ofstream(Path("other.prb")) << "not the probe's";
  const lm::host::FileOperationResult refused = files().ImportFile(Path("other.prb"));
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(refused.error, probe::kImportBadMagic);
  EXPECT_EQ(refused.message, "not a probe file");

  EXPECT_FALSE(files().ImportFile(Path("picture.xyz")).refusal.empty());
  EXPECT_FALSE(files().ExportFile(Path("a.prb"), 99).refusal.empty());
  EXPECT_EQ(files().LivePipes(), 0u);
}

TEST_F(FileTypesTest, PreferenceStreamsRoundTripThroughATool) {
  const lm::host::StreamResult written = files().WriteStream(id_, lm::host::StreamFamily::Prefs, probe::kStreamId);
  EXPECT_TRUE(written.handled);
  EXPECT_TRUE(written.ok);
  ASSERT_EQ(written.bytes.size(), 8 + procs().HostPartPrefsSize());
  EXPECT_EQ(lm::LoadLE32(written.bytes.data()), lm::kHostPartMarker);

  EXPECT_EQ(host_.Send(id_, probe::kTakeStreamValue), 0);
  const lm::host::StreamResult read =
      files().ReadStream(id_, lm::host::StreamFamily::Prefs, probe::kStreamId, written.bytes);
  EXPECT_TRUE(read.handled && read.ok);
  EXPECT_EQ(uint32_t(host_.Send(id_, probe::kTakeStreamValue)), probe::kStreamWord);

  std::vector<uint8_t> truncated(written.bytes.begin(), written.bytes.end() - 2);
  const lm::host::StreamResult shortRead =
      files().ReadStream(id_, lm::host::StreamFamily::Prefs, probe::kStreamId, truncated);
  EXPECT_TRUE(shortRead.handled);
  EXPECT_FALSE(shortRead.ok) << "the tool saw the end of the stream";

  const lm::host::StreamResult unknown = files().WriteStream(id_, lm::host::StreamFamily::Prefs, 5);
  EXPECT_FALSE(unknown.handled);
  EXPECT_TRUE(unknown.bytes.empty());
  EXPECT_EQ(files().LivePipes(), 0u);
}

// A tool's preference stream is asked for as it quits, kept in the
// preferences file in place of its block, and read back once the next run has
// started its tools; blocks without a stream keep their bytes.
TEST(PreferenceStreamsTest, AToolsStreamCarriesItsBlockToTheNextRun) {
  lm::testing::TempFolder folder;
  lm::host::HostOptions options;
  options.settingsDir = folder.path();
  const std::vector<uint8_t> raw = {1, 2, 3, 4};
  {
    lm::testing::ModuleHost first(options);
    first.Start({"shellprobe"});
    lm::HostProcs& p = first.host().procs();
    for (const int32_t id : {probe::kStreamId, 5}) {
      const lm::PrefBlock block = p.NewPrefBlock(probe::kCode, id);
      ASSERT_NE(p.SetPrefBlockSize(block, 4), 0);
      std::memcpy(p.GetPrefBlockData(block), raw.data(), raw.size());
    }
  }
  {
    lm::testing::ModuleHost second(options);
    const lm::host::BlockStore& streams = second.host().keyedBlocks().preferenceStreams();
    ASSERT_EQ(streams.blocks().size(), 1u);
    const auto& stream = streams.blocks().begin()->second;
    EXPECT_EQ(stream.code, probe::kCode);
    EXPECT_EQ(stream.id, probe::kStreamId);
    ASSERT_EQ(stream.bytes.size(), 8 + second.host().procs().HostPartPrefsSize());
    EXPECT_EQ(lm::LoadLE32(stream.bytes.data() + stream.bytes.size() - 4), probe::kStreamWord);
    lm::HostProcs& p = second.host().procs();
    EXPECT_EQ(p.FindPrefBlock(probe::kCode, probe::kStreamId, lm::kAnyPrefBlockSize), 0)
        << "the stream stands for the block";
    const lm::PrefBlock plain = p.FindPrefBlock(probe::kCode, 5, 4);
    ASSERT_NE(plain, 0) << "a block its owner writes no stream for keeps its bytes";
    EXPECT_EQ(std::memcmp(p.GetPrefBlockData(plain), raw.data(), raw.size()), 0);
    second.Start({"shellprobe"});
    const int16_t id = second.tools().Find(probe::kCode);
    EXPECT_EQ(uint32_t(second.Send(id, probe::kTakeStreamValue)), probe::kStreamWord) << "read back at start";
  }
  // A run without the owner keeps its stream as it was.
  std::vector<uint8_t> kept;
  {
    lm::testing::ModuleHost third(options);
    kept = third.host().keyedBlocks().preferenceStreams().blocks().begin()->second.bytes;
    third.host().procs().NewPrefBlock(lm::FourCC("othr"), 1);
  }
  lm::testing::ModuleHost fourth(options);
  const auto& streams = fourth.host().keyedBlocks().preferenceStreams().blocks();
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams.begin()->second.bytes, kept);
}

// The preferences file of the format before streams: its blocks as they were kept.
TEST(PreferenceStreamsTest, AFileWithoutStreamsLoadsItsBlocks) {
  lm::testing::TempFolder folder;
  lm::ByteWriter out;
  out.Bytes("LMPF", 4).U16(1).U16(0);
  out.U32(1).U32(probe::kCode).I32(probe::kStreamId).U32(3).U8(7).U8(8).U8(9);
  out.U32(0);
  {
    std::ofstream file(folder.path() / lm::host::KeyedBlocks::kSettingsFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.bytes().data()), std::streamsize(out.bytes().size()));
  }
  lm::host::HostOptions options;
  options.settingsDir = folder.path();
  lm::testing::ModuleHost host(options);
  EXPECT_EQ(host.host().keyedBlocks().settingsProblem(), "");
  lm::HostProcs& p = host.host().procs();
  const lm::PrefBlock block = p.FindPrefBlock(probe::kCode, probe::kStreamId, 3);
  ASSERT_NE(block, 0);
  const auto* bytes = static_cast<const uint8_t*>(p.GetPrefBlockData(block));
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_TRUE(host.host().keyedBlocks().preferenceStreams().blocks().empty());
}

TEST_F(FileTypesTest, TheServiceIsAlsoASuite) {
  lm::SuiteBroker* broker = nullptr;
  ASSERT_EQ(procs().GetSuiteBroker(&broker), 0);
  void* table = nullptr;
  ASSERT_EQ(broker->AcquireSuite(lm::kFileSystemSuiteName, lm::kFileSystemSuiteVersion, &table), 0);
  EXPECT_EQ(table, host_.host().services().fileSystem);
  EXPECT_EQ(broker->ReleaseSuite(lm::kFileSystemSuiteName, lm::kFileSystemSuiteVersion), 0);
}

}  // namespace
