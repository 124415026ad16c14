// The shared-memory channel: messages cross between two processes whole,
// bounded waits answer their statuses, lengths the other side wrote are
// checked before a copy, and the areas are the user's alone while open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "sharing/share_channel.h"

namespace lm::macros {
namespace {

std::string ShmPath(const std::string& name) { return "/dev/shm" + platform::SharedObjectName(name); }

std::string Text(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

// The partner's side in a process of its own: ready, then each message read
// is answered as "got:" and the message.
[[noreturn]] void RunPartner() {
  SharedArea in(0, kChannelInSuffix);
  SharedArea out(0, kChannelOutSuffix);
  if (in.Open(true) != 1 || out.Open(true) != 1) _exit(2);
  in.Signal(1);
  if (!in.WaitFor(0, 5000) || !in.Lock(1000)) _exit(3);
  char buffer[64] = {};
  const int32_t read = in.Memory().Read(buffer, sizeof buffer);
  in.Unlock();
  in.Signal(1);
  if (read < 0 || !out.Lock(1000)) _exit(4);
  AreaView reply = out.Memory();
  reply.Attach(77);
  reply.Clear();
  const std::string answer = "got:" + std::string(buffer, size_t(read));
  if (reply.AppendBytes(answer.data(), uint32_t(answer.size())) != kChannelDone) _exit(5);
  out.Unlock();
  out.Signal(0);
  _exit(0);
}

TEST(ShareChannelTest, AMessageCrossesToAnotherProcessWholeAndItsReplyComesBack) {
  ShareChannel channel;
  ASSERT_EQ(channel.OpenChannel(), kChannelDone);
  const pid_t partner = fork();
  ASSERT_GE(partner, 0);
  if (partner == 0) RunPartner();
  EXPECT_EQ(channel.PostChannelMessage(5, "hello world", 11), kChannelDone);
  ChannelReply reply;
  EXPECT_EQ(channel.WaitChannelReply(&reply, 5000), kChannelDone);
  EXPECT_EQ(reply.code, 77u);
  EXPECT_EQ(Text(reply.data), "got:hello world");
  int status = -1;
  ASSERT_EQ(waitpid(partner, &status, 0), partner);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ShareChannelTest, TheAreasAreTheUsersAloneAndOnlyWhileOpen) {
  {
    ShareChannel channel;
    ASSERT_EQ(channel.OpenChannel(), kChannelDone);
    for (const char* name : {"TarnwellAreaA", "TarnwellAreaB", "TarnwellEventModifiedA", "TarnwellEventFreeB",
                             "TarnwellMutexA", "TarnwellMutexB"}) {
      struct stat info {};
      ASSERT_EQ(stat(ShmPath(name).c_str(), &info), 0) << name;
      EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
      EXPECT_EQ(info.st_uid, geteuid()) << name;
    }
    AreaView in = channel.inArea()->Memory();
    EXPECT_EQ(in.Word(20), kChannelInSize);
    EXPECT_EQ(channel.outArea()->Memory().Word(20), kChannelOutSize);
    // A second channel of the same names is refused and leaves the first one's memory as it is.
    in.SetWord(24, 9);
    ShareChannel second;
    EXPECT_EQ(second.OpenChannel(), kChannelCreateFailed);
    EXPECT_EQ(in.Word(24), 9u);
    EXPECT_EQ(second.inArea(), nullptr);
  }
  struct stat info {};
  EXPECT_NE(stat(ShmPath("TarnwellAreaA").c_str(), &info), 0);
  SharedArea gone(0, kChannelInSuffix);
  EXPECT_EQ(gone.Open(true), 0);
}

TEST(ShareChannelTest, AnAreaSomeoneElseCouldReachOrOfAnotherSizeIsNotOpened) {
  struct Case {
    const char* what;
    mode_t mode;
    uint32_t sizeWord;
  };
  for (const Case& c : {Case{"readable by the group", 0640, kChannelInSize},
                        Case{"size word not the mapping's", 0600, kChannelInSize * 2}}) {
    ShareChannel channel;
    ASSERT_EQ(channel.OpenChannel(), kChannelDone);
    // An impostor in the area's place.
    channel.inArea()->Memory().SetWord(20, c.sizeWord);
    ASSERT_EQ(chmod(ShmPath("TarnwellAreaA").c_str(), c.mode), 0);
    SharedArea opened(0, kChannelInSuffix);
    EXPECT_EQ(opened.Open(true), 0) << c.what;
    EXPECT_EQ(opened.View(), nullptr) << c.what;
  }
}

TEST(ShareChannelTest, BoundedWaitsAndCheckedLengthsAnswerTheirStatuses) {
  ShareChannel channel;
  ASSERT_EQ(channel.OpenChannel(), kChannelDone);
  SharedArea partnerIn(0, kChannelInSuffix);
  SharedArea partnerOut(0, kChannelOutSuffix);
  ASSERT_EQ(partnerIn.Open(true), 1);
  ASSERT_EQ(partnerOut.Open(true), 1);

  // No partner has freed the in-area: the post gives up after its wait.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(channel.PostChannelMessage(1, "x", 1), kChannelNoAccess);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Freed, a message larger than the area is refused and the area stays free.
  partnerIn.Signal(1);
  const std::vector<uint8_t> large(kChannelInSize - kChannelHeaderSize + 1, 'a');
  EXPECT_EQ(channel.PostChannelMessage(1, large.data(), uint32_t(large.size())), kChannelNoRoom);
  EXPECT_EQ(channel.PostChannelMessage(1, large.data(), uint32_t(large.size() - 1)), kChannelDone);
  EXPECT_EQ(partnerIn.Memory().UsedLength(), large.size() - 1);
  // Full: nobody read it, so the next one times out.
  EXPECT_EQ(channel.PostChannelMessage(1, "x", 1), kChannelNoAccess);

  // A partner that never answers.
  ChannelReply reply;
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(channel.WaitChannelReply(&reply, 100), kChannelNoReply);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  struct Case {
    const char* what;
    uint32_t length;
    bool emptyIsReply;
    int32_t status;
    size_t received;
  };
  for (const Case& c : {Case{"a length past the area", kChannelOutSize, false, kChannelNoReply, 0},
                        Case{"a length that wraps", 0xFFFFFFF0u, false, kChannelNoReply, 0},
                        Case{"an empty reply", 0, false, kChannelNoReply, 0},
                        Case{"an empty reply taken as one", 0, true, kChannelDone, 0},
                        Case{"the whole area", kChannelOutSize - kChannelHeaderSize, false, kChannelDone,
                             kChannelOutSize - kChannelHeaderSize}}) {
    ASSERT_TRUE(partnerOut.Lock(200)) << c.what;
    AreaView out = partnerOut.Memory();
    out.Attach(9);
    out.SetWord(12, c.length);
    partnerOut.Unlock();
    partnerOut.Signal(0);
    EXPECT_EQ(channel.WaitChannelReply(&reply, 1000, c.emptyIsReply), c.status) << c.what;
    EXPECT_EQ(reply.data.size(), c.received) << c.what;
    // Read or refused, the message is gone and the partner may write again.
    EXPECT_EQ(out.UsedLength(), 0u) << c.what;
    EXPECT_TRUE(partnerOut.WaitFor(1, 0)) << c.what;
  }
}

TEST(ShareChannelTest, ThePartnerStartsWithTheAreasOnItsArgumentsAndMessage1001Waiting) {
  EXPECT_EQ(PartnerArguments(),
            (std::vector<std::string>{"/in_name=A", "/out_name=B", "/in_size=16384", "/out_size=65536"}));
  ShareChannel channel;
  ASSERT_EQ(channel.OpenChannel(), kChannelDone);
  PartnerStart start{{"ab", "", "cde", "f"}, {1, 2, 3, 0xFFFFFFFF}};
  const int32_t started = channel.LaunchPartner("/bin/true", "-5", start, "/");
  EXPECT_GT(started, 0);
  AreaView in = channel.inArea()->Memory();
  EXPECT_EQ(in.Code(), kMessageStartRequest);
  std::vector<uint8_t> message(in.UsedLength());
  ASSERT_EQ(in.Read(message.data(), uint32_t(message.size())), int32_t(message.size()));
  const std::vector<uint8_t> expected = {
      1, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,           // 1, id -5
      2, 0, 0, 0, 'a',  'b',  0,    0,    0,    0,    80,   0,    0,    0,  // texts 1, 2, 80
      3, 0, 0, 0, 'c',  'd',  'e',  1,    0,    0,    0,    'f',            // texts 3, 4
      1, 0, 0, 0, 2,    0,    0,    0,    3,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(message, expected);
  EXPECT_EQ(channel.LaunchPartner("/nonexistent/partner", "1", start, ""), 0);

  // With the in-area held by the partner, nothing starts.
  SharedArea partnerIn(0, kChannelInSuffix);
  ASSERT_EQ(partnerIn.Open(true), 1);
  ASSERT_TRUE(partnerIn.Lock(200));
  EXPECT_EQ(channel.LaunchPartner("/bin/true", "1", start, ""), kChannelNoAccess);
}

}  // namespace
}  // namespace lm::macros
