// Import filters replaying stream scripts through the callback procedures.
#include <gtest/gtest.h>

#include <algorithm>

#include "filterkit/script_format.h"
#include "host_testing/test_files.h"
#include "kit_harness.h"

namespace filterkit::testing {
namespace {

std::vector<uint8_t> FixtureScript(const std::string& name) {
  return CompileScript(lm::testing::ReadText(DataPath(name)));
}

// The records of a compiled script, read step by step.
std::vector<std::vector<uint8_t>> ScriptRecords(const std::vector<uint8_t>& script) {
  std::vector<std::vector<uint8_t>> records;
  for (size_t at = kScriptHeaderSize; at < script.size();) {
    const uint32_t length = lm::LoadLE32(script.data() + at + 4);
    if (lm::LoadLE16(script.data() + at) == kStepRecord)
      records.emplace_back(script.begin() + long(at + 8), script.begin() + long(at + 8 + length));
    at += 8 + length;
  }
  return records;
}

TEST(ImportTest, EveryFixtureReachesTheStreamProcedureInOrderWithItsExactBytes) {
  KitFolder kit;
  const std::pair<const char*, const char*> fixtures[] = {{"structure.gdsf.txt", "IMDRW2.FLT"},
                                                          {"primitives.gdsf.txt", "IMDRW2.FLT"},
                                                          {"attributes.gdsf.txt", "IMCDR2.FLT"},
                                                          {"text.gdsf.txt", "IMDRW2.FLT"},
                                                          {"image.gdsf.txt", "IBBMP2.FLT"}};
  for (const auto& [fixture, filter] : fixtures) {
    SCOPED_TRACE(fixture);
    const std::vector<uint8_t> script = FixtureScript(fixture);
    const std::vector<std::vector<uint8_t>> expected = ScriptRecords(script);
    ImportCall call{kit, filter};
    ASSERT_EQ(call.Run(kit.Write("fixture.bin", script)), kResultOk);
    EXPECT_EQ(call.recorder.records, expected);
    std::vector<int16_t> messages = {kStreamQuery, kStreamBegin};
    messages.insert(messages.end(), expected.size(), kStreamRecord);
    messages.push_back(kStreamEnd);
    EXPECT_EQ(call.recorder.messages, messages);
    EXPECT_EQ(call.counts[0], int32_t(expected.size()));
    EXPECT_EQ(call.counts[1], std::count_if(expected.begin(), expected.end(), [](const std::vector<uint8_t>& r) {
                return ReadGdsfHeader(r.data()).code == kBeginPicture;
              }));
    EXPECT_TRUE(call.recorder.statuses.empty());
  }
  // One record byte by byte: BEGIN PICTURE 1 "Plan".
  ImportCall call{kit, "IMDRW2.FLT"};
  ASSERT_EQ(call.Run(kit.WriteScript("one.bin", "record BEGIN_PICTURE i32 1 cstr \"Plan\"\n")), kResultOk);
  const std::vector<uint8_t> plan = {3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'P', 'l', 'a', 'n', 0};
  ASSERT_EQ(call.recorder.records.size(), 1u);
  EXPECT_EQ(call.recorder.records[0], plan);
}

TEST(ImportTest, TheBeginOfTheStreamCarriesTheOptionArrayBackToTheFilter) {
  KitFolder kit;
  ImportCall call{kit, "IMDRW2.FLT"};
  ASSERT_EQ(call.Run(kit.WriteScript("s.bin", "query\nbegin\nend\n")), kResultOk);
  const ImportRunReport report = LastImportRun();
  EXPECT_EQ(report.filter, "IMDRW2.FLT");
  ASSERT_EQ(report.options.size(), size_t(kOptionCount));
  EXPECT_EQ(report.options[0], 300);  // what the stream procedure wrote
  EXPECT_EQ(report.options[47], 0);
  EXPECT_EQ(report.log.front(), "stream -2 -> 4, version 0x02000006");
}

// A script of records around one status step; what arrives tells how the
// filter took the answers.
struct StatusCase {
  const char* name;
  const char* step;
  std::vector<int32_t> answers;
  int32_t result;
  size_t recordsAfter;  // records delivered after the status step (of 1)
  size_t statusCalls;
};

TEST(ImportTest, StatusReportsAnswerProgressWarningsCancelAndFailure) {
  KitFolder kit;
  const StatusCase cases[] = {
      {"progress goes on", "progress 37", {0}, kResultOk, 1, 1},
      {"stop confirmed", "progress 50", {1, 1}, kResultStopped, 0, 2},
      {"stop withdrawn", "progress 50", {1, 0}, kResultOk, 1, 2},
      {"abort query", "status 1", {1, 1}, kResultStopped, 0, 2},
      {"warning shown", "warning 31", {0}, kResultOk, 1, 1},
      {"warning cancels", "warning 31", {1}, kResultStopped, 0, 1},
      {"range sub-code", "status 0 -1 0 100", {1}, kResultOk, 1, 1},
      {"failure", "fail", {14}, 14, 0, 1},
      {"failure answered 0", "fail", {0}, kResultBrokenFile, 0, 1},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImportCall call{kit, "IMDRW2.FLT"};
    call.recorder.statusAnswers.assign(c.answers.begin(), c.answers.end());
    const std::string text = std::string("record BEGIN_METAFILE\n") + c.step + "\nrecord END_METAFILE\n";
    EXPECT_EQ(call.Run(kit.WriteScript("s.bin", text)), c.result);
    EXPECT_EQ(call.recorder.records.size(), 1 + c.recordsAfter);
    EXPECT_EQ(call.recorder.statuses.size(), c.statusCalls);
  }
  ImportCall call{kit, "IMDRW2.FLT"};
  call.recorder.statusAnswers = {1, 1};
  ASSERT_EQ(call.Run(kit.WriteScript("s.bin", "progress 37 5\nwarning 63\n")), kResultStopped);
  ASSERT_EQ(call.recorder.statuses.size(), 2u);
  EXPECT_EQ(call.recorder.statuses[0].a, 37);
  EXPECT_EQ(call.recorder.statuses[0].b, 5);
  EXPECT_EQ(call.recorder.statuses[1].message, kStatusWarning) << "the stop request is confirmed";
  EXPECT_EQ(call.recorder.statuses[1].warning, 0);
  EXPECT_EQ(call.counts[2], 0) << "a confirmation is no warning report";
}

TEST(ImportTest, ABrokenScriptEndsWithAFailureReportAndSendsNothing) {
  KitFolder kit;
  const std::vector<uint8_t> good = CompileScript("query\nrecord POLYLINE point 0 0 point 1 1\nend\n");
  const size_t record = kScriptHeaderSize + 8 + 4;  // the second step
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"header cut short", [](std::vector<uint8_t>& b) { b.resize(20); }},
      {"unknown version", [](std::vector<uint8_t>& b) { b[8] = 9; }},
      {"more steps than bytes", [](std::vector<uint8_t>& b) { lm::StoreLE32(b.data() + 12, 1000); }},
      {"truncated in a step", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
      {"step length past the end", [&](std::vector<uint8_t>& b) { lm::StoreLE32(b.data() + record + 4, 100000); }},
      {"record length past its step", [&](std::vector<uint8_t>& b) { lm::StoreLE32(b.data() + record + 8 + 4, 49); }},
      {"record length short of its step", [&](std::vector<uint8_t>& b) { lm::StoreLE32(b.data() + record + 12, 8); }},
      {"unknown step kind", [&](std::vector<uint8_t>& b) { lm::StoreLE16(b.data() + record, 9); }},
      {"bytes after the last step", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"record sent as a stream message", [](std::vector<uint8_t>& b) { lm::StoreLE16(b.data() + 40, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    ImportCall call{kit, "IMDRW2.FLT"};
    EXPECT_EQ(call.Run(kit.Write("broken.drw", bytes)), 14) << "the status procedure's answer to the failure";
    EXPECT_TRUE(call.recorder.messages.empty());
    ASSERT_EQ(call.recorder.statuses.size(), 1u);
    EXPECT_EQ(call.recorder.statuses[0].message, kStatusFailure);
    const std::string& text = call.recorder.statuses[0].text;
    EXPECT_TRUE(text.starts_with("broken stream script")) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(LastImportRun().failure, text);
  }
}

TEST(ImportTest, AFilterReadsOnlyItsOwnFilesAndRequests) {
  KitFolder kit;
  const std::string drawing = kit.WriteScript("d.drw", "filter imdrw2.flt\nrecord BEGIN_METAFILE\n");
  ImportCall other{kit, "IMCGM2.FLT"};
  EXPECT_EQ(other.Run(drawing), kResultInvalidFormat) << "a script of another filter";
  EXPECT_TRUE(other.recorder.messages.empty());
  ImportCall tiff{kit, "IMDRW2.FLT"};
  EXPECT_EQ(tiff.Run(DataPath("rgb_strips.tif")), kResultInvalidFormat) << "only the TIFF filter reads TIFF";
  ImportCall missing{kit, "IMDRW2.FLT"};
  EXPECT_EQ(missing.Run(kit.File("missing.drw")), 14);
  ASSERT_EQ(missing.recorder.statuses.size(), 1u);
  EXPECT_NE(missing.recorder.statuses[0].text.find("missing.drw"), std::string::npos);

  Library drw(kit.KitPath("IMDRW2.FLT")), cgm(kit.KitPath("IMCGM2.FLT"));
  const SetupHandle setup = cgm.Get<CreateSetupProc>(kCreateSetupEntry)(0, 0, 0, 0);
  ASSERT_NE(setup, 0);
  const auto import = drw.Get<ImportFileProc>(kImportFileEntry);
  CallbackRecord callbacks{};
  callbacks.version = kCallbackRecordVersion;
  callbacks.streamProc = &Recorder::Stream;
  ImportRequest request{};
  request.setup = setup;
  request.callbacks = &callbacks;
  EXPECT_EQ(import(0, nullptr, nullptr, drawing.c_str(), &request), kResultBadRequest) << "another filter's setup";
  EXPECT_EQ(import(0, nullptr, nullptr, drawing.c_str(), nullptr), kResultBadRequest);
  EXPECT_EQ(drw.Get<DestroySetupProc>(kDestroySetupEntry)(setup), 1);
  EXPECT_EQ(drw.Get<EditSetupProc>(kEditSetupEntry)(setup, nullptr, 0), 1);
  EXPECT_EQ(cgm.Get<EditSetupProc>(kEditSetupEntry)(setup, nullptr, 0), 0);
  EXPECT_EQ(cgm.Get<EscapeSetupProc>(kEscapeSetupEntry)(setup, 80, 4, nullptr, 0, 0), 1) << "an unknown escape";
  EXPECT_EQ(cgm.Get<GetFilterVersionProc>(kGetFilterVersionEntry)(), kFilterVersion);
  EXPECT_EQ(cgm.Get<DestroySetupProc>(kDestroySetupEntry)(setup), 0);
  EXPECT_EQ(cgm.Get<DestroySetupProc>(kDestroySetupEntry)(setup), 1) << "destroyed already";
}

TEST(ImportTest, AnImporterFailureEndsTheRunAtItsRecord) {
  KitFolder kit;
  ImportCall call{kit, "IMDRW2.FLT"};
  call.recorder.recordAnswer = [](const std::vector<uint8_t>& r) {
    return ReadGdsfHeader(r.data()).code == 0x401 ? -1 : 0;
  };
  EXPECT_EQ(call.Run(kit.WriteScript("s.bin", "record BEGIN_METAFILE\nrecord POLYLINE\nrecord END_METAFILE\nend\n")),
            kResultImporterFailed);
  EXPECT_EQ(call.recorder.records.size(), 2u);
  EXPECT_EQ(call.recorder.messages.back(), kStreamRecord);
}

TEST(ImportTest, TheDriversEntriesPassEveryMessageOn) {
  KitFolder kit;
  const std::string script = kit.WriteScript("s.bin", "query\nbegin\nrecord BEGIN_METAFILE\nstream 1\nend\n");
  for (const char* entry : {kDriverEntry, kRasterDriverEntry}) {
    Library driver(kit.KitPath(kDriverFile));
    ImportCall call{kit, "IMDRW2.FLT"};
    call.driverEntry = platform::GetProcAddress(driver.module(), entry);
    ASSERT_NE(call.driverEntry, nullptr) << entry;
    EXPECT_EQ(call.Run(script), kResultOk);
    EXPECT_EQ(call.recorder.messages, (std::vector<int16_t>{-2, 0, 2, 1, -1}));
  }
}

// A window over a larger file, as a caller reads a file stored inside
// another: the window's offsets count from `base`.
struct Window {
  static inline std::vector<uint8_t> file;
  static inline uint32_t base = 0, length = 0, pos = 0;
  static inline std::vector<std::pair<int32_t, int32_t>> calls;  // operation, count or origin

  static int32_t Access(intptr_t, int32_t operation, void* pointer, int32_t n) {
    calls.emplace_back(operation, n);
    switch (operation) {
      case kAccessHandle: return 77;
      case kAccessRead: {
        if (pos >= length) return 0;
        const uint32_t count = std::min<uint32_t>(uint32_t(n), length - pos);
        std::memcpy(pointer, file.data() + base + pos, count);
        pos += count;
        return int32_t(count);
      }
      case kAccessSeek: {
        const int32_t offset = *static_cast<int32_t*>(pointer);
        pos = uint32_t(n == 0 ? offset : n == 1 ? int32_t(pos) + offset : int32_t(length) - offset);
        return int32_t(pos);
      }
      case kAccessWrite: return -1;
      default: return 0;
    }
  }
};

TEST(ImportTest, WithAFileAccessProcedureTheFilterReadsThroughIt) {
  KitFolder kit;
  const std::vector<uint8_t> script = CompileScript(
      "record BEGIN_METAFILE\naccess 1\naccess 4 0 8\naccess 2 16\naccess 3 4\n"
      "access 5\naccess 6\naccess 7\nrecord END_METAFILE\n");
  Window::file.assign(1000, 0xEE);  // the script sits at 1000, then more bytes follow
  Window::file.insert(Window::file.end(), script.begin(), script.end());
  Window::file.insert(Window::file.end(), 50, 0xEE);
  Window::base = 1000;
  Window::length = uint32_t(script.size());
  Window::pos = 0;
  Window::calls.clear();
  ImportCall call{kit, "IMDRW2.FLT"};
  call.access = &Window::Access;
  EXPECT_EQ(call.Run(kit.File("no-such-file.drw")), kResultOk) << "the path is not opened";
  EXPECT_EQ(call.recorder.records.size(), 2u);
  // The filter's own reading (a seek to 0, reads to the end), then the steps.
  const auto& calls = Window::calls;
  ASSERT_GE(calls.size(), 9u);
  EXPECT_EQ(calls.front(), (std::pair<int32_t, int32_t>{kAccessSeek, 0}));
  const std::vector<std::pair<int32_t, int32_t>> steps(calls.end() - 7, calls.end());
  EXPECT_EQ(steps, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {4, 0}, {2, 16}, {3, 4}, {5, 0}, {6, 0}, {7, 0}}));
  const std::vector<std::string>& log = LastImportRun().log;
  EXPECT_NE(std::find(log.begin(), log.end(), "access 1 0 0 -> 77"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "access 4 0 8 -> 8"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "access 2 16 0 -> 16"), log.end());
}

TEST(ImportTest, FileInfoTellsTheKindAndThePictures) {
  KitFolder kit;
  Library drw(kit.KitPath("IMDRW2.FLT"));
  const auto info = drw.Get<GetFileInfoProc>(kGetFileInfoEntry);
  FileInfo out{};
  const std::string structure = kit.Write("s.drw", FixtureScript("structure.gdsf.txt"));
  ASSERT_EQ(info(0, structure.c_str(), &out, sizeof out), kResultOk);
  EXPECT_EQ(out.size, int32_t(sizeof out));
  EXPECT_EQ(out.kind, 1);
  EXPECT_EQ(out.kitType, 0x05);
  EXPECT_EQ(out.pictures, 2);
  EXPECT_EQ(info(0, DataPath("rgb_strips.tif").c_str(), &out, sizeof out), kResultInvalidFormat);
  EXPECT_EQ(info(0, kit.File("missing").c_str(), &out, sizeof out), kResultCannotRead);
  int32_t small[2] = {0, -1};
  EXPECT_EQ(info(0, structure.c_str(), small, 4), kResultOk);
  EXPECT_EQ(small[0], 4);
  EXPECT_EQ(small[1], -1) << "nothing past the size given";
}

}  // namespace
}  // namespace filterkit::testing
