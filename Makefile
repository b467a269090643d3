# Nightlatch: top-level entry points. Each target first installs missing Debian packages.
#   make run [ARGS="--fullscreen"]      build and play
#   make test [CMAKE_ARGS="-D..."]      build and run every test (CMAKE_ARGS reconfigures with those options)
#   make bench | make soak | make house | make install PREFIX=DIR | make clean
#   make web | make web-run [WEB_PORT=8080] | make web-test     the browser build (WebAssembly + WebGL2)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX ?= $(HOME)/.local

# ccache keys objects by paths relative to the checkout, so a clone in another folder reuses them.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

FUZZ_SECONDS ?= 600
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS := level prefs input_script catalogue

.PHONY: deps configure build run test bench soak house install clean screenshots fuzz web web-run web-test

deps:
	@bash scripts/install-deps.sh

# Ninja is looked up here, after deps has installed it; an existing build folder keeps its generator.
configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS); \
	elif [ -n "$(CMAKE_ARGS)" ]; then \
	  cmake -S . -B $(BUILD) $(CMAKE_ARGS); \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/nightlatch $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done
	@bash bench/game/launch.sh $(BUILD)
	@bash bench/game/memory.sh $(BUILD)

# every picture in docs/screenshots/ again, from the scripts kept beside them (no display needed); the
# software renderer takes every core it is given, so two pictures at a time
SHOT_JOBS ?= 2
screenshots: build
	python3 tools/house/play_shots.py --app $(BUILD)/app/nightlatch --out docs/screenshots --jobs $(SHOT_JOBS)

# The automatic player's soak (not in CI): 100 runs in one process, the four difficulties in turn (25
# each), then the table of escapes, catches, soft-locks, stuck ghosts, times and resident memory.
soak: build
	./$(BUILD)/app/nightlatch --headless --autoplay --difficulty all --runs 100 --soak --autoplay-report $(BUILD)/soak.json

# Regenerates the house, its prefabs, the UI layouts and the bindings for the game just built.
house: build
	python3 tools/house/build_house.py --game $(BUILD)/app/nightlatch

# Fuzzes the readers of outside data, each target for FUZZ_SECONDS (all four at once), with clang's
# libFuzzer and the address and undefined-behaviour sanitizers; new inputs go to FUZZ_BUILD/corpus, and
# crashes to FUZZ_BUILD/crashes (keep each under tests/fuzz/<target>/ once mended). Without clang the
# plain drivers run over the seed corpora.
fuzz: deps
	@if command -v clang++ >/dev/null 2>&1; then \
	  [ -f $(FUZZ_BUILD)/CMakeCache.txt ] || cmake -S . -B $(FUZZ_BUILD) $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DNL_SANITIZE=ON -DNL_LIBFUZZER=ON -DNL_BENCH=OFF $(CMAKE_ARGS); \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) || exit 1; \
	  for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes/$$t; \
	    ( ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	      ./$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -max_len=200000 \
	        -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	        > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1; echo "$$t: exit $$? ($(FUZZ_BUILD)/fuzz_$$t.log)" ) & \
	  done; wait; \
	  found=$$(find $(FUZZ_BUILD)/crashes -type f | wc -l); echo "fuzz: $$found crash, hang or sanitizer inputs in $(FUZZ_BUILD)/crashes"; \
	  [ $$found -eq 0 ]; \
	else \
	  $(MAKE) build && cd $(BUILD) && ctest --output-on-failure -R '^fuzz_'; \
	fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

# The browser build: its own folder, and the wasm libraries built once into a cache outside the checkout.
WEB_BUILD ?= build-web
WEB_CACHE ?= $(HOME)/.cache/nightlatch-web
WEB_PORT ?= 8080
WEB_JOBS ?= $(if $(filter-out 1 2 3,$(JOBS)),4,$(JOBS))

web:
	@JOBS=$(WEB_JOBS) bash scripts/web-build.sh $(WEB_BUILD) $(WEB_CACHE)

web-run: web
	node web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The navigation of both builds on the house (Detour's answers from the native test, then the wasm
# library's through the bridge under node), then headless Chromium as a landscape phone plays the site;
# its pictures go to $(WEB_BUILD)/shots.
web-test: web configure
	@cmake --build $(BUILD) -j $(JOBS) --target test_web_nav_reference
	@cd $(BUILD) && ctest -R test_web_nav_reference --output-on-failure
	cd web && node test/nav-agreement.mjs $(abspath $(BUILD))/nav-reference.json
	node web/test/web-test.mjs $(WEB_BUILD)/site $(WEB_BUILD)/shots
