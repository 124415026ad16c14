// The sharing client's settings and the texts its pane shows: defaults,
// what a stored block restores, the Search Options dialog, sizes, times and
// transfer statuses, and the file types handed to the server.
#include <cstring>

#include "host/ui.h"
#include "macro_preferences.h"
#include "macros_fixture.h"
#include "sharing/share_file_types.h"
#include "sharing/share_ids.h"
#include "sharing/share_link.h"
#include "sharing/share_state.h"
#include "sharing/share_texts.h"

namespace lm::macros::testing {
namespace {

using ShareStateTest = MacrosTest;

TEST_F(ShareStateTest, AFreshRecordHasTheDefaults) {
  const ShareState& share = globals().share;
  EXPECT_EQ(share.maxResults, 20);
  EXPECT_EQ(share.shareSearchType, 1);
  EXPECT_EQ(share.maxUploads, 8);
  EXPECT_EQ(share.maxDownloads, 8);
  EXPECT_EQ(share.chatEnabled, 1);
  EXPECT_EQ(share.soundsEnabled, 1);
  EXPECT_EQ(share.fileTypeMask, 0xFFFFFFFFu);
  EXPECT_EQ(share.searchIdLow, 1u);
  EXPECT_EQ(share.searchIdHigh, 0u);
  EXPECT_EQ(globals().serverStartState, -1);
  EXPECT_EQ(globals().chatSequence, 1000u);
  EXPECT_STREQ(share.sharedFolder, (dataHome() / "lumaro/Shared").c_str());
  EXPECT_STREQ(share.downloadFolder, (dataHome() / "lumaro/Downloads").c_str());
  EXPECT_STREQ(share.serverName, kDefaultGatewayName);
  // The folders are made when sharing starts, not before.
  EXPECT_FALSE(std::filesystem::exists(dataHome() / "lumaro"));
  EXPECT_TRUE(EnsureShareFolders(share));
  EXPECT_TRUE(std::filesystem::is_directory(dataHome() / "lumaro/Shared"));
  EXPECT_TRUE(std::filesystem::is_directory(dataHome() / "lumaro/Downloads"));
}

TEST_F(ShareStateTest, TheStoredBlockKeepsBothFoldersWholeAndALoadResetsTheRunTimeFields) {
  ShareState share = globals().share;
  std::strcpy(share.sharedFolder, "/srv/shared");
  std::strcpy(share.downloadFolder, "/srv/in");
  share.searchIdLow = 900;
  share.fileTypeMask = 0x10;
  share.listingRequests = 4;
  const std::vector<uint8_t> stored = StoreShareState(share);
  ASSERT_EQ(stored.size(), kShareStateSize);
  std::vector<uint8_t> shared(1024, 0), download(1024, 0);
  std::memcpy(shared.data(), "/srv/shared", 11);
  std::memcpy(download.data(), "/srv/in", 7);
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 1024), shared);
  EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 1024, stored.begin() + 2048), download);

  // Read back through the preference stream: the search id starts again and
  // the host's document type and JPEG are offered whatever was stored.
  std::vector<uint8_t> stream(1, 3);
  const std::vector<uint8_t> options = StoreOptions(globals().options);
  stream.insert(stream.end(), options.begin(), options.end());
  stream.insert(stream.end(), stored.begin(), stored.end());
  stream.resize(stream.size() + kConfirmationsSize + 4, 0);
  InputPipe* pipe = nullptr;
  ASSERT_EQ(procs().NewInputPipe(&pipe, stream.data(), uint32_t(stream.size())), 0);
  SettingsStreamRecord record{};
  record.input = pipe;
  Send(TM_PREFS_READ, &record);
  procs().DisposeInputPipe(pipe);
  EXPECT_STREQ(globals().share.sharedFolder, "/srv/shared");
  EXPECT_EQ(globals().share.searchIdLow, 1u);
  EXPECT_EQ(globals().share.fileTypeMask, 0x13u);
  EXPECT_EQ(globals().share.listingRequests, 0u);
}

TEST_F(ShareStateTest, StoredFoldersWithoutAnEndKeepTheDefaults) {
  const std::string before = globals().share.sharedFolder;
  std::vector<uint8_t> stored = StoreShareState(globals().share);
  std::memset(stored.data(), 'x', 1024);         // the shared folder fills its field
  std::memset(stored.data() + 1024, 'y', 1024);  // and so does the download folder
  LoadShareState(stored.data(), globals().share);
  EXPECT_EQ(globals().share.sharedFolder, before);
  EXPECT_STREQ(globals().share.downloadFolder, (dataHome() / "lumaro/Downloads").c_str());
}

TEST_F(ShareStateTest, NaturalLanguageGreysTheSearchTypeAndTheAndCriteria) {
  host::UserScript& user = host_.host().ui().script();
  user.SetValue(kOptionSearchType, 3).SetValue(kOptionMaxResults, 40).SetValue(kOptionNaturalLanguage, 1);
  // Greyed now, the search type is out of the user's reach.
  user.SetValue(kOptionSearchType, 4).PressItem(1);
  ASSERT_EQ(RunShareSearchOptions(), 1);
  ASSERT_EQ(host_.host().ui().missingTemplates().size(), 1u);
  const host::ShownDialog& shown = host_.host().ui().shownDialogs().back();
  // Opened as stored: "Contains", 20 results, both choices enabled.
  EXPECT_EQ(shown.OpenedItem(kOptionSearchType)->value, 2);
  EXPECT_EQ(shown.OpenedItem(kOptionMaxResults)->value, 20);
  EXPECT_TRUE(shown.OpenedItem(kOptionAllWords)->enabled);
  for (const host::ItemSnapshot& item : shown.closed) {
    if (item.id == kOptionAllWords || item.id == kOptionSearchType) {
      EXPECT_FALSE(item.enabled) << item.id;
    }
  }
  EXPECT_EQ(globals().share.naturalLanguage, 1);
  EXPECT_EQ(globals().share.maxResults, 40);
  EXPECT_EQ(globals().share.shareSearchType, 2);

  // Opened again with it ticked, the two start greyed; unticked they come back.
  user.SetValue(kOptionNaturalLanguage, 0).PressItem(1);
  ASSERT_EQ(RunShareSearchOptions(), 1);
  const host::ShownDialog& again = host_.host().ui().shownDialogs().back();
  EXPECT_FALSE(again.OpenedItem(kOptionAllWords)->enabled);
  for (const host::ItemSnapshot& item : again.closed) {
    if (item.id == kOptionAllWords || item.id == kOptionSearchType) {
      EXPECT_TRUE(item.enabled) << item.id;
    }
  }
}

TEST(ShareTextTest, SizesTimesNamesAndStatuses) {
  for (const auto& [bytes, text] :
       {std::pair{1000000.0, "976.56 KB"}, std::pair{1000.0, "1000 B"}, std::pair{1001.0, "0.98 KB"},
        std::pair{1000001.0, "0.95 MB"}, std::pair{0.0, "0 B"}}) {
    EXPECT_EQ(FormatSize(bytes), text) << bytes;
  }
  for (const auto& [minutes, text] :
       {std::pair{0.5, "30 secs"}, std::pair{90.0, "1 hrs 30mins"}, std::pair{60.0, "60 min 0 secs"},
        std::pair{1440.0, "24 hrs 0mins"}, std::pair{1500.0, "1 days 1hrs"}}) {
    EXPECT_EQ(FormatTimeLeft(minutes), text) << minutes;
  }
  EXPECT_EQ(CellName("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrst");
  EXPECT_EQ(CellName("short"), "short");
}

TEST_F(ShareStateTest, TheTransferColumnsOfAJob) {
  TransferJob job{};
  std::strcpy(job.name, "tree.lmv");
  job.totalBytes = 1001;
  EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 1), "tree.lmv");
  EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 2), "0.98 KB");
  EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 3), "0%");
  // Nothing received yet: the status tells.
  for (const auto& [status, text] :
       {std::pair{0, "Unknown"}, std::pair{7004, "Request Queued."}, std::pair{50, "Job Canceled"},
        std::pair{4, "Server busy"}, std::pair{5, "Server down"}, std::pair{6, "Connection failed"},
        std::pair{99, "Error Transfer"}}) {
    job.status = status;
    EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 4), text) << status;
  }
  // Half received in 60 seconds: 60 more, one minute.
  job.status = 0;
  job.totalBytes = 2000;
  job.doneBytes = 1000;
  job.startedAt = 100;
  job.lastUpdate = 160;
  EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 3), "50%");
  EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 4), "60 secs");
  job.elapsedMs = 120000;  // an upload counts its own milliseconds
  EXPECT_EQ(TransferColumnText(job, TransferKind::kUpload, 4), "2 min 0 secs");
  // A job of no size shows no share of it.
  job.totalBytes = 0;
  EXPECT_EQ(TransferColumnText(job, TransferKind::kDownload, 3), "0%");
}

TEST(ShareFileTypesTest, TheTextOfTheOfferedTypes) {
  EXPECT_EQ(FileTypesText(0), "");
  EXPECT_EQ(FileTypesText(0xFFFFFFFFu),
            ".lmv;.lm5;.jpg;.jpeg;.gif;.giff;.bmp;.iff;.img;.pcd;.pcx;.pgm;.ico;.icon;.png;.png;.psd;.ras;.sgi;.mp3;"
            ".tga;.tif;.tiff;.wmf;.eps;.epsf;.cdr;.cmx");
  EXPECT_EQ(FileTypesText(0x2 | 0x8), ".jpg;.jpeg;.bmp");
  EXPECT_EQ(FileTypesText(1u << 18), ".cdr;.cmx");
}

TEST(ShareLoginTest, TheLoginIdAsANumber) {
  EXPECT_EQ(ParseLoginId("abc"), 0);
  EXPECT_EQ(ParseLoginId(""), 0);
  EXPECT_EQ(ParseLoginId("1234567890123456789"), 1234567890123456789);
  EXPECT_EQ(ParseLoginId("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(ParseLoginId("99999999999999999999"), 0);  // past 64 bits
  EXPECT_EQ(ParseLoginId("42x"), 42);
}

}  // namespace
}  // namespace lm::macros::testing
