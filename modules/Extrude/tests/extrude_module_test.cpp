// The built module on the stand-in host, through its messages: start-up and
// the preference block, menus, the object messages, and the command line's
// round trip of a document written by an independent Python writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <algorithm>
#include <filesystem>
#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/ui_model.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"

namespace {

using lm::testing::ModuleHost;

constexpr lm::Fixed ExtrudeModuleF(double v) { return lm::Fixed(v * 65536.0); }
constexpr uint32_t kExtr = lm::FourCC("Extr");

std::string Python() { return LUMARO_PYTHON; }
std::string Writer() { return Python() + " " LUMARO_TEST_DIR "/data/extrusion_doc.py "; }

class ExtrudeModule : public testing::Test {
 protected:
  ExtrudeModule() {
    host_.Start({"Extrude"});
    tool_ = host_.tools().Find(kExtr);
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }
  int32_t Send(uint32_t code, void* data) { return host_.Send(tool_, code, data); }

  // An 'Extr' object read from the Python writer's document.
  lm::ObjectRef LoadWritten() {
    lm::testing::TempFolder dir;
    const std::string doc = (dir / "doc.json").string();
    int status = 0;
    lm::testing::RunCommand(Writer() + doc, &status);
    EXPECT_EQ(status, 0);
    lm::host::LoadDocumentFile(host_.host(), doc);
    lm::PageService& pages = *host_.host().services().page;
    return pages.GetObjectByIndex(pages.GetCurrentLayer(), 1);
  }

  ModuleHost host_;
  int16_t tool_ = -1;
};

TEST_F(ExtrudeModule, StartsWithItsMenusAndAFreshPreferenceBlock) {
  ASSERT_GE(tool_, 0);
  const lm::PrefBlock block = procs().FindPrefBlock(kExtr, 1, 376);
  ASSERT_NE(block, 0);
  // steps 15 of the fresh settings
  EXPECT_EQ(lm::LoadLE32(static_cast<uint8_t*>(procs().GetPrefBlockData(block)) + 152), 15u);

  lm::MenuCommandRecord record{procs().NewMenuItem("x", 0, 0), 0};
  procs().SetMenuItemEnabled(record.item, 1);
  EXPECT_EQ(Send(lm::TM_MENU_ENABLE, &record), 0);
  EXPECT_FALSE(reinterpret_cast<lm::MenuNode*>(record.item)->enabled);
}

TEST(ExtrudePreferences, ABlockOfAnotherSizeIsReplacedByTheDefaults) {
  lm::testing::TempFolder settings;
  {
    ModuleHost first(lm::host::HostOptions{.settingsDir = settings.path()});
    const lm::PrefBlock block = first.host().procs().NewPrefBlock(kExtr, 1);
    first.host().procs().SetPrefBlockSize(block, 100);
  }
  ModuleHost second(lm::host::HostOptions{.settingsDir = settings.path()});
  second.Start({"Extrude"});
  const lm::PrefBlock block = second.host().procs().FindPrefBlock(kExtr, 1, lm::kAnyPrefBlockSize);
  ASSERT_NE(block, 0);
  EXPECT_EQ(second.host().procs().GetPrefBlockSize(block), 376);
}

TEST_F(ExtrudeModule, HitsOnTheGrownBoundsAndAnswersPaletteAndActionMessages) {
  const lm::ObjectRef object = LoadWritten();
  ASSERT_NE(object, lm::kNoObject);
  lm::FixedRect b{};
  procs().GetObjectBounds(object, &b);
  lm::ObjectHitTestRecord hit{{b.top - ExtrudeModuleF(4), b.right + ExtrudeModuleF(4)}, object, 0, 0};
  EXPECT_EQ(Send(lm::TM_OBJECT_HIT_TEST, &hit), 0);
  EXPECT_EQ(hit.hit, 1);
  EXPECT_EQ(hit.hitAlso, 1);
  lm::ObjectHitTestRecord miss{{b.top - ExtrudeModuleF(4) - 1, b.right}, object, 0, 0};
  Send(lm::TM_OBJECT_HIT_TEST, &miss);
  EXPECT_EQ(miss.hit, 0);

  lm::ActionPlayRecord play{1, 4242, nullptr, 0};
  EXPECT_EQ(Send(lm::TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, -1);

  lm::CreatePaletteRecord palette{0, reinterpret_cast<lm::DialogWindow*>(1), 7};
  EXPECT_EQ(Send(lm::TM_CREATE_PALETTE, &palette), 0);
  EXPECT_NE(palette.window, nullptr);
  EXPECT_EQ(palette.opened, 1);
  // Asked again, the host gets the palette that is open.
  lm::CreatePaletteRecord again{0, nullptr, 0};
  Send(lm::TM_CREATE_PALETTE, &again);
  EXPECT_EQ(again.window, palette.window);

  lm::ObjectKindNameRecord name{object, {}, 0};
  Send(lm::TM_OBJECT_KIND_NAME, &name);
  EXPECT_STREQ(name.name, "Extruded Object");
  EXPECT_EQ(name.given, 1);
}

TEST_F(ExtrudeModule, AResizeWithoutARememberedObjectScalesByOne) {
  const lm::ObjectRef object = LoadWritten();
  const auto size = [&] {
    const auto* bytes = static_cast<const uint8_t*>(procs().GetObjectRecord(object));
    double w = 0;
    std::memcpy(&w, bytes + 560, 8);
    return w;
  };
  const double before = size();
  lm::FixedRect frame{};
  procs().GetObjectBounds(object, &frame);
  lm::ObjectNewFrameRecord record{object, &frame};
  EXPECT_EQ(Send(lm::TM_OBJECT_SET_FRAME, &record), 0);
  EXPECT_EQ(size(), before);
  // Through the host: the owner keeps the bounds before the change.
  ASSERT_EQ(procs().ScaleObject(object, ExtrudeModuleF(2), ExtrudeModuleF(1), nullptr), 0);
  EXPECT_EQ(size(), 2 * before);
}

TEST_F(ExtrudeModule, ARecordWrittenInEditIsStoredSolidAndComesBackInEdit) {
  const lm::ObjectRef object = LoadWritten();
  auto* bytes = static_cast<uint8_t*>(procs().GetObjectRecord(object));
  lm::StoreLE32(bytes + 720, 1 | 4);
  lm::StoreLE32(bytes + 728, 77);
  const std::string saved = lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());
  const size_t at = saved.find("\"plugin\": \"");
  ASSERT_NE(at, std::string::npos);
  const std::string text = saved.substr(at + 11, saved.find('"', at + 11) - at - 11);
  const std::vector<std::byte> stored = lm::host::docfile::DecodeBase64(text).value_or(std::vector<std::byte>{});
  ASSERT_GE(stored.size(), 880u);
  EXPECT_EQ(lm::LoadLE32(stored.data() + 720), 1u);
  EXPECT_EQ(lm::LoadLE32(stored.data() + 728), 0u);
  bytes = static_cast<uint8_t*>(procs().GetObjectRecord(object));
  EXPECT_EQ(lm::LoadLE32(bytes + 720) & 4, 4u);
  EXPECT_NE(lm::LoadLE32(bytes + 728), 0u);
}

class ExtrudeCommandLine : public testing::Test {
 protected:
  std::string Lumaro() {
    return std::string(LUMARO_MODULE_DIR "/../bin/lumaro --quiet --modules " LUMARO_MODULE_DIR " --settings ") +
           settings_.path().string();
  }
  lm::testing::TempFolder dir_, settings_;
};

TEST_F(ExtrudeCommandLine, ADocumentRoundTripsByteForByte) {
  const std::string doc = (dir_ / "doc.json").string(), copy = (dir_ / "copy.json").string(),
                    again = (dir_ / "again.json").string();
  int status = 0;
  lm::testing::RunCommand(Writer() + doc, &status);
  ASSERT_EQ(status, 0);
  const std::string out = lm::testing::RunCommand(Lumaro() + " convert " + doc + " " + copy, &status);
  ASSERT_EQ(status, 0) << out;
  lm::testing::RunCommand(Lumaro() + " convert " + copy + " " + again, &status);
  ASSERT_EQ(status, 0);
  const std::string check = Python() + " -c \"import json,base64,sys; a=json.load(open('" + doc +
                            "')); b=json.load(open('" + copy +
                            "')); o=lambda d: d['pages'][0]['layers'][0]['objects'][0]"
                            "['plugin']; sys.exit(0 if base64.b64decode(o(a)) == base64.b64decode(o(b)) else 1)\"";
  lm::testing::RunCommand(check, &status);
  EXPECT_EQ(status, 0) << "the record changed on its way through convert";
  EXPECT_EQ(lm::testing::ReadText(copy), lm::testing::ReadText(again));
}

TEST_F(ExtrudeCommandLine, DamagedRecordsAreRefusedWithTheirPath) {
  for (const char* damage : {"past-block", "points-back", "contours", "points", "short"}) {
    SCOPED_TRACE(damage);
    const std::string doc = (dir_ / "bad.json").string(), copy = (dir_ / "copy.json").string();
    int status = 0;
    lm::testing::RunCommand(Writer() + doc + " " + damage, &status);
    ASSERT_EQ(status, 0);
    const std::string out = lm::testing::RunCommand(Lumaro() + " convert " + doc + " " + copy, &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("/pages/0/layers/0/objects/0/plugin"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_FALSE(std::filesystem::exists(copy));
  }
}

}  // namespace
