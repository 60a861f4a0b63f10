#pragma once
// Tests of what two users or two copies of the program see of one folder: code run in forked
// children, each under the test's own user or under an unprivileged one (tests run as root here
// and in CI; a root process may change its uid, and the unprivileged uid needs no account of its
// own). Header-only, like the other fixtures of this folder.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace other_user {

// Who a child runs as: the test's own user, or the unprivileged one.
enum class tWho { kSelf, kUnprivileged };

inline bool can_switch_users() {
  return geteuid() == 0;
}

// The ids of the system's "nobody", or the ids it has on Debian when there is no such account.
inline void unprivileged_ids(uid_t& uid, gid_t& gid) {
  const passwd* entry = getpwnam("nobody");
  uid = entry != nullptr ? entry->pw_uid : 65534;
  gid = entry != nullptr ? entry->pw_gid : 65534;
}

// Drops this (child) process to the unprivileged user for good; false when the system refused.
inline bool become(tWho who) {
  if (who == tWho::kSelf) return true;
  uid_t uid = 0;
  gid_t gid = 0;
  unprivileged_ids(uid, gid);
  return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && geteuid() == uid;
}

// Lets every user into a folder the test made (mkdtemp makes them 0700), so that the other user
// reaches the files below it; the files keep their own modes.
inline bool open_folder_to_all(const std::string& folder) {
  return chmod(folder.c_str(), 0777) == 0;
}

// Exit code of a child that could not become the user it was to run as.
constexpr int kCannotSwitch = 120;

// Runs probe (returning an exit code below kCannotSwitch) in a forked child as who; its exit
// code, or -1 when the child did not end normally.
template <class F>
int run_as(tWho who, F probe) {
  const pid_t pid = fork();
  if (pid == 0) _exit(become(who) ? probe() : kCannotSwitch);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that runs take (returning true when it got what it holds) as who, tells the test
// whether it did, and keeps what it took until Release: the other party's probes run meanwhile.
// Owner: the test; the destructor releases a child still holding. One holder at a time: a child
// forked later inherits an earlier holder's release pipe and would keep that holder waiting.
class tHolder {
 public:
  template <class F>
  tHolder(tWho who, F take) {
    int ready[2];
    int done[2];
    if (pipe(ready) != 0) return;
    if (pipe(done) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(done[1]);
      char answer = !become(who) ? 's' : (take() ? 'y' : 'n');
      [[maybe_unused]] ssize_t written = write(ready[1], &answer, 1);
      [[maybe_unused]] ssize_t read_back = read(done[0], &answer, 1);  // until the test releases it
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    doneFd_ = done[1];
    if (pid_ > 0 && read(ready[0], &answer_, 1) != 1) answer_ = 0;
    close(ready[0]);
  }
  tHolder(const tHolder&) = delete;
  tHolder& operator=(const tHolder&) = delete;
  ~tHolder() { Release(); }

  // True when the child got what it was to take; Answer() is 's' when it could not switch users.
  bool Took() const { return answer_ == 'y'; }
  char Answer() const { return answer_; }

  // Ends the child (and with it what it held) and waits for it.
  void Release() {
    if (doneFd_ >= 0) close(doneFd_);
    doneFd_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int doneFd_ = -1;
  char answer_ = 0;
};

}  // namespace other_user
