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

HidrawConnection::HidrawConnection(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}

HidrawConnection::~HidrawConnection() {
  ::close(fd_);
  ::close(wakeFd_);
}

IoResult HidrawConnection::Read(BridgeReport& report, std::chrono::milliseconds timeout) {
  if (interrupted_.load()) return {IoStatus::Closed};
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  const int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
  if (ready < 0) return errno == EINTR ? IoResult{IoStatus::TimedOut} : IoFailure(errno);
  if (interrupted_.load() || (fds[1].revents & POLLIN) != 0) return {IoStatus::Closed};
  if (ready == 0) return {IoStatus::TimedOut};
  // A report still queued is read before a hang-up is believed.
  if ((fds[0].revents & POLLIN) == 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
    return {IoStatus::Closed};
  report.fill(0);
  const ssize_t n = ::read(fd_, report.data(), report.size());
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

void HidrawConnection::Interrupt() {
  interrupted_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

std::unique_ptr<HidrawConnection> ConnectionOnDescriptor(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HidrawConnection>(fd, wakeFd);
}

}  // namespace vn

#endif
