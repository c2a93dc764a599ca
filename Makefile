# Thin wrapper over the CMake presets. `make run` plays the game, `make test` runs the tests.
PRESET ?= release
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build player run test bench sanitize format clean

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

test: PRESET = ci
test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@build/$(PRESET)/bench/benchmarks $(ARGS)

sanitize:
	@$(MAKE) test PRESET=sanitize

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
