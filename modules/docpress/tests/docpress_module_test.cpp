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
#include "host/files.h"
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

}  // namespace
