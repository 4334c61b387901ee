// Tasks: results and failures travel to whoever awaits them, through task coroutines and into
// routines; a failure nobody awaits is logged; work dropped unfinished frees its awaiters.
#include "platform/core/Task.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Routine;
using platform::Task;
using platform::TaskSource;

// Counts the frames it lives in: a freed coroutine frame frees it.
struct Alive {
    // Borrowed: the counter has to outlive each coroutine frame that holds an Alive.
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
    // A copy would skip the increment but still run the decrement, and the count would drop below
    // the number of live frames.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
};

// The body runs at the call, up to its co_await; that is why a frame is already counted before any
// result is set. The Alive local lives in the frame, so it goes when the body finishes or when the
// suspended frame is destroyed.
Task<int> PlusOne(TaskSource<int>& source, int* alive) {
    Alive a(alive);
    const int v = co_await source.GetTask();
    co_return v + 1;
}

// Holds its own frame while PlusOne holds another, so the count is 2 as long as the source is
// unanswered. A source result of 4 comes back as (4 + 1) * 2 = 10.
Task<int> Twice(TaskSource<int>& source, int* alive) {
    Alive a(alive);
    const int v = co_await PlusOne(source, alive);
    co_return v * 2;
}

struct Awaiter : platform::Component {
    // No test sends -1, so seeing it means that no result arrived.
    int got = -1;
    int resumedInFrame = -1;
    std::string failure;
    // The task is taken by value and moved into the await, so the routine owns it and the caller
    // needs to keep nothing.
    Routine Await(Task<int> task) {
        try {
            got = co_await std::move(task);
            resumedInFrame = static_cast<int>(platform::World::Current().frameCount());
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // With no try block the exception leaves the routine, and it falls to whoever runs routines to
    // report it.
    Routine AwaitUncaught(Task<int> task) { got = co_await std::move(task); }
};

TEST(TaskTest, AResultTravelsUpTheChainWhenTheSourceCompletes) {
    int alive = 0;
    TaskSource<int> source;
    Task<int> t = Twice(source, &alive);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_EQ(alive, 2);  // both frames wait, owned by the source
    source.SetResult(4);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 10);
    EXPECT_EQ(alive, 0);

    // Already complete: awaiting it does not suspend.
    TaskSource<int> done;
    done.SetResult(1);
    Task<int> now = PlusOne(done, &alive);
    ASSERT_TRUE(now.IsCompleted());
    EXPECT_EQ(now.Result(), 2);
}

TEST(TaskTest, AFailureTravelsToWhoeverAwaitsAndIsNotLoggedAsUnawaited) {
    LogCapture log;
    int alive = 0;
    TaskSource<int> source;
    Task<int> t = Twice(source, &alive);
    source.SetException(std::make_exception_ptr(std::runtime_error("bad answer")));
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_EQ(t.Error(), "bad answer");
    // Result() rethrows the stored exception with its own type, while Error() gives only the text.
    EXPECT_THROW((void)t.Result(), std::runtime_error);
    EXPECT_EQ(alive, 0);
    // Lets go of the failed task before the log is read, so a report made at its destruction would
    // be caught too.
    t = {};
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TaskTest, AFailureNobodyAwaitsIsLoggedOnce) {
    LogCapture log;
    int alive = 0;
    {
        TaskSource<int> source;
        (void)Twice(source, &alive);  // thrown away, as a fire-and-forget call does
        // The failure passes through two tasks but gives one line: PlusOne's was awaited by Twice,
        // and only Twice's own had no taker.
        source.SetException(std::make_exception_ptr(std::runtime_error("nobody listens")));
    }
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"A task failed and nothing awaited it: nobody listens"});
}

TEST(TaskTest, ARoutineGoesOnInTheFrameTheAnswerArrives) {
    testing_support::TestWorld tw;
    auto& a = testing_support::MakeObject().AddComponent<Awaiter>();
    TaskSource<int> source;
    a.StartRoutine(a.Await(source.GetTask()));
    tw.Frames(3);
    EXPECT_EQ(a.got, -1);
    // Posted, as the HTTP client does: runs in the frame's posted step.
    tw->Post([&] { source.SetResult(41); });
    tw.Frame();
    EXPECT_EQ(a.got, 41);
    // The count was noted inside the routine, so equality shows it resumed in the very frame that
    // ran the posted call, not one later.
    EXPECT_EQ(a.resumedInFrame, static_cast<int>(tw->frameCount()));
}

TEST(TaskTest, ARoutineSeesTheFailureAndAnUncaughtOneIsLoggedAsItsFault) {
    testing_support::TestWorld tw;
    LogCapture log;
    auto& a = testing_support::MakeObject().AddComponent<Awaiter>();
    TaskSource<int> caught, uncaught;
    a.StartRoutine(a.Await(caught.GetTask()));
    a.StartRoutine(a.AwaitUncaught(uncaught.GetTask()));
    caught.SetException(std::make_exception_ptr(std::runtime_error("malformed")));
    uncaught.SetException(std::make_exception_ptr(std::runtime_error("not handled")));
    tw.Frame();
    EXPECT_EQ(a.failure, "malformed");
    EXPECT_EQ(a.got, -1);
    // One line for two failures: the one caught in Await must leave no error behind.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("not handled"), std::string::npos);
}

TEST(TaskTest, AnAnswerAfterTheRoutinesOwnerIsGoneResumesNothing) {
    testing_support::TestWorld tw;
    LogCapture log;
    auto& o = testing_support::MakeObject();
    auto& a = o.AddComponent<Awaiter>();
    TaskSource<int> source;
    a.StartRoutine(a.Await(source.GetTask()));
    platform::Destroy(o);
    // Runs a frame after Destroy, so that the answer comes when the owner's removal has been dealt
    // with.
    tw.Frame();
    source.SetResult(5);  // nothing awaits it any more: no resume, no line
    tw.Frames(2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TaskTest, WorkDroppedUnfinishedFreesItsAwaitersAndFailsARoutine) {
    testing_support::TestWorld tw;
    int alive = 0;
    auto& a = testing_support::MakeObject().AddComponent<Awaiter>();
    {
        TaskSource<int> source;
        Task<int> t = Twice(source, &alive);
        a.StartRoutine(a.Await(std::move(t)));
        EXPECT_EQ(alive, 2);
    }  // the source goes unanswered: both frames are freed
    EXPECT_EQ(alive, 0);
    tw.Frame();
    // The routine is not left hanging: its await throws TaskAbandoned, which Await catches as a
    // std::exception.
    EXPECT_EQ(a.failure, platform::TaskAbandoned().what());
}

}  // namespace

// Awaits a task it does not own, as two awaiters of one task would.
struct SharedAwaiter : platform::Component {
    // Tells a result that never came from an empty string, which a second read of a moved-out
    // result could give.
    std::string got = "-";
    std::string failure;
    // Takes a pointer, so the caller keeps the task and must hold it until both routines are done
    // with it.
    Routine Await(Task<std::string>* task) {
        try {
            got = co_await *task;
        } catch (const std::logic_error& e) {
            failure = e.what();
        }
    }
};

TEST(TaskTest, ASecondAwaitIsRefusedRatherThanGivenAnEmptyResult) {
    testing_support::TestWorld tw;
    auto& first = testing_support::MakeObject().AddComponent<SharedAwaiter>();
    auto& second = testing_support::MakeObject().AddComponent<SharedAwaiter>();
    TaskSource<std::string> source;
    Task<std::string> t = source.GetTask();
    first.StartRoutine(first.Await(&t));
    second.StartRoutine(second.Await(&t));
    source.SetResult("Dino Hunt");
    tw.Frame();
    EXPECT_EQ(first.got, "Dino Hunt");
    EXPECT_EQ(second.got, "-");
    EXPECT_EQ(second.failure, "A task is awaited once.");
    // The first await has taken the result, so reading it directly is refused like a second await.
    EXPECT_THROW((void)t.Result(), std::logic_error);
}
