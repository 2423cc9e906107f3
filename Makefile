# The two commands: `make play` starts a local game, `make test` runs the whole suite
# (once as built, once under AddressSanitizer and UndefinedBehaviorSanitizer; the exhaustive
# tests over every five-card set run in the optimised build only). `make fuzz` runs the fuzz
# targets (clang and libFuzzer, optional).
JOBS ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error, as CI (.ci/run) builds.
WERROR ?= OFF

.PHONY: play test setup build build-asan build-fuzz fuzz clean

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

# The fuzz targets (fuzz/), built with clang and libFuzzer under ASan and UBSan, each run
# for FUZZ_SECONDS seconds. The whole tree is built with the fuzzer's coverage.
FUZZ_SECONDS ?= 10

build-fuzz: setup
	@scripts/setup --fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DBRAVANO_SANITIZE=ON -DBRAVANO_FUZZ=ON \
	  -DBRAVANO_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers

fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

clean:
	rm -rf build build-asan build-fuzz
