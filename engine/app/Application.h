#pragma once
// The game's application object. Its constructor registers it as the single
// running application; the engine keeps it for the life of the process and
// calls the virtuals below from the platform's life cycle, on the main thread.

namespace engine {

struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
 public:
  // The application registered last; null before any is made.
  static Application* instance();
  static void setContextAttributes(const ContextAttributes& attrs);
  static ContextAttributes contextAttributes();

  virtual ~Application();
  // Called once after the surface exists; false aborts the start.
  virtual bool onLaunch() = 0;
  virtual void onEnterBackground() = 0;
  virtual void onEnterForeground() = 0;
  // Called before the surface is made; sets the attributes through setContextAttributes.
  virtual void initContextAttributes() = 0;

 protected:
  Application();
};

}  // namespace engine
