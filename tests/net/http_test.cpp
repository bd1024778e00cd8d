/*
 * Checks query parsing, which tolerates broken escapes, against text decoding, which refuses them.
 */
#include "net/http.h"

#include <gmock/gmock.h>

namespace tessaron::net {
namespace {

using Pair = std::pair<std::string, std::string>;
using testing::ElementsAre;

TEST(Query, IsDecodedInItsOrderAndByNameTheFirstOfARepeatCounts) {
  // Empty pieces are skipped, a plus is a space, and a malformed escape stays as written.
  const auto query = "a=1&&b=x+y%21&a=2&flag&%zz=%4";
  EXPECT_THAT(query_pairs(query), ElementsAre(Pair{"a", "1"}, Pair{"b", "x y!"}, Pair{"a", "2"},
                                              Pair{"flag", ""}, Pair{"%zz", "%4"}));
  EXPECT_EQ(parse_query(query), (QueryParameters{{"a", "1"}, {"b", "x y!"}, {"flag", ""}, {"%zz", "%4"}}));
}

TEST(PercentDecodeText, RefusesAnEscapeThatIsNoByteAndBytesThatAreNoText) {
  EXPECT_EQ(percent_decode_text("back%2Fdoor%20%C3%A9"), "back/door \xC3\xA9");
  // The last two are valid escapes, but their bytes are not valid UTF-8.
  for (const auto* bad : {"%zz", "a%4", "%", "%FF", "%C3"})
    EXPECT_EQ(percent_decode_text(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace tessaron::net
