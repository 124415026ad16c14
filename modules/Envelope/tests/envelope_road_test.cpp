// The command line's road: a played script envelopes the selected square
// with the settings answered in the palette, the written document renders,
// and a document whose envelope record disagrees with its size is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;

std::string Python() { return LUMARO_PYTHON; }

class EnvelopeRoad : public lm::testing::LumaroRoad {
 protected:
  EnvelopeRoad() : LumaroRoad({"Envelope.LMT"}) {
    int status = 0;
    lm::testing::RunCommand(Python() + " " LUMARO_TEST_DIR "/data/shapes_doc.py " + Path("shapes.json"), &status);
    EXPECT_EQ(status, 0);
  }
  // The envelope record's five header numbers: style, n1, n2, rows, columns.
  std::string Header(const std::string& doc) {
    std::string out = lm::testing::RunCommand(
        Python() + " -c \"import json, base64, struct; o = json.load(open('" + doc +
        "'))['pages'][0]['layers'][0]['objects'][0]; t = [b for b in o['tagged'] if b['tag'] == 'Efct'][0]; "
        "print(*struct.unpack_from('<5i', base64.b64decode(t['data']), 4))\"");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
};

TEST_F(EnvelopeRoad, TheAnsweredWarpIsStoredRenderedAndADamagedRecordRefused) {
  std::ofstream(Path("envelope.json"))
      << "[{\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"menu\": [1185, \"E&nvelope...\\tCtrl+Alt+V\"]},"
         " {\"dialog\": [150, 2]}, {\"dialog\": [153, 0]}, {\"dialog\": [152, 45]}, {\"dialog\": [3]}]";
  int status = 0;
  std::string said =
      Lumaro("play " + Path("shapes.json") + " " + Path("envelope.json") + " " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << said;
  // Rows 0 and columns 45 are applied as 1 and 30: 8 x 31 points a mesh.
  EXPECT_EQ(Header(Path("out.json")), "2 248 248 1 30");
  said = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_TRUE(fs::exists(Path("out.png")));

  // The base count raised by one: the record no longer holds its points.
  const std::string damage = Python() + " -c \"import json, base64, struct; d = json.load(open('" + Path("out.json") +
                             "')); o = d['pages'][0]['layers'][0]['objects'][0]; t = [b for b in o['tagged'] if "
                             "b['tag'] == 'Efct'][0]; b = bytearray(base64.b64decode(t['data'])); "
                             "struct.pack_into('<i', b, 8, 249); t['data'] = base64.b64encode(bytes(b)).decode(); "
                             "json.dump(d, open('" +
                             Path("bad.json") + "', 'w'))\"";
  lm::testing::RunCommand(damage, &status);
  ASSERT_EQ(status, 0);
  said = Lumaro("render " + Path("bad.json") + " " + Path("bad.png"), &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("/pages/0/layers/0/objects/0: its effect record is damaged"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FALSE(fs::exists(Path("bad.png")));
}

TEST_F(EnvelopeRoad, WithoutTemplatesTheTemplateStyleCannotBeAppliedNorDeleted) {
  std::ofstream(Path("envelope.json"))
      << "[{\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"menu\": [1185, \"E&nvelope...\\tCtrl+Alt+V\"]},"
         " {\"dialog\": [150, 1]}]";
  int status = 0;
  const std::string said = Lumaro("play " + Path("shapes.json") + " " + Path("envelope.json") + " " + Path("out.json") +
                                      " --snapshot " + Path("snaps"),
                                  &status);
  ASSERT_EQ(status, 0) << said;
  // Apply, Acquire (a plain square) and Delete greyed; nothing enveloped.
  const std::string items = lm::testing::RunCommand(
      Python() + " -c \"import json, glob; f = sorted(glob.glob('" + Path("snaps") +
      "/*.json'))[-1]; i = {x['id']: x for x in json.load(open(f))['items']}; print(*[i[n]['enabled'] for n in (3, "
      "162, 163)], *[i[n]['visible'] for n in (158, 160)])\"");
  EXPECT_EQ(items, "False False False False True\n");
  const std::string records = lm::testing::RunCommand(
      Python() + " -c \"import json; o = json.load(open('" + Path("out.json") +
      "'))['pages'][0]['layers'][0]['objects'][0]; print(len([b for b in o.get('tagged', []) if b['tag'] == "
      "'Efct']))\"");
  EXPECT_EQ(records, "0\n") << said;
}

}  // namespace
