/*
 * Forks a child process that runs a function supplied by the test and lets the two sides exchange
 * single bytes over two pipes, one for each direction. Start makes the pipes and forks; the parent
 * then talks through Send and Receive, while the child is handed a channel over the opposite ends.
 * Wait collects the exit code within a time limit. Kill, which the destructor runs too, ends and
 * reaps a child still held in pid_.
 */
#include "support/ChildProcess.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

bool SendByte(int fd, char signal) {
  if (fd < 0) return false;
  ssize_t put;
  do {
    put = write(fd, &signal, 1);
  } while (put < 0 && errno == EINTR);
  return put == 1;
}

// A timeout, a failed poll and a pipe closed at the other end all give false. An interrupted poll
// starts again with the full timeoutMs, so the wait can then last longer than asked.
bool ReceiveByte(int fd, char& signal, int timeoutMs) {
  if (fd < 0) return false;
  struct pollfd request {};
  request.fd = fd;
  request.events = POLLIN;
  int ready;
  do {
    ready = poll(&request, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  ssize_t got;
  do {
    got = read(fd, &signal, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void SleepMs(int ms) {
  struct timespec pause {};
  pause.tv_sec = ms / 1000;
  pause.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  nanosleep(&pause, nullptr);
}

}  // namespace

bool CChildChannel::Send(char signal) const { return SendByte(write_, signal); }

bool CChildChannel::Receive(char& signal, int timeoutMs) const {
  return ReceiveByte(read_, signal, timeoutMs);
}

CChildProcess::~CChildProcess() {
  Kill();
  CloseFd(read_);
  CloseFd(write_);
}

bool CChildProcess::Start(const std::function<int(const CChildChannel&)>& body) {
  if (pid_ >= 0) return false;
  int toChild[2];
  int toParent[2];
  if (pipe(toChild) != 0) return false;
  if (pipe(toParent) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    close(toChild[0]);
    close(toChild[1]);
    close(toParent[0]);
    close(toParent[1]);
    return false;
  }
  if (pid == 0) {
    // Each side closes the ends it does not use: a reader that kept its own copy of the write end
    // open would never see end of file.
    close(toChild[1]);
    close(toParent[0]);
    // A send to a parent that went away fails instead of ending the child.
    signal(SIGPIPE, SIG_IGN);
    const CChildChannel channel(toChild[0], toParent[1]);
    const int code = body(channel);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed a second time. Only eight bits reach the parent, so 256 arrives
    // as 0.
    _exit(code & 0xFF);
  }
  close(toChild[0]);
  close(toParent[1]);
  // A send to a child that has already ended fails, and the test says so,
  // instead of the signal ending the whole test program.
  signal(SIGPIPE, SIG_IGN);
  pid_ = pid;
  write_ = toChild[1];
  read_ = toParent[0];
  return true;
}

bool CChildProcess::Send(char signal) const { return SendByte(write_, signal); }

bool CChildProcess::Receive(char& signal, int timeoutMs) const {
  return ReceiveByte(read_, signal, timeoutMs);
}

// False with exitCode -1 covers a timeout, a child ended by a signal and a failed waitpid. After a
// timeout pid_ stays set, so Wait may be called again.
bool CChildProcess::Wait(int timeoutMs, int& exitCode) {
  exitCode = -1;
  if (pid_ < 0) return false;
  for (int waited = 0;; waited += 5) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      if (!WIFEXITED(status)) return false;
      exitCode = WEXITSTATUS(status);
      return true;
    }
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return false;
    }
    // Tested after waitpid, so a timeout of 0 still checks once; 12 checks at 0, 5, 10 and 15 ms
    // of counted sleep.
    if (waited >= timeoutMs) return false;
    SleepMs(5);
  }
}

bool CChildProcess::Kill() {
  if (pid_ < 0) return true;
  kill(pid_, SIGKILL);
  // SIGKILL cannot be ignored; the bound only guards against a stuck kernel.
  for (int waited = 0; waited < 10000; waited += 5) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      pid_ = -1;
      return true;
    }
    SleepMs(5);
  }
  return false;
}
