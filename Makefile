# Nightlatch: top-level entry points. Each target first installs missing Debian packages.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean screenshots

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

# every picture in docs/screenshots/ again, from the scripts kept beside them (no display needed)
screenshots: build
	python3 tools/house/play_shots.py --app $(BUILD)/app/nightlatch --out docs/screenshots --jobs $(JOBS)
	python3 tools/house/shots.py --app $(BUILD)/app/nightlatch --out docs/screenshots --jobs $(JOBS)

clean:
	rm -rf $(BUILD)
