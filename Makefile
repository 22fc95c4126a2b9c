# The two commands a newcomer needs:
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc)
SAMPLE ?= $(BUILD)/bin/samples/Sample.OEP

.PHONY: all deps configure build run test bench fuzz clean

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

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORX_BUILD_BENCH=ON -DORX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do $$b; done

fuzz:
	@bash scripts/fuzz-deps.sh
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DORX_BUILD_FUZZ=ON -DORX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_project_file

clean:
	rm -rf $(BUILD) build-bench build-fuzz
