// Which card answers inp(): the back-end behind the I/O ports.
//
// Back-ends by name: "none" (nothing on the bus: every read gives 0xFF), "isa" (the real ports
// of an x86 machine through ioperm/inb; root only, falls back to "none" with one message when
// refused) and "emulated" (the teletext card model, registered by the card emulator).
// configure() picks the one named by the setting [card] port (env KQ_CARD_PORT), default
// "emulated". inp() configures on first use when nothing was installed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/types.h"

namespace platform::ports {

class Backend {
public:
    virtual ~Backend() = default;
    virtual BYTE read(WORD port) = 0;
};

using Factory = std::function<std::shared_ptr<Backend>()>;

// Makes `factory` the maker of back-end `name` (the card emulator registers "emulated").
void registerFactory(const std::string& name, Factory factory);

// Installs a back-end directly (tests); nullptr uninstalls, so the next inp() configures again.
void install(std::shared_ptr<Backend> backend);

// Installs the back-end `name`; false (and "none" installed) when there is no such back-end.
bool select(const std::string& name);

// Installs the back-end named by the settings; returns the name actually installed.
std::string configure();

// The back-end in force (nullptr before the first configure/install).
std::shared_ptr<Backend> current();

}  // namespace platform::ports
