/*
 * Keeps the step state in two file-wide variables; nested scopes each save the outer halt flag and
 * restore it.
 */
#include "engine/actions/ActionStep.h"

namespace engine {
namespace {

int depth = 0;
bool haltedNow = false;

}  // namespace

ActionStep::Scope::Scope() : saved_(haltedNow) {
  ++depth;
  haltedNow = false;
}

ActionStep::Scope::~Scope() {
  --depth;
  haltedNow = saved_;
}

bool ActionStep::halted() {
  return haltedNow;
}

void ActionStep::halt() {
  if (depth > 0) haltedNow = true;
}

}  // namespace engine
