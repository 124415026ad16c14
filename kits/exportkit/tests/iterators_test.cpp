// The object iterators over a document of the host, with the framework
// reaching the host through the same records a module uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "host_testing/module_host.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::exportkit;
using lm::ObjectRef;

struct Walked {
  ObjectRef object;
  int32_t extra;
};

std::vector<Walked> Walk(ObjIterator& walk) {
  std::vector<Walked> out;
  ObjectRef object = lm::kNoObject;
  ObjPosition position{};
  while (walk.Next(&object, &position) != 0) {
    out.push_back({object, position.extra});
    if (out.size() > 1000) break;
  }
  return out;
}

std::vector<ObjectRef> Objects(ObjIterator& walk) {
  std::vector<ObjectRef> out;
  for (const Walked& w : Walk(walk)) out.push_back(w.object);
  return out;
}

int gEnters = 0, gLeaves = 0;
int16_t CountEnter(lm::PageRef, lm::LayerRef) { return ++gEnters, 0; }
int16_t CountLeave(lm::PageRef, lm::LayerRef) { return ++gLeaves, 0; }

class IteratorsTest : public ::testing::Test {
 protected:
  IteratorsTest() {
    lm::ModuleHostProcs = &host().procs();
    lm::ModuleHostGlobals = &host().globals();
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = pages().GetCurrentPage();
    layer1 = pages().GetLayerByIndex(page, 1);
  }
  ~IteratorsTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PageService& pages() { return *host().services().page; }

  ObjectRef Rect(lm::LayerRef layer = 0, bool place = true) {
    const ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, object);
    const lm::FixedRect frame{0, 0, 10 << 16, 10 << 16};
    procs().SetObjectFrame(object, &frame);
    if (place) {
      const lm::ObjectPosition at{layer, 0, 0};
      EXPECT_EQ(pages().PlaceObjectAt(layer ? &at : nullptr, object), 0);
    }
    return object;
  }
  ObjectRef Group(std::vector<ObjectRef> members, bool place) {
    const ObjectRef group = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectGroup, group);
    for (ObjectRef m : members) procs().AppendChildObject(group, m);
    if (place) pages().PlaceObjectAt(nullptr, group);
    return group;
  }
  lm::LayerRef Layer(const char* name) {
    const lm::LayerRef layer = pages().NewLayer(name);
    pages().AddLayerToPage(page, layer, 0);
    return layer;
  }

  lm::testing::ModuleHost modules;
  lm::PageRef page = lm::kNoRef;
  lm::LayerRef layer1 = lm::kNoRef;
};

// q, then the group G {p1, g2 {p3, p4}, p5}, then r.
class GroupWalkTest : public IteratorsTest {
 protected:
  GroupWalkTest() {
    q = Rect();
    p1 = Rect(0, false), p3 = Rect(0, false), p4 = Rect(0, false), p5 = Rect(0, false);
    g2 = Group({p3, p4}, false);
    g = Group({p1, g2, p5}, true);
    r = Rect();
  }
  ObjectRef q, g, p1, g2, p3, p4, p5, r;
};

int32_t RefuseInner(ObjectRef group);
ObjectRef gRefused = 0;
int32_t RefuseInner(ObjectRef group) { return group != gRefused; }

TEST_F(GroupWalkTest, TheFilteredWalkDeliversGroupMembersWithTheirOrdinals) {
  FilteredObjectIterator all(page, 1, 1);
  const std::vector<Walked> walked = Walk(all);
  ASSERT_EQ(walked.size(), 6u);
  const ObjectRef objects[] = {q, p1, p3, p4, p5, r};
  const int32_t ordinals[] = {0, 1, 3, 4, 5, 0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(walked[i].object, objects[i]) << i;
    EXPECT_EQ(walked[i].extra, ordinals[i]) << i;
  }
  EXPECT_EQ(all.lastError(), 0);

  gRefused = g2;
  FilteredObjectIterator refusing(page, 1, 1, &RefuseInner);
  const std::vector<Walked> some = Walk(refusing);
  ASSERT_EQ(some.size(), 5u);
  EXPECT_EQ(some[1].object, p1);
  EXPECT_EQ(some[2].object, g2);
  EXPECT_EQ(some[2].extra, 2);
  EXPECT_EQ(some[3].object, p5);
  EXPECT_EQ(some[3].extra, 5);

  // The plain page walk delivers the group as one object.
  DocumentObjectIterator plain(page, 1, 1);
  EXPECT_EQ(Objects(plain), (std::vector<ObjectRef>{q, g, r}));
}

TEST_F(GroupWalkTest, CountingAndTheOutermostGroup) {
  EXPECT_EQ(CountGroupMembers(g), 5);
  EXPECT_EQ(CountObjectsBefore(g, p5), 4);
  EXPECT_EQ(CountObjectsBefore(g, q), 5);  // not a member: all of them
  EXPECT_EQ(CountLinkedObjects(p4), 4);
  EXPECT_EQ(CountLinkedObjects(g), 0);
  EXPECT_EQ(CountLinkedObjects(q), 0);
  EXPECT_EQ(FindLastLinkedObject(p3), g);
  EXPECT_EQ(FindLastLinkedObject(q), q);
}

TEST_F(GroupWalkTest, StopsAndResumesInsideAGroup) {
  FilteredObjectIterator upTo(page, 1, 1, nullptr, p3, 1);
  EXPECT_EQ(Objects(upTo), (std::vector<ObjectRef>{q, p1, p3}));
  FilteredObjectIterator before(page, 1, 1, nullptr, p3, 0);
  EXPECT_EQ(Objects(before), (std::vector<ObjectRef>{q, p1}));

  // A position delivered inside the group resumes after that member.
  FilteredObjectIterator walk(page, 1, 1);
  ObjectRef object = lm::kNoObject;
  ObjPosition position{}, atP3{};
  while (walk.Next(&object, &position) != 0)
    if (object == p3) atP3 = position;
  EXPECT_EQ(atP3.extra, 3);
  FilteredObjectIterator resumed(page, 1, 1);
  ASSERT_EQ(resumed.SetPosition(atP3), 0);
  EXPECT_EQ(Objects(resumed), (std::vector<ObjectRef>{p4, p5, r}));
  const lm::LayerRef other = pages().NewLayer("elsewhere");
  EXPECT_EQ(resumed.SetPosition({other, 1, 0}), -1);
  pages().AddLayerToPage(page, other, 0);  // the page owns it from here
}

TEST_F(IteratorsTest, AGroupOfMoreThanOneBlockIsCollectedWhole) {
  std::vector<ObjectRef> members;
  for (int i = 0; i < 600; ++i) members.push_back(Rect(0, false));
  const ObjectRef big = Group(members, true);
  HandleListIterator list;
  ASSERT_EQ(list.Build(big, nullptr), 0);
  const std::vector<Walked> walked = Walk(list);
  ASSERT_EQ(walked.size(), 600u);
  EXPECT_EQ(walked[0].extra, 1);
  EXPECT_EQ(walked[599].object, members[599]);
  EXPECT_EQ(walked[599].extra, 600);
  ASSERT_EQ(list.SetPosition({0, 0, 598}), 0);
  EXPECT_EQ(Walk(list).size(), 2u);
  EXPECT_EQ(list.SetPosition({0, 0, 601}), -1);
  const ObjectRef empty = Group({}, true);
  FilteredObjectIterator walk(page, 1, 1);
  EXPECT_EQ(Walk(walk).size(), 600u);  // the empty group yields nothing and is passed over
  (void)empty;
}

TEST_F(IteratorsTest, TheSelectionWalkSkipsExcludedObjectsAndTheLayerWalkDoesNot) {
  const ObjectRef a = Rect(), hidden = Rect(), b = Rect();
  procs().SetObjectFlags(hidden, lm::kObjectExcluded, 1);
  lm::SelectionService& selection = *host().services().selection;
  for (ObjectRef o : {a, hidden, b}) selection.SelectObject(o, nullptr, 0, 0);
  SelectionIterator selected;
  EXPECT_EQ(Objects(selected), (std::vector<ObjectRef>{a, b}));
  ASSERT_EQ(selected.SetPosition({0, 2, 0}), 0);
  EXPECT_EQ(Objects(selected), (std::vector<ObjectRef>{b}));
  EXPECT_EQ(selected.SetPosition({layer1, 2, 0}), -1);

  ContainerObjectIterator layer(page, layer1);
  EXPECT_EQ(Objects(layer), (std::vector<ObjectRef>{a, hidden, b}));
  ASSERT_EQ(layer.SetPosition({layer1, 1, 0}), 0);
  EXPECT_EQ(Objects(layer), (std::vector<ObjectRef>{hidden, b}));
  EXPECT_EQ(layer.SetPosition({0, 1, 0}), -1);
  DocumentObjectIterator pageWalk(page, 1, 1);
  EXPECT_EQ(Objects(pageWalk), (std::vector<ObjectRef>{a, b}));
}

TEST_F(IteratorsTest, TheLayerListWalkPassesOverEmptyLayersAndEntersEachLayerOnce) {
  const ObjectRef a = Rect(layer1);
  const lm::LayerRef empty = Layer("empty");
  const lm::LayerRef top = Layer("top");
  const ObjectRef b = Rect(top), c = Rect(top);
  const lm::LayerRef layers[] = {layer1, empty, top};
  ContainerListIterator list(page, layers, 3);
  EXPECT_EQ(Objects(list), (std::vector<ObjectRef>{a, b, c}));
  ASSERT_EQ(list.SetPosition({top, 1, 0}), 0);
  EXPECT_EQ(Objects(list), (std::vector<ObjectRef>{c}));
  EXPECT_EQ(list.SetPosition({-5, 1, 0}), -1);
  list.Reset();
  EXPECT_EQ(Objects(list).size(), 3u);

  // Entering follows the current layer; leaving without an entered layer does nothing.
  lm::ViewProcs& view = HostView();
  const lm::ViewProcs before = view;
  view.EnterContainer = &CountEnter;
  view.LeaveContainer = &CountLeave;
  gEnters = gLeaves = 0;
  DocumentObjectIterator walk(page, 1, 1);
  ObjectRef object = lm::kNoObject;
  ObjPosition position{};
  while (walk.Next(&object, &position) != 0) walk.Enter();
  walk.Leave();
  walk.Leave();
  EXPECT_EQ(gEnters, 2);  // layer1 and top; the empty layer is never current
  EXPECT_EQ(gLeaves, 2);
  view = before;
}

}  // namespace
