// A short round of the kill soak (scripts/kill-soak.sh runs long ones): posters killed with
// SIGKILL at random moments lose nothing they acknowledged and leave a sound file.
#include <gtest/gtest.h>

#include <iostream>

#include "kill_soak.h"

using namespace reliability;

namespace {

// A poster must live long enough to post at all: on a loaded machine, or built with the
// sanitizers, its start alone can outlast the soak's default 150 ms.
constexpr int kLongestLifeMs = 600;

void expectNothingLost(const SoakOptions& options) {
    const SoakFigures figures = runKillSoak(options);
    for (const std::string& problem : figures.problems) ADD_FAILURE() << problem;
    std::cout << figures.summary() << std::endl;
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.integrityOk, figures.kills);
    EXPECT_GT(figures.acknowledged, 0);
}

TEST(KillSoak, OnePosterKilledTenTimes) {
    expectNothingLost({.kills = 10, .posters = 1, .posterProgram = SOAK_POSTER,
                       .maxDelayMs = kLongestLifeMs});
}

TEST(KillSoak, TwoPostersOnOneDatabaseEachKilledFiveTimes) {
    expectNothingLost({.kills = 10, .posters = 2, .posterProgram = SOAK_POSTER,
                       .maxDelayMs = kLongestLifeMs});
}

}  // namespace
