// A damaged user dictionary at start-up: one alert, an empty list for the
// run, and the file left as it was.
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

TEST_F(SpellerHost, ADamagedUserDictionaryIsLeftOutForTheRunAndKept) {
  BuildDictionaries(hostFolder());
  Start();
  Stop();
  const auto user = userFile();
  std::vector<uint8_t> bytes = lm::testing::ReadBytes(user);
  ASSERT_GE(bytes.size(), 4u);
  StoreBE32(bytes.data(), uint32_t(bytes.size()));  // a count past the block
  ASSERT_TRUE(lm::testing::WriteFile(user, bytes));
  Start();
  const std::vector<std::string> alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("damaged"), std::string::npos) << alerts[0];
  Open(Document({{PlainTextObject("the cat")}}));
  EXPECT_TRUE(Enabled(4)) << "the dictionaries are open";
  Command(4);
  Stop();
  EXPECT_EQ(lm::testing::ReadBytes(user), bytes) << "the file is not rewritten";
}

}  // namespace
}  // namespace lm::speller::testing
