/*
 * Wraps an open hidraw descriptor as a HidConnection: Read polls the node together with two
 * eventfds, one that Interrupt sets for good and one that WakeRead sets to end a single read, and
 * Write hands the 64-byte report to the node unchanged. ConnectionOnDescriptor makes the eventfds
 * and gives all three descriptors to the connection, whose destructor closes them. Errors meaning
 * the device is gone become Closed, so the link can tell removal from other failures.
 */
#if !defined(_WIN32)

#include "link/hidraw_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vn {

IoResult IoFailure(int error) {
  const bool gone = error == ENODEV || error == EIO || error == ESHUTDOWN || error == EPIPE || error == ECONNRESET;
  return {gone ? IoStatus::Closed : IoStatus::Failed, error};
}

namespace {

// Adds 1 to the eventfd's counter, which keeps it readable until Consume reads it; both
// descriptors are non-blocking, so neither call waits.
void Signal(int eventFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(eventFd, &one, sizeof one);
}

void Consume(int eventFd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(eventFd, &count, sizeof count);
}

}  // namespace

HidrawConnection::HidrawConnection(int fd, int interruptFd, int readWakeFd)
    : fd_(fd), interruptFd_(interruptFd), readWakeFd_(readWakeFd) {}

HidrawConnection::~HidrawConnection() {
  ::close(fd_);
  ::close(interruptFd_);
  ::close(readWakeFd_);
}

IoResult HidrawConnection::Read(BridgeReport& report, std::chrono::milliseconds timeout) {
  if (interrupted_.load()) return {IoStatus::Closed};
  pollfd fds[3] = {{fd_, POLLIN, 0}, {interruptFd_, POLLIN, 0}, {readWakeFd_, POLLIN, 0}};
  const int ready = ::poll(fds, 3, static_cast<int>(timeout.count()));
  // A signal that interrupts poll is reported as TimedOut, so the caller just reads again.
  if (ready < 0) return errno == EINTR ? IoResult{IoStatus::TimedOut} : IoFailure(errno);
  // The interrupt outranks a pending wake and queued data; its eventfd is never consumed, so every
  // later poll sees it too.
  if (interrupted_.load() || (fds[1].revents & POLLIN) != 0) return {IoStatus::Closed};
  if ((fds[2].revents & POLLIN) != 0) {
    Consume(readWakeFd_);  // one wake ends one read
    return {IoStatus::TimedOut};
  }
  if (ready == 0) return {IoStatus::TimedOut};
  // A report still queued is read before a hang-up is believed.
  if ((fds[0].revents & POLLIN) == 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
    return {IoStatus::Closed};
  report.fill(0);
  const ssize_t n = ::read(fd_, report.data(), report.size());
  // EAGAIN means the report was gone by the time of the read, and it is treated like a timeout
  // rather than an error.
  if (n < 0) return errno == EAGAIN || errno == EINTR ? IoResult{IoStatus::TimedOut} : IoFailure(errno);
  if (n == 0) return {IoStatus::Closed};  // end of file: the other end is gone
  return {IoStatus::Ok, 0, static_cast<std::size_t>(n)};
}

IoResult HidrawConnection::Write(const BridgeReport& report) {
  if (interrupted_.load()) return {IoStatus::Closed};
  // The report already starts with its report id (1): write it as it stands.
  const ssize_t n = ::write(fd_, report.data(), report.size());
  if (n < 0) return IoFailure(errno);
  return {IoStatus::Ok, 0, static_cast<std::size_t>(n)};
}

void HidrawConnection::WakeRead() { Signal(readWakeFd_); }

void HidrawConnection::Interrupt() {
  interrupted_.store(true);
  Signal(interruptFd_);
}

std::unique_ptr<HidrawConnection> ConnectionOnDescriptor(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  // The flag is set here as well, so a descriptor opened blocking still gets EAGAIN instead of
  // hanging after poll.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int interruptFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  const int readWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The caller hands fd over, so on failure fd and any eventfd already made are closed here.
  if (interruptFd < 0 || readWakeFd < 0) {
    if (interruptFd >= 0) ::close(interruptFd);
    if (readWakeFd >= 0) ::close(readWakeFd);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HidrawConnection>(fd, interruptFd, readWakeFd);
}

}  // namespace vn

#endif
