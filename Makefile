# Nightlatch: top-level entry points. Each target first installs missing Debian packages.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench soak clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/nightlatch $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done
	@bash bench/game/launch.sh $(BUILD)

# The automatic player's soak (not in CI): 100 runs in one process, the four difficulties in turn (25
# each), then the table of escapes, catches, soft-locks, stuck ghosts, times and resident memory.
soak: build
	./$(BUILD)/app/nightlatch --headless --autoplay --difficulty all --runs 100 --soak --autoplay-report $(BUILD)/soak.json

clean:
	rm -rf $(BUILD)
