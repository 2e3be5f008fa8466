# Entry points: `make run` builds the product and runs the main job, `make test` runs the test suite.
# Both install the Debian packages they need first (scripts/setup.sh): `make run` only what building
# and the demo need, `make test` adds the test hosts and tools.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# clap-juce-extensions beside the repository (as on the development machine and in CI) turns the
# CLAP plug-in on; without it the build skips that plug-in.
CLAP_EXTENSIONS ?= $(abspath $(wildcard $(CURDIR)/../shared/clap-juce-extensions))

# The AAX plug-in builds only with the AAX SDK's folder given; it is used from beside the clone.
AAX_SDK ?= $(wildcard $(CURDIR)/../shared/aax-sdk)

# Windows deliverables, cross-built with MinGW-w64 into build-windows/ and tested under Wine by
# `make test` (WINDOWS=0 leaves them out). The first build also makes the static Windows libpng
# and libjpeg from Debian's source packages (scripts/build-windows-deps.sh).
# Set before the rules below, whose prerequisites make expands as it reads them.
WINDOWS ?= 1
WINDOWS_BUILD_DIR ?= build-windows
ifeq ($(WINDOWS),1)
WINDOWS_FOR_TESTS := windows
WINDOWS_TESTS_OPTION := -DTARNOVELL_WINDOWS_BUILD_DIR=$(abspath $(WINDOWS_BUILD_DIR))
else
WINDOWS_TESTS_OPTION := -DTARNOVELL_WINDOWS_BUILD_DIR=
endif

# Lets separate build folders and fresh clones share compiled framework modules through ccache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DTARNOVELL_CLAP_EXTENSIONS=$(CLAP_EXTENSIONS)" $(if $(AAX_SDK),"-DTARNOVELL_AAX_SDK=$(AAX_SDK)")

.PHONY: all setup setup-test configure configure-test build build-tests test run clean

all: build

setup:
	@./scripts/setup.sh build

setup-test:
	@./scripts/setup.sh test

# A build folder that has been configured for the tests keeps them; `make run` only builds the product.
configure: setup
	@$(CONFIGURE)

configure-test: setup-test
	@$(CONFIGURE) -DTARNOVELL_TESTS=ON $(WINDOWS_TESTS_OPTION)

# The product: every plug-in format, the Standalone and the renderer.
build: configure
	@cmake --build $(BUILD_DIR) --target tarnovell-product -j $(JOBS)

build-tests: configure-test
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build-tests $(WINDOWS_FOR_TESTS)
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@./scripts/run.sh $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR)

# Installs every format into the per-user folders Linux hosts search, and the Standalone and the
# renderer into ~/.local/bin (scripts/install-user.sh lists what goes where).
.PHONY: install-user
install-user: build
	@./scripts/install-user.sh $(BUILD_DIR)

# The Windows plug-in files into $(WINDOWS_BUILD_DIR) (settings at the top of this file).

.PHONY: windows dist
windows:
	@./scripts/setup.sh windows
	@./scripts/build-windows-deps.sh $(WINDOWS_BUILD_DIR)/deps
	@cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/MinGW64Toolchain.cmake \
	  "-DTARNOVELL_AAX_SDK=$(AAX_SDK)"
	@cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

# Every plug-in file of both builds into dist/, with SHA-256 sums and install notes per platform.
dist: build $(WINDOWS_FOR_TESTS)
	@./scripts/make-dist.sh dist $(BUILD_DIR) $(if $(WINDOWS_FOR_TESTS),$(WINDOWS_BUILD_DIR))

# Reliability runs (clang 14, each configuration in its own build folder; see README.md):
#   make test-sanitize   the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   make test-threads    the tests labelled "threaded" under ThreadSanitizer
#   make fuzz            every fuzzer for FUZZ_SECONDS (default 300) each
#   make test-reliability   all three, fuzzing 60 s per target: what CI runs after `make test`
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_SECONDS ?= 300
# The suite as `make test` configures it (CLAP and AAX included), without the Windows files: those
# are MinGW builds that no sanitizer instruments.
TARNOVELL_CLANG = -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  "-DTARNOVELL_CLAP_EXTENSIONS=$(CLAP_EXTENSIONS)" $(if $(AAX_SDK),"-DTARNOVELL_AAX_SDK=$(AAX_SDK)") \
  -DTARNOVELL_TESTS=ON -DTARNOVELL_WINDOWS_BUILD_DIR=

# Every report fails the run, with the stack that led to it, in source lines.
TARNOVELL_SYMBOLIZER := external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS ?= $(TARNOVELL_SYMBOLIZER)
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1:$(TARNOVELL_SYMBOLIZER)
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1:$(TARNOVELL_SYMBOLIZER)

.PHONY: configure-asan test-sanitize test-threads fuzz test-reliability

# The fuzzers live in the same instrumented build as the suite: one build serves both.
configure-asan: setup-test
	@cmake -S . -B $(ASAN_DIR) $(TARNOVELL_CLANG) -DTARNOVELL_SANITIZER=address -DTARNOVELL_FUZZ=ON

test-sanitize: configure-asan
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

test-threads: setup-test
	@cmake -S . -B $(TSAN_DIR) $(TARNOVELL_CLANG) -DTARNOVELL_SANITIZER=thread
	@cmake --build $(TSAN_DIR) --target threaded-tests -j $(JOBS)
	@cd $(TSAN_DIR) && ctest -L threaded --output-on-failure -j $(JOBS)

fuzz: configure-asan
	@cmake --build $(ASAN_DIR) --target fuzzers -j $(JOBS)
	@./scripts/fuzz.sh $(ASAN_DIR) $(FUZZ_SECONDS)

test-reliability:
	@$(MAKE) --no-print-directory test-sanitize
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60
	@$(MAKE) --no-print-directory test-threads
