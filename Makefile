# The two commands a newcomer needs:
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc)
SAMPLE ?= $(BUILD)/bin/samples/Sample.OEP

.PHONY: all deps configure build run test test-asan test-tsan bench fuzz fuzz-smoke package clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DORX_BUILD_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The editor on the bundled sample project. Without a display (a server, a
# container) it runs under xvfb-run when that is installed.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || [ -n "$$QT_QPA_PLATFORM" ] || ! command -v xvfb-run >/dev/null; then \
		$(BUILD)/bin/orx-editor $(SAMPLE); \
	else \
		xvfb-run -a $(BUILD)/bin/orx-editor $(SAMPLE); \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, from a Release build of its own (no tests):
# build-package/orx-editor_<version>_<arch>.deb. See the README's Install.
package: deps
	@cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DORX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-package -j $(JOBS)
	@cd build-package && cpack -G DEB
	@ls build-package/*.deb

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORX_BUILD_BENCH=ON -DORX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do $$b; done

# Every test (unit, replay, command-line and the Qt GUI tests on the offscreen
# platform) under AddressSanitizer and UBSan; undefined behaviour stops the
# program, so the test fails.
test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DORX_BUILD_TESTS=ON -DORX_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# The serial link, its worker thread and the simulated panel under
# ThreadSanitizer: every suite of tests/core/comm and tests/sim, the panel
# fonts' read-ahead, and the threads that start beside their maker.
TSAN_SUITES = $(shell sed -n 's/^TEST[_F]*.\([A-Za-z0-9_]*\),.*/\1.*/p' tests/core/comm/*.cpp | sort -u | paste -sd: -):FontLoad.ReadAhead*:AppStartup.FontProblemsFoundByTheReadAheadAreTold:BesideThread.*:BesideTask.*
test-tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DORX_BUILD_TESTS=ON -DORX_SANITIZE_THREAD=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target orx_core_tests orx_sim_tests orx-panel-sim orx_assets orx_plc_plugins
	@cd build-tsan && export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 && \
		bin/orx_core_tests --gtest_filter='$(TSAN_SUITES)' && bin/orx_sim_tests

# libFuzzer targets, one per decoder, each with its primer corpus in
# build-fuzz/corpus/ (see the README's Fuzzing section).
fuzz:
	@bash scripts/fuzz-deps.sh
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DORX_BUILD_FUZZ=ON -DORX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target orx_fuzz_all

# Every fuzz target for FUZZ_SECONDS on a copy of its corpus; fails on any
# finding.
FUZZ_SECONDS ?= 20
fuzz-smoke: fuzz
	@bash fuzz/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-bench build-fuzz build-asan build-tsan build-package
