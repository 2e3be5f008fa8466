# Entry points: `make run` builds everything and runs the main job, `make test` runs the test suite.
# Both install the Debian packages they need first (scripts/setup.sh).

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

.PHONY: all setup configure build test run clean

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release "-DTARNOVELL_CLAP_EXTENSIONS=$(CLAP_EXTENSIONS)" \
	  $(if $(AAX_SDK),"-DTARNOVELL_AAX_SDK=$(AAX_SDK)") \
	  $(WINDOWS_TESTS_OPTION)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build $(WINDOWS_FOR_TESTS)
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

# The CLAP plug-in goes to ~/.clap, where CLAP hosts look for a user's plug-ins, when it is built.
.PHONY: install-user-clap
install-user: install-user-clap
install-user-clap: configure
ifneq ($(CLAP_EXTENSIONS),)
	@cmake --build $(BUILD_DIR) --target Tarnovell_CLAP -j $(JOBS)
	@mkdir -p $(HOME)/.clap
	@cp $(BUILD_DIR)/Tarnovell_artefacts/Release/CLAP/Tarnovell.clap $(HOME)/.clap/Tarnovell.clap
	@echo "Installed $(HOME)/.clap/Tarnovell.clap"
else
	@echo "CLAP plug-in skipped: no clap-juce-extensions folder (CLAP_EXTENSIONS)"
endif

# The Windows plug-in files into $(WINDOWS_BUILD_DIR) (settings at the top of this file).

.PHONY: windows dist
windows: setup
	@./scripts/build-windows-deps.sh $(WINDOWS_BUILD_DIR)/deps
	@cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/MinGW64Toolchain.cmake \
	  "-DTARNOVELL_AAX_SDK=$(AAX_SDK)"
	@cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

# Every plug-in file of both builds into dist/, with SHA-256 sums and install notes per platform.
dist: build $(WINDOWS_FOR_TESTS)
	@./scripts/make-dist.sh dist $(BUILD_DIR) $(if $(WINDOWS_FOR_TESTS),$(WINDOWS_BUILD_DIR))
