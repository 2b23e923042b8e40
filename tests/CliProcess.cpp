/*
 * Starts a child with its three standard streams on pipes, then serves them all from one poll loop
 * until both outputs end, and reaps the child for its status. Pipe owns the descriptors and closes
 * whatever is still open when an exception leaves RunProcess. ScratchFolder makes a uniquely named
 * folder and removes it on destruction.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace linkcoder {
namespace {

class Pipe {
 public:
  Pipe() {
    // Close-on-exec keeps the child from inheriting the pipe ends themselves: holding the write
    // end of its own input, it would never see that input end.
    if (pipe2(fds_.data(), O_CLOEXEC) != 0)
      throw std::system_error(errno, std::generic_category(), "pipe");
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int Read() const { return fds_[0]; }
  int Write() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

 private:
  // The -1 makes a second close do nothing, and makes poll skip the entry.
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  std::array<int, 2> fds_{-1, -1};
};

}  // namespace

CliRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& input, const OutputWatch& watch,
                  const std::string& directory) {
  std::signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.Read(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.Write(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.Write(), STDERR_FILENO);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::system_error(spawned, std::generic_category(), "spawn " + program);
  // With its own copy of a write end open, the parent would never read the end of that output.
  in.CloseRead();
  out.CloseWrite();
  err.CloseWrite();

  // Feed and drain at once, so that neither side blocks on a full pipe.
  CliRun run{-1, {}, {}};
  std::size_t fed = 0;
  if (input.empty()) in.CloseWrite();
  // A blocking write of more than the pipe holds would stop the loop from draining the output that
  // the child may be waiting on.
  fcntl(in.Write(), F_SETFL, O_NONBLOCK);
  std::array<char, 65536> buffer;
  for (;;) {
    std::array<pollfd, 3> polls{
        {{out.Read(), POLLIN, 0}, {err.Read(), POLLIN, 0}, {in.Write(), POLLOUT, 0}}};
    // Input left unwritten does not keep the loop going once both outputs have ended.
    if (polls[0].fd < 0 && polls[1].fd < 0) break;
    poll(polls.data(), polls.size(), -1);
    if (polls[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t put = write(in.Write(), input.data() + fed, input.size() - fed);
      if (put > 0) fed += static_cast<std::size_t>(put);
      if (put < 0 && errno != EAGAIN) fed = input.size();  // the child stopped reading
      if (fed == input.size()) in.CloseWrite();
    }
    for (int stream = 0; stream < 2; ++stream) {
      if (!(polls[stream].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Pipe& pipe = stream == 0 ? out : err;
      const ssize_t got = read(pipe.Read(), buffer.data(), buffer.size());
      if (got <= 0) {
        pipe.CloseRead();
      } else {
        (stream == 0 ? run.out : run.err).append(buffer.data(), static_cast<std::size_t>(got));
        if (stream == 0 && watch) watch(run.out);
      }
    }
  }
  in.CloseWrite();
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by signal 9 gives 128 + 9 = 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  // mkdtemp replaces the six X in place, so path holds the real name afterwards.
  std::string path = testing::TempDir() + prefix + "-XXXXXX";
  if (mkdtemp(path.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + path);
  }
  path_ = path;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // With the error_code, a failed removal does not throw from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace linkcoder
