// What the host offers an align run: the page grid's switches and spacing
// (the snap switches one per axis, kept in the document file), snapping a
// point, the pages' print areas, stroked bounds, and align requests passed
// to the running tool-event hook.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/align_records.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace {

using nlohmann::json;

constexpr lm::Fixed Pt(double v) { return lm::Fixed(v * 65536.0); }

class AlignSupportTest : public ::testing::Test {
 protected:
  AlignSupportTest() {
    procs().NewDocumentOfKind(1);
    host().services().document->SetPageSize(Pt(200), Pt(100));
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::GuideService& guides() { return *host().services().guide; }
  lm::PageRef Page() { return host().services().page->GetCurrentPage(); }
  std::string Save() { return lm::host::SaveDocumentText(host(), host().documents().currentRef()); }
  json GridOfFile(const std::string& text) {
    const json file = json::parse(text);
    for (const json& layer : file["pages"][0]["layers"]) {
      for (const json& object : layer["objects"]) {
        if (object.contains("grid")) return object["grid"];
      }
    }
    return nullptr;
  }
  std::array<int32_t, 3> Switches() {
    std::array<int32_t, 3> on{-1, -1, -1};
    guides().GetGridActive(Page(), &on[0]);
    guides().GetGridSnapToX(Page(), &on[1]);
    guides().GetGridSnapToY(Page(), &on[2]);
    return on;
  }
  lm::ObjectRef Rect(double left, double top, double width, double height) {
    const lm::ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, object);
    const lm::FixedRect frame{Pt(top), Pt(left), Pt(top + height), Pt(left + width)};
    procs().SetObjectFrame(object, &frame);
    host().services().page->PlaceObjectAt(nullptr, object);
    return object;
  }

  lm::testing::ModuleHost modules;
};

TEST_F(AlignSupportTest, TheGridsSnapSwitchesAreOnePerAxisAndTheFileKeepsThem) {
  int32_t value = 0;
  EXPECT_EQ(guides().GetGridActive(Page(), &value), -1) << "no grid yet";
  ASSERT_EQ(guides().CreatePageGrid(Page(), 0, 0, nullptr), 0);
  EXPECT_EQ(Switches(), (std::array<int32_t, 3>{0, 0, 0}));
  ASSERT_EQ(guides().SwitchGridSnapToX(Page(), 1), 0);
  EXPECT_EQ(Switches(), (std::array<int32_t, 3>{0, 1, 0}));
  lm::Fixed across = 0, down = 0;
  ASSERT_EQ(guides().GetGridSpacing(Page(), &across, &down), 0);
  EXPECT_EQ(across, Pt(36));
  EXPECT_EQ(down, Pt(36));

  const std::string saved = Save();
  EXPECT_EQ(GridOfFile(saved)["snap"], json::array({true, false}));
  lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(Switches(), (std::array<int32_t, 3>{0, 1, 0}));

  // A file of version 2 kept one switch for both axes.
  json older = json::parse(saved);
  older["version"] = 2;
  for (json& layer : older["pages"][0]["layers"]) {
    for (json& object : layer["objects"]) {
      if (object.contains("grid")) object["grid"]["snap"] = true;
    }
  }
  lm::host::LoadDocumentText(host(), older.dump());
  EXPECT_EQ(Switches(), (std::array<int32_t, 3>{0, 1, 1}));
  older["version"] = lm::host::docfile::kFormatVersion;
  EXPECT_THROW(lm::host::LoadDocumentText(host(), older.dump()), lm::host::DocumentFileError);
}

TEST_F(AlignSupportTest, APointSnapsAlongTheAxesThatSnapWhileTheGridIsActive) {
  ASSERT_EQ(guides().CreatePageGrid(Page(), 0, 0, nullptr), 0);
  guides().SetGridDivisionsH(Page(), 2.0);  // a step of 18 across
  const lm::FixedPoint point{Pt(50), Pt(30)};
  lm::FixedPoint out{};
  int32_t snapped = -1;
  ASSERT_EQ(guides().SnapPointToGrid(Page(), &point, &out, &snapped), 0);
  EXPECT_EQ(snapped, 0) << "the grid is not active";
  EXPECT_EQ(out, point);
  guides().SetGridActive(Page(), 1);
  guides().SwitchGridSnapToX(Page(), 1);
  ASSERT_EQ(guides().SnapPointToGrid(Page(), &point, &out, &snapped), 0);
  EXPECT_EQ(snapped, 1);
  EXPECT_EQ(out, (lm::FixedPoint{Pt(50), Pt(36)}));
  guides().SetGridSnap(Page(), 1);
  ASSERT_EQ(guides().SnapPointToGrid(Page(), &point, &out, &snapped), 0);
  EXPECT_EQ(out, (lm::FixedPoint{Pt(36), Pt(36)}));
}

TEST_F(AlignSupportTest, APagesPrintAreaIsItsRectangleInsideTheMargins) {
  lm::PageService& pages = *host().services().page;
  const lm::FixedRect margins{Pt(10), Pt(20), Pt(30), Pt(40)};
  host().services().document->SetMargins(&margins);
  ASSERT_EQ(pages.PreparePrintLayout(), 0);
  const lm::FixedRect inside{Pt(50), Pt(40), Pt(60), Pt(50)};
  int32_t page = 0, tile = 0;
  ASSERT_EQ(pages.FindPrintArea(&inside, &page, &tile), 0);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(tile, 1);
  lm::FixedRect area{};
  ASSERT_EQ(pages.GetPrintAreaRect(page, tile, &area), 0);
  EXPECT_EQ(area, (lm::FixedRect{Pt(10), Pt(20), Pt(70), Pt(160)}));
  EXPECT_EQ(pages.GetPrintAreaRect(2, 1, &area), -1);
  EXPECT_EQ(pages.GetPrintAreaRect(1, 2, &area), -1);
}

TEST_F(AlignSupportTest, StrokedBoundsAddThePartOfThePenOutsideThePath) {
  lm::ObjectService& objects = *host().services().object;
  const lm::ObjectRef bare = Rect(10, 10, 20, 20);
  const lm::ObjectRef stroked = Rect(50, 10, 20, 20);
  lm::ColorRecord black{};
  black.model = lm::FourCC("rgb ");
  procs().SetObjectPenInkData(stroked, lm::kInkSolid, &black, sizeof black, "black");
  const lm::StrokeRecord pen{Pt(4), Pt(6), 0, 0, Pt(10), 0, 0, 0};
  ASSERT_EQ(procs().SetObjectStrokeSize(stroked, &pen, 0, nullptr, 0, 0, 0), 0);
  lm::FixedRect r{};
  ASSERT_EQ(objects.GetStrokedBounds(bare, &r, 0), 0);
  EXPECT_EQ(r, (lm::FixedRect{Pt(10), Pt(10), Pt(30), Pt(30)}));
  ASSERT_EQ(objects.GetStrokedBounds(stroked, &r, 0), 0);
  EXPECT_EQ(r, (lm::FixedRect{Pt(7), Pt(48), Pt(33), Pt(72)}));
  EXPECT_EQ(objects.GetStrokedBounds(lm::ObjectRef(999999), &r, 0), -1);
  EXPECT_EQ(objects.GetTextAlignBounds(stroked, &r, 0), -1) << "not a text";
}

std::vector<std::array<uint8_t, lm::kAlignRequestSize>> gTaken;
int32_t TakingHook(uint32_t code, void* data) {
  if (code != lm::TM_ALIGN_REQUEST) return 0;
  std::array<uint8_t, lm::kAlignRequestSize> bytes{};
  std::memcpy(bytes.data(), data, bytes.size());
  gTaken.push_back(bytes);
  return 0;
}

TEST_F(AlignSupportTest, AnAlignRequestGoesToTheRunningHookIntact) {
  lm::DocumentService& document = *host().services().document;
  uint8_t record[lm::kAlignRequestSize];
  for (size_t i = 0; i < sizeof record; ++i) record[i] = uint8_t(0xA0 + i);
  gTaken.clear();
  EXPECT_EQ(document.IsToolHookActive(), 0);
  EXPECT_EQ(procs().SendHostMessage(lm::TM_ALIGN_REQUEST, record), 0) << "no hook: the sender aligns";
  EXPECT_TRUE(gTaken.empty());
  ASSERT_EQ(procs().InstallToolEventHook(&TakingHook), 1);
  EXPECT_EQ(document.IsToolHookActive(), 1);
  EXPECT_EQ(procs().SendHostMessage(lm::TM_ALIGN_REQUEST, record), 1);
  procs().RemoveToolEventHook(&TakingHook);
  ASSERT_EQ(gTaken.size(), 1u);
  EXPECT_EQ(std::memcmp(gTaken[0].data(), record, sizeof record), 0);
  EXPECT_EQ(document.IsToolHookActive(), 0);
}

std::vector<int32_t> gEnableFlags;
int32_t HearAlignEnable(lm::ProcRecord*, int32_t, uint32_t code, void* data) {
  if (code == lm::TM_ALIGN_ENABLE) gEnableFlags.push_back(*static_cast<const int32_t*>(data));
  return 1;
}
int32_t OtherHook(uint32_t, void*) { return 0; }

TEST_F(AlignSupportTest, ThePaletteHearsWhenTheFirstHookComesAndTheLastGoes) {
  lm::Listener* listener = procs().NewListenerWithHandler(&HearAlignEnable, 0);
  ASSERT_NE(procs().ListenForMessage(lm::TM_ALIGN_ENABLE, listener), 0);
  gEnableFlags.clear();
  ASSERT_EQ(procs().InstallToolEventHook(&TakingHook), 1);
  ASSERT_EQ(procs().InstallToolEventHook(&OtherHook), 1);
  procs().RemoveToolEventHook(&TakingHook);
  EXPECT_EQ(gEnableFlags, std::vector<int32_t>{1}) << "only the first hook is told";
  procs().RemoveToolEventHook(&OtherHook);
  procs().RemoveToolEventHook(&OtherHook);
  EXPECT_EQ(gEnableFlags, (std::vector<int32_t>{1, 0})) << "nothing selected once the last is gone";
  // With two objects selected Apply stays enabled when the hook goes.
  lm::SelectionService& selection = *host().services().selection;
  for (lm::ObjectRef object : {Rect(0, 0, 10, 10), Rect(20, 0, 10, 10)}) selection.SelectObject(object, nullptr, 0, 0);
  ASSERT_EQ(procs().CountSelectedObjects(), 2);
  ASSERT_EQ(procs().InstallToolEventHook(&TakingHook), 1);
  procs().RemoveToolEventHook(&TakingHook);
  EXPECT_EQ(gEnableFlags, (std::vector<int32_t>{1, 0, 1, 1}));
  procs().StopListeningForMessage(lm::TM_ALIGN_ENABLE, listener);
  procs().DisposeProcRecord(listener);
}

}  // namespace
