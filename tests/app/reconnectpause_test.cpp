/*
 * Checks the pause sequence between reconnects: it starts at 1000 ms, doubles with each call,
 * stops at 60000, and starts over from 1000 after Reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/reconnectpause.h"

TEST(ReconnectPause, DoublesUpToTheLongestAndStartsOverAfterAReset) {
    TQVReconnectPause pauses(1000, 60000);
    std::vector<quint32> seen;
    for (int i = 0; i < 9; ++i) {
        seen.push_back(pauses.Next());
    }
    EXPECT_EQ(seen,
              (std::vector<quint32>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    pauses.Reset();
    EXPECT_EQ(pauses.Next(), 1000u);
    EXPECT_EQ(pauses.Next(), 2000u);
}
