// The slicer's dialogs driven by the scripted user: what they show, what
// they store where, and what the properties dialog does to the slices.
#include "slicer_dialogs.h"
#include "exportkit/ex_dialog.h"
#include "host/alerts.h"
#include "sdk/byte_order.h"
#include "slice_properties.h"
#include "slicer_dialog_templates.h"
#include "slicer_prefs.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class DialogTest : public SlicerTest {
 protected:
  host::UserScript& user() { return ui().script(); }
  host::Alerts& alerts() { return host_.host().alerts(); }
  const host::ShownDialog& LastDialog() { return ui().shownDialogs().back(); }
  const host::ItemSnapshot& Opened(int16_t item) {
    const host::ItemSnapshot* snapshot = LastDialog().OpenedItem(item);
    EXPECT_NE(snapshot, nullptr) << item;
    static const host::ItemSnapshot none{};
    return snapshot != nullptr ? *snapshot : none;
  }
  std::vector<uint8_t> DocBlockBytes(int32_t id) {
    DocBlock block = procs().FindDocBlock(kSlicerCode, id);
    if (block == 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(procs().GetDocBlockData(block));
    return std::vector<uint8_t>(bytes, bytes + procs().GetDocBlockSize(block));
  }
  bool HasPrefBlock(int32_t id) { return procs().FindPrefBlock(kSlicerCode, id, kAnyPrefBlockSize) != 0; }
  void StoreDocBlock(int32_t id, const uint8_t* bytes, int32_t size) {
    DocBlock block = procs().NewDocBlock(kSlicerCode, id);
    ASSERT_NE(block, 0);
    procs().SetDocBlockSize(block, size);
    std::memcpy(procs().LockDocBlock(block), bytes, size_t(size));
    procs().UnlockDocBlock(block);
  }
  SliceRecord& Record(ObjectRef slice) { return *GetSliceRecord(slice, true); }
};

TEST_F(DialogTest, AFreshDocumentShowsTheBuiltInPreferences) {
  ASSERT_EQ(RunSlicerPreferences(), 1);
  EXPECT_EQ(LastDialog().title, "Slicer Preferences");
  EXPECT_EQ(Opened(kItemImageFormat).value, 1.0);      // Automatic
  EXPECT_EQ(Opened(kItemJpegQuality).value, 2.0);      // Fine
  EXPECT_EQ(Opened(kItemAntiAliasing).value, 2.0);     // Fine
  EXPECT_EQ(Opened(kItemSplitPreference).value, 1.0);  // No preference
  EXPECT_EQ(Opened(kItemNameTemplate).text, "img_[pagex]#");
  EXPECT_EQ(Opened(kItemTemplateLabel).text, "Name template:");
  EXPECT_EQ(Opened(kItemImageGroup).text, "Default image options");
  EXPECT_EQ(Opened(kItemGeneralGroup).text, "General options");
  EXPECT_EQ(Opened(int16_t(exportkit::kItemSaveAsDefault)).text, "Save these settings as default");
  EXPECT_TRUE(Opened(kItemJpegQuality).enabled);
}

TEST_F(DialogTest, OkStoresTheRecordInTheDocumentAndOnlyWithDefaultInThePreferences) {
  user().SetValue(kItemImageFormat, 3).TypeText(kItemNameTemplate, "pic_&&").PressItem(exportkit::kItemOk);
  ASSERT_EQ(RunSlicerPreferences(), 1);
  const std::vector<uint8_t> stored = DocBlockBytes(kSlicerPrefsBlockId);
  ASSERT_EQ(stored.size(), 45u);
  const uint8_t header[] = {0, 45, 1, 1, 0, 0, 0, 0, 3, 2, 2, 1};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), stored.begin()));
  EXPECT_STREQ(reinterpret_cast<const char*>(stored.data() + 12), "pic_&&");
  EXPECT_EQ(stored[44], 0xAA);
  EXPECT_FALSE(HasPrefBlock(kSlicerPrefsBlockId));
  EXPECT_EQ(LoadSlicerPrefs().imageFormat, 3);

  procs().NewDocumentOfKind(kDocumentIllustration);
  EXPECT_EQ(LoadSlicerPrefs().imageFormat, 1);
  user().SetValue(kItemJpegQuality, 4).SetValue(exportkit::kItemSaveAsDefault, 1).PressItem(exportkit::kItemOk);
  ASSERT_EQ(RunSlicerPreferences(), 1);
  EXPECT_TRUE(HasPrefBlock(kSlicerPrefsBlockId));
  procs().NewDocumentOfKind(kDocumentIllustration);
  EXPECT_EQ(LoadSlicerPrefs().jpegQuality, 4);

  // GIF has no quality: the choice greys it.
  user().SetValue(kItemImageFormat, 3).PressItem(exportkit::kItemCancel);
  EXPECT_EQ(RunSlicerPreferences(), 0);
  EXPECT_FALSE(LastDialog().closed.empty());
  for (const host::ItemSnapshot& item : LastDialog().closed) {
    if (item.id == kItemJpegQuality || item.id == kItemQualityLabel) {
      EXPECT_FALSE(item.enabled);
    }
  }
}

TEST_F(DialogTest, StoredRecordsAreTakenOnlyWhenTheyPassTheirCheck) {
  struct Case {
    const char* what;
    uint8_t checkByte;  // 0: the true check sum
    uint32_t marker;
    bool taken;
  };
  const Case cases[] = {
      {"no check", 0xAA, 0, true},
      {"true check sum", 0, 0, true},
      {"wrong check sum", 0x13, 0, false},
      {"foreign marker", 0xAA, 0x59414B4F, true},
      {"unknown marker", 0xAA, 0x12345678, false},
  };
  for (const Case& c : cases) {
    procs().NewDocumentOfKind(kDocumentIllustration);
    std::array<uint8_t, kSlicerPrefsSize> record = DefaultSlicerPrefsRecord();
    record[8] = 2;
    StoreUnsigned<uint32_t>(record.data() + 4, c.marker, kNativeOrder);
    uint8_t sum = 0;
    for (size_t i = 5; i + 1 < record.size(); ++i) {
      if (record[i] != 0) sum = uint8_t(sum << 1);
      sum ^= record[i];
    }
    record[44] = c.checkByte != 0 ? c.checkByte : sum;
    StoreDocBlock(kSlicerPrefsBlockId, record.data(), int32_t(record.size()));
    user().PressItem(exportkit::kItemCancel);
    RunSlicerPreferences();
    EXPECT_EQ(Opened(kItemImageFormat).value, c.taken ? 2.0 : 1.0) << c.what;
  }
}

TEST_F(DialogTest, DefaultShowsTheUsersSavedRecordElseTheBuiltInOne) {
  std::array<uint8_t, kSlicerPrefsSize> record = DefaultSlicerPrefsRecord();
  record[8] = 3;
  StoreDocBlock(kSlicerPrefsBlockId, record.data(), int32_t(record.size()));
  user().PressItem(exportkit::kItemDefault).PressItem(exportkit::kItemOk);
  ASSERT_EQ(RunSlicerPreferences(), 1);
  EXPECT_EQ(Opened(kItemImageFormat).value, 3.0);
  EXPECT_EQ(DocBlockBytes(kSlicerPrefsBlockId)[8], 1);  // the built-in format

  user().SetValue(kItemImageFormat, 2).SetValue(exportkit::kItemSaveAsDefault, 1).PressItem(exportkit::kItemOk);
  ASSERT_EQ(RunSlicerPreferences(), 1);
  user().SetValue(kItemImageFormat, 3).PressItem(exportkit::kItemDefault).PressItem(exportkit::kItemOk);
  ASSERT_EQ(RunSlicerPreferences(), 1);
  EXPECT_EQ(DocBlockBytes(kSlicerPrefsBlockId)[8], 2);  // the user's saved format
}

TEST_F(DialogTest, TheDividerGivesItsCountsAndRepairsTypedOnes) {
  int32_t h = 0, v = 0;
  ASSERT_EQ(RunSliceDivider(&h, &v), 1);
  EXPECT_EQ(LastDialog().title, "Slice divider");
  EXPECT_EQ(Opened(kItemHorizontalPieces).text, "2");
  EXPECT_EQ(h, 2);
  EXPECT_EQ(v, 2);
  user().TypeText(kItemHorizontalPieces, "5").TypeText(kItemVerticalPieces, "12").PressItem(exportkit::kItemOk);
  ASSERT_EQ(RunSliceDivider(&h, &v), 1);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(v, 2);
  const std::vector<uint8_t> stored = DocBlockBytes(kSliceDividerBlockId);
  const std::vector<uint8_t> expected = {0, 11, 1, 1, 0, 0, 0, 0, 5, 2, 0xAA};
  EXPECT_EQ(stored, expected);
  user().PressItem(exportkit::kItemCancel);
  EXPECT_EQ(RunSliceDivider(&h, &v), 0);
}

TEST_F(DialogTest, OneSliceNamedByTheTemplateKeepsItsNameUnlessAnotherIsGiven) {
  const ObjectRef slice = MakeSlice(RectAt(0, 0, 50, 50));
  for (const char* typed : {"", "[current]"}) {
    if (typed[0] != '\0') user().TypeText(kItemSliceName, typed);
    user().PressItem(exportkit::kItemOk);
    ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
    EXPECT_EQ(LastDialog().title, "Slice Properties - [1]");
    EXPECT_EQ(Opened(kItemSliceName).text, "[default]");
    EXPECT_STREQ(Record(slice).sliceName(), "") << typed;
  }
  EXPECT_FALSE(Opened(kItemNewIndex).enabled);  // until "Change slice's index to:" is ticked

  user().TypeText(kItemSliceName, "logo").TypeText(kItemAltText, "Our <logo>").PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_STREQ(Record(slice).sliceName(), "logo");
  EXPECT_STREQ(reinterpret_cast<const char*>(Record(slice).bytes + kFieldAltText), "Our <logo>");

  // An emptied name asks; No takes the current name and closes.
  user().TypeText(kItemSliceName, "").PressItem(exportkit::kItemOk);
  alerts().Answer({2});
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_STREQ(Record(slice).sliceName(), "logo");
  EXPECT_NE(alerts().shown().back().message.find("You did not assign a name!"), std::string::npos);

  user().TypeText(kItemSliceName, "[default]").PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_STREQ(Record(slice).sliceName(), "");
}

TEST_F(DialogTest, SeveralSlicesShareOneNameOnlyWithANumberAndTakeTheOptionsShown) {
  std::vector<ObjectRef> slices;
  for (int i = 0; i < 3; ++i) slices.push_back(MakeSlice(RectAt(i * 60, 0, i * 60 + 50, 50)));
  Record(slices[1]).bytes[kFieldSettingMode] = 2;
  Record(slices[1]).bytes[kFieldImageFormat] = 2;
  MemBlock list = ListSlices(0, false, 0);
  // Yes goes back to the dialog, which then closes with the name numbered.
  // The format can be chosen once the mode is "Simple setting".
  user().SetValue(kItemSettingMode, 2).SetValue(kItemImageFormat, 3).TypeText(kItemSliceName, "button");
  user().PressItem(exportkit::kItemOk).PressItem(exportkit::kItemOk);
  alerts().Answer({1, 2});
  ASSERT_EQ(EditSliceProperties(0, list, list), 1);
  EXPECT_EQ(LastDialog().title, "Slice Properties - [...]");
  EXPECT_EQ(Opened(kItemSettingMode).value, 1.0);
  EXPECT_EQ(Opened(kItemImageFormat).value, 1.0);
  EXPECT_EQ(Opened(kItemJpegQuality).value, 2.0);
  EXPECT_EQ(Opened(kItemAntiAliasing).value, 2.0);
  EXPECT_EQ(Opened(kItemSliceName).text, "[current]");
  EXPECT_FALSE(Opened(kItemChangeIndex).enabled);
  EXPECT_FALSE(Opened(kItemNewIndex).enabled);
  EXPECT_EQ(alerts().shown().size(), 2u);
  for (size_t i = 0; i < slices.size(); ++i) {
    EXPECT_STREQ(Record(slices[i]).sliceName(), "button#");
    EXPECT_EQ(Record(slices[i]).bytes[kFieldSettingMode], 2);
    EXPECT_EQ(Record(slices[i]).bytes[kFieldImageFormat], 3);
    EXPECT_EQ(Record(slices[i]).sliceNumber(), i + 1);
    EXPECT_EQ(Record(slices[i]).bytes[kFieldAltText], 0);
  }
  procs().FreeMemBlock(list);
  // Each slice's change is one undoable step.
  EXPECT_EQ(undo().UndoText(), "Undo: Modify Slice");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Record(slices[2]).bytes[kFieldImageFormat], 1);
  EXPECT_STREQ(Record(slices[2]).sliceName(), "");
  EXPECT_EQ(Record(slices[1]).bytes[kFieldImageFormat], 3);
}

TEST_F(DialogTest, OptimizedOptionsShowTheirSummaryInPlaceOfFormatAndQuality) {
  const ObjectRef slice = MakeSlice(RectAt(0, 0, 50, 50));
  SliceRecord& record = Record(slice);
  record.bytes[kFieldSettingMode] = 3;
  // JPEG, quality 90, smoothing 3, optimized.
  record.SetU32(kFieldOptimizedOptions, 1 | 90u << 2 | 1u << 9 | 3u << 12);
  user().PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_EQ(Opened(kItemSummary1).text, "JPEG: ");
  EXPECT_EQ(Opened(kItemSummary2).text, "90% quality, optimized");
  EXPECT_EQ(Opened(kItemSummary3).text, "smooth = 3");
  EXPECT_TRUE(Opened(kItemOptimizedButton).visible);
  EXPECT_FALSE(Opened(kItemImageFormat).visible);
  EXPECT_FALSE(Opened(kItemJpegQuality).visible);
  EXPECT_TRUE(Opened(kItemAntiAliasing).enabled);
  EXPECT_EQ(record.U32(kFieldOptimizedOptions), 1 | 90u << 2 | 1u << 9 | 3u << 12) << "OK keeps the word";

  // The default mode shows format and quality again, greyed.
  record.bytes[kFieldSettingMode] = 1;
  record.SetU32(kFieldOptimizedOptions, 1);
  user().PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_FALSE(Opened(kItemOptimizedButton).visible);
  EXPECT_TRUE(Opened(kItemImageFormat).visible);
  EXPECT_FALSE(Opened(kItemImageFormat).enabled);
  EXPECT_FALSE(Opened(kItemJpegQuality).enabled);
}

// The Image IO suite loaded: its Export Preview picks a slice's optimized
// options.
class OptimizerTest : public SlicerTest {
 protected:
  OptimizerTest() : SlicerTest(72, true) {}
};

TEST_F(OptimizerTest, ASliceWithoutOptimizedOptionsTakesThoseTheExportPreviewExports) {
  const ObjectRef slice = MakeSlice(RectAt(0, 0, 50, 50));
  host::UserScript& user = ui().script();
  // The preview opens on the slice's JPEG start; quality 55, then Export.
  constexpr int32_t kPreviewQuality = 140;
  user.SetValue(kItemSettingMode, 3).TypeText(kPreviewQuality, "55").PressItem(1).PressItem(exportkit::kItemOk);
  const size_t before = host_.host().alerts().shown().size();
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_EQ(host_.host().alerts().shown().size(), before) << "nothing to tell";
  const uint32_t word = GetSliceRecord(slice, true)->U32(kFieldOptimizedOptions);
  EXPECT_EQ(word & 3, 1u) << "JPEG";
  EXPECT_EQ(word >> 2 & 0x7F, 55u);
}

TEST_F(OptimizerTest, CancellingTheExportPreviewKeepsTheSlicesOptions) {
  const ObjectRef slice = MakeSlice(RectAt(0, 0, 50, 50));
  host::UserScript& user = ui().script();
  user.SetValue(kItemSettingMode, 3).PressItem(2).PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slice, nullptr, nullptr), 1);
  EXPECT_EQ(GetSliceRecord(slice, true)->bytes[kFieldSettingMode], 3);
  EXPECT_EQ(GetSliceRecord(slice, true)->U32(kFieldOptimizedOptions), 0u) << "the word stays as it was";
}

TEST_F(DialogTest, AnIndexUpToThirtyTwoIsTakenOnAPageOfFortySlices) {
  std::vector<ObjectRef> slices;
  for (int i = 0; i < 40; ++i)
    slices.push_back(MakeSlice(RectAt((i % 8) * 20, (i / 8) * 20, (i % 8) * 20 + 15, (i / 8) * 20 + 15)));
  ASSERT_EQ(Record(slices[0]).sliceNumber(), 1u);
  user().SetValue(kItemChangeIndex, 1).TypeText(kItemNewIndex, "32").PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slices[0], nullptr, nullptr), 1);
  EXPECT_EQ(Record(slices[0]).sliceNumber(), 32u);
  EXPECT_EQ(Record(slices[31]).sliceNumber(), 1u);
  // Beyond the slicer's range nothing changes.
  user().SetValue(kItemChangeIndex, 1).TypeText(kItemNewIndex, "40").PressItem(exportkit::kItemOk);
  ASSERT_EQ(EditSliceProperties(slices[0], nullptr, nullptr), 1);
  EXPECT_EQ(Record(slices[0]).sliceNumber(), 32u);
}

}  // namespace
}  // namespace lm::webcutter::testing
