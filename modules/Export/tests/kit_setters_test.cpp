// The attribute and text setters, seen in the kit's trace of the drawing
// (which shows colours in the form of the colour selection mode in force).
#include <gtest/gtest.h>

#include <string>

#include "export_test_support.h"
#include "filterkit/kit.h"
#include "host_testing/test_files.h"
#include "kit_interface.h"
#include "platform/library.h"

namespace lm::exporter::testing {
namespace {

using namespace filterkit;

// An open drawing of the kit's driver, writing to a file of a temporary folder.
class KitSettersTest : public EngineTest {
 protected:
  KitSettersTest() {
    RegisterKit();
    const std::string kit = (folder.path() / kKitFolderName).string();
    std::filesystem::create_directory(kit);
    EXPECT_TRUE(InstallKitFiles(kit));
    driver = platform::LoadLibraryA((kit + "/" + kDriverFile).c_str());
    filter = platform::LoadLibraryA((kit + "/EMDRW2.FLT").c_str());
    gKitInterface = OpenKitInterface(driver);
    EXPECT_NE(gKitInterface, nullptr);
    setup = platform::ProcedureAs<CreateSetupProc>(platform::GetProcAddress(filter, kCreateSetupEntry))(0, 0, 0, 0);
    FilterInfo info{};
    info.version = kFilterInfoVersion;
    info.entry = platform::ProcedureAs<FilterEntryProc>(platform::GetProcAddress(filter, kFilterEntry));
    const std::string out = (folder.path() / "out.drw").string();
    EXPECT_EQ(KitTable().COpenOutput(KitHandle(), out.c_str(), "", 0, setup, &info), kKitOk);
    KitTable().CBeginMetafile(KitHandle(), "m");
    KitTable().CBeginPicture(KitHandle(), "p");
    KitTable().CBeginPictureBody(KitHandle());
    mark = LastExportTrace().size();
  }
  ~KitSettersTest() override {
    CloseKitInterface(gKitInterface);
    gKitInterface = nullptr;
    platform::ProcedureAs<DestroySetupProc>(platform::GetProcAddress(filter, kDestroySetupEntry))(setup);
    platform::FreeLibrary(filter);
    platform::FreeLibrary(driver);
  }
  // The calls made since the picture body began.
  std::string Calls() { return LastExportTrace().substr(mark); }

  lm::testing::TempFolder folder;
  HMODULE driver = nullptr;
  HMODULE filter = nullptr;
  SetupHandle setup = 0;
  size_t mark = 0;
};

TEST_F(KitSettersTest, LineAndEdgeSettersReachTheirOwnEntries) {
  gColorMode = kColourModeDirect;
  SetColourSelectionMode(int16_t(gColorMode));
  SetLineWidth(3, false);
  SetLineWidth(2, true);
  SetLineType(4, false);
  const Rgb16 red{0xFF00, 0x0100, 0x00FF};
  SetLineColourRGB(&red, true);
  SetColourSelectionMode(0);
  SetColourSelectionMode(2);
  EXPECT_EQ(Calls(), R"(CColourSelectionMode 1
CEdgeWidth 3
CLineWidth 2
CEdgeType 4
CLineColour rgb 255 1 0
CColourSelectionMode 0
CColourSelectionMode 3
)");
}

TEST_F(KitSettersTest, TextAttributesSendEveryStyleEntryOnOrOff) {
  gColorMode = kColourModeByModel;
  SetColourSelectionMode(int16_t(gColorMode));
  const Cmyk16 ink{0, 0x8000, 0, 0xFF00};
  const Rgb16 green{0, 0xFF00, 0};
  for (const int8_t style : {int8_t(0x1C), int8_t(0)}) {
    mark = LastExportTrace().size();
    SetTextAttributes(12.5, 1.0, 0, nullptr, &green, &ink, 1, style, "Times");
    const std::string on = style != 0 ? "1" : "0";
    EXPECT_EQ(Calls(),
              "CFontName \"Times\"\nCDeviceCoordinateType 1\nCDeviceRealPrecision 0 12 52\n"
              "CCharacterHeight 12.5\nCDeviceCoordinateType 0\nCCharacterExpansion 1\n"
              "CTextColour cmyk 0 128 0 255\n"
              "CTextStyleBit2 " +
                  on +
                  " cmyk 0 128 0 255\n"
                  "CTextStyleBit4 " +
                  on +
                  " cmyk 0 128 0 255 (1,1)\n"
                  "CTextStyleBit3 " +
                  on + " 0 cmyk 0 128 0 255\n")
        << int(style);
  }
}

}  // namespace
}  // namespace lm::exporter::testing
