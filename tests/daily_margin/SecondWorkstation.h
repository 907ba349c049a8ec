// A second workstation's run started while this one's transaction holds the rows it wrote.
#pragma once

#include <gtest/gtest.h>

#include <QThread>
#include <functional>
#include <thread>

#include "core/SessionFixture.h"
#include "platform/db/Db.h"

namespace tamvex::test {

// Runs `run` on `other` in a thread, commits `mine` after 1.5 s and waits for the thread:
// expects the run to be still waiting before the commit, to end without an error after it,
// and to have said that it waited.
inline void runWhileHeld(Transaction& mine, ExtraSession& other, const std::function<void(Session&)>& run)
{
    int done = 0;
    std::thread b([&] {
        try {
            run(other.session);
            done = 1;
        } catch (...) {
            done = -1;
        }
    });
    QThread::msleep(1500);
    EXPECT_EQ(done, 0);
    mine.commit();
    b.join();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(other.ui.waits.isEmpty());
}

}  // namespace tamvex::test
