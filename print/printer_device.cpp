/*
 * Keeps one printer's names, driver library and settings block together and makes device contexts
 * from them. Choosing a printer clears the previous one, copies the names, loads the driver and
 * asks it for its settings. The state field records how that went, and a context is made only at
 * 0.
 */
#include "printer_device.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/framework/scan_peek.h"
#include "printer_profile.h"
#include "text/text.h"

PrinterDevice* printerDevice = nullptr;

namespace {

// The queue drain stops a job once its user aborted it.
bool userAbortedJob() { return printerDevice && printerDevice->userAbort; }

char* heapCopy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void freeText(char*& text) {
    std::free(text);
    text = nullptr;
}

// A null on either side counts as different, so setDevice without a device name rereads the
// default printer every time.
bool sameName(const char* held, const char* given) { return held && given && nameOrder(held, given) == 0; }

}  // namespace

PrinterDevice::PrinterDevice() {
    setUserAbortCheck(&userAbortedJob);
    setDevice();
}

PrinterDevice::~PrinterDevice() { clearDevice(); }

void PrinterDevice::clearDevice() {
    freeText(device);
    freeText(driver);
    freeText(port);
    if (driverModule >= 32) FreeLibrary(driverModule);
    driverModule = 0;
    deviceModeEntry = nullptr;
    extDeviceModeEntry = nullptr;
    std::free(devMode);
    devMode = nullptr;
    devModeSize = 0;
    state = -2;
}

void PrinterDevice::setDevice(const char* deviceName, const char* driverName, const char* portName) {
    if (sameName(device, deviceName) && sameName(driver, driverName) && sameName(port, portName)) return;
    clearDevice();

    PrinterNames names;
    if (deviceName) names = {deviceName, driverName ? driverName : "", portName ? portName : ""};
    else names = readDefaultPrinter("", 79, true);
    device = heapCopy(names.device);
    driver = heapCopy(names.driver);
    port = heapCopy(names.port);

    state = 0;
    // Cut to 79 characters including the extension: driver PSCRIPT gives PSCRIPT.DRV.
    std::string library = (names.driver + ".DRV").substr(0, 79);
    driverModule = LoadLibrary(library.c_str());
    // Values below 32 are error codes, not handles, so clearDevice must not free them.
    if (driverModule < 32) {
        state = -1;
        return;
    }
    extDeviceModeEntry = GetProcAddress(driverModule, "ExtDeviceMode");
    deviceModeEntry = GetProcAddress(driverModule, "DeviceMode");
    if (!extDeviceModeEntry && !deviceModeEntry) state = -1;

    if (extDeviceModeEntry) {
        auto extDeviceMode = reinterpret_cast<EXTDEVICEMODEPROC>(extDeviceModeEntry);
        // Mode 0 without an output block returns the bytes needed, which include the driver's
        // private data behind DEVMODE.
        int size = extDeviceMode(0, driverModule, nullptr, device, port, nullptr, nullptr, 0);
        if (size > 0) {
            devModeSize = static_cast<int16_t>(size);
            devMode = static_cast<DEVMODE*>(std::calloc(1, static_cast<size_t>(size)));
            extDeviceMode(0, driverModule, devMode, device, port, devMode, nullptr, DM_COPY);
        }
    }
}

HDC PrinterDevice::createPrinterDC() {
    if (state != 0) return 0;
    // Without ExtDeviceMode devMode stays null, and CreateDC falls back on the driver's defaults.
    return CreateDC(driver, device, port, devMode);
}
