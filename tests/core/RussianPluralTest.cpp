// The form of a noun after a number, which the sheet's page count and the window's disputed cells
// both say.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/RussianPlural.h"

namespace talvek {
namespace {

TEST(RussianPluralTest, TheFormFollowsTheLastTwoDigits) {
  const struct {
    std::uint64_t count;
    const char* form;
  } cases[] = {{0, "листов"},  {1, "лист"},    {2, "листа"},    {4, "листа"},    {5, "листов"},
               {11, "листов"}, {12, "листов"}, {14, "листов"},  {21, "лист"},    {22, "листа"},
               {25, "листов"}, {101, "лист"},  {111, "листов"}, {112, "листов"}, {1002, "листа"}};
  const std::string one = "лист", few = "листа", many = "листов";
  for (const auto& c : cases) EXPECT_EQ(RussianPlural(c.count, one, few, many), c.form) << c.count;
}

}  // namespace
}  // namespace talvek
