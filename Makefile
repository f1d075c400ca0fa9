# Thin wrapper over CMake + Ninja. Targets: build, test, demo, fuzz, bench, clean.
BUILD_DIR    ?= build/release
SAN_DIR      ?= build/sanitize
FUZZ_DIR     ?= build/fuzz
TOOL_DIR     := contribute/developer-guide
DEMO_DIR     := build/demo
JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 60

ifeq ($(SANITIZE),1)
  BUILD_DIR := $(SAN_DIR)
  CMAKE_FLAGS += -DQUELM_SANITIZE=ON -DQUELM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
endif

.PHONY: all build test demo fuzz bench clean deps

all: build

deps:
	@scripts/ensure-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)
ifneq ($(SANITIZE),1)
	install -m 0755 $(BUILD_DIR)/quelm-sdk $(TOOL_DIR)/quelm-sdk
endif

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Runs the tool as a contributor would, in a scratch copy of the repository
# skeleton, so the checkout stays clean and the demo can run again.
demo: build
	@scripts/demo.sh $(DEMO_DIR)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DQUELM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@scripts/run-benchmarks.sh $(BUILD_DIR)

clean:
	rm -rf build $(TOOL_DIR)/quelm-sdk
