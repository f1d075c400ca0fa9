# Thin wrapper over CMake + Ninja. Targets: build, test, test-release, test-cross, test-darwin, test-dist, demo,
# fuzz, tidy, bench, dist, kubernetes-schema, wasm, test-wasm, web, test-web, clean.
BUILD_DIR    ?= build/release
SAN_DIR      ?= build/sanitize
FUZZ_DIR     ?= build/fuzz
TOOL_DIR     := contribute/developer-guide
DEMO_DIR     := build/demo
JOBS         ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)
FUZZ_SECONDS ?= 60
# gcc (the system's default c++) or clang; each compiler keeps its own build
# directories, so both can be tested from one checkout.
COMPILER     ?= gcc
CLANG_DIR    := build/clang
CLANG_ENV    := CC=clang CXX=clang++

ifeq ($(COMPILER),clang)
  BUILD_DIR := $(CLANG_DIR)
  SAN_DIR := build/sanitize-clang
  CMAKE_ENV := $(CLANG_ENV)
  DEPS_GROUPS := clang
else ifneq ($(COMPILER),gcc)
  $(error COMPILER must be gcc or clang, not $(COMPILER))
endif

ifeq ($(SANITIZE),1)
  BUILD_DIR := $(SAN_DIR)
  CMAKE_FLAGS += -DQUELM_SANITIZE=ON -DQUELM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
endif

# The release binaries that `make dist` stages, for the end-to-end tests and
# the benchmarks: VERSION is the one of project() in CMakeLists.txt, read
# when needed (cmake may not be installed yet), and the folder of OS-ARCH is
# quelm-sdk-VERSION-OS-ARCH, or quelm-sdk-VERSION-dirty-OS-ARCH when the
# archives were built from uncommitted changes.
VERSION       = $(shell cmake -P cmake/project-version.cmake)
STAGE_DIR    := build/dist-stage
staged_tool   = $(firstword $(wildcard $(STAGE_DIR)/quelm-sdk-$(VERSION)-dirty-$(1)/quelm-sdk) \
                  $(STAGE_DIR)/quelm-sdk-$(VERSION)-$(1)/quelm-sdk)
ARCH         ?= amd64
RELEASE_TOOL ?= $(call staged_tool,linux-$(ARCH))
# One native build of the tests serves both processors: moving it to the
# other binary rebuilds one file.
RELEASE_E2E_DIR := build/release-e2e
# Another processor's binary runs under the user-mode emulator, named here so
# that nothing depends on the kernel's binfmt registration.
ifeq ($(ARCH),arm64)
  RELEASE_LAUNCHER := qemu-aarch64-static
  RELEASE_DEPS := qemu
else ifneq ($(ARCH),amd64)
  $(error ARCH must be amd64 or arm64, not $(ARCH))
endif

# The WebAssembly build (emscripten) and the native build of the tests that
# run its Node program end to end.
WASM_DIR     := build/wasm
WASM_E2E_DIR := build/wasm-e2e
LIBYAML_SRC  := build/toolchain/libyaml-0.2.5-1
# Debian's emscripten runs its JavaScript tools with the node on PATH, which
# may not be Debian's (nodesource's searches no /usr/share/nodejs, where
# Debian's node-acorn lies).
WASM_ENV     := NODE_PATH=/usr/share/nodejs

.PHONY: all build test test-release test-cross test-darwin test-dist demo fuzz tidy bench dist kubernetes-schema wasm test-wasm web test-web clean deps

all: build

deps:
	@scripts/ensure-deps.sh $(DEPS_GROUPS)

$(BUILD_DIR)/build.ninja: | deps
	$(CMAKE_ENV) cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)
ifneq ($(SANITIZE),1)
	install -m 0755 $(BUILD_DIR)/quelm-sdk $(TOOL_DIR)/quelm-sdk
endif

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The end-to-end tests (CTest label e2e) against the staged release binary of
# ARCH, from a native build of the tests alone.
test-release:
	@scripts/ensure-deps.sh $(RELEASE_DEPS)
	@test -x $(RELEASE_TOOL) || { echo "no release binary at $(RELEASE_TOOL): run make dist first" >&2; exit 1; }
	cmake -S . -B $(RELEASE_E2E_DIR) -G Ninja -DQUELM_BENCH=OFF \
	  -DQUELM_TOOL_UNDER_TEST=$(abspath $(RELEASE_TOOL)) -DQUELM_TOOL_LAUNCHER=$(RELEASE_LAUNCHER)
	cmake --build $(RELEASE_E2E_DIR) -j $(JOBS) --target e2e_tests
	cd $(RELEASE_E2E_DIR) && ctest -L e2e --output-on-failure -j $(JOBS)

# The unit tests of the linux-ARCH build of make dist (build/cross), on this
# machine: arm64's under qemu-aarch64-static, which its toolchain file names
# as the build's CMAKE_CROSSCOMPILING_EMULATOR, with the cross sysroot.
CROSS_DIR := build/cross/linux-$(ARCH)
test-cross:
	@scripts/ensure-deps.sh $(RELEASE_DEPS)
	@test -f $(CROSS_DIR)/CTestTestfile.cmake || { echo "no cross build at $(CROSS_DIR): run make dist first" >&2; exit 1; }
	cmake --build $(CROSS_DIR) -j $(JOBS)
	cd $(CROSS_DIR) && ctest --output-on-failure -j $(JOBS)

# The darwin binaries, which cannot run here, by their Mach-O headers.
test-darwin:
	/usr/bin/python3 tests/darwin_binaries_test.py

# What make dist adds to the archives: the SBOMs against CycloneDX's schema,
# the Debian packages through lintian and a scratch install, and a checkout
# left clean by an unpacked archive.
test-dist:
	@scripts/ensure-deps.sh test-dist
	/usr/bin/python3 tests/dist_test.py

# Runs the tool as a contributor would, in a scratch copy of the repository
# skeleton, so the checkout stays clean and the demo can run again.
demo: build
	@scripts/demo.sh $(DEMO_DIR)

# The fuzz targets and clang-tidy need clang whatever COMPILER says.
fuzz tidy: DEPS_GROUPS := clang

$(FUZZ_DIR)/build.ninja: | deps
	$(CLANG_ENV) cmake -S . -B $(FUZZ_DIR) -G Ninja -DQUELM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# clang-tidy over every source of the clang build and the fuzz targets; only
# the compilation databases are needed, not a build. TIDY_FILES narrows the
# run to the sources whose paths match a regular expression.
tidy: deps $(FUZZ_DIR)/build.ninja
	$(CLANG_ENV) cmake -S . -B $(CLANG_DIR) -G Ninja >/dev/null
	@scripts/run-clang-tidy.sh $(JOBS) $(CLANG_DIR) $(FUZZ_DIR) '$(TIDY_FILES)'

# The release binary compared is the one of this machine's processor.
bench: build
	@scripts/run-benchmarks.sh $(BUILD_DIR) $(call staged_tool,linux-amd64) $(WASM_DIR)

# The release archives of every target, built from this machine with the
# pinned cross toolchain under build/toolchain: build/dist/*.tar.gz and SHA256SUMS.
dist: DEPS_GROUPS := dist
dist: deps
	@scripts/make-dist.sh $(JOBS)

# The strict Kubernetes schema of tests/fixtures/kubernetes again, from the
# Debian source package that its SOURCE pins (a download; the tests use the
# fixture in git).
kubernetes-schema: DEPS_GROUPS := debian-source
kubernetes-schema: deps
	@scripts/make-kubernetes-schema.sh

# build/wasm/quelm-sdk.js (the Node runner), quelm.mjs and quelm.js (the
# JavaScript interface), and the unit tests of the format and template
# engine, built for WebAssembly.
WASM_TESTS := format_test gotemplate_test
# Its own ensure-deps call rather than deps: make runs deps once, so in
# `make build wasm` or `make test-web` deps would run without the wasm group.
wasm:
	@scripts/ensure-deps.sh wasm
	$(WASM_ENV) cmake -S . -B $(WASM_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/toolchains/wasm.cmake) \
	  -DCMAKE_BUILD_TYPE=Release -DQUELM_BENCH=OFF -DQUELM_LIBYAML_SOURCE_DIR=$(abspath $(LIBYAML_SRC)) \
	  -DQUELM_GOOGLETEST_SOURCE_DIR=/usr/src/googletest
	$(WASM_ENV) cmake --build $(WASM_DIR) -j $(JOBS) --target quelm-sdk quelm_module $(WASM_TESTS)

# The format and template unit tests under Node, then the end-to-end tests
# (CTest label e2e) against the Node runner, from a native build of the tests.
test-wasm: wasm
	cd $(WASM_DIR) && ctest -L wasm --output-on-failure -j $(JOBS)
	cmake -S . -B $(WASM_E2E_DIR) -G Ninja -DQUELM_BENCH=OFF -DQUELM_TOOL_PLATFORM=wasm \
	  -DQUELM_TOOL_UNDER_TEST=$(abspath $(WASM_DIR)/quelm-sdk.js) -DQUELM_TOOL_LAUNCHER=node
	cmake --build $(WASM_E2E_DIR) -j $(JOBS) --target e2e_tests
	cd $(WASM_E2E_DIR) && ctest -L e2e --output-on-failure -j $(JOBS)

# The preview page: web/ bundled with the WebAssembly build into build/web.
WEB_DIR := build/web
web: wasm
	@scripts/ensure-deps.sh web
	node web/build.mjs --wasm $(WASM_DIR) --deps build/web-deps/node_modules --out $(WEB_DIR)

# The page in headless Chromium and quelm.mjs in Node, against the native
# tool's output; the differential template cases come from the Go program
# that the native build makes.
test-web: build web
	QUELM_DIFFERENTIAL_CASES=$(abspath $(BUILD_DIR))/tests/differential/go/differential_cases \
	  node --test web/test/page_test.mjs web/test/differential_test.mjs

clean:
	rm -rf build $(TOOL_DIR)/quelm-sdk
