#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/language.h"

namespace {

// Sets or clears an environment variable for the scope, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LanguageTest, ThePrimaryLanguageComesFromTheLocale) {
  struct Case {
    const char* all;
    const char* lang;
    platform::LANGID id;
  };
  const Case cases[] = {
      {nullptr, "ja_JP.UTF-8", 0x0411}, {nullptr, "ja", 0x0411},          {nullptr, "de_DE.UTF-8", 0x0407},
      {nullptr, "C", 0x0409},           {nullptr, "POSIX", 0x0409},       {nullptr, nullptr, 0x0409},
      {nullptr, "xx_YY", 0x0409},       {"ja_JP.eucJP", "en_US", 0x0411}, {"", "fr_FR", 0x040C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.all ? c.all : "(unset)") + " / " + (c.lang ? c.lang : "(unset)"));
    const ScopedEnv all("LC_ALL", c.all);
    const ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(platform::GetSystemDefaultLangID(), c.id);
  }
  EXPECT_EQ(platform::PrimaryLangId(0x0411), 17);
}

}  // namespace
