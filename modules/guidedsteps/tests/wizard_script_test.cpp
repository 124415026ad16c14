// Reading item lines and scripts: the fields of every item type, the
// failures that stop a section, and the scripts the reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "item_parser.h"
#include "page_view.h"
#include "platform/library.h"
#include "script_file.h"
#include "wizard_test_host.h"

namespace lm::guidedsteps {
namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\0';
  return text + '\0';
}

TEST(ItemLines, EveryTypeReadsItsFields) {
  std::vector<WizardItem> items;
  ASSERT_EQ(
      ParseDialogItems(Lines({"  my name, edit, 10, 120;",
                              "n, NumEdit, 0, 80, 1, 0.5, 9.5, 2.25; p, Popup, 5, 0, Best, SEPARATOR, -, Draft;",
                              "7, Button, Preview, 30", "s, Static, Pages,, layers,, links, 3, 300;",
                              "c, Checkbox, Keep names, 0, 200; r, Radiogroup, 2, One, 0, 90, 1, Two, 100, 90, 2,;"}),
                       items),
      kParsed);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].name, "my");  // a name ends at its first blank
  EXPECT_EQ(TypeOf(items[0].type), ItemType::kEdit);
  EXPECT_EQ(items[0].x, 10);
  EXPECT_EQ(items[0].width, 120);
  EXPECT_EQ(items[1].row, 1);
  EXPECT_DOUBLE_EQ(items[1].minimum, 0.5);
  EXPECT_DOUBLE_EQ(items[1].maximum, 9.5);
  EXPECT_DOUBLE_EQ(items[1].preset, 2.25);
  EXPECT_EQ(items[2].row, 1);
  EXPECT_EQ(items[2].popupChoices, (std::vector<std::string>{"Best", "", "", "Draft"}));
  EXPECT_EQ(items[3].name, "7");
  EXPECT_EQ(items[3].text, "Preview");
  EXPECT_EQ(items[3].x, 30);  // the last item of a line needs no ';'
  EXPECT_EQ(items[4].text, "Pages, layers, links");
  EXPECT_EQ(items[4].x, 3);
  EXPECT_EQ(items[4].width, 300);
  EXPECT_EQ(items[5].text, "Keep names");
  ASSERT_EQ(items[6].radioChoices.size(), 2u);
  EXPECT_EQ(items[6].radioChoices[1].label, "Two");
  EXPECT_EQ(items[6].radioChoices[1].x, 100);
  EXPECT_EQ(items[6].radioChoices[1].line, 2);
}

TEST(ItemLines, ABadItemStopsTheSectionAndKeepsWhatCameBefore) {
  struct Case {
    const char* line;
    ParseStatus status;
  };
  const Case cases[] = {
      {"a, Edit, 0, 10; b, Edit 0 10;", kMissingSeparator}, {"a, Edit, 0, 10; b, , 0, 10;", kEmptyType},
      {"a, Edit, 0, 10; b, Slider, 0, 10;", kUnknownType},  {"a, Edit, 0, 10; , Checkbox, Label, 0, 10;", kEmptyName},
      {"a, Edit, 0, 10; b, Edit, , 10;", kEmptyNumber},     {"a, Edit, 0, 10; b, RadioGroup, ;", kEmptyCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<WizardItem> items;
    EXPECT_EQ(ParseDialogItems(Lines({c.line, "later, Edit, 0, 10;"}), items), c.status);
    // The good item, then the failing one; the next line is never read.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "a");
  }
  // A radio choice that cannot be read ends the choices, not the item.
  std::vector<WizardItem> items;
  EXPECT_EQ(ParseDialogItems(Lines({"r, RadioGroup, 3, One, 0, 90, 1, Two, x"}), items), kParsed);
  EXPECT_EQ(items.at(0).radioChoices.size(), 1u);
}

TEST(ItemLines, WidthsOfZeroTooWideOrNegativeRunToTheRightEdge) {
  for (const int16_t width : {0, 300, -5}) {
    for (const int16_t x : {0, 40}) EXPECT_EQ(x + 205 + ItemWidth(x, width), 420) << x << " " << width;
  }
  EXPECT_EQ(ItemWidth(10, 215), 215);
  EXPECT_EQ(ItemWidth(10, 1), 1);
}

class Scripts : public ::testing::Test {
 protected:
  Scripts() { wizards_.Install(); }

  std::string Refusal(const std::string& script) {
    lm::testing::WriteFile(wizards_.root() / "WebWiz" / "StartPag.txt", script);
    WizardPage page;
    page.folder = "WebWiz";
    std::string problem;
    EXPECT_EQ(ReadPage(page, "StartPag.txt", problem), PageRead::kRefused) << script;
    EXPECT_TRUE(page.branches.empty());
    return problem;
  }

  WizardFolders wizards_;
  EngineOnHost engine_;
};

TEST_F(Scripts, TheFixtureScriptsReadWhole) {
  WizardPage page;
  page.folder = "WebWiz";
  std::string problem;
  ASSERT_EQ(ReadPage(page, "StartPag.txt", problem), PageRead::kRead) << problem;
  EXPECT_EQ(page.title, "Save to Web");
  ASSERT_EQ(page.branches.size(), 2u);
  EXPECT_EQ(page.branches[1].nextScript, "Images.txt");
  EXPECT_EQ(page.branches[1].bitmap, "os2-8.bmp");
  EXPECT_EQ(page.branches[1].items.at(1).name, "my");
  ASSERT_EQ(ReadPage(page, "Images.txt", problem), PageRead::kRead) << problem;
  EXPECT_EQ(page.branches.at(1).items.size(), 32u);
  // The reader sees what an independent reader of the format sees.
  if (lm::testing::HasCommand("crudini")) {
    for (const char* script : {"StartPag.txt", "Pages.txt", "Finish.txt", "Images.txt"}) {
      const std::string file = (wizards_.root() / "WebWiz" / script).string();
      int status = 0;
      std::string count = lm::testing::RunCommand("crudini --get '" + file + "' Header NbBranch", &status, false);
      ASSERT_EQ(status, 0) << script;
      ASSERT_EQ(ReadPage(page, script, problem), PageRead::kRead);
      EXPECT_EQ(std::to_string(page.branches.size()) + "\n", count) << script;
      for (size_t k = 0; k < page.branches.size(); ++k) {
        const std::string next = lm::testing::RunCommand(
            "crudini --get '" + file + "' Branch" + std::to_string(k + 1) + " NextScript 2>/dev/null", &status, false);
        EXPECT_EQ(page.branches[k].nextScript + (status == 0 ? "\n" : ""), next) << script << " branch " << k + 1;
      }
    }
  }
}

TEST_F(Scripts, WhatDoesNotFitItsBufferOrDisagreesIsRefusedWithScriptAndLine) {
  const std::string header = "[Header]\nTitleBar=T\nNbBranch=1\n";
  EXPECT_EQ(Refusal(header + "[Branch1]\nText=" + std::string(512, 'x') + "\n"),
            "WebWiz\\StartPag.txt line 5: Text is longer than 511 characters");
  EXPECT_EQ(Refusal("; a comment\n[Header]\nTitleBar=" + std::string(200, 't') + "\n"),
            "WebWiz\\StartPag.txt line 3: TitleBar is longer than 127 characters");
  EXPECT_EQ(Refusal("[Header]\nNbBranch=100000\n"),
            "WebWiz\\StartPag.txt line 2: NbBranch is longer than 4 characters");
  std::string items;
  for (int i = 0; i < 60; ++i) items += "item" + std::to_string(i) + ", Edit, 0, 100;\n";
  EXPECT_EQ(Refusal(header + "[Branch1]\nText=A\n\n[Branch1-DialogItems]\n" + items),
            "WebWiz\\StartPag.txt line 7: section [Branch1-DialogItems] is longer than 1024 bytes");
  EXPECT_EQ(Refusal("[Header]\nNbBranch=3\n[Branch1]\n[Branch2]\n"),
            "WebWiz\\StartPag.txt line 2: NbBranch is 3 but the script has 2 branches");
  EXPECT_EQ(Refusal("[Header]\nNbBranch=1\n[Branch1]\n[Branch2]\n"),
            "WebWiz\\StartPag.txt line 2: NbBranch is 1 but the script has 2 branches");
  // What just fits is read.
  lm::testing::WriteFile(wizards_.root() / "WebWiz" / "StartPag.txt",
                         header + "[Branch1]\nText=" + std::string(511, 'x') + "\n");
  WizardPage page;
  page.folder = "WebWiz";
  std::string problem;
  EXPECT_EQ(ReadPage(page, "StartPag.txt", problem), PageRead::kRead);
  EXPECT_EQ(page.branches.at(0).text.size(), 511u);
}

// A script names files of its own folder only: a name that climbs out of the
// Wizards folder or names another folder is not found, even when a file is
// there.
TEST_F(Scripts, NamesWithSeparatorsOrClimbingAreRefused) {
  lm::testing::WriteFile(wizards_.root() / "Outside.txt", "[Header]\nTitleBar=T\nNbBranch=0\n");
  lm::testing::WriteFile(wizards_.root() / "WebWiz" / "Inner.txt", "[Header]\nTitleBar=T\nNbBranch=0\n");
  std::string path;
  EXPECT_TRUE(WizardFilePath("WebWiz", "Inner.txt", path));
  for (const auto& [folder, file] :
       {std::pair{"WebWiz", "..\\Outside.txt"}, std::pair{"WebWiz", "../Outside.txt"}, std::pair{"..", "Outside.txt"},
        std::pair{"WebWiz\\..", "Outside.txt"}, std::pair{"WebWiz", "C:\\Outside.txt"},
        std::pair{"WebWiz", "/etc/passwd"}, std::pair{"", "Outside.txt"}, std::pair{"WebWiz", ".."}}) {
    SCOPED_TRACE(std::string(folder) + " | " + file);
    EXPECT_FALSE(WizardFilePath(folder, file, path));
    WizardPage page;
    page.folder = folder;
    std::string problem;
    EXPECT_EQ(ReadPage(page, file, problem), PageRead::kNotFound);
  }
}

}  // namespace
}  // namespace lm::guidedsteps
