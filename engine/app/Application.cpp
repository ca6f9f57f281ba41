#include "engine/app/Application.h"

namespace engine {

namespace {

Application*& registered() {
  static Application* app = nullptr;
  return app;
}

ContextAttributes& attributes() {
  static ContextAttributes attrs;
  return attrs;
}

}  // namespace

// The base registers itself, so a privately derived class needs no conversion to the base.
Application::Application() {
  registered() = this;
}

Application::~Application() {
  if (registered() == this) registered() = nullptr;
}

Application* Application::instance() {
  return registered();
}

void Application::setContextAttributes(const ContextAttributes& attrs) {
  attributes() = attrs;
}

ContextAttributes Application::contextAttributes() {
  return attributes();
}

}  // namespace engine
