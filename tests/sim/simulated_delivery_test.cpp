// How the simulated board delivers its reports: never before the modelled
// arrival, a read woken without closing the connection, and the thread
// hand-over model that the benchmark compares against carrying the link's
// exchange whole.
#include <gtest/gtest.h>

#include <future>

#include "link/board_link.h"
#include "platform/operator_log.h"
#include "sim/simulated_board.h"
#include "sim/sim_touch_controller.h"

namespace vn {
namespace {

using namespace std::chrono_literals;

constexpr auto kProductionDeadline = 1000ms;

struct Opened {
  SimulatedBoard board{std::make_unique<SimTouchController>(FilmProfile{})};
  std::unique_ptr<HidConnection> connection;

  explicit Opened(std::chrono::microseconds latency = 0us) {
    FaultPlan plan;
    plan.answerLatency = latency;
    board.SetFaultPlan(plan);
    board.SetRecording(true);
    connection = board.Open(board.bridgePath());
  }
};

BridgeReport ReadRequest() {
  BridgeReport request{};
  request[0] = 1;
  request[1] = 0x51;
  request[2] = 2;
  request[3] = 7;
  return request;
}

// A read that waits for an answer gets it when the model makes it readable
// and never before: the read spins the last stretch, and a spin that ended
// early would deliver answers the board has not sent yet.
TEST(SimulatedDeliveryTest, AnAnswerIsNeverReadBeforeItsModelledArrival) {
  const std::chrono::microseconds latencies[] = {0us, 50us, 300us, 1000us};
  for (const auto latency : latencies) {
    SCOPED_TRACE(latency.count());
    Opened opened(latency);
    ASSERT_NE(opened.connection, nullptr);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(opened.connection->Write(ReadRequest()).status, IoStatus::Ok);
      BridgeReport answer{};
      ASSERT_EQ(opened.connection->Read(answer, kProductionDeadline).status, IoStatus::Ok);
      const MonotonicTimePoint returned = MonotonicClock::now();
      const std::vector<RecordedReport> recorded = opened.board.Recorded();
      ASSERT_FALSE(recorded.back().outgoing);
      EXPECT_GE(returned, recorded.back().at) << "answer " << i;
      EXPECT_EQ(answer, recorded.back().bytes);
    }
  }
}

TEST(SimulatedDeliveryTest, WakeReadEndsABlockedReadAndTheConnectionGoesOn) {
  Opened opened;
  auto reader = std::async(std::launch::async, [&] {
    BridgeReport report{};
    return opened.connection->Read(report, 60s).status;  // far beyond the test's timeout
  });
  opened.connection->WakeRead();
  EXPECT_EQ(reader.get(), IoStatus::TimedOut);
  ASSERT_EQ(opened.connection->Write(ReadRequest()).status, IoStatus::Ok);
  BridgeReport answer{};
  EXPECT_EQ(opened.connection->Read(answer, kProductionDeadline).status, IoStatus::Ok);
}

// The link over the hand-over model: the same answers in the same order, a
// failed write and a removal still seen, and every report handed over is
// timed for the benchmark.
TEST(ThreadHandOverTest, TheLinksExchangeRunsThroughIt) {
  SimulatedBoard board(std::make_unique<SimTouchController>(FilmProfile{}));
  board.SetThreadHandOver(true);
  std::atomic<int> pickups{0};
  board.SetPickupObserver([&](std::chrono::nanoseconds) { pickups++; });
  OperatorLog log;
  BoardLink link(board, log);
  ASSERT_TRUE(link.FindTestBoard());

  constexpr int kReads = 50;
  for (int i = 0; i < kReads; ++i) {
    const auto address = static_cast<std::uint16_t>(0x0300 + i);
    board.WithController([&](SimController& c) { c.Poke(address, static_cast<std::uint8_t>(i)); });
    ASSERT_TRUE(link.SendReport(1, 0x51, 2, 1, address));
    ASSERT_TRUE(link.WaitReadReady()) << i;
    EXPECT_EQ(link.TakeAnswer()[3], i);
  }
  EXPECT_EQ(pickups.load(), kReads);
  EXPECT_EQ(link.strayAnswers(), 0u);

  board.Unplug();
  // The write is handed over before it fails, so the failure shows at the
  // latest in the wait.
  link.SendReport(1, 0x51, 2, 1, 0x0300);
  EXPECT_FALSE(link.WaitReadReady());
  EXPECT_TRUE(link.linkLost());
}

}  // namespace
}  // namespace vn
