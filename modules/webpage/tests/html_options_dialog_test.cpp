// The three roads to the HTML options: option text, a handed-over record and
// the dialog driven by the user script.
#include "html_options_dialog.h"

#include <gtest/gtest.h>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "exportkit/options_dialog.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::webpage {
namespace {

using lm::exportkit::kItemCancel;
using lm::exportkit::kItemOk;

const lm::BlobResource kBlobs[] = {lm::DialogBlob(HtmlOptionsDialogTemplate())};

class HtmlOptionsDialogTest : public ::testing::Test {
 protected:
  HtmlOptionsDialogTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    resources.name = "webpage";
    resources.blobs = lm::ResourceList(kBlobs);
    lm::ModuleInstance = &resources;
    size_t count = 0;
    const lm::exportkit::MessageRecord* messages = HtmlOptionsMessages(&count);
    lm::exportkit::SetModuleMessages(messages, count);
    lm::exportkit::ClearErrors();
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~HtmlOptionsDialogTest() override {
    lm::exportkit::ClearErrors();
    lm::ModuleInstance = nullptr;
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::host::UserScript& script() { return host.ui().script(); }
  lm::DocBlock DocBlock() { return host.procs().FindDocBlock(kHtmlCode, int32_t(kHtmlOptionsBlockId)); }

  lm::host::Host host;
  lm::ModuleResources resources;
};

HtmlOptionsRecord FromText(const char* text) {
  HtmlOptionsRecord record = DefaultHtmlRecord();
  ReadHtmlOptionText(record, text);
  return record;
}

TEST_F(HtmlOptionsDialogTest, OptionTextsGiveRecords) {
  struct Case {
    const char* text;
    size_t field;
    uint8_t expected;
  };
  const Case cases[] = {
      {kDefaultHtmlOptionText, kHtmlExportMode, 1},
      {"bSeparatePages=0", kHtmlSeparatePages, 0},
      {"iImageQuality=4", kHtmlImageQuality, 4},  // offered by the dialog
      {"iExportMode=3", kHtmlExportMode, 3},      // offered by the dialog
      {"bCreateFolder=1 iExportMode=2 iFileFormat=2", kHtmlFileFormat, 2},
      {"bCreateFolder=1 iExportMode=2 iFileFormat=2", kHtmlExportMode, 2},
      {"iLineEnding=1, iAntialiasing=5", kHtmlAntialiasing, 5},
      // Bad texts give the key's default.
      {"iImageQuality=5", kHtmlImageQuality, 2},
      {"iExportMode=0", kHtmlExportMode, 1},
      {"bCreateFolder=2", kHtmlCreateFolder, 1},
      {"iTextRendering=x", kHtmlTextRendering, 1},
      {"iTextRendering=2x", kHtmlTextRendering, 1},
      {"iTextRendering=", kHtmlTextRendering, 1},
      {"iLineEnding=99999999999999999999", kHtmlLineEnding, 0},
      {"", kHtmlSeparatePages, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FromText(c.text)[c.field], c.expected) << c.text;
  // Reading never touches the header or the check byte.
  const HtmlOptionsRecord record = FromText("bImageFolder=0 iImageFormat=3");
  EXPECT_TRUE(IsUsableHtmlRecord(record.data(), record.size()));
}

TEST_F(HtmlOptionsDialogTest, TextRecordAndScriptedDialogGiveTheSameOptions) {
  lm::PageRef first = lm::kNoRef;
  lm::Services().page->InsertPages(1, 1, 1, 1, &first);
  ASSERT_EQ(lm::Services().page->GetPageCount(), 2);
  const HtmlOptionsRecord fromText = FromText(
      "bCreateFolder=0 bImageFolder=1 bSeparatePages=1 bGenerateMainFile=0 bExternalStyles=1 iTextRendering=2 "
      "iImageFormat=2 iImageQuality=4 iAntialiasing=3 iExportMode=2 iFileFormat=2");

  HtmlOptions handed;
  ASSERT_EQ(RunHtmlOptionsDialog(handed, fromText.data()), 1);

  script()
      .PressItem(kItemCreateFolder)  // on -> off
      .PressItem(kItemGenerateMainFile)
      .SetValue(kItemTextRendering, 2)
      .SetValue(kItemImageFormat, 2)
      .SetValue(kItemImageQuality, 4)
      .SetValue(kItemAntialiasing, 3)
      .SetValue(kItemExportMode, 2)
      .SetValue(kItemFileFormat, 2)
      .PressItem(kItemOk);
  HtmlOptions shown;
  ASSERT_EQ(RunHtmlOptionsDialog(shown, nullptr), 1);
  EXPECT_TRUE(script().empty());

  for (size_t field = kHtmlCreateFolder; field <= kHtmlFileFormat; ++field) {
    EXPECT_EQ(handed.keys[field], fromText[field]) << field;
    EXPECT_EQ(shown.keys[field], fromText[field]) << field;
  }
  EXPECT_EQ(shown.jpegBlock[kJpegWordQuality], 50u);
  // OK saved the record with the document, sealed with its check byte.
  ASSERT_NE(DocBlock(), 0u);
  const auto* saved = static_cast<const uint8_t*>(host.procs().GetDocBlockData(DocBlock()));
  EXPECT_TRUE(IsUsableHtmlRecord(saved, kHtmlRecordSize));
  EXPECT_EQ(saved[kHtmlCheckByte], lm::exportkit::OptionsCheckByte(saved, kHtmlRecordSize));
  EXPECT_EQ(host.procs().FindPrefBlock(kHtmlCode, int32_t(kHtmlOptionsBlockId), lm::kAnyPrefBlockSize), 0u);

  // The next dialog opens with the document's settings.
  script().PressItem(kItemOk);
  HtmlOptions again;
  ASSERT_EQ(RunHtmlOptionsDialog(again, nullptr), 1);
  EXPECT_EQ(again.iExportMode(), 2);
  EXPECT_EQ(again.iImageQuality(), 4);
}

TEST_F(HtmlOptionsDialogTest, CancelChangesNothing) {
  script().SetValue(kItemExportMode, 2).PressItem(kItemCancel);
  HtmlOptions options;
  const HtmlOptionsRecord before = options.keys;
  EXPECT_EQ(RunHtmlOptionsDialog(options, nullptr), 0);
  EXPECT_EQ(options.keys, before);
  EXPECT_EQ(DocBlock(), 0u);
  EXPECT_EQ(lm::exportkit::GetLatestError(), 3u);
}

TEST_F(HtmlOptionsDialogTest, HandedOverMarkersTakeSavedValuesAndBadRecordsCancel) {
  HtmlOptionsRecord record = DefaultHtmlRecord();
  record[kHtmlImageQuality] = 255;  // the user's default: none saved, built-in 2
  record[kHtmlExportMode] = 3;
  HtmlOptions options;
  ASSERT_EQ(RunHtmlOptionsDialog(options, record.data()), 1);
  EXPECT_EQ(options.iImageQuality(), 2);
  EXPECT_EQ(options.iExportMode(), 3);

  HtmlOptionsRecord wrong = DefaultHtmlRecord();
  wrong[kHtmlCheckByte] = 0x11;  // neither "no check" nor the check byte
  HtmlOptions rejected;
  EXPECT_EQ(RunHtmlOptionsDialog(rejected, wrong.data()), 0);
}

}  // namespace
}  // namespace lm::webpage
