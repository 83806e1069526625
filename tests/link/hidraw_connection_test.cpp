// The hidraw connection on a socket pair standing in for the node: a
// SOCK_SEQPACKET socket keeps report boundaries as hidraw does. The reader
// and writer run on their own threads, as in production.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <future>
#include <thread>

#include "link/hidraw_connection.h"

namespace vn {
namespace {

using namespace std::chrono_literals;

constexpr auto kProductionDeadline = 1000ms;

BridgeReport Numbered(std::uint8_t seed) {
  BridgeReport report{};
  for (std::size_t i = 0; i < report.size(); ++i) report[i] = static_cast<std::uint8_t>(seed + i);
  return report;
}

class HidrawConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);  // a write to a closed socket gives EPIPE instead
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    connection = ConnectionOnDescriptor(fds[0]);
    ASSERT_NE(connection, nullptr);
    board = fds[1];
  }
  void TearDown() override {
    if (board >= 0) ::close(board);
  }

  // The board's side.
  void Send(const void* bytes, std::size_t length) const {
    ASSERT_EQ(::write(board, bytes, length), static_cast<ssize_t>(length));
  }
  BridgeReport Receive() const {
    BridgeReport report{};
    EXPECT_EQ(::read(board, report.data(), report.size()), static_cast<ssize_t>(report.size()));
    return report;
  }
  void HangUp() {
    ::close(board);
    board = -1;
  }

  std::unique_ptr<HidrawConnection> connection;
  int board = -1;
};

TEST_F(HidrawConnectionTest, AReportTravelsWholeEachWay) {
  const BridgeReport out = Numbered(1);
  const IoResult written = connection->Write(out);
  EXPECT_EQ(written.status, IoStatus::Ok);
  EXPECT_EQ(written.length, out.size());
  EXPECT_EQ(Receive(), out);

  const BridgeReport in = Numbered(77);
  Send(in.data(), in.size());
  BridgeReport read{};
  const IoResult got = connection->Read(read, kProductionDeadline);
  EXPECT_EQ(got.status, IoStatus::Ok);
  EXPECT_EQ(got.length, in.size());
  EXPECT_EQ(read, in);
}

TEST_F(HidrawConnectionTest, AShortReportIsReadWithItsLengthAndTheRestZero) {
  const std::uint8_t bytes[] = {1, 0, 4, 0x82};
  Send(bytes, sizeof bytes);
  BridgeReport read = Numbered(9);
  const IoResult got = connection->Read(read, kProductionDeadline);
  EXPECT_EQ(got.status, IoStatus::Ok);
  EXPECT_EQ(got.length, sizeof bytes);
  EXPECT_EQ(read[3], 0x82);
  EXPECT_EQ(read[4], 0) << "nothing of an earlier report is left behind";
}

// The read waits for its deadline to pass: the outcome holds however long the machine pauses.
TEST_F(HidrawConnectionTest, NothingArrivingIsATimeOut) {
  BridgeReport read{};
  EXPECT_EQ(connection->Read(read, 30ms).status, IoStatus::TimedOut);
}

TEST_F(HidrawConnectionTest, InterruptWakesABlockedReadAndClosesTheConnection) {
  auto reader = std::async(std::launch::async, [&] {
    BridgeReport read{};
    return connection->Read(read, 60s).status;  // far beyond the test's timeout
  });
  // Whether the reader is already in poll or not, it must end Closed.
  connection->Interrupt();
  EXPECT_EQ(reader.get(), IoStatus::Closed);
  BridgeReport read{};
  EXPECT_EQ(connection->Read(read, kProductionDeadline).status, IoStatus::Closed);
  EXPECT_EQ(connection->Write(Numbered(1)).status, IoStatus::Closed);
}

// The link wakes the reader thread's read when the requesting thread needs
// the read: that read ends as a time-out and the connection goes on.
TEST_F(HidrawConnectionTest, WakeReadEndsABlockedReadAndTheConnectionGoesOn) {
  auto reader = std::async(std::launch::async, [&] {
    BridgeReport read{};
    return connection->Read(read, 60s).status;  // far beyond the test's timeout
  });
  // Whether the reader is already in poll or not, its read ends.
  connection->WakeRead();
  EXPECT_EQ(reader.get(), IoStatus::TimedOut);
  const BridgeReport in = Numbered(3);
  Send(in.data(), in.size());
  BridgeReport read{};
  EXPECT_EQ(connection->Read(read, kProductionDeadline).status, IoStatus::Ok);
  EXPECT_EQ(read, in);
  EXPECT_EQ(connection->Write(Numbered(1)).status, IoStatus::Ok);
}

TEST_F(HidrawConnectionTest, AWakeWithNoReadInProgressEndsOnlyTheNextRead) {
  const BridgeReport in = Numbered(4);
  Send(in.data(), in.size());
  connection->WakeRead();
  connection->WakeRead();  // wakes do not pile up
  BridgeReport read{};
  EXPECT_EQ(connection->Read(read, 0ms).status, IoStatus::TimedOut);
  EXPECT_EQ(connection->Read(read, 0ms).status, IoStatus::Ok) << "the queued report is still there";
  EXPECT_EQ(read, in);
  EXPECT_EQ(connection->Read(read, 0ms).status, IoStatus::TimedOut) << "nothing else queued";
}

TEST_F(HidrawConnectionTest, TheOtherEndGoingAwayIsClosed) {
  const BridgeReport last = Numbered(5);
  Send(last.data(), last.size());
  HangUp();
  BridgeReport read{};
  EXPECT_EQ(connection->Read(read, kProductionDeadline).status, IoStatus::Ok) << "a report still queued is read";
  EXPECT_EQ(read, last);
  EXPECT_EQ(connection->Read(read, kProductionDeadline).status, IoStatus::Closed);
  const IoResult written = connection->Write(Numbered(1));
  EXPECT_EQ(written.status, IoStatus::Closed);
  EXPECT_EQ(written.errorCode, EPIPE);
}

TEST(HidrawErrorTest, ErrorsOfAVanishedDeviceAreClosedOthersFailed) {
  const struct {
    int error;
    IoStatus status;
  } cases[] = {{ENODEV, IoStatus::Closed}, {EIO, IoStatus::Closed},     {ESHUTDOWN, IoStatus::Closed},
               {EPIPE, IoStatus::Closed},  {ECONNRESET, IoStatus::Closed}, {EINVAL, IoStatus::Failed},
               {ENOMEM, IoStatus::Failed}, {EBADF, IoStatus::Failed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const IoResult result = IoFailure(c.error);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errorCode, c.error);
  }
}

// The reader thread keeps a read outstanding while the requesting thread
// writes; the board answers every report. Under ThreadSanitizer this
// shows the connection shares nothing unguarded between them.
TEST_F(HidrawConnectionTest, AReaderAndAWriterThreadRunTogether) {
  constexpr int kReports = 200;
  std::thread boardThread([this] {
    for (int i = 0; i < kReports; ++i) {
      BridgeReport report{};
      if (::read(board, report.data(), report.size()) != static_cast<ssize_t>(report.size())) return;
      report[1] = 0x00;  // an answer code
      if (::write(board, report.data(), report.size()) != static_cast<ssize_t>(report.size())) return;
    }
  });
  std::thread writer([this] {
    for (int i = 0; i < kReports; ++i)
      EXPECT_EQ(connection->Write(Numbered(static_cast<std::uint8_t>(i))).status, IoStatus::Ok);
  });
  int answers = 0;
  while (answers < kReports) {
    BridgeReport read{};
    const IoResult got = connection->Read(read, kProductionDeadline);
    if (got.status == IoStatus::TimedOut) continue;
    if (got.status != IoStatus::Ok) break;
    EXPECT_EQ(read[2], static_cast<std::uint8_t>(answers + 2)) << "answers come in order";
    ++answers;
  }
  EXPECT_EQ(answers, kReports);
  writer.join();
  boardThread.join();
}

}  // namespace
}  // namespace vn
