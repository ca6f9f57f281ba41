#pragma once
// A full disk, as the process sees it: while the object lives, no file of the
// process can grow past the given size (RLIMIT_FSIZE), and a write that would
// fails with EFBIG instead of raising SIGXFSZ. Owned by the test that made it;
// the destructor puts the limit and the signal back. Between its making and its
// end the test writes no file of its own past the size.

#include <sys/resource.h>

#include <csignal>

namespace engine::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit is in force (setrlimit may refuse).
  bool active() const { return active_; }

 private:
  struct rlimit previous_ {};
  void (*previousHandler_)(int) = SIG_DFL;
  bool active_ = false;
};

}  // namespace engine::testing
