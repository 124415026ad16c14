// The host tool 'HdrT': the record for the current page becomes its header
// and footer texts, numbered as the record says, and a new record replaces
// the texts the earlier one made.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "sdk/sdk.h"
#include "sdk/wizard_records.h"

namespace {

class HeaderToolTest : public testing::Test {
 protected:
  HeaderToolTest() {
    procs.NewDocumentOfKind(lm::kDocumentIllustration);
    tool = procs.FindToolByCode(lm::kHeaderToolCode);
  }
  // Name and text of every text object of the current page.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    lm::host::Documents& docs = host.documents();
    const lm::host::Page* page = docs.FindPage(docs.current()->currentPage);
    for (lm::LayerRef ref : page->layers) {
      for (lm::ObjectRef object : docs.FindLayer(ref)->objects) {
        const lm::host::DrawingObject* found = docs.FindObject(object);
        if (found->kind() != lm::kObjectText) continue;
        const int16_t alignment =
            lm::host::text::FormatOf(found->extras().text, lm::host::text::FormatIndexAt(found->extras().text, 0))
                .alignment;
        texts.push_back(found->extras().name + ":" + found->extras().text.chars +
                        (alignment != 0 ? "@" + std::to_string(alignment) : ""));
      }
    }
    return texts;
  }
  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
  int16_t tool = -1;
};

TEST_F(HeaderToolTest, TheRecordBecomesTheTextsOfThePageAndANewOneReplacesThem) {
  ASSERT_GE(tool, 0);
  lm::HeaderFooterRecord record{};
  std::strcpy(record.headerText, "Draft");
  std::strcpy(record.footerText, "Footnote");
  record.headerPageNumber = 4;
  record.footerPosition = -1;
  EXPECT_EQ(procs.SendToolMessage(tool, 0, lm::TM_SET_HEADER_FOOTER, &record), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Header:Draft 4", "Footer:Footnote@-1"}));
  record.footerPosition = 0;
  // A full text field without its terminator is read to its end only.
  std::memset(record.headerText, 'x', sizeof record.headerText);
  record.headerPageNumber = 0;
  record.footerText[0] = '\0';
  record.footerPageNumber = 7;
  EXPECT_EQ(procs.SendToolMessage(tool, 0, lm::TM_SET_HEADER_FOOTER, &record), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Header:" + std::string(256, 'x'), "Footer:7"}));
  const lm::HeaderFooterRecord empty{};
  EXPECT_EQ(procs.SendToolMessage(tool, 0, lm::TM_SET_HEADER_FOOTER, const_cast<lm::HeaderFooterRecord*>(&empty)), 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_NE(procs.SendToolMessage(tool, 0, lm::TM_SET_HEADER_FOOTER, nullptr), 0);
}

}  // namespace
