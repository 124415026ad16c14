// The file dialogs for a module's own file kind: the extension checked first,
// the request filled for the host's dialog, the user's cancel passed on.
#include "palettekit/file_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "host/files.h"
#include "palettekit_host.h"

namespace lm::palettekit {
namespace {

TEST(PalettekitFileDialogs, AskFileToSaveFillsTheRequestAndAnswersTheChosenFile) {
  OnHost on;
  FileSpec file = 0;
  FileDialogRequest request{};
  EXPECT_EQ(AskFileToSave(&file, &request, nullptr, "", "Any (*.*)", "Save", "x", 1, 2), -37);
  EXPECT_EQ(AskFileToSave(&file, &request, nullptr, "LONGX", "Any (*.*)", "Save", "x", 1, 2), -37);
  EXPECT_EQ(AskFileToSave(&file, &request, nullptr, "LONG", "Any (*.*)", "Save", "x", 1, 2), -37);
  EXPECT_TRUE(on.host.files().shownDialogs().empty());

  const std::string path = ::testing::TempDir() + "/chosen.LMA";
  on.host.files().AnswerFileDialog(path);
  ASSERT_EQ(AskFileToSave(&file, &request, nullptr, "LMA", "Sequence Set (*.LMA)", "Save Sequences Set", "Set 1",
                          FourCC("LMAC"), FourCC("QZX8")),
            0);
  EXPECT_NE(file, 0);
  EXPECT_STREQ(request.defaultExtension, "LMA");
  EXPECT_EQ(request.fileTypes[0], FourCC("LMAC"));
  EXPECT_EQ(request.creator, FourCC("QZX8"));
  EXPECT_STREQ(request.defaultName, "Set 1");
  // No answer left: the user cancels.
  const uint32_t types[10] = {FourCC("LMAC")};
  EXPECT_EQ(AskFileToOpen(&file, &request, nullptr, "LMA", "Sequence Set (*.LMA)", types, "Load"), -128);
  EXPECT_EQ(request.fileTypes[0], FourCC("LMAC"));
  EXPECT_EQ(request.fileTypes[1], 0u);
  // A four-character type is refused before any dialog.
  const size_t shown = on.host.files().shownDialogs().size();
  EXPECT_EQ(AskFileToOpen(&file, &request, nullptr, "LMAC", "Sequence Set (*.LMAC)", types, "Load"), -37);
  EXPECT_EQ(on.host.files().shownDialogs().size(), shown);
}

}  // namespace
}  // namespace lm::palettekit
