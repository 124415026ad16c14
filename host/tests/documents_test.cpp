// The document model as modules use it: documents built through HostProcs
// and read back through the service tables and the suites.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/effects.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "probe_messages.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/effect_record_suite.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;

constexpr lm::Fixed DocumentsF(int v) { return v << 16; }

class DocumentsTest : public ::testing::Test {
 protected:
  DocumentsTest() {
    modules.Start({"shellprobe"});
    probe = modules.tools().Find(probe::kCode);
    document = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::HostServices& services() { return host().services(); }
  lm::PageService& pages() { return *services().page; }

  // A placed rectangle with the given frame, made as a module makes one.
  ObjectRef Rect(FixedRect frame, int32_t kind = lm::kObjectRect) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectBounds(&frame, object), 0);
    EXPECT_EQ(pages().PlaceObjectAt(nullptr, object), 0);
    return object;
  }
  FixedRect Bounds(ObjectRef object) {
    FixedRect r{};
    procs().GetObjectBounds(object, &r);
    return r;
  }
  int Delivered(uint32_t code) {
    int n = 0;
    for (const auto& m : modules.tools().delivered()) n += m.toolId == probe && m.code == code;
    return n;
  }
  int Broadcasts(uint32_t code) {
    int n = 0;
    for (const auto& m : host().messages().sent())
      n += m.target == lm::host::MessageTarget::Broadcast && m.code == code;
    return n;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
  lm::DocumentRef document = -1;
};

TEST_F(DocumentsTest, NewDocumentHasOnePageOneLayerAndTheDefaultSetup) {
  ASSERT_NE(document, -1);
  lm::DocumentRef current = -1;
  EXPECT_EQ(services().document->GetCurrentDocument(&current), 0);
  EXPECT_EQ(current, document);
  EXPECT_EQ(procs().HasActiveDocument(), 1);
  EXPECT_EQ(procs().CanPerformAction(), 1);
  EXPECT_EQ(services().document->GetLayoutType(), lm::kLayoutSheets);
  lm::DocumentSetup setup{};
  ASSERT_EQ(services().document->GetDocumentSetup(&setup), 0);
  EXPECT_EQ(setup.pageWidth, DocumentsF(612));
  EXPECT_EQ(setup.pageHeight, DocumentsF(792));
  EXPECT_EQ(setup.units, lm::kUnitsPoints);

  ASSERT_EQ(pages().GetPageCount(), 1);
  const lm::PageRef page = pages().GetPageByIndex(1);
  EXPECT_EQ(pages().GetCurrentPage(), page);
  FixedRect rect{};
  ASSERT_EQ(pages().GetPageRect(page, &rect), 0);
  EXPECT_EQ(rect, (FixedRect{0, 0, DocumentsF(792), DocumentsF(612)}));
  ASSERT_EQ(pages().GetLayerCount(page), 1);
  EXPECT_EQ(pages().GetCurrentLayer(), pages().GetLayerByIndex(page, 1));
  EXPECT_EQ(pages().GetPageByIndex(0), -1);
  EXPECT_EQ(pages().GetPageByIndex(2), -1);

  // A presentation is laid out as slides; bad kinds are refused.
  EXPECT_NE(procs().NewDocumentOfKind(lm::kDocumentPresentation), -1);
  EXPECT_EQ(services().document->GetLayoutType(), lm::kLayoutSlides);
  EXPECT_EQ(procs().NewDocumentOfKind(2), -1);
  EXPECT_EQ(services().document->CountDocuments(), 2);
  EXPECT_GE(Broadcasts(lm::TM_NOTIFY_DOCUMENT_OPENED), 2);
}

// A page sized on its own keeps its size; the document's page size sizes
// every page again.
TEST_F(DocumentsTest, APageTakesASizeOfItsOwn) {
  lm::PageRef second = -1;
  ASSERT_EQ(pages().InsertPages(1, 1, 1, 0, &second), 0);
  const lm::PageRef first = pages().GetPageByIndex(1);
  const FixedRect slide{0, 0, DocumentsF(540), DocumentsF(720)};
  ASSERT_EQ(pages().SetPageRect(second, &slide), 0);
  FixedRect rect{};
  ASSERT_EQ(pages().GetPageRect(second, &rect), 0);
  EXPECT_EQ(rect, slide);
  ASSERT_EQ(pages().GetPageRect(first, &rect), 0);
  EXPECT_EQ(rect, (FixedRect{0, 0, DocumentsF(792), DocumentsF(612)}));
  const FixedRect empty{0, 0, 0, DocumentsF(10)};
  EXPECT_NE(pages().SetPageRect(second, &empty), 0);
  EXPECT_NE(pages().SetPageRect(second, nullptr), 0);
  EXPECT_NE(pages().SetPageRect(-1, &slide), 0);
  ASSERT_EQ(services().document->SetPageSize(DocumentsF(300), DocumentsF(200)), 0);
  ASSERT_EQ(pages().GetPageRect(second, &rect), 0);
  EXPECT_EQ(rect, (FixedRect{0, 0, DocumentsF(200), DocumentsF(300)}));
}

TEST_F(DocumentsTest, PagesAndLayersInsertMoveAndKeepTheirStates) {
  lm::PageRef first = -1;
  ASSERT_EQ(pages().InsertPages(1, 1, 2, 0, &first), 0);
  ASSERT_EQ(pages().GetPageCount(), 3);
  EXPECT_EQ(pages().GetPageByIndex(2), first);
  EXPECT_EQ(pages().GetPageIndex(first), 2);

  // Names are kept to 127 bytes and copied back terminated within the buffer.
  const std::string longName(300, 'n');
  ASSERT_EQ(pages().SetPageName(first, longName.c_str()), 0);
  char name[lm::kPageNameSize + 8];
  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(pages().GetPageName(first, name, sizeof name), 0);
  EXPECT_EQ(std::strlen(name), size_t(lm::kPageNameSize - 1));
  char small[4];
  pages().GetPageName(first, small, sizeof small);
  EXPECT_STREQ(small, "nnn");
  EXPECT_EQ(pages().SetPageFlag(first, 1), 0);
  EXPECT_EQ(pages().GetPageFlag(first), 1);

  const lm::LayerRef top = pages().InsertLayer("Top", 0);
  const lm::PageRef page1 = pages().GetPageByIndex(1);
  ASSERT_EQ(pages().GetLayerCount(page1), 2);
  EXPECT_EQ(pages().GetLayerByIndex(page1, 2), top);
  const lm::LayerRef bottom = pages().NewLayer("Bottom");
  ASSERT_EQ(pages().AddLayerToPage(page1, bottom, 1), 0);
  EXPECT_EQ(pages().GetLayerByIndex(page1, 1), bottom);
  EXPECT_NE(pages().AddLayerToPage(page1, bottom, 1), 0);  // already on a page

  struct Case {
    int32_t (*set)(lm::PageService&, lm::PageRef, lm::LayerRef, int32_t);
    bool initially;
    bool (*get)(lm::PageService&, lm::PageRef, lm::LayerRef);
  };
  const Case cases[] = {
      {[](auto& s, auto p, auto l, auto on) { return s.SetLayerVisible(p, l, on); }, true,
       [](auto& s, auto p, auto l) { return s.GetLayerVisible(p, l) != 0; }},
      {[](auto& s, auto p, auto l, auto on) { return s.SetLayerPrintable(p, l, on); }, true,
       [](auto& s, auto p, auto l) { return s.GetLayerPrintable(p, l) != 0; }},
      {[](auto& s, auto, auto l, auto on) { return s.SetLayerLocked(l, on); }, false,
       [](auto& s, auto, auto l) { return s.GetLayerLocked(l) != 0; }},
      {[](auto& s, auto p, auto l, auto on) { return s.SetLayerGrayed(p, l, on); }, false,
       [](auto& s, auto p, auto l) { return s.GetLayerGrayed(p, l) != 0; }},
      {[](auto& s, auto, auto l, auto on) { return s.SetLayerEditable(l, on); }, true,
       [](auto& s, auto, auto l) { return s.IsLayerEditable(l) != 0; }},
      {[](auto& s, auto, auto l, auto on) { return s.SetLayerExportable(l, on); }, true,
       [](auto& s, auto, auto l) { return s.IsLayerExportable(l) != 0; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.get(pages(), page1, top), c.initially);
    ASSERT_EQ(c.set(pages(), page1, top, !c.initially), 0);
    EXPECT_EQ(c.get(pages(), page1, top), !c.initially);
    EXPECT_EQ(c.get(pages(), page1, bottom), c.initially);  // one layer's state only
    c.set(pages(), page1, top, c.initially);
  }
  pages().SetLayerLocked(top, 1);
  EXPECT_EQ(pages().IsLayerEditable(top), 0);  // a locked layer is not editable

  lm::ColorRecord color{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  int32_t present = -1;
  pages().GetLayerColor(top, &present, nullptr);
  EXPECT_EQ(present, 0);
  pages().SetLayerColor(top, &color);
  lm::ColorRecord back{};
  pages().GetLayerColor(top, &present, &back);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(back.components[0], 65535);

  // Move the top layer to page 3, first place.
  const lm::PageRef page3 = pages().GetPageByIndex(3);
  ASSERT_EQ(pages().MoveLayer(page1, top, page3, 1), 0);
  EXPECT_EQ(pages().GetLayerCount(page1), 2);
  EXPECT_EQ(pages().GetLayerByIndex(page3, 1), top);
  EXPECT_EQ(pages().RemoveLayer(page1, top), -1);  // not on that page
  EXPECT_EQ(pages().RemoveLayer(page3, top), 0);
  EXPECT_EQ(pages().GetLayerName(top, name, sizeof name), -1);  // gone

  ASSERT_EQ(pages().DeletePages(2, 2), 0);
  EXPECT_EQ(pages().GetPageCount(), 1);
  EXPECT_NE(pages().DeletePages(1, 1), 0);  // the last page stays
}

TEST_F(DocumentsTest, ObjectsHaveHeaderFieldsAndPositionsOnTheirLayer) {
  const ObjectRef a = Rect({DocumentsF(10), DocumentsF(20), DocumentsF(30), DocumentsF(60)});
  const ObjectRef b = Rect({DocumentsF(0), DocumentsF(0), DocumentsF(5), DocumentsF(5)}, lm::kObjectOval);
  const lm::LayerRef layer = pages().GetCurrentLayer();

  EXPECT_EQ(procs().GetObjectKind(a), lm::kObjectRect);
  EXPECT_EQ(procs().GetObjectKind(b), lm::kObjectOval);
  EXPECT_EQ(procs().GetObjectKind(-1), -1);
  const lm::ObjectHeader* header = procs().GetObjectHeader(a);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->kind, lm::kObjectRect);
  EXPECT_EQ(header->bounds, (FixedRect{DocumentsF(10), DocumentsF(20), DocumentsF(30), DocumentsF(60)}));
  EXPECT_EQ(procs().GetObjectHeader(-1), nullptr);

  ASSERT_EQ(pages().GetObjectCount(layer), 2);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 1), a);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 2), b);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 3), 0);
  lm::ObjectPosition position{};
  ASSERT_NE(pages().FindObjectLayer(0, b, &position), 0);
  EXPECT_EQ(position.layer, layer);
  EXPECT_EQ(position.index, 2);
  EXPECT_EQ(procs().GetObjectStackPosition(b), 2);

  // Fields: owner/tag share one slot; the record size follows the record.
  EXPECT_EQ(procs().SetObjectField(a, int32_t(lm::FourCC("TexU")), lm::kFieldOwner), 0);
  EXPECT_EQ(uint32_t(procs().GetObjectField(a, lm::kFieldTagAlt)), lm::FourCC("TexU"));
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(procs().SetObjectData(a, bytes, sizeof bytes), 0);
  EXPECT_EQ(procs().GetObjectField(a, lm::kFieldDataSize), 5);
  EXPECT_EQ(std::memcmp(procs().GetObjectRecord(a), bytes, 5), 0);
  EXPECT_NE(procs().SetObjectField(a, 9, lm::kFieldDataSize), 0);
  EXPECT_EQ(procs().SetObjectField(a, b, lm::kFieldLink), 0);
  EXPECT_EQ(procs().GetLinkedObject(a, lm::kFieldLink), b);
  EXPECT_NE(procs().SetObjectField(a, 12345, lm::kFieldLink), 0);  // no such object
  procs().SetObjectFlags(a, lm::kObjectLocked | lm::kObjectNoPrint, 1);
  EXPECT_EQ(procs().GetObjectFlags(a), lm::kObjectLocked | lm::kObjectNoPrint);
  EXPECT_EQ(services().transform->GetObjectFlagBits(a), lm::kObjectLocked | lm::kObjectNoPrint);

  // Tagged blocks by (tag, kind).
  void* data = nullptr;
  ASSERT_EQ(procs().NewObjectData(a, lm::FourCC("#AXP"), 10, 8, &data), 0);
  std::memset(data, 7, 8);
  uint32_t size = 0;
  void* found = nullptr;
  ASSERT_EQ(procs().FindObjectData(a, lm::FourCC("#AXP"), 10, &size, &found), 0);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(static_cast<uint8_t*>(found)[7], 7);
  EXPECT_NE(procs().FindObjectData(a, lm::FourCC("#AXP"), 11, &size, &found), 0);

  // Names are at most 39 bytes.
  procs().SetObjectName(a, std::string(60, 'q').c_str());
  char name[64];
  procs().GetObjectName(a, name, sizeof name);
  EXPECT_EQ(std::strlen(name), 39u);
}

// An object moved in its layer's stack (past the end is the end) is one
// undoable step; one not placed is refused.
TEST_F(DocumentsTest, AnObjectsStackPositionIsSetAsOneStep) {
  const ObjectRef a = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  const ObjectRef b = Rect({0, 0, DocumentsF(6), DocumentsF(6)});
  const ObjectRef c = Rect({0, 0, DocumentsF(7), DocumentsF(7)});
  const lm::LayerRef layer = pages().GetCurrentLayer();
  const auto order = [&] {
    std::vector<ObjectRef> refs;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) refs.push_back(pages().GetObjectByIndex(layer, i));
    return refs;
  };
  lm::host::Undo& undo = host().undo();
  undo.Clear();
  ASSERT_EQ(procs().SetObjectStackPosition(c, 1), 0);
  EXPECT_EQ(order(), (std::vector<ObjectRef>{c, a, b}));
  ASSERT_EQ(procs().SetObjectStackPosition(c, 9), 0);
  EXPECT_EQ(order(), (std::vector<ObjectRef>{a, b, c}));
  EXPECT_EQ(undo.UndoStepCount(), 2u);
  ASSERT_EQ(procs().SetObjectStackPosition(c, 3), 0);
  EXPECT_EQ(undo.UndoStepCount(), 2u) << "no move, no step";
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(order(), (std::vector<ObjectRef>{c, a, b}));
  EXPECT_NE(procs().SetObjectStackPosition(procs().NewObject(), 1), 0);
  EXPECT_NE(procs().SetObjectStackPosition(a, 0), 0);
}

TEST_F(DocumentsTest, SizesFromModulesNeverReachPastTheirBlock) {
  const ObjectRef a = Rect({0, 0, DocumentsF(1), DocumentsF(1)});
  auto* block = static_cast<uint8_t*>(procs().AllocMemBlock(4, 2));
  ASSERT_NE(block, nullptr);
  EXPECT_NE(procs().SetObjectData(a, block, 4096), 0);
  EXPECT_EQ(procs().SetObjectData(a, block, 4), 0);
  EXPECT_EQ(procs().AddInk(lm::kInkSolid, block, sizeof(lm::ColorRecord), ""), lm::kNoInk);
  EXPECT_EQ(procs().AddInk(lm::kInkSolid, block, 4, ""), lm::kNoInk);  // a colour is 24 bytes
  EXPECT_NE(procs().SetObjectPoints(a, reinterpret_cast<lm::FixedPoint*>(block), 100), 0);
  procs().FreeMemBlock(block);
}

TEST_F(DocumentsTest, OneStandsForTheSelectionAndSelectionChangesAreToldTwice) {
  const ObjectRef a = Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  const ObjectRef b = Rect({DocumentsF(20), DocumentsF(20), DocumentsF(30), DocumentsF(40)});
  const int toolsBefore = Delivered(lm::TM_SELECTION_CHANGED);
  const int listenersBefore = Broadcasts(lm::TM_NOTIFY_SELECTION_CHANGED);
  const int hostBefore = Broadcasts(lm::TM_HOST_SELECTION_CHANGED);

  lm::SelectionService& selection = *services().selection;
  ASSERT_EQ(selection.SelectObject(a, nullptr, 1, 0), 0);
  ASSERT_EQ(procs().AddToSelection(b), 0);
  EXPECT_EQ(procs().AddToSelection(b), 0);  // no change, no message
  EXPECT_EQ(Delivered(lm::TM_SELECTION_CHANGED) - toolsBefore, 2);
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_SELECTION_CHANGED) - listenersBefore, 2);
  EXPECT_EQ(Broadcasts(lm::TM_HOST_SELECTION_CHANGED) - hostBefore, 2);
  // A command that changed the selected objects tells the tools only.
  procs().NotifyTools(lm::TM_SELECTION_CHANGED, 1, 0x10000, 0, nullptr);
  EXPECT_EQ(Delivered(lm::TM_SELECTION_CHANGED) - toolsBefore, 3);
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_SELECTION_CHANGED) - listenersBefore, 2);

  EXPECT_EQ(procs().CountSelectedObjects(), 2);
  EXPECT_EQ(selection.GetSelectionCount(), 2);
  EXPECT_EQ(selection.GetSelectedObject(2), b);
  EXPECT_EQ(procs().CountMemberObjects(1), 2);
  EXPECT_EQ(procs().GetMemberObject(1, 0), a);
  EXPECT_EQ(procs().GetObjectKind(1), lm::kObjectGroup);  // several objects
  EXPECT_EQ(Bounds(1), (FixedRect{0, 0, DocumentsF(30), DocumentsF(40)}));

  // A change of 1 changes every selected object.
  ASSERT_EQ(procs().OffsetObject(1, DocumentsF(5), DocumentsF(1)), 0);
  EXPECT_EQ(Bounds(a), (FixedRect{DocumentsF(1), DocumentsF(5), DocumentsF(11), DocumentsF(15)}));
  EXPECT_EQ(Bounds(b), (FixedRect{DocumentsF(21), DocumentsF(25), DocumentsF(31), DocumentsF(45)}));

  ASSERT_EQ(procs().SelectOnly(b), 0);
  EXPECT_EQ(procs().GetObjectKind(1), lm::kObjectRect);
  EXPECT_EQ(selection.IsObjectSelected(a), 0);
  procs().DeselectAllObjects();
  EXPECT_EQ(procs().CountSelectedObjects(), 0);
  EXPECT_EQ(procs().GetObjectKind(1), -1);
  EXPECT_NE(procs().OffsetObject(1, DocumentsF(1), 0), 0);
  // An unplaced object cannot be selected.
  const ObjectRef loose = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectRect, loose);
  EXPECT_NE(procs().AddToSelection(loose), 0);
  procs().DisposeObject(loose);
}

TEST_F(DocumentsTest, GroupsCountFromOneInTheServiceAndFromZeroInThePlainOperations) {
  const ObjectRef a = Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  const ObjectRef b = Rect({DocumentsF(20), DocumentsF(30), DocumentsF(40), DocumentsF(50)});
  const lm::LayerRef layer = pages().GetCurrentLayer();
  lm::GroupService& groups = *services().group;

  const ObjectRef group = groups.NewGroup();
  ASSERT_NE(group, -1);
  lm::ObjectPosition position{};
  ASSERT_NE(pages().FindObjectLayer(0, a, &position), 0);
  ASSERT_EQ(pages().RemoveObjectAt(&position), 0);
  ASSERT_NE(pages().FindObjectLayer(0, b, &position), 0);
  ASSERT_EQ(pages().RemoveObjectAt(&position), 0);
  ASSERT_EQ(groups.InsertChild(group, b, -1), 0);
  ASSERT_EQ(groups.InsertChildAt(group, a, 1), 0);
  ASSERT_EQ(pages().PlaceObjectAt(nullptr, group), 0);
  EXPECT_EQ(groups.InsertChild(group, group, -1), -1);

  EXPECT_EQ(groups.GetChildCount(group), 2);
  EXPECT_EQ(groups.GetChild(group, 1), a);
  EXPECT_EQ(groups.GetChild(group, 2), b);
  EXPECT_EQ(groups.GetChild(group, 3), -1);
  EXPECT_EQ(procs().GetMemberObject(group, 0), a);
  EXPECT_EQ(procs().CountMemberObjects(group), 2);
  EXPECT_EQ(procs().GetLinkedObject(a, lm::kFieldGroup), group);
  EXPECT_EQ(procs().GetLinkedObject(group, lm::kFieldGroup), -1);
  EXPECT_EQ(Bounds(group), (FixedRect{0, 0, DocumentsF(40), DocumentsF(50)}));
  // The group's record: the member count, then the members.
  const auto* record = static_cast<const int32_t*>(procs().GetObjectRecord(group));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[0], 2);
  EXPECT_EQ(record[1], a);
  EXPECT_EQ(record[2], b);
  // A member is found at the place of its top-level group.
  ASSERT_NE(pages().FindObjectLayer(0, b, &position), 0);
  EXPECT_EQ(position.layer, layer);
  EXPECT_EQ(position.index, 1);

  // Moving the group moves its members.
  procs().OffsetObject(group, DocumentsF(1), DocumentsF(2));
  EXPECT_EQ(Bounds(a), (FixedRect{DocumentsF(2), DocumentsF(1), DocumentsF(12), DocumentsF(11)}));

  ASSERT_EQ(groups.RemoveChild(group, a), 0);
  EXPECT_EQ(groups.GetChildCount(group), 1);
  EXPECT_EQ(Bounds(group), Bounds(b));
  procs().DisposeObject(a);

  ASSERT_EQ(groups.DissolveGroup(group), 0);
  EXPECT_EQ(procs().GetObjectKind(group), -1);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 1), b);
  EXPECT_EQ(procs().GetLinkedObject(b, lm::kFieldGroup), -1);
}

// A group grows by each member it takes; after every insert its bounds, its
// frame and those of the group around it are what measuring all their
// members gives.
TEST_F(DocumentsTest, GroupBoundsAfterEachInsertAreThoseOfAllTheirMembers) {
  lm::GroupService& groups = *services().group;
  lm::host::Documents& docs = host().documents();
  // An unplaced shape with the frame (top, left, bottom, right) in points.
  const auto shape = [&](int top, int left, int bottom, int right, int32_t kind = lm::kObjectRect) {
    const FixedRect frame{DocumentsF(top), DocumentsF(left), DocumentsF(bottom), DocumentsF(right)};
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectBounds(&frame, object), 0);
    return object;
  };
  const auto measures = [&](ObjectRef object) {
    FixedRect frame{};
    procs().GetObjectFrame(object, &frame);
    return std::pair{Bounds(object), frame};
  };

  // The outer group holds a far rectangle and, inside it, the group that grows.
  const ObjectRef outer = groups.NewGroup();
  const ObjectRef group = groups.NewGroup();
  ASSERT_EQ(groups.InsertChild(outer, shape(500, 600, 510, 610), -1), 0);
  ASSERT_EQ(groups.InsertChild(outer, group, -1), 0);

  const ObjectRef turned = shape(10, 10, 30, 70, lm::kObjectOval);
  const lm::FixedPoint pivot{DocumentsF(10), DocumentsF(10)};
  ASSERT_EQ(procs().RotateObject(turned, DocumentsF(30), &pivot), 0);
  const ObjectRef sheared = shape(-40, -90, -20, -60);
  const lm::Matrix shear = {{1, 0, 0, 0.5, 1, 0, -15, 4, 1}};
  ASSERT_EQ(services().transform->SetObjectTransform(sheared, &shear), 0);
  const ObjectRef inner = groups.NewGroup();
  ASSERT_EQ(groups.InsertChild(inner, shape(200, -5, 220, 3), -1), 0);
  ASSERT_EQ(groups.InsertChild(inner, shape(150, 40, 160, 45), -1), 0);
  const struct {
    ObjectRef member;
    int32_t at;  // from 1; -1 at the end
  } inserts[] = {
      // Far from the origin first: a group's empty bounds take no part.
      {shape(100, 200, 150, 260), -1}, {turned, 1}, {sheared, -1}, {inner, 2}, {shape(120, 210, 130, 220), 3},
  };
  for (const auto& insert : inserts) {
    if (insert.at < 0) {
      ASSERT_EQ(groups.InsertChild(group, insert.member, -1), 0);
    } else {
      ASSERT_EQ(groups.InsertChildAt(group, insert.member, insert.at), 0);
    }
    const auto grown = measures(group), grownOuter = measures(outer);
    docs.RecalcBounds(*docs.FindObject(group));  // measures the outer group too
    EXPECT_EQ(grown, measures(group)) << "member " << insert.member;
    EXPECT_EQ(grownOuter, measures(outer)) << "member " << insert.member;
  }
  EXPECT_EQ(groups.GetChildCount(group), 5);
}

TEST_F(DocumentsTest, TransformsComposeThroughGroupsAndFlagEightHides) {
  const ObjectRef a = Rect({0, 0, DocumentsF(10), DocumentsF(20)});
  lm::TransformService& transforms = *services().transform;
  EXPECT_EQ(transforms.HasObjectTransform(a), 0);
  lm::Matrix m{};
  EXPECT_EQ(transforms.GetEffectiveTransform(a, &m), 0);

  // Rotating a rectangle keeps its frame and gives it a transformation.
  const lm::FixedPoint origin{0, 0};
  ASSERT_EQ(procs().RotateObject(a, DocumentsF(90), &origin), 0);
  ASSERT_EQ(transforms.GetObjectTransform(a, &m), 1);
  lm::FixedRect frame{};
  procs().GetObjectFrame(a, &frame);
  EXPECT_EQ(frame, (FixedRect{0, 0, DocumentsF(10), DocumentsF(20)}));
  // Counter-clockwise on screen: (h 20, v 0) goes to (h 0, v -20).
  const FixedRect b = Bounds(a);
  EXPECT_NEAR(b.top, DocumentsF(-20), 2);
  EXPECT_NEAR(b.left, 0, 2);
  EXPECT_NEAR(b.bottom, 0, 2);
  EXPECT_NEAR(b.right, DocumentsF(10), 2);

  // A group's transformation comes after its member's.
  const ObjectRef group = services().group->NewGroup();
  lm::ObjectPosition position{};
  pages().FindObjectLayer(0, a, &position);
  pages().RemoveObjectAt(&position);
  services().group->InsertChild(group, a, -1);
  const lm::Matrix shift = {{1, 0, 0, 0, 1, 0, 100, 0, 1}};
  ASSERT_EQ(transforms.SetObjectTransform(group, &shift), 0);
  ASSERT_EQ(transforms.GetEffectiveTransform(a, &m), 1);
  // (h 20, v 0) rotates to (0, -20) and then shifts to (100, -20).
  const double x = 20 * m.m[0] + 0 * m.m[3] + m.m[6], y = 20 * m.m[1] + 0 * m.m[4] + m.m[7];
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, -20, 1e-9);
  ASSERT_EQ(transforms.SetObjectTransform(group, nullptr), 0);
  EXPECT_EQ(transforms.HasObjectTransform(group), 0);
  // The matrix names reach the same matrix.
  ASSERT_EQ(transforms.SetObjectMatrix(group, &shift), 0);
  lm::Matrix read{};
  ASSERT_EQ(transforms.GetObjectTransform(group, &read), 1);
  EXPECT_EQ(read.m[6], 100);
  ASSERT_EQ(transforms.GetObjectMatrix(a, &read), 1);
  EXPECT_NE(read.m[0], 1) << "the member's own rotation, not the group's shift";
  ASSERT_EQ(transforms.SetObjectMatrix(group, nullptr), 0);
  EXPECT_EQ(transforms.GetObjectMatrix(group, nullptr), 0);

  ASSERT_EQ(transforms.SetObjectFlagBits(a, lm::kTransformFlagHidden, 1), 0);
  EXPECT_EQ(procs().GetObjectHeader(a)->flags & lm::kObjectExcluded, lm::kObjectExcluded);
  ASSERT_EQ(transforms.ChangeObjectFlagBits(a, lm::kTransformFlagHidden, 0), 0);
  EXPECT_EQ(transforms.GetObjectFlagBits(a), 0u);
}

TEST_F(DocumentsTest, PathsArcsAndCornersKeepTheirShapeData) {
  const ObjectRef path = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectBezier, path), 0);
  const lm::FixedPoint points[4] = {
      {0, 0}, {DocumentsF(10), DocumentsF(0)}, {DocumentsF(10), DocumentsF(20)}, {DocumentsF(0), DocumentsF(20)}};
  EXPECT_NE(procs().SetObjectPoints(path, points, 3), 0);  // four points per segment
  ASSERT_EQ(procs().SetObjectPoints(path, points, 4), 0);
  EXPECT_EQ(Bounds(path), (FixedRect{0, 0, DocumentsF(10), DocumentsF(20)}));
  procs().ScaleObject(path, DocumentsF(2), DocumentsF(1), nullptr);
  auto* block = static_cast<uint8_t*>(procs().GetObjectPoints(path, 1));
  ASSERT_NE(block, nullptr);
  lm::PointBlockHeader header{};
  std::memcpy(&header, block, sizeof header);
  EXPECT_EQ(header.count, 4);
  lm::FixedPoint third{};
  std::memcpy(&third, block + sizeof header + 2 * sizeof(lm::FixedPoint), sizeof third);
  EXPECT_EQ(third, (lm::FixedPoint{DocumentsF(10), DocumentsF(40)}));
  procs().FreeMemBlock(block);
  procs().DisposeObject(path);

  const ObjectRef arc = Rect({0, 0, DocumentsF(10), DocumentsF(10)}, lm::kObjectArc);
  EXPECT_EQ(procs().GetObjectField(arc, lm::kFieldArcSweep), 90 << 16);
  procs().SetObjectField(arc, 45 << 16, lm::kFieldArcStart);
  EXPECT_EQ(procs().GetObjectField(arc, lm::kFieldArcStart), 45 << 16);

  const ObjectRef round = Rect({0, 0, DocumentsF(10), DocumentsF(10)}, lm::kObjectRoundRect);
  const lm::FixedPoint radii{DocumentsF(2), DocumentsF(3)};
  ASSERT_EQ(procs().SetObjectCornerRadii(round, &radii), 0);
  lm::FixedPoint back{};
  procs().GetObjectCornerRadii(round, &back);
  EXPECT_EQ(back, radii);
  EXPECT_NE(procs().SetObjectCornerRadii(arc, &radii), 0);  // not a round rectangle

  // The two numbers of a shape: an arc's angles, a round rectangle's radii.
  ASSERT_EQ(procs().SetShapeParameters(arc, 30 << 16, -(120 << 16)), 0);
  EXPECT_EQ(procs().GetObjectField(arc, lm::kFieldArcStart), 30 << 16);
  EXPECT_EQ(procs().GetObjectField(arc, lm::kFieldArcSweep), -(120 << 16));
  ASSERT_EQ(procs().SetShapeParameters(round, DocumentsF(4), DocumentsF(1)), 0);
  procs().GetObjectCornerRadii(round, &back);
  EXPECT_EQ(back, (lm::FixedPoint{DocumentsF(1), DocumentsF(4)}));
  EXPECT_NE(procs().SetShapeParameters(round, -DocumentsF(4), DocumentsF(1)), 0);
  EXPECT_NE(procs().SetShapeParameters(path, DocumentsF(1), DocumentsF(1)), 0) << "disposed";
  const ObjectRef plain = Rect({0, 0, DocumentsF(10), DocumentsF(10)}, lm::kObjectRect);
  EXPECT_NE(procs().SetShapeParameters(plain, DocumentsF(1), DocumentsF(1)), 0);
}

TEST_F(DocumentsTest, InksAreCountedAndLiveAsLongAsTheirUsers) {
  const ObjectRef a = Rect({0, 0, DocumentsF(1), DocumentsF(1)});
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::InkRef ink = procs().AddInk(lm::kInkSolid, &red, sizeof red, "Red");
  ASSERT_NE(ink, lm::kNoInk);
  EXPECT_EQ(procs().GetInkType(ink), lm::kInkSolid);
  const auto* data = static_cast<const lm::ColorRecord*>(procs().LockInk(ink));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->components[0], 65535);
  procs().UnlockInk(ink);
  char name[8];
  procs().GetInkLabel(ink, name, sizeof name);
  EXPECT_STREQ(name, "Red");

  ASSERT_EQ(procs().SetObjectFillInk(a, ink), 0);
  procs().UnrefInk(ink);  // the object still holds it
  EXPECT_EQ(procs().GetObjectFillInk(a), ink);
  EXPECT_NE(procs().GetInkData(ink), nullptr);
  // An opaque type keeps its bytes.
  const char hatch[3] = {1, 2, 3};
  const lm::InkRef other = procs().AddInk(lm::kInkHatch, hatch, 3, "");
  EXPECT_EQ(procs().GetInkDataSize(other), 3u);
  // Equal inks are found by type, bytes and name (names within 29 characters).
  const std::string longName(40, 'n');
  const lm::InkRef named = procs().AddInk(lm::kInkHatch, hatch, 3, longName.c_str());
  EXPECT_EQ(procs().FindEqualInk(lm::kInkSolid, &red, sizeof red, "Red", 0), ink);
  EXPECT_EQ(procs().FindEqualInk(lm::kInkHatch, hatch, 3, "", 0), other);
  EXPECT_EQ(procs().FindEqualInk(lm::kInkHatch, hatch, 3, longName.substr(0, 29).c_str(), 0), named);
  const char changed[3] = {1, 2, 4};
  EXPECT_EQ(procs().FindEqualInk(lm::kInkHatch, changed, 3, "", 0), lm::kNoInk);
  EXPECT_EQ(procs().FindEqualInk(lm::kInkSolid, &red, sizeof red, "Blue", 0), lm::kNoInk);
  EXPECT_EQ(procs().FindEqualInk(lm::kInkHatch, nullptr, 3, "", 0), lm::kNoInk);
  procs().UnrefInk(named);
  procs().UnrefInk(other);
  EXPECT_EQ(procs().GetInkData(other), nullptr);

  const lm::StrokeRecord record{DocumentsF(2), DocumentsF(2), 0, 0, DocumentsF(4), lm::kCapButt, lm::kJoinMiter, 0};
  const lm::StrokeRef stroke = procs().AddStroke(&record);
  ASSERT_EQ(procs().SetObjectStroke(a, stroke), 0);
  procs().DropStrokeReference(stroke);
  EXPECT_EQ(static_cast<const lm::StrokeRecord*>(procs().GetStrokeData(procs().GetObjectStroke(a)))->width,
            DocumentsF(2));

  // Deleting the object keeps the ink for undo; dropping the history frees it.
  ASSERT_EQ(services().object->DeleteObject(a), 0);
  EXPECT_NE(procs().GetInkData(ink), nullptr);
  host().undo().Clear();
  EXPECT_EQ(procs().GetInkData(ink), nullptr);
  EXPECT_EQ(procs().GetStrokeData(stroke), nullptr);
}

TEST_F(DocumentsTest, ObjectChangesUndoAndRedoAsSteps) {
  lm::host::Undo& undo = host().undo();
  const lm::LayerRef layer = pages().GetCurrentLayer();
  undo.Clear();
  const ObjectRef a = Rect({0, 0, DocumentsF(10), DocumentsF(10)});  // placing is a step
  ASSERT_EQ(undo.UndoStepCount(), 1u);
  procs().OffsetObject(a, DocumentsF(5), 0);
  procs().SetObjectFlags(a, lm::kObjectLocked, 1);
  lm::ObjectAttributeService& attributes = *services().objectAttribute;
  EXPECT_EQ(attributes.HasAttributeLevel(a), 0);
  ASSERT_EQ(attributes.SetAttributeLevel(a, 64), 0);
  EXPECT_EQ(attributes.GetAttributeLevel(a), 64);
  EXPECT_EQ(attributes.GetAttributeOption(a), 0);
  EXPECT_EQ(attributes.SetAttributeLevel(-5, 64), -1);

  // The level was a step of its own: undone, the object carries none.
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(attributes.HasAttributeLevel(a), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(procs().GetObjectFlags(a), 0u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Bounds(a), (FixedRect{0, 0, DocumentsF(10), DocumentsF(10)}));
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Bounds(a), (FixedRect{0, DocumentsF(5), DocumentsF(10), DocumentsF(15)}));

  // Deletion comes back in its place, with its group.
  const ObjectRef b = Rect({DocumentsF(20), DocumentsF(20), DocumentsF(30), DocumentsF(30)});
  const ObjectRef group = services().group->NewGroup();
  lm::ObjectPosition position{};
  pages().FindObjectLayer(0, b, &position);
  pages().RemoveObjectAt(&position);
  services().group->InsertChild(group, b, -1);
  const lm::ObjectPosition bottom{layer, 1, 0};
  ASSERT_EQ(pages().InsertObjectAt(&bottom, group), 0);
  ASSERT_EQ(pages().GetObjectByIndex(layer, 1), group);
  procs().AddToSelection(group);

  const size_t steps = undo.UndoStepCount();
  ASSERT_EQ(services().object->DeleteObject(1), 0);
  EXPECT_EQ(procs().GetObjectKind(group), -1);
  EXPECT_EQ(procs().GetObjectKind(b), -1);
  EXPECT_EQ(procs().CountSelectedObjects(), 0);
  ASSERT_EQ(undo.UndoStepCount(), steps + 1);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 1), group);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 2), a);
  EXPECT_EQ(services().group->GetChild(group, 1), b);
  EXPECT_EQ(procs().GetLinkedObject(b, lm::kFieldGroup), group);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(pages().GetObjectCount(layer), 1);

  // Undoing the placement of an object takes it off the layer; redoing puts it back.
  undo.Clear();
  const ObjectRef c = Rect({0, 0, DocumentsF(1), DocumentsF(1)});
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(pages().GetObjectCount(layer), 1);
  EXPECT_EQ(procs().GetObjectStackPosition(c), 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 2), c);

  // Changes inside one undo group are one step; a cancelled group takes them back.
  undo.Clear();
  lm::UndoService& service = *services().undo;
  ASSERT_EQ(service.BeginUndoGroup(), 0);
  procs().OffsetObject(c, DocumentsF(1), 0);
  procs().OffsetObject(c, DocumentsF(1), 0);
  service.EndUndoGroup(0);
  EXPECT_EQ(undo.UndoStepCount(), 1u);
  ASSERT_EQ(service.BeginUndoGroup(), 0);
  procs().OffsetObject(c, DocumentsF(7), 0);
  service.EndUndoGroup(-1);
  EXPECT_EQ(Bounds(c).left, DocumentsF(2));
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Bounds(c).left, 0);
}

// A state change is a nested undo group closed by its own token: a failed
// one takes its change back inside the outer group, a stale token closes
// nothing, and a kept one may mark the document changed.
TEST_F(DocumentsTest, StateChangesCloseTheirOwnGroup) {
  const ObjectRef c = Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  lm::host::Undo& undo = host().undo();
  undo.Clear();
  lm::UndoService& service = *services().undo;
  ASSERT_EQ(service.BeginUndoGroup(), 0);
  procs().OffsetObject(c, DocumentsF(1), 0);
  const int32_t token = procs().BeginStateChange(0);
  ASSERT_EQ(token, 2);
  procs().OffsetObject(c, DocumentsF(5), 0);
  EXPECT_EQ(procs().EndStateChange(token + 1, 0, 0), lm::kResultRefused) << "not the innermost group";
  EXPECT_EQ(procs().EndStateChange(token, -1, 1), -1);
  EXPECT_EQ(Bounds(c).left, DocumentsF(1)) << "the failed change is taken back, the outer one kept";
  EXPECT_EQ(procs().EndStateChange(token, 0, 0), lm::kResultRefused) << "already closed";
  EXPECT_EQ(undo.GroupDepth(), 1u);
  host().documents().current()->changed = false;
  const int32_t second = procs().BeginStateChange(0);
  procs().OffsetObject(c, DocumentsF(2), 0);
  EXPECT_EQ(procs().EndStateChange(second, 0, 1), 0);
  EXPECT_TRUE(host().documents().current()->changed);
  service.EndUndoGroup(0);
  EXPECT_EQ(undo.UndoStepCount(), 1u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Bounds(c).left, 0);
}

// A change made later (as on idle time) joins the step that caused it while
// that step is still the last one done: one undo takes both back, redo gives
// both again. Once another step came, or the step was undone, nothing opens.
TEST_F(DocumentsTest, ALaterChangeJoinsTheStepThatIsStillTheLastOne) {
  const ObjectRef c = Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  lm::host::Undo& undo = host().undo();
  undo.Clear();
  EXPECT_EQ(procs().GetCurrentUndoStepId(), 0u);
  EXPECT_EQ(procs().ReopenUndoStep(0), -1);
  procs().BeginUndoStep();
  const uint32_t step = procs().GetCurrentUndoStepId();
  EXPECT_NE(step, 0u);
  procs().OffsetObject(c, DocumentsF(1), 0);
  procs().EndUndoStep();
  EXPECT_EQ(procs().GetCurrentUndoStepId(), step) << "the id outlives the open group";

  ASSERT_EQ(procs().ReopenUndoStep(step), 0);
  EXPECT_EQ(procs().ReopenUndoStep(step), -1) << "already open";
  procs().OffsetObject(c, DocumentsF(2), 0);
  procs().EndUndoStep();
  EXPECT_EQ(undo.UndoStepCount(), 1u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Bounds(c).left, 0);
  EXPECT_EQ(procs().ReopenUndoStep(step), -1) << "an undone step is not the last one done";
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Bounds(c).left, DocumentsF(3));

  procs().OffsetObject(c, DocumentsF(4), 0);
  ASSERT_EQ(undo.UndoStepCount(), 2u);
  EXPECT_EQ(procs().ReopenUndoStep(step), -1) << "a later step came";
  EXPECT_EQ(undo.UndoStepCount(), 2u);
  EXPECT_FALSE(undo.InGroup());
}

TEST_F(DocumentsTest, ModulesSaveObjectStatesOfTheirListsForUndo) {
  const ObjectRef a = Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  host().undo().Clear();
  lm::SelectionService& selection = *services().selection;
  lm::ObjectList* list = selection.NewObjectList();
  ASSERT_EQ(selection.AddToSelectionList(list, a), 0);
  EXPECT_EQ(selection.GetListCount(list), 1);
  EXPECT_EQ(selection.GetListItem(list, 1), a);
  ASSERT_EQ(procs().SaveUndoState(lm::kFirstUndoStateKind, list), 0);
  // A module changes the header in place after saving the state.
  procs().GetObjectHeader(a)->flags |= lm::kObjectBusy;
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(procs().GetObjectFlags(a), 0u);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(procs().GetObjectFlags(a), lm::kObjectBusy);

  ASSERT_EQ(selection.ApplySelectionList(list), 0);
  EXPECT_EQ(selection.GetSelectedObject(1), a);
  // An emptied list, applied, empties the selection.
  ASSERT_EQ(selection.EmptySelectionList(list), 0);
  EXPECT_EQ(selection.GetListCount(list), 0);
  ASSERT_EQ(selection.ApplySelectionList(list), 0);
  EXPECT_EQ(selection.GetSelectionCount(), 0);
  selection.DisposeObjectList(list);
  EXPECT_EQ(selection.GetListCount(list), 0);  // a freed list is refused
  EXPECT_EQ(selection.EmptySelectionList(list), -1);
}

TEST_F(DocumentsTest, TheServicesAreTheSuitesOfTheSameNames) {
  struct Suite {
    const char* name;
    void* table;
  };
  const Suite suites[] = {
      {"QZX LM Document Suite", services().document},   {"QZX LM Page Suite", services().page},
      {"QZX LM Object Suite", services().object},       {"QZX LM Group Suite", services().group},
      {"QZX LM Selection Suite", services().selection},
  };
  for (const Suite& suite : suites) {
    void* table = nullptr;
    ASSERT_EQ(host().broker().Acquire(suite.name, 1, &table), 0) << suite.name;
    EXPECT_EQ(table, suite.table) << suite.name;
    host().broker().Release(suite.name, 1);
  }
}

TEST_F(DocumentsTest, ClosingADocumentFreesItsContentsAndChoosesAnother) {
  const ObjectRef a = Rect({0, 0, DocumentsF(1), DocumentsF(1)});
  const lm::DocumentRef second = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(pages().GetPageCount(), 1);
  EXPECT_EQ(pages().GetObjectCount(pages().GetCurrentLayer()), 0);  // the new document's layer
  EXPECT_NE(procs().GetObjectKind(a), -1);
  ASSERT_EQ(procs().CloseDocument(document), 0);
  EXPECT_EQ(procs().GetObjectKind(a), -1);
  lm::DocumentRef current = -1;
  services().document->GetCurrentDocument(&current);
  EXPECT_EQ(current, second);
  ASSERT_EQ(procs().CloseDocument(second), 0);
  EXPECT_EQ(procs().HasActiveDocument(), 0);
  EXPECT_EQ(procs().CanPerformAction(), 0);
  EXPECT_EQ(procs().NewObject(), -1);
  EXPECT_GE(Broadcasts(lm::TM_NOTIFY_DOCUMENT_CLOSING), 2);
  // Each close is followed by the host's own message, once the next document is current.
  const auto& sent = host().messages().sent();
  const auto closed = std::count_if(sent.begin(), sent.end(), [](const auto& m) {
    return m.target == lm::host::MessageTarget::Broadcast && m.code == lm::TM_HOST_DOCUMENT_CLOSED;
  });
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(sent.back().code, lm::TM_HOST_DOCUMENT_CLOSED);
}

TEST_F(DocumentsTest, PluginObjectsAskTheirOwnerForBoundsAndHearOfCopies) {
  probe::PluginLog* log = nullptr;
  modules.Send(probe, probe::kPluginLog, &log);
  ASSERT_NE(log, nullptr);
  probe::PluginRequest request{{DocumentsF(10), DocumentsF(10), DocumentsF(20), DocumentsF(30)}, 1234, -1};
  modules.Send(probe, probe::kMakePluginObject, &request);
  const ObjectRef object = request.object;
  ASSERT_NE(object, -1);
  EXPECT_EQ(procs().GetObjectKind(object), lm::kObjectPlugin);
  EXPECT_EQ(uint32_t(procs().GetObjectField(object, lm::kFieldOwner)), probe::kCode);
  EXPECT_EQ(procs().GetObjectField(object, lm::kFieldDataSize), 4);
  EXPECT_EQ(*static_cast<int32_t*>(procs().GetObjectRecord(object)), 1234);
  EXPECT_GT(procs().FindObjectTypeByCode(probe::kCode), 0);
  EXPECT_EQ(procs().FindObjectTypeByCode(lm::FourCC("none")), 0);

  // The owner gives the bounds: its frame grown by the margin.
  const int before = log->bounds;
  ASSERT_EQ(procs().OffsetObject(object, DocumentsF(1), 0), 0);
  EXPECT_GT(log->bounds, before);
  EXPECT_EQ(Bounds(object), (FixedRect{DocumentsF(9), DocumentsF(10), DocumentsF(21), DocumentsF(32)}));

  // A copy carries the data, and the owner hears of it.
  lm::ObjectRef copy = -1;
  ASSERT_EQ(services().object->CopyObject(object, &copy), 0);
  EXPECT_EQ(*static_cast<int32_t*>(procs().GetObjectRecord(copy)), 1234);
  EXPECT_EQ(log->copied, 1);
  EXPECT_EQ(log->lastSource, object);
  EXPECT_EQ(log->lastCopy, copy);
  EXPECT_EQ(log->duplicated, 1);
  EXPECT_EQ(log->mapCount, 1);
  procs().DisposeObject(copy);

  // SendObjectMessage reaches the owner too.
  lm::ObjectBoundsRecord asked{object, {}};
  EXPECT_EQ(procs().SendObjectMessage(uint32_t(object), lm::TM_OBJECT_GET_BOUNDS, &asked), 1);
  EXPECT_EQ(asked.bounds, Bounds(object));
}

}  // namespace

namespace {

// A clipping path set on a single object puts the two into a clip group where
// the object stood; on a group it becomes the group's first member. Undo
// takes either back.
// The host's last step after an import: bounds computed again from the
// members up, and the document marked changed only for a module's import.
TEST_F(DocumentsTest, CompletingAnImportRecomputesBoundsAndMarksTheDocument) {
  const ObjectRef a = Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  const ObjectRef b = Rect({DocumentsF(20), DocumentsF(30), DocumentsF(40), DocumentsF(50)});
  lm::GroupService& groups = *services().group;
  const ObjectRef group = groups.NewGroup();
  lm::ObjectPosition position{};
  ASSERT_NE(pages().FindObjectLayer(0, b, &position), 0);
  ASSERT_EQ(pages().RemoveObjectAt(&position), 0);
  ASSERT_EQ(groups.InsertChild(group, b, -1), 0);
  ASSERT_EQ(pages().PlaceObjectAt(nullptr, group), 0);
  lm::host::Documents& documents = host().documents();
  lm::HostContext& context = *host().globals().hostContext;
  for (const uint8_t flag : {uint8_t(1), uint8_t(0)}) {
    SCOPED_TRACE(int(flag));
    for (ObjectRef stale : {a, b, group})
      documents.FindObject(stale)->header.bounds = {DocumentsF(1), DocumentsF(1), DocumentsF(2), DocumentsF(2)};
    documents.current()->changed = !flag;
    const int told = Broadcasts(lm::TM_NOTIFY_DOCUMENT_CHANGED);
    context.postImportFlag = flag;
    procs().CompleteDocumentImport();
    context.postImportFlag = 0;
    EXPECT_EQ(Bounds(a), (FixedRect{0, 0, DocumentsF(10), DocumentsF(10)}));
    EXPECT_EQ(Bounds(b), (FixedRect{DocumentsF(20), DocumentsF(30), DocumentsF(40), DocumentsF(50)}));
    EXPECT_EQ(Bounds(group), (FixedRect{DocumentsF(20), DocumentsF(30), DocumentsF(40), DocumentsF(50)}));
    EXPECT_EQ(documents.current()->changed, flag == 1);
    EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_DOCUMENT_CHANGED) - told, 1);
  }
}

// The document's process inks: made when first asked for, then the same.
TEST_F(DocumentsTest, ProcessInksAreSolidCmykInksOfTheDocument) {
  const char* names[] = {"Cyan", "Magenta", "Yellow", "Black"};
  for (int32_t plate = 0; plate < 4; ++plate) {
    SCOPED_TRACE(plate);
    const lm::InkRef ink = procs().GetProcessInk(plate);
    ASSERT_NE(ink, lm::kNoInk);
    EXPECT_EQ(procs().GetProcessInk(plate), ink);
    EXPECT_EQ(procs().GetInkType(ink), lm::kInkSolid);
    const auto* color = static_cast<const lm::ColorRecord*>(procs().GetInkData(ink));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->model, lm::FourCC("cmyk"));
    for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(color->components[c], c == plate ? 0xFFFF : 0);
    char name[32] = {};
    procs().GetInkName(ink, name, sizeof name);
    EXPECT_STREQ(name, names[plate]);
  }
  EXPECT_EQ(procs().GetProcessInk(4), lm::kNoInk);
  procs().CloseDocument(document);
  EXPECT_EQ(procs().GetProcessInk(0), lm::kNoInk) << "no document";
}

TEST_F(DocumentsTest, ClippingPathsAreClipGroups) {
  const ObjectRef below = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  const ObjectRef picture = Rect({0, 0, DocumentsF(10), DocumentsF(20)});
  const ObjectRef above = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  const auto unplacedPath = [this] {
    const ObjectRef path = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectOval, path);
    const FixedRect frame{0, 0, DocumentsF(5), DocumentsF(10)};
    procs().SetObjectBounds(&frame, path);
    return path;
  };
  const ObjectRef path = unplacedPath();
  EXPECT_EQ(procs().HasClippingPath(picture), 0);
  EXPECT_EQ(procs().GetClippingPath(picture), lm::kNoObject);
  host().undo().Clear();
  ASSERT_EQ(procs().SetClippingPath(path, picture), 0);
  EXPECT_EQ(procs().HasClippingPath(picture), 1);
  EXPECT_EQ(procs().GetClippingPath(picture), path);
  const lm::LayerRef layer = pages().GetCurrentLayer();
  ASSERT_EQ(pages().GetObjectCount(layer), 3);
  const ObjectRef group = pages().GetObjectByIndex(layer, 2);
  EXPECT_NE(procs().GetObjectFlags(group) & lm::kObjectClipGroup, 0u) << "in the picture's place";
  EXPECT_EQ(procs().GetMemberObject(group, 0), path);
  EXPECT_EQ(procs().GetMemberObject(group, 1), picture);
  EXPECT_EQ(procs().GetClippingPath(group), path);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 1), below);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 3), above);

  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetObjectCount(layer), 3);
  EXPECT_EQ(pages().GetObjectByIndex(layer, 2), picture);
  EXPECT_EQ(procs().HasClippingPath(picture), 0);

  // A group takes the path as its first member and clips the rest.
  const ObjectRef second = unplacedPath();
  const ObjectRef members = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, members), 0);
  ASSERT_EQ(pages().PlaceObjectAt(nullptr, members), 0);
  ASSERT_EQ(procs().AppendChildObject(members, procs().DuplicateObject(below)), 0);
  ASSERT_EQ(procs().SetClippingPath(second, members), 0);
  EXPECT_EQ(procs().GetMemberObject(members, 0), second);
  EXPECT_EQ(procs().CountMemberObjects(members), 2);
  EXPECT_EQ(procs().HasClippingPath(members), 1);

  // Refused: a placed path, a path that is no shape, an unplaced target.
  EXPECT_EQ(procs().SetClippingPath(above, picture), -1);
  EXPECT_EQ(procs().SetClippingPath(members, picture), -1);
  EXPECT_EQ(procs().SetClippingPath(unplacedPath(), unplacedPath()), -1);
  // Copies are of shapes only.
  const ObjectRef copy = procs().CopyPathObject(path);
  EXPECT_NE(copy, lm::kNoObject);
  EXPECT_NE(copy, path);
  EXPECT_EQ(procs().CopyPathObject(members), lm::kNoObject);
}

// A group filled one member at a time, as importers build blocks: each join is
// one undoable step, and what a step keeps for undo does not grow with the
// members the group already has.
TEST_F(DocumentsTest, JoiningAGroupOneMemberAtATimeUndoesEachAndKeepsOnlyTheGroupsOwnRecord) {
  const lm::LayerRef layer = pages().GetCurrentLayer();
  auto fill = [&](int count) {
    const ObjectRef group = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
    EXPECT_EQ(pages().PlaceObjectAt(nullptr, group), 0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      const ObjectRef member = procs().NewObject();
      EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, member), 0);
      EXPECT_EQ(procs().AppendChildObject(group, member), 0);
    }
    return std::pair{group, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  };
  const ObjectRef group = fill(3).first;
  const ObjectRef first = procs().GetMemberObject(group, 0);
  const ObjectRef second = procs().GetMemberObject(group, 1);
  const ObjectRef third = procs().GetMemberObject(group, 2);
  ASSERT_EQ(procs().CountMemberObjects(group), 3);
  const int32_t onLayer = pages().GetObjectCount(layer);

  ASSERT_EQ(host().undo().UndoStep(), 0);  // the third join
  EXPECT_EQ(procs().CountMemberObjects(group), 2);
  EXPECT_EQ(procs().GetMemberObject(group, 0), first) << "the others stay members, in order";
  EXPECT_EQ(procs().GetMemberObject(group, 1), second);
  EXPECT_EQ(pages().GetObjectCount(layer), onLayer);
  ASSERT_EQ(host().undo().UndoStep(), 0);  // the second
  EXPECT_EQ(procs().CountMemberObjects(group), 1);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(procs().CountMemberObjects(group), 3);
  EXPECT_EQ(procs().GetMemberObject(group, 1), second);
  EXPECT_EQ(procs().GetMemberObject(group, 2), third);

  // Four times the members. Keeping the whole group for each join made the
  // filling cubic (64 times as long); the group's bounds, summed again at
  // each join, leave a small quadratic part (16 times). The bound lies
  // between the two, as a busy machine stretches the short run more than
  // the long one.
  const auto best = [&](int count) {
    double seconds = 1e9;
    for (int run = 0; run < 2; ++run) {
      host().undo().Clear();
      seconds = std::min(seconds, fill(count).second);
    }
    return seconds;
  };
  const double small = best(500), large = best(2000);
  EXPECT_LT(large, 32 * small + 0.05) << small << " s for 500, " << large << " s for 2000";
}

}  // namespace

// The marks of special objects (layered, live effect, lens) that the
// document file keeps in an object's fields, the pen test of strokes and the
// document's inks by place.
namespace {

using nlohmann::json;

class ObjectMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
    json& objects = document["pages"][0]["layers"][0]["objects"];
    objects[0]["fields"] = {{std::to_string(lm::kFieldLayeredObject), 1}};
    objects[1]["fields"] = {{std::to_string(lm::kFieldLiveEffect), 1}};
    objects[2]["fields"] = {{std::to_string(lm::kFieldLensObject), 1}, {std::to_string(lm::kFieldLensEffect), 7}};
    objects[3]["fields"] = {{std::to_string(lm::kFieldLensObject), 1}};
    document["strokes"].push_back(
        {{"cap", "round"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 0.0}});
    objects[4]["stroke"] = int(document["strokes"].size()) - 1;
    ASSERT_TRUE(lm::testing::WriteFile(folder_ / "marked.json", document.dump()));
    document_ = lm::host::LoadDocumentFile(host_, folder_ / "marked.json");
    ASSERT_NE(document_, 0);
  }
  lm::ObjectRef At(int index) {
    lm::PageService& pages = *host_.services().page;
    return pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetCurrentPage(), 1), index + 1);
  }

  lm::testing::TempFolder folder_;
  lm::host::Host host_;
  lm::DocumentRef document_ = 0;
};

TEST_F(ObjectMarks, FieldsMarkSpecialObjects) {
  lm::HostProcs& p = host_.procs();
  struct Case {
    int object;
    int layered, live, lens, lensResult, lensValue;
  } cases[] = {
      {0, 1, 0, 0, -1, -3}, {1, 0, 1, 0, -1, -3}, {2, 0, 0, 1, 0, 7}, {3, 0, 0, 1, 0, 0}, {5, 0, 0, 0, -1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const lm::ObjectRef object = At(c.object);
    EXPECT_EQ(p.IsLayeredObject(object), c.layered);
    EXPECT_EQ(p.HasLiveEffect(object), c.live);
    EXPECT_EQ(p.IsLensObject(object), c.lens);
    int32_t value = -3;
    EXPECT_EQ(p.GetLensEffect(object, &value), c.lensResult);
    EXPECT_EQ(value, c.lensValue) << "left alone when the object is no lens";
  }
  EXPECT_EQ(p.HasLiveEffect(0x7FFFFF00), 0) << "no object";
}

TEST_F(ObjectMarks, StrokesWithoutWidthDrawNoPen) {
  lm::HostProcs& p = host_.procs();
  EXPECT_EQ(p.StrokeDrawsPen(p.GetObjectStroke(At(2))), 1);
  EXPECT_EQ(p.StrokeDrawsPen(p.GetObjectStroke(At(4))), 0) << "width 0";
  EXPECT_EQ(p.StrokeDrawsPen(0), 0);
  EXPECT_EQ(p.StrokeDrawsPen(0x7FFFFF00), 0);
}

TEST_F(ObjectMarks, InksByTheirPlace) {
  lm::HostProcs& p = host_.procs();
  char name[64] = {};
  ASSERT_NE(p.GetInkAt(1), 0);
  p.GetInkLabel(p.GetInkAt(1), name, sizeof name);
  EXPECT_STREQ(name, "Red");
  EXPECT_EQ(p.GetInkAt(0), 0);
  int count = 0;
  while (p.GetInkAt(count + 1) != 0) ++count;
  EXPECT_GE(size_t(count), 1u);
  EXPECT_EQ(p.GetInkAt(count + 1), 0);
}

}  // namespace

// A member chosen inside its group is a direct selection; the group itself,
// a plain object and an empty selection are not.
TEST_F(DocumentsTest, DirectSelectIsAMemberSelectedInsideItsGroup) {
  const ObjectRef plain = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  const ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
  ASSERT_EQ(pages().PlaceObjectAt(nullptr, group), 0);
  ASSERT_EQ(procs().AppendChildObject(group, procs().DuplicateObject(plain)), 0);
  const ObjectRef member = procs().GetMemberObject(group, 0);
  ASSERT_NE(member, lm::kNoObject);

  EXPECT_EQ(procs().IsDirectSelectActive(), 0) << "nothing selected";
  ASSERT_EQ(procs().SelectOnly(group), 0);
  EXPECT_EQ(procs().IsDirectSelectActive(), 0) << "the whole group";
  ASSERT_EQ(procs().AddToSelection(plain), 0);
  EXPECT_EQ(procs().IsDirectSelectActive(), 0);
  ASSERT_EQ(procs().AddToSelection(member), 0);
  EXPECT_EQ(procs().IsDirectSelectActive(), 1) << "one member among whole objects";
  procs().DeselectAllObjects();
  EXPECT_EQ(procs().IsDirectSelectActive(), 0);
}

// The edit of an effect object goes to the owner of its effect, once; a
// plain object and an effect of an owner that is not loaded reach no one.
TEST_F(DocumentsTest, TheEditOfAnEffectObjectGoesToItsEffectsOwner) {
  void* table = nullptr;
  ASSERT_EQ(host().broker().Acquire(lm::kEffectRecordSuiteName, lm::kEffectRecordSuiteVersion, &table), 0);
  const auto* effects = static_cast<const lm::EffectRecordSuite*>(table);
  const uint8_t record[4] = {1, 2, 3, 4};
  const ObjectRef plain = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  const ObjectRef owned = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  const ObjectRef stranger = Rect({0, 0, DocumentsF(5), DocumentsF(5)});
  for (const auto& [object, owner] : {std::pair{owned, probe::kCode}, std::pair{stranger, lm::FourCC("zzzz")}}) {
    ASSERT_EQ(effects->MakeEffectObject(object), object);
    ASSERT_EQ(effects->AttachEffectData(object, owner, record, sizeof record), 0);
  }
  host().broker().Release(lm::kEffectRecordSuiteName, lm::kEffectRecordSuiteVersion);
  lm::host::Documents& docs = host().documents();
  const int before = Delivered(lm::TM_EDIT_OBJECT);
  EXPECT_EQ(lm::host::SendEditToEffectOwner(host(), *docs.FindObject(plain)), -1);
  EXPECT_EQ(lm::host::SendEditToEffectOwner(host(), *docs.FindObject(stranger)), -1);
  EXPECT_EQ(Delivered(lm::TM_EDIT_OBJECT), before);
  EXPECT_NE(lm::host::SendEditToEffectOwner(host(), *docs.FindObject(owned)), -1);
  EXPECT_EQ(Delivered(lm::TM_EDIT_OBJECT), before + 1);
}

namespace {

// A file's preview: its page drawn into a device context's picture while the
// user's document stays current, no module hears of the file's document and
// the history keeps what it had.
TEST_F(DocumentsTest, AFilesPreviewDrawsItsPageWhileTheUsersDocumentStaysAsItWas) {
  Rect({0, 0, DocumentsF(10), DocumentsF(10)});
  const size_t steps = host().undo().UndoStepCount();
  const size_t documents = host().documents().documentOrder().size();
  const size_t sentBefore = host().messages().sent().size();
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::BITMAPINFO info{};
  info.bmiHeader = {40, 64, 64, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  platform::HBITMAP bitmap = platform::CreateDIBSection(dc, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  std::memset(bits, 0xFF, 64 * 64 * 4);

  const std::string sample = (std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "sample.json").string();
  const FixedRect rect{DocumentsF(4), DocumentsF(4), DocumentsF(60), DocumentsF(60)};
  EXPECT_EQ(procs().DrawFilePreview(sample.c_str(), &rect, dc), 1);
  const auto* pixels = static_cast<const uint32_t*>(bits);
  const auto inked = std::count_if(pixels, pixels + 64 * 64, [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
  EXPECT_GT(inked, 10);
  // A second preview of the same file is the same picture.
  std::vector<uint32_t> first(pixels, pixels + 64 * 64);
  std::memset(bits, 0xFF, 64 * 64 * 4);
  EXPECT_EQ(procs().DrawFilePreview(sample.c_str(), &rect, dc), 1);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), pixels));

  lm::DocumentRef current = -1;
  services().document->GetCurrentDocument(&current);
  EXPECT_EQ(current, document);
  EXPECT_EQ(host().documents().documentOrder().size(), documents);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  const auto& sent = host().messages().sent();
  for (size_t n = sentBefore; n < sent.size(); ++n) {
    const uint32_t code = sent[n].code;
    EXPECT_TRUE(code != lm::TM_NOTIFY_DOCUMENT_OPENED && code != lm::TM_NOTIFY_DOCUMENT_ACTIVATED &&
                code != lm::TM_NOTIFY_DOCUMENT_CLOSING && code != lm::TM_HOST_DOCUMENT_CLOSED)
        << std::hex << code;
  }
  // Files that are missing or not documents draw nothing.
  EXPECT_EQ(procs().DrawFilePreview((sample + ".missing").c_str(), &rect, dc), 0);
  const lm::testing::TempFolder folder;
  ASSERT_TRUE(lm::testing::WriteFile(folder / "broken.json", "{\"format\": 1"));
  EXPECT_EQ(procs().DrawFilePreview((folder / "broken.json").c_str(), &rect, dc), 0);
  EXPECT_EQ(host().documents().documentOrder().size(), documents);

  platform::SelectObject(dc, old);
  platform::DeleteObject(bitmap);
  platform::DeleteDC(dc);
}

}  // namespace

// A document read from its file is announced once its objects are in it,
// so a listener that reads the document's own contents when it opens finds
// them (a module's stored settings come in with them).
lm::PageService* gAnnouncedPages = nullptr;
int32_t gObjectsWhenAnnounced = -1;
int32_t CountObjectsWhenOpened(lm::ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == lm::TM_NOTIFY_DOCUMENT_OPENED) {
    const lm::PageRef page = gAnnouncedPages->GetCurrentPage();
    gObjectsWhenAnnounced = gAnnouncedPages->GetObjectCount(gAnnouncedPages->GetLayerByIndex(page, 1));
  }
  return 0;
}

TEST_F(DocumentsTest, ADocumentReadFromItsFileIsAnnouncedOnceItsObjectsAreIn) {
  Rect({0, 0, DocumentsF(50), DocumentsF(40)});
  Rect({0, 0, DocumentsF(20), DocumentsF(10)});
  const std::string saved = lm::host::SaveDocumentText(host(), document);
  gAnnouncedPages = &pages();
  lm::ProcRecord* listener = host().messages().NewListener(&CountObjectsWhenOpened, 0);
  ASSERT_TRUE(host().messages().Listen(lm::TM_NOTIFY_DOCUMENT_OPENED, listener));
  const int told = Broadcasts(lm::TM_NOTIFY_DOCUMENT_OPENED);
  lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_DOCUMENT_OPENED) - told, 1);
  EXPECT_EQ(gObjectsWhenAnnounced, 2);
  // A new empty document is announced as it is made.
  gObjectsWhenAnnounced = -1;
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(gObjectsWhenAnnounced, 0);
  host().messages().StopListening(lm::TM_NOTIFY_DOCUMENT_OPENED, listener);
  host().messages().DisposeRecord(listener);
  gAnnouncedPages = nullptr;
}
