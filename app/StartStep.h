// How a step of the game's start went (app/main.cpp; the browser runs each in a callback of its own).
#pragma once

namespace nl::app {

enum class StartStep {
  Done,    // on to the next step
  Again,   // waits for something the page is still loading: the browser calls it again next callback
  Failed,  // the reason is printed; the game does not start
  Baked,   // --bake-navmesh wrote its file: the game exits without running
};

}  // namespace nl::app
