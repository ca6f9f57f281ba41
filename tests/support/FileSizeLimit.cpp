/*
 * Lowers the soft file size limit with SIGXFSZ ignored, then restores both; the hard limit stays
 * as it was, so the soft one can be raised again.
 */
#include "support/FileSizeLimit.h"

namespace engine::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = previous_;
  limited.rlim_cur = bytes;
  active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (active_) ::setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace engine::testing
