# The two commands: `make play` starts a local game, `make test` runs the whole suite
# (once as built, once under AddressSanitizer and UndefinedBehaviorSanitizer; the exhaustive
# tests over every five-card set run in the optimised build only). `make fuzz` runs the fuzz
# targets (clang and libFuzzer, optional). `make format`, `make format-check` and `make tidy`
# keep the code's layout and lint (HACKING.md).
JOBS ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error, as CI (.ci/run) builds.
WERROR ?= OFF
# make install: under PREFIX, inside DESTDIR when given (for staging or packaging).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: play test setup configure build build-asan build-fuzz fuzz format format-check tidy clean \
  install uninstall package package-test

setup:
	@scripts/setup

configure: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAVANO_WERROR=$(WERROR) \
	  -DCMAKE_INSTALL_PREFIX="$(PREFIX)"

build: configure
	cmake --build build -j $(JOBS)

build-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAVANO_SANITIZE=ON -DBRAVANO_BENCH=OFF \
	  -DBRAVANO_WERROR=$(WERROR)
	cmake --build build-asan -j $(JOBS)

# Only the door: no tests, benchmarks or lab.
play: configure
	cmake --build build -j $(JOBS) --target bravano
	@scripts/play

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS) -LE package
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE 'exhaustive|package'

# The fuzz targets (fuzz/), built with clang and libFuzzer under ASan and UBSan, each run
# for FUZZ_SECONDS seconds with its dictionary (fuzz/dict/) where it has one. The whole tree
# is built with the fuzzer's coverage; so are libtelnet and libvterm when LIBTELNET_SRC and
# LIBVTERM_SRC name source checkouts of them (fuzz/instrumented_libraries.cmake), and
# otherwise the system's libraries are linked.
FUZZ_SECONDS ?= 10
LIBTELNET_SRC ?=
LIBVTERM_SRC ?=

build-fuzz: setup
	@scripts/setup --fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
	  $(if $(LIBTELNET_SRC)$(LIBVTERM_SRC),-DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link) \
	  -DBRAVANO_SANITIZE=ON -DBRAVANO_FUZZ=ON -DBRAVANO_BENCH=OFF \
	  -DLIBTELNET_SRC="$(LIBTELNET_SRC)" -DLIBVTERM_SRC="$(LIBVTERM_SRC)"
	cmake --build build-fuzz -j $(JOBS) --target fuzzers

fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

# The layout of every source file by the root's .clang-format: format applies it, format-check
# fails on a file that differs.
SOURCE_FOLDERS := src tests tools bench fuzz
LIST_SOURCES := find $(SOURCE_FOLDERS) \( -name '*.h' -o -name '*.cpp' \) -print0

format:
	@scripts/setup --format
	$(LIST_SOURCES) | xargs -0 clang-format -i

format-check:
	@scripts/setup --format
	$(LIST_SOURCES) | xargs -0 clang-format --dry-run --Werror

# clang-tidy by the root's .clang-tidy over every C++ file, through the compile commands of
# build/ (scripts/tidy). Only the engine is built first: its sources include the lookup table
# that the build writes.
tidy: configure
	@scripts/setup --tidy
	cmake --build build -j $(JOBS) --target bravano_poker
	JOBS=$(JOBS) scripts/tidy

clean:
	rm -rf build build-asan build-deb build-fuzz

# ---- Installing: make install, make uninstall, the Debian package ----
# The door and bravano-sysop in PREFIX/games, bravano-lab in PREFIX/bin, the share files, the
# manual pages, the README and the licence under PREFIX/share; build/install_manifest.txt
# lists them.
install: configure
	cmake --build build -j $(JOBS) --target bravano bravano-sysop bravano-lab
	DESTDIR="$(DESTDIR)" cmake --install build

# Removes every file the last make install put in place (give it the same DESTDIR).
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/install_manifest.txt -P scripts/uninstall.cmake

# build-deb/bravano_<version>_<architecture>.deb, checked by lintian.
package: setup
	@scripts/setup --package
	scripts/build-deb

# The package unpacked into a scratch root, its door run from there (tests/package).
package-test: package configure
	cmake --build build -j $(JOBS) --target bravano_package_tests
	cd build && BRAVANO_DEB="$$(ls ../build-deb/bravano_*.deb | grep -v dbgsym)" \
	  ctest --output-on-failure -L package
# ---- end of installing ----
