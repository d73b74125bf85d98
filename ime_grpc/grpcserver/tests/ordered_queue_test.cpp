/*
 * Drives the queue from a single thread, so each take() is made only when it can return without
 * waiting.
 */
#include <gtest/gtest.h>

#include "OrderedRequestQueue.h"

namespace {

ImeParamsBodyPtr body(const std::string& text) {
    return std::make_shared<ImeParamsBody>("c", "commit", ImeGrpcParam{{"str", text}}, "", false, 0, "", false);
}

TEST(OrderedRequestQueue, OneSenderAtATimeInOrder) {
    OrderedRequestQueue q(10);
    ASSERT_TRUE(q.push(1, body("a")));
    ASSERT_TRUE(q.push(1, body("b")));
    ASSERT_TRUE(q.push(2, body("x")));

    uint64_t sender = 0;
    ImeParamsBodyPtr got;
    ASSERT_TRUE(q.take(&sender, &got));
    EXPECT_EQ(sender, 1u);
    EXPECT_EQ(*got->param("str"), "a");
    // Sender 1 is busy: its "b" waits, sender 2 goes ahead.
    ASSERT_TRUE(q.take(&sender, &got));
    EXPECT_EQ(sender, 2u);
    // Sender 2 has nothing left and is forgotten; done(1) then makes "b" ready, so the next take()
    // does not block.
    q.done(2);
    q.done(1);
    ASSERT_TRUE(q.take(&sender, &got));
    EXPECT_EQ(sender, 1u);
    EXPECT_EQ(*got->param("str"), "b");
}

TEST(OrderedRequestQueue, BoundedAndClosable) {
    OrderedRequestQueue q(2);
    EXPECT_TRUE(q.push(1, body("a")));
    EXPECT_TRUE(q.push(2, body("b")));
    // The limit counts the requests of all senders together: sender 3 has none waiting and is
    // still refused.
    EXPECT_FALSE(q.push(3, body("c"))) << "full";
    EXPECT_EQ(q.close(), 2u);
    EXPECT_FALSE(q.push(1, body("d")));
    uint64_t sender = 0;
    ImeParamsBodyPtr got;
    EXPECT_FALSE(q.take(&sender, &got));
}

}  // namespace
