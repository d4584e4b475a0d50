// A short round of the cut soak on the tests' cluster: writes cut at random byte offsets in
// either direction, then held against what the server has.
#include <gtest/gtest.h>

#include "cut_soak.h"
#include "support/test_server.h"

namespace {

TEST(CutSoak, NoAcknowledgedWriteIsLostWhereverTheConnectionIsCut) {
    SKIP_WITHOUT_TEST_SERVER();
    reliability::CutSoakOptions options;
    options.cuts = 150;
    options.workers = 2;
    options.seed = 7;
    options.socketFolder = testing_support::testServerSocketFolder();
    const reliability::CutSoakFigures figures = reliability::runCutSoak(options);
    std::printf("%s\n", figures.summary().c_str());

    EXPECT_GE(figures.cuts, options.cuts);
    EXPECT_GT(figures.acknowledged, options.cuts / 4);
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.doubled, 0);
    EXPECT_EQ(figures.wronglyFailed, 0);
    EXPECT_TRUE(figures.problems.empty()) << figures.problems.front();
}

}  // namespace
