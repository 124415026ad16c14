// The module through its messages and its edits on a host with a page:
// the palette commands, the owner's answers, ids, lists stored with
// objects, definitions applied to the selection and their undo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../define_dialog.h"
#include "../palette_editors.h"
#include "../palette_window.h"
#include "../property_edits.h"
#include "../property_list.h"
#include "../userfields_ids.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "owner_probe/owner_probe_messages.h"
#include "sdk/filter_records.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/property_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/property_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::userfields;

ownerprobe::OwnerLog TakeOwnerLog(lm::testing::ModuleHost& host) {
  ownerprobe::OwnerLog log{};
  host.Send(host.tools().Find(ownerprobe::kOwnerProbeCode), ownerprobe::kTakeLog, &log);
  return log;
}

class UserfieldsTest : public ::testing::Test {
 protected:
  UserfieldsTest() {
    host_.Start({"userfields", "ownerprobe"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
    id_ = host_.tools().Find(kUserfieldsOwner);
    lm::ModuleToolId = id_;
    lm::Host().NewDocumentOfKind(1);
  }
  ~UserfieldsTest() override {
    host_.host().undo().Clear();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::ObjectRef Placed() {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectRect, object);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }
  static PropertyRecord Record(const std::string& label, const std::string& value, uint32_t owner = kUserfieldsOwner) {
    PropertyRecord record;
    record.Init(1, label, value, owner);
    return record;
  }
  void Select(std::vector<lm::ObjectRef> objects) {
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef o : objects) lm::Services().selection->SelectObject(o, nullptr, 0, 0);
  }
  static std::vector<std::string> Labels(lm::ObjectRef object) {
    PropertyList list;
    list.LoadFromObject(object);
    std::vector<std::string> labels;
    for (uint32_t p = 0; p < list.Count(); ++p)
      labels.push_back(list.RecordAt(p)->fields.label + "=" + list.RecordAt(p)->fields.value);
    return labels;
  }
  lm::host::Undo& undo() { return host_.host().undo(); }

  lm::testing::ModuleHost host_;
  int16_t id_ = -1;
};

TEST_F(UserfieldsTest, BothCommandsShowOnePaletteAndOnlyBringItForward) {
  lm::MenuCommandRecord first{nullptr, int32_t(kCommandPaletteFirst)};
  ASSERT_EQ(host_.Send(id_, lm::TM_MENU_COMMAND, &first), 1);
  lm::DialogWindow* shown = PaletteWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(lm::Host().FindPalette(kUserfieldsOwner, kPaletteStateId), shown);
  lm::MenuCommandRecord second{nullptr, int32_t(kCommandPaletteSecond)};
  ASSERT_EQ(host_.Send(id_, lm::TM_MENU_COMMAND, &second), 1);
  EXPECT_EQ(PaletteWindow(), shown);
  lm::CreatePaletteRecord create{0, nullptr, 0};
  host_.Send(id_, lm::TM_CREATE_PALETTE, &create);
  EXPECT_EQ(create.window, shown);
  EXPECT_EQ(create.opened, 1);
}

TEST_F(UserfieldsTest, TheOpenPaletteFollowsTheStateAndSetupNotices) {
  const lm::ObjectRef object = Placed();
  Select({object});
  ASSERT_EQ(OpenPropertiesPalette(true, true), 0);
  ASSERT_EQ(PaletteState(), kNothingShared);
  // Properties written behind the palette's back: the state notice looks
  // at the state again and lists nothing anew.
  PropertyRecord size = Record("Size", "1");
  size.fields.shown = 1;
  PropertyList list;
  list.AddCopy(size);
  ASSERT_EQ(list.WriteToObject(object), 0);
  host_.host().messages().Broadcast(0x2C000015, nullptr);
  EXPECT_EQ(PaletteState(), kPropertiesListed);
  EXPECT_TRUE(PaletteRowTexts().empty());
  lm::DialogWindow* palette = PaletteWindow();
  ASSERT_EQ(RefreshPalette(palette), 0);
  ASSERT_EQ(PaletteRowTexts().size(), 1u);
  // A setup change renews the texts of the rows listed.
  list.RecordAt(0)->fields.value = "2";
  ASSERT_EQ(list.WriteToObject(object), 0);
  ASSERT_EQ(PaletteRowTexts()[0].value, "1");
  host_.host().messages().Broadcast(lm::TM_NOTIFY_DOCUMENT_SETUP, nullptr);
  EXPECT_EQ(PaletteRowTexts()[0].value, "2");
}

TEST_F(UserfieldsTest, OwnerAnswersWithThePaletteClosed) {
  lm::PropertyChangeRecord query{1, 2, 0, 4, "x", 1, 0, -5};
  EXPECT_EQ(host_.Send(id_, lm::TM_PROPERTY_CHANGED, &query), 1);
  EXPECT_EQ(query.allowed, 1u);
  EXPECT_EQ(query.status, 0);
  lm::PropertyChangeRecord notice{0, 0, 0, 8, nullptr, 0, 0, 0};
  EXPECT_EQ(host_.Send(id_, lm::TM_PROPERTY_CHANGED, &notice), 0);
}

TEST_F(UserfieldsTest, GetValueWritesOnlyAnExistingValueThatFits) {
  const lm::ObjectRef object = Placed();
  PropertyList list;
  list.AddCopy(Record("Size", "123456"));
  ASSERT_EQ(list.WriteToObject(object), 0);
  struct Case {
    uint32_t position;
    uint32_t capacity;
    int32_t status;
    const char* text;
  } cases[] = {{0, 16, 0, "123456"}, {1, 16, -1, "unchanged"}, {0, 6, -1, "unchanged"}, {0, 7, 0, "123456"}};
  for (const Case& c : cases) {
    char buffer[16] = "unchanged";
    lm::PropertyText text{buffer, c.capacity};
    lm::PropertyValueRecord record{object, 0, c.position, &text, 99};
    host_.Send(id_, lm::TM_GET_PROPERTY_VALUE, &record);
    EXPECT_EQ(record.status, c.status) << c.position << " " << c.capacity;
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(UserfieldsTest, IdsIncreaseWithinATickAndStayAboveThoseReadBack) {
  const PropertyRecord a, b;
  EXPECT_GT(b.fields.id, a.fields.id);
  const lm::ObjectRef object = Placed();
  lm::propertykit::StoredProperty high{0xF0000000u, 1, 0, 0, "High", "", "", "", ""};
  const std::vector<uint8_t> bytes = lm::propertykit::EncodeProperties({high});
  void* data = nullptr;
  ASSERT_EQ(lm::Host().NewObjectData(object, lm::propertykit::kPropertyTag, 10, uint32_t(bytes.size()), &data), 0);
  std::memcpy(data, bytes.data(), bytes.size());
  PropertyList list;
  list.LoadFromObject(object);
  EXPECT_GT(PropertyRecord().fields.id, 0xF0000000u);
}

TEST_F(UserfieldsTest, FindMatchingComparesTheDefinitionNotTheValue) {
  const PropertyRecord wanted = Record("Size", "1");
  struct Case {
    const char* what;
    void (*change)(lm::propertykit::StoredProperty&);
    bool found;
  } cases[] = {
      {"value and unit", [](lm::propertykit::StoredProperty& f) { f.value = "2", f.unit = "pt"; }, true},
      {"label", [](lm::propertykit::StoredProperty& f) { f.label = "Width"; }, false},
      {"format", [](lm::propertykit::StoredProperty& f) { f.format = "##*"; }, false},
  };
  for (const Case& c : cases) {
    PropertyRecord changed = wanted;
    c.change(changed.fields);
    PropertyList list;
    list.AddCopy(changed);
    EXPECT_EQ(list.FindMatching(wanted, nullptr, nullptr), c.found) << c.what;
  }
  PropertyList list;
  list.AddCopy(wanted);
  EXPECT_EQ(list.RemoveAt(1), -1);
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(UserfieldsTest, DefinitionsReplaceOrKeepPropertiesAndUndoRestoresTheList) {
  const lm::ObjectRef object = Placed();
  const PropertyRecord size = Record("Size", "1");
  const PropertyRecord foreign = Record("Link", "x", lm::FourCC("ZZzz"));
  PropertyList had;
  had.AddCopy(size);
  had.AddCopy(foreign);
  ASSERT_EQ(had.WriteToObject(object), 0);
  Select({object});

  // A redefinition keeps the id and brings the definition's value; with the
  // previous set given, the other module's property stays.
  PropertyRecord redefined = size;
  redefined.fields.value = "2";
  PropertyList definitions;
  definitions.AddCopy(redefined);
  definitions.AddCopy(Record("Weight", "3"));
  PropertyList previous;
  previous.AddCopy(size);
  ASSERT_EQ(ApplyDefinitions(definitions, &previous), 0);
  EXPECT_EQ(Labels(object), (std::vector<std::string>{"Size=2", "Link=x", "Weight=3"}));
  EXPECT_EQ(undo().UndoText(), "Undo Define Properties");

  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Labels(object), (std::vector<std::string>{"Size=1", "Link=x"}));

  // Without a previous set, only the definitions remain.
  ASSERT_EQ(ApplyDefinitions(definitions, nullptr), 0);
  EXPECT_EQ(Labels(object), (std::vector<std::string>{"Size=2", "Weight=3"}));
}

TEST_F(UserfieldsTest, EditsWithNothingSelectedMakeAnEmptyNamedStep) {
  Select({});
  EXPECT_EQ(SetValueOnSelection("1", Record("Size", "")), 0);
  EXPECT_EQ(ApplyDefinitions(PropertyList{}, nullptr), 0);
  EXPECT_EQ(host_.host().alerts().shown().size(), 0u);
}

TEST_F(UserfieldsTest, VariableListValueJoinsTheEntriesAndEqualValuesAskNothing) {
  const lm::ObjectRef object = Placed();
  PropertyRecord choice = Record("Color", "red");
  choice.fields.type = lm::propertykit::kTypeVariableList;
  choice.fields.format = "red;green";
  PropertyList list;
  list.AddCopy(choice);
  ASSERT_EQ(list.WriteToObject(object), 0);
  Select({object});
  const size_t steps = undo().UndoStepCount();
  ASSERT_EQ(SetValueOnSelection("red", choice), 0);
  PropertyList after;
  after.LoadFromObject(object);
  EXPECT_EQ(after.RecordAt(0)->fields.format, "red;green");

  ASSERT_EQ(SetValueOnSelection("blue", choice), 0);
  after.Clear();
  after.LoadFromObject(object);
  EXPECT_EQ(after.RecordAt(0)->fields.format, "red;green;blue");
  EXPECT_EQ(after.RecordAt(0)->fields.value, "blue");
  EXPECT_EQ(undo().UndoText(), "Undo Modify Property");
  EXPECT_GT(undo().UndoStepCount(), steps);
}

TEST_F(UserfieldsTest, ADamagedListIsRefusedOnceByNameAndKeptByteForByte) {
  const lm::ObjectRef object = Placed();
  lm::Host().SetObjectName(object, "plate");
  std::vector<uint8_t> bytes = lm::propertykit::EncodeProperties({{5, 1, 0, 1, "A", "", "", "", "v"}});
  bytes.resize(bytes.size() - 2);
  void* data = nullptr;
  ASSERT_EQ(lm::Host().NewObjectData(object, lm::propertykit::kPropertyTag, 10, uint32_t(bytes.size()), &data), 0);
  std::memcpy(data, bytes.data(), bytes.size());
  Select({object});
  EXPECT_NE(ApplyDefinitions(PropertyList{}, nullptr), 0);
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_NE(host_.host().alerts().shown()[0].message.find("plate"), std::string::npos);
  uint32_t size = 0;
  ASSERT_EQ(lm::Host().FindObjectData(object, lm::propertykit::kPropertyTag, 10, &size, &data), 0);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size), bytes);
}

TEST_F(UserfieldsTest, BothItemsAreEnabledOnlyWithADocument) {
  for (const auto& [menu, number] :
       {std::pair{kFirstHostMenu, kCommandPaletteFirst}, std::pair{kSecondHostMenu, kCommandPaletteSecond}}) {
    const lm::host::HostMenu* placed = host_.host().ui().FindHostMenu(menu);
    ASSERT_NE(placed, nullptr);
    lm::MenuNode* item = nullptr;
    for (lm::MenuNode* node : placed->items)
      if (node->owner == kUserfieldsOwner && node->number == int32_t(number)) item = node;
    ASSERT_NE(item, nullptr) << menu;
    EXPECT_EQ(std::string(item->text), "Object Properties...");
    lm::MenuCommandRecord record{item, int32_t(number)};
    host_.Send(id_, lm::TM_MENU_ENABLE, &record);
    EXPECT_TRUE(item->enabled) << menu;
  }
  lm::Host().CloseDocument(host_.host().documents().currentRef());
  const lm::host::HostMenu* placed = host_.host().ui().FindHostMenu(kFirstHostMenu);
  for (lm::MenuNode* node : placed->items) {
    if (node->owner != kUserfieldsOwner) continue;
    lm::MenuCommandRecord record{node, int32_t(node->number)};
    host_.Send(id_, lm::TM_MENU_ENABLE, &record);
    EXPECT_FALSE(node->enabled);
  }
}

TEST_F(UserfieldsTest, APassThatFailsPartWayKeepsWhatItChangedAndSaysSo) {
  const lm::ObjectRef good = Placed();
  const PropertyRecord size = Record("Size", "1");
  PropertyList list;
  list.AddCopy(size);
  ASSERT_EQ(list.WriteToObject(good), 0);
  const lm::ObjectRef broken = Placed();
  lm::Host().SetObjectName(broken, "cracked");
  void* data = nullptr;
  ASSERT_EQ(lm::Host().NewObjectData(broken, lm::propertykit::kPropertyTag, 10, 5, &data), 0);
  Select({good, broken});
  const size_t steps = undo().UndoStepCount();
  EXPECT_NE(SetValueOnSelection("2", size), 0);
  EXPECT_EQ(Labels(good), (std::vector<std::string>{"Size=2"}));
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_NE(host_.host().alerts().shown()[0].message.find("cracked"), std::string::npos);
  ASSERT_EQ(undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Labels(good), (std::vector<std::string>{"Size=1"}));
}

TEST_F(UserfieldsTest, AnOwnersRefusalChangesNothingAndBeeps) {
  const lm::ObjectRef object = Placed();
  const PropertyRecord linked = Record("Link", "old", ownerprobe::kOwnerProbeCode);
  PropertyList list;
  list.AddCopy(linked);
  ASSERT_EQ(list.WriteToObject(object), 0);
  Select({object});
  // The value it already has asks nothing.
  ASSERT_EQ(SetValueOnSelection("old", linked), 0);
  EXPECT_EQ(TakeOwnerLog(host_).queries, 0u);
  uint32_t no = 0;
  host_.Send(host_.tools().Find(ownerprobe::kOwnerProbeCode), ownerprobe::kSetAllowed, &no);
  ASSERT_EQ(SetValueOnSelection("new", linked), 0);
  EXPECT_EQ(Labels(object), (std::vector<std::string>{"Link=old"}));
  EXPECT_EQ(host_.host().alerts().beeps(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(TakeOwnerLog(host_).queries, 1u);
}

TEST_F(UserfieldsTest, UndoAndRedoOfAReplacementTellTheOwnerOfEachDifferentRecord) {
  const lm::ObjectRef object = Placed();
  const PropertyRecord linked = Record("Link", "old", ownerprobe::kOwnerProbeCode);
  const PropertyRecord same = Record("Same", "kept", ownerprobe::kOwnerProbeCode);
  PropertyList had;
  had.AddCopy(linked);
  had.AddCopy(same);
  ASSERT_EQ(had.WriteToObject(object), 0);
  PropertyList changed;
  PropertyRecord relinked = linked;
  relinked.fields.value = "new";
  changed.AddCopy(relinked);
  changed.AddCopy(same);
  ASSERT_EQ(changed.ReplaceObjectList(object), 0);
  TakeOwnerLog(host_);
  for (const char* value : {"old", "new"}) {
    ASSERT_EQ(value == std::string("old") ? undo().UndoStep() : undo().RedoStep(), 0);
    EXPECT_EQ(Labels(object), (std::vector<std::string>{std::string("Link=") + value, "Same=kept"}));
    const ownerprobe::OwnerLog log = TakeOwnerLog(host_);
    ASSERT_EQ(log.count, 1u) << value;
    EXPECT_EQ(log.notices[0].object, object);
    EXPECT_EQ(log.notices[0].id, linked.fields.id);
    EXPECT_EQ(log.notices[0].field, 8u);
  }
}

}  // namespace

// Out of memory while the Define Properties dialog opens: it closes at once
// with the error alert, and OK waiting in the script is never pressed, so
// nothing is applied; with room the same run ends with OK.
TEST_F(UserfieldsTest, DefineDialogWithoutRoomClosesAndSaysSo) {
  PropertyList list;
  list.AddCopy(Record("Size", "12"));
  const lm::ObjectRef object = Placed();
  lm::host::Memory& memory = host_.host().memory();
  const uint64_t limit = memory.limit();
  for (const bool room : {false, true}) {
    SCOPED_TRACE(room ? "with room" : "without room");
    const size_t alerts = host_.host().alerts().shown().size();
    host_.host().ui().script().PressItem(1);
    memory.SetLimit(room ? limit : memory.liveBytes());
    DefineDialogData data{&list, object, 1};
    bool ok = true;
    const int32_t status = RunDefinePropertiesDialog(&data, &ok);
    memory.SetLimit(limit);
    EXPECT_EQ(status, room ? lm::kResultOk : lm::kResultOutOfMemory);
    EXPECT_EQ(ok, room);
    const auto& shown = host_.host().alerts().shown();
    ASSERT_EQ(shown.size(), alerts + (room ? 0 : 1));
    if (!room) {
      EXPECT_EQ(shown.back().error, lm::kResultOutOfMemory);
    }
    // OK is left waiting when the dialog closed at its opening.
    ASSERT_EQ(host_.host().ui().script().size(), room ? 0u : 1u);
    if (!room) host_.host().ui().script().Take();
  }
}

// The edited row's property goes while its editor is open: the typed value
// is refused and stored nowhere, also not on the property that took the
// row's place.
TEST_F(UserfieldsTest, AValueForAPropertyThatWentIsStoredNowhere) {
  const lm::ObjectRef first = Placed(), second = Placed();
  PropertyList shared;
  for (const char* label : {"Size", "Name", "Colour"}) {
    PropertyRecord record = Record(label, "a");
    record.fields.shown = 1;
    shared.AddCopy(record);
  }
  for (const lm::ObjectRef object : {first, second}) ASSERT_EQ(shared.WriteToObject(object), lm::kResultOk);
  Select({first, second});
  lm::MenuCommandRecord command{nullptr, int32_t(kCommandPaletteFirst)};
  ASSERT_EQ(host_.Send(id_, lm::TM_MENU_COMMAND, &command), 1);
  lm::DialogWindow* palette = PaletteWindow();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(BeginRowEdit(palette, 2), lm::kResultOk);
  for (const lm::ObjectRef object : {first, second}) {
    PropertyList list;
    list.LoadFromObject(object);
    ASSERT_EQ(list.RemoveAt(1), lm::kResultOk);
    ASSERT_EQ(list.WriteToObject(object), lm::kResultOk);
  }
  EXPECT_EQ(CommitRowEdit(palette, "typed"), lm::kResultRefused);
  for (const lm::ObjectRef object : {first, second})
    EXPECT_EQ(Labels(object), (std::vector<std::string>{"Size=a", "Colour=a"}));
}
