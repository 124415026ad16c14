// The side record of the fields objects seldom set: copies stand alone, and
// assigning to one that is there keeps it where it is, as a member would.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/rare_value.h"

namespace {

using lm::host::RareValue;

TEST(RareValueTest, CopiesStandAloneAndAssignmentKeepsTheValueInPlace) {
  RareValue<std::string> unset;
  EXPECT_FALSE(unset.edited());
  EXPECT_EQ(unset.get(), "");
  const RareValue<std::string> unsetCopy = unset;
  EXPECT_FALSE(unsetCopy.edited()) << "a copy of nothing holds nothing";

  RareValue<std::string> named;
  named.Edit() = "first";
  RareValue<std::string> copy = named;
  copy.Edit() += " changed";
  EXPECT_EQ(named.get(), "first");
  EXPECT_EQ(copy.get(), "first changed");

  // Assignments as an undo step makes them: a reference taken before stays
  // the value's.
  const std::string* held = &copy.get();
  using Value = RareValue<std::string>;
  const struct {
    const char* what;
    void (*assign)(Value& to, Value& from);
    const char* expected;
  } cases[] = {
      {"copy of a value", [](Value& to, Value& from) { to = from; }, "first"},
      {"copy of nothing",
       [](Value& to, Value&) {
         const Value none;
         to = none;
       },
       ""},
      {"move of a value", [](Value& to, Value& from) { to = std::move(from); }, "first"},
      {"move of nothing", [](Value& to, Value&) { to = Value(); }, ""},
  };
  for (const auto& c : cases) {
    RareValue<std::string> from;
    from.Edit() = "first";
    copy.Edit() = "before";
    c.assign(copy, from);
    EXPECT_EQ(&copy.get(), held) << c.what;
    EXPECT_EQ(*held, c.expected) << c.what;
  }

  // Into one that holds nothing, a value comes as a copy of its own.
  RareValue<std::string> empty;
  empty = named;
  named.Edit() = "renamed";
  EXPECT_EQ(empty.get(), "first");
  EXPECT_EQ(empty.Find(), &empty.get());
  EXPECT_EQ(unset.Find(), nullptr);
}

}  // namespace
