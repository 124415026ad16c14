// The undo history as modules drive it: through UndoService and through the
// plain HostProcs operations, with the record procedures' calls logged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/tools.h"
#include "host/undo.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"

namespace {

using lm::UndoRecord;

struct Call {
  uint32_t id;
  uint32_t code;
  bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Call& call) {
  return out << "{" << call.id << ", 0x" << std::hex << call.code << std::dec << "}";
}

std::vector<Call> gCalls;
// A service record's data starts with its id.
int32_t gServiceResult = 0;
int32_t ServiceProc(UndoRecord* /*record*/, int32_t code, void* data) {
  gCalls.push_back({*static_cast<uint32_t*>(data), uint32_t(code)});
  return gServiceResult;
}
// A plain record's id is its handle's data word.
uint8_t PlainProc(UndoRecord* /*record*/, void* procData, uint32_t code, void* /*data*/) {
  gCalls.push_back({uint32_t(reinterpret_cast<uintptr_t>(procData)), code});
  return 1;
}

constexpr uint32_t kUndoOwner = lm::FourCC("TexU");

class UndoTest : public ::testing::Test {
 protected:
  UndoTest() { gCalls.clear(), gServiceResult = 0; }

  lm::UndoService& service() { return *host.services().undo; }
  lm::HostProcs& procs() { return host.procs(); }
  lm::host::Undo& undo() { return host.undo(); }

  UndoRecord* MakeService(uint32_t id, uint32_t owner = 0) {
    UndoRecord* record = nullptr;
    EXPECT_EQ(service().NewUndoRecord(&record, &ServiceProc, 8, owner), 0);
    *static_cast<uint32_t*>(service().GetUndoRecordData(record)) = id;
    return record;
  }
  UndoRecord* PostService(uint32_t id, uint32_t owner = 0) {
    UndoRecord* record = MakeService(id, owner);
    EXPECT_EQ(service().PostUndoRecord(record, 0), 0);
    return record;
  }
  UndoRecord* MakePlain(uint32_t id, uint32_t owner = kUndoOwner) {
    const lm::UndoProcHandle handle{&PlainProc, reinterpret_cast<void*>(uintptr_t(id))};
    return procs().NewUndoRecord(&handle, owner);
  }
  UndoRecord* PostPlain(uint32_t id, uint32_t owner = kUndoOwner) {
    UndoRecord* record = MakePlain(id, owner);
    EXPECT_EQ(procs().PostUndoRecord(record, owner), 0);
    return record;
  }
  // A named step of service records.
  void ServiceStep(std::vector<uint32_t> ids, const char* name) {
    ASSERT_EQ(service().BeginUndoGroup(), 0);
    for (uint32_t id : ids) PostService(id);
    service().SetUndoText((std::string("Undo ") + name).c_str(), (std::string("Redo ") + name).c_str());
    ASSERT_EQ(service().EndUndoGroup(0), 0);
  }

  lm::host::Host host;
};

TEST_F(UndoTest, TheServiceTableIsOneOfTheHostServices) {
  ASSERT_NE(host.services().undo, nullptr);
  EXPECT_EQ(host.globals().hostServices->undo, host.services().undo);
}

TEST_F(UndoTest, UndoRunsAStepBackwardsAndRedoForwardsAcrossGroups) {
  ServiceStep({1, 2}, "A");
  // Step B: a service record, then a nested group (UndoService and the plain
  // step bracket are one family) holding a plain record.
  ASSERT_EQ(service().BeginUndoGroup(), 0);
  PostService(3);
  procs().BeginUndoStep();
  PostPlain(4);
  procs().EndUndoStep();
  service().SetUndoText("Undo B", "Redo B");
  ASSERT_EQ(service().EndUndoGroup(0), 0);

  EXPECT_EQ(undo().UndoStepCount(), 2u);
  EXPECT_EQ(undo().UndoText(), "Undo B");
  EXPECT_TRUE(gCalls.empty());

  EXPECT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{4, lm::TM_UNDO}, {3, lm::kUndoCodeUndo}}));
  EXPECT_EQ(undo().UndoText(), "Undo A");
  EXPECT_EQ(undo().RedoText(), "Redo B");

  gCalls.clear();
  EXPECT_EQ(service().UndoLast(), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{2, 1}, {1, 1}}));
  EXPECT_FALSE(undo().CanUndo());
  EXPECT_EQ(undo().UndoStep(), lm::kResultRefused);
  EXPECT_EQ(undo().RedoText(), "Redo A");

  gCalls.clear();
  EXPECT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{1, 2}, {2, 2}, {3, 2}, {4, lm::TM_REDO}}));
  EXPECT_FALSE(undo().CanRedo());
  EXPECT_EQ(undo().RedoStep(), lm::kResultRefused);
  EXPECT_EQ(undo().UndoText(), "Undo B");
}

TEST_F(UndoTest, AFailingProcedureIsTheResultButTheStepStillMoves) {
  ServiceStep({1, 2}, "A");
  gServiceResult = -43;
  EXPECT_EQ(undo().UndoStep(), -43);
  EXPECT_EQ(gCalls.size(), 2u);
  EXPECT_EQ(undo().RedoStepCount(), 1u);
}

TEST_F(UndoTest, NothingIsUndoneWhileAGroupIsOpen) {
  ServiceStep({1}, "A");
  ASSERT_EQ(service().BeginUndoGroup(), 0);
  EXPECT_FALSE(undo().CanUndo());
  EXPECT_EQ(undo().UndoStep(), lm::kResultRefused);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(service().EndUndoGroup(0), 0);
  EXPECT_TRUE(undo().CanUndo());
  // An end without a group changes nothing and hands the status back.
  EXPECT_EQ(service().EndUndoGroup(7), 7);
  EXPECT_EQ(undo().UndoStepCount(), 1u);
}

TEST_F(UndoTest, ANonzeroStatusTakesTheGroupBackAndDropsIt) {
  for (int32_t status : {lm::kUndoGroupCancelled, lm::kResultOutOfMemory, 5}) {
    SCOPED_TRACE(status);
    undo().Clear();
    ServiceStep({1}, "A");
    ASSERT_EQ(undo().UndoStep(), 0);  // leaves a redo step that must survive
    gCalls.clear();

    ASSERT_EQ(service().BeginUndoGroup(), 0);
    PostService(2);
    PostPlain(3);
    service().SetUndoText("Undo C", "Redo C");
    EXPECT_EQ(service().EndUndoGroup(status), status);

    EXPECT_EQ(gCalls, (std::vector<Call>{{3, lm::TM_UNDO},
                                         {2, lm::kUndoCodeUndo},
                                         {3, lm::TM_UNDO_FREED_UNDONE},
                                         {2, lm::kUndoCodeDiscardedUndone}}));
    EXPECT_EQ(undo().UndoStepCount(), 0u);
    EXPECT_EQ(undo().RedoStepCount(), 1u);
    EXPECT_EQ(undo().RedoText(), "Redo A");
    EXPECT_EQ(undo().LiveRecords(), 1u);
  }
}

TEST_F(UndoTest, ACancelledInnerGroupKeepsTheOuterGroupsChanges) {
  ASSERT_EQ(service().BeginUndoGroup(), 0);
  PostService(1);
  ASSERT_EQ(service().BeginUndoGroup(), 0);
  PostService(2);
  EXPECT_EQ(service().EndUndoGroup(lm::kUndoGroupCancelled), lm::kUndoGroupCancelled);
  PostService(3);
  ASSERT_EQ(service().EndUndoGroup(0), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{2, 1}, {2, 4}}));

  gCalls.clear();
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{3, 1}, {1, 1}}));
}

TEST_F(UndoTest, RecordsAreToldWhetherTheirChangeWasInEffectWhenTheyGo) {
  ServiceStep({1}, "S1");
  PostPlain(2);
  ServiceStep({3}, "S3");
  PostPlain(4);
  ASSERT_EQ(undo().UndoStep(), 0);
  ASSERT_EQ(undo().UndoStep(), 0);
  gCalls.clear();

  // Quitting the tools empties the history while the modules are still there.
  host.tools().QuitAll();
  EXPECT_EQ(gCalls, (std::vector<Call>{{4, lm::TM_UNDO_FREED_UNDONE},
                                       {3, lm::kUndoCodeDiscardedUndone},
                                       {2, lm::TM_UNDO_FREED_DONE},
                                       {1, lm::kUndoCodeDiscardedDone}}));
  EXPECT_EQ(undo().LiveRecords(), 0u);
  EXPECT_EQ(lm::TM_UNDO_FREED_UNDONE, 0x09000002u);
  EXPECT_EQ(lm::TM_UNDO_FREED_DONE, 0x09000003u);
}

TEST_F(UndoTest, ANewStepDropsTheRedoListAsUndone) {
  ServiceStep({1}, "A");
  PostPlain(2);
  ASSERT_EQ(undo().UndoStep(), 0);
  ASSERT_EQ(undo().UndoStep(), 0);
  gCalls.clear();

  // An empty or cancelled group is no new step.
  ASSERT_EQ(service().BeginUndoGroup(), 0);
  service().EndUndoGroup(0);
  EXPECT_EQ(undo().RedoStepCount(), 2u);

  PostService(3);
  EXPECT_EQ(gCalls, (std::vector<Call>{{2, lm::TM_UNDO_FREED_UNDONE}, {1, lm::kUndoCodeDiscardedUndone}}));
  EXPECT_EQ(undo().RedoStepCount(), 0u);
  EXPECT_EQ(undo().UndoStepCount(), 1u);
}

TEST_F(UndoTest, TheDepthDropsTheOldestStepsAsDone) {
  undo().SetDepth(2);
  ServiceStep({1}, "A");
  PostPlain(2);
  ServiceStep({3, 4}, "C");
  EXPECT_EQ(gCalls, (std::vector<Call>{{1, lm::kUndoCodeDiscardedDone}}));
  EXPECT_EQ(undo().UndoStepCount(), 2u);

  gCalls.clear();
  undo().SetDepth(1);
  EXPECT_EQ(gCalls, (std::vector<Call>{{2, lm::TM_UNDO_FREED_DONE}}));
  EXPECT_EQ(undo().UndoText(), "Undo C");

  // No depth: nothing is kept, and the change stays in effect.
  gCalls.clear();
  undo().SetDepth(0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{4, 3}, {3, 3}}));
  EXPECT_FALSE(undo().CanUndo());
}

TEST_F(UndoTest, AFailedOrUnrecordedServicePostDropsTheRecordAtOnce) {
  UndoRecord* failed = MakeService(1);
  EXPECT_EQ(service().PostUndoRecord(failed, -50), -50);
  EXPECT_EQ(gCalls, (std::vector<Call>{{1, lm::kUndoCodeDiscardedUndone}}));

  gCalls.clear();
  host.globals().undoRecordingOff = 1;
  UndoRecord* unrecorded = MakeService(2);
  EXPECT_EQ(service().PostUndoRecord(unrecorded, 0), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{2, lm::kUndoCodeDiscardedDone}}));
  EXPECT_EQ(undo().UndoStepCount(), 0u);
  EXPECT_EQ(undo().LiveRecords(), 0u);
  // A record that is gone cannot be posted again.
  EXPECT_EQ(service().PostUndoRecord(unrecorded, 0), lm::kResultRefused);
}

TEST_F(UndoTest, AnUnpostedPlainRecordIsTheCallersToDiscard) {
  host.globals().undoRecordingOff = 1;
  UndoRecord* record = MakePlain(1);
  ASSERT_NE(record, nullptr);
  EXPECT_NE(procs().PostUndoRecord(record, kUndoOwner), 0);
  EXPECT_EQ(undo().LiveRecords(kUndoOwner), 1u);
  procs().DiscardUndoRecord(record, 0, 0);
  EXPECT_TRUE(gCalls.empty()) << "a record that never was in the history is not told";
  EXPECT_EQ(undo().LiveRecords(kUndoOwner), 0u);

  host.globals().undoRecordingOff = 0;
  UndoRecord* posted = PostPlain(2);
  EXPECT_NE(procs().PostUndoRecord(posted, kUndoOwner), 0) << "posted twice";
  const lm::UndoProcHandle noProc{nullptr, nullptr};
  EXPECT_EQ(procs().NewUndoRecord(&noProc, kUndoOwner), nullptr);
}

TEST_F(UndoTest, ARecordDiscardedFromTheHistoryLeavesItsStep) {
  ServiceStep({1}, "A");
  UndoRecord* lone = PostPlain(2);
  ASSERT_EQ(service().BeginUndoGroup(), 0);
  UndoRecord* inGroup = PostPlain(3);
  procs().DiscardUndoRecord(inGroup, 0, 0);
  PostPlain(4);
  ASSERT_EQ(service().EndUndoGroup(0), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{3, lm::TM_UNDO_FREED_DONE}}));

  gCalls.clear();
  procs().DiscardUndoRecord(lone, 0, 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{2, lm::TM_UNDO_FREED_DONE}}));
  EXPECT_EQ(undo().UndoStepCount(), 2u) << "the step left empty is gone";

  gCalls.clear();
  ASSERT_EQ(undo().UndoStep(), 0);
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{4, lm::TM_UNDO}, {1, 1}}));
}

// Records that procedures try to post while the history replays or lets go
// would belong to no step.
UndoRecord* gPostedDuringReplay = nullptr;
int32_t gPostResultDuringReplay = 0;
int32_t PostingProc(UndoRecord* /*record*/, int32_t code, void* /*data*/) {
  if (code != lm::kUndoCodeUndo) return 0;
  lm::UndoService& service = *lm::host::CurrentHost().services().undo;
  service.NewUndoRecord(&gPostedDuringReplay, &ServiceProc, 4, 0);
  *static_cast<uint32_t*>(service.GetUndoRecordData(gPostedDuringReplay)) = 99;
  gPostResultDuringReplay = service.PostUndoRecord(gPostedDuringReplay, 0);
  return 0;
}

TEST_F(UndoTest, NothingIsRecordedWhileTheHistoryReplays) {
  UndoRecord* record = nullptr;
  ASSERT_EQ(service().NewUndoRecord(&record, &PostingProc, 0, 0), 0);
  ASSERT_EQ(service().PostUndoRecord(record, 0), 0);
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(gPostResultDuringReplay, 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{99, lm::kUndoCodeDiscardedDone}}));
  EXPECT_EQ(undo().UndoStepCount(), 0u);
  EXPECT_EQ(undo().RedoStepCount(), 1u);
  EXPECT_EQ(host.globals().undoRecordingOff, 0) << "put back after the replay";
}

TEST_F(UndoTest, TextsNameTheOpenGroupTheLoneRecordOrTheNextStep) {
  // Outside a group: the step a lone record just made...
  PostService(1);
  char buffer[32];
  std::strcpy(buffer, "Undo Flow");
  service().SetUndoText(buffer, "Redo Flow");
  std::strcpy(buffer, "overwritten");
  EXPECT_EQ(undo().UndoText(), "Undo Flow");
  // ...or, when that step is named already, the next step.
  service().SetUndoText("Undo Replace", "Redo Replace");
  EXPECT_EQ(undo().UndoText(), "Undo Flow");
  PostPlain(2);
  EXPECT_EQ(undo().UndoText(), "Undo Replace");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(undo().RedoText(), "Redo Replace");
  EXPECT_EQ(undo().UndoText(), "Undo Flow");
  // An unnamed step has empty texts.
  PostPlain(3);
  EXPECT_EQ(undo().UndoText(), "");
}

TEST_F(UndoTest, RecordDataGrowsKeepsItsBytesAndStaysPutWhileLocked) {
  UndoRecord* record = MakePlain(1);
  EXPECT_EQ(procs().GetUndoRecordDataSize(record), 0u);
  ASSERT_EQ(procs().SetUndoRecordDataSize(record, 4), 1);
  std::memcpy(procs().GetUndoRecordData(record), "abcd", 4);
  ASSERT_EQ(procs().SetUndoRecordDataSize(record, 8), 1);
  EXPECT_EQ(std::memcmp(procs().GetUndoRecordData(record), "abcd\0\0\0\0", 8), 0);

  procs().LockUndoRecord(record);
  void* locked = procs().GetUndoRecordData(record);
  EXPECT_EQ(procs().SetUndoRecordDataSize(record, 64), 0) << "growing would move a locked block";
  EXPECT_EQ(procs().SetUndoRecordDataSize(record, 2), 1);
  EXPECT_EQ(procs().SetUndoRecordDataSize(record, 6), 1) << "within the block it had";
  EXPECT_EQ(procs().GetUndoRecordData(record), locked);
  EXPECT_EQ(std::memcmp(locked, "ab\0\0\0\0", 6), 0);
  procs().UnlockUndoRecord(record);
  procs().UnlockUndoRecord(record);  // one unlock too many is harmless
  EXPECT_EQ(procs().SetUndoRecordDataSize(record, 64), 1);
  EXPECT_EQ(procs().GetUndoRecordDataSize(record), 64u);

  UndoRecord* serviceRecord = MakeService(2);
  service().LockUndoRecord(serviceRecord);
  EXPECT_EQ(service().ResizeUndoRecord(serviceRecord, 100), lm::kResultOutOfMemory);
  service().UnlockUndoRecord(serviceRecord);
  EXPECT_EQ(service().ResizeUndoRecord(serviceRecord, 100), 0);
  EXPECT_EQ(*static_cast<uint32_t*>(service().GetUndoRecordData(serviceRecord)), 2u);
}

std::vector<void*> gFreedBlocks;
void RecordFree(lm::MemBlock block) { gFreedBlocks.push_back(block); }

TEST_F(UndoTest, AHandedOverBlockIsTheRecordsDataAndIsFreedWithIt) {
  gFreedBlocks.clear();
  procs().FreeMemBlock = &RecordFree;
  alignas(8) static uint8_t first[16], second[16];
  UndoRecord* record = PostPlain(1);
  procs().SetUndoRecordPointer(record, first);
  procs().SetUndoRecordPointer(record, second);
  EXPECT_EQ(gFreedBlocks, std::vector<void*>{first}) << "the block it replaced";
  EXPECT_EQ(procs().GetUndoRecordData(record), second);
  undo().Clear();
  EXPECT_EQ(gFreedBlocks, (std::vector<void*>{first, second}));
}

uint8_t QueryProc(UndoRecord* /*record*/, void* procData, uint32_t code, void* data) {
  if (code == lm::TM_UNDO_QUERY) {
    auto* query = static_cast<lm::UndoQuery*>(data);
    // Some handlers answer in one byte only.
    if (query->object == uint32_t(reinterpret_cast<uintptr_t>(procData)))
      *reinterpret_cast<uint8_t*>(&query->answer) = 1;
    return 1;
  }
  if (code == lm::TM_UNDO_CENSUS) ++*static_cast<int*>(data);
  return 0;
}

TEST_F(UndoTest, PlainRecordsAnswerQueriesAndTheCensus) {
  const lm::UndoProcHandle holds77{&QueryProc, reinterpret_cast<void*>(uintptr_t(77))};
  const lm::UndoProcHandle holds78{&QueryProc, reinterpret_cast<void*>(uintptr_t(78))};
  ASSERT_EQ(procs().PostUndoRecord(procs().NewUndoRecord(&holds77, 0), 0), 0);
  ASSERT_EQ(procs().PostUndoRecord(procs().NewUndoRecord(&holds78, 0), 0), 0);
  PostService(1);
  ASSERT_EQ(undo().UndoStep(), 0);
  ASSERT_EQ(undo().UndoStep(), 0);  // 78 is on the redo list now

  EXPECT_TRUE(undo().AnyRecordRefersTo(77));
  EXPECT_TRUE(undo().AnyRecordRefersTo(78));
  EXPECT_FALSE(undo().AnyRecordRefersTo(79));
  int counted = 0;
  undo().Census(&counted);
  EXPECT_EQ(counted, 2);
}

TEST_F(UndoTest, RecordsAreCountedPerOwnerUntilTheyGo) {
  PostPlain(1, kUndoOwner);
  PostPlain(2, kUndoOwner);
  PostService(3, lm::FourCC("ObjM"));
  UndoRecord* neverPosted = MakeService(4, lm::FourCC("ObjM"));
  EXPECT_EQ(undo().LiveRecords(kUndoOwner), 2u);
  EXPECT_EQ(undo().LiveRecords(lm::FourCC("ObjM")), 2u);
  EXPECT_EQ(undo().LiveRecords(lm::FourCC("none")), 0u);

  host.tools().QuitAll();
  EXPECT_EQ(undo().LiveRecords(kUndoOwner), 0u);
  // A record its tool never posted nor discarded shows as still held.
  EXPECT_EQ(undo().LiveRecords(lm::FourCC("ObjM")), 1u);
  procs().DiscardUndoRecord(neverPosted, 0, 0);
  EXPECT_EQ(undo().LiveRecords(), 0u);
}

// A saved state that logs what the history asks of it, as ids 100 + kind.
class LoggedState : public lm::host::UndoState {
 public:
  explicit LoggedState(int16_t kind) : id_(100 + uint32_t(kind)) {}
  void Undo() override { gCalls.push_back({id_, lm::kUndoCodeUndo}); }
  void Redo() override { gCalls.push_back({id_, lm::kUndoCodeRedo}); }
  void Discard(bool inEffect) override {
    gCalls.push_back({id_, uint32_t(inEffect ? lm::kUndoCodeDiscardedDone : lm::kUndoCodeDiscardedUndone)});
  }

 private:
  uint32_t id_;
};

TEST_F(UndoTest, SavedObjectStatesAreStepEntriesLikeRecords) {
  lm::ObjectList* const selection = nullptr;
  EXPECT_EQ(procs().SaveUndoState(5, selection), 0) << "without objects to keep, nothing is kept";
  EXPECT_EQ(undo().UndoStepCount(), 0u);

  std::vector<lm::ObjectList*> lists;
  undo().SetStateSaver([&lists](int16_t kind, lm::ObjectList* list) -> std::unique_ptr<lm::host::UndoState> {
    lists.push_back(list);
    return std::make_unique<LoggedState>(kind);
  });
  for (int16_t kind : {int16_t(0), int16_t(1), int16_t(58), int16_t(-1)}) {
    EXPECT_EQ(procs().SaveUndoState(kind, selection), lm::kResultRefused) << kind;
  }
  EXPECT_TRUE(lists.empty());

  ASSERT_EQ(service().BeginUndoGroup(), 0);
  service().SetUndoText("Undo Ruler", "Redo Ruler");
  EXPECT_EQ(procs().SaveUndoState(57, selection), 0);
  PostService(1);
  EXPECT_EQ(procs().SaveUndoState(2, selection), 0);
  ASSERT_EQ(service().EndUndoGroup(0), 0);
  EXPECT_EQ(lists.size(), 2u);

  ASSERT_EQ(undo().UndoStep(), 0);
  ASSERT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{102, 1}, {1, 1}, {157, 1}, {157, 2}, {1, 2}, {102, 2}}));

  gCalls.clear();
  undo().SetDepth(0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{102, 3}, {1, 3}, {157, 3}}));
}

TEST_F(UndoTest, ObjectChangesAreBracketed) {
  EXPECT_FALSE(undo().inObjectChanges());
  procs().BeginObjectChanges();
  procs().BeginObjectChanges();  // callers often begin again without an end
  EXPECT_TRUE(undo().inObjectChanges());
  procs().EndObjectChanges();
  EXPECT_FALSE(undo().inObjectChanges());
  EXPECT_EQ(undo().objectChangeCount(), 2);
}

}  // namespace
