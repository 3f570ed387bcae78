# The two commands of the README, and the checks CI runs.
#   make demo   builds the host and the module and runs the embedded sample (kvhost demo)
#   make test   builds everything and runs every test
JOBS ?= $(shell nproc)
# Extra cache settings for the configure steps (CI: -DHPROJ_WERROR=ON).
CMAKE_ARGS ?=

.PHONY: setup configure build build-app demo gui test asan test-asan fuzz bench clean

setup:
	@scripts/setup

configure: setup
	cmake --preset default $(CMAKE_ARGS) >/dev/null

# Everything: the host, the module, the tests, benchmarks and fuzz replayers.
build: configure
	cmake --build --preset default -j $(JOBS)

# Only what kvhost runs: kvhost, h-proj.kvx and the layers loaded beside them.
build-app: configure
	cmake --build --preset default -j $(JOBS) --target kvhost

demo: build-app
	build/default/bin/kvhost demo $(OUT)

# The sample library of make demo, opened in a desktop window.
GUI_DIR = $(if $(OUT),$(OUT),demo-out)
gui: build-app
	build/default/bin/kvhost demo $(GUI_DIR) >/dev/null
	build/default/bin/kvhost gui --media-dir $(GUI_DIR)/media $(GUI_DIR)/sample.lib

test: build
	ctest --preset default -j $(JOBS)

asan: setup
	cmake --preset asan $(CMAKE_ARGS) >/dev/null
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

# A bounded libFuzzer run of every fuzz target (FUZZ_SECONDS each: 4 targets, 2 minutes in all).
FUZZ_SECONDS ?= 30
fuzz: setup
	cmake --preset fuzz $(CMAKE_ARGS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	scripts/run-fuzzers build/fuzz/bin $(FUZZ_SECONDS)

bench: build
	bench/run build/default/bin

clean:
	rm -rf build
