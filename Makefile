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
	@$(CONFIGURE) -DTARNOVELL_TESTS=ON

# The product: every plug-in format, the Standalone and the renderer.
build: configure
	@cmake --build $(BUILD_DIR) --target tarnovell-product -j $(JOBS)

build-tests: configure-test
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build-tests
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
