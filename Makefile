# A thin driver around CMake. The build trees live in build/ (normal), build-asan/ (address and undefined
# behaviour sanitizers) and build-tsan/ (thread sanitizer).
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
SANITIZE_FLAGS ?=
# make install: where to (PREFIX), and a staging directory put in front of it (DESTDIR), both as usual.
PREFIX     ?= /usr/local
DESTDIR    ?=
# make package: the tree it builds in with Debian's flags, and where the package goes.
PACKAGE_BUILD ?= $(BUILD)/deb
PACKAGE_DIR   ?= $(BUILD)/package

.PHONY: all programs configure run game tests test unit e2e benchmarks bench figures pictures soak sanitize tsan fuzz \
  install uninstall package clean

# A word for sh, in single quotes, whatever it holds: blanks, semicolons and quotes reach the command as
# they are.
quote = '$(subst ','\'',$(1))'

# $(call configure,TREE,ARGUMENTS[,ENVIRONMENT]): configures TREE when it has no cache yet or was
# configured with other arguments, and then afresh, so that an argument left out is gone as well as a new
# one taken. What it was configured with is kept in TREE/make-configured.
define configure
@given=$(call quote,$(3) $(2)); \
if [ ! -f $(1)/CMakeCache.txt ] || [ "$$(cat $(1)/make-configured 2>/dev/null)" != "$$given" ]; then \
  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles && \
  $(3) cmake -S . -B $(1) $(2) && printf '%s\n' "$$given" > $(1)/make-configured; \
fi
endef

# $(call need,TARGET,NEED...): the Debian packages TARGET needs (.ci/debian-packages), installed when they
# are missing, or the one line to run and a stop, before anything is configured or built.
need = @.ci/install-packages $(call quote,$(1)) $(2)

# A tree configured while GoogleTest was missing has no tests, and one configured while Google Benchmark was
# missing says so in bench/; once they are installed, CMake looks for them again.
reconfigure_for_tests = @[ -d $(BUILD)/tests ] || cmake $(BUILD) >/dev/null
reconfigure_for_benchmarks = @[ ! -e $(BUILD)/bench/without-google-benchmark ] || cmake $(BUILD) >/dev/null

# The two programs alone, with the files an install takes beside them (the manual pages compressed, the
# copyright file); what make, make run, make game and make install build.
all: programs

programs:
	$(call need,make $(or $(MAKECMDGOALS),all),)
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS) --target omrix glumbert installed_files

configure:
	$(call configure,$(BUILD),$(CMAKE_FLAGS))

run: programs
	$(BUILD)/omrix

game: programs
	$(BUILD)/glumbert

# The programs and their tests, unit and end-to-end; the benchmarks are not among them.
tests:
	$(call need,make $(or $(MAKECMDGOALS),tests),tests)
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	$(call reconfigure_for_tests)
	cmake --build $(BUILD) -j $(JOBS)

# Every test, unit and end-to-end.
test: tests
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

unit: tests
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -L unit

e2e: tests
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -L e2e

# The benchmarks, built (make benchmarks) and run (make bench).
benchmarks:
	$(call need,make $(or $(MAKECMDGOALS),benchmarks),bench)
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	$(call reconfigure_for_benchmarks)
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks

bench: benchmarks
	@set -e; for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The figures seen from outside: in tmux start time, steps per second, terminal bytes, memory; from the
# command line the headless run, the trace, the check, the scenario tests and the proofs, start to exit,
# and the memory a scenario file takes; and the memory of the panel's history after hours of a run.
figures: programs
	$(call need,make figures,figures)
	cmake --build $(BUILD) -j $(JOBS) --target history_hour
	bench/terminal_figures.sh
	bench/history_figures.sh
	bench/command_line_figures.sh
	bench/scenario_figures.sh
	bench/memory_figures.sh
	bench/prove_figures.sh

# The pictures of the README and the guide, drawn by omrix: the traffic example's chart as text and as
# SVG, in pictures/
pictures: programs
	pictures/draw.sh

# A long run under the sanitizers (MINUTES=10 unless given); not part of make test.
soak:
	$(call need,make soak,tests figures)
	bench/soak.sh

# The unit tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(call need,make sanitize,tests)
	$(call configure,$(ASAN_BUILD),-DOMRIX_SANITIZE=ON -DOMRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(SANITIZE_FLAGS))
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

# The unit tests once more, built with ThreadSanitizer: controllers run side by side on threads share
# nothing that changes.
tsan:
	$(call need,make tsan,tests)
	$(call configure,$(TSAN_BUILD),-DOMRIX_TSAN=ON -DOMRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(SANITIZE_FLAGS))
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target unit_tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L unit

fuzz:
	$(call need,make fuzz,fuzz)
	$(call configure,$(FUZZ_BUILD),-DOMRIX_FUZZ=ON -DOMRIX_TESTS=OFF -DOMRIX_BENCH=OFF,CXX=clang++)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# The places are made absolute in the shell against the directory make runs in (make's own abspath would
# cut a name at its blanks), so that the record of the install (in $(BUILD)/install-records) names them
# whatever directory that is.
absolute = "$$(case $(call quote,$(1)) in ''|/*) printf %s $(call quote,$(1)) ;; *) printf %s/%s "$$(pwd)" $(call quote,$(1)) ;; esac)"

# The programs, the manual pages, the shell completion and the examples under $(DESTDIR)$(PREFIX).
install: programs
	DESTDIR=$(call absolute,$(DESTDIR)) cmake --install $(BUILD) --prefix $(call absolute,$(PREFIX))

# Removes what make install put under the same DESTDIR and PREFIX, and the directories it created.
uninstall:
	DESTDIR=$(call absolute,$(DESTDIR)) cmake -D PREFIX=$(call absolute,$(PREFIX)) \
	  -D RECORDS=$(BUILD)/install-records -P packaging/uninstall.cmake

# The Debian package, $(PACKAGE_DIR)/omrix_VERSION_ARCH.deb, built with Debian's build flags in a tree of
# its own, the same bytes for the same commit (see packaging/build_package.sh).
package:
	$(call need,make package,package)
	packaging/build_package.sh . $(call quote,$(PACKAGE_BUILD)) $(call quote,$(PACKAGE_DIR)) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) build-fuzz-coverage
