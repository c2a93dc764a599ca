# Thin wrapper over the CMake presets. `make run` plays the game, `make test` runs the tests; both
# use one build (the "ci" preset), so the player that runs is the one the tests test and a fresh
# clone compiles each source once.
PRESET ?= ci
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build player run test web run-web web-test golden bench sanitize fuzz format clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The player and its generated content only, so the first run does not wait for the tests.
player: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target surprise-eggs content

run: player
	@bash scripts/run build/$(PRESET) $(ARGS)

test: build
	@bash scripts/run-tests $(PRESET) $(JOBS)

# The player for WebAssembly in build/web (surprise-eggs.js, .wasm, .data and index.html). Its
# third-party libraries are built once from Debian's source packages into ~/.cache/qv-web (or
# QV_WEB_CACHE); its generated content comes from the desktop build of PRESET.
web: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target content
	@JOBS=$(JOBS) bash scripts/web-deps build/web-deps.cmake
	@cmake --preset web -DQV_WEB_CONTENT_DIR=$(CURDIR)/build/$(PRESET)/generated >/dev/null
	@cmake --build --preset web -j $(JOBS) --target surprise-eggs

# Serves the web build, its content image and the ad server's hosts from one origin on the
# loopback and prints its address; ARGS="--listen 0.0.0.0" lets a phone on the same network in.
run-web: web
	@cmake --build --preset $(PRESET) -j $(JOBS) --target qv-adserver
	@mkdir -p build/web-server
	@cd build/web-server && ../$(PRESET)/tools/adserver/qv-adserver --web ../web/app $(ARGS)

# The runtime's unit tests for WebAssembly, run under node (after a desktop build of PRESET,
# whose generated content they read).
web-test: setup
	@JOBS=$(JOBS) bash scripts/web-deps build/web-deps.cmake
	@cmake --preset web -DQV_WEB_CONTENT_DIR=$(CURDIR)/build/$(PRESET)/generated >/dev/null
	@cmake --build --preset web -j $(JOBS) --target web_unit_tests
	@ctest --preset web -j $(JOBS)

# Writes tests/app/golden/demo.txt anew from the built-in demo, after a change to what the game
# does that is meant; review its difference before committing it.
golden: build
	@QV_UPDATE_GOLDEN=1 build/$(PRESET)/tests/unit_tests --gtest_filter=DemoGolden.*

bench: build
	@build/$(PRESET)/bench/benchmarks $(ARGS)

sanitize:
	@$(MAKE) test PRESET=sanitize

# Every fuzz target under libFuzzer with the sanitizers, SECONDS each, all at once (FUZZ_JOBS at
# a time); new finds stay in build/fuzz, crashes land in build/fuzz/artifacts/<target>/.
SECONDS ?= 60
FUZZ_JOBS ?= 6
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz build/fuzz $(SECONDS) $(FUZZ_JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
