# Kurslupe: `make run` builds and starts the program, `make test` builds and runs every test.
# Both first install any Debian package the build needs (as root through apt-get; otherwise
# they print the apt-get command to run and stop).

PRESET   ?= default
BUILD    ?= build
JOBS     ?= $(shell nproc)
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6 \
            fonts-liberation fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev \
            libzvbi-dev libmspack-dev mscompress desktop-file-utils poppler-utils xvfb xauth

.PHONY: all deps configure build test run bench screenshots clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Please run:"; \
	    echo "  sudo apt-get install -y" $$missing; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET)

run: build
	$(BUILD)/tools/kq_prepare_drive
	$(BUILD)/app/kq_i

bench: build
	cmake --build --preset $(PRESET) --target bench

screenshots: build
	cmake --build --preset $(PRESET) --target screenshots

clean:
	rm -rf $(BUILD)
