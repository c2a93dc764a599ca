# Thin wrapper over the CMake presets. `make run` plays the game, `make test` runs the tests.
PRESET ?= release
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build run test bench sanitize format clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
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
