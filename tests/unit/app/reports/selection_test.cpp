#include <gtest/gtest.h>

#include "app/reports/selection.h"

TEST(Selection, AllByInclusionNotByCount) {
  using S = std::set<std::string>;
  struct Case {
    S chosen, listed;
    bool all;
    std::size_t count;
    const char* ids;
  };
  const Case cases[] = {
      {{}, {"600", "601"}, true, 0, "[]"},
      {{"600", "601"}, {"600", "601"}, true, 2, "[]"},
      {{"600", "601", "gone"}, {"600", "601"}, true, 2, "[]"},
      // As many ids as listed, but one of them is not listed: not all.
      {{"600", "gone"}, {"600", "601"}, false, 1, R"(["600"])"},
      {{"601"}, {"600", "601"}, false, 1, R"(["601"])"},
      // The server lists none: the selection stands as it is ("2/0").
      {{"600", "601"}, {}, false, 2, R"(["600","601"])"},
      {{}, {}, true, 0, "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(selection_is_all(c.chosen, c.listed), c.all);
    EXPECT_EQ(selection_count(c.chosen, c.listed), c.count);
    EXPECT_EQ(selection_ids(c.chosen, c.listed).dump(), c.ids);
  }
}

