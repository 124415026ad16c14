// The download and upload lists: how jobs are listed and updated, found for
// clearing, and how the open pane's list views follow them.
#include "sharing/share_transfers.h"
#include "macros_fixture.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "sharing/share_ids.h"
#include "sharing/share_pane.h"
#include "sharing/share_state.h"

namespace lm::macros::testing {
namespace {

class ShareTransfersTest : public MacrosTest {
 protected:
  ShareTransfersTest() {
    LoadSample();
    globals().share.sharingDisabled = 1;
    platform::UseManualClock(40000);
    OpenSharePaneWindow(1);
    pane_ = globals().share.sharingPalette;
  }
  ~ShareTransfersTest() override { ClearTransferJobs(); }

  int32_t ListRows(int32_t item) {
    auto* list = static_cast<platform::HWND>(procs().GetDialogItemWindow(pane_, item));
    return int32_t(platform::SendMessageA(list, platform::LVM_GETITEMCOUNT, 0, 0));
  }
  static TransferJob Download(int32_t number) {
    TransferJob job{};
    EXPECT_TRUE(GetDownloadJob(&job, number));
    return job;
  }
  static void Progress(uint64_t file, uint64_t key, double done, const char* name = "tree.lmd") {
    AddOrUpdateDownload(0, file, key, {100, done, 7}, name, kActionProgress, {}, 0);
  }

  DialogWindow* pane_ = nullptr;
};

TEST_F(ShareTransfersTest, ProgressListsAnUnknownDownloadAtTheEndAndUpdatesAKnownOne) {
  ASSERT_NE(pane_, nullptr);
  AddOrUpdateDownload(0xFFFFFFFFFFFFFFF0ull, 5, 1, {100, 0, 1}, "first.jpg", kActionOpen, {1, 2, 3, 4}, 9);
  Progress(6, 1, 10);
  ASSERT_EQ(DownloadCount(), 2);
  EXPECT_EQ(ListRows(kDownloadList), 2);
  EXPECT_STREQ(Download(0).userText, "18446744073709551600");
  EXPECT_EQ(Download(0).placeRect[3], 4);
  EXPECT_STREQ(Download(1).name, "tree.lmd");
  EXPECT_EQ(Download(1).startedAt, 0.0);
  // Updates keep the job where it is; the first one starts its clock.
  platform::AdvanceClock(2000);
  Progress(6, 1, 40);
  platform::AdvanceClock(3000);
  Progress(6, 1, 70);
  ASSERT_EQ(DownloadCount(), 2);
  EXPECT_EQ(Download(1).doneBytes, 70);
  EXPECT_EQ(Download(1).startedAt, 42.0);
  EXPECT_EQ(Download(1).lastUpdate, 45.0);
  // Another action only changes the action and the place, and clears the status.
  TransferJob failed = Download(1);
  failed.status = kTransferServerBusy;
  PutDownloadJob(failed, 1);
  AddOrUpdateDownload(0, 6, 1, {1, 1, 1}, "other", kActionPlace, {5, 6, 7, 8}, 0);
  EXPECT_EQ(Download(1).action, kActionPlace);
  EXPECT_EQ(Download(1).status, 0);
  EXPECT_EQ(Download(1).doneBytes, 70);
  EXPECT_EQ(Download(1).placeRect[0], 5);
  // Same file, other key: another job. A long name is cut to fit.
  Progress(6, 2, 0, std::string(3000, 'n').c_str());
  ASSERT_EQ(DownloadCount(), 3);
  EXPECT_EQ(std::strlen(Download(2).name), 1023u);
  EXPECT_EQ(FindDownloadJob(6, 2), 2);
  EXPECT_EQ(FindDownloadJob(2, 6), -1);
  // A put past the count changes nothing.
  PutDownloadJob(failed, 3);
  EXPECT_EQ(DownloadCount(), 3);
  EXPECT_EQ(ListRows(kDownloadList), 3);
}

TEST_F(ShareTransfersTest, FindersAnswerTheLastMatchSoClearingGoesFromTheEnd) {
  struct Case {
    int32_t status;
    int32_t action;
    double done;
  };
  const Case cases[] = {{kTransferQueued, 1, 100}, {4, 0, 100}, {0, 3, 100}, {50, 0, 10}, {0, 2, 10}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    AddOrUpdateDownload(0, i, 1, {100, cases[i].done, 1}, "f", cases[i].action, {}, 0);
    TransferJob job = Download(int32_t(i));
    job.status = cases[i].status;
    PutDownloadJob(job, int32_t(i));
  }
  int32_t number = -1;
  TransferJob job{};
  ASSERT_TRUE(FindFailedDownload(&number, &job));
  EXPECT_EQ(number, 3);
  EXPECT_EQ(job.status, 50);
  ASSERT_TRUE(FindNoActionDownload(&number, &job));
  EXPECT_EQ(number, 3);
  ASSERT_TRUE(FindCompletedDownloadWithAction(&number, &job));
  EXPECT_EQ(number, 2);
  RemoveDownloadJob(3);
  ASSERT_TRUE(FindFailedDownload(&number, nullptr));
  EXPECT_EQ(number, 1);
  RemoveDownloadJob(1);
  EXPECT_FALSE(FindFailedDownload(&number, nullptr));
  // The queued job stays; rows went with their jobs.
  ASSERT_EQ(DownloadCount(), 3);
  EXPECT_EQ(Download(0).status, kTransferQueued);
  EXPECT_EQ(Download(1).fileId, 2u);
  EXPECT_EQ(ListRows(kDownloadList), 3);
}

TEST_F(ShareTransfersTest, UploadsAreFoundByTheirLowWordsWhileThePaneIsClosedToo) {
  procs().ClosePalette(pane_);
  ASSERT_EQ(globals().share.sharingPalette, nullptr);
  const uint64_t file = 0x123456789ABCDEF0ull;
  AddOrUpdateUpload(77, file, 0x1FFFFFFFFull, {500, 100, 30}, "up.jpg");
  platform::AdvanceClock(1000);
  AddOrUpdateUpload(77, file, 0x1FFFFFFFFull, {500, 500, 60}, "up.jpg");
  ASSERT_EQ(UploadCount(), 1);
  TransferJob job{};
  ASSERT_TRUE(GetUploadJob(&job, 0));
  EXPECT_EQ(job.doneBytes, 500);
  EXPECT_EQ(job.startedAt, 40.0);
  EXPECT_EQ(job.lastUpdate, 41.0);
  EXPECT_EQ(FindUploadJob(int32_t(uint32_t(file)), -1), 0);
  int32_t number = -1;
  EXPECT_TRUE(FindCompletedUpload(&number, nullptr));
  EXPECT_EQ(number, 0);
  // The pane opened again shows the job listed meanwhile.
  OpenSharePaneWindow(1);
  pane_ = globals().share.sharingPalette;
  ASSERT_NE(pane_, nullptr);
  EXPECT_EQ(ListRows(kUploadList), 1);
}

}  // namespace
}  // namespace lm::macros::testing
