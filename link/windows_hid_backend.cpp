/*
 * Lists HID interfaces through SetupAPI, reads each one's vendor, product and version, and opens a
 * chosen path as an overlapped read/write connection. A Read waits on three events at once: its
 * own completion, the interrupt wake and a one-shot read wake. Interrupt sets a flag, signals the
 * interrupt event and cancels all pending I/O, after which Read and Write return Closed. Write
 * blocks until its own overlapped write completes.
 */
#if defined(_WIN32)

#include "link/windows_hid_backend.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// MinGW's HID header declares its functions without C linkage.
extern "C" {
#include <hidsdi.h>
}
// clang-format on

#include <atomic>
#include <vector>

namespace vn {

namespace {

// The interface number is named in the path ("&mi_01"); the identity rules
// read it from there, so it is left unknown here.
constexpr int kUnknownInterface = -1;

// The first call has no buffer and only reports the size needed; cbSize must be the fixed
// structure size, not the buffer size.
std::string InterfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data) {
  DWORD size = 0;
  SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  if (!SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, nullptr)) return {};
  return detail->DevicePath;
}

bool QueryAttributes(const std::string& path, HidDeviceInfo& info) {
  // Desired access 0 reads the attributes without asking for read or write rights, and the sharing
  // flags leave other handles on the device unaffected.
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  const bool ok = HidD_GetAttributes(handle, &attributes) != FALSE;
  CloseHandle(handle);
  if (!ok) return false;
  info.vendorId = attributes.VendorID;
  info.productId = attributes.ProductID;
  info.releaseNumber = attributes.VersionNumber;
  return true;
}

// One overlapped handle; reads and writes each have their own event and
// OVERLAPPED. The thread that reads waits on the read's event, the thread
// that writes waits for its own write's completion.
class WindowsHidConnection : public HidConnection {
 public:
  // The read, write and interrupt events are manual-reset; only the read wake is auto-reset.
  explicit WindowsHidConnection(HANDLE handle)
      : handle_(handle),
        readEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        writeEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        wakeEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        readWakeEvent_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

  // Pending I/O on the handle is cancelled before the handle and the four events are closed.
  ~WindowsHidConnection() override {
    CancelIoEx(handle_, nullptr);
    CloseHandle(handle_);
    CloseHandle(readEvent_);
    CloseHandle(writeEvent_);
    CloseHandle(wakeEvent_);
    CloseHandle(readWakeEvent_);
  }

  // Example: with a 100 ms timeout and no report, the wait times out, the read is cancelled and
  // waited out, and TimedOut is returned.
  IoResult Read(BridgeReport& report, std::chrono::milliseconds timeout) override {
    if (interrupted_.load()) return {IoStatus::Closed};
    OVERLAPPED overlapped{};
    overlapped.hEvent = readEvent_;
    // A manual-reset event may still be signalled by the previous read, so it is cleared before
    // the new one starts.
    ResetEvent(readEvent_);
    DWORD transferred = 0;
    if (!ReadFile(handle_, report.data(), static_cast<DWORD>(report.size()), &transferred, &overlapped)) {
      const DWORD error = GetLastError();
      if (error != ERROR_IO_PENDING) return Failure(error);
      // Index 0 is completion, 1 is Interrupt and 2 is WakeRead; the order decides the
      // WAIT_OBJECT_0 offsets tested below.
      const HANDLE events[3] = {readEvent_, wakeEvent_, readWakeEvent_};
      const DWORD waited = WaitForMultipleObjects(3, events, FALSE, static_cast<DWORD>(timeout.count()));
      if (waited != WAIT_OBJECT_0) {
        CancelIoEx(handle_, &overlapped);
        // A report that completed before the cancel is kept, never lost.
        const bool completed = GetOverlappedResult(handle_, &overlapped, &transferred, TRUE) != FALSE;
        // An interrupt wins over any data; a WakeRead wake with nothing read comes back as
        // TimedOut.
        if (interrupted_.load() || waited == WAIT_OBJECT_0 + 1) return {IoStatus::Closed};
        if (completed && transferred > 0) return {IoStatus::Ok, 0, transferred};
        return {IoStatus::TimedOut};
      }
      // The event is signalled, so the result is fetched without waiting.
      if (!GetOverlappedResult(handle_, &overlapped, &transferred, FALSE)) return Failure(GetLastError());
    }
    // Also reached when ReadFile completes at once.
    return {IoStatus::Ok, 0, transferred};
  }

  IoResult Write(const BridgeReport& report) override {
    if (interrupted_.load()) return {IoStatus::Closed};
    OVERLAPPED overlapped{};
    overlapped.hEvent = writeEvent_;
    ResetEvent(writeEvent_);
    DWORD transferred = 0;
    if (!WriteFile(handle_, report.data(), static_cast<DWORD>(report.size()), &transferred, &overlapped)) {
      const DWORD error = GetLastError();
      if (error != ERROR_IO_PENDING) return Failure(error);
      // Never compare the count with 64: Windows reports the padded report length.
      if (!GetOverlappedResult(handle_, &overlapped, &transferred, TRUE)) return Failure(GetLastError());
    }
    // Success reports the whole report as written.
    return {IoStatus::Ok, 0, report.size()};
  }

  // If no read is waiting, the event stays signalled and ends the next read that has to wait.
  void WakeRead() override { SetEvent(readWakeEvent_); }

  // The flag is set before the wake and the cancel, so a woken or cancelled Read sees it and
  // returns Closed.
  void Interrupt() override {
    interrupted_.store(true);
    SetEvent(wakeEvent_);
    CancelIoEx(handle_, nullptr);
  }

 private:
  // These codes mean the device or handle is gone, or the I/O was cancelled, and map to Closed;
  // any other code is Failed and carries the code.
  static IoResult Failure(DWORD error) {
    const bool gone = error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_OPERATION_ABORTED ||
                      error == ERROR_INVALID_HANDLE || error == ERROR_BAD_COMMAND;
    return {gone ? IoStatus::Closed : IoStatus::Failed, static_cast<int>(error)};
  }

  HANDLE handle_;
  HANDLE readEvent_;
  HANDLE writeEvent_;
  HANDLE wakeEvent_;
  HANDLE readWakeEvent_;  // auto-reset: one wake ends one read
  std::atomic<bool> interrupted_{false};
};

}  // namespace

// Interfaces whose path or attributes cannot be read are left out of the list.
std::vector<HidDeviceInfo> WindowsHidBackend::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  HDEVINFO set = SetupDiGetClassDevsA(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return devices;
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof data;
  // The loop ends when SetupDiEnumDeviceInterfaces returns FALSE, normally at the first index past
  // the last interface.
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &data); ++index) {
    HidDeviceInfo info;
    info.path = InterfacePath(set, data);
    info.interfaceNumber = kUnknownInterface;
    if (!info.path.empty() && QueryAttributes(info.path, info)) devices.push_back(info);
  }
  SetupDiDestroyDeviceInfoList(set);
  return devices;
}

// Returns nullptr when the path cannot be opened for reading and writing; the overlapped flag is
// needed by the connection's Read and Write.
std::unique_ptr<HidConnection> WindowsHidBackend::Open(const std::string& path) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsHidConnection>(handle);
}

}  // namespace vn

#endif
