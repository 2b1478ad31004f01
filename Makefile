# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build

PREFIX ?= /usr/local

.PHONY: all deps build run test test-fast test-asan check format check-format lint install deb bench fuzz web web-for-tests \
        serve-web clean

all: build

deps:
	@scripts/install-deps.sh

# WERROR=ON builds with warnings as errors (make test sets it); left unset,
# the build folder keeps what it was configured with, so make run after make
# test builds nothing again.
WERROR ?=
CMAKE_WERROR = $(if $(WERROR),-DKELVO_WERROR=$(WERROR))

# compile_commands.json at the top too, for clang-tidy and the editors.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	@ln -sfn $(BUILD)/compile_commands.json compile_commands.json

run: build
	./$(BUILD)/kelvo $(ARGS)

# Each half's ctest output is kept in its build folder, for make test's summary.
test-fast: build web-for-tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -O ctest.log

# The browser build that the web tests use, when Emscripten is installed.
web-for-tests:
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web; \
	else echo "Emscripten is not installed: the browser build's tests will be skipped"; fi

# Once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	rm -f build-asan/ctest.log
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELVO_SANITIZE=ON $(CMAKE_WERROR) >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS) -E '^(e2e.*|package|web_demos)$$' -O ctest.log

# Both halves run whatever the first one does; the summary names each, and
# make test fails when either failed. Both build with warnings as errors
# unless WERROR=OFF is given.
test:
	@rm -f $(BUILD)/ctest.log  # test-asan clears its own
	@fast=0; asan=0; \
	$(MAKE) --no-print-directory test-fast WERROR=$(or $(WERROR),ON) || fast=1; \
	$(MAKE) --no-print-directory test-asan WERROR=$(or $(WERROR),ON) || asan=1; \
	echo; echo "make test:"; \
	scripts/test-summary.sh Release $$fast $(BUILD)/ctest.log; \
	scripts/test-summary.sh ASan+UBSan $$asan build-asan/ctest.log; \
	[ $$fast = 0 ] && [ $$asan = 0 ]

# The unit tests alone (the ctest label unit): the quick loop while working.
check: build
	cd $(BUILD) && ctest -L unit -j $(JOBS) --output-on-failure

# The gates CI runs before make test (HACKING.md): make format rewrites the C++
# sources with the project's clang-format, make check-format fails on any
# difference, make lint runs shellcheck over every shell script.
format: deps
	@scripts/format.sh
check-format: deps
	@scripts/format.sh --check
lint: deps
	@scripts/lint.sh

# make install [PREFIX=/usr/local] [DESTDIR=/a/staging/folder]
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# build-deb/kelvo_<version>_<arch>.deb
deb: deps
	JOBS=$(JOBS) scripts/build-deb.sh build-deb

# The timed parts run on one core, the last, so that a round is not moved
# between cores halfway (PIN= runs them where the system puts them).
PIN ?= $(shell command -v taskset >/dev/null && echo taskset -c $$(( $$(nproc) - 1 )))
bench:
	@scripts/install-deps.sh libxdamage-dev
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELVO_BENCH=ON -DKELVO_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)
	@# The busy demo timed headless, an hour of game time of random play,
	@# ten seconds of paced play under Xvfb and the browser build's timedemo;
	@# their lines come first so that the frame benchmark's line stays last.
	cd build-bench && $(PIN) ./bench/kelvo_demobench $(CURDIR)/tests/fixtures/busy.demo $(CURDIR)/assets
	cd build-bench && ./bench/kelvo_soak $(CURDIR)/assets
	bench/pace.sh $(CURDIR)/build-bench/bench $(CURDIR)/assets
	@# The browser build against the native one on the busy demo, when
	@# Emscripten is installed.
	@if command -v emcc >/dev/null && command -v node >/dev/null; then \
	  $(MAKE) --no-print-directory web >/dev/null && \
	  $(PIN) bench/webratio.sh $(CURDIR)/build-bench/bench $(CURDIR)/build-web-obj $(CURDIR)/tests/fixtures/busy.demo $(CURDIR)/assets; \
	else echo "web_ratio skipped: Emscripten or Node.js is not installed"; fi
	cd build-bench && $(PIN) ./bench/kelvo_bench

# The game for the browser, with Debian's Emscripten, into build-web/.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	$(EMSDK_ENV) emcmake cmake -S . -B build-web-obj -DCMAKE_BUILD_TYPE=Release $(CMAKE_WERROR) >/dev/null
	$(EMSDK_ENV) cmake --build build-web-obj -j $(JOBS)

serve-web: web
	@echo "Serving the game on http://127.0.0.1:8080/"
	python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web

# Every reader of outside data under libFuzzer, each for FUZZ_SECONDS (make
# fuzz FUZZ_SECONDS=300), all at once; FUZZ_READERS names some of them.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps.sh clang libclang-rt-14-dev
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DKELVO_FUZZ=ON -DKELVO_TESTS=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run.sh $(CURDIR)/build-fuzz/fuzz $(FUZZ_SECONDS) $(FUZZ_READERS)

clean:
	rm -rf build build-asan build-bench build-fuzz build-deb build-web build-web-obj build-tools compile_commands.json
