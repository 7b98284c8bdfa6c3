# Kurslupe: `make run` builds and starts the program, `make test` builds and runs every test.
# Both first install any Debian package the build needs (as root through apt-get; otherwise
# they print the apt-get command to run and stop).

PRESET   ?= default
BUILD    ?= build
JOBS     ?= $(shell nproc)
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6 \
            fonts-liberation fonts-dejavu-core fonts-dejavu-extra libgtest-dev libgmock-dev libbenchmark-dev \
            libzvbi-dev libmspack-dev mscompress poppler-utils xvfb xauth python3 \
            desktop-file-utils appstream file libcups2-dev cups-daemon cups-client clang-format \
            dbus at-spi2-core gir1.2-atspi-2.0 python3-gi openbox xdotool systemd

.PHONY: all deps configure build test sanitize fuzz run bench screenshots package clean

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

# The sanitizer suite: every test again in the debug build under ASan, UBSan and LeakSanitizer,
# failing on any report.
sanitize: deps
	@[ -f build-debug/CMakeCache.txt ] || cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	tools/sanitize/check_reports.sh debug $(JOBS) build-debug/sanitize.log

# `make fuzz`: every libFuzzer harness of fuzz/ (clang, ASan, UBSan) for FUZZ_RUNS executions
# or FUZZ_SECONDS, whichever comes first, JOBS at once (FUZZ_HARNESSES="a b" runs only those;
# the slow harnesses of FUZZ_WORKERS run in several processes each, which count together);
# the inputs that reach new code join fuzz/corpus/, failing inputs land in build-fuzz/crashes/,
# the table of runs in build-fuzz/fuzz-summary.txt.
FUZZ_SECONDS ?= 3600
FUZZ_RUNS ?= 1000000
FUZZ_HARNESSES ?=
FUZZ_WORKERS ?= trading=3 protocol_review=2
FUZZ_PACKAGES := clang libclang-rt-14-dev
fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	@[ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_WORKERS="$(FUZZ_WORKERS)" tools/fuzz/run_all.sh build-fuzz $(FUZZ_SECONDS) $(JOBS) $(FUZZ_RUNS) $(FUZZ_HARNESSES)

# `make run` builds only what it runs (tests and benchmarks are built by `make test` and `make
# bench`), one progress line per step.
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target kq_i kq_prepare_drive -- --no-print-directory
	$(BUILD)/tools/kq_prepare_drive
	$(BUILD)/app/kq_i

bench: build
	cmake --build --preset $(PRESET) --target bench

screenshots: build
	cmake --build --preset $(PRESET) --target screenshots

# `make package`: the Debian package build/package/kurslupe_<version>_<arch>.deb with its
# debug symbols in kurslupe-dbgsym_<version>_<arch>.ddeb; fails on any lintian warning or error.
package: build
	@command -v lintian >/dev/null || $(MAKE) deps PACKAGES=lintian
	rm -f $(BUILD)/package/kurslupe_*.deb $(BUILD)/package/kurslupe-dbgsym_*.ddeb
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error,warning --tag-display-limit 0 $(BUILD)/package/kurslupe_*.deb \
	    $(BUILD)/package/kurslupe-dbgsym_*.ddeb

clean:
	rm -rf $(BUILD)
