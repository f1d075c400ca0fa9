/*
 * Runs each table row through parsing and then execution, with one sample record shared by the
 * rows that ask for data.
 */
#include "gotemplate/golden_case_test_util.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_matchers.h"
#include "gotemplate/sample_data.h"
#include "gotemplate/template.h"

namespace gotemplate::testing {

void ExpectGolden(std::span<const GoldenCase> cases) {
  const sample::Experiment experiment = sample::Small();
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "template: " << c.text);
    Template t;
    errors::Error err = Template::Parse("t", c.text, &t);
    if (c.outcome == Outcome::kParseError) {
      EXPECT_EQ(err.message(), c.error);
      // A row that expects a parse error stops here, so its data and out fields are not looked at.
      continue;
    }
    ASSERT_THAT(err, errors::IsOk());
    std::string out;
    const format::Value data = c.data == Data::kSample ? sample::View(experiment) : format::Value();
    err = t.Execute(data, &out);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err.message(), c.error);
    EXPECT_EQ(err.ok(), c.outcome == Outcome::kOk);
  }
}

}  // namespace gotemplate::testing
