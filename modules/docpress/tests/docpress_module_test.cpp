// The module as the host sees it: its file type, and exports of the bundled
// sample that the PDF checkers accept.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

using lm::testing::RunCommand;

constexpr uint32_t kCode = lm::FourCC(" PDF");

class DocpressTest : public ::testing::Test {
 protected:
  DocpressTest() { modules.Start({"docpress"}); }
  lm::host::Files& files() { return modules.host().files(); }
  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
};

TEST_F(DocpressTest, RegistersItsFileType) {
  const uint32_t id = files().LookUp(lm::kFileTypeExport, "pdf");
  ASSERT_NE(id, 0u);
  const lm::FileTypeRecord& r = files().Type(lm::kFileTypeExport, id)->record;
  EXPECT_EQ(r.owner, kCode);
  EXPECT_STREQ(r.pattern, "*.PDF");
  EXPECT_STREQ(r.name, "Acrobat (*.PDF)");
  EXPECT_STREQ(r.extension, "pdf");
  EXPECT_EQ(r.version, 1);
  EXPECT_EQ(r.formatId, 1u);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.flags, 0x8080u);
  EXPECT_EQ(r.hasOptionText, 1);
  EXPECT_STREQ(r.optionText, "reso=72");
}

TEST_F(DocpressTest, ExportsTheSampleToACheckedFile) {
  lm::host::LoadDocumentFile(modules.host(), std::filesystem::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  const std::string path = (folder.path() / "sample.pdf").string();
  const lm::host::FileOperationResult result = files().ExportFile(path, files().LookUp(lm::kFileTypeExport, "pdf"));
  ASSERT_EQ(result.status, 0) << result.refusal;
  const auto type = files().CreatorAndType(path);
  ASSERT_TRUE(type.has_value());
  EXPECT_EQ(type->first, lm::FourCC("CARO"));
  EXPECT_EQ(type->second, lm::FourCC("PDF "));
  const std::string text = lm::testing::ReadText(path);
  EXPECT_EQ(text.rfind("%PDF-1.2\r\n", 0), 0u);
  EXPECT_NE(text.find("/FlateDecode"), std::string::npos);
  int status = 0;
  if (RunCommand("command -v qpdf", &status), status != 0) GTEST_SKIP() << "qpdf is not installed";
  const std::string check = RunCommand("qpdf --check '" + path + "'", &status);
  EXPECT_EQ(status, 0) << check;
  // The uncompressed content: each page opens with its matrix and pen.
  const std::string plain = (folder.path() / "plain.pdf").string();
  RunCommand("qpdf --qdf --object-streams=disable '" + path + "' '" + plain + "'", &status);
  const std::string qdf = lm::testing::ReadText(plain);
  EXPECT_NE(qdf.find("q\n1 0 0 -1 0 792 cm\n0 w\n"), std::string::npos);
  EXPECT_NE(qdf.find(" rg\n"), std::string::npos);
  EXPECT_NE(qdf.find(" c\n"), std::string::npos);
  // One page object for each of the sample's three pages.
  size_t pages = 0;
  for (size_t at = qdf.find("/Type /Page\n"); at != std::string::npos; at = qdf.find("/Type /Page\n", at + 1)) ++pages;
  EXPECT_EQ(pages, 3u);
  // The title and the body text are one text object: the body goes on from
  // the title's line by a move instead of a BT and a Tm of its own.
  size_t textObjects = 0;
  for (size_t at = qdf.find("\nBT\n"); at != std::string::npos; at = qdf.find("\nBT\n", at + 1)) ++textObjects;
  EXPECT_EQ(textObjects, 1u);
  EXPECT_NE(qdf.find(" Td\n"), std::string::npos);
  // Each font's widths run from the first to the last code it shows: the
  // one word in the sans italic face, "sans", gives 'a' to 's'.
  const std::regex font(R"(/FirstChar (\d+)\n(?:.*\n)*?\s*/LastChar (\d+)\n(?:.*\n)*?\s*/Widths (\d+) 0 R)");
  std::vector<std::pair<int, int>> ranges;
  for (std::sregex_iterator it(qdf.begin(), qdf.end(), font), end; it != end; ++it) {
    const int first = std::stoi((*it)[1]), last = std::stoi((*it)[2]);
    ranges.emplace_back(first, last);
    const size_t array = qdf.find("\n" + (*it)[3].str() + " 0 obj\n[");
    ASSERT_NE(array, std::string::npos);
    std::istringstream widths(qdf.substr(array, qdf.find(']', array) - array).substr(qdf.find('[', array) - array + 1));
    int count = 0;
    for (int width = 0; widths >> width;) ++count;
    EXPECT_EQ(count, last - first + 1) << first << " to " << last;
  }
  EXPECT_EQ(ranges.size(), 3u);
  EXPECT_NE(std::find(ranges.begin(), ranges.end(), std::pair<int, int>('a', 's')), ranges.end());
}

// A text form field with no text: the export reads the field's appearance
// from the style of its text and leaves the document's objects as they
// were, so that saving after the export gives the same objects as before.
TEST_F(DocpressTest, AnEmptyFieldLeavesTheDocumentAsItWas) {
  std::ifstream in(std::filesystem::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json page = doc["pages"][2];
  for (nlohmann::json& object : page["layers"][0]["objects"])
    if (object.value("name", "") == "title") object["content"]["chars"] = "", object["content"]["flags"] = 0x8000;
  doc["pages"] = nlohmann::json::array({page});
  const lm::DocumentRef document = lm::host::LoadDocumentText(modules.host(), doc.dump());
  const std::string before = lm::host::SaveDocumentText(modules.host(), document);
  const std::string path = (folder.path() / "field.pdf").string();
  const lm::host::FileOperationResult result = files().ExportFile(path, files().LookUp(lm::kFileTypeExport, "pdf"));
  ASSERT_EQ(result.status, 0) << result.refusal;
  // The pages and their objects, byte for byte (the export keeps its
  // settings in the document's blocks).
  EXPECT_EQ(nlohmann::json::parse(lm::host::SaveDocumentText(modules.host(), document))["pages"].dump(),
            nlohmann::json::parse(before)["pages"].dump());
  int status = 0;
  if (RunCommand("command -v qpdf", &status), status != 0) GTEST_SKIP() << "qpdf is not installed";
  // One field, without a value, in the sample title's bold 24-point blue.
  const std::string fields = RunCommand("qpdf --json --json-key=acroform --json-key=qpdf '" + path +
                                            "' | /usr/bin/python3 -c 'import json, sys\n"
                                            "d = json.load(sys.stdin)\n"
                                            "f = d[\"acroform\"][\"fields\"]\n"
                                            "form = [o[\"value\"] for o in d[\"qpdf\"][1].values() if \"/Fields\" in "
                                            "(o.get(\"value\") if isinstance(o.get(\"value\"), dict) else {})]\n"
                                            "print(len(f), f[0][\"fullname\"], f[0][\"value\"], form[0][\"/DA\"])'",
                                        &status);
  ASSERT_EQ(status, 0) << fields;
  EXPECT_EQ(fields, "1 title None u:/HeBo 24 Tf 0.15686 0.31373 0.78431 rg\n");
}

// Text in the fonts of UTF-8 text, typed into the host's text objects: the
// export's Type 0 fonts embed each family's face, and poppler reads every
// character back and draws each line.
TEST_F(DocpressTest, TextInUnicodeFontsComesBackCharacterForCharacter) {
  for (const char* tool : {"qpdf", "pdffonts", "pdftotext", "pdftoppm"}) {
    int status = 0;
    if (RunCommand(std::string("command -v ") + tool, &status), status != 0) GTEST_SKIP() << tool << " is missing";
  }
  const std::pair<const char*, std::string> lines[] = {
      {"DejaVu Sans Unicode", "Sans A\u27E8x\u27E9 \u2218 \u2308y\u2309 \u2206 \U0001D400"},
      {"Nimbus Roman Unicode", "Roman B\u27E8u\u27E9 \u2219 \u2206 \u2010"},
  };
  std::ifstream in(std::filesystem::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json page = doc["pages"][2];
  nlohmann::json title;
  for (const nlohmann::json& object : page["layers"][0]["objects"])
    if (object.value("name", "") == "title") title = object;
  page["layers"][0]["objects"] = nlohmann::json::array();
  for (size_t i = 0; i < std::size(lines); ++i) {
    nlohmann::json object = title;
    object["name"] = "line" + std::to_string(i);
    object["content"]["chars"] = "";
    object["content"]["styles"][0]["font"] = lines[i].first;
    object["content"]["styles"][0]["style"] = 0;
    const double top = 72.0 + 60 * double(i);
    object["bounds"] = object["frame"] = {top, 72.0, top + 40, 540.0};
    page["layers"][0]["objects"].push_back(object);
  }
  doc["pages"] = nlohmann::json::array({page});
  lm::host::LoadDocumentText(modules.host(), doc.dump());
  lm::host::Host& host = modules.host();
  std::vector<lm::ObjectRef> texts(std::size(lines), 0);
  for (const auto& [ref, object] : host.documents().objects())
    for (size_t i = 0; i < texts.size(); ++i)
      if (object->kind() == lm::kObjectText && object->extras().name == "line" + std::to_string(i)) texts[i] = ref;
  ASSERT_EQ(std::count(texts.begin(), texts.end(), lm::ObjectRef(0)), 0);
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(host.procs().SetEditObject(texts[i]), 0);
    host.procs().InsertText(lines[i].second.data(), int32_t(lines[i].second.size()),
                            &host.globals().hostContext->activeText);
    host.procs().EndTextEdit();
  }
  const std::string path = (folder.path() / "unicode.pdf").string();
  const lm::host::FileOperationResult result = files().ExportFile(path, files().LookUp(lm::kFileTypeExport, "pdf"));
  ASSERT_EQ(result.status, 0) << result.refusal;
  int status = 0;
  const std::string check = RunCommand("qpdf --check '" + path + "'", &status);
  EXPECT_EQ(status, 0) << check;
  const std::string fonts = RunCommand(
      "pdffonts '" + path + "' | awk 'NR > 2 { print $1, $(NF - 5), $(NF - 4) }' | sed 's/^[A-Z]\\{6\\}+/TAG+/' | sort",
      &status);
  EXPECT_EQ(fonts, "NimbusRoman-Regular-Identity-H Identity-H yes\nTAG+DejaVuSans Identity-H yes\n");
  const std::string text = RunCommand("pdftotext -q '" + path + "' - | grep -v '^\\s*$' | tr -d '\\f'", &status);
  EXPECT_EQ(text, lines[0].second + "\n" + lines[1].second + "\n");
  // Each line's band holds ink.
  const std::string ink =
      RunCommand("pdftoppm -r 72 -gray '" + path +
                     "' | /usr/bin/python3 -c 'import sys\n"
                     "d = sys.stdin.buffer.read()\n"
                     "w, h = [int(v) for v in d.split()[1:3]]\n"
                     "p = d[len(d) - w * h:]\n"
                     "for top in (72, 132):\n"
                     "    n = sum(1 for y in range(top, top + 40) for x in range(w) if p[y * w + x] < 128)\n"
                     "    print(n > 300)'",
                 &status);
  EXPECT_EQ(ink, "True\nTrue\n");
}

// A form field in a font of UTF-8 text: its value is its characters (in
// UTF-16), not its bytes read in the system's code page.
TEST_F(DocpressTest, AFieldInAUnicodeFontKeepsItsCharacters) {
  int status = 0;
  if (RunCommand("command -v qpdf", &status), status != 0) GTEST_SKIP() << "qpdf is not installed";
  std::ifstream in(std::filesystem::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json page = doc["pages"][2];
  for (nlohmann::json& object : page["layers"][0]["objects"]) {
    if (object.value("name", "") != "title") continue;
    object["content"]["chars"] = "", object["content"]["flags"] = 0x8000;
    object["content"]["styles"][0]["font"] = "DejaVu Sans Unicode";
  }
  doc["pages"] = nlohmann::json::array({page});
  lm::host::LoadDocumentText(modules.host(), doc.dump());
  lm::host::Host& host = modules.host();
  lm::ObjectRef title = 0;
  for (const auto& [ref, object] : host.documents().objects())
    if (object->kind() == lm::kObjectText && object->extras().name == "title") title = ref;
  ASSERT_EQ(host.procs().SetEditObject(title), 0);
  const std::string typed = "x\u27E8y\u27E9 \u2206";
  host.procs().InsertText(typed.data(), int32_t(typed.size()), &host.globals().hostContext->activeText);
  host.procs().EndTextEdit();
  const std::string path = (folder.path() / "field.pdf").string();
  const lm::host::FileOperationResult result = files().ExportFile(path, files().LookUp(lm::kFileTypeExport, "pdf"));
  ASSERT_EQ(result.status, 0) << result.refusal;
  const std::string value = RunCommand("qpdf --json --json-key=acroform '" + path +
                                           "' | /usr/bin/python3 -c 'import json, sys\n"
                                           "print(json.load(sys.stdin)[\"acroform\"][\"fields\"][0][\"value\"])'",
                                       &status);
  ASSERT_EQ(status, 0) << value;
  EXPECT_EQ(value, "u:" + typed + "\n");  // qpdf marks a UTF-16 string "u:"
}

}  // namespace
