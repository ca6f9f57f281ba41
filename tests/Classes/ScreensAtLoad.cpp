// The game's tests open screens without a launch: the navigator learns how each screen is made
// when the test executable loads, as a launch would teach it.

#include "GameApplication.h"

namespace {

const bool kScreensRegistered = [] {
  GameApplication::registerScreens();
  return true;
}();

}  // namespace
