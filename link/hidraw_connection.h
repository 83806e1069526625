// One hidraw node as a HidConnection: reads with poll and a deadline, writes
// as they stand, one eventfd that wakes a blocked read for good when the
// connection is interrupted and another that wakes it once (WakeRead). It works on any file descriptor that keeps report
// boundaries, so the tests stand a socket pair in for the node.
#pragma once

#if !defined(_WIN32)

#include <atomic>
#include <memory>

#include "link/hid_device.h"

namespace vn {

// How a failed read or write reads to the link: the device gone (ENODEV, EIO,
// ESHUTDOWN, EPIPE, ECONNRESET) is Closed, anything else Failed.
IoResult IoFailure(int error);

class HidrawConnection : public HidConnection {
 public:
  // Takes ownership of the three descriptors; fd should be non-blocking.
  HidrawConnection(int fd, int interruptFd, int readWakeFd);
  ~HidrawConnection() override;
  HidrawConnection(const HidrawConnection&) = delete;
  HidrawConnection& operator=(const HidrawConnection&) = delete;

  IoResult Read(BridgeReport& report, std::chrono::milliseconds timeout) override;
  IoResult Write(const BridgeReport& report) override;
  void WakeRead() override;
  void Interrupt() override;

 private:
  int fd_;
  int interruptFd_;
  int readWakeFd_;
  std::atomic<bool> interrupted_{false};
};

// A connection on an open descriptor (made non-blocking here), with its own
// wake-up eventfds; nullptr, and fd closed, when they cannot be made.
std::unique_ptr<HidrawConnection> ConnectionOnDescriptor(int fd);

}  // namespace vn

#endif
