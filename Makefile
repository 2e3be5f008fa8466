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
