# Thin wrapper over the CMake presets. `make run` plays the game, `make test` runs the tests; both
# use one build (the "ci" preset), so the player that runs is the one the tests test and a fresh
# clone compiles each source once.
PRESET ?= ci
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build player run test golden bench sanitize fuzz format clean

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
