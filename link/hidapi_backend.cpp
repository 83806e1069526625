/*
 * Lists HID interfaces through hidapi's enumeration, but opens a chosen path directly as a raw
 * device node wrapped in a HidrawConnection; built only off Windows.
 */
#if !defined(_WIN32)

#include "link/hidapi_backend.h"

#include <hidapi/hidapi.h>

#include <fcntl.h>

#include "link/board_identity.h"
#include "link/hidraw_connection.h"

namespace vn {

// When hid_init fails, Enumerate returns an empty list and the destructor skips hid_exit.
HidapiBackend::HidapiBackend() { initialised_ = hid_init() == 0; }

HidapiBackend::~HidapiBackend() {
  if (initialised_) hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::Enumerate() {
  std::vector<HidDeviceInfo> listed;
  if (!initialised_) return listed;
  hid_device_info* list = hid_enumerate(0, 0);
  // A null path from hidapi is stored as an empty string.
  for (hid_device_info* d = list; d != nullptr; d = d->next)
    listed.push_back({d->path != nullptr ? d->path : "", d->vendor_id, d->product_id, d->release_number,
                      d->interface_number});
  hid_free_enumeration(list);
  return DistinctInterfaces(listed);
}

std::unique_ptr<HidConnection> HidapiBackend::Open(const std::string& path) {
  // Opened non-blocking, so reads wait only in the connection's poll.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  return ConnectionOnDescriptor(fd);
}

}  // namespace vn

#endif
