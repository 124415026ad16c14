// The shapekit module's resources: its tool-list entry, its texts and its
// 58 easy-shape templates (DTPL, drawn by templates/make_templates.py).
#include <bit>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/module_resources.h"

namespace {

// The templates are little-endian words; on this host the words are laid
// down in that order as they are.
static_assert(std::endian::native == std::endian::little);

constexpr lm::StringResource kStrings[] = {
    {1, "Technical Drawing"},
    {1341, "Circle 3 Points tool"},
    {1342, "Circle Radius tool"},
    {1343, "Arc 3 Points tool"},
    {1344, "Arc Radius tool"},
    {1381, "create the object"},
    {1382, "there is a problem in initializing the technical drawing tool"},
    {1383, "Tech Drawing: Circle 3 Points"},
    {1384, "Tech Drawing: Circle Radius"},
    {1385, "Tech Drawing: Arc 3 Points"},
    {1386, "Tech Drawing: Arc Radius"},
    {1387, "Technical Drawing"},
    {1388, "Easy Shapes"},
    {1389, "Block Arrows"},
    {1390, "Callouts"},
    {1391, "Flow Chart Tools"},
    {1392, "Ribbons"},
    {1393, "Plain Arrows"},
    {1394, "Miscellaneous Shapes"},
    {2301, "Easy Shape Template"},
    {2302, "Creates a template from the selected object, and saves it in a file."},
    {2303, "generate easy shape template"},
    {2304, "edit object"},
    {2305, "Easy Shape"},
    {2306, "An easy shape whose outline is damaged is drawn as its frame."},
    {2307, "An easy-shape template is damaged and was left out."},
    {28301, "Click and drag to determine the size of the shape"},
    {28401, "Easy shape tool"},
};

alignas(4) constexpr uint32_t kTemplate28800[] = {
#include "templates/28800.inc"
};
alignas(4) constexpr uint32_t kTemplate28801[] = {
#include "templates/28801.inc"
};
alignas(4) constexpr uint32_t kTemplate28802[] = {
#include "templates/28802.inc"
};
alignas(4) constexpr uint32_t kTemplate28803[] = {
#include "templates/28803.inc"
};
alignas(4) constexpr uint32_t kTemplate28804[] = {
#include "templates/28804.inc"
};
alignas(4) constexpr uint32_t kTemplate28805[] = {
#include "templates/28805.inc"
};
alignas(4) constexpr uint32_t kTemplate28806[] = {
#include "templates/28806.inc"
};
alignas(4) constexpr uint32_t kTemplate28807[] = {
#include "templates/28807.inc"
};
alignas(4) constexpr uint32_t kTemplate28814[] = {
#include "templates/28814.inc"
};
alignas(4) constexpr uint32_t kTemplate28815[] = {
#include "templates/28815.inc"
};
alignas(4) constexpr uint32_t kTemplate28816[] = {
#include "templates/28816.inc"
};
alignas(4) constexpr uint32_t kTemplate28817[] = {
#include "templates/28817.inc"
};
alignas(4) constexpr uint32_t kTemplate28818[] = {
#include "templates/28818.inc"
};
alignas(4) constexpr uint32_t kTemplate28819[] = {
#include "templates/28819.inc"
};
alignas(4) constexpr uint32_t kTemplate28820[] = {
#include "templates/28820.inc"
};
alignas(4) constexpr uint32_t kTemplate28821[] = {
#include "templates/28821.inc"
};
alignas(4) constexpr uint32_t kTemplate28822[] = {
#include "templates/28822.inc"
};
alignas(4) constexpr uint32_t kTemplate28823[] = {
#include "templates/28823.inc"
};
alignas(4) constexpr uint32_t kTemplate28824[] = {
#include "templates/28824.inc"
};
alignas(4) constexpr uint32_t kTemplate28825[] = {
#include "templates/28825.inc"
};
alignas(4) constexpr uint32_t kTemplate28826[] = {
#include "templates/28826.inc"
};
alignas(4) constexpr uint32_t kTemplate28827[] = {
#include "templates/28827.inc"
};
alignas(4) constexpr uint32_t kTemplate28828[] = {
#include "templates/28828.inc"
};
alignas(4) constexpr uint32_t kTemplate28829[] = {
#include "templates/28829.inc"
};
alignas(4) constexpr uint32_t kTemplate28830[] = {
#include "templates/28830.inc"
};
alignas(4) constexpr uint32_t kTemplate28831[] = {
#include "templates/28831.inc"
};
alignas(4) constexpr uint32_t kTemplate28832[] = {
#include "templates/28832.inc"
};
alignas(4) constexpr uint32_t kTemplate28833[] = {
#include "templates/28833.inc"
};
alignas(4) constexpr uint32_t kTemplate28834[] = {
#include "templates/28834.inc"
};
alignas(4) constexpr uint32_t kTemplate28835[] = {
#include "templates/28835.inc"
};
alignas(4) constexpr uint32_t kTemplate28836[] = {
#include "templates/28836.inc"
};
alignas(4) constexpr uint32_t kTemplate28837[] = {
#include "templates/28837.inc"
};
alignas(4) constexpr uint32_t kTemplate28850[] = {
#include "templates/28850.inc"
};
alignas(4) constexpr uint32_t kTemplate28860[] = {
#include "templates/28860.inc"
};
alignas(4) constexpr uint32_t kTemplate28861[] = {
#include "templates/28861.inc"
};
alignas(4) constexpr uint32_t kTemplate28862[] = {
#include "templates/28862.inc"
};
alignas(4) constexpr uint32_t kTemplate28863[] = {
#include "templates/28863.inc"
};
alignas(4) constexpr uint32_t kTemplate28864[] = {
#include "templates/28864.inc"
};
alignas(4) constexpr uint32_t kTemplate28865[] = {
#include "templates/28865.inc"
};
alignas(4) constexpr uint32_t kTemplate28870[] = {
#include "templates/28870.inc"
};
alignas(4) constexpr uint32_t kTemplate28871[] = {
#include "templates/28871.inc"
};
alignas(4) constexpr uint32_t kTemplate28872[] = {
#include "templates/28872.inc"
};
alignas(4) constexpr uint32_t kTemplate28873[] = {
#include "templates/28873.inc"
};
alignas(4) constexpr uint32_t kTemplate28874[] = {
#include "templates/28874.inc"
};
alignas(4) constexpr uint32_t kTemplate28875[] = {
#include "templates/28875.inc"
};
alignas(4) constexpr uint32_t kTemplate28876[] = {
#include "templates/28876.inc"
};
alignas(4) constexpr uint32_t kTemplate28877[] = {
#include "templates/28877.inc"
};
alignas(4) constexpr uint32_t kTemplate28880[] = {
#include "templates/28880.inc"
};
alignas(4) constexpr uint32_t kTemplate28881[] = {
#include "templates/28881.inc"
};
alignas(4) constexpr uint32_t kTemplate28882[] = {
#include "templates/28882.inc"
};
alignas(4) constexpr uint32_t kTemplate28885[] = {
#include "templates/28885.inc"
};
alignas(4) constexpr uint32_t kTemplate28886[] = {
#include "templates/28886.inc"
};
alignas(4) constexpr uint32_t kTemplate28887[] = {
#include "templates/28887.inc"
};
alignas(4) constexpr uint32_t kTemplate28890[] = {
#include "templates/28890.inc"
};
alignas(4) constexpr uint32_t kTemplate28891[] = {
#include "templates/28891.inc"
};
alignas(4) constexpr uint32_t kTemplate28892[] = {
#include "templates/28892.inc"
};
alignas(4) constexpr uint32_t kTemplate28893[] = {
#include "templates/28893.inc"
};
alignas(4) constexpr uint32_t kTemplate29001[] = {
#include "templates/29001.inc"
};

constexpr lm::BlobResource kBlobs[] = {
    {"DTPL", 28800, kTemplate28800, sizeof kTemplate28800}, {"DTPL", 28801, kTemplate28801, sizeof kTemplate28801},
    {"DTPL", 28802, kTemplate28802, sizeof kTemplate28802}, {"DTPL", 28803, kTemplate28803, sizeof kTemplate28803},
    {"DTPL", 28804, kTemplate28804, sizeof kTemplate28804}, {"DTPL", 28805, kTemplate28805, sizeof kTemplate28805},
    {"DTPL", 28806, kTemplate28806, sizeof kTemplate28806}, {"DTPL", 28807, kTemplate28807, sizeof kTemplate28807},
    {"DTPL", 28814, kTemplate28814, sizeof kTemplate28814}, {"DTPL", 28815, kTemplate28815, sizeof kTemplate28815},
    {"DTPL", 28816, kTemplate28816, sizeof kTemplate28816}, {"DTPL", 28817, kTemplate28817, sizeof kTemplate28817},
    {"DTPL", 28818, kTemplate28818, sizeof kTemplate28818}, {"DTPL", 28819, kTemplate28819, sizeof kTemplate28819},
    {"DTPL", 28820, kTemplate28820, sizeof kTemplate28820}, {"DTPL", 28821, kTemplate28821, sizeof kTemplate28821},
    {"DTPL", 28822, kTemplate28822, sizeof kTemplate28822}, {"DTPL", 28823, kTemplate28823, sizeof kTemplate28823},
    {"DTPL", 28824, kTemplate28824, sizeof kTemplate28824}, {"DTPL", 28825, kTemplate28825, sizeof kTemplate28825},
    {"DTPL", 28826, kTemplate28826, sizeof kTemplate28826}, {"DTPL", 28827, kTemplate28827, sizeof kTemplate28827},
    {"DTPL", 28828, kTemplate28828, sizeof kTemplate28828}, {"DTPL", 28829, kTemplate28829, sizeof kTemplate28829},
    {"DTPL", 28830, kTemplate28830, sizeof kTemplate28830}, {"DTPL", 28831, kTemplate28831, sizeof kTemplate28831},
    {"DTPL", 28832, kTemplate28832, sizeof kTemplate28832}, {"DTPL", 28833, kTemplate28833, sizeof kTemplate28833},
    {"DTPL", 28834, kTemplate28834, sizeof kTemplate28834}, {"DTPL", 28835, kTemplate28835, sizeof kTemplate28835},
    {"DTPL", 28836, kTemplate28836, sizeof kTemplate28836}, {"DTPL", 28837, kTemplate28837, sizeof kTemplate28837},
    {"DTPL", 28850, kTemplate28850, sizeof kTemplate28850}, {"DTPL", 28860, kTemplate28860, sizeof kTemplate28860},
    {"DTPL", 28861, kTemplate28861, sizeof kTemplate28861}, {"DTPL", 28862, kTemplate28862, sizeof kTemplate28862},
    {"DTPL", 28863, kTemplate28863, sizeof kTemplate28863}, {"DTPL", 28864, kTemplate28864, sizeof kTemplate28864},
    {"DTPL", 28865, kTemplate28865, sizeof kTemplate28865}, {"DTPL", 28870, kTemplate28870, sizeof kTemplate28870},
    {"DTPL", 28871, kTemplate28871, sizeof kTemplate28871}, {"DTPL", 28872, kTemplate28872, sizeof kTemplate28872},
    {"DTPL", 28873, kTemplate28873, sizeof kTemplate28873}, {"DTPL", 28874, kTemplate28874, sizeof kTemplate28874},
    {"DTPL", 28875, kTemplate28875, sizeof kTemplate28875}, {"DTPL", 28876, kTemplate28876, sizeof kTemplate28876},
    {"DTPL", 28877, kTemplate28877, sizeof kTemplate28877}, {"DTPL", 28880, kTemplate28880, sizeof kTemplate28880},
    {"DTPL", 28881, kTemplate28881, sizeof kTemplate28881}, {"DTPL", 28882, kTemplate28882, sizeof kTemplate28882},
    {"DTPL", 28885, kTemplate28885, sizeof kTemplate28885}, {"DTPL", 28886, kTemplate28886, sizeof kTemplate28886},
    {"DTPL", 28887, kTemplate28887, sizeof kTemplate28887}, {"DTPL", 28890, kTemplate28890, sizeof kTemplate28890},
    {"DTPL", 28891, kTemplate28891, sizeof kTemplate28891}, {"DTPL", 28892, kTemplate28892, sizeof kTemplate28892},
    {"DTPL", 28893, kTemplate28893, sizeof kTemplate28893}, {"DTPL", 29001, kTemplate29001, sizeof kTemplate29001},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
