#pragma once

#include <functional>
#include <sys/types.h>

// The user that tests act as when they need a second one (nobody); acting
// as it needs root.
inline constexpr uid_t kOtherUser = 65534;

// Runs `work` in a child process as kOtherUser (its user and group, no
// supplementary groups); true when the work returned true there.
bool runsAsOtherUser(const std::function<bool()>& work);

// A child process of kOtherUser that runs `step` again and again, from the
// moment the constructor returns until the object goes.
class OtherUserLoop {
public:
    explicit OtherUserLoop(const std::function<void()>& step);
    ~OtherUserLoop();
    OtherUserLoop(const OtherUserLoop&) = delete;
    OtherUserLoop& operator=(const OtherUserLoop&) = delete;

    // False when the child could not become kOtherUser (it then ended).
    bool running() const;

private:
    pid_t m_pid = -1;
};
