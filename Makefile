# A thin driver around CMake. The build trees live in build/ (normal) and build-asan/ (sanitizers).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
SANITIZE_FLAGS ?=
# make install: where to (PREFIX), and a staging directory put in front of it (DESTDIR), both as usual.
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: all configure run game test unit e2e bench figures soak sanitize fuzz install uninstall package clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

run: all
	./$(BUILD)/omrix

game: all
	./$(BUILD)/glumbert

# Every test, unit and end-to-end.
test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

unit: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L unit

e2e: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L e2e

bench: all
	@set -e; for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The figures seen from outside: in tmux start time, steps per second, terminal bytes, memory; from the
# command line the headless run, the trace, the check and the scenario tests, start to exit, and the memory
# a scenario file takes.
figures: all
	bench/terminal_figures.sh
	bench/command_line_figures.sh
	bench/scenario_figures.sh
	bench/memory_figures.sh

# A long run under the sanitizers (MINUTES=10 unless given); not part of make test.
soak:
	bench/soak.sh

# The unit tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) -DOMRIX_SANITIZE=ON -DOMRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(SANITIZE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

fuzz:
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DOMRIX_FUZZ=ON -DOMRIX_TESTS=OFF -DOMRIX_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The programs, the manual pages and the examples under $(DESTDIR)$(PREFIX). The places are made absolute, so
# that the record of the install (in $(BUILD)/install-records) names them whatever directory make runs in.
install: all
	DESTDIR="$(abspath $(DESTDIR))" cmake --install $(BUILD) --prefix "$(abspath $(PREFIX))"

# Removes what make install put under the same DESTDIR and PREFIX, and the directories it created.
uninstall:
	DESTDIR="$(abspath $(DESTDIR))" cmake -D PREFIX="$(abspath $(PREFIX))" -D RECORDS=$(BUILD)/install-records \
	  -P packaging/uninstall.cmake

# The Debian package, $(BUILD)/package/omrix_VERSION_ARCH.deb. The directories in it take their modes from
# the umask, so it is the usual one for packages, whatever the caller's.
package: all
	umask 022 && cpack --config $(BUILD)/CPackConfig.cmake -B $(abspath $(BUILD))/package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-fuzz-coverage
