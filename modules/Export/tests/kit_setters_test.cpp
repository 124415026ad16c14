// The attribute and text setters, seen in the kit's trace of the drawing
// (which shows colours in the form of the colour selection mode in force).
#include <gtest/gtest.h>

#include <string>

#include "export_test_support.h"
#include "kit_interface.h"

namespace lm::exporter::testing {
namespace {

using namespace filterkit;

using KitSettersTest = KitDrawingTest;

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
