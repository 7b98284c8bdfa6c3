// The one printer of the program: the default printer of win.ini with its loaded driver and
// the driver's current settings. Print jobs run on it.
#pragma once

#include <cstdint>

#include "win/windows.h"

class PrintDocument;

class PrinterDevice {
public:
    PrinterDevice();
    virtual ~PrinterDevice();

    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // A printer context for the device and its settings, or 0 when the device is not ready.
    virtual HDC createPrinterDC();

    // Chooses the printer; without a device name the profile's default printer.
    void setDevice(const char* deviceName = nullptr, const char* driverName = nullptr, const char* portName = nullptr);
    void clearDevice();

    // Runs one print job of `document`; true when it ended well and the user did not abort it.
    bool print(PrintDocument* document);
    // Shows the error message for `status` (spooler errors -5 to -1 only).
    void reportPrintError(PrintDocument* document);

    char* device = nullptr;
    char* driver = nullptr;
    char* port = nullptr;
    int16_t state = 0;           // 0 ready; -1 driver missing or without device-mode entries; -2 cleared
    int16_t status = 0;          // spooler result of the latest escape of the running job
    HINSTANCE driverModule = 0;  // valid when 32 or more
    FARPROC deviceModeEntry = nullptr;
    FARPROC extDeviceModeEntry = nullptr;
    DEVMODE* devMode = nullptr;
    int16_t devModeSize = 0;
    int16_t userAbort = 0;    // the user asked to abort the running job
    int16_t currentPage = 0;  // page being printed, from 1
};

// Created at start-up, destroyed at shutdown; empty before and after.
extern PrinterDevice* printerDevice;
