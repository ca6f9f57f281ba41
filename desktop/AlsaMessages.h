#pragma once
// ALSA's own error messages, which alsa-lib prints straight to stderr: a
// machine without a sound card gets nine lines of them when SDL probes it,
// before the engine's one line that says there is no audio device and the
// game plays silence. The desktop host turns them off at its start; the
// library stays loaded for the process, so SDL's ALSA backend (which loads the
// same library) reports through the quiet handler.
//
// Ownership: static functions; the handler is process-wide. Main thread, before audio starts.

namespace desktop {

class AlsaMessages {
 public:
  // From now on alsa-lib prints no error messages; SDL still reports why an open failed.
  static void silence();
  // Back to alsa-lib's own handler (tests).
  static void restore();
};

}  // namespace desktop
