// The guide store's column sections: kept in the document file from
// version 4, bounded and cleaned of zero-size sections when read, changed
// as undoable steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"

namespace {

using nlohmann::json;

lm::Fixed Points(double value) { return lm::DoubleToFixed(value); }

class SectionStoreTest : public ::testing::Test {
 protected:
  SectionStoreTest() {
    procs().NewDocumentOfKind(1);
    host().services().document->SetPageSize(Points(540), Points(720));
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::GuideService& guides() { return *host().services().guide; }
  lm::PageRef Page() { return host().services().page->GetCurrentPage(); }
  int32_t Count() {
    int32_t count = -1;
    guides().GetSectionCount(Page(), &count);
    return count;
  }
  // The document as its file holds it, with a section object of `sections`.
  json FileWithSections(const json& sections) {
    guides().NewSectionLayer(Page(), 0, nullptr);
    json file = json::parse(lm::host::SaveDocumentText(host(), host().documents().currentRef()));
    for (json& layer : file["pages"][0]["layers"]) {
      for (json& object : layer["objects"])
        if (object.contains("sections")) object["sections"] = sections;
    }
    procs().CloseDocument(host().documents().currentRef());
    return file;
  }
  static json Section(double width, double height) {
    return json{{"name", "S"},       {"rect", {0, 0, height, width}}, {"textFlow", 1},
                {"option", 0},       {"fixedWidths", false},          {"fixedGutters", false},
                {"vertical", false}, {"columns", json::array()}};
  }

  lm::testing::ModuleHost modules;
};

TEST_F(SectionStoreTest, TheDocumentFileKeepsSectionsTheirColumnsAndSwitches) {
  guides().NewSectionLayer(Page(), 0, nullptr);
  const lm::FixedRect rect{Points(36), Points(36), Points(684), Points(504)};
  int32_t index = 0;
  ASSERT_EQ(guides().AddSection(Page(), &rect, &index), 0);
  guides().SetSectionName(Page(), index, "Body");
  guides().SetSectionVertical(Page(), index, 1);
  guides().SetSectionTextFlow(Page(), index, 2);
  guides().AddColumn(Page(), index, Points(0), Points(216), nullptr);
  guides().AddColumn(Page(), index, Points(234), Points(468), nullptr);
  guides().SetColumnMark(Page(), index, 2, 7);
  guides().SetSectionsShown(Page(), 0);
  const std::string text = lm::host::SaveDocumentText(host(), host().documents().currentRef());
  EXPECT_NE(text.find("\"Body\""), std::string::npos) << "sections are written readable";
  procs().CloseDocument(host().documents().currentRef());
  ASSERT_NO_THROW(lm::host::LoadDocumentText(host(), text));
  char name[lm::kSectionNameSize] = {};
  int32_t vertical = 0, shown = 1, columns = 0, mark = 0;
  int16_t flow = 0;
  lm::Fixed start = 0, end = 0;
  lm::FixedRect back{};
  guides().GetSectionName(Page(), 1, name);
  guides().GetSectionRect(Page(), 1, &back);
  guides().GetSectionVertical(Page(), 1, &vertical);
  guides().GetSectionTextFlow(Page(), 1, &flow);
  guides().GetColumnCount(Page(), 1, &columns);
  guides().GetColumnEdges(Page(), 1, 2, &start, &end);
  guides().GetColumnMark(Page(), 1, 2, &mark);
  guides().GetSectionsShown(Page(), &shown);
  EXPECT_STREQ(name, "Body");
  EXPECT_EQ(back.bottom, Points(684));
  EXPECT_EQ(vertical, 1);
  EXPECT_EQ(flow, 2);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(start, Points(234));
  EXPECT_EQ(end, Points(468));
  EXPECT_EQ(mark, 7);
  EXPECT_EQ(shown, 0);
}

TEST_F(SectionStoreTest, ManySectionsLoadAndZeroSizeOnesAreDroppedInOneLine) {
  json list = json::array();
  for (int i = 0; i < 10000; ++i) list.push_back(Section(100, 50));
  list.push_back(Section(0, 50));
  list.push_back(Section(100, 0));
  const json file = FileWithSections(json{{"shown", true}, {"list", list}});
  testing::internal::CaptureStderr();
  ASSERT_NO_THROW(lm::host::LoadDocumentText(host(), file.dump()));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(), 10000);
  EXPECT_NE(said.find("2 section(s) of zero size dropped"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(SectionStoreTest, FilesRefuseSectionsTheyCannotHold) {
  struct Case {
    const char* what;
    json sections;
    int version;
  };
  json backwards = Section(100, 50);
  backwards["columns"] = json::array({json::array({50, 10, 0})});
  json tooMany = json::array();
  for (int i = 0; i <= lm::kMaxPageSections; ++i) tooMany.push_back(Section(10, 10));
  const Case cases[] = {
      {"a column that ends before it starts", json{{"shown", true}, {"list", {backwards}}}, 4},
      {"more sections than a page keeps", json{{"shown", true}, {"list", tooMany}}, 4},
      {"readable sections in a version-3 file", json{{"shown", true}, {"list", json::array()}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    procs().NewDocumentOfKind(1);
    json file = FileWithSections(c.sections);
    file["version"] = c.version;
    EXPECT_THROW(lm::host::LoadDocumentText(host(), file.dump()), lm::host::DocumentFileError);
  }
}

TEST_F(SectionStoreTest, AFailedUndoGroupTakesSectionChangesBack) {
  lm::UndoService& undo = *host().services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  guides().NewSectionLayer(Page(), 0, nullptr);
  const lm::FixedRect rect{Points(0), Points(0), Points(100), Points(100)};
  guides().AddSection(Page(), &rect, nullptr);
  undo.EndUndoGroup(-999);
  int32_t present = 1;
  guides().HasPageSections(Page(), &present, 1);
  EXPECT_EQ(present, 0);
}

TEST_F(SectionStoreTest, HitTestsFindTheTopSectionItsHandlesAndColumnEdges) {
  guides().NewSectionLayer(Page(), 0, nullptr);
  const lm::FixedRect below{Points(0), Points(0), Points(500), Points(500)};
  const lm::FixedRect above{Points(100), Points(100), Points(300), Points(400)};
  guides().AddSection(Page(), &below, nullptr);
  guides().AddSection(Page(), &above, nullptr);
  guides().AddColumn(Page(), 2, Points(0), Points(140), nullptr);
  guides().AddColumn(Page(), 2, Points(160), Points(300), nullptr);
  struct Case {
    double h, v;
    int32_t section, handle, column, end;
  } cases[] = {
      {600, 600, 0, 0, 0, 0},
      {50, 50, 1, 0, 0, 0},
      {0, 0, 1, lm::kHandleTopLeft, 0, 0},
      {200, 150, 2, 0, 0, 0},
      {250, 101, 2, lm::kHandleTop, 0, 0},
      {400, 300, 2, lm::kHandleBottomRight, 2, 1},
      {100, 200, 2, lm::kHandleLeft, 1, 0},
      {242, 200, 2, 0, 1, 1},
      {258, 200, 2, 0, 2, 0},
  };
  for (const Case& c : cases) {
    const lm::FixedPoint point{Points(c.v), Points(c.h)};
    int32_t hit = -1, index = -1;
    ASSERT_EQ(guides().FindSectionAtPoint(&point, &hit, &index), 0);
    EXPECT_EQ(c.section != 0 ? index : hit, c.section) << c.h << "," << c.v;
    lm::SectionHandleHit handle{};
    guides().FindSectionHandleAtPoint(&point, &hit, &handle);
    EXPECT_EQ(hit != 0 ? handle.handle : 0, c.handle) << c.h << "," << c.v;
    lm::ColumnEdgeHit edge{};
    guides().FindColumnEdgeAtPoint(&point, &hit, &edge);
    EXPECT_EQ(hit != 0 ? edge.column : 0, c.column) << c.h << "," << c.v;
    if (hit != 0) {
      EXPECT_EQ(edge.end, c.end) << c.h << "," << c.v;
    }
  }
}

}  // namespace
