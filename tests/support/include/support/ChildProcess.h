// A forked child process for tests that need a second process: the child
// runs a function and ends with _exit (never returning into the test
// framework); parent and child pass single bytes over two pipes to take
// turns. Every wait is bounded, so no test can hang on a child that went
// wrong: a wait that runs out answers false, and the destructor kills and
// reaps a child that is still running. Owns the child; not copyable.
#pragma once

#include <functional>

// The child's end of the pipes.
class CChildChannel {
 public:
  CChildChannel(int readFd, int writeFd) : read_(readFd), write_(writeFd) {}
  bool Send(char signal) const;
  // False when nothing came within the time or the parent went away.
  bool Receive(char& signal, int timeoutMs) const;

 private:
  int read_;
  int write_;
};

class CChildProcess {
 public:
  CChildProcess() = default;
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  // Forks; the child runs body and exits with its answer (0 to 255).
  // False when no child could be made.
  bool Start(const std::function<int(const CChildChannel&)>& body);
  bool Send(char signal) const;
  // False when nothing came within the time or the child ended.
  bool Receive(char& signal, int timeoutMs) const;
  // Waits for the child's end; false when it did not end in time or did
  // not exit normally. exitCode is its exit code.
  bool Wait(int timeoutMs, int& exitCode);
  // Kills the child (SIGKILL) and reaps it; true once it is gone.
  bool Kill();

 private:
  int pid_ = -1;
  int read_ = -1;
  int write_ = -1;
};
