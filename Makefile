# The two commands: `make play` starts a local game, `make test` runs the whole suite
# (once as built, once under AddressSanitizer and UndefinedBehaviorSanitizer; the exhaustive
# tests over every five-card set run in the optimised build only).
JOBS ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error, as CI (.ci/run) builds.
WERROR ?= OFF

.PHONY: play test setup build build-asan clean

setup:
	@scripts/setup

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAVANO_WERROR=$(WERROR)
	cmake --build build -j $(JOBS)

build-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAVANO_SANITIZE=ON -DBRAVANO_BENCH=OFF \
	  -DBRAVANO_WERROR=$(WERROR)
	cmake --build build-asan -j $(JOBS)

play: build
	@scripts/play

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE exhaustive

clean:
	rm -rf build build-asan
