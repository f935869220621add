/*
 * Signals are carried out of the handler through a pipe: the handler writes the signal's number as
 * one byte, and the take calls drain the pipe in ordinary code. The first
 * PlatformTerminationDescriptor call makes the pipe and installs the handlers; before it the take
 * calls find no descriptor and report nothing. PlatformEndBySignal restores the default effect and
 * raises the signal again.
 */
#include "platform/Termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

int gPipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
  // The write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  // A full pipe already holds a request: nothing is lost by dropping this.
  (void)!write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

bool MakePipe() {
  if (pipe(gPipe) != 0) return false;
  // Both ends are non-blocking: the handler cannot hang on a full pipe, and the draining loop ends
  // once the pipe is empty.
  for (int end : gPipe) {
    const int flags = fcntl(end, F_GETFL);
    if (flags < 0 || fcntl(end, F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(end, F_SETFD, FD_CLOEXEC) != 0) {
      return false;
    }
  }
  struct sigaction action = {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  return true;
}

}  // namespace

int PlatformTerminationDescriptor() {
  // The static runs MakePipe once; a failure is remembered and not tried again.
  static const bool ready = MakePipe();
  return ready ? gPipe[0] : -1;
}

bool PlatformTakeTerminationRequest() { return PlatformTakeTerminationSignal() != 0; }

int PlatformTakeTerminationSignal() {
  if (gPipe[0] < 0) return 0;
  int signal = 0;
  char buffer[16];
  // The last byte of the last read is the newest request, so SIGTERM followed by SIGINT answers
  // SIGINT.
  for (ssize_t got; (got = read(gPipe[0], buffer, sizeof buffer)) > 0;) signal = buffer[got - 1];
  return signal;
}

void PlatformEndBySignal(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  if (sigaction(signal, &action, nullptr) == 0) (void)raise(signal);
}
