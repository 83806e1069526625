#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "link/hotplug_watcher.h"
#include "platform/clock.h"
#include "support/sim_fixture.h"

namespace vn {
namespace {

using std::chrono::milliseconds;

class BoardLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.Connect()); }

  // Sends a read of count bytes at address and waits for its answer.
  bool Read(std::uint16_t address, std::uint8_t count) {
    return rig.link.WaitWriteIdle() && rig.link.SendReport(1, 0x51, 2, count, address) &&
           rig.link.WaitReadReady();
  }

  BridgeReport Report(std::initializer_list<std::uint8_t> head) {
    BridgeReport r{};
    std::copy(head.begin(), head.end(), r.begin());
    return r;
  }

  // Waits until the reader has handled what the board sent: the board's queue
  // is empty and its reader is back for more.
  bool ReaderCaughtUp() { return rig.board.WaitUntilQuiet(milliseconds(5000)); }

  test::SimRig rig;
};

TEST_F(BoardLinkTest, ReadAnswerCarriesControllerMemory) {
  rig.board.WithController([](SimController& c) {
    c.Poke(0x0300, 0xAB);
    c.Poke(0x0301, 0xCD);
  });
  ASSERT_TRUE(Read(0x0300, 2));
  const BridgeReport answer = rig.link.TakeAnswer();
  EXPECT_EQ(answer[3], 0xAB);
  EXPECT_EQ(answer[4], 0xCD);
  EXPECT_EQ(rig.link.readReady(), 0);
  EXPECT_EQ(rig.link.writeAck(), 0) << "consuming read data also consumes its acknowledgement";
}

TEST_F(BoardLinkTest, AnswerCodes) {
  std::atomic<int> forwarded{0};
  rig.link.SetMessageHandler([&](const BridgeReport&) { forwarded++; });
  struct Case {
    const char* name;
    BridgeReport report;
    std::size_t length;
    int readReady, writeAck, forwarded;
    bool errorLogged;
  } cases[] = {
      {"read data", Report({1, 0x00, 0, 7}), 64, 1, 1, 0, false},
      {"acknowledgement", Report({1, 0x04}), 64, 0, 1, 0, false},
      {"report id 2 is accepted", Report({2, 0x04}), 64, 0, 1, 0, false},
      {"ignored code", Report({1, 0x88}), 64, 0, 0, 0, false},
      {"forwarded message", Report({1, 0xFA, 0, 13, 0xFE}), 64, 0, 0, 1, false},
      {"0xFA with byte 2 set", Report({1, 0xFA, 1, 13}), 64, 0, 0, 0, false},
      {"report id 3 is dropped", Report({3, 0x00}), 64, 0, 0, 0, false},
      {"short report is dropped", Report({1, 0x00}), 10, 0, 0, 0, false},
      {"unknown code", Report({1, 0x05}), 64, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A request whose own answer the board drops: the case's report answers it.
    FaultPlan plan;
    plan.at[rig.board.transactions()] = SimFault::DropAnswer;
    rig.board.SetFaultPlan(plan);
    ASSERT_TRUE(rig.link.SendReport(1, 0x51, 2, 1, 0));
    ASSERT_TRUE(rig.link.WaitWriteIdle());
    rig.log.Clear();
    forwarded = 0;
    rig.board.PushInputReport(c.report, c.length);
    // A marker acknowledgement shows the reader is past the case's report.
    rig.board.PushInputReport(Report({1, 0x88}));
    rig.board.PushInputReport(Report({1, 0xFA, 0, 0xEE}));
    ASSERT_TRUE(ReaderCaughtUp());
    EXPECT_EQ(rig.link.readReady(), c.readReady);
    EXPECT_EQ(rig.link.writeAck(), c.writeAck);
    EXPECT_EQ(forwarded.load(), 1 + c.forwarded);
    const auto lines = rig.log.Lines();
    if (c.errorLogged) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0], "命令出错=");
      EXPECT_EQ(lines[1].substr(0, 6), "01 05 ");
      EXPECT_EQ(lines[1].size(), 64u * 3);
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST_F(BoardLinkTest, OneAnswerPerRequest) {
  FaultPlan plan;
  plan.at[rig.board.transactions()] = SimFault::DuplicateAnswer;
  rig.board.SetFaultPlan(plan);
  ASSERT_TRUE(Read(0, 7));
  rig.link.TakeAnswer();
  // The repeated answer arrives after the first was taken; it must not raise the flags again.
  ASSERT_TRUE(ReaderCaughtUp());
  EXPECT_EQ(rig.link.readReady(), 0);
  EXPECT_EQ(rig.link.writeAck(), 0);
  EXPECT_EQ(rig.link.repeatedAnswers(), 1u);
  EXPECT_EQ(rig.link.strayAnswers(), 0u) << "the same bytes again leave no doubt about the data taken";
  EXPECT_TRUE(Read(0, 7)) << "the next request gets its own answer";
}

// The duplicate is still queued when the next request goes out (the reader
// thread has not taken the read yet): it is handled before that request is
// written and never taken as its answer.
TEST_F(BoardLinkTest, ARepeatedAnswerQueuedBeforeTheNextRequestIsNotItsAnswer) {
  rig.board.WithController([](SimController& c) {
    c.Poke(0x0300, 0x11);
    c.Poke(0x0400, 0x22);
  });
  FaultPlan plan;
  plan.at[rig.board.transactions()] = SimFault::DuplicateAnswer;
  rig.board.SetFaultPlan(plan);
  ASSERT_TRUE(Read(0x0300, 1));
  EXPECT_EQ(rig.link.TakeAnswer()[3], 0x11);
  ASSERT_TRUE(Read(0x0400, 1));
  EXPECT_EQ(rig.link.TakeAnswer()[3], 0x22) << "the second request gets its own data";
  EXPECT_EQ(rig.link.strayAnswers(), 0u);
  EXPECT_EQ(rig.link.repeatedAnswers(), 1u);
}

// Input that arrived before a request (an answer nobody asked for, a pushed
// message, an error answer) is handled before the request is written: the
// message is delivered, the error logged, the answer counted, and the
// request gets the controller's own data.
TEST_F(BoardLinkTest, InputQueuedBeforeARequestIsHandledFirst) {
  std::atomic<int> forwarded{0};
  rig.link.SetMessageHandler([&](const BridgeReport&) { forwarded++; });
  rig.board.WithController([](SimController& c) { c.Poke(0x0300, 0x5A); });
  rig.board.PushInputReport(Report({1, 0x00, 0, 0xA5}));
  rig.board.PushInputReport(Report({1, 0xFA, 0, 13, 0xFE}));
  rig.board.PushInputReport(Report({1, 0x05}));
  ASSERT_TRUE(Read(0x0300, 1));
  EXPECT_EQ(rig.link.TakeAnswer()[3], 0x5A);
  EXPECT_EQ(forwarded.load(), 1);
  EXPECT_TRUE(rig.log.Contains("命令出错="));
  EXPECT_EQ(rig.link.strayAnswers(), 1u) << "an answer to no request";
}

// An answer that comes only after the next request went out cannot be told
// from that request's answer (answers carry no request number). Whichever
// way the race goes, a request that took another's data is seen: the stray
// count moves exactly when the data is wrong.
TEST_F(BoardLinkTest, AnAnswerTakenForTheWrongRequestIsAlwaysCounted) {
  rig.board.WithController([](SimController& c) {
    c.Poke(0x0300, 0x11);
    c.Poke(0x0400, 0x22);
  });
  FaultPlan plan;
  plan.lateBy = milliseconds(300);
  plan.at[rig.board.transactions()] = SimFault::LateAnswer;
  rig.board.SetFaultPlan(plan);
  // The first wait is meant to pass its deadline; a pause may let it take the
  // late answer instead, and the expectation below holds either way.
  rig.link.SetTiming(test::FastLinkTiming(milliseconds(150)));
  const bool firstAnswered = Read(0x0300, 1);  // normally gives up before the late answer
  rig.link.SetTiming(test::FastLinkTiming());
  if (firstAnswered) rig.link.TakeAnswer();
  ASSERT_TRUE(Read(0x0400, 1));
  const std::uint8_t taken = rig.link.TakeAnswer()[3];
  ASSERT_TRUE(ReaderCaughtUp());
  const bool wrongData = taken != 0x22;
  EXPECT_EQ(rig.link.strayAnswers(), wrongData ? 1u : 0u) << "taken " << int(taken);
}

// The requesting thread reads its own answer, also when the reader thread
// held the read while the link was idle: no answer is handed between threads.
TEST_F(BoardLinkTest, TheRequestingThreadReadsItsOwnAnswer) {
  std::mutex m;
  std::vector<std::thread::id> readers;
  rig.link.SetTraceObserver([&](ReportDirection d, const BridgeReport&) {
    std::lock_guard lock(m);
    if (d == ReportDirection::In) readers.push_back(std::this_thread::get_id());
  });
  ASSERT_TRUE(ReaderCaughtUp()) << "the idle link's reader thread is reading";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Read(0, 7));
  std::lock_guard lock(m);
  ASSERT_EQ(readers.size(), 3u);
  for (const std::thread::id& id : readers) EXPECT_EQ(id, std::this_thread::get_id());
}

// While the requesting thread leaves the board alone, the reader thread
// delivers what the board pushes.
TEST_F(BoardLinkTest, MessagesPushedWhileIdleAreDelivered) {
  std::mutex m;
  std::condition_variable cv;
  int forwarded = 0;
  rig.link.SetMessageHandler([&](const BridgeReport&) {
    std::lock_guard lock(m);
    ++forwarded;
    cv.notify_all();
  });
  ASSERT_TRUE(Read(0, 7));
  rig.board.PushControllerMessage({13, 0xFE});
  std::unique_lock lock(m);
  EXPECT_TRUE(cv.wait_for(lock, milliseconds(5000), [&] { return forwarded == 1; }));
}

TEST_F(BoardLinkTest, UnsolicitedAnswerRaisesNothing) {
  rig.board.PushInputReport(Report({1, 0x00, 0, 7}));
  ASSERT_TRUE(ReaderCaughtUp());
  EXPECT_EQ(rig.link.readReady(), 0);
  EXPECT_EQ(rig.link.strayAnswers(), 1u);
}

TEST_F(BoardLinkTest, WriteStormNeverLeavesWriteBusyStuck) {
  rig.board.SetRecording(false);
  constexpr int kWrites = 100000;
  int sent = 0;
  for (int i = 0; i < kWrites; ++i) {
    ASSERT_TRUE(rig.link.WaitWriteIdle()) << "write " << i;
    const std::uint8_t byte = static_cast<std::uint8_t>(i);
    if (rig.link.SendReport(1, 0x51, 3, 0, 0x0400, {&byte, 1})) ++sent;
  }
  ASSERT_TRUE(rig.link.WaitWriteIdle());
  EXPECT_EQ(sent, kWrites);
  EXPECT_EQ(rig.link.writesCompleted(), static_cast<std::uint64_t>(kWrites));
  EXPECT_EQ(rig.board.transactions(), static_cast<std::uint64_t>(kWrites));
}

TEST_F(BoardLinkTest, ExpiredWaitFailsWithinItsDeadlineAndLogsOnce) {
  FaultPlan plan;
  plan.at[0] = SimFault::DropAnswer;
  plan.at[1] = SimFault::DropAnswer;
  rig.board.SetFaultPlan(plan);
  const LinkTiming production = rig.link.timing();
  rig.link.SetTiming(test::FastLinkTiming(milliseconds(150)));
  const MonotonicTimePoint start = MonotonicClock::now();
  EXPECT_FALSE(Read(0, 7));
  EXPECT_FALSE(Read(0, 7));
  const auto elapsed = MonotonicClock::now() - start;
  EXPECT_LT(elapsed, milliseconds(2000)) << "two waits of 150 ms each";
  rig.link.SetTiming(production);
  int noAnswerLines = 0;
  for (const std::string& line : rig.LogLines()) noAnswerLines += line == "测试板无应答 ( 9: 5:30)";
  EXPECT_EQ(noAnswerLines, 1);
  EXPECT_TRUE(Read(0, 7)) << "the board answers the next request";
}

TEST_F(BoardLinkTest, RemovalDuringAReadThenRediscoveryOnANewPath) {
  // The answer would come long after the deadline; the board is pulled while
  // the wait is on.
  FaultPlan plan;
  plan.answerLatency = std::chrono::microseconds(60'000'000);
  rig.board.SetFaultPlan(plan);
  ASSERT_TRUE(rig.link.SendReport(1, 0x51, 2, 7, 0));
  std::thread unplug([&] {
    std::this_thread::sleep_for(milliseconds(20));
    rig.board.Unplug();
  });
  const MonotonicTimePoint start = MonotonicClock::now();
  EXPECT_FALSE(rig.link.WaitReadReady());
  EXPECT_LT(MonotonicClock::now() - start, rig.link.timing().answerTimeout - milliseconds(100))
      << "a lost board ends the wait before its deadline";
  unplug.join();
  EXPECT_TRUE(rig.link.linkLost());
  rig.link.CloseBoardHandles();
  EXPECT_FALSE(rig.link.deviceFound());

  rig.board.SetFaultPlan({});
  rig.board.Plug("/dev/hidraw-sim7");
  ASSERT_TRUE(rig.link.FindTestBoard());
  EXPECT_EQ(rig.link.devicePath(), "/dev/hidraw-sim7");
  EXPECT_FALSE(rig.link.linkLost());
  EXPECT_TRUE(Read(0, 7)) << "the same reader thread reads the new connection";
}

TEST_F(BoardLinkTest, SendWithoutBoardIsRefusedAndLogged) {
  rig.link.CloseBoardHandles();
  EXPECT_FALSE(rig.link.SendReport(1, 0x51, 2, 7, 0));
  EXPECT_TRUE(rig.log.Contains("设备未找到 ( 9: 5:30)"));
}

TEST_F(BoardLinkTest, WriteFailureIsLoggedWithItsErrorNumber) {
  FaultPlan plan;
  plan.at[0] = SimFault::WriteFailure;
  rig.board.SetFaultPlan(plan);
  EXPECT_FALSE(rig.link.SendReport(1, 0x51, 2, 7, 0));
  EXPECT_EQ(rig.link.writeBusy(), 0);
  EXPECT_TRUE(rig.link.linkLost());
  EXPECT_FALSE(rig.link.WaitReadReady());
  EXPECT_TRUE(rig.log.Contains("发送失败，错误代码：    5 ( 9: 5:30)"));
}

TEST_F(BoardLinkTest, TraceSeesBothDirections) {
  std::mutex m;
  std::vector<ReportDirection> seen;
  rig.link.SetTraceObserver([&](ReportDirection d, const BridgeReport&) {
    std::lock_guard lock(m);
    seen.push_back(d);
  });
  ASSERT_TRUE(Read(0, 7));
  std::lock_guard lock(m);
  EXPECT_EQ(seen, (std::vector<ReportDirection>{ReportDirection::Out, ReportDirection::In}));
}

// A board whose writes complete only when the test lets them, or end when
// it is unplugged.
class GatedBackend : public HidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate() override { return {{"/dev/hidraw9", 0x03EB, 0x212C, 0x1032, 1}}; }
  std::unique_ptr<HidConnection> Open(const std::string&) override { return std::make_unique<Gated>(*this); }
  std::string Name() const override { return "gated"; }
  void Release() { Set(released); }
  void Unplug() { Set(unplugged); }

 private:
  void Set(bool& what) {
    std::lock_guard lock(m);
    what = true;
    cv.notify_all();
  }

  struct Gated : HidConnection {
    explicit Gated(GatedBackend& b) : backend(b) {}
    IoResult Read(BridgeReport&, std::chrono::milliseconds timeout) override {
      std::unique_lock lock(backend.m);
      backend.cv.wait_for(lock, timeout, [&] { return interrupted || woken || backend.unplugged; });
      woken = false;
      return {interrupted || backend.unplugged ? IoStatus::Closed : IoStatus::TimedOut};
    }
    IoResult Write(const BridgeReport&) override {
      std::unique_lock lock(backend.m);
      backend.cv.wait(lock, [&] { return backend.released || backend.unplugged || interrupted; });
      return {backend.released ? IoStatus::Ok : IoStatus::Closed, 0, 64};
    }
    void WakeRead() override {
      std::lock_guard lock(backend.m);
      woken = true;
      backend.cv.notify_all();
    }
    void Interrupt() override {
      std::lock_guard lock(backend.m);
      interrupted = true;
      backend.cv.notify_all();
    }
    GatedBackend& backend;
    bool interrupted = false;
    bool woken = false;
  };
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  bool unplugged = false;
};

// The requesting thread writes itself: writeBusy is 1 while its write is in
// progress, a second request meanwhile is refused without a word, and the
// flag falls when the write completes. A helper thread plays the requesting
// thread so that the test can look on while the write is held.
class HeldWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(link.FindTestBoard()); }
  // A write still held when a case fails ends before the link goes.
  void TearDown() override {
    backend.Unplug();
    if (request.valid()) request.wait();
  }
  void StartRequest() {
    request = std::async(std::launch::async, [this] { return link.SendReport(1, 0x51, 2, 7, 0); });
    // Wait on the condition itself: the write has begun (or the request ended without one).
    while (!link.writeBusy() && request.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      std::this_thread::yield();
    ASSERT_EQ(link.writeBusy(), 1);
  }

  GatedBackend backend;
  OperatorLog log;
  BoardLink link{backend, log, test::FastLinkTiming()};
  std::future<bool> request;
};

TEST_F(HeldWriteTest, WriteBusyHoldsUntilTheWriteCompletes) {
  ASSERT_NO_FATAL_FAILURE(StartRequest());
  EXPECT_FALSE(link.SendReport(1, 0x51, 2, 7, 0));
  EXPECT_TRUE(log.Lines().empty()) << "a refusal for a pending write is silent";
  EXPECT_EQ(link.writeBusy(), 1) << "the write is still held";
  backend.Release();
  EXPECT_TRUE(request.get());
  EXPECT_EQ(link.writeBusy(), 0);
  EXPECT_EQ(link.writesCompleted(), 1u);
  EXPECT_TRUE(link.SendReport(1, 0x51, 2, 7, 0));
}

TEST_F(HeldWriteTest, RemovalEndsAHeldWrite) {
  ASSERT_NO_FATAL_FAILURE(StartRequest());
  backend.Unplug();
  EXPECT_FALSE(request.get());
  EXPECT_EQ(link.writeBusy(), 0);
  EXPECT_TRUE(link.linkLost());
  link.CloseBoardHandles();
  EXPECT_FALSE(link.deviceFound());
}

TEST(HotPlugWatcherTest, ReportsChangesAfterTheFirstPoll) {
  SimulatedBoard board;
  HotPlugWatcher watcher(board);
  EXPECT_TRUE(watcher.Poll().empty()) << "what is present at start-up is not an arrival";
  board.Unplug();
  const auto removed = watcher.Poll();
  ASSERT_EQ(removed.size(), 2u);  // both interfaces of the board
  for (const DeviceChange& c : removed) EXPECT_EQ(c.kind, DeviceChange::Kind::Removal);
  EXPECT_TRUE(watcher.Poll().empty());
  board.Plug();
  const auto arrived = watcher.Poll();
  ASSERT_EQ(arrived.size(), 2u);
  for (const DeviceChange& c : arrived) EXPECT_EQ(c.kind, DeviceChange::Kind::Arrival);
}

}  // namespace
}  // namespace vn
