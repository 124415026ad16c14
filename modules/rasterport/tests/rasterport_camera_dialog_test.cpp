// The camera information dialog: what its pages show of a camera record,
// the edits it keeps with OK as one undoable step, the related sound file
// (chosen, checked and played through the recorded multimedia calls).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "camera_data.h"
#include "camera_texts.h"
#include "coders/exif_record.h"
#include "host/files.h"
#include "host/images.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "layer_objects.h"
#include "platform/recorded.h"
#include "rasterport_ids.h"
#include "sdk/file_messages.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

using namespace exif_field;
using lm::testing::ModuleHost;

void PutRational(ExifRecord& r, uint16_t field, uint16_t presence, uint32_t numerator, uint32_t denominator) {
  r.PutU32(field, numerator);
  r.PutU32(uint16_t(field + 4), denominator);
  r.fixed[presence] = 1;
}

TEST(CameraTexts, NumbersInEachStyle) {
  struct Case {
    int32_t numerator, denominator;
    char style;
    bool isSigned;
    const char* text;
  };
  for (const Case& c :
       {Case{1, 60, '/', false, "1/60"}, Case{2000, 1, '.', false, "2000.00"}, Case{7, 0, '.', false, "0.00"},
        Case{7, 0, ' ', false, "0"}, Case{-3, 0, '.', true, "0.00"}, Case{-1, 3, '/', true, "-1/3"},
        Case{-10, 4, '.', true, "-2.50"}, Case{24, 10, ' ', false, "2"}, Case{-1, 2, '.', false, "2147483648.00"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.isSigned ? FormatSRational(c.numerator, c.denominator, c.style)
                         : FormatRational(uint32_t(c.numerator), uint32_t(c.denominator), c.style),
              c.text);
  }
  const uint8_t ycc[4] = {1, 2, 3, 0}, leading[4] = {0, 1, 2, 3}, odd[4] = {4, 9, 0, 6};
  EXPECT_EQ(ComponentsText(ycc), "Y-Cb-Cr");
  EXPECT_EQ(ComponentsText(leading), "-Y-Cb-Cr");
  EXPECT_EQ(ComponentsText(odd), "R-?-B");
}

TEST(CameraTexts, ConditionRowsInOrderForThePresentValues) {
  ExifRecord r;
  EXPECT_TRUE(ConditionRows(r).empty());
  PutRational(r, kExposureTime, 156, 1, 60);
  PutRational(r, kShutterSpeed, 208, 6, 0);
  PutRational(r, kBrightness, 232, uint32_t(-7), 0);  // a zero denominator divides to 0 in every row
  PutRational(r, kFocalPlaneX, 324, 2000, 1);
  r.PutU16(kFlash, 5);
  r.fixed[280] = 1;
  r.PutU16(kMeteringMode, 255);
  r.fixed[272] = 1;
  r.SetPart(kExifIsoSpeedRatings, {0x90, 0x01});
  using Row = CameraTextRow;
  // One focal plane resolution alone gives no row.
  EXPECT_EQ(ConditionRows(r), (std::vector<Row>{{26037, 0, "1/60"},
                                                {26041, 0, "ISO 400"},
                                                {26043, 0, "0.00"},
                                                {26045, 0, "0.00"},
                                                {26049, 26084, ""},
                                                {26051, 26100, ""}}));
  PutRational(r, kFocalPlaneY, 336, 1500, 1);
  EXPECT_EQ(ConditionRows(r).back(), (Row{26102, 0, "2000.00x1500.00"}));
  for (const auto& [flash, text] : {std::pair{7, 26099}, std::pair{9, 26101}, std::pair{0, 26097}}) {
    r.PutU16(kFlash, uint16_t(flash));
    EXPECT_EQ(ConditionRows(r)[5], (Row{26051, text, ""})) << flash;
  }
  r.fixed[362] = 1, r.fixed[kFileSource] = 3;
  r.PutU16(kSubjectLocation, uint16_t(-5)), r.PutU16(kSubjectLocation + 2, 12), r.fixed[346] = 1;
  const std::vector<Row> rows = ConditionRows(r);
  EXPECT_EQ(rows[rows.size() - 2], (Row{26057, 0, "-5x12"}));
  EXPECT_EQ(rows.back(), (Row{26060, 26111, ""}));
}

TEST(CameraTexts, OnlyBareSoundNamesArePlayed) {
  for (const auto& [name, playable] :
       {std::pair{"DUSK0001.WAV", true}, std::pair{"a.wav", true}, std::pair{"..\\up.wav", false},
        std::pair{"dir/a.wav", false}, std::pair{"c:a.wav", false}, std::pair{"a\x01.wav", false}, std::pair{"", false},
        std::pair{"a..wav", false}}) {
    EXPECT_EQ(IsPlayableSoundName(name), playable) << name;
  }
  ExifRecord r;
  std::memset(r.fixed.data() + kRelatedSoundFile, 'A', kSoundFileSize);  // no end within the field
  EXPECT_EQ(SoundFileName(r), std::string(12, 'A'));
}

struct ItemSnapshotView {
  std::string text;
  bool enabled = false;
};

class CameraDialogTest : public ::testing::Test {
 public:
  CameraDialogTest() {
    modules.Start({"rasterport"});
    tool = modules.tools().Find(FourCC("gear"));
    modules.host().procs().NewDocumentOfKind(kDocumentIllustration);
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
    host::FileOperationResult placed = modules.host().files().ImportFile(
        std::string(LUMARO_TEST_DIR) + "/data/import/rgb.jpg", kFileImportAddToDocument << 16);
    EXPECT_EQ(placed.status, kFileDone);
    object = testing::CurrentLayerObjects(modules).back();
    image = modules.host().images().PaintImage(object);
    modules.host().services().selection->SelectObject(object, nullptr, 0, 0);
    platform::ClearRecordedCalls();
  }
  ~CameraDialogTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  void Give(const ExifRecord& record) { ASSERT_EQ(SetCameraBlock(*image, PackExifRecord(record)), 0); }
  ExifRecord Stored() {
    ExifRecord record;
    const std::vector<uint8_t> block = CameraBlockOf(*image);
    EXPECT_TRUE(UnpackExifRecord(block.data(), block.size(), &record));
    return record;
  }
  int32_t RunCommand() {
    MenuCommandRecord run{nullptr, kCameraCommand};
    return modules.Send(tool, TM_MENU_COMMAND, &run);
  }
  host::UserScript& script() { return modules.host().ui().script(); }
  // An item of the page dialog as it closed.
  ItemSnapshotView Item(int16_t page, int16_t item) {
    const std::vector<host::ShownDialog>& dialogs = modules.host().ui().shownDialogs();
    for (auto shown = dialogs.rbegin(); shown != dialogs.rend(); ++shown) {
      if (shown->id != page) continue;
      for (const host::ItemSnapshot& s : shown->closed)
        if (s.id == item) return {s.text, s.enabled};
    }
    ADD_FAILURE() << "no item " << item << " of " << page;
    return {};
  }

  ModuleHost modules;
  int16_t tool = -1;
  ObjectRef object = kNoObject;
  ImageDoc* image = nullptr;
  lm::testing::TempFolder folder;
};

constexpr int16_t kMiscPage = 26002, kImagePage = 26003, kUserPage = 26004, kDatePage = 26005;

ExifRecord Photo() {
  ExifRecord r;
  std::memcpy(r.fixed.data() + kExifVersion, "0220", 4);
  r.fixed[4] = 1;
  const uint8_t components[4] = {1, 2, 3, 0};
  std::memcpy(r.fixed.data() + kComponents, components, 4);
  r.fixed[17] = 1;
  r.PutU16(kColorSpace, 1), r.fixed[12] = 1;
  r.PutU32(kValidWidth, 640), r.fixed[36] = 1;
  PutRational(r, kCompressedBitsPerPixel, 28, 4, 1);
  std::memcpy(r.fixed.data() + kDateTimeOriginal, "2024:05:06 07:08:09", 19);
  r.SetPart(kExifUserComment, {'s', 'e', 'e', 'n', 0, 'x'});
  r.SetPart(kExifSubSecTimeOriginal, {'4', '2'});  // no end of its own
  return r;
}

TEST_F(CameraDialogTest, PagesShowTheRecordAndOkWithoutEditsKeepsItAsItWas) {
  const ExifRecord photo = Photo();
  Give(photo);
  const size_t steps = modules.host().undo().UndoStepCount();
  EXPECT_EQ(RunCommand(), 0);
  struct Case {
    int16_t page, item;
    const char* text;
  };
  for (const Case& c :
       {Case{kMiscPage, camera::kExifVersionItem, "Non-standard"},
        Case{kMiscPage, camera::kFlashpixItem, "Not supported"}, Case{kMiscPage, camera::kSoundNameItem, "(none)"},
        Case{kImagePage, camera::kComponentsItem, "Y-Cb-Cr"}, Case{kImagePage, camera::kColourSpaceItem, "sRGB"},
        Case{kImagePage, camera::kWidthItem, "640"}, Case{kImagePage, camera::kHeightItem, "?"},
        Case{kImagePage, camera::kCompressionItem, "4 bit(s)/pixel"}, Case{kUserPage, camera::kUserCommentItem, "seen"},
        Case{kUserPage, camera::kMakerNoteItem, ""}, Case{kDatePage, camera::kOriginalItem, "2024:05:06 07:08:09"},
        Case{kDatePage, camera::kOriginalSubSecItem, "42"}, Case{kDatePage, camera::kDigitizedItem, ""}}) {
    EXPECT_EQ(Item(c.page, c.item).text, c.text) << c.item;
  }
  EXPECT_FALSE(Item(kMiscPage, camera::kPlayItem).enabled);
  EXPECT_EQ(modules.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(Stored(), photo);

  ExifRecord standard = photo;
  std::memcpy(standard.fixed.data() + kExifVersion, "0210", 4);
  std::memcpy(standard.fixed.data() + kFlashpixVersion, "0100", 4);
  standard.fixed[9] = 1;
  Give(standard);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(Item(kMiscPage, camera::kExifVersionItem).text, "0210");
  EXPECT_EQ(Item(kMiscPage, camera::kFlashpixItem).text, "0100");
}

TEST_F(CameraDialogTest, AnEditedCommentIsOneUndoableStepAndCancelKeepsNothing) {
  const ExifRecord photo = Photo();
  Give(photo);
  host::Undo& undo = modules.host().undo();
  const size_t steps = undo.UndoStepCount();
  // The comment's page is shown first: a hidden page's items are out of reach.
  script().TypeText(camera::kUserCommentItem, "lost").SetValue(camera::kTabsItem, 3);
  script().TypeText(camera::kUserCommentItem, "seen at dusk").PressItem(camera::kOkItem);
  EXPECT_EQ(RunCommand(), 0);
  ExifRecord edited = photo;
  edited.SetPart(kExifUserComment, {'s', 'e', 'e', 'n', ' ', 'a', 't', ' ', 'd', 'u', 's', 'k', 0});
  EXPECT_EQ(Stored(), edited);
  ASSERT_EQ(undo.UndoStepCount(), steps + 1);
  EXPECT_EQ(undo.UndoText(), "Undo EXIF changes");
  // The object's own record follows, so a saved document keeps the edit.
  ImageDoc* copy = nullptr;
  ASSERT_EQ(modules.host().services().imageDoc->NewImageDoc(kModeRGB, 2, 2, &copy), 0);
  ASSERT_EQ(RestoreCameraData(object, *copy), 0);
  EXPECT_EQ(CameraBlockOf(*copy), PackExifRecord(edited));
  modules.host().services().imageDoc->DisposeImageDoc(copy);

  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Stored(), photo);
  EXPECT_EQ(undo.RedoText(), "Redo EXIF changes");
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Stored(), edited);

  script().SetValue(camera::kTabsItem, 3).TypeText(camera::kUserCommentItem, "never").PressItem(camera::kCancelItem);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(Stored(), edited);
  EXPECT_EQ(undo.UndoStepCount(), steps + 1);
}

TEST_F(CameraDialogTest, TheSoundFileIsChosenCheckedAndPlayedFromTheAppFolder) {
  ExifRecord photo = Photo();
  Give(photo);
  const std::string app = (folder.path() / "app").string();
  std::filesystem::create_directories(app);
  std::ofstream(app + "/DUSK0001.WAV") << "RIFF";
  auto folders = modules.host().files().folders();
  folders.application = app;
  modules.host().files().SetFolders(folders);
  // A name of 13 characters is refused with a beep; one of 12 is taken.
  modules.host().files().AnswerFileDialog(app + "/TOOLONGNAME1.WAV");
  modules.host().files().AnswerFileDialog(app + "/DUSK0001.WAV");
  script().PressItem(camera::kChangeItem).PressItem(camera::kChangeItem).PressItem(camera::kPlayItem);
  script().PressItem(camera::kOkItem);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(Item(kMiscPage, camera::kSoundNameItem).text, "DUSK0001.WAV");
  EXPECT_TRUE(Item(kMiscPage, camera::kPlayItem).enabled);
  ExifRecord stored = Stored();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.fixed.data() + kRelatedSoundFile), 13),
            std::string("DUSK0001.WAV\0", 13));
  std::vector<std::string> opened;
  bool beeped = false, played = false;
  for (const platform::RecordedCall& call : platform::RecordedCalls()) {
    if (call.kind == platform::CallKind::kMessageBeep) beeped = true;
    if (call.kind == platform::CallKind::kMciCommand && call.verb == "open") opened.push_back(call.program);
    if (call.kind == platform::CallKind::kMciCommand && call.verb == "play") played = true;
  }
  EXPECT_TRUE(beeped);
  EXPECT_TRUE(played);
  // Not in the present folder, then found in the application's.
  EXPECT_EQ(opened, (std::vector<std::string>{"DUSK0001.WAV", app + "/DUSK0001.WAV"}));

  // A stored name with a folder in it is shown but cannot be played.
  std::memcpy(stored.fixed.data() + kRelatedSoundFile, "..\\boot.wav\0", 13);
  Give(stored);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(Item(kMiscPage, camera::kSoundNameItem).text, "..\\boot.wav");
  EXPECT_FALSE(Item(kMiscPage, camera::kPlayItem).enabled);
}

}  // namespace
}  // namespace lm::rasterport
