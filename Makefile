# The two everyday commands: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FILE       ?= data/sample.ged
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
WERROR     ?= OFF

TSAN_BUILD ?= build-tsan
# The tests of the work done over several threads.
TSAN_TESTS ?= ParallelTasks*:PartReader*:HtmlReport*:ReportPage*:*OnSeveralThreads*:TreeComparison*:DataWriter.RowsMadeSideBySide*
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120

.PHONY: all deps build run test test-asan test-tsan bench fuzz deb clean

all: build

deps:
	@sh scripts/bootstrap.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKINTALY_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Runs in the folder of FILE (a path from here, or absolute), as the program finds files in the
# current folder.
run: build
	cd "$(dir $(abspath $(FILE)))" && "$(abspath $(BUILD))/kintaly" "$(notdir $(FILE))"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKINTALY_SANITIZE=ON -DKINTALY_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests of what runs over several threads, under ThreadSanitizer (with every core offered).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINTALY_TSAN=ON -DKINTALY_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target kintaly_tests
	cd $(TSAN_BUILD)/tests && TSAN_OPTIONS=halt_on_error=1 ./kintaly_tests --gtest_filter='$(TSAN_TESTS)'

# Load and print-mode figures (makes its files with ../shared/tools/gen_gedcom.py once, in
# $(BENCH_BUILD)/bench-files; BENCH_ARGS=--quick leaves out the 10-million-line file), then the
# idle cost and output volume of the real program in tmux.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKINTALY_BENCH=ON -DKINTALY_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kintaly_bench
	$(BENCH_BUILD)/bench/kintaly_bench $(BENCH_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kintaly
	bash bench/idle_bench.sh $(BENCH_BUILD)/kintaly data

# The fuzzer over the line reader, the load and the reports, seeded with the test fixtures and the
# shared sample files; new findings land in $(FUZZ_BUILD)/crash-*.
fuzz:
	@sh scripts/bootstrap.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINTALY_FUZZ=ON -DKINTALY_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kintaly_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/seeds
	cp tests/fixtures/*.ged $(FUZZ_BUILD)/seeds/
	-cp ../shared/gedcom/*.ged ../shared/gedcom/*.GED $(FUZZ_BUILD)/seeds/ 2>/dev/null
	$(FUZZ_BUILD)/tests/fuzz/kintaly_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=32768 -timeout=20 \
	    -rss_limit_mb=4096 -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/seeds tests/fuzz/regressions

# The Debian package kintaly_<version>_<arch>.deb in $(DEB_BUILD), checked with lintian and
# unpacked to run.
DEB_BUILD ?= build-deb
deb:
	@sh scripts/bootstrap.sh --deb
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DKINTALY_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	lintian --fail-on error $(DEB_BUILD)/kintaly_*.deb
	sh scripts/check_deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
