/*
 * Finds printers through libusb and carries bytes to and from one of them over its bulk endpoints.
 * Listing and opening share a path: open a context, collect the attached devices, then judge each
 * by its descriptors. Opening goes on to claim the interface and hands context and handle to a
 * link object that keeps them until it is destroyed. Each libusb object sits in a smart pointer
 * with its own release function. Devices and handles have to go before their context, so the
 * context is declared first wherever they meet.
 */
#include "hardware/usb_printer.h"

#include <libusb.h>

#include <algorithm>
#include <span>

#include "base/text.h"

namespace tessaron::hardware {
namespace {

/// Small enough for a slow printer to take within the time-out, however large the picture.
constexpr std::size_t max_transfer_bytes = 4096;

using Context = std::unique_ptr<libusb_context, decltype(&libusb_exit)>;
using Handle = std::unique_ptr<libusb_device_handle, decltype(&libusb_close)>;
using Configuration = std::unique_ptr<libusb_config_descriptor, decltype(&libusb_free_config_descriptor)>;

// Takes `auto` because libusb_get_device_list answers a signed size and the other calls an int.
// Negative means an error in both, so a count such as 3 passes as success.
Result<> check(auto status) {
  if (status < 0) return failed(libusb_strerror(static_cast<int>(status)));
  return {};
}

Result<Context> open_context() {
  libusb_context* context = nullptr;
  TRY(check(libusb_init(&context)));
  return Context(context, libusb_exit);
}

// Owns one reference to the libusb device, dropped on destruction.
struct Device {
  std::unique_ptr<libusb_device, decltype(&libusb_unref_device)> handle;
  libusb_device_descriptor descriptor;

  // The status is not looked at: on failure `active` stays null, and callers have to test the
  // result before using it. A device that is not configured is such a case.
  Configuration configuration() const {
    libusb_config_descriptor* active = nullptr;
    libusb_get_active_config_descriptor(handle.get(), &active);
    return {active, libusb_free_config_descriptor};
  }

  Result<Handle> open() const {
    libusb_device_handle* opened = nullptr;
    TRY(check(libusb_open(handle.get(), &opened)));
    return Handle(opened, libusb_close);
  }
};

Result<std::vector<Device>> attached_devices(const Context& context) {
  libusb_device** list = nullptr;
  const auto count = libusb_get_device_list(context.get(), &list);
  TRY(check(count));
  std::vector<Device> devices;
  for (libusb_device* entry : std::span(list, static_cast<std::size_t>(count))) {
    // Takes over the reference that the list holds for this entry. A device whose descriptor
    // cannot be read is therefore released at the end of its round.
    Device device{.handle = {entry, libusb_unref_device}};
    if (libusb_get_device_descriptor(entry, &device.descriptor) == 0) devices.push_back(std::move(device));
  }
  // Frees the array alone. Unreferencing the devices here as well would drop references that
  // `devices` now owns.
  libusb_free_device_list(list, /*unref_devices=*/0);
  return devices;
}

// Puts the alternate settings of all interfaces in one list, in descriptor order. The copies are
// shallow: their endpoint pointers still lead into `configuration`, which has to outlive them.
std::vector<libusb_interface_descriptor> settings_of(const libusb_config_descriptor& configuration) {
  std::vector<libusb_interface_descriptor> settings;
  for (const auto& interface : std::span(configuration.interface, configuration.bNumInterfaces)) {
    settings.insert(settings.end(), interface.altsetting, interface.altsetting + interface.num_altsetting);
  }
  return settings;
}

// Joins the manufacturer and product strings the device gives. Reading them needs an open device,
// so one that cannot be opened still gets a name from its ids: 0x1234 and 0x5 give "USB Printer
// (1234:0005)".
std::string describe(const Device& device) {
  const auto& descriptor = device.descriptor;
  std::vector<std::string> words;
  if (const auto opened = device.open()) {
    for (const u8 index : {descriptor.iManufacturer, descriptor.iProduct}) {
      unsigned char text[256];
      // Index 0 is USB's way of saying that there is no such string.
      const int size =
          index == 0 ? 0 : libusb_get_string_descriptor_ascii(opened->get(), index, text, sizeof text);
      if (size > 0) words.emplace_back(text, text + size);
    }
  }
  return words.empty() ? fmt::format("USB Printer ({:04x}:{:04x})", descriptor.idVendor, descriptor.idProduct)
                       : join(words, " ");
}

Result<std::vector<UsbDeviceInfo>> enumerate_printers() {
  const auto context = TRY(open_context());
  std::vector<UsbDeviceInfo> printers;
  for (const Device& device : TRY(attached_devices(context))) {
    // The temporary configuration lives until the end of this condition, which is as long as its
    // raw pointer is used.
    if (!looks_like_printer(device.descriptor.bDeviceClass, device.configuration().get())) continue;
    printers.push_back({device.descriptor.idVendor, device.descriptor.idProduct, describe(device)});
  }
  return printers;
}

// Expects an interface that is already claimed, and takes over the duty to release it.
class UsbLink final : public PrinterLink {
 public:
  UsbLink(Context context, Handle handle, BulkEndpoints endpoints, Timeout timeout)
      : context_(std::move(context)), handle_(std::move(handle)), endpoints_(endpoints), timeout_(timeout) {}
  // Runs before the members are destroyed, so the handle is still open when the interface is
  // released.
  ~UsbLink() override { libusb_release_interface(handle_.get(), endpoints_.interface); }

  // Sends pieces of at most 4096 bytes: 10000 bytes go as 4096, 4096 and 1808 if each is taken
  // whole. After a short transfer only the bytes taken are removed, and the next piece starts with
  // the rest. An error part way leaves the earlier pieces sent.
  Result<> write(std::string_view bytes) override {
    while (!bytes.empty()) {
      // A copy, because libusb wants a pointer to mutable bytes for either direction.
      std::string piece(bytes.substr(0, max_transfer_bytes));
      bytes.remove_prefix(TRY(transfer(endpoints_.out, piece)));
    }
    return {};
  }

  // Makes a single transfer and cuts the buffer to what arrived. Running out of time is an error,
  // not an empty string.
  Result<std::string> read(std::size_t max_bytes) override {
    std::string bytes(max_bytes, '\0');
    bytes.resize(TRY(transfer(endpoints_.in, bytes)));
    return bytes;
  }

 private:
  // The endpoint's address carries the direction, so the same call sends from `buffer` or fills
  // it. libusb takes a time-out of 0 as no limit.
  Result<std::size_t> transfer(u8 endpoint, std::string& buffer) {
    int transferred = 0;
    TRY(check(libusb_bulk_transfer(handle_.get(), endpoint, reinterpret_cast<unsigned char*>(buffer.data()),
                                   static_cast<int>(buffer.size()), &transferred,
                                   static_cast<unsigned>(timeout_.count()))));
    return static_cast<std::size_t>(transferred);
  }

  // Members are destroyed in reverse order, so the handle closes before its context ends.
  Context context_;
  Handle handle_;
  BulkEndpoints endpoints_;
  Timeout timeout_;
};

}  // namespace

bool looks_like_printer(u8 device_class, const libusb_config_descriptor* configuration) {
  // Many devices leave the class to their interfaces, and then the settings decide. Without a
  // configuration only the device's own class can tell.
  if (device_class != LIBUSB_CLASS_PER_INTERFACE || !configuration)
    return device_class == LIBUSB_CLASS_PRINTER;
  return std::ranges::any_of(settings_of(*configuration), [](const auto& setting) {
    return setting.bInterfaceClass == LIBUSB_CLASS_PRINTER;
  });
}

std::optional<BulkEndpoints> find_bulk_endpoints(const libusb_config_descriptor& configuration) {
  for (const auto& setting : settings_of(configuration)) {
    std::optional<u8> in;
    std::optional<u8> out;
    for (const auto& endpoint : std::span(setting.endpoint, setting.bNumEndpoints)) {
      // The low two bits of the attributes hold the transfer type; interrupt and other endpoints
      // are passed over. The top bit of an address gives the direction: 0x81 is stored as `in`,
      // 0x02 as `out`.
      if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
      (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN ? in : out) = endpoint.bEndpointAddress;
    }
    if (in && out) return BulkEndpoints{setting.bInterfaceNumber, *in, *out, setting.bAlternateSetting};
  }
  return std::nullopt;
}

Result<std::vector<UsbDeviceInfo>> list_usb_printers() {
  auto printers = enumerate_printers();
  if (!printers) return failed("Failed to enumerate USB devices: {}", printers.error().message);
  return printers;
}

OpenLink open_usb_printer(const UsbPrinter& printer, Timeout timeout) {
  auto context = TRY(open_context());
  const auto devices = TRY(attached_devices(context));
  const auto device = std::ranges::find_if(devices, [&](const Device& candidate) {
    return candidate.descriptor.idVendor == printer.vendor_id &&
           candidate.descriptor.idProduct == printer.product_id;
  });
  if (device == devices.end()) return failed("USB device not found");

  const auto configuration = device->configuration();
  const auto endpoints = configuration ? find_bulk_endpoints(*configuration) : std::nullopt;
  if (!endpoints) return failed("no suitable endpoints or interface number found for USB device");

  auto handle = TRY(device->open());
  // The kernel's own printer driver usually holds the interface; it gets it back afterwards.
  libusb_set_auto_detach_kernel_driver(handle.get(), 1);
  TRY(check(libusb_claim_interface(handle.get(), endpoints->interface)));
  // Setting 0 is the one in force by default, so only another has to be asked for.
  if (endpoints->setting != 0) {
    const auto selected =
        check(libusb_set_interface_alt_setting(handle.get(), endpoints->interface, endpoints->setting));
    // No `UsbLink` exists yet whose destructor would release the interface, so it is done here
    // before the error is passed on.
    if (!selected) libusb_release_interface(handle.get(), endpoints->interface);
    TRY(selected);
  }
  return std::make_unique<UsbLink>(std::move(context), std::move(handle), *endpoints, timeout);
}

}  // namespace tessaron::hardware
