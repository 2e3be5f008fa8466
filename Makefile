# Entry points: `make run` builds everything and runs the main job, `make test` runs the test suite.
# Both install the Debian packages they need first (scripts/setup.sh).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# Lets separate build folders and fresh clones share compiled framework modules through ccache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all setup configure build test run clean

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@./scripts/run.sh $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR)

# Builds the VST 2 plug-in and copies it to ~/.vst, where Linux hosts look for a user's plug-ins.
.PHONY: install-user
install-user: configure
	@cmake --build $(BUILD_DIR) --target Tarnovell_VST -j $(JOBS)
	@mkdir -p $(HOME)/.vst
	@cp $(BUILD_DIR)/Tarnovell_artefacts/Release/VST/Tarnovell.so $(HOME)/.vst/Tarnovell.so
	@echo "Installed $(HOME)/.vst/Tarnovell.so"

# Reliability runs (clang 14, each configuration in its own build folder; see README.md):
#   make test-sanitize   the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   make test-threads    the tests labelled "threaded" under ThreadSanitizer
#   make fuzz            every fuzzer for FUZZ_SECONDS (default 300) each
#   make test-reliability   all three, fuzzing 60 s per target: what CI runs after `make test`
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_SECONDS ?= 300
TARNOVELL_CLANG := -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

# Every report fails the run, with the stack that led to it, in source lines.
TARNOVELL_SYMBOLIZER := external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS ?= $(TARNOVELL_SYMBOLIZER)
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1:$(TARNOVELL_SYMBOLIZER)
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1:$(TARNOVELL_SYMBOLIZER)

.PHONY: configure-asan test-sanitize test-threads fuzz test-reliability

# The fuzzers live in the same instrumented build as the suite: one build serves both.
configure-asan: setup
	@cmake -S . -B $(ASAN_DIR) $(TARNOVELL_CLANG) -DTARNOVELL_SANITIZER=address -DTARNOVELL_FUZZ=ON

test-sanitize: configure-asan
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

test-threads: setup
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
